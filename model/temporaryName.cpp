#include "temporaryName.h"

#include <chrono>
#include <cstdint>
#include <string_view>

namespace {

// The longest name most file systems take, in bytes.
constexpr std::size_t kLongestName = 255;

// Cuts text to at most size bytes, never inside a UTF-8 sequence.
void cutUtf8(std::string& text, std::size_t size) {
    if (text.size() <= size) {
        return;
    }
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) {
        --size;
    }
    text.resize(size);
}

} // namespace

SplitPath splitPath(const std::string& path, bool backslashSeparates) {
    const std::size_t separator = path.find_last_of(backslashSeparates ? "\\/" : "/");
    if (separator == std::string::npos) {
        return {std::string(), path};
    }
    return {path.substr(0, separator + 1), path.substr(separator + 1)};
}

std::string temporaryNameFor(const std::string& target, unsigned attempt, bool backslashSeparates) {
    SplitPath parts = splitPath(target, backslashSeparates);
    // "." before the name, "~" and three letters or digits after it.
    constexpr std::size_t kUniqueLetters = 3;
    static_assert(1 + 1 + kUniqueLetters == kTemporaryNameExtraBytes);
    cutUtf8(parts.name, kLongestName - kTemporaryNameExtraBytes);
    // The clock's ticks, mixed (splitmix64's finaliser), so that attempts made at once differ.
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    std::uint64_t unique = static_cast<std::uint64_t>(ticks) + attempt * 0x9E3779B97F4A7C15ULL;
    unique = (unique ^ (unique >> 30)) * 0xBF58476D1CE4E5B9ULL;
    unique = (unique ^ (unique >> 27)) * 0x94D049BB133111EBULL;
    unique ^= unique >> 31;
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix = "~";
    for (std::size_t k = 0; k < kUniqueLetters; ++k) {
        suffix += kLetters[unique % kLetters.size()];
        unique /= kLetters.size();
    }
    return parts.folderPrefix + "." + parts.name + suffix;
}
