// Reading one record: every field as written, and a record that is not whole, not ours, or whose
// answers do not fit its test refused with the file's name and why.

#include "resultRecordParse.h"

#include "recordFixtures.h"
#include "resultFolder.h"
#include "resultRecordJson.h"
#include "resultsGathering.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;

namespace {

// Parsing works on the bytes it is given, so no such file has to exist; the name is there to be
// found in the messages.
const QString kFileName = QStringLiteral("/общая/geografiya.results/r.json");

std::optional<ResultRecord> parse(const QByteArray& bytes, QString* error = nullptr) {
    return parseResultRecord(bytes, kFileName, error);
}

TEST(ResultRecordParse, ReadsEveryField) {
    QJsonObject json = recordJson(QStringLiteral("Иванова Мария"), {true, false});
    // Still a wrong answer, since only variant 1 is right, so "correct" and the score stay in
    // agreement with the ticks while a list of two is read.
    setField(json, QStringLiteral("answers[2].ticked"), QJsonArray{1, 2});
    // 10:00 at +02:00 is the same moment as 08:00 UTC, which is what the parser has to give back.
    setField(json, QStringLiteral("started"), QStringLiteral("2026-12-25T10:00:00+02:00"));
    const std::optional<ResultRecord> record = parse(recordBytes(json));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->attempt, json.value("attempt").toString());
    EXPECT_EQ(record->test.file, "geografiya.orvik");
    EXPECT_EQ(record->test.sha256, QString(64, u'a'));
    EXPECT_EQ(record->test.number, "7");
    EXPECT_EQ(record->test.title, "География");
    EXPECT_EQ(record->test.questions, 2);
    EXPECT_EQ(record->student.name, "Иванова Мария");
    EXPECT_EQ(record->student.className, "7А");
    EXPECT_EQ(record->computer.host, "kab12-pc3");
    EXPECT_EQ(record->computer.user, "uchenik");
    EXPECT_EQ(record->started, QDateTime(QDate(2026, 12, 25), QTime(8, 0), Qt::UTC));
    // Checked apart from the value, because QDateTime compares moments and would accept the same
    // one in another zone.
    EXPECT_EQ(record->started.timeSpec(), Qt::UTC);
    EXPECT_EQ(record->finished, QDateTime(QDate(2026, 12, 25), QTime(8, 20), Qt::UTC));
    EXPECT_EQ(record->score.right, 1);
    EXPECT_EQ(record->score.of, 2);
    ASSERT_EQ(record->answers.size(), 2u);
    const ResultAnswer& second = record->answers[1];
    EXPECT_EQ(second.question, 2);
    // With two questions the fixture shows them in reverse, so question 2 comes first.
    EXPECT_EQ(second.shown, 1);
    EXPECT_EQ(second.variants, (std::vector<int>{2, 1}));
    EXPECT_EQ(second.ticked, (std::vector<int>{1, 2}));
    EXPECT_EQ(second.right, (std::vector<int>{1}));
    EXPECT_FALSE(second.correct);
    EXPECT_TRUE(record->answers[0].correct);
}

// The class is the optional one of the student's fields; a record without the name is refused, as
// the table below shows.
TEST(ResultRecordParse, AClassLeftOutIsEmpty) {
    QJsonObject json = recordJson(QStringLiteral("Петров"), {true});
    removeField(json, QStringLiteral("student.class"));
    const std::optional<ResultRecord> record = parse(recordBytes(json));
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->student.className.isEmpty());
}

TEST(ResultRecordParse, ATestWithNoQuestionsIsARecordToo) {
    // An empty list gives 0 questions and a score of 0 of 0, which still agree with each other.
    const std::optional<ResultRecord> record = parse(recordBytes(recordJson("Петров", {})));
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->answers.empty());
}

// A record as the runner makes one, with every field set and texts a reader could get wrong.
ResultRecord runnersRecord() {
    // Besides awkward texts, the values have to satisfy the parser's own checks: three answers in
    // file order for three questions, the places 2, 3, 1 without a repeat, and a score of 2 for
    // the two answers marked correct.
    ResultRecord record;
    record.attempt = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    record.test = {QStringLiteral("география 7.orvik"), QString(64, u'c'), QStringLiteral("№ 7"),
                   QStringLiteral("География: \"реки\" и\tокеаны\\"), 3};
    record.student = {QStringLiteral("Иванова Мария 😀"), QStringLiteral("7Б")};
    record.computer = {QStringLiteral("class-12"), QStringLiteral("student")};
    record.started = QDateTime(QDate(2026, 12, 25), QTime(7, 15), Qt::UTC);
    record.finished = QDateTime(QDate(2026, 12, 25), QTime(7, 30, 9), Qt::UTC);
    record.score = {2, 3};
    // Each row holds question, shown, variants, ticked, right and correct. The first reads:
    // question 1 was shown second, its variants appeared in the order 3, 1, 2, and variants 1 and
    // 3 were ticked and are the right ones.
    record.answers = {{1, 2, {3, 1, 2}, {1, 3}, {1, 3}, true},
                      {2, 3, {2, 1}, {}, {2}, false},
                      {3, 1, {}, {}, {}, true}}; // no variants: nothing to tick, right
    return record;
}

