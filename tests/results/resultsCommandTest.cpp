// orvik-results run as a teacher runs it: its summary, statuses and tables, the tables read back
// by Python's own csv and zipfile readers.

#include "recordFixtures.h"
#include "testData.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// One finished run: exit code and both streams, kept as UTF-8 bytes so that the Cyrillic literals
// in the tests compare directly.
struct CommandRun {
    int status = -1;
    std::string out;
    std::string errors;
};

// Starts the built command as a separate process and waits up to 60 seconds. A timeout is a
// non-fatal failure, so the caller still gets a result and its own checks go on to report against
// it.
CommandRun run(const QStringList& arguments) {
    QProcess process;
    // The child gets exactly the environment it is given, so the system's is copied first and only
    // then changed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The records are stamped in UTC, so with this zone 08:20:00Z is expected as 08:20:00 on any
    // machine.
    environment.insert("TZ", "UTC"); // times in the tables are the teacher's local times
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ORVIK_RESULTS), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

// Has a Python script read a table and print it as JSON, so the check does not lean on the code
// that wrote the file. The kind is "csv" or "xlsx".
QJsonValue readTable(const QString& kind, const QString& path) {
    QProcess python;
    python.start("python3",
                 {QStringLiteral(ORVIK_SOURCE_DIR "/tests/results/readTables.py"), kind, path});
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // A QJsonDocument holds only an array or an object at its top, so the output is wrapped in
    // brackets and taken out again as element 0. Output that does not parse gives an undefined
    // value, which equals no expected table.
    return QJsonDocument::fromJson("[" + python.readAllStandardOutput() + "]").array().at(0);
}

// Builds the expected table as an array of rows whose cells are all strings, since a CSV reader
// returns text: "3", not 3.
QJsonArray rows(std::initializer_list<QStringList> lines) {
    QJsonArray table;
    for (const QStringList& line : lines) {
        table.append(QJsonArray::fromStringList(line));
    }
    return table;
}

// Gives each test its own temporary directory with a results folder and a saved three-question
// test. The order of the fields matters: folder and testFile are initialised from root, so root
// must be declared before them.
class ResultsCommand : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString folder = root.filePath(QStringLiteral("geografiya.results"));
    QString testFile = root.filePath(QStringLiteral("geografiya.orvik"));
    // Hex SHA-256 of the saved test file, set by SetUp. Records written with it count as attempts
    // at that very version.
    QString sha256;

    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(folder));
        TestData data{"7", "География", false, false, {}};
        // The first variant is the right one in each question. The second question's text has a
        // semicolon and quotes, so the CSV table must quote it.
        data.questions = {{"Столица Франции?", {{"Париж", true}, {"Лион"}}},
                          {"Самая длинная река; \"великая\"", {{"Нил", true}, {"Дон"}}},
                          {"Самая высокая гора", {{"Эверест", true}, {"Эльбрус"}}}};
        ASSERT_TRUE(saveTest(data, testFile.toStdString()));
        // The hash is taken from the bytes on disk, after saving, because a record is matched to
        // the file by them.
        QFile file(testFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        sha256 = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
    }

    // The table worked out by hand in the statistics' test: scores 3, 2, 2, 0.
    void writeClass() {
        // One row for each attempt, one value for each question. Read down the columns, question 1
        // is right in 3 of 4 and the other two in 2 of 4.
        const std::vector<std::vector<bool>> answers = {
            {true, true, true}, {true, false, true}, {true, true, false}, {false, false, false}};
        const QStringList names{"Иванова Мария", "Петров; Пётр", "Сидоров", "Козлова"};
        for (std::size_t i = 0; i < answers.size(); ++i) {
            QJsonObject record = recordJson(names[static_cast<qsizetype>(i)], answers[i], sha256);
            // Finishing times run from 08:20 to 08:23, which fixes the order in which the attempts
            // are expected. The pattern leaves one digit for i, so it holds for at most ten
            // attempts.
            record.insert("finished", QStringLiteral("2026-12-25T08:2%1:00Z").arg(i));
            writeRecord(folder, record);
        }
    }
};

