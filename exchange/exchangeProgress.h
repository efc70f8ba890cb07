#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>

// Told now and then, during an import or an export, how much of the work is done out of the whole
// (in units of the reader's or writer's own: bytes of the file, questions); false stops the work,
// which then leaves nothing half-made.
using ExchangeProgress = std::function<bool(std::size_t done, std::size_t total)>;

// Calls a progress about every 1/256 of the whole and at most every kStep units, so that the
// work does not wait on the one watching it.
class ProgressTicker {
public:
    ProgressTicker(const ExchangeProgress& progress, std::size_t total)
        : progress(progress), total(total) {}

    // False when the progress says stop (then always false).
    bool at(std::size_t done) {
        if (stopped || !progress || done < next) {
            return !stopped;
        }
        next = done + std::max<std::size_t>(1, std::min(kStep, total / 256));
        stopped = !progress(done, total);
        return !stopped;
    }
    bool wasStopped() const { return stopped; }

    static constexpr std::size_t kStep = 4096;

private:
    const ExchangeProgress& progress;
    std::size_t total;
    std::size_t next = 0;
    bool stopped = false;
};
