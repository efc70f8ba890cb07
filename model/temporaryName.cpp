#include "temporaryName.h"

#include <chrono>

namespace {

// The longest name most file systems take, in bytes.
constexpr std::size_t kLongestName = 255;

// Lower case only: the names must stay apart on file systems that ignore case.
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kHostLetters = 5;
constexpr std::size_t kProcessLetters = 7; // 36^7 holds any 32-bit process id
constexpr std::size_t kUniqueLetters = 2;
constexpr std::size_t kTagLetters = kHostLetters + kProcessLetters + kUniqueLetters;
static_assert(1 + 1 + kTagLetters == kTemporaryNameOwnBytes);

// 36^5: the values a host's letters can take.
constexpr std::uint32_t kHostTags = 36u * 36u * 36u * 36u * 36u;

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

// value in exactly count letters, the lowest first.
void appendLetters(std::string& text, std::uint64_t value, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        text += kLetters[value % kLetters.size()];
        value /= kLetters.size();
    }
}

std::optional<std::uint64_t> lettersValue(std::string_view letters) {
    std::uint64_t value = 0;
    for (std::size_t k = letters.size(); k-- > 0;) {
        const std::size_t digit = kLetters.find(letters[k]);
        if (digit == std::string_view::npos) {
            return std::nullopt;
        }
        value = value * kLetters.size() + digit;
    }
    return value;
}

// The part of target's name a temporary name keeps.
std::string keptName(const std::string& target, bool backslashSeparates) {
    std::string name = splitPath(target, backslashSeparates).name;
    const std::size_t cut = kTemporaryNameOwnBytes - kTemporaryNameExtraBytes;
    cutUtf8(name, name.size() > cut ? name.size() - cut : 0);
    cutUtf8(name, kLongestName - kTemporaryNameOwnBytes);
    return name;
}

} // namespace

SplitPath splitPath(const std::string& path, bool backslashSeparates) {
    const std::size_t separator = path.find_last_of(backslashSeparates ? "\\/" : "/");
    if (separator == std::string::npos) {
        return {std::string(), path};
    }
    return {path.substr(0, separator + 1), path.substr(separator + 1)};
}

std::uint32_t hostTagOf(std::string_view host) {
    // FNV-1a.
    std::uint32_t hash = 2166136261u;
    for (const char character : host) {
        hash = (hash ^ static_cast<unsigned char>(character)) * 16777619u;
    }
    return hash % kHostTags;
}

std::string temporaryNamePrefix(const std::string& target, bool backslashSeparates) {
    // Appended in place: g++ 12 at -O3 reports a false -Wrestrict for "." + name + "~".
    std::string prefix = ".";
    prefix += keptName(target, backslashSeparates);
    prefix += '~';
    return prefix;
}

std::string temporaryNameFor(const std::string& target, const TemporaryOwner& owner,
                             unsigned attempt, bool backslashSeparates) {
    std::string name = splitPath(target, backslashSeparates).folderPrefix;
    name += temporaryNamePrefix(target, backslashSeparates);
    appendLetters(name, hostTagOf(owner.host), kHostLetters);
    appendLetters(name, owner.process, kProcessLetters);
    // The clock's ticks, mixed (splitmix64's finaliser), so that attempts made at once differ.
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    std::uint64_t unique = static_cast<std::uint64_t>(ticks) + attempt * 0x9E3779B97F4A7C15ULL;
    unique = (unique ^ (unique >> 30)) * 0xBF58476D1CE4E5B9ULL;
    unique = (unique ^ (unique >> 27)) * 0x94D049BB133111EBULL;
    unique ^= unique >> 31;
    appendLetters(name, unique, kUniqueLetters);
    return name;
}

std::optional<TemporaryTag> temporaryTagOf(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || name.size() != prefix.size() + kTagLetters) {
        return std::nullopt;
    }
    const std::string_view tag = name.substr(prefix.size());
    const std::optional<std::uint64_t> host = lettersValue(tag.substr(0, kHostLetters));
    const std::optional<std::uint64_t> process =
        lettersValue(tag.substr(kHostLetters, kProcessLetters));
    if (!host || !process || !lettersValue(tag.substr(kHostLetters + kProcessLetters)) ||
        *host >= kHostTags || *process > UINT32_MAX) {
        return std::nullopt;
    }
    return TemporaryTag{static_cast<std::uint32_t>(*host), static_cast<std::uint32_t>(*process)};
}