TEST_F(ResultsCommand, PrintsEachAttemptTheQuestionsAndTheTestsFigures) {
    writeClass();
    // An unfinished JSON object: it must be named among the errors while the run still ends with
    // status 0.
    writeFile(QDir(folder).filePath("broken.json"), "{");
    const CommandRun result = run({folder});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_THAT(result.out, HasSubstr("Тест «География» (№ 7, файл geografiya.orvik)"));
    // Two neighbouring lines in one literal check the order as well as the text. The semicolon
    // inside a name is printed as it is here, with no quoting.
    EXPECT_THAT(result.out, HasSubstr("  Иванова Мария; 7А; 25.12.2026 08:20:00; 3 из 3\n"
                                      "  Петров; Пётр; 7А; 25.12.2026 08:21:00; 2 из 3\n"));
    // 3 of 4 is 75,0 %, and a correlation of 0.8165 is shown as 81,6 %. Three pupils ticked
    // variant 1 and one ticked variant 2.
    EXPECT_THAT(result.out, HasSubstr("  В1: верно 3 из 4, решаемость 75,0 %, дискриминация "
                                      "81,6 %; отмечали варианты: 1 — 3, 2 — 1\n"));
    // The mean 1.75 is shown as 1,8 and the deviation 1.2583 as 1,3, but alpha keeps two places:
    // 0.6316 gives 0,63.
    EXPECT_THAT(result.out, HasSubstr("Итого: попыток 4, среднее 1,8, медиана 2,0, стандартное "
                                      "отклонение 1,3, альфа Кронбаха 0,63\n"));
    EXPECT_THAT(result.errors, HasSubstr("broken.json» пропущена: это не файл JSON"));
}

TEST_F(ResultsCommand, WritesTablesThatOtherReadersOpen) {
    writeClass();
    const QString csv = root.filePath("attempts.csv");
    const QString questionsCsv = root.filePath("questions.csv");
    const QString xlsx = root.filePath("results.xlsx");
    const CommandRun result = run({"--test", testFile, "--csv", csv, "--questions-csv",
                                   questionsCsv, "--xlsx", xlsx, folder});
    // Fatal, because the tables read below exist only if the run succeeded.
    ASSERT_EQ(result.status, 0) << result.errors;
    // With --test the line carries the question's text; from the folder alone it was just «В1:».
    EXPECT_THAT(result.out, HasSubstr("  В1 «Столица Франции?»: верно 3 из 4"));

    // Question columns hold 1 for a right answer and 0 for a wrong one. Class, computer and start
    // are what recordJson fills in by itself.
    const QJsonArray attempts = rows({{"Фамилия, имя", "Класс", "Компьютер", "Начало", "Окончание",
                                       "Верно", "Вопросов", "В1", "В2", "В3"},
                                      {"Иванова Мария", "7А", "kab12-pc3", "25.12.2026 08:00:00",
                                       "25.12.2026 08:20:00", "3", "3", "1", "1", "1"},
                                      {"Петров; Пётр", "7А", "kab12-pc3", "25.12.2026 08:00:00",
                                       "25.12.2026 08:21:00", "2", "3", "1", "0", "1"},
                                      {"Сидоров", "7А", "kab12-pc3", "25.12.2026 08:00:00",
                                       "25.12.2026 08:22:00", "2", "3", "1", "1", "0"},
                                      {"Козлова", "7А", "kab12-pc3", "25.12.2026 08:00:00",
                                       "25.12.2026 08:23:00", "0", "3", "0", "0", "0"}});
    EXPECT_EQ(readTable("csv", csv), attempts);
    const QJsonArray questions =
        rows({{"Вопрос", "Текст", "Попыток", "Верно", "Решаемость, %", "Дискриминация, %"},
              {"1", "Столица Франции?", "4", "3", "75,0", "81,6"},
              {"2", "Самая длинная река; \"великая\"", "4", "2", "50,0", "30,2"},
              {"3", "Самая высокая гора", "4", "2", "50,0", "30,2"}});
    EXPECT_EQ(readTable("csv", questionsCsv), questions);

    const QJsonObject book = readTable("xlsx", xlsx).toObject();
    // QJsonObject returns its keys sorted, so this checks which sheets exist, not the order they
    // have in the book.
    EXPECT_EQ(book.keys(), (QStringList{"Вопросы", "Результаты"}));
    const QJsonArray sheet = book.value("Результаты").toArray();
    ASSERT_EQ(sheet.size(), 5);
    EXPECT_EQ(sheet[0], attempts[0]);
    EXPECT_EQ(sheet[1].toArray()[0], "Иванова Мария");
    // The workbook holds real numbers where the CSV holds text, hence 3.0 and not "3".
    EXPECT_EQ(sheet[1].toArray()[5], 3.0);
    // 25.12.2026 08:20 as a spreadsheet's day number.
    EXPECT_NEAR(sheet[1].toArray()[4].toDouble(), 46381 + 20.0 / 60 / 24 + 8.0 / 24, 1e-6);
    const QJsonArray questionSheet = book.value("Вопросы").toArray();
    EXPECT_EQ(questionSheet[0], questions[0]);
    // The percentage is stored already rounded to one place: 81.6, not 81.6497.
    EXPECT_EQ(questionSheet[1], (QJsonArray{1.0, "Столица Франции?", 4.0, 3.0, 75.0, 81.6}));
}

