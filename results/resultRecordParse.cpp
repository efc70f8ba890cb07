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

// Every reading step reports its first fault here and stops.
class RecordReader {
public:
    std::optional<QString> fault;

    bool fail(const QString& reason) {
        if (!fault) {
            fault = reason;
        }
        return false;
    }

    QJsonValue field(const QJsonObject& object, const QString& path, const QString& key) {
        const QJsonValue value = object.value(key);
        if (value.isUndefined()) {
            fail(QStringLiteral("нет поля «%1»").arg(path + key));
        }
        return value;
    }

    QString text(const QJsonObject& object, const QString& path, const QString& key) {
        const QJsonValue value = field(object, path, key);
        if (!value.isUndefined() && !value.isString()) {
            fail(QStringLiteral("поле «%1» должно быть строкой").arg(path + key));
        }
        return value.toString();
    }

    std::optional<int> integer(const QJsonValue& value, const QString& name) {
        const double number = value.toDouble(std::numeric_limits<double>::quiet_NaN());
        if (!value.isDouble() || number != std::trunc(number) ||
            std::fabs(number) > std::numeric_limits<int>::max()) {
            fail(QStringLiteral("поле «%1» должно быть целым числом").arg(name));
            return std::nullopt;
        }
        return static_cast<int>(number);
    }

    int integer(const QJsonObject& object, const QString& path, const QString& key) {
        const QJsonValue value = field(object, path, key);
        return value.isUndefined() ? 0 : integer(value, path + key).value_or(0);
    }

    QJsonObject object(const QJsonObject& parent, const QString& path, const QString& key) {
        const QJsonValue value = field(parent, path, key);
        if (!value.isUndefined() && !value.isObject()) {
            fail(QStringLiteral("поле «%1» должно быть объектом").arg(path + key));
        }
        return value.toObject();
    }

    QDateTime time(const QJsonObject& object, const QString& key) {
        const QString value = text(object, QString(), key);
        const QDateTime time = QDateTime::fromString(value, Qt::ISODateWithMs);
        if (!fault && !time.isValid()) {
            fail(QStringLiteral("поле «%1» должно быть временем в формате RFC 3339").arg(key));
        }
        return time.toUTC();
    }

    // A list of 1-based positions; ascending lists must also be strictly increasing.
    std::vector<int> positions(const QJsonObject& object, const QString& path, const QString& key,
                               int count, bool ascending) {
        const QJsonValue value = field(object, path, key);
        std::vector<int> list;
        if (value.isUndefined()) {
            return list;
        }
        if (!value.isArray()) {
            fail(QStringLiteral("поле «%1» должно быть списком").arg(path + key));
            return list;
        }
        for (const QJsonValue item : value.toArray()) {
            const std::optional<int> position = integer(item, path + key);
            if (!position) {
                return {};
            }
            if (*position < 1 || *position > count) {
                fail(QStringLiteral("в поле «%1» номер %2 вне пределов 1…%3")
                         .arg(path + key)
                         .arg(*position)
                         .arg(count));
                return {};
            }
            if (ascending && !list.empty() && list.back() >= *position) {
                fail(QStringLiteral("номера в поле «%1» должны идти по возрастанию без повторов")
                         .arg(path + key));
                return {};
            }
            list.push_back(*position);
        }
        return list;
    }
};

bool isLowerHexSha256(const QString& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

bool isPermutation(std::vector<int> positions) {
    std::sort(positions.begin(), positions.end());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (positions[i] != static_cast<int>(i) + 1) {
            return false;
        }
    }
    return true;
}

