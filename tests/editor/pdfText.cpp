/*
 * Runs the external pdftotext program on a PDF and cuts its output into pages, and evens out white
 * space so that line wrapping does not disturb a search.
 */
#include "pdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

QStringList pdfPages(const QString& pdfFile) {
    QProcess pdftotext;
    // The final "-" sends the text to standard output, where it is read below, so no text file is
    // left behind.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                  pdfFile, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitStatus() != QProcess::NormalExit ||
        pdftotext.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils) could not read " << pdfFile.toStdString()
                      << ": " << pdftotext.readAllStandardError().toStdString();
        return {};
    }
    // Two pages arrive as "A\fB\f" and split into "A", "B" and an empty third entry, which is
    // dropped below.
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f');
    // pdftotext ends the last page with a form feed too.
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString collapsedSpaces(const QString& text) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    return QString(text).replace(spaces, QStringLiteral(" ")).trimmed();
}
