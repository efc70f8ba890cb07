#pragma once

#include "fileSystem.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TemporaryFile;

// A new file written in parts beside fileName that takes its place only when committed, once it is
// complete on disk: the old file stays as it was until then, and whatever fails, one of the two is
// there, whole. Abandoned (destroyed uncommitted, or after a failure), it leaves nothing behind.
class FileReplacement {
public:
    FileReplacement(FileSystem& fileSystem, const std::string& fileName);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False once a step has failed (error() says why); later writes and the commit then do nothing.
    bool write(std::string_view bytes);
    // Puts the new file in the old one's place; nothing when it is there, else why not.
    std::optional<SystemError> commit();
    // Whether the new file has taken the old one's place: also after a commit whose only failure
    // was the flush of the folder that followed.
    bool isInPlace() const { return inPlace; }
    const std::optional<SystemError>& error() const { return failure; }

private:
    FileSystem& fileSystem;
    std::string target;
    std::optional<PathAttributes> replaced;
    std::unique_ptr<TemporaryFile> temporary;
    std::optional<SystemError> failure;
    bool inPlace = false;
};

// The whole of bytes as one FileReplacement. Nothing when it is saved, else why the system
// refused; replaced (when given) tells whether the new file took the old one's place all the
// same (isInPlace).
std::optional<SystemError> writeWholeFile(FileSystem& fileSystem, const std::string& fileName,
                                          std::string_view bytes, bool* replaced = nullptr);

// Reads into bytes until it holds limit bytes or the file ends; false when a read fails.
bool readUpTo(FileSystem& fileSystem, const FileHandle& file, std::string& bytes,
              std::size_t limit);
