// The file system of Linux and other POSIX systems.

#include "fileSystem.h"
#include "temporaryName.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int descriptorOf(const FileHandle& file) {
    return static_cast<int>(file.nativeHandle());
}

// A failed open becomes a closed handle. Moving or destroying a closed handle makes no system
// call, so errno still holds the reason when the caller looks at it.
FileHandle adopt(int descriptor) {
    return descriptor < 0 ? FileHandle() : FileHandle(descriptor);
}

// The result can be passed to open or stat as it is: "/a/b.txt" gives "/a", a bare name gives ".",
// and "/b.txt" gives "/", whose only character must stay.
std::string folderOf(const std::string& path) {
    std::string folder = splitPath(path, false).folderPrefix;
    if (folder.empty()) {
        return ".";
    }
    if (folder.size() > 1) {
        folder.pop_back();
    }
    return folder;
}

// Calls again for as long as a signal interrupts. errno is looked at only after -1, since a
// successful call leaves an old value in it.
template <typename Call> auto retryOnInterrupt(Call call) {
    decltype(call()) result;
    do {
        result = call();
    } while (result == -1 && errno == EINTR);
    return result;
}

// The path through which a descriptor's file can be opened or linked again.
std::string pathOfDescriptor(int descriptor) {
    return "/proc/self/fd/" + std::to_string(descriptor);
}

// Several codes share a kind where the user would be told the same. ENOENT counts as a missing
// folder here; failToFind is what picks out a missing file.
SystemError::Kind kindOf(int code) {
    using Kind = SystemError::Kind;
    switch (code) {
    case ENOSPC:
        return Kind::NoSpace;
    case EDQUOT:
        return Kind::QuotaExceeded;
    case EACCES:
    case EPERM:
        return Kind::NoAccess;
    case EROFS:
        return Kind::ReadOnly;
    case EFBIG:
        return Kind::FileTooLarge;
    case ENOENT:
    case ENOTDIR:
        return Kind::NotFound;
    case ENAMETOOLONG:
        return Kind::NameTooLong;
    case EISDIR:
        return Kind::NotAFile;
    case EBUSY:
    case ETXTBSY:
        return Kind::InUse;
    case EIO:
        return Kind::DeviceError;
    case ENODEV:
    case ENXIO:
        return Kind::DeviceGone;
    case ENOMEM:
        return Kind::OutOfMemory;
    case EOPNOTSUPP:
        return Kind::Unsupported;
    default:
        return Kind::Other;
    }
}

// The permissions a new file gets here: 0666 less the umask. Read where Linux shows the umask,
// since setting it to learn it would change it for a moment for every thread.
mode_t newFilePermissions() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            // Skips the six characters of "Umask:"; strtoul passes over the blank and reads octal.
            // A umask of 0022 gives 0666 & ~0022 = 0644.
            return 0666 & ~static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
        }
    }
    // The fallback when no such line was found: umask can only be read by setting it, so the old
    // value is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Ends resolveLinks when links point at each other in a circle.
constexpr int kMaxLinkHops = 40;

// Wraps each system call and keeps the reason of a failure in error, the only state. A new file
// starts either unnamed, to be given a name later by nameFile, or named by createNamedFileBeside;
// both begin with mode 0600, which grantAccess widens.
class PosixFileSystem final : public FileSystem {
public:
    // A call that succeeds does not clear the error, so the value means something only right after
    // a call that reported failure.
    SystemError lastError() const override { return error; }

    FileHandle openForReading(const std::string& path) override {
#ifdef O_PATH
        // Found without being opened (a pipe or a device would notice an open), checked, then
        // opened through the descriptor: the file checked is the file read.
        const FileHandle found =
            adopt(retryOnInterrupt([&] { return ::open(path.c_str(), O_PATH | O_CLOEXEC); }));
        if (!found.isOpen()) {
            failToFind(path);
            return {};
        }
        // isRegularFile has already recorded the reason, be it NotAFile or a failed fstat.
        if (!isRegularFile(found)) {
            return {};
        }
        // An O_PATH descriptor cannot be read from, so a second open is needed. found must stay
        // open until then, because the path is made from its number.
        const std::string reopened = pathOfDescriptor(descriptorOf(found));
        FileHandle file = adopt(retryOnInterrupt(
            [&] { return ::open(reopened.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC); }));
#else
        // Without O_PATH the file is opened first and checked after. O_NONBLOCK keeps the open
        // from waiting at a pipe with no writer.
        FileHandle file = adopt(retryOnInterrupt(
            [&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }));
        if (!file.isOpen()) {
            failToFind(path);
            return {};
        }
        if (!isRegularFile(file)) {
            return {};
        }
#endif
        // Catches a failed second open, for example where /proc is not mounted or the file may not
        // be read.
        if (!file.isOpen()) {
            fail();
        }
        return file;
    }

