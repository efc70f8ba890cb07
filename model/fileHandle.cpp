// The parts of FileHandle that are the same on every system; its destructor is in the file
// system's own source.

#include "fileSystem.h"

#include <utility>

FileHandle::FileHandle(FileHandle&& other) noexcept : native(other.release()) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        FileHandle closing(native);
        native = other.release();
    }
    return *this;
}

std::intptr_t FileHandle::release() {
    return std::exchange(native, kInvalid);
}
