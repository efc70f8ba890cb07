#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Every file-system call that saving and loading a test file make goes through the functions
// below, so that a test can make the N-th of them fail (FileSystemFault) and check what is left
// on disk. Paths are UTF-8. Each function reports failure by its result and never throws.

// An open file; closed, without a check, when it goes out of scope. Code that must know whether
// the close succeeded calls fileSystem::closeFile.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(std::intptr_t native) : native(native) {}
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();

    bool isOpen() const { return native != kInvalid; }
    std::intptr_t nativeHandle() const { return native; }
    // Gives up ownership without closing.
    std::intptr_t release();

private:
    static constexpr std::intptr_t kInvalid = -1;
    std::intptr_t native = kInvalid;
};

enum class PathKind { Missing, RegularFile, Other };

// What is at a path, and what a save carries over to the file that replaces it.
struct PathAttributes {
    PathKind kind = PathKind::Missing;
    std::uint32_t permissions = 0;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
};

struct OpenFileInfo {
    bool regular = false;
    std::uint64_t size = 0; // as reported: a hint, not a promise
};

namespace fileSystem {

// The path a save really replaces: symbolic links followed, so that a link stays a link.
std::optional<std::string> resolveLinks(const std::string& path);
// Follows links; a missing path is an answer (Missing), not a failure.
std::optional<PathAttributes> attributesOf(const std::string& path);
bool isWritable(const std::string& path);

// Opening never blocks, not even on a pipe.
FileHandle openForReading(const std::string& path);
std::optional<OpenFileInfo> describe(const FileHandle& file);
// Bytes read into buffer, 0 at the end of the file.
std::optional<std::size_t> readSome(const FileHandle& file, char* buffer, std::size_t size);

// A new empty file, with a name of its own, in the folder of target.
FileHandle createFileBeside(const std::string& target, std::string& createdPath);
bool copyOwnerAndPermissions(const FileHandle& file, const PathAttributes& from);
bool writeAll(const FileHandle& file, std::string_view bytes);
bool flushToDisk(const FileHandle& file);
bool closeFile(FileHandle& file);
// Puts source in target's place in one step; fails rather than copy (another device).
bool replaceFile(const std::string& source, const std::string& target);
bool syncFolderOf(const std::string& path);
bool removeFile(const std::string& path);

} // namespace fileSystem

// For tests: while alive, the failingCall-th call (counting from 1) of the functions above fails
// as an I/O error would, and every call is counted.
class FileSystemFault {
public:
    explicit FileSystemFault(int failingCall);
    ~FileSystemFault();
    FileSystemFault(const FileSystemFault&) = delete;
    FileSystemFault& operator=(const FileSystemFault&) = delete;

    int callsMade() const;
    bool failed() const { return callsMade() >= failingCall; }

private:
    int failingCall;
};
