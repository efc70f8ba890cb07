#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>

// One run of orvik-results: what the command line asked for.
struct ResultsRequest {
    QString testFile; // empty: every version found
    QString csv;
    QString questionsCsv;
    QString xlsx;
    QStringList folders;
    QString service; // a results server's libpq service, in place of folders
};

// The exit statuses of orvik-results.
inline constexpr int kResultsDone = 0;
inline constexpr int kNothingReadable = 1;
inline constexpr int kResultsUsageError = 2;

// Gathers the folders' records (or reads the server's), prints the summary to out and every
// skipped file to errors, and writes the tables asked for.
int reportResults(const ResultsRequest& request, std::FILE* out, std::FILE* errors);
