/*
 * Tests writing one record into a folder within a single process: its file name and bytes, a name
 * already taken, a missing folder, and a failure at each file system call in turn. Besides the
 * returned error, the tests look at both the visible records and the hidden files, since a write
 * has to clean up after itself.
 */
#include "resultFolder.h"

#include "failingFileSystem.h"
#include "resultRecordJson.h"
#include "resultsTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Googletest builds this anew for each test, so each starts with an empty folder. The name is
// spelled out by hand to check resultFileName independently: a finish at 07:30:09 UTC gives
// T073009Z, followed by the attempt id.
class ResultFolder : public testing::Test {
protected:
    QTemporaryDir folder;
    const ResultRecord record = sampleRecord();
    const QString recordName =
        QStringLiteral("20261225T073009Z-0f8fad5b-d9cb-469f-a165-70867728950e.json");
};

TEST_F(ResultFolder, WritesTheRecordUnderItsTimeAndAttemptAndNothingElse) {
    EXPECT_EQ(resultFileName(record), recordName);
    FileSystem& fileSystem = systemFileSystem();
    EXPECT_EQ(writeResultRecord(fileSystem, folder.path(), record), std::nullopt);
    EXPECT_EQ(recordFiles(folder.path()), QStringList{recordName});
    EXPECT_EQ(hiddenFiles(folder.path()), QStringList());
    EXPECT_EQ(fileBytes(folder.filePath(recordName)), resultRecordToJson(record));
}

TEST_F(ResultFolder, NeverReplacesAFileUnderTheRecordsName) {
    QFile existing(folder.filePath(recordName));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("someone else's");
    // Closing flushes the text to disk before the writer meets the file.
    existing.close();

    EXPECT_NE(writeResultRecord(systemFileSystem(), folder.path(), record), std::nullopt);
    EXPECT_EQ(fileBytes(folder.filePath(recordName)), QByteArray("someone else's"));
    EXPECT_EQ(hiddenFiles(folder.path()), QStringList());
}

// The folder is never created, so this also shows that writing does not make one.
TEST_F(ResultFolder, AMissingFolderIsNotFound) {
    const std::optional<SystemError> error =
        writeResultRecord(systemFileSystem(), folder.filePath(QStringLiteral("gone")), record);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, SystemError::Kind::NotFound);
}

// Whichever call fails, the record is either whole under its name or not there at all, nothing
// hidden is left behind, and writing it again succeeds.
TEST_F(ResultFolder, AFailureAtAnyCallLeavesNothingAndTheRetryWritesTheRecord) {
    // The failure moves one call further each round. Once the number is past the last call nothing
    // fails, and that round checks the plain success and ends the loop.
    for (int failing = 1;; ++failing) {
        QTemporaryDir each;
        FailingFileSystem fileSystem(failing);
        const std::optional<SystemError> error = writeResultRecord(fileSystem, each.path(), record);
        if (!fileSystem.failed()) {
            EXPECT_EQ(error, std::nullopt);
            EXPECT_EQ(recordFiles(each.path()), QStringList{recordName});
            EXPECT_GT(failing, 5) << "the write makes fewer calls than expected";
            break;
        }
        EXPECT_EQ(hiddenFiles(each.path()), QStringList()) << "call " << failing;
        const QStringList written = recordFiles(each.path());
        if (error) {
            EXPECT_EQ(error->kind, SystemError::Kind::DeviceError) << "call " << failing;
            EXPECT_EQ(written, QStringList()) << "call " << failing;
            // The retry uses the same folder, so anything left under the record's name would make
            // it fail.
            EXPECT_EQ(writeResultRecord(systemFileSystem(), each.path(), record), std::nullopt);
        } else {
            // Only the folder's flush may fail once the record is in place.
            EXPECT_EQ(written, QStringList{recordName}) << "call " << failing;
        }
        // Covers both branches: the record from the retry, or the one already in place when the
        // error was not reported.
        EXPECT_EQ(fileBytes(each.filePath(recordName)), resultRecordToJson(record))
            << "call " << failing;
    }
}

} // namespace
