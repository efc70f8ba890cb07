#pragma once

#include "resultRecord.h"
#include "resultServerReading.h"
#include "resultStatistics.h"

#include <QString>
#include <optional>
#include <vector>

// One look at a results server for the results window: the versions it holds, and the attempts
// and server-computed statistics of one of them. Self-contained, so that it can run away from the
// window's thread while a slow server keeps it waiting.
struct ServerResultsRead {
    QString error; // why the server could not be read, in Russian; empty when it was
    std::vector<ServerTestVersion> versions;
    QString sha256; // the version read; empty when there is none to read
    int questions = 0;
    std::vector<ResultRecord> attempts;
    TestStatistics statistics;
};

// onlyVersion: when set, only that version counts (a window about one test file); otherwise the
// preferred version when the server holds it, else the one last finished.
ServerResultsRead readServerResults(const QString& service, const QString& preferredVersion,
                                    const std::optional<QString>& onlyVersion);
