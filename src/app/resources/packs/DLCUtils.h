#pragma once
// File checks, folders and the version window of the downloadable packs. Pack names and asset
// paths come from scripts, the pack server and the index file: a name is one plain folder name,
// and an asset path stays inside its pack folder (no absolute path, no "..", no link out); a
// refused name or path is logged and gives the empty text, before anything is written or deleted.

#include <string>

struct DLCAsset;

class DLCUtils {
public:
    // The pack root "<persistent data>/dlc/" (with its trailing separator).
    static std::string GetLocalInstallDLCPath();
    // root + name + "/", created when missing; empty for a name that is no plain folder name.
    static std::string GetLocalInstallDLCPackPath(const std::string& name);
    // The same under another pack root (the installer's).
    static std::string GetPackPathUnder(const std::string& root, const std::string& name);
    static void DeleteLocalInstallDLCDirectory();
    static void DeleteDLCPackAsset(const std::string& filePath);
    // Whether the file exists with the asset's size and, with checkMD5, its MD5. A file that
    // cannot be measured throws std::runtime_error (Util's "GetFileSize fail" and MD5 texts).
    static bool CheckDLCLocalAssetAvailable(const DLCAsset& asset, const std::string& filePath, bool checkMD5);
    static bool IsAvailableForAppVersion(const std::string& min, const std::string& max, const std::string& appVersion);
    static bool VerifyFileMD5Hash(const std::string& md5, const std::string& filePath);

    static bool IsSafePackName(const std::string& name);
    static bool IsSafeAssetPath(const std::string& asset);
    // The asset's file in the pack folder; empty (logged) when it would leave the folder.
    static std::string GetAssetFilePath(const std::string& packPath, const std::string& asset);
    // The running app's version text, which the version windows are tested against.
    static std::string ApplicationVersion();
};
