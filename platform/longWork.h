#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class QWidget;

// A long piece of work the user can stop, as the work sees it: it says how far it has got, and
// learns whether it is to go on. Made by Prompts::startLongWork, so that the programs show a
// progress dialog and tests answer "Отмена" without a nested event loop. The dialog closes when
// the object goes away.
class LongWork {
public:
    LongWork() = default;
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;
    virtual ~LongWork() = default;

    // done of the total steps are finished. False once the user has asked to stop, and from
    // then on: the work stops and leaves nothing half-done behind.
    bool advance(std::int64_t done);
    bool stopped() const { return stopRequested; }

protected:
    // Shows the progress; false when the user has asked to stop.
    virtual bool show(std::int64_t done) = 0;

private:
    bool stopRequested = false;
};

// The label above the bar, the dialog's caption and the number of steps the work will take.
struct LongWorkRequest {
    QString label;
    QString caption;
    std::int64_t total = 0;
};

// The real one: a window-modal QProgressDialog with "Отмена" that appears only once the work
// has taken about a second (Qt's minimumDuration), so that short work shows no dialog at all.
std::unique_ptr<LongWork> startProgressDialog(QWidget* parent, const LongWorkRequest& request);

// Lets the work go on to its end: for callers that show no progress.
class UnwatchedWork final : public LongWork {
protected:
    bool show(std::int64_t) override { return true; }
};
