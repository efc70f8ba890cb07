// Saving and loading a test file as a whole, through the file-system seam.

#include "testFileStorage.h"

#include "testFile.h"

#include <algorithm>
#include <new>

namespace {

using Outcome = TestFileResult::Outcome;

TestFileResult failed(Outcome outcome, std::optional<SystemError> error = std::nullopt) {
    TestFileResult result;
    result.outcome = outcome;
    result.systemError = error;
    return result;
}

// The file that is to replace the target: unnamed where the system can, so that nothing is left
// behind if the program dies; otherwise named, and removed unless it has taken the target's place.
class TemporaryFile {
public:
    TemporaryFile(FileSystem& fileSystem, const std::string& target) : fileSystem(fileSystem) {
        handle = fileSystem.createUnnamedFileBeside(target);
        if (!handle.isOpen() && fileSystem.lastError().kind == SystemError::Kind::Unsupported) {
            handle = fileSystem.createNamedFileBeside(target, path);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path.empty()) {
            handle = FileHandle(); // closed before removal, which some systems need
            fileSystem.removeFile(path);
        }
    }

    bool created() const { return handle.isOpen(); }
    FileHandle& file() { return handle; }

    // An unnamed file gets a name of its own only now that it is complete and on disk.
    bool name(const std::string& target) {
        return !path.empty() || fileSystem.nameFile(handle, target, path);
    }

