#include "resultRecordJson.h"

namespace {

// A JSON string: quotes, backslashes and control characters escaped, the rest as UTF-8.
QByteArray quoted(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += QByteArray::number(byte, 16).rightJustified(2, '0');
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

QByteArray numbers(const std::vector<int>& values) {
    QByteArray out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += QByteArray::number(values[i]);
    }
    return out + ']';
}

QByteArray field(const char* name, const QByteArray& value) {
    return '"' + QByteArray(name) + "\": " + value;
}

QByteArray answerLine(const ResultAnswer& answer) {
    return '{' + field("question", QByteArray::number(answer.question)) + ", " +
           field("shown", QByteArray::number(answer.shown)) + ", " +
           field("variants", numbers(answer.variants)) + ", " +
           field("ticked", numbers(answer.ticked)) + ", " + field("right", numbers(answer.right)) +
           ", " + field("correct", answer.correct ? "true" : "false") + '}';
}

} // namespace

QByteArray rfc3339(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")).toLatin1();
}

QByteArray resultRecordToJson(const ResultRecord& record) {
    const ResultRecord::Test& test = record.test;
    QByteArray out = "{\n";
    out += "  " + field("format", quoted(QString::fromLatin1(kResultFormat))) + ",\n";
    out += "  " + field("version", QByteArray::number(kResultVersion)) + ",\n";
    out += "  " + field("attempt", quoted(record.attempt)) + ",\n";
    out += "  " +
           field("test", '{' + field("file", quoted(test.file)) + ", " +
                             field("sha256", quoted(test.sha256)) + ", " +
                             field("number", quoted(test.number)) + ", " +
                             field("title", quoted(test.title)) + ", " +
                             field("questions", QByteArray::number(test.questions)) + '}') +
           ",\n";
    out += "  " +
           field("student", '{' + field("name", quoted(record.student.name)) + ", " +
                                field("class", quoted(record.student.className)) + '}') +
           ",\n";
    out += "  " +
           field("computer", '{' + field("host", quoted(record.computer.host)) + ", " +
                                 field("user", quoted(record.computer.user)) + '}') +
           ",\n";
    out += "  " + field("started", '"' + rfc3339(record.started) + '"') + ",\n";
    out += "  " + field("finished", '"' + rfc3339(record.finished) + '"') + ",\n";
    out += "  " +
           field("score", '{' + field("right", QByteArray::number(record.score.right)) + ", " +
                              field("of", QByteArray::number(record.score.of)) + '}') +
           ",\n";
    out += "  \"answers\": [";
    for (std::size_t i = 0; i < record.answers.size(); ++i) {
        out += i == 0 ? "\n    " : ",\n    ";
        out += answerLine(record.answers[i]);
    }
    out += record.answers.empty() ? "]\n" : "\n  ]\n";
    out += "}\n";
    return out;
}
