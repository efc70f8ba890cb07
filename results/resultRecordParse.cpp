// The record's JSON, read field by field: every field is checked for presence and type, and the
// answers against the record's own test, so that the statistics never meet a record that lies.

#include "resultRecordParse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace {

// Where a field is: its key inside an object ("test", or the index-th of "answers", or the
// record itself), spelled out only when a message needs it, as most records have no fault.
struct Field {
    const char* object = nullptr; // nullptr: the record itself
    int index = 0;                // 1-based position in a list; 0 when not in one
    const char* key = nullptr;

    // For example, {"answers", 3, "shown"} gives answers[3].shown, {"test", 0, "file"} gives
    // test.file, and a null object gives the key alone.
    QString name() const {
        QString name;
        if (object) {
            name = QString::fromLatin1(object);
            if (index > 0) {
                name += QStringLiteral("[%1]").arg(index);
            }
            name += u'.';
        }
        return name + QString::fromLatin1(key);
    }
};

// Every reading step reports its first fault here and stops.
class RecordReader {
public:
    // Empty as long as no check has failed. The readers return harmless defaults after a fault, so
    // this must be looked at before their results are used.
    std::optional<QString> fault;

    // Keeps the first reason and ignores later ones, because a missing object makes its fields
    // look missing too, and only the first message names the cause.
    bool fail(const QString& reason) {
        if (!fault) {
            fault = reason;
        }
        return false;
    }

    // A missing field comes back as an undefined value with the fault already set. Callers test
    // for undefined so as not to complain about its type as well; a JSON null is not undefined and
    // gets the type message.
    QJsonValue field(const QJsonObject& object, const Field& where) {
        const QJsonValue value = object.value(QLatin1StringView(where.key));
        if (value.isUndefined()) {
            fail(QStringLiteral("нет поля «%1»").arg(where.name()));
        }
        return value;
    }

    // Gives an empty string when the field is missing or is not a string.
    QString text(const QJsonObject& object, const Field& where) {
        const QJsonValue value = field(object, where);
        if (!value.isUndefined() && !value.isString()) {
            fail(QStringLiteral("поле «%1» должно быть строкой").arg(where.name()));
        }
        return value.toString();
    }

    // JSON numbers arrive as doubles, so 3.0 is accepted and 3.5 refused. The range is checked
    // before the cast, since converting a double that does not fit an int is undefined behaviour.
    std::optional<int> integer(const QJsonValue& value, const Field& where) {
        const double number = value.toDouble(std::numeric_limits<double>::quiet_NaN());
        if (!value.isDouble() || number != std::trunc(number) ||
            std::fabs(number) > std::numeric_limits<int>::max()) {
            fail(QStringLiteral("поле «%1» должно быть целым числом").arg(where.name()));
            return std::nullopt;
        }
        return static_cast<int>(number);
    }

    // The 0 returned for a missing or faulty field looks like a real value; only fault tells them
    // apart.
    int integer(const QJsonObject& object, const Field& where) {
        const QJsonValue value = field(object, where);
        return value.isUndefined() ? 0 : integer(value, where).value_or(0);
    }

    // Returns an empty object on a fault, so the caller can go on reading fields from it without a
    // check of its own.
    QJsonObject object(const QJsonObject& parent, const Field& where) {
        const QJsonValue value = field(parent, where);
        if (!value.isUndefined() && !value.isObject()) {
            fail(QStringLiteral("поле «%1» должно быть объектом").arg(where.name()));
        }
        return value.toObject();
    }

    // An offset in the text is honoured and converted: 2026-12-25T10:30:00+03:00 is stored as
    // 07:30 UTC. Fractions of a second are accepted too, though rfc3339 writes none.
    QDateTime time(const QJsonObject& object, const Field& where) {
        const QString value = text(object, where);
        const QDateTime time = QDateTime::fromString(value, Qt::ISODateWithMs);
        if (!fault && !time.isValid()) {
            fail(QStringLiteral("поле «%1» должно быть временем в формате RFC 3339")
                     .arg(where.name()));
        }
        return time.toUTC();
    }

    // A list of 1-based positions up to count; ascending lists must also be strictly increasing.
    std::vector<int> positions(const QJsonValue& value, const Field& where, int count,
                               bool ascending) {
        std::vector<int> list;
        if (value.isUndefined()) {
            return list;
        }
        if (!value.isArray()) {
            fail(QStringLiteral("поле «%1» должно быть списком").arg(where.name()));
            return list;
        }
        const QJsonArray items = value.toArray();
        list.reserve(static_cast<std::size_t>(items.size()));
        for (const QJsonValue item : items) {
            const std::optional<int> position = integer(item, where);
            if (!position) {
                return {};
            }
            // With a count of 0 every number is out of range, so only an empty list passes.
            if (*position < 1 || *position > count) {
                fail(QStringLiteral("в поле «%1» номер %2 вне пределов 1…%3")
                         .arg(where.name())
                         .arg(*position)
                         .arg(count));
                return {};
            }
            // For an ascending list 1, 3 passes, while 3, 1 and 2, 2 are refused. This gives each
            // set of variants a single spelling, which lets readAnswers compare ticked and right
            // with a plain ==.
            if (ascending && !list.empty() && list.back() >= *position) {
                fail(QStringLiteral("номера в поле «%1» должны идти по возрастанию без повторов")
                         .arg(where.name()));
                return {};
            }
            list.push_back(*position);
        }
        return list;
    }
};

