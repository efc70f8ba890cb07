// Saving and loading a test file as a whole, through the file-system seam.

#include "testFileStorage.h"

#include "testFile.h"
#include "wholeFileIo.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

using Outcome = TestFileResult::Outcome;

TestFileResult failed(Outcome outcome, std::optional<SystemError> error = std::nullopt) {
    TestFileResult result;
    result.outcome = outcome;
    result.systemError = error;
    return result;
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
    case Outcome::TooLargeToSave:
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
    // Counted before it is written, so that a test too large for its file costs no copy of it.
    const std::uint64_t size = testFileSize(test);
    const std::optional<std::string> bytes =
        size <= kMaxTestFileSize ? encodeTestFile(test) : std::nullopt;
    if (!bytes) {
        TestFileResult result;
        if ((result.unstorable = test.FindUnstorableText())) {
            result.outcome = Outcome::Unstorable;
        } else {
            result.outcome = Outcome::TooLargeToSave;
            result.fileSize = size;
        }
        return result;
    }
    bool replaced = false;
    if (std::optional<SystemError> error =
            writeWholeFile(fileSystem, test.FileName, *bytes, &replaced)) {
        TestFileResult result = failed(Outcome::CannotWrite, error);
        result.replacedAnyway = replaced;
        return result;
    }
    return {};
}

TestFileResult TestFileStorage::load(clsTestCase& test, std::string* bytesRead) {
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
            if (bytesRead != nullptr) {
                *bytesRead = std::move(bytes);
            }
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
