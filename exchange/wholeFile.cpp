#include "wholeFile.h"

#include "wholeFileIo.h"

InputRead readInputFile(FileSystem& fileSystem, const std::string& path, std::size_t limit,
                        std::string& bytes, std::optional<SystemError>& error) {
    // Only a regular file is opened, so a pipe or a device never blocks.
    const FileHandle file = fileSystem.openForReading(path);
    bytes.clear();
    if (!file.isOpen() || !readUpTo(fileSystem, file, bytes, limit + 1)) {
        error = fileSystem.lastError();
        return InputRead::CannotRead;
    }
    return bytes.size() > limit ? InputRead::TooLarge : InputRead::Read;
}

std::optional<SystemError> writeOutputFile(FileSystem& fileSystem, const std::string& path,
                                           std::string_view bytes) {
    return writeWholeFile(fileSystem, path, bytes);
}
