// Saving and loading a test file as a whole, through the file-system seam.

#include "fileSystem.h"
#include "mainUnit.h"
#include "messages.h"
#include "testFile.h"

#include <algorithm>

namespace {

// A file being written under a name of its own; removed unless it has taken the target's place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target)
        : handle(fileSystem::createFileBeside(target, path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path.empty()) {
            handle = FileHandle(); // closed before removal, which some systems need
            fileSystem::removeFile(path);
        }
    }

    bool created() const { return handle.isOpen(); }
    const FileHandle& file() const { return handle; }
    FileHandle& file() { return handle; }

    bool moveTo(const std::string& target) {
        if (!fileSystem::replaceFile(path, target)) {
            return false;
        }
        path.clear();
        return true;
    }

private:
    std::string path;
    FileHandle handle;
};

// The old file stays as it was until the new one is complete on disk, then the new one takes its
// place in one step: whatever fails, one of the two is there, whole.
bool writeWholeFile(const std::string& fileName, std::string_view bytes) {
    const std::optional<std::string> target = fileSystem::resolveLinks(fileName);
    if (!target) {
        return false;
    }
    const std::optional<PathAttributes> existing = fileSystem::attributesOf(*target);
    if (!existing || existing->kind == PathKind::Other) {
        return false;
    }
    const bool replacing = existing->kind == PathKind::RegularFile;
    // A file its owner has made read-only is not ours to replace.
    if (replacing && !fileSystem::isWritable(*target)) {
        return false;
    }
    TemporaryFile temporary(*target);
    if (!temporary.created()) {
        return false;
    }
    if (replacing && !fileSystem::copyOwnerAndPermissions(temporary.file(), *existing)) {
        return false;
    }
    if (!fileSystem::writeAll(temporary.file(), bytes) ||
        !fileSystem::flushToDisk(temporary.file()) || !fileSystem::closeFile(temporary.file())) {
        return false;
    }
    if (!temporary.moveTo(*target)) {
        return false;
    }
    // The new file is in place; without the folder on disk the replacement may not survive a
    // power loss, so the caller hears of it.
    return fileSystem::syncFolderOf(*target);
}

enum class ReadOutcome { Read, CannotRead, NotATestFile, TooLarge };

bool readUpTo(const FileHandle& file, std::string& bytes, std::size_t limit) {
    while (bytes.size() < limit) {
        const std::size_t filled = bytes.size();
        bytes.resize(limit);
        const std::optional<std::size_t> read =
            fileSystem::readSome(file, bytes.data() + filled, limit - filled);
        bytes.resize(filled + read.value_or(0));
        if (!read) {
            return false;
        }
        if (*read == 0) {
            break;
        }
    }
    return true;
}

// Reads the signature before anything else, and never more than the size cap and one byte
// whatever size the file claims: a foreign or endless file costs no more than that.
ReadOutcome readWholeFile(const std::string& fileName, std::string& bytes) {
    // Pipes and devices are refused before they are opened, so nothing can block.
    const std::optional<PathAttributes> attributes = fileSystem::attributesOf(fileName);
    if (!attributes || attributes->kind != PathKind::RegularFile) {
        return ReadOutcome::CannotRead;
    }
    const FileHandle file = fileSystem::openForReading(fileName);
    if (!file.isOpen()) {
        return ReadOutcome::CannotRead;
    }
    const std::optional<OpenFileInfo> info = fileSystem::describe(file);
    if (!info || !info->regular) {
        return ReadOutcome::CannotRead;
    }
    if (!readUpTo(file, bytes, kSignatureItemSize)) {
        return ReadOutcome::CannotRead;
    }
    if (!signatureShift(bytes)) {
        return ReadOutcome::NotATestFile;
    }
    constexpr std::size_t kChunk = 64 * 1024;
    constexpr std::size_t kLimit = kMaxTestFileSize + 1;
    const std::size_t expected =
        static_cast<std::size_t>(std::min<std::uint64_t>(info->size, kMaxTestFileSize));
    std::size_t limit = std::max(expected + 1, bytes.size() + kChunk);
    for (;;) {
        limit = std::min(limit, kLimit);
        if (!readUpTo(file, bytes, limit)) {
            return ReadOutcome::CannotRead;
        }
        if (bytes.size() < limit) {
            break;
        }
        if (bytes.size() >= kLimit) {
            return ReadOutcome::TooLarge;
        }
        limit = bytes.size() + std::max(kChunk, bytes.size() / 2);
    }
    return ReadOutcome::Read;
}

} // namespace

bool clsTestCase::SaveToFile() {
    // The tick of the editor decides both flags of a saved variant.
    for (const auto& unit : Units) {
        for (const auto& variant : unit->Variants) {
            variant->Right = variant->Checked;
        }
    }
    const std::optional<std::string> bytes = encodeTestFile(*this);
    if (!bytes) {
        return false;
    }
    return writeWholeFile(FileName, *bytes);
}

bool clsTestCase::LoadFromFile() {
    std::string bytes;
    switch (readWholeFile(FileName, bytes)) {
    case ReadOutcome::Read:
        break;
    case ReadOutcome::CannotRead:
        return false;
    case ReadOutcome::NotATestFile:
        showModelMessage(kNotATestFileMessage, kErrorCaption);
        return false;
    case ReadOutcome::TooLarge:
        showModelMessage(kTooLargeTestFileMessage, kErrorCaption);
        return false;
    }
    switch (parseTestFile(bytes, *this)) {
    case ParseOutcome::Loaded:
        return true;
    case ParseOutcome::NotATestFile:
        showModelMessage(kNotATestFileMessage, kErrorCaption);
        return false;
    case ParseOutcome::Damaged:
        showModelMessage(kDamagedTestFileMessage, kErrorCaption);
        return false;
    }
    return false;
}