// Compares field by field, so a field added to ResultRecord needs a line here, or its loss between
// writing and reading goes unnoticed.
void expectSameRecord(const ResultRecord& read, const ResultRecord& written) {
    EXPECT_EQ(read.attempt, written.attempt);
    EXPECT_EQ(read.test.file, written.test.file);
    EXPECT_EQ(read.test.sha256, written.test.sha256);
    EXPECT_EQ(read.test.number, written.test.number);
    EXPECT_EQ(read.test.title, written.test.title);
    EXPECT_EQ(read.test.questions, written.test.questions);
    EXPECT_EQ(read.student.name, written.student.name);
    EXPECT_EQ(read.student.className, written.student.className);
    EXPECT_EQ(read.computer.host, written.computer.host);
    EXPECT_EQ(read.computer.user, written.computer.user);
    EXPECT_EQ(read.started, written.started);
    EXPECT_EQ(read.finished, written.finished);
    EXPECT_EQ(read.score.right, written.score.right);
    EXPECT_EQ(read.score.of, written.score.of);
    // The sizes must match before the loop indexes both lists. A failed ASSERT ends this helper
    // but not the test that called it.
    ASSERT_EQ(read.answers.size(), written.answers.size());
    for (std::size_t i = 0; i < read.answers.size(); ++i) {
        EXPECT_EQ(read.answers[i].question, written.answers[i].question) << i;
        EXPECT_EQ(read.answers[i].shown, written.answers[i].shown) << i;
        EXPECT_EQ(read.answers[i].variants, written.answers[i].variants) << i;
        EXPECT_EQ(read.answers[i].ticked, written.answers[i].ticked) << i;
        EXPECT_EQ(read.answers[i].right, written.answers[i].right) << i;
        EXPECT_EQ(read.answers[i].correct, written.answers[i].correct) << i;
    }
}

// Ties the writer and the parser together: a change of field name, type or escaping on one side
// alone fails here.
TEST(ResultRecordParse, ReadsWhatTheRunnersWriterWrites) {
    const ResultRecord written = runnersRecord();
    QString error;
    const std::optional<ResultRecord> read = parse(resultRecordToJson(written), &error);
    // The record is dereferenced below, so the test has to stop here if parsing failed, and the
    // parser's message says why.
    ASSERT_TRUE(read) << error.toStdString();
    expectSameRecord(*read, written);
}

// The same round trip through a real folder, which also shows that the gatherer recognises the
// file name the writer chooses.
TEST(ResultRecordParse, GathersWhatTheRunnerWritesIntoAFolder) {
    QTemporaryDir folder;
    const ResultRecord written = runnersRecord();
    // The writer returns an error or nothing, so false means that the record was written.
    ASSERT_FALSE(writeResultRecord(systemFileSystem(), folder.path(), written));
    ResultsGatherer gatherer;
    EXPECT_EQ(gatherer.gather({folder.path()}), 1);
    EXPECT_TRUE(gatherer.messages().isEmpty()) << gatherer.messages().join(u'\n').toStdString();
    // Has to hold before the first record is taken by index.
    ASSERT_EQ(gatherer.records().size(), 1u);
    expectSameRecord(gatherer.records()[0], written);
}

// One way to spoil a good record. The expected reason matters as much as the refusal: without it a
// case could pass because some other check turned the record down.
struct BrokenRecord {
    const char* what;
    std::function<void(QJsonObject&)> change;
    const char* reason; // part of the message
};

// Googletest finds this by argument type, so it has to stay in the namespace of BrokenRecord. With
// it a failing case is shown by its description instead of its raw bytes.
void PrintTo(const BrokenRecord& broken, std::ostream* out) {
    *out << broken.what;
}

class BrokenRecords : public ::testing::TestWithParam<BrokenRecord> {};

TEST_P(BrokenRecords, AreRefusedNamingTheFileAndWhy) {
    // Before the change the record is consistent: three answers shown at places 3, 2, 1, with a
    // score of 2 of 3. Whatever is refused is therefore due to the one change.
    QJsonObject json = recordJson(QStringLiteral("Сидоров"), {true, false, true});
    GetParam().change(json);
    QString error;
    EXPECT_FALSE(parse(recordBytes(json), &error));
    EXPECT_THAT(error.toStdString(), HasSubstr(kFileName.toStdString()));
    EXPECT_THAT(error.toStdString(), HasSubstr(GetParam().reason));
}