    std::optional<OpenFileInfo> describe(const FileHandle& file) override {
        struct stat status {};
        if (::fstat(descriptorOf(file), &status) != 0) {
            fail();
            return std::nullopt;
        }
        // A size that is not positive is given as 0, so that the cast cannot make a huge number of
        // a negative one.
        return OpenFileInfo{status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0};
    }

    // May return fewer bytes than asked for before the end of the file; only 0 marks the end.
    std::optional<std::size_t> readSome(const FileHandle& file, char* buffer,
                                        std::size_t size) override {
        const ssize_t read =
            retryOnInterrupt([&] { return ::read(descriptorOf(file), buffer, size); });
        if (read < 0) {
            fail();
            return std::nullopt;
        }
        return static_cast<std::size_t>(read);
    }

    // Replaces the path by what its last part links to until that is no link. If "/a/b/link" holds
    // "c.txt", the next round looks at "/a/b/c.txt".
    std::optional<std::string> resolveLinks(const std::string& path) override {
        std::string current = path;
        for (int hop = 0; hop < kMaxLinkHops; ++hop) {
            struct stat status {};
            if (::lstat(current.c_str(), &status) != 0) {
                // Nothing there yet (a new file, or a dangling link's target): save to this path.
                if (errno == ENOENT) {
                    return current;
                }
                fail();
                return std::nullopt;
            }
            if (!S_ISLNK(status.st_mode)) {
                return current;
            }
            // The spare byte shows a link that grew after lstat: readlink then fills the whole
            // buffer, and the result may be cut short.
            std::string link(static_cast<std::size_t>(status.st_size) + 1, '\0');
            const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
            if (length < 0) {
                fail();
                return std::nullopt;
            }
            if (length == 0 || static_cast<std::size_t>(length) >= link.size()) {
                fail(SystemError::Kind::Other, 0); // the link changed while it was read
                return std::nullopt;
            }
            link.resize(static_cast<std::size_t>(length));
            // A relative link is relative to the folder that holds it.
            current = link.front() == '/' ? link : splitPath(current, false).folderPrefix + link;
        }
        // A chain of 39 links ending in a file resolves; after 40 links the loop gives up. The
        // code is given outright, since no call has set errno here.
        fail(SystemError::Kind::Other, ELOOP);
        return std::nullopt;
    }

    std::optional<PathAttributes> attributesOf(const std::string& path) override {
        struct stat status {};
        PathAttributes result;
        if (::stat(path.c_str(), &status) != 0) {
            // Only ENOENT means Missing. Any other error, such as a folder that may not be
            // searched, leaves open whether a file is there and is a failure.
            if (errno == ENOENT) {
                return result;
            }
            fail();
            return std::nullopt;
        }
        result.kind = S_ISREG(status.st_mode) ? PathKind::RegularFile : PathKind::Other;
        result.permissions = status.st_mode & 07777;
        result.owner = status.st_uid;
        result.group = status.st_gid;
        return result;
    }

    bool isWritable(const std::string& path) override {
        // The pattern used throughout the class: fail() runs only when the call failed, records
        // errno and returns false, which becomes the result.
        return ::access(path.c_str(), W_OK) == 0 || fail();
    }

    FileHandle createUnnamedFileBeside(const std::string& target) override {
#ifdef O_TMPFILE
        const std::string folder = folderOf(target);
        // O_TMPFILE takes the folder, not a file name. The file vanishes when its last descriptor
        // closes unless nameFile has linked it by then.
        FileHandle file = adopt(retryOnInterrupt(
            [&] { return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600); }));
        if (file.isOpen()) {
            return file;
        }
        // A file system without unnamed files, and kernels older than them, answer so.
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
            // The kind is set by hand because kindOf would make NotAFile of EISDIR and Other of
            // EINVAL, and the caller could not tell that a named file is worth trying.
            fail(SystemError::Kind::Unsupported, errno);
        } else {
            fail();
        }
        return {};
