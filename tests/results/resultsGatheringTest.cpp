// The folder scan: what it reads, what it skips with a message, and that it changes nothing.

#include "resultsGathering.h"

#include "failingFileSystem.h"
#include "recordFixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

namespace {

// Gives each test an empty results folder in a temporary directory of its own. As in any class,
// root must stay declared before folder, which is built from it.
class ResultsGathering : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString folder = root.filePath(QStringLiteral("geografiya.results"));

    void SetUp() override { ASSERT_TRUE(QDir().mkpath(folder)); }

    // Names in the order the gatherer holds them. The tests compare them unordered, so they do not
    // depend on the order in which a directory is listed.
    QStringList names(const ResultsGatherer& gatherer) const {
        QStringList names;
        for (const ResultRecord& record : gatherer.records()) {
            names.append(record.student.name);
        }
        return names;
    }

    // Each file's name, size, time and bytes, to show that a scan leaves the folder as it was.
    QStringList folderState() const {
        QStringList state;
        // System is needed to list pipes, and Hidden to list dot files; without them a change to
        // either would go unnoticed.
        QDirIterator files(folder,
                           QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        while (files.hasNext()) {
            const QFileInfo info(files.next());
            QString line = info.fileName() + u' ' + QString::number(info.size()) + u' ' +
                           info.lastModified().toString(Qt::ISODateWithMs);
            // Only regular files are opened. Opening a pipe that has no writer would block the
            // test, and a link would only repeat its target's bytes.
            if (info.isFile() && !info.isSymLink()) {
                QFile file(info.filePath());
                if (file.open(QIODevice::ReadOnly)) {
                    line += u' ' + QString::fromLatin1(file.readAll().toHex());
                }
            }
            state.append(line);
        }
        // A directory iterator promises no order, so the lines are sorted to make two snapshots
        // comparable.
        state.sort();
        return state;
    }
};

TEST_F(ResultsGathering, ReadsEveryRecordAndSkipsEachBadFileWithAMessageNamingIt) {
    writeRecord(folder, recordJson(QStringLiteral("Иванова"), {true, true}));
    writeRecord(folder, recordJson(QStringLiteral("Петров"), {false, true}));
    writeFile(QDir(folder).filePath("notjson.json"), "это не JSON");
    // One byte over the limit, the smallest size that must be refused.
    writeFile(QDir(folder).filePath("huge.json"), QByteArray(kMaxResultRecordSize + 1, ' '));
    // A pipe with a record's name: a scan that simply opened it could wait forever for a writer,
    // so it has to be told apart by its type.
    ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(folder).filePath("pipe.json")).constData(), 0600), 0);
    // The target is itself a bad file, so the message shows which check came first: it must speak
    // of a link, not of bad JSON.
    ASSERT_TRUE(
        QFile::link(QDir(folder).filePath("notjson.json"), QDir(folder).filePath("link.json")));
    // A directory is passed over silently, although its name ends in .json: it adds no fifth
    // message.
    ASSERT_TRUE(QDir(folder).mkdir("folder.json"));
    // A record still being written, and files that are not records by name, are not looked at.
    writeFile(QDir(folder).filePath(".20261225T082000Z-x.json"), "{");
    writeFile(QDir(folder).filePath("readme.txt"), "{");
    // Taken once everything is in place, so that any difference afterwards comes from the scan.
    const QStringList before = folderState();

    ResultsGatherer gatherer;
    EXPECT_EQ(gatherer.gather({folder}), 2);
    EXPECT_THAT(names(gatherer), UnorderedElementsAre("Иванова", "Петров"));
    QStringList messages = gatherer.messages();
    // Sorted, the messages follow the file names: huge, link, notjson, pipe. The checks by index
    // rely on it.
    messages.sort();
    ASSERT_EQ(messages.size(), 4) << messages.join(u'\n').toStdString();
    EXPECT_THAT(messages[0].toStdString(), HasSubstr("huge.json» пропущена: файл больше 1 МБ"));
    EXPECT_THAT(messages[1].toStdString(), HasSubstr("link.json» пропущена: это ссылка"));
    EXPECT_THAT(messages[2].toStdString(), HasSubstr("notjson.json» пропущена: это не файл JSON"));
    EXPECT_THAT(messages[3].toStdString(), HasSubstr("pipe.json» пропущена: это не обычный файл"));
    EXPECT_EQ(folderState(), before);
}

