#include "repaintLock.h"

#include <QWidget>

RepaintLock::RepaintLock(QWidget* window) : window(window), wasEnabled(window->updatesEnabled()) {
    window->setUpdatesEnabled(false);
}

RepaintLock::~RepaintLock() {
    // A nested lock leaves painting off until the outermost one ends.
    window->setUpdatesEnabled(wasEnabled);
}
