#pragma once

#include "fileSystem.h"

#include <optional>
#include <string>
#include <string_view>

// The old file stays as it was until the new one is complete on disk, then the new one takes its
// place in one step: whatever fails, one of the two is there, whole. Nothing when it is saved,
// else why the system refused. replaced (when given) tells whether the new file took the old
// one's place: it is also set when only the flush of the folder failed after that.
std::optional<SystemError> writeWholeFile(FileSystem& fileSystem, const std::string& fileName,
                                          std::string_view bytes, bool* replaced = nullptr);

// Reads into bytes until it holds limit bytes or the file ends; false when a read fails.
bool readUpTo(FileSystem& fileSystem, const FileHandle& file, std::string& bytes,
              std::size_t limit);
