/*
 * Recognises a drag that carries one test file and hands its path to a callback. The same event
 * filter serves the window and the children given to watch(), and it judges entering, moving and
 * dropping by droppedTestFile() alike. Only the drop leads to the callback.
 */
#include "testFileDrop.h"

#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

std::optional<QString> droppedTestFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return std::nullopt;
    const QString path = urls.constFirst().toLocalFile();
    if (!path.endsWith(QStringLiteral(".orvik"), Qt::CaseInsensitive))
        return std::nullopt;
    return path;
}

TestFileDropTarget::TestFileDropTarget(QWidget* window, Open open)
    : QObject(window), open(std::move(open)) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

void TestFileDropTarget::watch(QWidget* child) {
    child->installEventFilter(this);
}

bool TestFileDropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        break;
    default:
        return QObject::eventFilter(watched, event);
    }
    auto* drop = static_cast<QDropEvent*>(event);
    const std::optional<QString> path = droppedTestFile(drop->mimeData());
    if (!path)
        return false;
    drop->acceptProposedAction();
    // The path is copied into the lambda, since the drop's data need not outlive the event. With
    // `this` as context, a target destroyed meanwhile gets no call.
    if (event->type() == QEvent::Drop)
        QTimer::singleShot(0, this, [this, file = *path] { open(file); });
    return true;
}
