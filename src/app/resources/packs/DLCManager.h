#pragma once
// The scripts' interface to the downloadable packs: the catalogue the server offers (name and
// version) and the pack server's base address, both set by scripts; one download at a time
// (description, worker-thread check of the files on disk, then the missing assets); installing
// (enabling) and uninstalling. Every state change of a download goes to DLCDownloadCallback.
//
// Pack addresses must be https, or http to a loopback host, as for the resource update. A pack
// description must name the pack asked for, and every asset path must stay inside its folder.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/resources/packs/DLCDownloadProcessor.h"
#include "app/resources/packs/DLCInstaller.h"
#include "app/resources/packs/DLCPackInfo.h"
#include "app/root/Delegate.h"
#include "app/root/SingletonComponent.h"
#include "platform/routine/Routine.h"

class DLCManager : public SingletonComponent<DLCManager> {
public:
    static constexpr const char* OnlineDLCPackInfoFileName = "dlcpack.json";
    static constexpr int32_t PackInfoTimeOut = 30;
    static constexpr float PackInfoRetrySeconds = 15.0f;

    MulticastDelegate<void(const std::string&)> DLCInstalledCallback;
    MulticastDelegate<void(DLCDownloadState, const std::string&)> DLCDownloadCallback;

    void SetDownloadBaseUrl(const std::optional<std::string>& url) { downloadBaseUrl = url.value_or(""); }
    const std::string& DownloadBaseUrl() const { return downloadBaseUrl; }
    void AddOnlineDLCPack(const std::string& name, const std::string& version);
    int32_t GetDLCCount() const { return static_cast<int32_t>(onlineDLCPacks.size()); }
    // (ok, installed, name, version)
    std::tuple<bool, bool, std::string, std::string> GetDLCDataByIndex(int32_t index) const;
    bool IsDlcInstalled(const std::string& name) const;
    bool IsDlcEnabled(const std::string& name) const;
    void InstallDLC(const std::string& name);
    void UnInstallDLC(const std::string& name, bool removeDlcAssets);
    bool CheckDLCIfNeedUpdate(const std::string& name) const;
    bool DownloadDLC(const std::string& name);
    // Stops the download under way whatever the name, also while its description is fetched
    // or its files are checked.
    void StopDownloadDLC(const std::string& name);
    // (ok, downloaded assets, total assets, downloaded bytes, total bytes); without a name the
    // download under way.
    std::tuple<bool, int32_t, int32_t, uint64_t, uint64_t> GetDlcDownloadProgress(const std::optional<std::string>& name) const;
    void SetupAllDLCPacks();

    DLCInstaller* Installer() const { return installer.get(); }
    const std::shared_ptr<DLCDownloadProcessor>& DownloadProcessor() const { return downloadProcessor; }
    // A description is being fetched (or waits for its retry) or the files on disk are checked.
    bool IsPreparingDownload() const { return preparation_ != nullptr; }

protected:
    void Init() override;
    void Dispose() override;
    void Update() override;

private:
    struct Preparation;
    const DLCPackInfo* OnlinePack(const std::string& name) const;
    std::optional<std::string> PackUrl(const std::string& name) const;
    platform::Routine PrepareDownload(std::shared_ptr<Preparation> preparation);
    // The description's text: the pack to download, or nothing after a warning.
    std::shared_ptr<DLCPackInfo> ReadPackInfo(const std::string& name, const std::string& text) const;
    void OnDownloadState(DLCDownloadState state, const std::string& name);

    std::unique_ptr<DLCInstaller> installer;
    std::shared_ptr<DLCDownloadProcessor> downloadProcessor;
    std::vector<DLCPackInfo> onlineDLCPacks;
    std::string downloadBaseUrl;
    std::shared_ptr<Preparation> preparation_;
};
