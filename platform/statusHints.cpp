#include "statusHints.h"

#include <QApplication>
#include <QEvent>
#include <QStatusBar>
#include <QWidget>

StatusHints::StatusHints(QWidget* window, QStatusBar* statusBar)
    : QObject(window), window(window), statusBar(statusBar) {
    // Enter and leave events go to the widgets themselves, so the filter has to sit on the
    // application to see every control of the window, including ones created later.
    qApp->installEventFilter(this);
}

QString StatusHints::hintFor(const QWidget* widget) const {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (!w->statusTip().isEmpty())
            return w->statusTip();
        if (w == window)
            break;
    }
    return {};
}

bool StatusHints::inWindow(const QWidget* widget) const {
    return widget != nullptr && window != nullptr &&
           (widget == window || window->isAncestorOf(widget));
}

void StatusHints::show(const QWidget* widget) {
    if (statusBar != nullptr)
        statusBar->showMessage(hintFor(widget));
}

bool StatusHints::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!inWindow(widget))
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        show(widget);
        break;
    case QEvent::Leave:
        // The mouse goes to the parent or to a sibling; a sibling's own enter event follows
        // and replaces this hint.
        if (widget != window)
            show(widget->parentWidget());
        break;
    case QEvent::StatusTip:
    case QEvent::ToolTip:
        return true;
    default:
        break;
    }
    return false;
}
