/*
 * Tests the JSON text made from a record in two ways: parsed back, to compare fields, types and
 * texts, and as raw bytes, to check order and layout. Both are needed, because a parsed object no
 * longer knows the order of its keys or where the lines broke. The tests start from sampleRecord,
 * and some change a copy of it.
 */
#include "resultRecordJson.h"

#include "resultsTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// The order is kept and matters, as arrays are compared item by item: [3, 1, 2] is not [1, 2, 3].
QJsonArray numbers(std::initializer_list<int> values) {
    QJsonArray array;
    for (const int value : values)
        array.append(value);
    return array;
}

TEST(ResultRecordJson, HoldsEveryFieldUnderItsNameWithItsType) {
    const QJsonObject json = jsonObject(resultRecordToJson(sampleRecord()));

    // The whole objects are compared, so an extra field fails the test just as a missing one does,
    // and 1 does not equal "1". Question 1 is right because its ticks equal the right variants,
    // [1, 3]; question 2 has no ticks where [2] is right, hence a score of 1 of 2.
    const QJsonObject expected{
        {"format", "orvik-result"},
        {"version", 1},
        {"attempt", "0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"test", QJsonObject{{"file", "geografiya.orvik"},
                             {"sha256", QString(64, u'a')},
                             {"number", "7"},
                             {"title", "Страны и столицы"},
                             {"questions", 2}}},
        {"student", QJsonObject{{"name", "Иванова Мария"}, {"class", "7 «Б»"}}},
        {"computer", QJsonObject{{"host", "class-12"}, {"user", "student"}}},
        {"started", "2026-12-25T07:15:00Z"},
        {"finished", "2026-12-25T07:30:09Z"},
        {"score", QJsonObject{{"right", 1}, {"of", 2}}},
        {"answers", QJsonArray{QJsonObject{{"question", 1},
                                           {"shown", 2},
                                           {"variants", numbers({3, 1, 2})},
                                           {"ticked", numbers({1, 3})},
                                           {"right", numbers({1, 3})},
                                           {"correct", true}},
                               QJsonObject{{"question", 2},
                                           {"shown", 1},
                                           {"variants", numbers({2, 1})},
                                           {"ticked", QJsonArray()},
                                           {"right", numbers({2})},
                                           {"correct", false}}}},
    };
    EXPECT_EQ(json, expected) << QJsonDocument(json).toJson().toStdString();
}

TEST(ResultRecordJson, KeepsTheFieldsInTheDocumentedOrderOneAnswerToALine) {
    const QByteArray json = resultRecordToJson(sampleRecord());
    qsizetype at = 0;
    for (const char* name :
         {"\"format\"", "\"version\"", "\"attempt\"", "\"test\"", "\"student\"", "\"computer\"",
          "\"started\"", "\"finished\"", "\"score\"", "\"answers\""}) {
        // Each search starts where the last name was found, so a name that stands earlier in the
        // text is not found. For the first name a miss gives -1, which is not greater than 0 - 1.
        const qsizetype found = json.indexOf(name, at);
        EXPECT_GT(found, at - 1) << name;
        at = found;
    }
    // The last answer is matched with its indent, its spacing and the closing brackets after it,
    // so a change of layout shows up here even if the JSON means the same.
    EXPECT_TRUE(json.contains("\n    {\"question\": 2, \"shown\": 1, \"variants\": [2, 1], "
                              "\"ticked\": [], \"right\": [2], \"correct\": false}\n  ]\n}\n"))
        << json.toStdString();
}

TEST(ResultRecordJson, ATestWithoutQuestionsHasAnEmptyListOfAnswers) {
    ResultRecord record = sampleRecord();
    record.answers.clear();
    // The key has to be there with an empty list; a missing key would read as undefined and not
    // compare equal.
    EXPECT_EQ(jsonObject(resultRecordToJson(record))["answers"], QJsonArray());
}

// Texts come from the test's author and the student: whatever they hold, the JSON reads back
// the same text.
TEST(ResultRecordJson, EveryTextReadsBackAsItWas) {
    // The cases that escaping can get wrong: quotes, a final backslash that could swallow the
    // closing quote, line breaks and tabs, control characters, characters that take two UTF-16
    // units, and a line separator.
    const QString texts[] = {
        QStringLiteral("«Ёжик» \"в тумане\""),
        QStringLiteral("C:\\тесты\\"),
        QStringLiteral("строка\r\nвторая\tтаб"),
        QString::fromUtf16(u"\u0001\u001f\u007f"),
        QStringLiteral("𝔸 😀 ∑"),
        QStringLiteral("</script>\u2028"),
    };
    for (const QString& text : texts) {
        ResultRecord record = sampleRecord();
        // One text goes into two different objects, so both the test's and the student's fields
        // are covered.
        record.test.title = text;
        record.student.name = text;
        const QJsonObject json = jsonObject(resultRecordToJson(record));
        EXPECT_EQ(json["test"].toObject()["title"].toString(), text) << text.toStdString();
        EXPECT_EQ(json["student"].toObject()["name"].toString(), text) << text.toStdString();
    }
}

} // namespace
