#pragma once

#include "resultStatistics.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

// The two tables a teacher takes away, as CSV and as a workbook: the attempts, one row each, and
// the questions with their figures. Cells keep their kind, so that each writer can show a number
// as a number and a blank as a blank.
using TableCell = std::variant<std::monostate, QString, int, double, QDateTime>;

struct ResultsTable {
    QStringList headers;
    std::vector<std::vector<TableCell>> rows;
};

ResultsTable attemptsTable(const TestVersion& version);
// Question texts, in file order, come from the test file when there is one; else blank.
ResultsTable questionsTable(const TestVersion& version, const TestStatistics& statistics,
                            const QStringList& questionTexts);

// A figure as a Russian reader writes it: decimal comma, one decimal place.
QString decimalText(double value);
// A moment as the teacher's clock shows it.
QString localTimeText(const QDateTime& time);

// The table as CSV that spreadsheets in a Russian locale open as they are: UTF-8 with a byte
// order mark, ';' between fields, CR LF, fields quoted as RFC 4180 where they need it. A text
// that a spreadsheet would take for a formula starts with an apostrophe.
QByteArray csvBytes(const ResultsTable& table);
