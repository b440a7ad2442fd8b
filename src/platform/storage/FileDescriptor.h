#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// An owned POSIX file descriptor with the few whole-buffer operations the storage code needs.
// Every failure throws StorageError naming the operation and the file.
class FileDescriptor {
public:
    FileDescriptor() = default;
    FileDescriptor(int fd, std::filesystem::path path);
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    ~FileDescriptor();

    static FileDescriptor open(const std::filesystem::path& path, int flags, int mode = 0600);

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    const std::filesystem::path& path() const { return path_; }

    // Writes all of data, retrying short writes and interrupted calls.
    void writeAll(std::string_view data);
    std::string readAll();
    void sync();
    void truncate(std::size_t length);
    // Closes and reports a failed close (which can hide a failed delayed write).
    void close();

private:
    [[noreturn]] void fail(const char* operation) const;

    int fd_ = -1;
    std::filesystem::path path_;
};

// Flushes a folder's entries (a rename or a new file) to disk.
void syncFolder(const std::filesystem::path& folder);

// The first free name "<file>.<tag>-N" beside file, where a damaged file is kept for inspection.
std::filesystem::path asideName(const std::filesystem::path& file, std::string_view tag);

} // namespace platform
