#pragma once

#include <QObject>
#include <QPointer>

class QStatusBar;
class QWidget;

// Shows the hint (status tip) of the control under the mouse in a status bar, taking the hint of
// the nearest containing control when the control has none of its own, and suppresses tool tips
// inside the window: hints appear in the status bar only.
class StatusHints : public QObject {
    Q_OBJECT
public:
    StatusHints(QWidget* window, QStatusBar* statusBar);

    // The hint of the widget or of its nearest ancestor inside the window that has one.
    QString hintFor(const QWidget* widget) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inWindow(const QWidget* widget) const;
    void show(const QWidget* widget);

    QPointer<QWidget> window;
    QPointer<QStatusBar> statusBar;
};
