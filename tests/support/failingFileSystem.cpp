/*
 * Forwards file system calls to another file system and makes a chosen one fail without reaching
 * it. The operations that can fail first ask fails(), which runs the hook, clears the error made
 * here and counts the call; the answer decides between a failure value and forwarding. lastError()
 * then picks the error made here or the other file system's, so it has to be read before the next
 * counted call.
 */
#include "failingFileSystem.h"

namespace {

// The error of a disk that stopped answering (EIO, ERROR_WRITE_FAULT).
#ifdef _WIN32
constexpr std::int64_t kInjectedErrorCode = 29;
#else
constexpr std::int64_t kInjectedErrorCode = 5;
#endif

} // namespace

// The other file system is held by reference and has to outlive this object.
FailingFileSystem::FailingFileSystem(int failingCall, FileSystem& passedTo)
    : passedTo(passedTo), failingCall(failingCall) {}

// With failingCall 3, the first two calls return false, the third true and the fourth false again,
// because the count moves past the match. So one failure is injected per count, and a caller's
// cleanup after it reaches the real file system.
bool FailingFileSystem::fails(std::string_view call) {
    if (beforeEachCall) {
        beforeEachCall(call);
    }
    // Cleared before the count is checked, or a forwarded call that fails by itself would be
    // reported with the error injected earlier.
    ownError.reset();
    // The count is at least 1 when compared, so a failingCall of 0 never matches.
    if (++calls != failingCall) {
        return false;
    }
    ownError = SystemError{SystemError::Kind::DeviceError, kInjectedErrorCode};
    return true;
}

// An error made here wins, since the other file system never saw that call and would report
// something older.
SystemError FailingFileSystem::lastError() const {
    return ownError ? *ownError : passedTo.lastError();
}

FileHandle FailingFileSystem::openForReading(const std::string& path) {
    return fails("openForReading") ? FileHandle() : passedTo.openForReading(path);
}

std::optional<OpenFileInfo> FailingFileSystem::describe(const FileHandle& file) {
    return fails("describe") ? std::nullopt : passedTo.describe(file);
}

std::optional<std::size_t> FailingFileSystem::readSome(const FileHandle& file, char* buffer,
                                                       std::size_t size) {
    return fails("readSome") ? std::nullopt : passedTo.readSome(file, buffer, size);
}

std::optional<std::string> FailingFileSystem::resolveLinks(const std::string& path) {
    return fails("resolveLinks") ? std::nullopt : passedTo.resolveLinks(path);
}

std::optional<PathAttributes> FailingFileSystem::attributesOf(const std::string& path) {
    return fails("attributesOf") ? std::nullopt : passedTo.attributesOf(path);
}

bool FailingFileSystem::isWritable(const std::string& path) {
    // The short circuit keeps an injected failure from reaching the other file system. Both a
    // failure and a plain "no" give false; lastError() tells them apart.
    return !fails("isWritable") && passedTo.isWritable(path);
}

FileHandle FailingFileSystem::createUnnamedFileBeside(const std::string& target) {
    if (fails("createUnnamedFileBeside")) {
        return {};
    }
    // Checked after fails(), so this refusal is counted too, and an injected device error takes
    // precedence over Unsupported.
    if (withoutUnnamedFiles) {
        ownError = SystemError{SystemError::Kind::Unsupported, 0};
        return {};
    }
    return passedTo.createUnnamedFileBeside(target);
}

FileHandle FailingFileSystem::createNamedFileBeside(const std::string& target,
                                                    std::string& createdPath) {
    // On an injected failure createdPath keeps what the caller had in it.
    return fails("createNamedFileBeside") ? FileHandle()
                                          : passedTo.createNamedFileBeside(target, createdPath);
}

bool FailingFileSystem::giveOwnerOf(const FileHandle& file, const PathAttributes& replaced) {
    return !fails("giveOwnerOf") && passedTo.giveOwnerOf(file, replaced);
}

bool FailingFileSystem::writeAll(const FileHandle& file, std::string_view bytes) {
    return !fails("writeAll") && passedTo.writeAll(file, bytes);
}

bool FailingFileSystem::grantAccess(const FileHandle& file,
                                    const std::optional<PathAttributes>& replaced) {
    return !fails("grantAccess") && passedTo.grantAccess(file, replaced);
}

bool FailingFileSystem::flushToDisk(const FileHandle& file) {
    return !fails("flushToDisk") && passedTo.flushToDisk(file);
}

bool FailingFileSystem::nameFile(const FileHandle& file, const std::string& target,
                                 std::string& namedPath) {
    return !fails("nameFile") && passedTo.nameFile(file, target, namedPath);
}

bool FailingFileSystem::closeFile(FileHandle& file) {
    if (fails("closeFile")) {
        // A close that fails still releases the handle.
        file = FileHandle();
        return false;
    }
    return passedTo.closeFile(file);
}

bool FailingFileSystem::replaceFile(const std::string& source, const std::string& target) {
    return !fails("replaceFile") && passedTo.replaceFile(source, target);
}

bool FailingFileSystem::renameWithoutReplacing(const std::string& source,
                                               const std::string& target) {
    return !fails("renameWithoutReplacing") && passedTo.renameWithoutReplacing(source, target);
}

bool FailingFileSystem::syncFolderOf(const std::string& path) {
    return !fails("syncFolderOf") && passedTo.syncFolderOf(path);
}

bool FailingFileSystem::removeFile(const std::string& path) {
    return !fails("removeFile") && passedTo.removeFile(path);
}

std::optional<std::vector<std::string>>
FailingFileSystem::namesInFolderOf(const std::string& path, const std::string& prefix) {
    return fails("namesInFolderOf") ? std::nullopt : passedTo.namesInFolderOf(path, prefix);
}

// Bypassing fails() also means that the hook is not run and an error made earlier here stays
// readable through lastError().
TemporaryOwner FailingFileSystem::currentOwner() {
    return passedTo.currentOwner();
}

bool FailingFileSystem::processRuns(std::uint32_t process) {
    return passedTo.processRuns(process);
}
