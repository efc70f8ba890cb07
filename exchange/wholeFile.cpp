#include "wholeFile.h"

#include "fileSystem.h"
#include "wholeFileIo.h"

InputRead readInputFile(const std::string& path, std::size_t limit, std::string& bytes) {
    FileSystem& fileSystem = systemFileSystem();
    // Only a regular file is opened, so a pipe or a device never blocks.
    const FileHandle file = fileSystem.openForReading(path);
    bytes.clear();
    if (!file.isOpen() || !readUpTo(fileSystem, file, bytes, limit + 1)) {
        return InputRead::CannotRead;
    }
    return bytes.size() > limit ? InputRead::TooLarge : InputRead::Read;
}

bool writeFileReplacing(const std::string& path, std::string_view bytes) {
    return !writeWholeFile(systemFileSystem(), path, bytes).has_value();
}
