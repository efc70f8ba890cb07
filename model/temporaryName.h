#pragma once

#include <string>

// The parts of a path: the folder up to and including its last separator (empty for a bare
// name), and the name after it. Windows takes either slash as a separator.
struct SplitPath {
    std::string folderPrefix;
    std::string name;
};

SplitPath splitPath(const std::string& path, bool backslashSeparates);

// A hidden name beside target for the file that is to replace it, different for each attempt:
// at most kTemporaryNameExtraBytes longer than target, so that a path that can be loaded can be
// saved, and never longer than a file system's longest name.
std::string temporaryNameFor(const std::string& target, unsigned attempt, bool backslashSeparates);

inline constexpr std::size_t kTemporaryNameExtraBytes = 5;
inline constexpr unsigned kTemporaryNameAttempts = 100;