// Adds two strays to the class of four: one with another hash, and one with the right hash but two
// questions instead of three. Without --test the other version is listed too; with it both are
// left out, each with its own message, and the count stays 4.
TEST_F(ResultsCommand, OnlyTheTestFilesVersionCounts) {
    writeClass();
    writeRecord(folder, recordJson("Старая версия", {true}, QString(64, u'0')));
    // Same version, but not the file's questions: refused.
    writeRecord(folder, recordJson("Подделка", {true, true}, sha256));
    const CommandRun all = run({folder});
    EXPECT_EQ(all.status, 0);
    EXPECT_THAT(all.out, HasSubstr("Старая версия"));
    const CommandRun one = run({"--test", testFile, folder});
    EXPECT_EQ(one.status, 0) << one.errors;
    EXPECT_THAT(one.out, Not(HasSubstr("Старая версия")));
    EXPECT_THAT(one.out, HasSubstr("Итого: попыток 4,"));
    EXPECT_THAT(one.errors, HasSubstr("Не учтено попыток другой версии теста: 1."));
    EXPECT_THAT(one.errors, HasSubstr("(Подделка) пропущена"));
}

TEST_F(ResultsCommand, StatusesSayWhatHappened) {
    const QString empty = root.filePath("empty.results");
    ASSERT_TRUE(QDir().mkpath(empty));
    const QString twoVersions = root.filePath("two.results");
    ASSERT_TRUE(QDir().mkpath(twoVersions));
    writeRecord(twoVersions, recordJson("А", {true}, QString(64, u'1')));
    writeRecord(twoVersions, recordJson("Б", {true}, QString(64, u'2')));
    // Status 2 stands for arguments that cannot be carried out, including one CSV asked for two
    // versions; status 1 for input that is missing, empty or unreadable. The last case also names
    // an unwritable CSV, yet must report that no records were found, so the search comes before
    // the writing.
    const struct {
        QStringList arguments;
        int status;
        const char* message;
    } cases[] = {
        {{}, 2, "нужна хотя бы одна папка"},
        {{"--bogus", empty}, 2, "неизвестный или неполный параметр «--bogus»"},
        {{empty, "--csv"}, 2, "неизвестный или неполный параметр"},
        {{"--csv", root.filePath("a.csv"), "--xlsx", root.filePath("a.csv"), empty},
         2,
         "в один файл"},
        {{"--csv", QDir(twoVersions).filePath("out.json"), twoVersions}, 2, "в папку результатов"},
        {{"--csv", root.filePath("a.csv"), twoVersions}, 2, "разным версиям теста (2)"},
        {{empty}, 1, "Не найдено ни одной записи"},
        {{root.filePath("нет")}, 1, "не найдена"},
        {{"--test", root.filePath("нет.orvik"), empty}, 1, "Не удалось прочитать файл теста"},
        {{"--test", testFile, twoVersions}, 1, "Не найдено ни одной записи"},
        {{"--csv", root.filePath("нет/a.csv"), QDir(twoVersions).filePath("../two.results"),
          "--test", testFile},
         1,
         "Не найдено"},
    };
    for (const auto& each : cases) {
        const CommandRun result = run(each.arguments);
        EXPECT_EQ(result.status, each.status) << each.arguments.join(' ').toStdString();
        EXPECT_THAT(result.errors, HasSubstr(each.message))
            << each.arguments.join(' ').toStdString();
    }
    // The refused runs must leave nothing behind, neither the table named twice nor a file inside
    // the results folder.
    EXPECT_FALSE(QFile::exists(root.filePath("a.csv")));
    EXPECT_FALSE(QFile::exists(QDir(twoVersions).filePath("out.json")));
}

// Here the records are found and only the writing fails, because the directory «нет» does not
// exist.
TEST_F(ResultsCommand, ATableThatCannotBeWrittenSaysWhyAndExitsWithOne) {
    writeClass();
    const CommandRun result = run({"--csv", root.filePath("нет/a.csv"), folder});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.errors, HasSubstr("Не удалось записать файл"));
    EXPECT_THAT(result.errors, HasSubstr("нет/a.csv"));
}

TEST_F(ResultsCommand, ControlCharactersInARecordNeverReachTheTerminal) {
    writeRecord(folder, recordJson(QStringLiteral("Злой\x1b]0;взлом\x07 ученик"), {true}));
    const CommandRun result = run({folder});
    EXPECT_EQ(result.status, 0);
    // Each control character becomes U+FFFD, the bytes EF BF BD in UTF-8. The printable rest of
    // the sequence stays as harmless text.
    EXPECT_THAT(result.out, HasSubstr("Злой\xef\xbf\xbd]0;взлом\xef\xbf\xbd ученик"));
    EXPECT_THAT(result.out, Not(HasSubstr("\x1b")));
}

TEST_F(ResultsCommand, HelpAndVersion) {
    EXPECT_THAT(run({"--help"}).out, HasSubstr("Использование: orvik-results"));
    // The version is compared whole, so an extra line would fail; the help need only contain its
    // usage line.
    EXPECT_EQ(run({"--version"}).out, "orvik-results 1.0.0.0\n");
}

} // namespace
