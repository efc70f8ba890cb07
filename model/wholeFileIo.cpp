// Whole files written and read through the file-system seam.

#include "wholeFileIo.h"

#include "temporaryName.h"

namespace {

// Where a save had to name its temporary file and was killed, the file stays: the next save
// beside it removes those whose process on this host is gone. Another host's, and a running
// process's, may be a save still being written. Nothing here can fail the save.
void removeStaleTemporaries(FileSystem& fileSystem, const std::string& target) {
    const std::string prefix = temporaryNamePrefix(target, kBackslashSeparates);
    const std::optional<std::vector<std::string>> names =
        fileSystem.namesInFolderOf(target, prefix);
    if (!names) {
        return;
    }
    const TemporaryOwner owner = fileSystem.currentOwner();
    const std::uint32_t host = hostTagOf(owner.host);
    const std::string folder = splitPath(target, kBackslashSeparates).folderPrefix;
    for (const std::string& name : *names) {
        const std::optional<TemporaryTag> tag = temporaryTagOf(name, prefix);
        if (tag && tag->host == host && tag->process != owner.process &&
            !fileSystem.processRuns(tag->process)) {
            fileSystem.removeFile(folder + name);
        }
    }
}

} // namespace

// The file that is to replace the target: unnamed where the system can, so that nothing is left
// behind if the program dies; otherwise named, and removed unless it has taken the target's place.
class TemporaryFile {
public:
    TemporaryFile(FileSystem& fileSystem, const std::string& target) : fileSystem(fileSystem) {
        handle = fileSystem.createUnnamedFileBeside(target);
        if (!handle.isOpen() && fileSystem.lastError().kind == SystemError::Kind::Unsupported) {
            removeStaleTemporaries(fileSystem, target);
            handle = fileSystem.createNamedFileBeside(target, path);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path.empty()) {
            handle = FileHandle(); // closed before removal, which some systems need
            fileSystem.removeFile(path);
        }
    }

    bool created() const { return handle.isOpen(); }
    FileHandle& file() { return handle; }

    // An unnamed file gets a name of its own only now that it is complete and on disk.
    bool name(const std::string& target) {
        return !path.empty() || fileSystem.nameFile(handle, target, path);
    }

    bool moveTo(const std::string& target) {
        if (!fileSystem.replaceFile(path, target)) {
            return false;
        }
        path.clear();
        return true;
    }

private:
    FileSystem& fileSystem;
    std::string path;
    FileHandle handle;
};

FileReplacement::FileReplacement(FileSystem& fileSystem, const std::string& fileName)
    : fileSystem(fileSystem) {
    const std::optional<std::string> resolved = fileSystem.resolveLinks(fileName);
    if (!resolved) {
        failure = fileSystem.lastError();
        return;
    }
    target = *resolved;
    const std::optional<PathAttributes> existing = fileSystem.attributesOf(target);
    if (!existing) {
        failure = fileSystem.lastError();
        return;
    }
    if (existing->kind == PathKind::Other) {
        failure = SystemError{SystemError::Kind::NotAFile, 0};
        return;
    }
    if (existing->kind == PathKind::RegularFile) {
        replaced = existing;
    }
    // A file its owner has made read-only is not ours to replace.
    if (replaced && !fileSystem.isWritable(target)) {
        failure = fileSystem.lastError();
        return;
    }
    temporary = std::make_unique<TemporaryFile>(fileSystem, target);
    // Open to its owner alone until it is complete, whatever the old file allowed.
    if (!temporary->created() ||
        (replaced && !fileSystem.giveOwnerOf(temporary->file(), *replaced))) {
        failure = fileSystem.lastError();
    }
}

FileReplacement::~FileReplacement() = default;

bool FileReplacement::write(std::string_view bytes) {
    if (!failure && !fileSystem.writeAll(temporary->file(), bytes)) {
        failure = fileSystem.lastError();
    }
    return !failure;
}

std::optional<SystemError> FileReplacement::commit() {
    if (failure) {
        return failure;
    }
    if (!fileSystem.grantAccess(temporary->file(), replaced) ||
        !fileSystem.flushToDisk(temporary->file()) || !temporary->name(target) ||
        !fileSystem.closeFile(temporary->file()) || !temporary->moveTo(target)) {
        failure = fileSystem.lastError();
        return failure;
    }
    inPlace = true;
    // The new file is in place; without the folder on disk the replacement may not survive a
    // power loss, so the caller hears of it.
    if (!fileSystem.syncFolderOf(target)) {
        failure = fileSystem.lastError();
    }
    return failure;
}

std::optional<SystemError> writeWholeFile(FileSystem& fileSystem, const std::string& fileName,
                                          std::string_view bytes, bool* replaced) {
    FileReplacement replacement(fileSystem, fileName);
    replacement.write(bytes);
    std::optional<SystemError> error = replacement.commit();
    if (replaced != nullptr) {
        *replaced = replacement.isInPlace();
    }
    return error;
}

bool readUpTo(FileSystem& fileSystem, const FileHandle& file, std::string& bytes,
              std::size_t limit) {
    while (bytes.size() < limit) {
        const std::size_t filled = bytes.size();
        bytes.resize(limit);
        const std::optional<std::size_t> read =
            fileSystem.readSome(file, bytes.data() + filled, limit - filled);
        bytes.resize(filled + read.value_or(0));
        if (!read) {
            return false;
        }
        if (*read == 0) {
            break;
        }
    }
    return true;
}
