#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace framework {

// One printed item of a band; positions and sizes in report pixels (96 per inch).
struct ReportItem {
    enum class Kind { Label, DataText, DateTime, PageNumber, Image, Rule };
    QString name;
    Kind kind = Kind::Label;
    QString caption;
    std::string fieldName;  // data-bound texts
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 17;
    Qt::Alignment alignment = Qt::AlignLeft;
    // Placed against the band's right edge instead of at `left`.
    bool alignToBandRight = false;
    bool autoSize = true;
    bool enabled = true;
    QFont font;
    QImage picture;
    int tag = 0;

    int right() const { return left + width; }
    void setGeometry(int newLeft, int newTop, int newWidth, int newHeight) {
        left = newLeft;
        top = newTop;
        width = newWidth;
        height = newHeight;
    }
};

// A band of a report page: a page header, column header, detail or footer.
struct ReportBand {
    QString name;
    int height = 0;
    QColor background = Qt::white;
    bool topRule = false;
    std::vector<std::unique_ptr<ReportItem>> items;

    ReportItem& add(const QString& name, ReportItem::Kind kind = ReportItem::Kind::Label);
    void remove(const ReportItem* item);
    ReportItem* find(const QString& name) const;
    // The rightmost edge of the band's items; 0 on an empty band.
    int rightmostEdge() const;
};

}  // namespace framework
