#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The file-system calls that saving and loading a test file make, behind one interface: the
// system's own implementation (fileSystemPosix.cpp or fileSystemWindows.cpp) in the programs,
// a double in the tests that makes the N-th call fail and checks what is left on disk.
// Paths are UTF-8. Each call reports failure by its result, the reason by lastError(), and
// never throws. A file system is used from one thread at a time, as lastError() is its state.

// An open file; closed, without a check, when it goes out of scope. Code that must know whether
// the close succeeded calls FileSystem::closeFile.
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

// Why the system refused a call, in the terms a message to the user needs.
struct SystemError {
    enum class Kind {
        NoSpace,
        QuotaExceeded,
        NoAccess,
        ReadOnly,
        FileTooLarge,
        NotFound,     // the folder, or a folder on the way to it
        FileNotFound, // the file, in a folder that is there
        NameTooLong,
        NotAFile,
        InUse,
        DeviceError,
        DeviceGone,
        OutOfMemory,
        Unsupported,
        Other,
    };
    Kind kind = Kind::Other;
    std::int64_t code = 0; // errno, or the Windows error code; 0 when the storage found the fault
};

enum class PathKind { Missing, RegularFile, Other };

// What is at a path, and what a save carries over to the file that replaces it.
struct PathAttributes {
    PathKind kind = PathKind::Missing;
    std::uint32_t permissions = 0;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
};

// Who makes a temporary file, as its name records it (temporaryName.h): the host, and the
// process there.
struct TemporaryOwner {
    std::string host;
    std::uint32_t process = 0;
};

struct OpenFileInfo {
    std::uint64_t size = 0; // as reported: a hint, not a promise
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The reason of the last call that failed.
    virtual SystemError lastError() const = 0;

    // Reading. Only a regular file is opened, and opening never blocks: what is at the path is
    // checked after it is found and before it is opened, so nothing can be swapped in between.
    virtual FileHandle openForReading(const std::string& path) = 0;
    virtual std::optional<OpenFileInfo> describe(const FileHandle& file) = 0;
    // Bytes read into buffer, 0 at the end of the file.
    virtual std::optional<std::size_t> readSome(const FileHandle& file, char* buffer,
                                                std::size_t size) = 0;

    // Writing.
    // The path a save really replaces: symbolic links followed, so that a link stays a link.
    virtual std::optional<std::string> resolveLinks(const std::string& path) = 0;
    // Follows links; a missing path is an answer (Missing), not a failure.
    virtual std::optional<PathAttributes> attributesOf(const std::string& path) = 0;
    virtual bool isWritable(const std::string& path) = 0;
    // A new file with no name in the folder of target, so that nothing is left behind if the
    // program dies; fails with Unsupported where the system or the file system has none.
    virtual FileHandle createUnnamedFileBeside(const std::string& target) = 0;
    // A new empty file with a name of its own in the folder of target.
    virtual FileHandle createNamedFileBeside(const std::string& target,
                                             std::string& createdPath) = 0;
    // New files are open to their owner alone until grantAccess.
    virtual bool giveOwnerOf(const FileHandle& file, const PathAttributes& replaced) = 0;
    virtual bool writeAll(const FileHandle& file, std::string_view bytes) = 0;
    // The access of the file replaced, or that of any new file in the folder when there is none.
    virtual bool grantAccess(const FileHandle& file,
                             const std::optional<PathAttributes>& replaced) = 0;
    virtual bool flushToDisk(const FileHandle& file) = 0;
    // Gives an unnamed file a name of its own beside target.
    virtual bool nameFile(const FileHandle& file, const std::string& target,
                          std::string& namedPath) = 0;
    virtual bool closeFile(FileHandle& file) = 0;
    // Puts source in target's place in one step; fails rather than copy (another device).
    virtual bool replaceFile(const std::string& source, const std::string& target) = 0;
    // Gives source the name target in one step, and fails rather than replace a file already
    // there; where the file system cannot refuse (some network shares), a plain rename.
    virtual bool renameWithoutReplacing(const std::string& source, const std::string& target) = 0;
    virtual bool syncFolderOf(const std::string& path) = 0;
    virtual bool removeFile(const std::string& path) = 0;

    // Clearing away the named temporary files of saves that died half-way.
    // The names (without the folder) of the entries in path's folder that begin with prefix.
    virtual std::optional<std::vector<std::string>> namesInFolderOf(const std::string& path,
                                                                    const std::string& prefix) = 0;
    // This host and this process.
    virtual TemporaryOwner currentOwner() = 0;
    // Whether a process of this host with that id runs; yes when the system cannot tell.
    virtual bool processRuns(std::uint32_t process) = 0;
};

// The file system of the system the program runs on.
FileSystem& systemFileSystem();
