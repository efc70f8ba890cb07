/*
 * Turns a test file's path into its results folder's path by text alone, without touching the
 * disk.
 */
#include "resultsFolder.h"

QString resultsFolderOf(const QString& testFile) {
    const QString ending = QStringLiteral(".orvik");
    QString folder = testFile;
    if (folder.endsWith(ending, Qt::CaseInsensitive)) {
        folder.chop(ending.size());
    }
    return folder + QStringLiteral(".results");
}