// 32 bytes at two digits each. Upper-case digits are refused, not converted.
bool isLowerHexSha256(const QString& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

// True when the list holds each of 1 to n once, n being its own length. It sorts its own copy, so
// the caller's order survives. 2, 3, 1 passes; 1, 1, 3 fails at the second place, where 2 is
// expected; an empty list passes.
bool isPermutation(std::vector<int> positions) {
    std::sort(positions.begin(), positions.end());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (positions[i] != static_cast<int>(i) + 1) {
            return false;
        }
    }
    return true;
}

// Needs test.questions and score already read into the record without a fault, as the answers are
// checked against both.
void readAnswers(RecordReader& reader, const QJsonObject& root, ResultRecord& record) {
    const QJsonValue value = reader.field(root, {nullptr, 0, "answers"});
    if (reader.fault) {
        return;
    }
    if (!value.isArray()) {
        reader.fail(QStringLiteral("поле «answers» должно быть списком"));
        return;
    }
    const QJsonArray answers = value.toArray();
    // Settled before the loop, so that place runs exactly from 1 to the number of questions and
    // the later check of shown covers the same range.
    if (answers.size() != record.test.questions) {
        reader.fail(QStringLiteral("ответов %1, а вопросов в тесте %2")
                        .arg(answers.size())
                        .arg(record.test.questions));
        return;
    }
    record.answers.reserve(static_cast<std::size_t>(answers.size()));
    std::vector<int> shown;
    shown.reserve(static_cast<std::size_t>(answers.size()));
    int correct = 0;
    for (qsizetype i = 0; i < answers.size() && !reader.fault; ++i) {
        const int place = static_cast<int>(i) + 1;
        const auto at = [place](const char* key) { return Field{"answers", place, key}; };
        const QJsonValue item = answers[i];
        if (!item.isObject()) {
            reader.fail(QStringLiteral("ответ %1 должен быть объектом").arg(place));
            return;
        }
        const QJsonObject entry = item.toObject();
        ResultAnswer answer;
        answer.question = reader.integer(entry, at("question"));
        answer.shown = reader.integer(entry, at("shown"));
        const QJsonValue variants = reader.field(entry, at("variants"));
        // The file holds no separate count of variants: the length of this list is the count, and
        // it bounds ticked and right as well. With four variants listed, the numbers in the three
        // lists must lie in 1 to 4.
        const int variantCount =
            variants.isArray() ? static_cast<int>(variants.toArray().size()) : 0;
        answer.variants = reader.positions(variants, at("variants"), variantCount, false);
        answer.ticked =
            reader.positions(reader.field(entry, at("ticked")), at("ticked"), variantCount, true);
        answer.right =
            reader.positions(reader.field(entry, at("right")), at("right"), variantCount, true);
        const QJsonValue isCorrect = reader.field(entry, at("correct"));
        // One check serves all the reads above, since the first fault is kept. It must come before
        // the test for a boolean, which a missing field would also fail.
        if (reader.fault) {
            return;
        }
        if (!isCorrect.isBool()) {
            reader.fail(
                QStringLiteral("поле «%1» должно быть true или false").arg(at("correct").name()));
            return;
        }
        answer.correct = isCorrect.toBool();
        // Readers may index answers by question only because the entry at place 3 is known to be
        // question 3.
        if (answer.question != place) {
            reader.fail(QStringLiteral("ответ %1 относится к вопросу %2: ответы должны идти в "
                                       "порядке вопросов файла")
                            .arg(place)
                            .arg(answer.question));
            return;
        }
        // positions has already held each number within 1 to the list's length, so a repeat is the
        // only way left to fail.
        if (!isPermutation(answer.variants)) {
            reader.fail(
                QStringLiteral("в поле «%1» варианты повторяются").arg(at("variants").name()));
            return;
        }
        // The stored verdict must match the lists: ticked 1, 3 against right 1, 3 requires true,
        // and ticked 1 alone requires false. Two empty lists count as equal.
        if (answer.correct != (answer.ticked == answer.right)) {
            reader.fail(QStringLiteral("поле «%1» не согласуется с отмеченными и верными "
                                       "вариантами")
                            .arg(at("correct").name()));
            return;
        }
        correct += answer.correct ? 1 : 0;
        shown.push_back(answer.shown);
        record.answers.push_back(std::move(answer));
    }
    if (reader.fault) {
        return;
    }
    // Possible only after the loop, when each question's screen place is known. Unlike variants,
    // these numbers have had no range check, so a 0 or a number above the count is caught here
    // along with repeats.
    if (!isPermutation(std::move(shown))) {
        reader.fail(QStringLiteral("места вопросов на экране («shown») повторяются или выходят "
                                   "за пределы 1…%1")
                        .arg(record.test.questions));
    } else if (record.score.of != record.test.questions) {
        reader.fail(QStringLiteral("в поле «score.of» %1, а вопросов в тесте %2")
                        .arg(record.score.of)
                        .arg(record.test.questions));
    } else if (record.score.right != correct) {
        reader.fail(QStringLiteral("в поле «score.right» %1, а верных ответов %2")
                        .arg(record.score.right)
                        .arg(correct));
    }
}

} // namespace

