#pragma once
// The platform's storage roots, joined with a relative path. The roots come from the process's
// platform::Paths: streaming assets (the built "res"), the persistent data folder, the folder of
// the executable and the temporary folder.

#include <string>

class FileUtils {
public:
    static std::string GetStreamingAssetsPath(const std::string& path, bool isWWW = false);
    static std::string GetPersistentDataPath(const std::string& path, bool isWWW = false);
    static std::string GetDataPath(const std::string& path, bool isWWW = false);
    static std::string GetCachePath(const std::string& path);
    static std::string GetGameDataFilePath(const std::string& path);
};
