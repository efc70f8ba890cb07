#pragma once

#include "fileSystem.h"

#include <functional>
#include <string_view>

// A file system for tests: passes every call on to another one (the system's own by default),
// counting them, and makes the failingCall-th of them (from 1; 0 for none) fail as an I/O error
// would, without passing it on.
class FailingFileSystem final : public FileSystem {
public:
    explicit FailingFileSystem(int failingCall = 0, FileSystem& passedTo = systemFileSystem());

    // Counts from none again; the failingCall-th call from now fails (0: none).
    void failFromNow(int call) {
        calls = 0;
        failingCall = call;
    }

    int callsMade() const { return calls; }
    bool failed() const { return failingCall > 0 && calls >= failingCall; }

    // Answers as a file system without unnamed files does.
    bool withoutUnnamedFiles = false;
    // Called with the call's name before each call is counted, failing or not.
    std::function<void(std::string_view call)> beforeEachCall;

    SystemError lastError() const override;
    FileHandle openForReading(const std::string& path) override;
    std::optional<OpenFileInfo> describe(const FileHandle& file) override;
    std::optional<std::size_t> readSome(const FileHandle& file, char* buffer,
                                        std::size_t size) override;
    std::optional<std::string> resolveLinks(const std::string& path) override;
    std::optional<PathAttributes> attributesOf(const std::string& path) override;
    bool isWritable(const std::string& path) override;
    FileHandle createUnnamedFileBeside(const std::string& target) override;
    FileHandle createNamedFileBeside(const std::string& target, std::string& createdPath) override;
    bool giveOwnerOf(const FileHandle& file, const PathAttributes& replaced) override;
    bool writeAll(const FileHandle& file, std::string_view bytes) override;
    bool grantAccess(const FileHandle& file,
                     const std::optional<PathAttributes>& replaced) override;
    bool flushToDisk(const FileHandle& file) override;
    bool nameFile(const FileHandle& file, const std::string& target,
                  std::string& namedPath) override;
    bool closeFile(FileHandle& file) override;
    bool replaceFile(const std::string& source, const std::string& target) override;
    bool renameWithoutReplacing(const std::string& source, const std::string& target) override;
    bool syncFolderOf(const std::string& path) override;
    bool removeFile(const std::string& path) override;
    std::optional<std::vector<std::string>> namesInFolderOf(const std::string& path,
                                                            const std::string& prefix) override;
    // These two cannot fail, and are passed on uncounted.
    TemporaryOwner currentOwner() override;
    bool processRuns(std::uint32_t process) override;

private:
    FileSystem& passedTo;
    int failingCall;
    int calls = 0;
    std::optional<SystemError> ownError; // the reason of a failure made here, not passed on

    // Counts the call; true when it is to fail.
    bool fails(std::string_view call);
};
