// The tables' CSV as a Russian spreadsheet reads it, byte for byte.

#include "resultsTables.h"

#include <gtest/gtest.h>

namespace {

TEST(ResultsTables, CsvHasABomSemicolonsCrLfQuotingAndDecimalCommas) {
    ResultsTable table;
    table.headers = QStringList{"Имя", "Текст", "Доля"};
    // The cells cover a semicolon, quotes with a line break, an empty cell, a whole number and
    // fractions.
    table.rows = {
        {QStringLiteral("Иванова; Мария"), QStringLiteral("Сказал \"да\"\nи ушёл"), 66.666},
        {QStringLiteral("Петров"), TableCell(), -0.04},
        {QStringLiteral("Сидоров"), 12, 100.0},
    };
    // Rows end in CR LF, but the line break inside a cell stays a bare LF. 66.666 becomes 66,7,
    // and -0.04 becomes 0,0 with no minus. The whole number 12 gets no decimals, while 100.0 keeps
    // one.
    const QByteArray expected =
        QStringLiteral("\ufeffИмя;Текст;Доля\r\n"
                       "\"Иванова; Мария\";\"Сказал \"\"да\"\"\nи ушёл\";66,7\r\n"
                       "Петров;;0,0\r\n"
                       "Сидоров;12;100,0\r\n")
            .toUtf8();
    EXPECT_EQ(csvBytes(table), expected);
}

TEST(ResultsTables, ATextASpreadsheetWouldTakeForAFormulaStaysText) {
    ResultsTable table;
    table.headers = QStringList{"Имя", "Доля"};
    // A text starting with =, +, @ or - gets an apostrophe in front, but the number -12.5 keeps
    // its minus untouched. In the first cell the apostrophe goes in before the quoting, so it ends
    // up inside the quotes.
    table.rows = {{QStringLiteral("=HYPERLINK(\"http://x\")"), -12.5},
                  {QStringLiteral("+7 900"), 0.0},
                  {QStringLiteral("@SUM(A1)"), 1.0},
                  {QStringLiteral("-Петров"), 2.0}};
    const QByteArray expected = QStringLiteral("\ufeffИмя;Доля\r\n"
                                               "\"'=HYPERLINK(\"\"http://x\"\")\";-12,5\r\n"
                                               "'+7 900;0,0\r\n"
                                               "'@SUM(A1);1,0\r\n"
                                               "'-Петров;2,0\r\n")
                                    .toUtf8();
    EXPECT_EQ(csvBytes(table), expected);
}

TEST(ResultsTables, DecimalTextRoundsToOnePlace) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0, "0,0"},        {33.333, "33,3"}, {66.66, "66,7"},
                 {-12.34, "-12,3"}, {-0.01, "0,0"},   {1234.5, "1234,5"}};
    for (const auto& each : cases) {
        EXPECT_EQ(decimalText(each.value), QString::fromUtf8(each.text)) << each.value;
    }
}

} // namespace
