#pragma once

#include "exchangeProgress.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <memory>

class QWidget;

// How far a long import or export has got, shown to the teacher, who can stop it ("Отмена").
// The window makes one for each import and export through a factory, so that tests stop the work
// without a dialog or a nested event loop.
class ExchangeWatch {
public:
    virtual ~ExchangeWatch() = default;
    // done of total; false once the teacher has asked to stop.
    virtual bool advance(std::size_t done, std::size_t total) = 0;

    // The exchange library's progress, fed to this watch.
    ExchangeProgress progress() {
        return [this](std::size_t done, std::size_t total) { return advance(done, total); };
    }
};

// The text above the bar, and the caption of its window.
struct ExchangeWatchRequest {
    QString label;
    QString caption;
};

using ExchangeWatchFactory = std::function<std::unique_ptr<ExchangeWatch>(
    QWidget* parent, const ExchangeWatchRequest& request)>;

// A window-modal QProgressDialog with "Отмена", which appears only once the work has taken about
// a second (its minimumDuration), so that short work shows nothing; it closes with the watch.
std::unique_ptr<ExchangeWatch> watchWithProgressDialog(QWidget* parent,
                                                       const ExchangeWatchRequest& request);
