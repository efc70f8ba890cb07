/*
 * Builds drag payloads and plays a drag onto a widget by sending it the events directly, both of
 * them pointing at the caller's data, which is not copied here.
 */
#include "dropEvents.h"

#include <QApplication>
#include <QDropEvent>
#include <QUrl>
#include <QWidget>

std::unique_ptr<QMimeData> draggedFiles(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

std::unique_ptr<QMimeData> draggedText(const QString& text) {
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

bool dropOn(QWidget* widget, const QMimeData& data) {
    // The point is in the widget's own coordinates; a child lying under it is not looked up.
    const QPoint at = widget->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    // After a refusal no drop event is sent and no pending events are processed.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    // The window opens a dropped file once the drop has ended.
    QApplication::processEvents();
    return drop.isAccepted();
}
