#pragma once

#include "exportOutput.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct zip;

// A ZIP archive held in memory, read with libzip. Nothing of it is ever written to or read from
// disk: entries are found by name and unpacked into memory, each within a cap, and all of them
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

// A ZIP archive written into an output as it is made, one entry after another, so that a package
// of a million entries is never held in memory: each entry is compressed (deflate) as its bytes
// come and followed by its sizes and checksum (a data descriptor), then the central directory
// ends the archive, in ZIP64 form where the number of entries or the offsets need it. Every
// entry has the same fixed time stamp, so that the same test always gives the same bytes.
class ZipWriter {
public:
    explicit ZipWriter(ExportOutput& archive);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Starts the entry name (UTF-8); its content is then written to entry(), until finishEntry.
    bool startEntry(std::string_view name);
    ExportOutput& entry();
    bool finishEntry();
    // Writes the central directory; the archive is complete when this is true.
    bool finish();

private:
    class Entry;
    class Deflater;
    bool put(std::string_view bytes);
    bool compress(std::string_view bytes, bool last);

    ExportOutput& archive;
    std::unique_ptr<Deflater> deflater;
    std::unique_ptr<Entry> current;
    std::uint64_t written = 0;
    std::string centralDirectory;
    std::uint64_t entries = 0;
    bool broken = false;
};

// A ZIP archive of these files (name, content) in memory, as ZipWriter writes it; nothing if it
// fails.
std::optional<std::string> writeZip(const std::vector<std::pair<std::string, std::string>>& files);