// The value is captured by copy because the function returned outlives this call: it is kept in
// the table and run later. The path is kept as a bare pointer, so it has to be a string literal or
// something else that lives as long.
auto set(const char* path, QJsonValue value) {
    return [path, value](QJsonObject& json) { setField(json, QString::fromUtf8(path), value); };
}

// The same lifetime rule holds for this path. On a list item it would leave null instead of
// removing the item.
auto remove(const char* path) {
    return [path](QJsonObject& json) { removeField(json, QString::fromUtf8(path)); };
}

// The changes play against the fixture's numbers. Moving answer 1 to place 2 collides with answer
// 2, which is already there; answer 2 ticks variant 2 where 1 is right, so calling it correct
// contradicts its ticks; a score of 3 disagrees with the two correct answers. Some changes break
// two rules at once, and the reason then settles which must be reported: a tick of 3 is beyond the
// two variants and also contradicts "correct", and the message has to name the range.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenRecords,
    ::testing::Values(
        BrokenRecord{"another format", set("format", "orvik-test"), "не запись результата"},
        BrokenRecord{"no format", remove("format"), "не запись результата"},
        BrokenRecord{"another version", set("version", 2), "другой версии (2)"},
        BrokenRecord{"version as text", set("version", "1"), "другой версии"},
        BrokenRecord{"no attempt", remove("attempt"), "нет поля «attempt»"},
        BrokenRecord{"attempt not a uuid", set("attempt", "12"), "uuid"},
        BrokenRecord{"sha256 not hex", set("test.sha256", QString(64, u'g')), "test.sha256"},
        BrokenRecord{"sha256 short", set("test.sha256", "abc"), "test.sha256"},
        BrokenRecord{"questions as text", set("test.questions", "3"),
                     "«test.questions» должно быть целым"},
        BrokenRecord{"questions fractional", set("test.questions", 2.5), "test.questions"},
        BrokenRecord{"test not an object", set("test", 5), "«test» должно быть объектом"},
        BrokenRecord{"no student name", remove("student.name"), "нет поля «student.name»"},
        BrokenRecord{"name a number", set("student.name", 5), "«student.name» должно быть строкой"},
        BrokenRecord{"no computer", remove("computer"), "нет поля «computer»"},
        BrokenRecord{"finished not a time", set("finished", "вчера"),
                     "«finished» должно быть временем"},
        BrokenRecord{"no answers", remove("answers"), "нет поля «answers»"},
        BrokenRecord{"answers not a list", set("answers", 1), "«answers» должно быть списком"},
        BrokenRecord{"fewer answers than questions", set("test.questions", 4),
                     "ответов 3, а вопросов в тесте 4"},
        BrokenRecord{"answers out of file order", set("answers[1].question", 2),
                     "в порядке вопросов"},
        BrokenRecord{"ticked beyond the variants", set("answers[1].ticked", QJsonArray{3}),
                     "вне пределов 1…2"},
        BrokenRecord{"ticked zero", set("answers[1].ticked", QJsonArray{0}), "вне пределов"},
        BrokenRecord{"ticked twice", set("answers[1].ticked", QJsonArray{1, 1}),
                     "по возрастанию без повторов"},
        BrokenRecord{"right descending", set("answers[1].right", QJsonArray{2, 1}),
                     "по возрастанию"},
        BrokenRecord{"variant shown twice", set("answers[1].variants", QJsonArray{1, 1}),
                     "варианты повторяются"},
        BrokenRecord{"correct a string", set("answers[1].correct", "да"), "true или false"},
        BrokenRecord{"correct that does not follow", set("answers[2].correct", true),
                     "«answers[2].correct» не согласуется"},
        BrokenRecord{"a question shown twice", set("answers[1].shown", 2), "«shown»"},
        BrokenRecord{"score of another count", set("score.of", 4), "«score.of» 4"},
        BrokenRecord{"score that does not add up", set("score.right", 3),
                     "«score.right» 3, а верных ответов 2"},
        BrokenRecord{"an answer not an object", set("answers[3]", 1),
                     "ответ 3 должен быть объектом"}));

// Input that fails before any field is looked at: nothing at all, an object cut short, JSON that
// is a list or a string, and bytes that are not UTF-8. The last case is a good record without its
// final three bytes, which takes away the closing brace, like a file that was only partly copied.
TEST(ResultRecordParse, WhatIsNotARecordObjectIsRefused) {
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("{"), QByteArray("[1, 2]"), QByteArray("\"orvik-result\""),
          QByteArray("\xff\xfe{}"), recordBytes(recordJson("Петров", {true})).chopped(3)}) {
        // A new string for each input, so a message from the one before cannot satisfy the check.
        QString error;
        EXPECT_FALSE(parse(bytes, &error)) << bytes.toStdString();
        EXPECT_THAT(error.toStdString(), HasSubstr(kFileName.toStdString()));
    }
}

} // namespace
