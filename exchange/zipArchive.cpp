/*
 * Reads ZIP archives through libzip and writes them by hand, with zlib doing the compression. The
 * writer must be driven in order: startEntry, writes to entry(), finishEntry, repeated for each
 * entry, then finish. Content passes from the entry through compress to put, which counts the
 * bytes sent so that later records can state offsets. Any failure in output or order that sets
 * broken is final, and later calls then return false.
 */
#include "zipArchive.h"

#include <zip.h>
// next_in as a pointer to const.
#define ZLIB_CONST
#include <zlib.h>

std::unique_ptr<ZipReader> ZipReader::open(std::string_view bytes, std::string& error) {
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 leaves the buffer with the caller: libzip reads from it without copying, so bytes must
    // outlive the reader.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
    if (source == nullptr) {
        zip_error_fini(&zipError);
        error = "не хватило памяти для чтения архива";
        return nullptr;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &zipError);
    zip_error_fini(&zipError);
    if (archive == nullptr) {
        // Only a successful open takes over the source; after a failed one it still has to be
        // freed here.
        zip_source_free(source);
        error = "файл не является ZIP-архивом или повреждён";
        return nullptr;
    }
    return std::unique_ptr<ZipReader>(new ZipReader(archive));
}

ZipReader::~ZipReader() {
    // Discarding closes the archive without trying to write changes, and frees the source with it.
    zip_discard(archive);
}

