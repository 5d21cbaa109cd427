#include "errors/InconsistenciaReport.h"

#include <QDate>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "db/Dataset.h"
#include "db/DateTimeText.h"
#include "framework/DatasetTableModel.h"
#include "framework/PrintStart.h"

namespace errors {

namespace {

constexpr double kWidth = 202.142;
constexpr double kHeaderHeight = 38.1;
constexpr double kDetailHeight = 3.704;
constexpr double kFooterHeight = 5.027;

struct DetailColumn {
    const char* field;
    double left;
    double width;
    Qt::Alignment alignment;
};

constexpr DetailColumn kColumns[] = {
    {"CODIGO_EMPRESA", 0.529, 11.113, Qt::AlignRight}, {"DATA", 13.229, 16.933, Qt::AlignLeft},
    {"CHAVE", 30.956, 17.463, Qt::AlignRight},         {"ESPECIE", 49.213, 35.983, Qt::AlignLeft},
    {"DOCUMENTO", 86.519, 20.638, Qt::AlignLeft},
};
constexpr DetailColumn kDescription = {"DESCRICAO_ERRO", 107.950, 85.461, Qt::AlignLeft};

QFont arial(int points, bool bold = false, bool italic = false) {
    QFont font("Arial", points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Text positions are in millimetres; a font's points are turned into
// millimetres of the scaled painter.
void text(QPainter& painter, double left, double top, double width, double height,
          const QString& content, const QFont& font, Qt::Alignment alignment = Qt::AlignLeft,
          bool wrap = false) {
    QFont scaled = font;
    scaled.setPointSizeF(font.pointSizeF() * 25.4 / painter.device()->logicalDpiY());
    painter.setFont(scaled);
    const int flags = static_cast<int>(alignment | Qt::AlignTop) | (wrap ? Qt::TextWordWrap : 0);
    painter.drawText(QRectF(left, top, width, height), flags, content);
}

// The date column holds the day; its time would not fit the column.
QString cellText(const db::Field& field) {
    if (field.name() == "DATA" && !field.isNull())
        return QString::fromStdString(db::dateToStr(field.asDateTime()));
    return framework::displayText(field.value(), field.type());
}

void rule(QPainter& painter, double top) {
    painter.drawLine(QPointF(0, top), QPointF(kWidth, top));
}

}  // namespace

void InconsistenciaReport::RelatorioBeforePrint(const QString& company, const QString& period) {
    empresaLabel_ = company;
    periodoLabel_ = period;
}

void InconsistenciaReport::renderTo(QPagedPaintDevice& device) {
    RelatorioBeforePrint(empresa, periodo);
    printedOn_ = QDate::currentDate().toString("dd/MM/yyyy");
    device.setPageLayout(QPageLayout(QPageSize(QSizeF(210.079, 296.863), QPageSize::Millimeter),
                                     QPageLayout::Portrait, QMarginsF(6.35, 6.35, 6.35, 19.05),
                                     QPageLayout::Millimeter));
    QPainter painter;
    framework::iniciarImpressao(painter, device);
    const double dotsPerMm = device.logicalDpiY() / 25.4;
    painter.scale(dotsPerMm, dotsPerMm);
    painter.setPen(QPen(Qt::black, 0.2));
    const double pageHeight = device.height() / dotsPerMm;

    const int rows = dataset_->active() ? dataset_->recordCount() : 0;
    int row = 0;
    int page = 1;
    for (;;) {
        paintHeader(painter);
        double top = kHeaderHeight;
        const double bottom = pageHeight - kFooterHeight;
        for (; row < rows; ++row) {
            dataset_->setRecNo(row + 1);
            const double height = paintRow(painter, top, true);
            if (top + height > bottom && top > kHeaderHeight)
                break;
            top += paintRow(painter, top, false);
        }
        paintFooter(painter, page, pageHeight);
        if (row >= rows)
            break;
        device.newPage();
        ++page;
    }
}

void InconsistenciaReport::paintHeader(QPainter& painter) {
    text(painter, 99.748, 11.377 - 6.35, 97.102, 7,
         QString::fromUtf8("Relação Inconsistências Contabilização"), arial(14, true),
         Qt::AlignRight);
    rule(painter, 18.256);
    text(painter, 0.794, 20.638, 14, 4.5, "Empresa:", arial(9, false, true));
    text(painter, 15.610, 20.638, 113.242, 4.5, empresaLabel_, arial(9, false, true));
    text(painter, 2.117, 25.4, 13, 4.5, QString::fromUtf8("Período:"), arial(9, false, true));
    text(painter, 15.610, 25.4, 67.733, 4.5, periodoLabel_, arial(9, false, true));
    rule(painter, 32.808);
    const QStringList titles = {"Empresa",   "Data",
                                "Chave",     QString::fromUtf8("Espécie"),
                                "Documento", QString::fromUtf8("Descrição")};
    const double lefts[] = {0.794, 13.229, 40.217, 49.477, 86.519, 107.950};
    for (int i = 0; i < titles.size(); ++i)
        text(painter, lefts[i], 33.338, 30, 4, titles[i], arial(8));
    rule(painter, 37.306);
}

double InconsistenciaReport::paintRow(QPainter& painter, double top, bool measureOnly) {
    const db::Field* description = dataset_->findField(kDescription.field);
    const QString full = description ? QString::fromStdString(description->asString()) : QString();
    QFont font = arial(8);
    font.setPointSizeF(8 * 25.4 / painter.device()->logicalDpiY());
    painter.setFont(font);
    const QRectF needed = painter.boundingRect(
        QRectF(kDescription.left, top, kDescription.width, 1000),
        static_cast<int>(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), full);
    const double height = std::max(kDetailHeight, needed.height());
    if (measureOnly)
        return height;
    for (const DetailColumn& column : kColumns) {
        const db::Field* field = dataset_->findField(column.field);
        const QString value = field ? cellText(*field) : QString();
        text(painter, column.left, top, column.width, kDetailHeight, value, arial(8),
             column.alignment);
    }
    text(painter, kDescription.left, top, kDescription.width, height, full, arial(8), Qt::AlignLeft,
         true);
    return height;
}

void InconsistenciaReport::paintFooter(QPainter& painter, int page, double pageHeight) {
    const double top = pageHeight - kFooterHeight;
    rule(painter, top);
    text(painter, 0, top + 0.529, 80, 4.5, "Vorna - Sistemas Corporativos - RB", arial(9));
    text(painter, 138.377, top + 0.529, 15, 4.5, QString::fromUtf8("Emissão:"), arial(9));
    text(painter, 153.723, top + 0.529, 24, 4.5, printedOn_, arial(9));
    text(painter, 178.859, top + 0.529, 10, 4.5, "Pag.:", arial(9));
    text(painter, 188.998, top + 0.529, 13.144, 4.5, QString::number(page), arial(9),
         Qt::AlignRight);
}

void InconsistenciaReport::exportPdf(const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(300);
    renderTo(writer);
}

void InconsistenciaReport::print() {
    QPrinter printer(QPrinter::HighResolution);
    renderTo(printer);
}

}  // namespace errors
