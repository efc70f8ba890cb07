#pragma once

#include <QString>
#include <QStringList>

// The text layer of a PDF file as pdftotext reads it, one entry per page; fails the test when
// pdftotext cannot read the file.
QStringList pdfPages(const QString& pdfFile);

// The text with every run of white space (line ends included) made one space.
QString collapsedSpaces(const QString& text);