    bool moveTo(const std::string& target) {
        if (!fileSystem.replaceFile(path, target)) {
            return false;
        }
        path.clear();
        return true;
    }

private:
    FileSystem& fileSystem;
    std::string path;
    FileHandle handle;
};

// The old file stays as it was until the new one is complete on disk, then the new one takes its
// place in one step: whatever fails, one of the two is there, whole. Nothing when it is saved.
std::optional<SystemError> writeWholeFile(FileSystem& fileSystem, const std::string& fileName,
                                          std::string_view bytes) {
    const std::optional<std::string> target = fileSystem.resolveLinks(fileName);
    if (!target) {
        return fileSystem.lastError();
    }
    const std::optional<PathAttributes> existing = fileSystem.attributesOf(*target);
    if (!existing) {
        return fileSystem.lastError();
    }
    if (existing->kind == PathKind::Other) {
        return SystemError{SystemError::Kind::NotAFile, 0};
    }
    std::optional<PathAttributes> replaced;
    if (existing->kind == PathKind::RegularFile) {
        replaced = existing;
    }
    // A file its owner has made read-only is not ours to replace.
    if (replaced && !fileSystem.isWritable(*target)) {
        return fileSystem.lastError();
    }
    TemporaryFile temporary(fileSystem, *target);
    if (!temporary.created()) {
        return fileSystem.lastError();
    }
    // Open to its owner alone until it is complete, whatever the old file allowed.
    if ((replaced && !fileSystem.giveOwnerOf(temporary.file(), *replaced)) ||
        !fileSystem.writeAll(temporary.file(), bytes) ||
        !fileSystem.grantAccess(temporary.file(), replaced) ||
        !fileSystem.flushToDisk(temporary.file()) || !temporary.name(*target) ||
        !fileSystem.closeFile(temporary.file()) || !temporary.moveTo(*target)) {
        return fileSystem.lastError();
    }
    // The new file is in place; without the folder on disk the replacement may not survive a
    // power loss, so the caller hears of it.
    if (!fileSystem.syncFolderOf(*target)) {
        return fileSystem.lastError();
    }
    return std::nullopt;
}

// Reads into bytes until it holds limit bytes or the file ends.
bool readUpTo(FileSystem& fileSystem, const FileHandle& file, std::string& bytes,
              std::size_t limit) {
    while (bytes.size() < limit) {
        const std::size_t filled = bytes.size();
        bytes.resize(limit);
        const std::optional<std::size_t> read =
            fileSystem.readSome(file, bytes.data() + filled, limit - filled);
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
TestFileResult readWholeFile(FileSystem& fileSystem, const std::string& fileName,
                             std::string& bytes) {
    const FileHandle file = fileSystem.openForReading(fileName);
    if (!file.isOpen()) {
        return failed(Outcome::CannotRead, fileSystem.lastError());
    }
    const std::optional<OpenFileInfo> info = fileSystem.describe(file);
    if (!info || !readUpTo(fileSystem, file, bytes, kSignatureItemSize)) {
        return failed(Outcome::CannotRead, fileSystem.lastError());
    }
    if (!signatureShift(bytes)) {
        return failed(Outcome::NotATestFile);
    }
    constexpr std::size_t kChunk = 64 * 1024;
    constexpr std::size_t kLimit = kMaxTestFileSize + 1;
    const std::size_t expected =
        static_cast<std::size_t>(std::min<std::uint64_t>(info->size, kMaxTestFileSize));
    std::size_t limit = std::max(expected + 1, bytes.size() + kChunk);
    for (;;) {
        limit = std::min(limit, kLimit);
        if (!readUpTo(fileSystem, file, bytes, limit)) {
            return failed(Outcome::CannotRead, fileSystem.lastError());
        }
        if (bytes.size() < limit) {
            break;
        }
        if (bytes.size() >= kLimit) {
            return failed(Outcome::TooLarge);
        }
        limit = bytes.size() + std::max(kChunk, bytes.size() / 2);
    }
    return {};
}

} // namespace

std::string_view readersMessage(const TestFileResult& result) {
    switch (result.outcome) {
    case Outcome::NotATestFile:
        return kNotATestFileMessage;
    case Outcome::TooLarge:
        return kTooLargeTestFileMessage;
    case Outcome::Damaged:
        return kDamagedTestFileMessage;
    case Outcome::OutOfMemory:
        return kOutOfMemoryMessage;
    case Outcome::Done:
    case Outcome::CannotRead:
    case Outcome::Unstorable:
    case Outcome::CannotWrite:
        break;
    }
    return {};
}

TestFileStorage::TestFileStorage(FileSystem& fileSystem) : fileSystem(fileSystem) {}

TestFileResult TestFileStorage::save(clsTestCase& test) {
    // The tick of the editor decides both flags of a saved variant.
    for (const auto& unit : test.Units) {
        for (const auto& variant : unit->Variants) {
            variant->Right = variant->Checked;
        }
    }
    const std::optional<std::string> bytes = encodeTestFile(test);
    if (!bytes) {
        TestFileResult result = failed(Outcome::Unstorable);
        result.unstorable = test.FindUnstorableText();
        return result;
    }
    if (std::optional<SystemError> error = writeWholeFile(fileSystem, test.FileName, *bytes)) {
        return failed(Outcome::CannotWrite, error);
    }
    return {};
}

TestFileResult TestFileStorage::load(clsTestCase& test) {
    // A file within the size cap can still hold more questions than memory takes; the test is
    // left as it was, as with a damaged file.
    try {
        std::string bytes;
        if (TestFileResult read = readWholeFile(fileSystem, test.FileName, bytes);
            !read.succeeded()) {
            return read;
        }
        switch (parseTestFile(bytes, test)) {
        case ParseOutcome::Loaded:
            return {};
        case ParseOutcome::NotATestFile:
            return failed(Outcome::NotATestFile);
        case ParseOutcome::Damaged:
            return failed(Outcome::Damaged);
        }
    } catch (const std::bad_alloc&) {
        return failed(Outcome::OutOfMemory);
    }
    return failed(Outcome::Damaged);
}

bool clsTestCase::SaveToFile(TestFileResult* result) {
    const TestFileResult saved = TestFileStorage().save(*this);
    if (result != nullptr) {
        *result = saved;
    }
    return saved.succeeded();
}

bool clsTestCase::LoadFromFile(TestFileResult* result) {
    const TestFileResult loaded = TestFileStorage().load(*this);
    if (result != nullptr) {
        *result = loaded;
    }
    return loaded.succeeded();
}
