#pragma once
// The record of installed packs (the scrambled index file "install" in the pack root) and the
// link of enabled packs into the virtual file system. The index is replaced atomically; an index
// that does not read (torn, scrambled otherwise, or naming a path outside its pack folder) is
// set aside as "install.damaged" and logged, and nothing counts as installed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/resources/packs/DLCPackInfo.h"

class DLCInstaller {
public:
    static constexpr uint8_t IndexOffset = 0x2A;
    static constexpr std::size_t MaxIndexBytes = 16u << 20;
    static constexpr std::size_t MaxIndexRecords = 1024;
    static constexpr const char* IndexFileName = "install";
    static constexpr const char* DamagedIndexSuffix = ".damaged";

    // dlcRootPath ends with a separator; appVersion is what the version windows are tested against.
    explicit DLCInstaller(std::string dlcRootPath, std::string appVersion);

    bool LoadInstalledDLCIndexFile();
    // False when the index could not be written (the failure is logged).
    bool SaveInstalledDLCIndexFile();
    // Moves a damaged index out of the way (kept for a look), so the next save starts afresh.
    void SetAsideDamagedIndex();
    bool AddDLCPackInfo(std::shared_ptr<DLCPackInfo> pack);
    bool RemoveInstallDLCPackInfo(const std::string& name);
    std::shared_ptr<DLCPackInfo> GetInstallDLCPackInfo(const std::string& name) const;
    const std::vector<std::shared_ptr<DLCPackInfo>>& GetInstalledDLCPackInfos() const { return installedDlcPacks; }
    const std::vector<std::shared_ptr<DLCPackInfo>>& GetEnabledDLCPackInfos() const { return enabledDlcPacks; }
    bool IsDLCPackEnabled(const std::string& name) const;
    void EnableDLCPack(const std::string& name);
    void DisableDLCPack(const std::string& name);
    // Forgets every enabled occurrence of the pack (one that was enabled twice, then uninstalled).
    void ForgetEnabledDLCPack(const std::string& name);

    // The pack's folder under this root, created when missing; empty for an unsafe name.
    std::string PackPath(const std::string& name) const;
    const std::string& DlcRootPath() const { return dlcRootPath; }
    const std::string& FullFilePath() const { return fullFilePath; }

private:
    void ReadIndex();

    std::vector<std::shared_ptr<DLCPackInfo>> installedDlcPacks;
    std::vector<std::shared_ptr<DLCPackInfo>> enabledDlcPacks;
    std::string dlcRootPath;
    std::string fullFilePath;
    std::string appVersion_;
};
