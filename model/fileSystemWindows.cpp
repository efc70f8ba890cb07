// The file system of Windows. A new file takes the access rights its folder passes on, as any
// new file there would, so the temporary file is never more open than the file it becomes.

#include "fileSystem.h"
#include "temporaryName.h"

#include <windows.h>

namespace {

// Converts in two calls: the first, without a buffer, returns the length in UTF-16 units, and the
// second fills a string of exactly that size. The size of path is passed, so no terminating zero
// is counted; the 8 bytes of "Тест" give 4 units. An empty path or invalid UTF-8 gives length 0
// and so an empty string, never a name with replacement characters.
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

// The length -1 makes the call read up to the terminating zero and count it, so "ab" gives 3 and
// comes back as 2 bytes. A length of 1 is an empty text and 0 a failure; both return an empty
// string.
std::string utf8Of(const wchar_t* wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) {
        return {};
    }
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, narrow.data(), length, nullptr, nullptr);
    narrow.pop_back(); // the terminating zero
    return narrow;
}

HANDLE handleOf(const FileHandle& file) {
    return reinterpret_cast<HANDLE>(file.nativeHandle());
}

// CreateFileW reports failure as INVALID_HANDLE_VALUE, not as null. Turning that into an empty
// FileHandle lets callers ask isOpen(), and a real handle is closed by the destructor when a
// method returns early.
FileHandle adopt(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? FileHandle()
                                          : FileHandle(reinterpret_cast<std::intptr_t>(handle));
}

// A code without a case becomes Kind::Other. fail() stores the number beside the kind, so the
// exact code is still there for the message.
SystemError::Kind kindOf(DWORD code) {
    using Kind = SystemError::Kind;
    switch (code) {
    // NTFS reports an exceeded quota as a full disk.
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return Kind::NoSpace;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return Kind::NoAccess;
    case ERROR_WRITE_PROTECT:
        return Kind::ReadOnly;
    case ERROR_FILE_TOO_LARGE:
        return Kind::FileTooLarge;
    // Windows tells a missing file from a missing folder.
    case ERROR_FILE_NOT_FOUND:
        return Kind::FileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return Kind::NotFound;
    case ERROR_FILENAME_EXCED_RANGE:
        return Kind::NameTooLong;
    case ERROR_DIRECTORY:
        return Kind::NotAFile;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return Kind::InUse;
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
        return Kind::DeviceError;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_REMOVED:
        return Kind::DeviceGone;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return Kind::OutOfMemory;
    case ERROR_NOT_SUPPORTED:
        return Kind::Unsupported;
    default:
        return Kind::Other;
    }
}

// Reads and writes go in pieces a DWORD can count.
constexpr std::size_t kLargestPiece = 0x40000000;

// Wraps the Win32 file calls. A method that reports failure leaves the reason in error through
// fail() and returns false or an empty value. Success does not clear error, so lastError() has a
// meaning only right after a failure.
class WindowsFileSystem final : public FileSystem {
public:
    SystemError lastError() const override { return error; }

    FileHandle openForReading(const std::string& path) override {
        // FILE_SHARE_READ lets others read the file but not write to it while this handle is open.
        // If someone already has it open for writing, the call fails with ERROR_SHARING_VIOLATION,
        // which becomes Kind::InUse.
        FileHandle file =
            adopt(CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.isOpen()) {
            fail();
            return file;
        }
        // The handle tells what was opened: a disk file and not a folder, pipe or device.
        BY_HANDLE_FILE_INFORMATION information;
        // The order matters: the attribute test reads what GetFileInformationByHandle has just
        // filled in. No Windows error stands behind this refusal, hence the code 0, and the opened
        // handle is closed as file goes out of scope.
        if (GetFileType(handleOf(file)) != FILE_TYPE_DISK ||
            !GetFileInformationByHandle(handleOf(file), &information) ||
            (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            fail(SystemError::Kind::NotAFile, 0);
            return {};
        }
        return file;
    }

    std::optional<OpenFileInfo> describe(const FileHandle& file) override {
        LARGE_INTEGER size;
        if (!GetFileSizeEx(handleOf(file), &size)) {
            fail();
            return std::nullopt;
        }
        return OpenFileInfo{size.QuadPart > 0 ? static_cast<std::uint64_t>(size.QuadPart) : 0};
    }

    std::optional<std::size_t> readSome(const FileHandle& file, char* buffer,
                                        std::size_t size) override {
        DWORD read = 0;
        // On a 64-bit build a plain cast of 4 GiB to DWORD would give 0. Capped, the call asks for
        // 1 GiB, and the caller has to come back for the rest.
        const auto wanted = static_cast<DWORD>(size > kLargestPiece ? kLargestPiece : size);
        if (!ReadFile(handleOf(file), buffer, wanted, &read, nullptr)) {
            fail();
            return std::nullopt;
        }
        return read;
    }

    std::optional<std::string> resolveLinks(const std::string& path) override { return path; }

    std::optional<PathAttributes> attributesOf(const std::string& path) override {
        const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
        PathAttributes result;
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD code = GetLastError();
            // A missing file in an existing folder is an answer, not an error, so result goes back
            // with its default kind. A missing folder gives ERROR_PATH_NOT_FOUND and is reported
            // as a failure.
            if (code == ERROR_FILE_NOT_FOUND) {
                return result;
            }
            fail(kindOf(code), code);
            return std::nullopt;
        }
        const DWORD notAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
        result.kind = (attributes & notAFile) ? PathKind::Other : PathKind::RegularFile;
        return result;
    }