std::optional<std::string> ZipReader::read(const std::string& name, std::string& error) {
    const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
    if (index < 0) {
        error = "в архиве нет файла «" + name + "»";
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) {
        error = "файл «" + name + "» в архиве не распаковать (он повреждён или зашифрован)";
        return std::nullopt;
    }
    // The sizes the archive states are not trusted: the caps hold for what really unpacks.
    const std::size_t cap = std::min(kMaxEntrySize, kMaxTotalSize - unpackedSoFar);
    // The subtraction for cap cannot wrap, because unpackedSoFar grows only by sizes that passed
    // an earlier cap. With 60 MiB already unpacked, the next entry may have 4 MiB rather than 16.
    std::string content;
    char buffer[65536];
    bool failed = false;
    while (true) {
        const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
        if (got < 0) {
            failed = true;
            break;
        }
        if (got == 0) {
            break;
        }
        // Checked before appending, so content never grows past the cap.
        if (content.size() + static_cast<std::size_t>(got) > cap) {
            zip_fclose(file);
            error = "файл «" + name + "» в архиве слишком велик для импорта";
            return std::nullopt;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    // zip_fclose stands first so that the file is closed after a failed read too.
    if (zip_fclose(file) != 0 || failed) {
        error = "файл «" + name + "» в архиве повреждён";
        return std::nullopt;
    }
    // Only successful reads count towards the total, and reading the same entry twice counts
    // twice.
    unpackedSoFar += content.size();
    return content;
}

namespace {

// 2000-01-01 00:00 as an MS-DOS date and time.
constexpr std::uint16_t kFixedDate = ((2000 - 1980) << 9) | (1 << 5) | 1;
constexpr std::uint16_t kFixedTime = 0;
// UTF-8 names; sizes and checksum in a data descriptor after the data.
constexpr std::uint16_t kFlags = 0x0800 | 0x0008;
constexpr std::uint16_t kDeflated = 8;
// The ZIP version needed to extract, times ten: 2.0 for deflate, 4.5 for ZIP64.
constexpr std::uint16_t kVersion = 20;
constexpr std::uint16_t kVersionZip64 = 45;
// In a ZIP field these maxima mean that the real value is in a ZIP64 record. A value equal to the
// maximum therefore needs ZIP64 as well, hence the >= in the tests below.
constexpr std::uint32_t kMax32 = 0xFFFFFFFF;
constexpr std::uint16_t kMax16 = 0xFFFF;

// ZIP numbers are little-endian; shifting gives that order on any host, so 20 becomes the bytes 14
// 00 in hexadecimal.
void put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void put32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

void put64(std::string& out, std::uint64_t value) {
    put32(out, static_cast<std::uint32_t>(value & kMax32));
    put32(out, static_cast<std::uint32_t>(value >> 32));
}

} // namespace

// zlib's raw deflate, reset for each entry, at its fastest level: a package of a large test is
// a million small items, which the default level makes only a few percent smaller in a sixth
// more time.
class ZipWriter::Deflater {
public:
    Deflater() {
        // Negative window bits make zlib leave out its own header and trailer, which a ZIP entry
        // must not contain.
        ready = deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8,
                             Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Deflater() {
        if (ready) {
            deflateEnd(&stream);
        }
    }
    // zlib's internal state points back at its z_stream, so the stream must stay at one address.
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Zeroed, because deflateInit2 reads the allocator fields and takes null as its default
    // allocators.
    z_stream stream{};
    bool ready = false;
};

// What an entry's content goes through: counted, checksummed and compressed.
class ZipWriter::Entry final : public ExportOutput {
public:
    Entry(ZipWriter& zip, std::string_view name, std::uint64_t offset)
        : zip(zip), name(name), offset(offset) {}

    // Size and checksum cover the uncompressed bytes, as ZIP requires; compress adds up the
    // compressed size itself.
    bool write(std::string_view bytes) override {
        size += bytes.size();
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
        return zip.compress(bytes, false);
    }

    ZipWriter& zip;
    std::string name;
    std::uint64_t offset;
    std::uint64_t size = 0;
    std::uint64_t compressedSize = 0;
    uLong crc = crc32_z(0, nullptr, 0);
};

ZipWriter::ZipWriter(ExportOutput& archive)
    : archive(archive), deflater(std::make_unique<Deflater>()) {
    broken = !deflater->ready;
}

// Defined here, where Entry and Deflater are complete types, as destroying the unique_ptr members
// requires.
ZipWriter::~ZipWriter() = default;

// After the first failure the output is not called again. written still advances then, but no
// further record gets out to use it.
bool ZipWriter::put(std::string_view bytes) {
    broken = broken || !archive.write(bytes);
    written += bytes.size();
    return !broken;
}

bool ZipWriter::compress(std::string_view bytes, bool last) {
    if (broken || !current) {
        return false;
    }
    z_stream& stream = deflater->stream;
    // Set once per call: deflate moves next_in along as it consumes, so refilling avail_in carries
    // on in the same bytes. A write of 2.5 GiB goes in as 1, 1 and 0.5 GiB.
    stream.next_in = reinterpret_cast<const Bytef*>(bytes.data());
    stream.avail_in = 0;
    std::size_t left = bytes.size();
    char buffer[65536];
    int status = Z_OK;
    do {
        // zlib counts in 32 bits: a long write goes in in pieces.
        if (stream.avail_in == 0 && left > 0) {
            stream.avail_in = static_cast<uInt>(std::min<std::size_t>(left, 1u << 30));
            left -= stream.avail_in;
        }
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        // Z_FINISH may be given only with the final piece. Z_BUF_ERROR just means that no progress
        // was possible, so only Z_STREAM_ERROR counts as a failure.
        status = deflate(&stream, last && left == 0 ? Z_FINISH : Z_NO_FLUSH);
        if (status == Z_STREAM_ERROR) {
            broken = true;
            return false;
        }
        const std::size_t made = sizeof buffer - stream.avail_out;
        current->compressedSize += made;
        if (made > 0 && !put(std::string_view(buffer, made))) {
            return false;
        }
    } while (stream.avail_out == 0 || stream.avail_in > 0 || left > 0 ||
             (last && status != Z_STREAM_END));
    return true;
}

bool ZipWriter::startEntry(std::string_view name) {
    // The name length has a 16-bit field, and the reset makes each entry a deflate stream of its
    // own.
    if (broken || current || name.size() > kMax16 || deflateReset(&deflater->stream) != Z_OK) {
        broken = true;
        return false;
    }
    // Made before the header is put, while written is still the offset at which that header
    // starts.
    current = std::make_unique<Entry>(*this, name, written);
    std::string header;
    put32(header, 0x04034b50);
    put16(header, kVersion);
    put16(header, kFlags);
    put16(header, kDeflated);
    put16(header, kFixedTime);
    put16(header, kFixedDate);
    put32(header, 0); // checksum and sizes: in the data descriptor
    put32(header, 0);
    put32(header, 0);
    put16(header, static_cast<std::uint16_t>(name.size()));
    put16(header, 0);
    header += name;
    return put(header);
}

// Valid only between a successful startEntry and the matching finishEntry, which destroys the
// entry.
ExportOutput& ZipWriter::entry() {
    return *current;
}

bool ZipWriter::finishEntry() {
    // Flushes what deflate still holds, so it must run before compressedSize is read.
    if (!compress({}, true)) {
        return false;
    }
    const Entry& done = *current;
    // The data descriptor of 32-bit sizes; no entry of an export comes near 4 GiB.
    if (done.size >= kMax32 || done.compressedSize >= kMax32) {
        broken = true;
        return false;
    }
    std::string descriptor;
    put32(descriptor, 0x08074b50);
    put32(descriptor, static_cast<std::uint32_t>(done.crc));
    put32(descriptor, static_cast<std::uint32_t>(done.compressedSize));
    put32(descriptor, static_cast<std::uint32_t>(done.size));
    if (!put(descriptor)) {
        return false;
    }
    const bool farOffset = done.offset >= kMax32;
    // Kept in memory until finish: 46 bytes plus the name per entry, and 12 more with a far
    // offset.
    std::string& record = centralDirectory;
    put32(record, 0x02014b50);
    put16(record, kVersionZip64);
    put16(record, farOffset ? kVersionZip64 : kVersion);
    put16(record, kFlags);
    put16(record, kDeflated);
    put16(record, kFixedTime);
    put16(record, kFixedDate);
    put32(record, static_cast<std::uint32_t>(done.crc));
    put32(record, static_cast<std::uint32_t>(done.compressedSize));
    put32(record, static_cast<std::uint32_t>(done.size));
    put16(record, static_cast<std::uint16_t>(done.name.size()));
    // 12 is the extra field's tag (2), its length (2) and the 64-bit offset (8).
    put16(record, farOffset ? 12 : 0);
    put16(record, 0); // comment
    put16(record, 0); // disk
    put16(record, 0); // internal attributes
    put32(record, 0); // external attributes
    put32(record, farOffset ? kMax32 : static_cast<std::uint32_t>(done.offset));
    record += done.name;
    if (farOffset) {
        put16(record, 0x0001); // ZIP64 extra field: the offset alone
        put16(record, 8);
        put64(record, done.offset);
    }
    ++entries;
    current.reset();
    return true;
}

bool ZipWriter::finish() {
    if (broken || current) {
        return false;
    }
    const std::uint64_t directoryOffset = written;
    const std::uint64_t directorySize = centralDirectory.size();
    if (!put(centralDirectory)) {
        return false;
    }
    // Frees the memory, which clear() need not do; the size was saved above for the end records.
    std::string().swap(centralDirectory);
    const bool zip64 = entries >= kMax16 || directoryOffset >= kMax32 || directorySize >= kMax32;
    std::string end;
    if (zip64) {
        const std::uint64_t recordOffset = written;
        put32(end, 0x06064b50);
        // Two versions (4), two disk numbers (8) and four 64-bit values (32).
        put64(end, 44); // the size of the rest of this record
        put16(end, kVersionZip64);
        put16(end, kVersionZip64);
        put32(end, 0);
        put32(end, 0);
        put64(end, entries);
        put64(end, entries);
        put64(end, directorySize);
        put64(end, directoryOffset);
        // The locator, which leads a reader from the end of the archive back to the ZIP64 record.
        put32(end, 0x07064b50);
        put32(end, 0);
        put64(end, recordOffset);
        put32(end, 1);
    }
    put32(end, 0x06054b50);
    put16(end, 0);
    put16(end, 0);
    // With ZIP64 all the counts and offsets here hold their maxima, even those that would fit:
    // 70000 entries give 0xFFFF here and 70000 in the record above.
    put16(end, zip64 ? kMax16 : static_cast<std::uint16_t>(entries));
    put16(end, zip64 ? kMax16 : static_cast<std::uint16_t>(entries));
    put32(end, zip64 ? kMax32 : static_cast<std::uint32_t>(directorySize));
    put32(end, zip64 ? kMax32 : static_cast<std::uint32_t>(directoryOffset));
    put16(end, 0);
    return put(end);
}

std::optional<std::string> writeZip(const std::vector<std::pair<std::string, std::string>>& files) {
    StringOutput output;
    {
        // zip refers to output, so its scope ends before the bytes are moved out.
        ZipWriter zip(output);
        for (const auto& [name, content] : files) {
            if (!zip.startEntry(name) || !zip.entry().write(content) || !zip.finishEntry()) {
                return std::nullopt;
            }
        }
        if (!zip.finish()) {
            return std::nullopt;
        }
    }
    return std::move(output.bytes);
}
