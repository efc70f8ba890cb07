#pragma once

#include "fileSystem.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The parts of a path: the folder up to and including its last separator (empty for a bare
// name), and the name after it. Windows takes either slash as a separator.
struct SplitPath {
    std::string folderPrefix;
    std::string name;
};

SplitPath splitPath(const std::string& path, bool backslashSeparates);

#ifdef _WIN32
inline constexpr bool kBackslashSeparates = true;
#else
inline constexpr bool kBackslashSeparates = false;
#endif

// A hidden name beside target for the file that is to replace it, different for each attempt:
//   "." + the start of target's name + "~" + host (5) + process (7) + unique (2)
// in lower-case letters and digits, so that a later save can tell a file left by a process that
// has died on this host from another save's that is still being written. The start of the name
// is cut so that the path is at most kTemporaryNameExtraBytes longer than target (when target's
// name has at least kTemporaryNameOwnBytes - kTemporaryNameExtraBytes bytes; shorter names are
// left out whole), and the name is never longer than a file system's longest name.
std::string temporaryNameFor(const std::string& target, const TemporaryOwner& owner,
                             unsigned attempt, bool backslashSeparates);

// What every temporary name for target begins with, without the folder.
std::string temporaryNamePrefix(const std::string& target, bool backslashSeparates);

// The host and the process a temporary file's name records.
struct TemporaryTag {
    std::uint32_t host = 0;
    std::uint32_t process = 0;
};

// The tag of name, an entry of target's folder, when it is a temporary name for target (prefix
// from temporaryNamePrefix); nothing for any other name.
std::optional<TemporaryTag> temporaryTagOf(std::string_view name, std::string_view prefix);

// How a temporary name records the host.
std::uint32_t hostTagOf(std::string_view host);

inline constexpr std::size_t kTemporaryNameExtraBytes = 5;
// The bytes a temporary name adds to the part of target's name it keeps.
inline constexpr std::size_t kTemporaryNameOwnBytes = 1 + 1 + 5 + 7 + 2;
inline constexpr unsigned kTemporaryNameAttempts = 100;
