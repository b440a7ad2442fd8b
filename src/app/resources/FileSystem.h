#pragma once
// The virtual file system: turns a bare resource file name into text or bytes, looking in the
// patch lists, then the assets of the listed bundles, then the search folders, then the
// built-in text resources. Also the plain file operations that the update, the packs and the
// scripts use.

#include "app/resources/ResList.h"
#include "app/resources/ResLoader.h"
#include "platform/core/Object.h"
#include "platform/crypto/Bytes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class AssetBundleManager;

class FileSystem : public std::enable_shared_from_this<FileSystem> {
public:
    enum class LocPath { Loc_None = -1, Loc_StreamingAssets = 0, Loc_Persistent = 1, Loc_Custom = 2, Loc_Count = 3 };
    enum class LoaderType { Resource = 0, Asset = 1, File = 2 };

    // Folder of the built-in text resources under the package asset root.
    static constexpr const char* BuiltinResDirName = "builtin";
    // GetFiles walks at most this many folders.
    static constexpr std::size_t kMaxWalkedFolders = 10000;

    struct FileEntry {
        std::string path;
        std::string name;
    };

    FileSystem() = default;
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    // The bundle manager whose bundles the asset loader and the bundle lists read.
    void SetAssetBundleManager(AssetBundleManager* bundles);
    AssetBundleManager* GetAssetBundleManager() const;

    // Set-up and lists.
    void Init();
    void SetupPath(LocPath loc, const std::string& path);
    std::optional<std::string> GetLocPath(LocPath loc) const;
    void AddPath(const std::string& path, const std::string& extensionPattern);
    void AddFirstPath(const std::string& path, const std::string& extensionPattern);
    void RemovePath(const std::string& path);
    static std::string NormalizePath(const std::string& path);
    void AddResList(std::shared_ptr<IResList> resList);
    bool RemoveResList(const std::string& resPackName);
    void AddPatchResList(const std::string& patchRootPath, const std::string& resManifestPath);
    void AddBundleResList(const std::string& assetbundleName);
    void AddBundleResListAsync(const std::string& assetbundleName, std::function<void()> onComplete);
    std::optional<std::string> GetAssetBundleNameFromBundleList(const std::string& filename) const;
    std::string GetFilePath(const std::string& filename) const;
    std::string GetFilePathInPatchResList(const std::string& filename) const;
    LocPath GetFileLocation(const std::string& filepath) const;
    bool IsInPath(const std::string& path, LocPath loc) const;
    static std::string GetWWWPath(const std::string& url);
    std::optional<std::string> LoadText(const std::string& filename);
    std::optional<platform::Bytes> LoadBytes(const std::string& filename);
    // Only the built-in text resources: for what must not come from patches, packs or bundles.
    std::optional<std::string> LoadBuiltinText(const std::string& filename);

    // File operations on full paths; errors are logged and end in nullopt, false or nothing.
    static bool IsExistsFile(const std::string& path);
    static bool IsExistsDir(const std::string& dirpath);
    // Files larger than ResourceLimits::maxFileBytes are refused before they are read.
    static std::optional<platform::Bytes> ReadFileBytes(const std::string& path);
    // The whole file in one block read; throws std::runtime_error when it cannot be read or is
    // larger than maxBytes (tested before reading).
    static platform::Bytes ReadWhole(const std::string& path, std::uint64_t maxBytes);
    static std::optional<std::string> ReadFile(const std::string& path);
    static std::optional<std::vector<std::string>> ReadAllLines(const std::string& path);
    static bool WriteBytes(const std::string& path, platform::ByteView bytes);
    static bool WriteFile(const std::string& path, const std::string& content);
    static void MakeDirectory(const std::string& pathdir);
    static void DeleteDirectory(const std::string& pathdir);
    static void DeleteFile(const std::string& filepath);
    static void CopyFile(const std::string& srcFile, const std::string& destFile);
    static std::vector<FileEntry> GetFiles(const std::string& directory, const std::string& files,
                                           const std::string& filters = "");
    // Text files masked with the repeating-key exclusive or of BinCrypt.
    static bool WriteEncodeFile(const std::string& path, const std::string& content, const std::string& encodekey);
    static std::optional<std::string> ReadEncodeFile(const std::string& path, const std::string& encodekey);

    // Lists in search order (for the update and the packs).
    const std::vector<std::shared_ptr<IResList>>& ResLists() const { return resLists; }

private:
    void AddBundleList(const std::string& assetbundleName, const std::vector<std::string>& assetNames);
    ResLoader* LoaderFor(const std::string& path);

    std::array<std::optional<std::string>, 3> locPaths;
    std::vector<std::string> searchPaths;
    std::unordered_map<std::string, std::string> pathExtensions;
    std::vector<std::shared_ptr<IResList>> resLists;
    std::map<LoaderType, std::unique_ptr<ResLoader>> resLoaders;
    platform::ObjectRef<AssetBundleManager> bundles_;  // a component: a script may destroy it
};