// Checks go from coarse to fine: valid JSON, the format mark, the version, then the fields. The
// field reads run on without stopping at a fault, and its first reason goes into the message at
// the end. A null error means that the caller wants no message; a refused record gives nullopt,
// not a half-filled one.
std::optional<ResultRecord> parseResultRecord(const QByteArray& bytes, const QString& fileName,
                                              QString* error) {
    const auto refuse = [&](const QString& reason) -> std::optional<ResultRecord> {
        if (error) {
            *error = QStringLiteral("Запись «%1» пропущена: %2.").arg(fileName, reason);
        }
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return refuse(QStringLiteral("это не файл JSON"));
    }
    const QJsonObject root = document.object();
    if (!document.isObject() ||
        root.value(QStringLiteral("format")) != QLatin1String(kResultFormat)) {
        return refuse(QStringLiteral("это не запись результата Orvik"));
    }
    // Judged before the other fields, so that a record of another version is reported as such and
    // not as lacking some field. A missing or non-numeric version converts to 0, which is refused
    // and shown as a question mark.
    const QJsonValue version = root.value(QStringLiteral("version"));
    if (version.toDouble() != kResultVersion) {
        return refuse(
            QStringLiteral("запись другой версии (%1), читается только версия %2")
                .arg(version.isDouble() ? QString::number(version.toDouble()) : QStringLiteral("?"))
                .arg(kResultVersion));
    }

    RecordReader reader;
    ResultRecord record;
    // Lower-cased so that one id written in two letter cases compares equal.
    record.attempt = reader.text(root, {nullptr, 0, "attempt"}).toLower();
    // QUuid::fromString returns a null uuid for text it cannot read, which makes isNull the test
    // of validity.
    if (!reader.fault && QUuid::fromString(record.attempt).isNull()) {
        reader.fail(QStringLiteral("поле «attempt» должно быть uuid"));
    }
    const QJsonObject test = reader.object(root, {nullptr, 0, "test"});
    record.test.file = reader.text(test, {"test", 0, "file"});
    record.test.sha256 = reader.text(test, {"test", 0, "sha256"});
    if (!reader.fault && !isLowerHexSha256(record.test.sha256)) {
        reader.fail(QStringLiteral("поле «test.sha256» должно состоять из 64 шестнадцатеричных "
                                   "цифр"));
    }
    record.test.number = reader.text(test, {"test", 0, "number"});
    record.test.title = reader.text(test, {"test", 0, "title"});
    record.test.questions = reader.integer(test, {"test", 0, "questions"});
    // Zero is allowed: the record then needs an empty list of answers and a score of 0 of 0.
    if (!reader.fault && record.test.questions < 0) {
        reader.fail(QStringLiteral("поле «test.questions» не может быть отрицательным"));
    }

    const QJsonObject student = reader.object(root, {nullptr, 0, "student"});
    record.student.name = reader.text(student, {"student", 0, "name"});
    // The class is optional on the title page; a record may leave it out.
    if (student.contains(QLatin1StringView("class"))) {
        // If the key is there it must hold a string; null or a number is a fault.
        record.student.className = reader.text(student, {"student", 0, "class"});
    }
    const QJsonObject computer = reader.object(root, {nullptr, 0, "computer"});
    record.computer.host = reader.text(computer, {"computer", 0, "host"});
    record.computer.user = reader.text(computer, {"computer", 0, "user"});
    record.started = reader.time(root, {nullptr, 0, "started"});
    record.finished = reader.time(root, {nullptr, 0, "finished"});

    // Read ahead of the answers because readAnswers compares it with its own tally of correct
    // ones.
    const QJsonObject score = reader.object(root, {nullptr, 0, "score"});
    record.score.right = reader.integer(score, {"score", 0, "right"});
    record.score.of = reader.integer(score, {"score", 0, "of"});
    if (!reader.fault) {
        readAnswers(reader, root, record);
    }
    if (reader.fault) {
        return refuse(*reader.fault);
    }
    return record;
}
