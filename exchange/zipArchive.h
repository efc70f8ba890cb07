#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct zip;

// A ZIP archive held in memory (libzip). Nothing of it is ever written to or read from disk:
// entries are found by name and unpacked into memory, each within a cap, and all of them
// together within another.
class ZipReader {
public:
    // Nothing, with a Russian reason, when the bytes are not a ZIP archive.
    static std::unique_ptr<ZipReader> open(std::string_view bytes, std::string& error);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // The unpacked entry; nothing, with a Russian reason, when it is missing, damaged, encrypted
    // or larger than a cap allows.
    std::optional<std::string> read(const std::string& name, std::string& error);

    static constexpr std::size_t kMaxEntrySize = 16 * 1024 * 1024;
    static constexpr std::size_t kMaxTotalSize = 64 * 1024 * 1024;

private:
    explicit ZipReader(zip* archive) : archive(archive) {}
    zip* archive;
    std::size_t unpackedSoFar = 0;
};

// A ZIP archive of these files (name, content), compressed, with a fixed time stamp so that the
// same test always gives the same bytes; nothing if libzip fails.
std::optional<std::string> writeZip(const std::vector<std::pair<std::string, std::string>>& files);
