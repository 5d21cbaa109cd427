#pragma once

#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

// Reads a PDF back with poppler-utils.
struct PdfReader {
    static QString run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // pdfinfo's "Page size:" in whole points, e.g. 595 x 842 for A4 portrait.
    static QSize pageSize(const QString& pdf) {
        for (const QString& line : run("pdfinfo", {pdf}).split('\n')) {
            if (line.startsWith("Page size:")) {
                const QStringList parts = line.mid(10).simplified().split(' ');
                return QSize(qRound(parts.value(0).toDouble()), qRound(parts.value(2).toDouble()));
            }
        }
        return {};
    }
    static int pages(const QString& pdf) {
        for (const QString& line : run("pdfinfo", {pdf}).split('\n')) {
            if (line.startsWith("Pages:"))
                return line.mid(6).trimmed().toInt();
        }
        return 0;
    }
    // The text in reading order, laid out as on the page.
    static QString text(const QString& pdf) { return run("pdftotext", {"-layout", pdf, "-"}); }
    static int images(const QString& pdf) {
        return run("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts).size() - 2;
    }
};
