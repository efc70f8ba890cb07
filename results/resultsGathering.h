#pragma once

#include "fileSystem.h"
#include "resultRecord.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <vector>

// A record file is small; anything larger is not one, and is never read into memory.
inline constexpr std::size_t kMaxResultRecordSize = 1024 * 1024;

// The records found in results folders. Each gather reads only the files it has not looked at
// before, so a window can gather again every few seconds as a class finishes; files are only
// read, never changed or removed. Hidden files (a record still being written) are left alone.
class ResultsGatherer {
public:
    explicit ResultsGatherer(FileSystem& fileSystem = systemFileSystem());

    // Reads every *.json in the folders not read before. The number of new attempts; a file
    // skipped adds one message naming it, an attempt already gathered is counted once.
    int gather(const QStringList& folders);

    const std::vector<ResultRecord>& records() const { return gathered; }
    // Why files and folders were skipped, in the order met, one message each.
    const QStringList& messages() const { return problems; }

private:
    // One file's bytes as read, then what they turned out to be.
    struct RecordFile {
        QString path;
        QByteArray bytes;
        QString problem; // why the file is skipped; empty while it may be a record
        std::optional<ResultRecord> record;
    };
    // Files are read a batch at a time and the batch parsed at once; a batch is bounded in
    // files and in bytes, so that a folder of huge files never fills the memory.
    static constexpr std::size_t kBatchFiles = 512;
    static constexpr std::size_t kBatchBytes = 32 * 1024 * 1024;
    static constexpr std::size_t kMaxParsingThreads = 8;

    void gatherFolder(const QString& folder, int& added);
    RecordFile readRecordFile(const QString& path);
    void addBatch(std::vector<RecordFile>& batch, int& added);
    static void parseInParallel(std::vector<RecordFile>& batch);

    FileSystem& fileSystem;
    std::vector<ResultRecord> gathered;
    QStringList problems;
    QSet<QString> filesSeen;
    QSet<QString> foldersReported;
    QSet<QString> attempts;
};
