/*
 * Makes the system calls behind loading and saving a file, as one set of functions with a Windows
 * and a POSIX body, of which one is compiled. Each function in namespace fileSystem first asks
 * injectedFailure() whether a test wants this call to fail, so the order of the calls decides
 * which one a given number hits. FileSystemFault switches that counting on and off through one
 * static state shared by the whole process. createFileBeside puts the new file in the target's own
 * folder, so that replaceFile can move it into place by a rename, which syncFolderOf makes durable
 * on POSIX.
 */
#include "fileSystem.h"

#include <chrono>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// While active is false, calls are neither counted nor failed. Calls are numbered from 1, so a
// failingCall of 0 counts them without failing one.
struct FaultState {
    bool active = false;
    int calls = 0;
    int failingCall = 0;
};

// A static inside the function is built on first use, so it is ready whichever source file asks
// first. Nothing locks it: calls that are being counted must stay on one thread.
FaultState& faultState() {
    static FaultState state;
    return state;
}

// Counts the call and tells whether it is the one a test wants to fail.
bool injectedFailure() {
    FaultState& state = faultState();
    if (!state.active) {
        return false;
    }
    // Only the exact number fails. With failingCall 3, calls 1 and 2 go through, call 3 fails and
    // call 4 goes through again, so cleanup after the failure really runs.
    if (++state.calls != state.failingCall) {
        return false;
    }
#ifdef _WIN32
    // The system's own error value is set as a refused call would set it, so a caller that reads
    // it after the failure finds a reason.
    SetLastError(ERROR_WRITE_FAULT);
#else
    errno = EIO;
#endif
    return true;
}

struct SplitPath {
    std::string folderPrefix; // up to and including the last separator; empty for a bare name
    std::string name;
};

// Splits after the last separator, which stays with the folder, so that prefix + name gives the
// path back. "/tmp/a.txt" becomes "/tmp/" and "a.txt"; "/a" becomes "/" and "a".
SplitPath splitPath(const std::string& path) {
#ifdef _WIN32
    const std::size_t separator = path.find_last_of("\\/");
#else
    const std::size_t separator = path.find_last_of('/');
#endif
    if (separator == std::string::npos) {
        return {std::string(), path};
    }
    return {path.substr(0, separator + 1), path.substr(separator + 1)};
}

// A hidden name beside the target. The target's name is cut (never inside a UTF-8 sequence)
// so that the temporary name stays within the file system's limit on names.
std::string temporaryNameFor(const std::string& target, unsigned attempt) {
    // For "/tmp/a.txt" with ticks 1234567890123, attempt 0 gives "/tmp/.a.txt.567890123.tmp" and
    // attempt 1 gives "/tmp/.a.txt.567898042.tmp".
    SplitPath parts = splitPath(target);
    constexpr std::size_t kKeptNameBytes = 100;
    if (parts.name.size() > kKeptNameBytes) {
        std::size_t cut = kKeptNameBytes;
        // Bytes of the form 10xxxxxx continue a character, so the cut moves back to the byte that
        // starts one. If a two-byte character lies at 99 and 100, the cut becomes 99 and the
        // character is dropped whole.
        while (cut > 0 && (static_cast<unsigned char>(parts.name[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        parts.name.resize(cut);
    }
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    // The attempt is part of the sum so that a retry gets another name even if the clock has not
    // moved. The remainder keeps the number to nine digits, so the name takes at most 115 bytes.
    const auto unique = static_cast<unsigned long long>(ticks) + attempt * 7919ULL;
    return parts.folderPrefix + "." + parts.name + "." + std::to_string(unique % 1000000000ULL) +
           ".tmp";
}

// Bounds the search for a free name, so that createFileBeside ends even if the names tried are all
// taken.
constexpr unsigned kTemporaryNameAttempts = 100;

} // namespace

FileHandle::FileHandle(FileHandle&& other) noexcept : native(other.release()) {}

// The old handle goes to a local that closes it at the end of the block, after native has been
// overwritten. Without the self check, an assignment to itself would close the file it is meant to
// keep.
FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        FileHandle closing(native);
        native = other.release();
    }
    return *this;
}

// Leaves kInvalid behind, which is what stops the destructor of a moved-from or closed handle from
// closing the same file twice.
std::intptr_t FileHandle::release() {
    return std::exchange(native, kInvalid);
}

// Starts the count afresh at zero. The state is shared, so only one of these can be in force at a
// time.
FileSystemFault::FileSystemFault(int failingCall) : failingCall(failingCall) {
    faultState() = FaultState{true, 0, failingCall};
}

FileSystemFault::~FileSystemFault() {
    faultState() = FaultState{};
}

// Has to be read while the object lives, since the destructor resets the count.
int FileSystemFault::callsMade() const {
    return faultState().calls;
}

#ifdef _WIN32

namespace {

// Converts in two passes, the first only to learn the length. An empty path or malformed UTF-8
// gives length 0 and so an empty string, which the system calls then refuse.
std::wstring widePath(const std::string& path) {
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                           static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) {
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                            static_cast<int>(path.size()), wide.data(), length);
    }
    return wide;
}

