#pragma once

#include "fileSystem.h"
#include "mainUnit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How a load or a save of a test file ended, and why it failed.
struct TestFileResult {
    enum class Outcome {
        Done,           // loaded, or saved
        CannotRead,     // missing, unreadable, or not a regular file
        NotATestFile,   // another kind of file, or another format version
        TooLarge,       // beyond kMaxTestFileSize
        Damaged,        // ends inside an item, or items out of order
        OutOfMemory,    // the test it holds does not fit in memory
        Unstorable,     // a text of the test the file cannot hold; nothing was written
        CannotWrite,    // the system refused to write the file; the old one is as it was,
                        // unless replacedAnyway
        TooLargeToSave, // its file would be beyond kMaxTestFileSize; nothing was written
    };

    Outcome outcome = Outcome::Done;
    std::optional<UnstorableText> unstorable; // for Unstorable
    std::optional<SystemError> systemError;   // for CannotRead and CannotWrite
    std::uint64_t fileSize = 0;               // for TooLargeToSave: the bytes it would take
    // For CannotWrite: the new file has taken the old one's place all the same; only the flush
    // of its folder failed, so the replacement may not survive a power loss.
    bool replacedAnyway = false;

    bool succeeded() const { return outcome == Outcome::Done; }
};

// The reader's own message about a file it refused (shown with kErrorCaption); empty when the
// outcome has none.
std::string_view readersMessage(const TestFileResult& result);

// Saves and loads a test file as a whole, through a file system; the system's own by default.
class TestFileStorage {
public:
    explicit TestFileStorage(FileSystem& fileSystem = systemFileSystem());

    // Copies each variant's Checked into Right, then writes the test to its FileName. The old
    // file is replaced only once the new one is complete on disk; a test whose file no reader
    // would take is refused before anything is written.
    TestFileResult save(clsTestCase& test);
    // Reads the test's FileName and appends its questions; on any failure the test is unchanged.
    // The bytes read go to bytesRead, if given, when the load succeeds: what the test came from,
    // not what a second read of the path might find.
    TestFileResult load(clsTestCase& test, std::string* bytesRead = nullptr);

private:
    FileSystem& fileSystem;
};
