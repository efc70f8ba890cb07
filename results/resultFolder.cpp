#include "resultFolder.h"

#include "resultRecordJson.h"

#include <QDir>
#include <QFileInfo>
#include <string>

namespace {

// The hidden file a record is written to; removed unless it has been given the record's name.
class HiddenFile {
public:
    HiddenFile(FileSystem& fileSystem, const std::string& target) : fileSystem(fileSystem) {
        handle = fileSystem.createNamedFileBeside(target, path);
    }
    HiddenFile(const HiddenFile&) = delete;
    HiddenFile& operator=(const HiddenFile&) = delete;
    ~HiddenFile() {
        if (!path.empty()) {
            handle = FileHandle(); // closed before removal, which Windows needs
            fileSystem.removeFile(path);
        }
    }

    bool created() const { return handle.isOpen(); }
    FileHandle& file() { return handle; }

    bool moveTo(const std::string& target) {
        if (!fileSystem.renameWithoutReplacing(path, target))
            return false;
        path.clear();
        return true;
    }

private:
    FileSystem& fileSystem;
    std::string path;
    FileHandle handle;
};

} // namespace

QString resultsFolderOf(const QString& testPath) {
    const QFileInfo test(testPath);
    const QString name = test.fileName();
    const QString stem = name.endsWith(QStringLiteral(".orvik"), Qt::CaseInsensitive)
                             ? name.chopped(6)
                             : test.completeBaseName();
    return test.dir().filePath(stem + QStringLiteral(".results"));
}

QString resultsFolderBeside(const QString& testPath) {
    const QFileInfo folder(resultsFolderOf(testPath));
    return folder.isDir() ? folder.absoluteFilePath() : QString();
}

QString resultFileName(const ResultRecord& record) {
    return record.finished.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")) +
           QLatin1Char('-') + record.attempt + QStringLiteral(".json");
}

std::optional<SystemError> writeResultRecord(FileSystem& fileSystem, const QString& folder,
                                             const ResultRecord& record) {
    const std::string target = QDir(folder).filePath(resultFileName(record)).toStdString();
    const QByteArray bytes = resultRecordToJson(record);
    HiddenFile hidden(fileSystem, target);
    if (!hidden.created())
        return fileSystem.lastError();
    // Open to its owner alone until complete; then as any new file there, so that the teacher
    // can read it (in a folder of mode 1733 the students cannot list it, so not find it).
    if (!fileSystem.writeAll(
            hidden.file(),
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))) ||
        !fileSystem.grantAccess(hidden.file(), std::nullopt) ||
        !fileSystem.flushToDisk(hidden.file()) || !fileSystem.closeFile(hidden.file()) ||
        !hidden.moveTo(target))
        return fileSystem.lastError();
    // The record is in place and readers see it: a failed flush of the folder is not reported,
    // since writing the record again would count the attempt twice.
    fileSystem.syncFolderOf(target);
    return std::nullopt;
}
