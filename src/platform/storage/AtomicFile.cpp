/*
 * Replaces files by writing a temporary sibling and renaming it over the target, and reads whole
 * files back. The temporary must be complete, flushed and closed before the rename, and the folder
 * is flushed after it. FileDescriptor does the transfers and owns the descriptor in both
 * directions.
 */
#include "platform/storage/AtomicFile.h"

#include "platform/storage/FileDescriptor.h"
#include "platform/storage/StorageError.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace platform {

std::string AtomicFile::temporaryPrefix(const std::filesystem::path& target) {
    return "." + target.filename().string() + ".tmp-";
}

void AtomicFile::write(const std::filesystem::path& target, std::string_view content) {
    // A target "save/a.json" gives the pattern "save/.a.json.tmp-XXXXXX". Staying in one folder
    // keeps the rename within one filesystem, where it replaces atomically.
    const std::filesystem::path folder = target.parent_path();
    std::string pattern = ((folder.empty() ? std::filesystem::path(".") : folder) /
                           (temporaryPrefix(target) + "XXXXXX"))
                              .string();
    // mkostemp overwrites the six X's in place, so it needs a writable, terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        throw StorageError("cannot create a temporary file beside " + target.string() + ": " +
                           std::strerror(errno));
    const std::filesystem::path temporary(name.data());
    FileDescriptor file(fd, temporary);
    try {
        file.writeAll(content);
        file.sync();
        file.close();
        if (::rename(temporary.c_str(), target.c_str()) != 0)
            throw StorageError("cannot replace " + target.string() + ": " + std::strerror(errno));
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    syncFolder(folder);
}

std::optional<std::string> AtomicFile::read(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Absence is an ordinary result; an existing empty file gives an empty string instead.
        if (errno == ENOENT) return std::nullopt;
        throw StorageError("cannot open " + file.string() + ": " + std::strerror(errno));
    }
    FileDescriptor descriptor(fd, file);
    return descriptor.readAll();
}

} // namespace platform
