#pragma once

#include <QMimeData>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

// What a file manager puts in a drag of these local files.
std::unique_ptr<QMimeData> draggedFiles(const QStringList& paths);
// What a text editor puts in a drag of a selected text.
std::unique_ptr<QMimeData> draggedText(const QString& text);

// Drags the data onto the widget and drops it there, as the window system delivers it: enter,
// then drop if the enter was accepted; then lets the window act on the drop. True when the drop
// was taken.
bool dropOn(QWidget* widget, const QMimeData& data);
