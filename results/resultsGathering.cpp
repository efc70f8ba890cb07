// The folder scan: names come from the directory listing one at a time, and each file is read
// through the storage's seam, which opens only regular files and never blocks on a pipe.

#include "resultsGathering.h"

#include "resultRecordParse.h"
#include "systemErrorText.h"
#include "wholeFileIo.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>
#include <system_error>
#include <thread>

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
    std::vector<RecordFile> batch;
    std::size_t batchBytes = 0;
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (filesSeen.contains(path)) {
            continue;
        }
        filesSeen.insert(path);
        batch.push_back(readRecordFile(path));
        batchBytes += static_cast<std::size_t>(batch.back().bytes.size());
        if (batch.size() == kBatchFiles || batchBytes >= kBatchBytes) {
            addBatch(batch, added);
            batch.clear();
            batchBytes = 0;
        }
    }
    addBatch(batch, added);
}

ResultsGatherer::RecordFile ResultsGatherer::readRecordFile(const QString& path) {
    RecordFile read{path, {}, {}, std::nullopt};
    // A link could lead anywhere, another student's folder included: records are files.
    if (QFileInfo(path).isSymLink()) {
        read.problem = skipped(path, QStringLiteral("это ссылка, а не файл"));
        return read;
    }
    const FileHandle file = fileSystem.openForReading(path.toStdString());
    if (!file.isOpen()) {
        const SystemError error = fileSystem.lastError();
        read.problem = skipped(path, error.kind == SystemError::Kind::NotAFile
                                         ? QStringLiteral("это не обычный файл (канал, "
                                                          "устройство или папка)")
                                         : reasonOf(error));
        return read;
    }
    const QString tooLarge = QStringLiteral("файл больше 1 МБ");
    const std::optional<OpenFileInfo> described = fileSystem.describe(file);
    if (described && described->size > kMaxResultRecordSize) {
        read.problem = skipped(path, tooLarge);
        return read;
    }
    // Room for the size the file says it has and one byte more, so that a file that has grown
    // since is noticed and read on up to the limit; never a megabyte for every small record.
    const std::size_t limit = kMaxResultRecordSize + 1;
    const std::size_t expected =
        described ? std::min<std::size_t>(described->size + 1, limit) : limit;
    std::string bytes;
    bool complete = readUpTo(fileSystem, file, bytes, expected);
    if (complete && bytes.size() == expected && expected < limit) {
        complete = readUpTo(fileSystem, file, bytes, limit);
    }
    if (!complete) {
        read.problem = skipped(path, reasonOf(fileSystem.lastError()));
    } else if (bytes.size() > kMaxResultRecordSize) {
        read.problem = skipped(path, tooLarge);
    } else {
        read.bytes = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    return read;
}

void ResultsGatherer::addBatch(std::vector<RecordFile>& batch, int& added) {
    parseInParallel(batch);
    for (RecordFile& file : batch) {
        if (!file.record) {
            problems.append(file.problem);
            continue;
        }
        // The same attempt copied into a second folder is still one attempt.
        if (attempts.contains(file.record->attempt)) {
            continue;
        }
        attempts.insert(file.record->attempt);
        gathered.push_back(std::move(*file.record));
        ++added;
    }
}

// Parsing is most of a gather's time and each record is parsed on its own, so the batch is
// shared among a few threads; the files themselves were read on this one, through the seam.
void ResultsGatherer::parseInParallel(std::vector<RecordFile>& batch) {
    const auto parseRange = [&batch](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            RecordFile& file = batch[i];
            if (file.problem.isEmpty()) {
                file.record = parseResultRecord(file.bytes, QDir::toNativeSeparators(file.path),
                                                &file.problem);
                file.bytes.clear();
            }
        }
    };
    const std::size_t workers =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMaxParsingThreads);
    const std::size_t chunk = std::max<std::size_t>(1, (batch.size() + workers - 1) / workers);
    std::vector<std::jthread> threads;
    for (std::size_t from = chunk; from < batch.size(); from += chunk) {
        const std::size_t to = std::min(from + chunk, batch.size());
        try {
            threads.emplace_back(parseRange, from, to);
        } catch (const std::system_error&) {
            parseRange(from, to); // no thread to be had: this one does it
        }
    }
    parseRange(0, std::min(chunk, batch.size()));
}
