/*
 * Builds result records as JSON for tests, changes single fields in them by path, and writes them
 * to disk. recordJson gives a record whose parts agree with each other, so a test can then spoil
 * one field through setField or removeField and know what is wrong. Both go through changeValue,
 * which copies each level, changes it and puts it back. The finished object is turned into bytes
 * by recordBytes, alone or on the way through writeRecord.
 */
#include "recordFixtures.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUuid>
#include <gtest/gtest.h>

// Each call draws a new attempt id, so records written to one folder get separate files. For
// {true, false} the score is 1 of 2, the questions are shown in the order 2, 1, and the ticks are
// [1] and [2].
QJsonObject recordJson(const QString& name, const std::vector<bool>& correct,
                       const QString& sha256) {
    QJsonArray answers;
    int right = 0;
    for (std::size_t i = 0; i < correct.size(); ++i) {
        const int position = static_cast<int>(i) + 1;
        answers.append(QJsonObject{{"question", position},
                                   {"shown", static_cast<int>(correct.size()) + 1 - position},
                                   {"variants", QJsonArray{2, 1}},
                                   {"ticked", QJsonArray{correct[i] ? 1 : 2}},
                                   {"right", QJsonArray{1}},
                                   {"correct", correct[i]}});
        right += correct[i] ? 1 : 0;
    }
    return QJsonObject{
        {"format", "orvik-result"},
        {"version", 1},
        {"attempt", QUuid::createUuid().toString(QUuid::WithoutBraces)},
        {"test", QJsonObject{{"file", "geografiya.orvik"},
                             {"sha256", sha256},
                             {"number", "7"},
                             {"title", "География"},
                             {"questions", static_cast<int>(correct.size())}}},
        {"student", QJsonObject{{"name", name}, {"class", "7А"}}},
        {"computer", QJsonObject{{"host", "kab12-pc3"}, {"user", "uchenik"}}},
        {"started", "2026-12-25T08:00:00Z"},
        {"finished", "2026-12-25T08:20:00Z"},
        {"score", QJsonObject{{"right", right}, {"of", static_cast<int>(correct.size())}}},
        {"answers", answers},
    };
}

// QJsonObject keeps its keys sorted, so the fields come out alphabetically and not in the order
// listed above.
QByteArray recordBytes(const QJsonObject& record) {
    return QJsonDocument(record).toJson();
}

// A failed ASSERT leaves this function alone: the test is marked failed, but the caller carries
// on. An existing file is overwritten.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// If the attempt is missing or not text, the name shrinks to ".json", and two such records in one
// folder would overwrite each other.
QString writeRecord(const QString& folder, const QJsonObject& record) {
    const QString path =
        QDir(folder).filePath(record.value("attempt").toString() + QStringLiteral(".json"));
    writeFile(path, recordBytes(record));
    return path;
}

namespace {

// Walks one step of the path into value, and writes the changed value back on the way out.
void changeValue(QJsonValue& value, QStringList steps, const std::optional<QJsonValue>& set) {
    // There must be at least one step left; split gives one even for an empty path.
    const QString step = steps.takeFirst();
    static const QRegularExpression indexed(QStringLiteral("^(\\w+)\\[(\\d+)\\]$"));
    const QRegularExpressionMatch match = indexed.match(step);
    // A missing or non-object value turns into an empty object here, so setting a deep path
    // creates its parents.
    QJsonObject object = value.toObject();
    const QString key = match.hasMatch() ? match.captured(1) : step;
    if (match.hasMatch()) {
        QJsonArray array = object.value(key).toArray();
        // Paths count items from 1: "answers[2]" is index 1. The item has to exist, as replace
        // needs a valid index.
        const auto index = match.captured(2).toInt() - 1;
        QJsonValue item = array.at(index);
        if (steps.isEmpty()) {
            // Removing an item leaves null in its place, so the items after it keep their numbers.
            item = set.value_or(QJsonValue());
        } else {
            changeValue(item, steps, set);
        }
        array.replace(index, item);
        object.insert(key, array);
    } else if (steps.isEmpty()) {
        if (set) {
            object.insert(key, *set);
        } else {
            object.remove(key);
        }
    } else {
        QJsonValue inner = object.value(key);
        changeValue(inner, steps, set);
        object.insert(key, inner);
    }
    // Qt's JSON values are copies, so a change is lost unless each level stores it back into its
    // parent.
    value = object;
}

} // namespace

void setField(QJsonObject& record, const QString& path, const QJsonValue& value) {
    QJsonValue root = record;
    changeValue(root, path.split(u'.'), value);
    record = root.toObject();
}

void removeField(QJsonObject& record, const QString& path) {
    QJsonValue root = record;
    // nullopt means remove; a null QJsonValue passed to setField would keep the key with the value
    // null.
    changeValue(root, path.split(u'.'), std::nullopt);
    record = root.toObject();
}
