#pragma once

#include "fileSystem.h"
#include "resultRecord.h"

#include <QString>
#include <optional>

// Where the results folder beside a test file is, whether or not it is there:
// "geografiya.orvik" → "geografiya.results" in the same folder.
QString resultsFolderOf(const QString& testPath);

// The folder a test's results go to when none is named: the test file's name with ".results" in
// place of ".orvik", beside it; empty when there is no such folder.
QString resultsFolderBeside(const QString& testPath);

// "<finished, UTC, yyyymmddThhmmssZ>-<attempt>.json": never from the student's name, and unique
// by the attempt's uuid.
QString resultFileName(const ResultRecord& record);

// Writes the record into folder as a new file under resultFileName: first under a hidden
// temporary name, flushed to disk, then renamed without replacing anything. A reader never sees
// a half-written record, and a program killed in between leaves at most the hidden file.
// Nothing when the record is in place, else why the system refused (nothing is then left).
std::optional<SystemError> writeResultRecord(FileSystem& fileSystem, const QString& folder,
                                             const ResultRecord& record);
