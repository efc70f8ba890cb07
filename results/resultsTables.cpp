// The tables' rows and their CSV form.

#include "resultsTables.h"

#include <cmath>

namespace {

// The text of a cell for the CSV, chosen by its kind; a blank cell gives an empty field.
QString cellText(const TableCell& cell) {
    struct Visitor {
        QString operator()(std::monostate) const { return {}; }
        QString operator()(const QString& text) const { return text; }
        QString operator()(int number) const { return QString::number(number); }
        QString operator()(double number) const { return decimalText(number); }
        QString operator()(const QDateTime& time) const { return localTimeText(time); }
    };
    return std::visit(Visitor{}, cell);
}

// Quotes a field only when it holds a separator, a quote or a line break: a"b;c becomes "a""b;c".
// A comma is no separator here, so 66,7 stays bare.
QString csvField(const QString& text) {
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r')) {
        return text;
    }
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// A spreadsheet takes a field that starts with one of these for a formula; a student's name could
// be one. Such a text gets a leading apostrophe, which spreadsheets read as "this is text".
bool looksLikeFormula(const QString& text) {
    return !text.isEmpty() && (text[0] == u'=' || text[0] == u'+' || text[0] == u'-' ||
                               text[0] == u'@' || text[0] == u'\t' || text[0] == u'\r');
}

void appendCsvLine(QString& csv, const QStringList& fields) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // Separators stand between fields, so a blank last cell still keeps its column: a, b and a
        // blank give "a;b;".
        if (i > 0) {
            csv += u';';
        }
        csv += csvField(fields[i]);
    }
    csv += QStringLiteral("\r\n");
}

// A figure that could not be worked out stays a blank cell, distinct from a true 0,0.
TableCell optionalCell(const std::optional<double>& value) {
    return value ? TableCell(*value) : TableCell();
}

} // namespace

QString decimalText(double value) {
    // Rounded first, so that a small negative figure never shows as "-0,0".
    const double rounded = std::round(value * 10) / 10;
    // Negative zero equals zero, so -0.04, which rounds to -0, comes out as "0,0". QString::number
    // writes a point whatever the locale, which is why replacing it is enough.
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 1).replace(u'.', u',');
}

QString localTimeText(const QDateTime& time) {
    // An invalid time gives an empty text, matching the blank cell writeCell leaves in the
    // workbook.
    return time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

ResultsTable attemptsTable(const TestVersion& version) {
    ResultsTable table;
    table.headers = QStringList{QStringLiteral("Фамилия, имя"), QStringLiteral("Класс"),
                                QStringLiteral("Компьютер"),    QStringLiteral("Начало"),
                                QStringLiteral("Окончание"),    QStringLiteral("Верно"),
                                QStringLiteral("Вопросов")};
    for (int q = 1; q <= version.questions; ++q) {
        table.headers.append(QStringLiteral("В%1").arg(q));
    }
    table.rows.reserve(version.attempts.size());
    for (const ResultRecord* attempt : version.attempts) {
        // The order of these cells must follow the headers above; nothing else ties a value to its
        // column.
        std::vector<TableCell> row{attempt->student.name,  attempt->student.className,
                                   attempt->computer.host, attempt->started,
                                   attempt->finished,      attempt->score.right,
                                   attempt->score.of};
        // One cell is added per answer in the record, not per header, so the columns line up only
        // when an attempt has as many answers as version.questions. Numbers, unlike words, let the
        // teacher sum a column.
        for (const ResultAnswer& answer : attempt->answers) {
            row.emplace_back(answer.correct ? 1 : 0);
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

ResultsTable questionsTable(const TestVersion& version, const TestStatistics& statistics,
                            const QStringList& questionTexts) {
    ResultsTable table;
    table.headers =
        QStringList{QStringLiteral("Вопрос"),        QStringLiteral("Текст"),
                    QStringLiteral("Попыток"),       QStringLiteral("Верно"),
                    QStringLiteral("Решаемость, %"), QStringLiteral("Дискриминация, %")};
    for (int q = 0; q < version.questions; ++q) {
        // The statistics must come from this same version, with an entry for each of its
        // questions; the texts may be fewer, since value gives an empty string past the end.
        const QuestionStatistics& question = statistics.perQuestion[static_cast<std::size_t>(q)];
        table.rows.push_back({q + 1, questionTexts.value(q), question.attempts, question.correct,
                              optionalCell(question.facility),
                              optionalCell(question.discrimination)});
    }
    return table;
}

QByteArray csvBytes(const ResultsTable& table) {
    // The mark must come before the header line; toUtf8 turns it into the bytes EF BB BF.
    QString csv = QStringLiteral("\ufeff");
    appendCsvLine(csv, table.headers);
    for (const std::vector<TableCell>& row : table.rows) {
        QStringList fields;
        fields.reserve(static_cast<qsizetype>(row.size()));
        for (const TableCell& cell : row) {
            const QString text = cellText(cell);
            // Only text cells are tested, so a figure such as -12,5 stays a number. The apostrophe
            // is added before the quoting and so lands inside the quotes: =A1;B1 is written as
            // "'=A1;B1".
            fields.append(std::holds_alternative<QString>(cell) && looksLikeFormula(text)
                              ? u'\'' + text
                              : text);
        }
        appendCsvLine(csv, fields);
    }
    return csv.toUtf8();
}
