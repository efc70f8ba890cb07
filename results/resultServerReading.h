#pragma once

#include "resultStatistics.h"

#include <QString>
#include <optional>
#include <vector>

// What a teacher reads back from a results server: the test versions it holds, and the figures
// of one version computed by the server itself, so that a district's answers never travel to
// work out a facility. The review role is enough: nothing is written.

struct ServerTestVersion {
    QString sha256;
    QString file;
    QString number;
    QString title;
    int questions = 0;
    int attempts = 0;
};

class ResultServerReader {
public:
    explicit ResultServerReader(const QString& service, int timeoutSeconds = 30);

    // The versions with attempts, the one last finished first; nothing on failure (error()).
    std::optional<std::vector<ServerTestVersion>> versions();

    // The statistics of one version, as computeStatistics gives them from the same records.
    std::optional<TestStatistics> statistics(const QString& sha256, int questions);

    // The attempts of one version for the attempts table, earliest first: each answer holds
    // only its question and whether it was right. The records are kept by the caller.
    std::optional<std::vector<ResultRecord>> attempts(const QString& sha256, int questions);

    // Why the last call failed, in Russian.
    const QString& error() const { return lastError; }

private:
    QString service;
    int timeoutSeconds;
    QString lastError;
};