HANDLE handleOf(const FileHandle& file) {
    return reinterpret_cast<HANDLE>(file.nativeHandle());
}

// CreateFileW reports failure as INVALID_HANDLE_VALUE, not as null, so that is the value to turn
// into a closed FileHandle.
FileHandle adopt(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? FileHandle()
                                          : FileHandle(reinterpret_cast<std::intptr_t>(handle));
}

} // namespace

FileHandle::~FileHandle() {
    if (isOpen()) {
        CloseHandle(handleOf(*this));
    }
}

namespace fileSystem {

// Links are not followed here: the path comes back unchanged. The call still counts for
// injectedFailure(), as its POSIX counterpart does.
std::optional<std::string> resolveLinks(const std::string& path) {
    if (injectedFailure()) {
        return std::nullopt;
    }
    return path;
}

std::optional<PathAttributes> attributesOf(const std::string& path) {
    if (injectedFailure()) {
        return std::nullopt;
    }
    const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
    PathAttributes result;
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // A file or folder that is not there is an answer: the result goes back with its default
        // kind, Missing. Other errors give nullopt, so that "cannot tell" is not taken for
        // "nothing there".
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return result;
        }
        return std::nullopt;
    }
    const DWORD notAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
    result.kind = (attributes & notAFile) ? PathKind::Other : PathKind::RegularFile;
    return result;
}

// Looks at the read-only attribute alone, so true does not promise that access rights will let a
// write through.
bool isWritable(const std::string& path) {
    if (injectedFailure()) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY);
}

