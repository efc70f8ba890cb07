#include "wholeFile.h"

#include "wholeFileIo.h"

InputRead readInputFile(const std::string& path, std::size_t limit, std::string& bytes,
                        std::optional<SystemError>& error) {
    FileSystem& fileSystem = systemFileSystem();
    // Only a regular file is opened, so a pipe or a device never blocks.
    const FileHandle file = fileSystem.openForReading(path);
    bytes.clear();
    if (!file.isOpen() || !readUpTo(fileSystem, file, bytes, limit + 1)) {
        error = fileSystem.lastError();
        return InputRead::CannotRead;
    }
    return bytes.size() > limit ? InputRead::TooLarge : InputRead::Read;
}

std::optional<SystemError> writeOutputFile(const std::string& path, std::string_view bytes) {
    return writeWholeFile(systemFileSystem(), path, bytes);
}
