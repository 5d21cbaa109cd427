#pragma once

#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace db {
class Dataset;
}

namespace errors {

// The A4 report of the accounting inconsistencies: title, company and period
// in the header, one row per inconsistency with the full description wrapped
// over as many lines as it needs.
class InconsistenciaReport {
public:
    explicit InconsistenciaReport(db::Dataset& dataset) : dataset_(&dataset) {}

    QString empresa;
    QString periodo;

    void renderTo(QPagedPaintDevice& device);
    void exportPdf(const QString& path);
    void print();

private:
    void RelatorioBeforePrint(const QString& company, const QString& period);
    void paintHeader(QPainter& painter);
    void paintFooter(QPainter& painter, int page, double pageHeight);
    // Paints one row at `top` (mm) and returns its height.
    double paintRow(QPainter& painter, double top, bool measureOnly);

    db::Dataset* dataset_;
    QString empresaLabel_;
    QString periodoLabel_;
    QString printedOn_;
};

}  // namespace errors