    // Looks at the read-only attribute alone, not at access rights, so true does not promise that
    // a write will succeed. When the attribute is set no Windows call has failed, so the error
    // code is supplied by hand.
    bool isWritable(const std::string& path) override {
        const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            return fail();
        }
        return !(attributes & FILE_ATTRIBUTE_READONLY) ||
               fail(SystemError::Kind::NoAccess, ERROR_ACCESS_DENIED);
    }

    // Refuses together with nameFile(): here a file has its name from the moment
    // createNamedFileBeside() creates it.
    FileHandle createUnnamedFileBeside(const std::string&) override {
        fail(SystemError::Kind::Unsupported, ERROR_NOT_SUPPORTED);
        return {};
    }

    FileHandle createNamedFileBeside(const std::string& target, std::string& createdPath) override {
        const TemporaryOwner owner = currentOwner();
        for (unsigned attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
            const std::string candidate = temporaryNameFor(target, owner, attempt, true);
            // CREATE_NEW checks for the name and creates the file in one step, so two programs
            // cannot end up with the same file. Share mode 0 keeps others from opening it, and
            // also blocks a move, so closeFile() has to come before replaceFile().
            FileHandle file =
                adopt(CreateFileW(widePath(candidate).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (file.isOpen()) {
                createdPath = candidate;
                return file;
            }
            // Only a taken name is worth another attempt; an error such as denied access would
            // just repeat. When the attempts run out, ERROR_FILE_EXISTS is what gets recorded.
            if (GetLastError() != ERROR_FILE_EXISTS) {
                break;
            }
        }
        fail();
        return {};
    }

    bool giveOwnerOf(const FileHandle&, const PathAttributes&) override { return true; }

    bool writeAll(const FileHandle& file, std::string_view bytes) override {
        while (!bytes.empty()) {
            const auto piece =
                static_cast<DWORD>(bytes.size() > kLargestPiece ? kLargestPiece : bytes.size());
            DWORD written = 0;
            if (!WriteFile(handleOf(file), bytes.data(), piece, &written, nullptr)) {
                return fail();
            }
            // A successful write of 0 bytes would leave bytes as it was and the loop would never
            // end, so it counts as a device error.
            if (written == 0) {
                return fail(SystemError::Kind::DeviceError, 0);
            }
            // Moves on by what was written, not by what was asked, so a short write resumes at the
            // first unwritten byte. 2.5 GiB go as 1, 1 and 0.5 GiB when each write is complete.
            bytes.remove_prefix(written);
        }
        return true;
    }

    bool grantAccess(const FileHandle&, const std::optional<PathAttributes>&) override {
        return true;
    }

    bool flushToDisk(const FileHandle& file) override {
        // FlushFileBuffers needs a handle open for writing, so this has to come before
        // closeFile().
        return FlushFileBuffers(handleOf(file)) || fail();
    }

    bool nameFile(const FileHandle&, const std::string&, std::string&) override {
        return fail(SystemError::Kind::Unsupported, ERROR_NOT_SUPPORTED);
    }

    bool closeFile(FileHandle& file) override {
        // release() empties file before the handle is closed, so the destructor cannot close the
        // same value a second time, even when CloseHandle fails.
        return CloseHandle(reinterpret_cast<HANDLE>(file.release())) || fail();
    }

    // The new file takes the old one's name in one step, on disk before the call returns.
    bool replaceFile(const std::string& source, const std::string& target) override {
        // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a
        // copy, so source has to be on the volume of target.
        return MoveFileExW(widePath(source).c_str(), widePath(target).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
               fail();
    }

    // Without MOVEFILE_REPLACE_EXISTING the move fails when target exists.
    bool renameWithoutReplacing(const std::string& source, const std::string& target) override {
        return MoveFileExW(widePath(source).c_str(), widePath(target).c_str(),
                           MOVEFILE_WRITE_THROUGH) ||
               fail();
    }

    // MOVEFILE_WRITE_THROUGH has already made the replacement durable.
    bool syncFolderOf(const std::string&) override { return true; }

    bool removeFile(const std::string& path) override {
        return DeleteFileW(widePath(path).c_str()) || fail();
    }

    std::optional<std::vector<std::string>> namesInFolderOf(const std::string& path,
                                                            const std::string& prefix) override {
        // folderPrefix ends with its separator or is empty for a bare name. The path
        // C:\tests\a.tst with the prefix .a~ gives the pattern C:\tests\.a~* here.
        const std::string pattern = splitPath(path, true).folderPrefix + prefix + "*";
        WIN32_FIND_DATAW entry;
        const HANDLE search = FindFirstFileExW(widePath(pattern).c_str(), FindExInfoBasic, &entry,
                                               FindExSearchNameMatch, nullptr, 0);
        std::vector<std::string> names;
        if (search == INVALID_HANDLE_VALUE) {
            // No match gives an empty list; other errors, such as a missing folder, give nullopt.
            if (GetLastError() == ERROR_FILE_NOT_FOUND) {
                return names;
            }
            fail();
            return std::nullopt;
        }
        bool more = true;
        while (more) {
            // The pattern ignores case and matches short names too: the caller checks each name.
            std::string name = utf8Of(entry.cFileName);
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name.starts_with(prefix)) {
                names.push_back(std::move(name));
            }
            more = FindNextFileW(search, &entry);
        }
        // Read before FindClose, which may change the last error. FindNextFileW returns false both
        // at the end and on failure; only ERROR_NO_MORE_FILES means the list is complete, and a
        // partial list is dropped.
        const DWORD code = GetLastError();
        FindClose(search);
        if (code != ERROR_NO_MORE_FILES) {
            fail(kindOf(code), code);
            return std::nullopt;
        }
        return names;
    }

    TemporaryOwner currentOwner() override {
        wchar_t host[MAX_COMPUTERNAME_LENGTH + 1] = {};
        // Goes in as the room in host, with the terminating zero counted.
        DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
        if (!GetComputerNameW(host, &size)) {
            host[0] = L'\0';
        }
        return {utf8Of(host), static_cast<std::uint32_t>(GetCurrentProcessId())};
    }

    bool processRuns(std::uint32_t process) override {
        const HANDLE handle =
            OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, process);
        if (handle == nullptr) {
            // No such process; any other refusal (access) means one is there.
            return GetLastError() != ERROR_INVALID_PARAMETER;
        }
        // A process object can outlive its process while someone holds a handle to it, so opening
        // it proves nothing. The handle becomes signalled when the process ends; with a timeout of
        // 0 the wait returns at once, and WAIT_TIMEOUT means it still runs. SYNCHRONIZE is
        // requested for this wait.
        const bool runs = WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
        CloseHandle(handle);
        return runs;
    }

private:
    SystemError error;

    // Records GetLastError() as the reason; false, for the caller to return.
    bool fail() {
        // Has to be read before another Windows call can replace it.
        const DWORD code = GetLastError();
        return fail(kindOf(code), code);
    }
    bool fail(SystemError::Kind kind, DWORD code) {
        error = SystemError{kind, static_cast<std::int64_t>(code)};
        return false;
    }
};

} // namespace

// An error on closing is lost here; closeFile() reports it and leaves the destructor nothing to
// close.
FileHandle::~FileHandle() {
    if (isOpen()) {
        CloseHandle(reinterpret_cast<HANDLE>(native));
    }
}

// Built on the first call and shared by all callers, who therefore also share one lastError().
FileSystem& systemFileSystem() {
    static WindowsFileSystem fileSystem;
    return fileSystem;
}