#else
        fail(SystemError::Kind::Unsupported, 0);
        return {};
#endif
    }

    FileHandle createNamedFileBeside(const std::string& target, std::string& createdPath) override {
        const TemporaryOwner owner = currentOwner();
        for (unsigned attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
            const std::string candidate = temporaryNameFor(target, owner, attempt, false);
            FileHandle file = adopt(retryOnInterrupt([&] {
                // O_EXCL makes creation fail if the name is taken, even by a dangling link, so an
                // existing file is never opened or emptied.
                return ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            }));
            if (file.isOpen()) {
                createdPath = candidate;
                return file;
            }
            if (errno != EEXIST) {
                break;
            }
        }
        // errno is still that of the last open: the error that ended the loop, or EEXIST if every
        // attempt met a taken name.
        fail();
        return {};
    }

    bool giveOwnerOf(const FileHandle& file, const PathAttributes& replaced) override {
        const int descriptor = descriptorOf(file);
        // Only a privileged user may give a file away; a member of the old file's group may still
        // give it that group. Where neither is allowed the new file stays ours.
        if (::fchown(descriptor, replaced.owner, replaced.group) == 0) {
            return true;
        }
        if (errno != EPERM) {
            return fail();
        }
        // An owner of -1 leaves the owner as it is and changes the group alone. EPERM is accepted
        // here too, so only other errors make the call fail.
        return ::fchown(descriptor, static_cast<uid_t>(-1), replaced.group) == 0 ||
               errno == EPERM || fail();
    }

    bool writeAll(const FileHandle& file, std::string_view bytes) override {
        while (!bytes.empty()) {
            const ssize_t written = retryOnInterrupt(
                [&] { return ::write(descriptorOf(file), bytes.data(), bytes.size()); });
            if (written < 0) {
                return fail();
            }
            // A write of 0 bytes sets no errno, so the reason is given by hand; going on could
            // loop for ever.
            if (written == 0) {
                return fail(SystemError::Kind::DeviceError, 0);
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

    bool grantAccess(const FileHandle& file,
                     const std::optional<PathAttributes>& replaced) override {
        // fchmod ignores the umask, so for a new file it has to be taken off beforehand. For a
        // replaced file the mask drops setuid, setgid and sticky: 04755 becomes 0755.
        const mode_t permissions = replaced ? replaced->permissions & 0777 : newFilePermissions();
        return ::fchmod(descriptorOf(file), permissions) == 0 || fail();
    }

    bool flushToDisk(const FileHandle& file) override {
        return ::fsync(descriptorOf(file)) == 0 || fail();
    }

    bool nameFile(const FileHandle& file, const std::string& target,
                  std::string& namedPath) override {
        const std::string linked = pathOfDescriptor(descriptorOf(file));
        const TemporaryOwner owner = currentOwner();
        for (unsigned attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
            const std::string candidate = temporaryNameFor(target, owner, attempt, false);
            // The /proc path is itself a symbolic link, and AT_SYMLINK_FOLLOW makes linkat name
            // the file behind it. linkat never replaces a name, so EEXIST just leads to the next
            // candidate.
            if (::linkat(AT_FDCWD, linked.c_str(), AT_FDCWD, candidate.c_str(),
                         AT_SYMLINK_FOLLOW) == 0) {
                namedPath = candidate;
                return true;
            }
            if (errno != EEXIST) {
                break;
            }
        }
        return fail();
    }

    bool closeFile(FileHandle& file) override {
        // No retry on EINTR: the descriptor is released either way.
        return ::close(static_cast<int>(file.release())) == 0 || fail();
    }

    bool replaceFile(const std::string& source, const std::string& target) override {
        // Both names must be on one file system. Across two, rename fails with EXDEV, which kindOf
        // reports as Other.
        return ::rename(source.c_str(), target.c_str()) == 0 || fail();
    }

    bool renameWithoutReplacing(const std::string& source, const std::string& target) override {
#ifdef RENAME_NOREPLACE
        // The flag makes the check for an existing target and the rename one step, which a
        // separate look beforehand could not do.
        if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) ==
            0) {
            return true;
        }
        // Kernels and file systems without the flag (NFS, SMB mounts) refuse it so; the names
        // given here are unique, so a plain rename replaces nothing.
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
            return fail();
        }
#endif
        return ::rename(source.c_str(), target.c_str()) == 0 || fail();
    }

    bool syncFolderOf(const std::string& path) override {
        const std::string folder = folderOf(path);
        // Opened as a folder only to be synced: a rename is an entry in the folder, and syncing
        // the file does not make that durable.
        FileHandle descriptor = adopt(retryOnInterrupt(
            [&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
        if (!descriptor.isOpen() || ::fsync(descriptorOf(descriptor)) != 0) {
            return fail();
        }
        // closeFile releases the handle, so the destructor does not close it again, and a failed
        // close is reported.
        return closeFile(descriptor);
    }

    bool removeFile(const std::string& path) override {
        return ::unlink(path.c_str()) == 0 || fail();
    }

    std::optional<std::vector<std::string>> namesInFolderOf(const std::string& path,
                                                            const std::string& prefix) override {
        const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(folderOf(path).c_str()),
                                                         &::closedir);
        if (!folder) {
            fail();
            return std::nullopt;
        }
        std::vector<std::string> names;
        for (;;) {
            // readdir returns null both at the end and on an error, and only errno tells them
            // apart. It is cleared each round because other work in the loop may set it.
            errno = 0;
            const dirent* entry = ::readdir(folder.get());
            if (entry == nullptr) {
                break;
            }
            const std::string_view name = entry->d_name;
            if (name.starts_with(prefix)) {
                // The name is copied because the entry may be overwritten by the next readdir.
                names.emplace_back(name);
            }
        }
        if (errno != 0) {
            fail();
            return std::nullopt;
        }
        return names;
    }

    TemporaryOwner currentOwner() override {
        // POSIX names a host in at most 255 bytes; a longer name is cut, never left unended.
        char host[256] = {};
        // Only 255 of the 256 zeroed bytes are offered, so the last stays zero. If the call fails
        // the host is empty.
        if (::gethostname(host, sizeof host - 1) != 0) {
            host[0] = '\0';
        }
        return {host, static_cast<std::uint32_t>(::getpid())};
    }

    bool processRuns(std::uint32_t process) override {
        // 0 and negative ids would name process groups.
        if (process == 0 || process > static_cast<std::uint32_t>(INT_MAX)) {
            return false;
        }
        // EPERM: it runs, as another user.
        return ::kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH;
    }

private:
    SystemError error;

    // Records errno as the reason; false, for the caller to return.
    bool fail() {
        return fail(kindOf(errno), errno);
    }
    bool fail(SystemError::Kind kind, int code) {
        error = SystemError{kind, code};
        return false;
    }
    // As fail(), telling a missing file in a folder that is there from a missing folder, which
    // errno does not.
    bool failToFind(const std::string& path) {
        // errno is saved first, because the stat below may overwrite it.
        const int code = errno;
        struct stat folder {};
        if (code == ENOENT && ::stat(folderOf(path).c_str(), &folder) == 0 &&
            S_ISDIR(folder.st_mode)) {
            return fail(SystemError::Kind::FileNotFound, code);
        }
        return fail(kindOf(code), code);
    }

    bool isRegularFile(const FileHandle& file) {
        struct stat status {};
        if (::fstat(descriptorOf(file), &status) != 0) {
            return fail();
        }
        // fstat succeeded, so errno says nothing about the wrong type; the kind is given outright
        // with code 0.
        return S_ISREG(status.st_mode) || fail(SystemError::Kind::NotAFile, 0);
    }
};

} // namespace

// A failed close goes unnoticed here, since a handle cannot reach the error of the file system;
// closeFile is the way to learn of it.
FileHandle::~FileHandle() {
    if (isOpen()) {
        ::close(static_cast<int>(native));
    }
}

// Hands out the same object each time, so all callers share one lastError().
FileSystem& systemFileSystem() {
    static PosixFileSystem fileSystem;
    return fileSystem;
}
