#pragma once

#include "fileSystem.h"
#include "resultRecord.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstddef>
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
    void gatherFolder(const QString& folder, int& added);
    void readRecordFile(const QString& path, int& added);

    FileSystem& fileSystem;
    std::vector<ResultRecord> gathered;
    QStringList problems;
    QSet<QString> filesSeen;
    QSet<QString> foldersReported;
    QSet<QString> attempts;
};
