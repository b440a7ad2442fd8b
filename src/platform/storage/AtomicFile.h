#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Whole-file replacement that never leaves a half-written file behind: the content goes to a
// temporary file in the target's folder, is flushed, renamed over the target, and the folder
// entry is flushed. A reader sees either the old or the new content, also after a crash.
class AtomicFile {
public:
    // Replaces (or creates) target with content. On failure the old file is left as it was,
    // the temporary file is removed and StorageError is thrown.
    static void write(const std::filesystem::path& target, std::string_view content);

    // The whole content of a file; nullopt when it does not exist. Other failures throw.
    static std::optional<std::string> read(const std::filesystem::path& file);

    // Prefix of the temporary files write() creates beside the target (for clean-up checks).
    static std::string temporaryPrefix(const std::filesystem::path& target);
};

} // namespace platform