FileHandle openForReading(const std::string& path) {
    if (injectedFailure()) {
        return {};
    }
    // While the handle is open, others may open the file for reading but not for writing or
    // deleting.
    return adopt(CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::optional<OpenFileInfo> describe(const FileHandle& file) {
    if (injectedFailure()) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION information;
    // The type is asked first, so pipes and consoles go no further. They get a default
    // OpenFileInfo; nullopt comes only from an injected failure.
    if (GetFileType(handleOf(file)) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(handleOf(file), &information)) {
        return OpenFileInfo{};
    }
    OpenFileInfo result;
    result.regular = !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301.
    result.size = (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
    return result;
}

std::optional<std::size_t> readSome(const FileHandle& file, char* buffer, std::size_t size) {
    if (injectedFailure()) {
        return std::nullopt;
    }
    DWORD read = 0;
    // ReadFile takes a 32-bit count, and a plain cast would turn a size of exactly 4 GiB into 0.
    // The cap may make a read shorter than asked for, so callers must go on until they get 0.
    const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (!ReadFile(handleOf(file), buffer, wanted, &read, nullptr)) {
        return std::nullopt;
    }
    return read;
}

FileHandle createFileBeside(const std::string& target, std::string& createdPath) {
    if (injectedFailure()) {
        return {};
    }
    for (unsigned attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const std::string candidate = temporaryNameFor(target, attempt);
        // CREATE_NEW refuses an existing name, so nobody's file is overwritten. Share mode 0 keeps
        // others from opening the file until it is closed.
        HANDLE handle = CreateFileW(widePath(candidate).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            createdPath = candidate;
            return adopt(handle);
        }
        // Only a taken name is worth another attempt; a missing folder or refused access would
        // fail the same way each time.
        if (GetLastError() != ERROR_FILE_EXISTS) {
            return {};
        }
    }
    return {};
}

// The new file takes the folder's inherited access rights, as any new file there would.
bool copyOwnerAndPermissions(const FileHandle&, const PathAttributes&) {
    return !injectedFailure();
}

bool writeAll(const FileHandle& file, std::string_view bytes) {
    if (injectedFailure()) {
        return false;
    }
    // Goes on until nothing is left: 3 GiB take at least three rounds of at most 1 GiB. A write of
    // 0 bytes counts as failure, or the loop might never end.
    while (!bytes.empty()) {
        const DWORD chunk =
            bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(handleOf(file), bytes.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool flushToDisk(const FileHandle& file) {
    return !injectedFailure() && FlushFileBuffers(handleOf(file));
}

// An injected failure leaves the handle owned, so the destructor still closes it. Otherwise it is
// released first, and the destructor has nothing left to close.
bool closeFile(FileHandle& file) {
    if (injectedFailure()) {
        return false;
    }
    return CloseHandle(reinterpret_cast<HANDLE>(file.release()));
}

// Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy,
// which could leave a half-written target.
bool replaceFile(const std::string& source, const std::string& target) {
    return !injectedFailure() && MoveFileExW(widePath(source).c_str(), widePath(target).c_str(),
                                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// MOVEFILE_WRITE_THROUGH has already made the replacement durable.
bool syncFolderOf(const std::string&) {
    return !injectedFailure();
}

bool removeFile(const std::string& path) {
    return !injectedFailure() && DeleteFileW(widePath(path).c_str());
}

} // namespace fileSystem

#else

namespace {

int descriptorOf(const FileHandle& file) {
    return static_cast<int>(file.nativeHandle());
}

// "/a/b.txt" gives "/a". A bare name gives ".", and "/b.txt" keeps "/", because dropping its only
// character would leave an empty path.
std::string folderOf(const std::string& path) {
    std::string folder = splitPath(path).folderPrefix;
    if (folder.empty()) {
        return ".";
    }
    if (folder.size() > 1) {
        folder.pop_back();
    }
    return folder;
}

// Repeats a call that a signal broke off before it did anything. It fits calls that return -1 and
// set errno, and that may be made twice without harm.
template <typename Call> auto retryOnInterrupt(Call call) {
    decltype(call()) result;
    do {
        result = call();
    } while (result == -1 && errno == EINTR);
    return result;
}

constexpr int kMaxLinkHops = 40;

} // namespace

FileHandle::~FileHandle() {
    if (isOpen()) {
        ::close(descriptorOf(*this));
    }
}

namespace fileSystem {

std::optional<std::string> resolveLinks(const std::string& path) {
    if (injectedFailure()) {
        return std::nullopt;
    }
    std::string current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0) {
            // Nothing there yet (a new file, or a dangling link's target): save to this path.
            return errno == ENOENT ? std::optional<std::string>(current) : std::nullopt;
        }
        if (!S_ISLNK(status.st_mode)) {
            return current;
        }
        // One byte more than the reported length, so that a link that has grown since lstat fills
        // the buffer and is noticed below instead of being used cut short.
        std::string link(static_cast<std::size_t>(status.st_size) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) {
            return std::nullopt;
        }
        link.resize(static_cast<std::size_t>(length));
        // A relative link is relative to the folder that holds it.
        current = link.front() == '/' ? link : splitPath(current).folderPrefix + link;
    }
    // Reached after 40 links in a row, which most likely form a circle. A chain of 39 links that
    // ends in a file still resolves.
    errno = ELOOP;
    return std::nullopt;
}

std::optional<PathAttributes> attributesOf(const std::string& path) {
    if (injectedFailure()) {
        return std::nullopt;
    }
    struct stat status {};
    PathAttributes result;
    // stat follows links, so kind, permissions and owner are those of the file at the end of the
    // link.
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            return result;
        }
        return std::nullopt;
    }
    result.kind = S_ISREG(status.st_mode) ? PathKind::RegularFile : PathKind::Other;
    result.permissions = status.st_mode & 07777;
    result.owner = status.st_uid;
    result.group = status.st_gid;
    return result;
}

bool isWritable(const std::string& path) {
    return !injectedFailure() && ::access(path.c_str(), W_OK) == 0;
}

FileHandle openForReading(const std::string& path) {
    if (injectedFailure()) {
        return {};
    }
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a pipe, and O_NOCTTY
    // keeps a terminal from becoming the controlling one. describe() then tells whether the file
    // is regular.
    const int descriptor = retryOnInterrupt(
        [&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
    return descriptor < 0 ? FileHandle() : FileHandle(descriptor);
}

std::optional<OpenFileInfo> describe(const FileHandle& file) {
    if (injectedFailure()) {
        return std::nullopt;
    }
    // Asks about the descriptor, not the path, so the answer holds for the opened file even if the
    // path now leads elsewhere.
    struct stat status {};
    if (::fstat(descriptorOf(file), &status) != 0) {
        return std::nullopt;
    }
    OpenFileInfo result;
    result.regular = S_ISREG(status.st_mode);
    result.size = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    return result;
}

std::optional<std::size_t> readSome(const FileHandle& file, char* buffer, std::size_t size) {
    if (injectedFailure()) {
        return std::nullopt;
    }
    const ssize_t read = retryOnInterrupt([&] { return ::read(descriptorOf(file), buffer, size); });
    if (read < 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(read);
}

FileHandle createFileBeside(const std::string& target, std::string& createdPath) {
    if (injectedFailure()) {
        return {};
    }
    for (unsigned attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        // O_EXCL below makes the check for a taken name and the creation one step, and it also
        // refuses a symbolic link at that name.
        const std::string candidate = temporaryNameFor(target, attempt);
        // 0666 less the umask: the permissions any new file gets here.
        const int descriptor = retryOnInterrupt([&] {
            return ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        });
        if (descriptor >= 0) {
            createdPath = candidate;
            return FileHandle(descriptor);
        }
        if (errno != EEXIST) {
            return {};
        }
    }
    return {};
}

bool copyOwnerAndPermissions(const FileHandle& file, const PathAttributes& from) {
    if (injectedFailure()) {
        return false;
    }
    const int descriptor = descriptorOf(file);
    // Only a privileged user may give a file away; a member of the old file's group may still
    // give it that group. Where neither is allowed the new file stays ours.
    if (::fchown(descriptor, from.owner, from.group) != 0) {
        if (errno != EPERM) {
            return false;
        }
        if (::fchown(descriptor, static_cast<uid_t>(-1), from.group) != 0 && errno != EPERM) {
            return false;
        }
    }
    // Done after fchown, which may clear mode bits. The mask drops the setuid, setgid and sticky
    // bits: 04755 becomes 0755.
    return ::fchmod(descriptor, from.permissions & 0777) == 0;
}

bool writeAll(const FileHandle& file, std::string_view bytes) {
    if (injectedFailure()) {
        return false;
    }
    while (!bytes.empty()) {
        // write may take only part of the bytes, so the view moves on by what was really written.
        const ssize_t written = retryOnInterrupt(
            [&] { return ::write(descriptorOf(file), bytes.data(), bytes.size()); });
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool flushToDisk(const FileHandle& file) {
    return !injectedFailure() && ::fsync(descriptorOf(file)) == 0;
}

bool closeFile(FileHandle& file) {
    if (injectedFailure()) {
        return false;
    }
    // No retry on EINTR: the descriptor is released either way.
    return ::close(static_cast<int>(file.release())) == 0;
}

// rename swaps the name in one step: others see the old file or the new one. It fails across file
// systems.
bool replaceFile(const std::string& source, const std::string& target) {
    return !injectedFailure() && ::rename(source.c_str(), target.c_str()) == 0;
}

bool syncFolderOf(const std::string& path) {
    if (injectedFailure()) {
        return false;
    }
    const std::string folder = folderOf(path);
    const int descriptor = retryOnInterrupt(
        [&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (descriptor < 0) {
        return false;
    }
    // The result is kept before the close, so the descriptor is closed even when fsync failed.
    const bool synced = ::fsync(descriptor) == 0;
    return ::close(descriptor) == 0 && synced;
}

bool removeFile(const std::string& path) {
    return !injectedFailure() && ::unlink(path.c_str()) == 0;
}

} // namespace fileSystem

#endif
