#pragma once
// Resource lists of the virtual file system: loose patch files on disk, and the assets inside one
// loaded bundle. Both answer by file name (the last path component).

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

enum class ResListType { Patch = 0, Bundle = 1 };

class IResList {
public:
    virtual ~IResList() = default;
    virtual std::string GetPackName() const = 0;
    virtual ResListType GetListType() const = 0;
    virtual bool HasFile(const std::string& filename) const = 0;
    // The full path (patch) or the stored asset name (bundle); nullopt when absent.
    virtual std::optional<std::string> GetFilePath(const std::string& filename) const = 0;
};

class PatchResList : public IResList {
public:
    struct ResEntry {
        std::string filepath;
        std::string md5;
        int64_t size = 0;
    };

    explicit PatchResList(std::string patchManifestName) : patchManifestName(std::move(patchManifestName)) {}

    std::string GetPackName() const override { return patchManifestName; }
    ResListType GetListType() const override { return ResListType::Patch; }
    // File names compare exactly: case counts.
    bool HasFile(const std::string& filepath) const override;
    std::optional<std::string> GetFilePath(const std::string& filename) const override;

    void AddFile(const std::string& filepath, const std::string& md5, int64_t size);
    void RemoveFile(const std::string& filepath);
    const ResEntry* GetResEntry(const std::string& filepath) const;
    std::optional<std::string> GetFileMD5(const std::string& filepath) const;
    int64_t GetFileSize(const std::string& filepath) const;  // -1 when absent

    std::unordered_map<std::string, ResEntry> resEntries;
    std::string patchManifestName;
};

class BundleResList : public IResList {
public:
    explicit BundleResList(std::string assetBundleName) : assetBundleName(std::move(assetBundleName)) {}

    std::string GetPackName() const override { return assetBundleName; }
    ResListType GetListType() const override { return ResListType::Bundle; }
    // File names compare ignoring case.
    bool HasFile(const std::string& filename) const override;
    std::optional<std::string> GetFilePath(const std::string& filename) const override;

    void AddFile(const std::string& filename);

    std::string assetBundleName;
    std::vector<std::string> assetnames;
};