TEST_F(ResultsGathering, AGatherAgainReadsOnlyWhatIsNewAndCountsAnAttemptOnce) {
    const QJsonObject first = recordJson(QStringLiteral("Иванова"), {true});
    writeRecord(folder, first);
    writeFile(QDir(folder).filePath("bad.json"), "{");
    const QString copies = root.filePath(QStringLiteral("copies"));
    ASSERT_TRUE(QDir().mkpath(copies));
    // The same JSON, and so the same attempt, in a second folder: two files, but one record.
    writeRecord(copies, first);

    ResultsGatherer gatherer;
    EXPECT_EQ(gatherer.gather({folder, copies}), 1);
    EXPECT_EQ(gatherer.messages().size(), 1);
    writeRecord(folder, recordJson(QStringLiteral("Петров"), {false}));
    // gather returns only the records added by this call, while records() and messages() build up
    // over the gatherer's life. Here that is 1 new record, 2 in all.
    EXPECT_EQ(gatherer.gather({folder, copies}), 1);
    EXPECT_THAT(names(gatherer), UnorderedElementsAre("Иванова", "Петров"));
    EXPECT_EQ(gatherer.messages().size(), 1) << "a bad file is reported once";
    EXPECT_EQ(gatherer.gather({folder, copies}), 0);
}

TEST_F(ResultsGathering, AFolderOfManyFilesIsGatheredWhole) {
    // More files than one batch reads at once, with one attempt copied many times over and bad
    // files in between: every attempt once, every bad file named once.
    const QJsonObject copied = recordJson(QStringLiteral("Копия"), {true});
    for (int i = 0; i < 1500; ++i) {
        // Padded to four digits, so i = 7 gives 0007.json.
        const QString name = QStringLiteral("%1.json").arg(i, 4, 10, QLatin1Char('0'));
        // Of every ten files one is bad, one is the copied attempt and eight are attempts of their
        // own. Over 1500 files that makes 150, 150 and 1200.
        if (i % 10 == 0) {
            writeFile(QDir(folder).filePath(name), "не JSON");
        } else if (i % 10 == 1) {
            writeFile(QDir(folder).filePath(name), recordBytes(copied));
        } else {
            writeFile(QDir(folder).filePath(name),
                      recordBytes(recordJson(QStringLiteral("Ученик %1").arg(i), {i % 2 == 0})));
        }
    }
    ResultsGatherer gatherer;
    // The 150 copies count as one attempt, beside the 1200 separate ones.
    EXPECT_EQ(gatherer.gather({folder}), 1 + 1200);
    EXPECT_EQ(gatherer.messages().size(), 150);
    QSet<QString> attempts;
    for (const ResultRecord& record : gatherer.records()) {
        attempts.insert(record.attempt);
    }
    // A set drops repeats, so 1201 distinct ids prove that no attempt was stored twice in place of
    // another.
    EXPECT_EQ(attempts.size(), 1201);
}

TEST_F(ResultsGathering, AMissingFolderIsReportedOnceUntilItComes) {
    const QString missing = root.filePath(QStringLiteral("нет.results"));
    ResultsGatherer gatherer;
    EXPECT_EQ(gatherer.gather({missing}), 0);
    // The second call must stay silent, or repeated scans would repeat the message.
    EXPECT_EQ(gatherer.gather({missing}), 0);
    ASSERT_EQ(gatherer.messages().size(), 1);
    EXPECT_THAT(gatherer.messages()[0].toStdString(), HasSubstr("нет.results» не найдена"));
    ASSERT_TRUE(QDir().mkpath(missing));
    writeRecord(missing, recordJson(QStringLiteral("Иванова"), {true}));
    // The same gatherer is used on purpose: having reported the folder missing must not stop it
    // from reading the folder later.
    EXPECT_EQ(gatherer.gather({missing}), 1);
}

TEST_F(ResultsGathering, AFailingReadSkipsThatFileAndSaysWhy) {
    writeRecord(folder, recordJson(QStringLiteral("Иванова"), {true}));
    // The file's calls in turn: open, describe (only a hint: the read goes on), read.
    const struct {
        int failingCall;
        bool read;
    } cases[] = {{1, false}, {2, true}, {3, false}};
    // Each case starts with a new gatherer, because one that had already met the file would not
    // read it again.
    for (const auto& each : cases) {
        FailingFileSystem failing(each.failingCall);
        ResultsGatherer gatherer(failing);
        gatherer.gather({folder});
        // Shows that the chosen call was really reached; otherwise a case could pass without any
        // failure having happened.
        EXPECT_TRUE(failing.failed()) << each.failingCall;
        // Only a failed describe, call 2, still yields the record; a failed open or read yields
        // none and leaves one message.
        EXPECT_EQ(gatherer.records().size(), each.read ? 1u : 0u) << each.failingCall;
        if (!each.read) {
            ASSERT_EQ(gatherer.messages().size(), 1) << each.failingCall;
            EXPECT_THAT(gatherer.messages()[0].toStdString(),
                        HasSubstr("пропущена: ошибка чтения или записи на диске"))
                << each.failingCall;
        }
    }
}

} // namespace
