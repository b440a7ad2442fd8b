/*
 * Wraps POSIX calls around one owned descriptor, where -1 means none is held. Transfers loop until
 * all bytes have moved, and failures go through one function that builds the message from errno.
 * The free functions at the end build on this to flush a folder and to pick an unused file name.
 */
#include "platform/storage/FileDescriptor.h"

#include "platform/storage/StorageError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace platform {

FileDescriptor::FileDescriptor(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}

// The source is left with -1, so just one of the two objects closes the descriptor.
FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

FileDescriptor FileDescriptor::open(const std::filesystem::path& path, int flags, int mode) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    // Wrapped before the check so that fail can name the path; the destructor ignores a negative
    // descriptor.
    FileDescriptor file(fd, path);
    if (fd < 0) file.fail("open");
    return file;
}

void FileDescriptor::writeAll(std::string_view data) {
    while (!data.empty()) {
        ssize_t written = ::write(fd_, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            fail("write");
        }
        // Drops what was accepted: if 4 of 10 bytes were written, the next call gets the remaining
        // 6.
        data.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::string FileDescriptor::readAll() {
    std::string content;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            fail("read");
        }
        // Zero bytes means end of file; a short read just leads to another call.
        if (got == 0) return content;
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

void FileDescriptor::sync() {
    if (::fsync(fd_) != 0) fail("fsync");
}

void FileDescriptor::truncate(std::size_t length) {
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) fail("truncate");
}

void FileDescriptor::close() {
    // Ownership is given up first, so the destructor won't close the same number again after a
    // failure here, when it may already belong to another file.
    int fd = std::exchange(fd_, -1);
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) fail("close");
}

void FileDescriptor::fail(const char* operation) const {
    throw StorageError(std::string("cannot ") + operation + " " + path_.string() + ": " +
                       std::strerror(errno));
}

void syncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
    auto directory = FileDescriptor::open(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
    directory.sync();
}

std::filesystem::path asideName(const std::filesystem::path& file, std::string_view tag) {
    // For "a.db" and tag "bad", an existing "a.db.bad-1" leads to "a.db.bad-2". Nothing is created
    // here.
    for (int index = 1;; ++index) {
        std::filesystem::path candidate = file;
        candidate += "." + std::string(tag) + "-" + std::to_string(index);
        if (!std::filesystem::exists(candidate)) return candidate;
    }
}

} // namespace platform