void readAnswers(RecordReader& reader, const QJsonObject& root, ResultRecord& record) {
    const QJsonValue value = reader.field(root, QString(), QStringLiteral("answers"));
    if (reader.fault) {
        return;
    }
    if (!value.isArray()) {
        reader.fail(QStringLiteral("поле «answers» должно быть списком"));
        return;
    }
    const QJsonArray answers = value.toArray();
    if (answers.size() != record.test.questions) {
        reader.fail(QStringLiteral("ответов %1, а вопросов в тесте %2")
                        .arg(answers.size())
                        .arg(record.test.questions));
        return;
    }
    std::vector<int> shown;
    int correct = 0;
    for (qsizetype i = 0; i < answers.size() && !reader.fault; ++i) {
        const QString path = QStringLiteral("answers[%1].").arg(i + 1);
        if (!answers[i].isObject()) {
            reader.fail(QStringLiteral("ответ %1 должен быть объектом").arg(i + 1));
            return;
        }
        const QJsonObject entry = answers[i].toObject();
        ResultAnswer answer;
        answer.question = reader.integer(entry, path, QStringLiteral("question"));
        answer.shown = reader.integer(entry, path, QStringLiteral("shown"));
        const QJsonValue variants = reader.field(entry, path, QStringLiteral("variants"));
        const int variantCount =
            variants.isArray() ? static_cast<int>(variants.toArray().size()) : 0;
        answer.variants =
            reader.positions(entry, path, QStringLiteral("variants"), variantCount, false);
        answer.ticked = reader.positions(entry, path, QStringLiteral("ticked"), variantCount, true);
        answer.right = reader.positions(entry, path, QStringLiteral("right"), variantCount, true);
        const QJsonValue isCorrect = reader.field(entry, path, QStringLiteral("correct"));
        if (reader.fault) {
            return;
        }
        if (!isCorrect.isBool()) {
            reader.fail(QStringLiteral("поле «%1correct» должно быть true или false").arg(path));
            return;
        }
        answer.correct = isCorrect.toBool();
        if (answer.question != i + 1) {
            reader.fail(QStringLiteral("ответ %1 относится к вопросу %2: ответы должны идти в "
                                       "порядке вопросов файла")
                            .arg(i + 1)
                            .arg(answer.question));
            return;
        }
        if (!isPermutation(answer.variants)) {
            reader.fail(QStringLiteral("в поле «%1variants» варианты повторяются").arg(path));
            return;
        }
        if (answer.correct != (answer.ticked == answer.right)) {
            reader.fail(QStringLiteral("поле «%1correct» не согласуется с отмеченными и верными "
                                       "вариантами")
                            .arg(path));
            return;
        }
        correct += answer.correct ? 1 : 0;
        shown.push_back(answer.shown);
        record.answers.push_back(std::move(answer));
    }
    if (reader.fault) {
        return;
    }
    if (!isPermutation(shown)) {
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
    const QJsonValue version = root.value(QStringLiteral("version"));
    if (version.toDouble() != kResultVersion) {
        return refuse(
            QStringLiteral("запись другой версии (%1), читается только версия %2")
                .arg(version.isDouble() ? QString::number(version.toDouble()) : QStringLiteral("?"))
                .arg(kResultVersion));
    }

    RecordReader reader;
    ResultRecord record;
    record.attempt = reader.text(root, QString(), QStringLiteral("attempt")).toLower();
    if (!reader.fault && QUuid::fromString(record.attempt).isNull()) {
        reader.fail(QStringLiteral("поле «attempt» должно быть uuid"));
    }
    const QString testPath = QStringLiteral("test.");
    const QJsonObject test = reader.object(root, QString(), QStringLiteral("test"));
    record.test.file = reader.text(test, testPath, QStringLiteral("file"));
    record.test.sha256 = reader.text(test, testPath, QStringLiteral("sha256"));
    if (!reader.fault && !isLowerHexSha256(record.test.sha256)) {
        reader.fail(QStringLiteral("поле «test.sha256» должно состоять из 64 шестнадцатеричных "
                                   "цифр"));
    }
    record.test.number = reader.text(test, testPath, QStringLiteral("number"));
    record.test.title = reader.text(test, testPath, QStringLiteral("title"));
    record.test.questions = reader.integer(test, testPath, QStringLiteral("questions"));
    if (!reader.fault && record.test.questions < 0) {
        reader.fail(QStringLiteral("поле «test.questions» не может быть отрицательным"));
    }

    const QString studentPath = QStringLiteral("student.");
    const QJsonObject student = reader.object(root, QString(), QStringLiteral("student"));
    record.student.name = reader.text(student, studentPath, QStringLiteral("name"));
    // The class is optional on the title page; a record may leave it out.
    if (student.contains(QStringLiteral("class"))) {
        record.student.className = reader.text(student, studentPath, QStringLiteral("class"));
    }
    const QString computerPath = QStringLiteral("computer.");
    const QJsonObject computer = reader.object(root, QString(), QStringLiteral("computer"));
    record.computer.host = reader.text(computer, computerPath, QStringLiteral("host"));
    record.computer.user = reader.text(computer, computerPath, QStringLiteral("user"));
    record.started = reader.time(root, QStringLiteral("started"));
    record.finished = reader.time(root, QStringLiteral("finished"));

    const QString scorePath = QStringLiteral("score.");
    const QJsonObject score = reader.object(root, QString(), QStringLiteral("score"));
    record.score.right = reader.integer(score, scorePath, QStringLiteral("right"));
    record.score.of = reader.integer(score, scorePath, QStringLiteral("of"));
    if (!reader.fault) {
        readAnswers(reader, root, record);
    }
    if (reader.fault) {
        return refuse(*reader.fault);
    }
    return record;
}
