#include "framework/TF_Relatorio_Default5.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "db/Dataset.h"
#include "db/DateTimeText.h"
#include "framework/DatasetTableModel.h"
#include "framework/HandlerGuard.h"
#include "framework/PrintStart.h"
#include "host/DatabaseHelpers.h"

namespace framework {

namespace {

constexpr double kReportDpi = 96.0;

QFont arial(int points, bool bold = false) {
    QFont font("Arial", points);
    font.setBold(bold);
    return font;
}

QString nowText() {
    const QDateTime now = QDateTime::currentDateTime();
    const double days = static_cast<double>(QDate(1899, 12, 30).daysTo(now.date())) +
                        now.time().msecsSinceStartOfDay() / 86400000.0;
    return QString::fromStdString(db::dateTimeToStr(days));
}

}  // namespace

TF_Relatorio_Default5::TF_Relatorio_Default5() : logoSource(host::obterLogotipoEmpresa) {
    using Kind = ReportItem::Kind;
    QRBand2.name = "QRBand2";
    QRBand2.height = 56;
    QRImage1 = &QRBand2.add("QRImage1", Kind::Image);
    QRImage1->setGeometry(4, 2, 145, 47);
    QRLabel1 = &QRBand2.add("QRLabel1");
    QRLabel1->caption = QString::fromUtf8("Título do Relatório");
    QRLabel1->setGeometry(0, 0, 0, 23);
    QRLabel1->alignment = Qt::AlignRight;
    QRLabel1->alignToBandRight = true;
    QRLabel1->font = arial(14);
    QRShape2 = &QRBand2.add("QRShape2", Kind::Rule);
    QRShape2->setGeometry(0, 49, kPortraitWidth, 1);

    QRBand4.name = "QRBand4";
    QRBand4.height = 33;
    QRLabel4 = &footerText("QRLabel4", Kind::Label, 0);
    QRLabel4->caption = " VORNA - Sistemas Corporativos";
    QRLabel5 = &footerText("QRLabel5", Kind::Label, 388);
    QRLabel5->caption = QString::fromUtf8("Emissão:");
    QRSysData1 = &footerText("QRSysData1", Kind::DateTime, 446);
    QRLabel6 = &footerText("QRLabel6", Kind::Label, 624);
    QRLabel6->caption = QString::fromUtf8("Página:");
    QRSysData2 = &footerText("QRSysData2", Kind::PageNumber, 0);
    QRSysData2->alignment = Qt::AlignRight;
    QRSysData2->alignToBandRight = true;
    ShapeRodape = &QRBand4.add("ShapeRodape", Kind::Rule);
    ShapeRodape->setGeometry(0, 4, kPortraitWidth, 1);
}

ReportItem& TF_Relatorio_Default5::footerText(const QString& name, ReportItem::Kind kind,
                                              int left) {
    ReportItem& item = QRBand4.add(name, kind);
    item.setGeometry(left, 8, 0, 17);
    item.font = arial(10);
    return item;
}

int TF_Relatorio_Default5::bandWidth() const {
    return orientation_ == QPageLayout::Landscape ? kPortraitWidth + kLandscapeGrowth
                                                  : kPortraitWidth;
}

QPageLayout TF_Relatorio_Default5::pageLayout() const {
    return QPageLayout(QPageSize(QPageSize::A4), orientation_, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

void TF_Relatorio_Default5::carregarLogotipo() {
    if (!QRImage1->enabled || QRImage1->tag != 0)
        return;
    QRImage1->tag = 1;
    try {
        const std::optional<std::string> logo = logoSource ? logoSource() : std::nullopt;
        QRImage1->picture = QImage();
        if (logo)
            QRImage1->picture.loadFromData(reinterpret_cast<const uchar*>(logo->data()),
                                           static_cast<int>(logo->size()));
    } catch (const std::exception&) {
        QRImage1->picture = QImage();
    }
}

void TF_Relatorio_Default5::renderTo(QPagedPaintDevice& device) {
    QuickRepBeforePrint();
    device.setPageLayout(pageLayout());
    issuedAt_ = nowText();
    QPainter painter;
    iniciarImpressao(painter, device);
    const double scale = device.logicalDpiX() / kReportDpi;
    painter.scale(scale, scale);
    const int pageHeight = static_cast<int>(device.height() / scale);

    ReportBand* detail = detailBand();
    const int rows = detail && DataSet && DataSet->active() ? DataSet->recordCount() : 0;
    int row = 0;
    int pageNumber = 1;
    for (;;) {
        int top = 0;
        QRBand2BeforePrint();
        paintBand(painter, QRBand2, top, pageNumber);
        top += QRBand2.height;
        for (ReportBand* band : columnHeaderBands()) {
            paintBand(painter, *band, top, pageNumber);
            top += band->height;
        }
        const int footerTop = pageHeight - QRBand4.height;
        for (; row < rows && top + detail->height <= footerTop; ++row) {
            DataSet->setRecNo(row + 1);
            paintBand(painter, *detail, top, pageNumber);
            top += detail->height;
        }
        paintBand(painter, QRBand4, footerTop, pageNumber);
        if (row >= rows)
            break;
        device.newPage();
        ++pageNumber;
    }
}

void TF_Relatorio_Default5::paintBand(QPainter& painter, const ReportBand& band, int top,
                                      int pageNumber) {
    const QRect area(0, top, bandWidth(), band.height);
    painter.fillRect(area, band.background);
    if (band.topRule)
        painter.drawLine(area.topLeft(), area.topRight());
    for (const auto& item : band.items) {
        if (item->enabled)
            paintItem(painter, band, *item, top, pageNumber);
    }
}

void TF_Relatorio_Default5::paintItem(QPainter& painter, const ReportBand&, const ReportItem& item,
                                      int top, int pageNumber) {
    QString text;
    switch (item.kind) {
        case ReportItem::Kind::Rule:
            painter.drawLine(0, top + item.top, bandWidth(), top + item.top);
            return;
        case ReportItem::Kind::Image:
            if (!item.picture.isNull())
                painter.drawImage(QRect(item.left, top + item.top, item.width, item.height),
                                  item.picture);
            return;
        case ReportItem::Kind::Label:
            text = item.caption;
            break;
        case ReportItem::Kind::DataText:
            if (db::Field* field = DataSet ? DataSet->findField(item.fieldName) : nullptr)
                text = displayText(field->value(), field->type());
            break;
        case ReportItem::Kind::DateTime:
            text = issuedAt_;
            break;
        case ReportItem::Kind::PageNumber:
            text = QString::number(pageNumber);
            break;
    }
    // The painter is scaled to report pixels, so the font is scaled back.
    QFont font = item.font;
    font.setPointSizeF(item.font.pointSizeF() * kReportDpi / painter.device()->logicalDpiY());
    painter.setFont(font);
    const QFontMetricsF metrics = painter.fontMetrics();
    const double width = item.autoSize ? metrics.horizontalAdvance(text) + 2 : item.width;
    const double left = item.alignToBandRight ? bandWidth() - width : item.left;
    const QRectF box(left, top + item.top, width, std::max<double>(item.height, metrics.height()));
    painter.drawText(box, static_cast<int>(item.alignment | Qt::AlignTop), text);
}

void TF_Relatorio_Default5::exportPdf(const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setTitle(ReportTitle);
    renderTo(writer);
}

void TF_Relatorio_Default5::Preview() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(pageLayout());
    QPrintPreviewDialog preview(&printer);
    preview.setObjectName("QRPreview");
    preview.setWindowTitle(ReportTitle);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [this](QPrinter* target) { runGuarded([&] { renderTo(*target); }); });
    preview.setWindowState(Qt::WindowMaximized);
    preview.exec();
}

void TF_Relatorio_Default5::Print() {
    QPrinter printer(QPrinter::HighResolution);
    renderTo(printer);
}

}  // namespace framework
