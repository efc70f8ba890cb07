/*
 * Tests writing records with real processes and real permissions: a writer killed midway, many
 * writers at once, and a writer without rights to the folder. The writing happens in child
 * processes that report back through their exit status, and the parent then inspects the folder.
 * Because the parent looks only after a child has ended, what it finds is the lasting state of the
 * folder.
 */
#include "childProcess.h"
#include "failingFileSystem.h"
#include "resultFolder.h"
#include "resultRecordJson.h"
#include "resultsTestSupport.h"

#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Every file under a record's name holds a whole record.
void expectOnlyWholeRecords(const QString& folder, const QByteArray& whole, int step) {
    // A folder without records passes too, since a writer killed early may leave none.
    for (const QString& name : recordFiles(folder))
        EXPECT_EQ(fileBytes(folder + u'/' + name), whole)
            << name.toStdString() << ", step " << step;
}

TEST(ResultFolderKilled, AProgramKilledAtAnyStepLeavesNoPartialRecord) {
    const ResultRecord record = sampleRecord();
    const QByteArray whole = resultRecordToJson(record);
    // Each round kills the writer one call later, in a fresh folder so that earlier leftovers do
    // not count. If a write takes n calls, rounds 1 to n are killed and round n + 1 finishes and
    // ends the loop.
    for (int killedAt = 1;; ++killedAt) {
        QTemporaryDir folder;
        const int status = runInChild([&] {
            FailingFileSystem fileSystem;
            int calls = 0;
            fileSystem.beforeEachCall = [&](std::string_view) {
                if (++calls == killedAt)
                    ::kill(::getpid(), SIGKILL);
            };
            return writeResultRecord(fileSystem, folder.path(), record) ? 1 : 0;
        });
        expectOnlyWholeRecords(folder.path(), whole, killedAt);
        // SIGKILL gives the writer no chance to clean up, so one hidden file may stay behind.
        EXPECT_LE(hiddenFiles(folder.path()).size(), 1) << "step " << killedAt;
        if (status != -1) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(recordFiles(folder.path()).size(), 1);
            EXPECT_GT(killedAt, 5) << "the write makes fewer calls than expected";
            break;
        }
    }
}

// Thirty students pressing "Результат" in the same second: thirty whole records.
TEST(ResultFolderShared, ThirtyWritersAtOnceLeaveThirtyWholeRecords) {
    QTemporaryDir folder;
    constexpr int kWriters = 30;
    std::vector<ResultRecord> records(kWriters, sampleRecord());
    for (int i = 0; i < kWriters; ++i) {
        // The samples share one finish time, so the attempt alone keeps the file names apart:
        // writer 7 gets an id ending in 000000000007.
        records[static_cast<std::size_t>(i)].attempt =
            QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        records[static_cast<std::size_t>(i)].student.name = QStringLiteral("Ученик %1").arg(i);
    }
    // The writers wait on the pipe until all have started, then write at once.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> writers;
    for (const ResultRecord& record : records) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must close its own copy of the write end, or its read would never see the end
        // of the pipe. It leaves through _exit, which runs no destructors, so the shared temporary
        // folder is not deleted under the other writers.
        if (child == 0) {
            ::close(start[1]);
            char go = 0;
            // Nothing is ever sent: read returns 0 once the last write end is closed, which is the
            // starting signal.
            const bool started = ::read(start[0], &go, 1) == 0;
            ::_exit(started && !writeResultRecord(systemFileSystem(), folder.path(), record) ? 0
                                                                                             : 1);
        }
        writers.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (const pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        // WIFEXITED comes first because the exit status means something only if the writer was not
        // ended by a signal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    ASSERT_EQ(recordFiles(folder.path()).size(), kWriters);
    EXPECT_EQ(hiddenFiles(folder.path()), QStringList());
    for (const ResultRecord& record : records)
        EXPECT_EQ(fileBytes(folder.filePath(resultFileName(record))), resultRecordToJson(record));
}

// A classroom folder (mode 1733): a student may add records but not list the folder. Before it
// is set up so, the write fails with the reason, and writing the same record once it is
// succeeds.
TEST(ResultFolderShared, AFolderOpenedToStudentsLaterTakesTheSameRecord) {
    QTemporaryDir folder;
    const ResultRecord record = sampleRecord();
    // A code of its own tells a refused write from other failures, which give 1.
    constexpr int kNoAccess = 10;
    const auto write = [&] {
        return runUnprivileged([&] {
            const std::optional<SystemError> error =
                writeResultRecord(systemFileSystem(), folder.path(), record);
            if (!error)
                return 0;
            return error->kind == SystemError::Kind::NoAccess ? kNoAccess : 1;
        });
    };
    // With 0755 only the owner may create files.
    ASSERT_EQ(::chmod(folder.path().toLocal8Bit().constData(), 0755), 0);
    EXPECT_EQ(write(), kNoAccess);
    EXPECT_EQ(recordFiles(folder.path()), QStringList());

    // 01733 gives the others write and search but no read, and the sticky bit keeps them from
    // deleting or renaming one another's files.
    ASSERT_EQ(::chmod(folder.path().toLocal8Bit().constData(), 01733), 0);
    EXPECT_EQ(write(), 0);
    EXPECT_EQ(recordFiles(folder.path()), QStringList{resultFileName(record)});
    EXPECT_EQ(fileBytes(folder.filePath(resultFileName(record))), resultRecordToJson(record));
    EXPECT_EQ(hiddenFiles(folder.path()), QStringList());
}

} // namespace
