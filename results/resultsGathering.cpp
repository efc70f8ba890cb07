// The folder scan: names come from the directory listing one at a time, and each file is read
// through the storage's seam, which opens only regular files and never blocks on a pipe.

#include "resultsGathering.h"

#include "resultRecordParse.h"
#include "systemErrorText.h"
#include "wholeFileIo.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// The storage's sentence about a system error, as the tail of ours.
QString reasonOf(const SystemError& error) {
    QString reason = QString::fromStdString(describeSystemError(error));
    if (reason.endsWith(u'.')) {
        reason.chop(1);
    }
    if (!reason.isEmpty()) {
        reason[0] = reason[0].toLower();
    }
    return reason;
}

QString skipped(const QString& path, const QString& reason) {
    return QStringLiteral("Запись «%1» пропущена: %2.").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

ResultsGatherer::ResultsGatherer(FileSystem& fileSystem) : fileSystem(fileSystem) {}

int ResultsGatherer::gather(const QStringList& folders) {
    int added = 0;
    for (const QString& folder : folders) {
        gatherFolder(folder, added);
    }
    return added;
}

void ResultsGatherer::gatherFolder(const QString& folder, int& added) {
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable()) {
        if (!foldersReported.contains(folder)) {
            foldersReported.insert(folder);
            problems.append(QStringLiteral("Папка «%1» не найдена или недоступна для чтения.")
                                .arg(QDir::toNativeSeparators(folder)));
        }
        return;
    }
    foldersReported.remove(folder);
    // System entries too (pipes, sockets, devices, broken links), so that each one is reported;
    // hidden names are temporaries of records being written and are not ours to read.
    QDirIterator entries(folder, {QStringLiteral("*.json")},
                         QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (filesSeen.contains(path)) {
            continue;
        }
        filesSeen.insert(path);
        readRecordFile(path, added);
    }
}

void ResultsGatherer::readRecordFile(const QString& path, int& added) {
    // A link could lead anywhere, another student's folder included: records are files.
    if (QFileInfo(path).isSymLink()) {
        problems.append(skipped(path, QStringLiteral("это ссылка, а не файл")));
        return;
    }
    const FileHandle file = fileSystem.openForReading(path.toStdString());
    if (!file.isOpen()) {
        const SystemError error = fileSystem.lastError();
        problems.append(skipped(path, error.kind == SystemError::Kind::NotAFile
                                          ? QStringLiteral("это не обычный файл (канал, "
                                                           "устройство или папка)")
                                          : reasonOf(error)));
        return;
    }
    const QString tooLarge = QStringLiteral("файл больше 1 МБ");
    const std::optional<OpenFileInfo> described = fileSystem.describe(file);
    if (described && described->size > kMaxResultRecordSize) {
        problems.append(skipped(path, tooLarge));
        return;
    }
    std::string bytes;
    if (!readUpTo(fileSystem, file, bytes, kMaxResultRecordSize + 1)) {
        problems.append(skipped(path, reasonOf(fileSystem.lastError())));
        return;
    }
    if (bytes.size() > kMaxResultRecordSize) {
        problems.append(skipped(path, tooLarge));
        return;
    }
    QString error;
    std::optional<ResultRecord> record =
        parseResultRecord(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                          QDir::toNativeSeparators(path), &error);
    if (!record) {
        problems.append(error);
        return;
    }
    // The same attempt copied into a second folder is still one attempt.
    if (attempts.contains(record->attempt)) {
        return;
    }
    attempts.insert(record->attempt);
    gathered.push_back(std::move(*record));
    ++added;
}
