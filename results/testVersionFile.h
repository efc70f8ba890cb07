#pragma once

#include "fileSystem.h"
#include "resultRecord.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The test file the results are about: the sha256 of its bytes, which names its version in the
// records, and what the records are checked against.
struct TestVersionFile {
    QString sha256;
    QStringList questionTexts;      // in file order
    std::vector<int> variantCounts; // per question
};

// Reads and hashes the file, and loads it with the test storage; nothing, and why, on failure.
std::optional<TestVersionFile> readTestVersionFile(FileSystem& fileSystem, const QString& path,
                                                   QString* error);

// Whether the record's answers fit the file's questions and variants; else why, naming the
// record's file name.
bool recordFitsTest(const ResultRecord& record, const TestVersionFile& test, QString* error);
