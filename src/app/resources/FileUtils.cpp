/*
 * Joins a relative path to one of the platform's storage folders through a shared helper that can
 * add a URL prefix.
 */
#include "app/resources/FileUtils.h"

#include "platform/storage/Paths.h"

#include <filesystem>

namespace {

std::string joined(const std::filesystem::path& root, const std::string& path, bool isWWW) {
    // Pass a relative path: the / operator drops the root when its right side is absolute.
    const std::string full = (root / path).string();
    return isWWW ? "file://" + full : full;
}

}  // namespace

std::string FileUtils::GetStreamingAssetsPath(const std::string& path, bool) {
    return joined(platform::Paths::current().streamingAssetsDir(), path, false);
}

std::string FileUtils::GetPersistentDataPath(const std::string& path, bool isWWW) {
    return joined(platform::Paths::current().dataDir(), path, isWWW);
}

std::string FileUtils::GetDataPath(const std::string& path, bool isWWW) {
    return joined(platform::Paths::runningExecutable().parent_path(), path, isWWW);
}

std::string FileUtils::GetCachePath(const std::string& path) {
    return joined(platform::Paths::current().tempDir(), path, false);
}

std::string FileUtils::GetGameDataFilePath(const std::string& path) {
    // Same folder as GetPersistentDataPath, without the prefix option.
    return joined(platform::Paths::current().dataDir(), path, false);
}
