#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "framework/ReportBand.h"

class QPagedPaintDevice;
class QPainter;

namespace db {
class Dataset;
}

namespace framework {

// The library's default banded report page: A4 portrait, 10 mm margins, the
// company logo and the title in the page header, the system's name, the
// issue date-time and the page number in the footer.
class TF_Relatorio_Default5 {
public:
    static constexpr int kPortraitWidth = 718;
    static constexpr int kLandscapeGrowth = 328;

    TF_Relatorio_Default5();
    virtual ~TF_Relatorio_Default5() = default;
    TF_Relatorio_Default5(const TF_Relatorio_Default5&) = delete;
    TF_Relatorio_Default5& operator=(const TF_Relatorio_Default5&) = delete;

    ReportBand QRBand2;  // page header
    ReportBand QRBand4;  // page footer
    ReportItem* QRImage1;
    ReportItem* QRLabel1;
    ReportItem* QRShape2;
    ReportItem* QRLabel4;
    ReportItem* QRLabel5;
    ReportItem* QRSysData1;
    ReportItem* QRLabel6;
    ReportItem* QRSysData2;
    ReportItem* ShapeRodape;

    db::Dataset* DataSet = nullptr;
    QString ReportTitle = QString::fromUtf8("Visualização");

    // Where the logo comes from; the company's logo of the session by default.
    std::function<std::optional<std::string>()> logoSource;

    QPageLayout::Orientation orientation() const { return orientation_; }
    void setOrientation(QPageLayout::Orientation orientation) { orientation_ = orientation; }
    // The printable width of the bands in report pixels.
    int bandWidth() const;

    void carregarLogotipo();

    // Renders every page; runs the before-print events first.
    void renderTo(QPagedPaintDevice& device);
    void exportPdf(const QString& path);
    // The print preview, maximised and fitted to the page, that can save a PDF.
    void Preview();
    void Print();

protected:
    // The bands between the page header and the footer; the default page has none.
    virtual std::vector<ReportBand*> columnHeaderBands() { return {}; }
    virtual ReportBand* detailBand() { return nullptr; }

private:
    ReportItem& footerText(const QString& name, ReportItem::Kind kind, int left);
    QPageLayout pageLayout() const;
    void QuickRepBeforePrint() { carregarLogotipo(); }
    void QRBand2BeforePrint() { carregarLogotipo(); }
    void paintBand(QPainter& painter, const ReportBand& band, int top, int pageNumber);
    void paintItem(QPainter& painter, const ReportBand& band, const ReportItem& item, int top,
                   int pageNumber);

    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
    QString issuedAt_;
};

}  // namespace framework
