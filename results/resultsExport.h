#pragma once

#include "fileSystem.h"
#include "resultsTables.h"

#include <QString>
#include <QStringList>
#include <optional>

// The tables written to the file the teacher named, through the storage's seam: the old file,
// if any, stays whole until the new one is complete. Nothing when written, else a Russian
// message naming the file and saying why.
std::optional<QString> saveCsv(FileSystem& fileSystem, const QString& path,
                               const ResultsTable& table);
// A table is never written into a results folder: it would be taken for a record, or replace one.
bool isInsideAResultsFolder(const QString& output, const QStringList& folders);

// A workbook with the sheets "Результаты" (the attempts) and "Вопросы".
std::optional<QString> saveXlsx(FileSystem& fileSystem, const QString& path,
                                const ResultsTable& attempts, const ResultsTable& questions);
