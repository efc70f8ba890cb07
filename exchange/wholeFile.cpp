#include "wholeFile.h"

#include "fileSystem.h"

InputRead readInputFile(const std::string& path, std::size_t limit, std::string& bytes) {
    // A pipe or a device is refused before it is opened, so nothing blocks.
    const std::optional<PathAttributes> attributes = fileSystem::attributesOf(path);
    if (!attributes || attributes->kind != PathKind::RegularFile) {
        return InputRead::CannotRead;
    }
    const FileHandle file = fileSystem::openForReading(path);
    if (!file.isOpen()) {
        return InputRead::CannotRead;
    }
    bytes.clear();
    constexpr std::size_t kChunk = 64 * 1024;
    while (bytes.size() <= limit) {
        const std::size_t filled = bytes.size();
        bytes.resize(filled + kChunk);
        const std::optional<std::size_t> read =
            fileSystem::readSome(file, bytes.data() + filled, kChunk);
        bytes.resize(filled + read.value_or(0));
        if (!read) {
            return InputRead::CannotRead;
        }
        if (*read == 0) {
            return InputRead::Read;
        }
    }
    return InputRead::TooLarge;
}

bool writeFileReplacing(const std::string& path, std::string_view bytes) {
    const std::optional<std::string> target = fileSystem::resolveLinks(path);
    if (!target) {
        return false;
    }
    const std::optional<PathAttributes> existing = fileSystem::attributesOf(*target);
    if (!existing || existing->kind == PathKind::Other) {
        return false;
    }
    const bool replacing = existing->kind == PathKind::RegularFile;
    if (replacing && !fileSystem::isWritable(*target)) {
        return false;
    }
    std::string temporaryPath;
    FileHandle file = fileSystem::createFileBeside(*target, temporaryPath);
    if (!file.isOpen()) {
        return false;
    }
    const bool written = (!replacing || fileSystem::copyOwnerAndPermissions(file, *existing)) &&
                         fileSystem::writeAll(file, bytes) && fileSystem::flushToDisk(file) &&
                         fileSystem::closeFile(file);
    if (!written || !fileSystem::replaceFile(temporaryPath, *target)) {
        file = FileHandle();
        fileSystem::removeFile(temporaryPath);
        return false;
    }
    return fileSystem::syncFolderOf(*target);
}
