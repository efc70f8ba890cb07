#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QMimeData;
class QWidget;

// The test file a drag carries: exactly one local file named *.orvik; anything else is nothing.
std::optional<QString> droppedTestFile(const QMimeData* data);

// Lets a window take a test file dropped on it. The window opens the file after the drop has
// ended, so that its questions and messages do not hold up the program the file came from.
// Other drags are left as they are: ignored by the window, or taken by a child that takes them
// (a memo takes dropped text).
class TestFileDropTarget : public QObject {
    Q_OBJECT
public:
    using Open = std::function<void(const QString& path)>;

    TestFileDropTarget(QWidget* window, Open open);

    // A child that takes drops itself, such as an editable memo's viewport, passes a test file on
    // to the window instead of taking it.
    void watch(QWidget* child);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Open open;
};
