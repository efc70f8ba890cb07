#pragma once

#include "fileSystem.h"

#include <optional>
#include <string>
#include <string_view>

// Whole files for import and export (the editor and orvik-convert), through the model's
// file-system seam.

enum class InputRead { Read, CannotRead, TooLarge };

// At most limit bytes of a regular file; a larger one is TooLarge. For CannotRead, error says
// why.
InputRead readInputFile(FileSystem& fileSystem, const std::string& path, std::size_t limit,
                        std::string& bytes, std::optional<SystemError>& error);

// Writes bytes beside path and only then puts them in its place in one step, as a save does, so
// a failed write leaves an existing file as it was and creates none. Nothing when written, else
// why not.
std::optional<SystemError> writeOutputFile(FileSystem& fileSystem, const std::string& path,
                                           std::string_view bytes);
