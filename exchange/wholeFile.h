#pragma once

#include "exchange.h"
#include "fileSystem.h"

#include <optional>
#include <string>

// Whole files for import and export (the editor and orvik-convert), through the model's
// file-system seam.

enum class InputRead { Read, CannotRead, TooLarge };

// At most limit bytes of a regular file; a larger one is TooLarge. For CannotRead, error says
// why.
InputRead readInputFile(FileSystem& fileSystem, const std::string& path, std::size_t limit,
                        std::string& bytes, std::optional<SystemError>& error);

// The export of test in format written to path as it is made, into a new file beside the old one
// that takes its place in one step only once complete, as a save does: a failed write, or one
// progress stops, leaves an existing file as it was and creates none. writeError says why the
// system refused.
ExportResult exportTestToFile(ExchangeFormat format, const clsTestCase& test,
                              FileSystem& fileSystem, const std::string& path,
                              const ExchangeProgress& progress = {});
