/*
 * Writes a ResultRecord as JSON text by appending to a single byte buffer, with the layout spelled
 * out in the calls. resultRecordToJson opens and closes the objects and the list itself and passes
 * each answer to writeAnswer; JsonOut adds only names and values, so commas and brackets are the
 * callers' task. The field names here are the ones parseResultRecord looks up, so the two must
 * change together.
 */
#include "resultRecordJson.h"

namespace {

// Appends JSON to one buffer: names, strings and numbers as the record's fields need them.
class JsonOut {
public:
    QByteArray bytes;

    // Appended without escaping, so it suits only punctuation and literals that are already JSON;
    // text from the record goes through text().
    JsonOut& raw(const char* text) {
        bytes += text;
        return *this;
    }

    // `"name": `
    JsonOut& name(const char* field) {
        bytes += '"';
        bytes += field;
        bytes += "\": ";
        return *this;
    }

    // A JSON string: quotes, backslashes and control characters escaped, the rest as UTF-8.
    JsonOut& text(const QString& value) {
        static constexpr char hex[] = "0123456789abcdef";
        bytes += '"';
        for (const char c : value.toUtf8()) {
            // Plain char may be signed, and a UTF-8 byte such as 0xD0 would then be negative and
            // pass for a control character below 0x20.
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                bytes += '\\';
                bytes += c;
            } else if (byte < 0x20) {
                bytes += "\\u00";
                bytes += hex[byte >> 4];
                bytes += hex[byte & 0xF];
            } else {
                bytes += c;
            }
        }
        bytes += '"';
        return *this;
    }

    JsonOut& number(int value) {
        bytes += QByteArray::number(value);
        return *this;
    }

    JsonOut& numbers(const std::vector<int>& values) {
        bytes += '[';
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0)
                bytes += ", ";
            number(values[i]);
        }
        bytes += ']';
        return *this;
    }

    JsonOut& time(const QDateTime& value) {
        bytes += '"';
        bytes += rfc3339(value);
        bytes += '"';
        return *this;
    }
};

void writeAnswer(JsonOut& out, const ResultAnswer& answer) {
    out.raw("{").name("question").number(answer.question);
    out.raw(", ").name("shown").number(answer.shown);
    out.raw(", ").name("variants").numbers(answer.variants);
    out.raw(", ").name("ticked").numbers(answer.ticked);
    out.raw(", ").name("right").numbers(answer.right);
    // The literal carries the brace that closes the answer's object.
    out.raw(", ").name("correct").raw(answer.correct ? "true}" : "false}");
}

} // namespace

QByteArray rfc3339(const QDateTime& time) {
    // The Z in the format is a quoted literal, so the conversion to UTC has to come first for it
    // to be true. Milliseconds are dropped.
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")).toLatin1();
}

QByteArray resultRecordToJson(const ResultRecord& record) {
    JsonOut out;
    // About 110 bytes per answer, 600 for the rest.
    out.bytes.reserve(600 + 110 * static_cast<qsizetype>(record.answers.size()));
    const ResultRecord::Test& test = record.test;
    out.raw("{\n  ").name("format").text(QString::fromLatin1(kResultFormat));
    out.raw(",\n  ").name("version").number(kResultVersion);
    out.raw(",\n  ").name("attempt").text(record.attempt);
    out.raw(",\n  ").name("test").raw("{").name("file").text(test.file);
    out.raw(", ").name("sha256").text(test.sha256);
    out.raw(", ").name("number").text(test.number);
    out.raw(", ").name("title").text(test.title);
    out.raw(", ").name("questions").number(test.questions).raw("}");
    out.raw(",\n  ").name("student").raw("{").name("name").text(record.student.name);
    out.raw(", ").name("class").text(record.student.className).raw("}");
    out.raw(",\n  ").name("computer").raw("{").name("host").text(record.computer.host);
    out.raw(", ").name("user").text(record.computer.user).raw("}");
    out.raw(",\n  ").name("started").time(record.started);
    out.raw(",\n  ").name("finished").time(record.finished);
    out.raw(",\n  ").name("score").raw("{").name("right").number(record.score.right);
    out.raw(", ").name("of").number(record.score.of).raw("}");
    out.raw(",\n  ").name("answers").raw("[");
    for (std::size_t i = 0; i < record.answers.size(); ++i) {
        out.raw(i == 0 ? "\n    " : ",\n    ");
        writeAnswer(out, record.answers[i]);
    }
    // With no answers the list closes on its own line as []; otherwise the bracket goes on a new
    // line below the last answer.
    out.raw(record.answers.empty() ? "]\n}\n" : "\n  ]\n}\n");
    return out.bytes;
}
