/*
 * Reads a results server step by step: its versions, then the attempts and the statistics of one
 * chosen version. The first step that fails ends the reading with the reader's error; versions
 * already listed stay in the answer, but the version's hash and figures are filled in only once
 * everything has arrived.
 */
#include "serverResultsRead.h"

#include <algorithm>

ServerResultsRead readServerResults(const QString& service, const QString& preferredVersion,
                                    const std::optional<QString>& onlyVersion) {
    ServerResultsRead read;
    ResultServerReader reader(service);
    std::optional<std::vector<ServerTestVersion>> held = reader.versions();
    if (!held) {
        read.error = reader.error();
        return read;
    }
    if (onlyVersion) {
        std::erase_if(*held, [&](const ServerTestVersion& version) {
            return version.sha256 != *onlyVersion;
        });
    }
    read.versions = std::move(*held);
    // Nothing to choose from is not an error: the answer goes back with no versions and an empty
    // hash.
    if (read.versions.empty()) {
        return read;
    }
    const auto preferred = std::find_if(
        read.versions.begin(), read.versions.end(),
        [&](const ServerTestVersion& version) { return version.sha256 == preferredVersion; });
    // Refers into read.versions, which must therefore stay unchanged until the end.
    const ServerTestVersion& chosen =
        preferred != read.versions.end() ? *preferred : read.versions.front();

    std::optional<std::vector<ResultRecord>> attempts =
        reader.attempts(chosen.sha256, chosen.questions);
    if (!attempts) {
        read.error = reader.error();
        return read;
    }
    std::optional<TestStatistics> statistics = reader.statistics(chosen.sha256, chosen.questions);
    if (!statistics) {
        read.error = reader.error();
        return read;
    }
    read.sha256 = chosen.sha256;
    read.questions = chosen.questions;
    read.attempts = std::move(*attempts);
    read.statistics = std::move(*statistics);
    return read;
}
