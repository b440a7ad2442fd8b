#include "app/resources/packs/DLCManager.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <system_error>

#include <fmt/format.h>

#include "app/launch/VersionControl.h"
#include "app/net/GameResMgr.h"
#include "app/net/Http.h"
#include "app/net/HTTPRequest.h"
#include "app/resources/packs/DLCUtils.h"
#include "app/root/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/storage/Paths.h"

namespace {

namespace fs = std::filesystem;

struct CheckedAsset {
    DLCAsset asset;
    std::string path;
};

// The worker's part: every listed file that is not right (size and MD5) is deleted. Touches only
// the pack's own files; nothing: all checked.
std::optional<std::string> DeleteWrongFiles(const std::vector<CheckedAsset>& assets) {
    try {
        for (const auto& checked : assets)
            if (!DLCUtils::CheckDLCLocalAssetAvailable(checked.asset, checked.path, true))
                DLCUtils::DeleteDLCPackAsset(checked.path);
        return std::nullopt;
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
}

double UnscaledNow() {
    const platform::Engine* engine = platform::Engine::Current();
    return engine ? engine->time().unscaledTime() : 0.0;
}

}  // namespace

struct DLCManager::Preparation {
    std::string name;
    bool cancelled = false;
    std::shared_ptr<HTTPRequest> request;
};

void DLCManager::Init() {
    // Without the client folders (a host that set none up) there is no installer: queries answer false.
    if (!platform::Paths::hasCurrent()) return;
    installer = std::make_unique<DLCInstaller>(DLCUtils::GetLocalInstallDLCPath(), DLCUtils::ApplicationVersion());
    // A damaged index is kept aside instead of deleting the pack root: the pack files stay, and
    // a new download finds the ones that are still right.
    if (!installer->LoadInstalledDLCIndexFile()) installer->SetAsideDamagedIndex();
}

void DLCManager::Dispose() {
    DLCInstalledCallback = {};
    DLCDownloadCallback = {};
    if (preparation_) preparation_->cancelled = true;
}

void DLCManager::Update() {
    if (const auto processor = downloadProcessor) processor->Update();
}

void DLCManager::AddOnlineDLCPack(const std::string& name, const std::string& version) {
    DLCPackInfo pack;
    pack.alias = name;
    pack.version = version;
    onlineDLCPacks.push_back(std::move(pack));
}

std::tuple<bool, bool, std::string, std::string> DLCManager::GetDLCDataByIndex(int32_t index) const {
    if (index < 0 || index >= GetDLCCount()) return {false, false, "", ""};
    const DLCPackInfo& pack = onlineDLCPacks[static_cast<std::size_t>(index)];
    return {true, IsDlcInstalled(pack.alias), pack.alias, pack.version};
}

const DLCPackInfo* DLCManager::OnlinePack(const std::string& name) const {
    for (const auto& pack : onlineDLCPacks)
        if (pack.alias == name) return &pack;
    return nullptr;
}

std::optional<std::string> DLCManager::PackUrl(const std::string& name) const {
    const DLCPackInfo* pack = OnlinePack(name);
    if (!pack) return std::nullopt;
    return fmt::format("{0}/{1}/{2}", downloadBaseUrl, pack->alias, pack->version);
}

bool DLCManager::IsDlcInstalled(const std::string& name) const {
    return installer && installer->GetInstallDLCPackInfo(name) != nullptr;
}

bool DLCManager::IsDlcEnabled(const std::string& name) const { return installer && installer->IsDLCPackEnabled(name); }

void DLCManager::InstallDLC(const std::string& name) {
    if (!installer) return;
    installer->EnableDLCPack(name);
    DLCInstalledCallback.Invoke(name);
}

void DLCManager::UnInstallDLC(const std::string& name, bool removeDlcAssets) {
    if (!IsDlcInstalled(name)) return;
    installer->DisableDLCPack(name);
    // A pack enabled twice keeps an entry after one disable: an uninstalled pack is enabled no more.
    installer->ForgetEnabledDLCPack(name);
    installer->RemoveInstallDLCPackInfo(name);
    installer->SaveInstalledDLCIndexFile();
    if (!removeDlcAssets) return;
    const std::string folder = installer->PackPath(name);
    std::error_code error;
    if (!folder.empty()) fs::remove_all(folder, error);
}

bool DLCManager::CheckDLCIfNeedUpdate(const std::string& name) const {
    const DLCPackInfo* online = OnlinePack(name);
    const auto installed = installer ? installer->GetInstallDLCPackInfo(name) : nullptr;
    return VersionControl::CompareVersion(online ? online->version : "0", installed ? installed->version : "0") > 0;
}

bool DLCManager::DownloadDLC(const std::string& name) {
    // One pack at a time, from its description on: two checks or downloads never share a folder.
    if (downloadProcessor || preparation_) {
        Log::LogWarning("[DLC] There was a downloding working.");
        return false;
    }
    if (CheckDLCIfNeedUpdate(name)) UnInstallDLC(name, false);
    preparation_ = std::make_shared<Preparation>();
    preparation_->name = name;
    StartRoutine(PrepareDownload(preparation_));
    return true;
}

platform::Routine DLCManager::PrepareDownload(std::shared_ptr<Preparation> preparation) {
    const std::string name = preparation->name;
    // Ends the preparation however the routine leaves (also when a later download took over).
    auto finish = [this, preparation] {
        if (preparation_ == preparation) preparation_.reset();
    };
    // A download that cannot start still ends with an event, so that a waiting script learns it.
    auto fail = [this, finish, name] {
        finish();
        DLCDownloadCallback.Invoke(DLCDownloadState::STOP, name);
    };
    co_await platform::NextFrame{};  // the caller has its answer before any event
    if (!DLCUtils::IsSafePackName(name)) {
        Log::LogError("[DLC] refused pack name: " + name);
        fail();
        co_return;
    }
    std::shared_ptr<DLCPackInfo> pack;
    std::string packUrl;
    while (!preparation->cancelled) {
        const auto url = PackUrl(name);
        if (!url) {
            Log::LogError("[DLC] Can not found the download url, dlcName:" + name);
            fail();
            co_return;
        }
        if (!platform::WebRequest::IsSecureAddress(*url)) {
            Log::LogError("[DLC] refused pack address (https or loopback only): " + Http::AddressForLog(*url));
            fail();
            co_return;
        }
        auto request = std::make_shared<HTTPRequest>(*url + "/" + OnlineDLCPackInfoFileName, HTTPMethods::Get, nullptr);
        request->TimeOut = PackInfoTimeOut;
        preparation->request = request;
        request->Send();
        // Waits capture plain pointers only (the frame keeps their objects): GCC 12 destroys a
        // co_await operand's captured shared pointers twice.
        const HTTPRequest* sent = request.get();
        co_await platform::WaitUntil{[sent] { return !sent->MoveNext(); }};
        preparation->request.reset();
        if (preparation->cancelled) break;
        const auto& response = request->Response;
        if (response && response->IsSuccess) {
            pack = ReadPackInfo(name, response->DataAsText().value_or(""));
            packUrl = *url;
            break;
        }
        Log::LogInfo("[DLC] get pack info failed, status code: " + std::to_string(response ? response->ResponseCode() : 0));
        const double until = UnscaledNow() + PackInfoRetrySeconds;
        const Preparation* waiting = preparation.get();
        co_await platform::WaitUntil{[waiting, until] { return waiting->cancelled || UnscaledNow() >= until; }};
    }
    if (preparation->cancelled) {
        finish();
        co_return;
    }
    if (!pack) {
        fail();
        co_return;
    }

    const std::string folder = installer ? installer->PackPath(name) : std::string();
    std::vector<CheckedAsset> assets;
    for (const auto& asset : pack->assets) assets.push_back({asset, DLCUtils::GetAssetFilePath(folder, asset.asset)});
    auto check = std::async(std::launch::async, [assets] { return DeleteWrongFiles(assets); });
    co_await platform::WaitUntil{[&check] { return check.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
    const std::optional<std::string> failure = check.get();
    finish();
    if (preparation->cancelled) co_return;
    if (failure) {
        // Nothing would report it otherwise, and the scripts would wait for ever.
        Log::LogWarning("[DLC] check of the pack files fail, e: " + *failure);
        DLCDownloadCallback.Invoke(DLCDownloadState::STOP, name);
        co_return;
    }
    downloadProcessor = std::make_shared<DLCDownloadProcessor>(
        pack, folder, packUrl, [this](DLCDownloadState state, const std::string& packName) { OnDownloadState(state, packName); });
    const auto processor = downloadProcessor;
    processor->DownloadAssetByChain();
}

std::shared_ptr<DLCPackInfo> DLCManager::ReadPackInfo(const std::string& name, const std::string& text) const {
    auto fail = [](const std::string& why) {
        Log::LogWarning("[DLC] read pack info fail, e: " + why);
        return nullptr;
    };
    auto pack = DLCPackInfo::LoadFromJson(text);
    if (!pack) return fail("the description does not read");
    // The pack is recorded and looked up under its alias: one naming another pack would land
    // where the index never looks.
    if (pack->alias != name) return fail("the description names the pack " + pack->alias);
    if (!DLCUtils::IsAvailableForAppVersion(pack->app_version_min, pack->app_version_max, DLCUtils::ApplicationVersion())) {
        Log::LogWarning(fmt::format("[DLC] dlcpack:{0} is not available for current client verison.", name));
        return nullptr;
    }
    const std::string folder = installer ? installer->PackPath(name) : std::string();
    if (folder.empty()) return fail("no pack folder for " + name);
    for (const auto& asset : pack->assets)
        if (DLCUtils::GetAssetFilePath(folder, asset.asset).empty()) return fail("asset path leaves the pack folder: " + asset.asset);
    return pack;
}

void DLCManager::OnDownloadState(DLCDownloadState state, const std::string& name) {
    const auto processor = downloadProcessor;  // kept while this runs
    if (state == DLCDownloadState::COMPLETE && processor && installer) {
        if (!installer->AddDLCPackInfo(processor->PackInfo())) {
            Log::LogError(fmt::format("[DLC] dlcpack:{0} download complete, but it is not available for current application version", name));
        } else if (!installer->SaveInstalledDLCIndexFile()) {
            // Not recorded on disk, so not installed: the next start would not know the pack.
            installer->RemoveInstallDLCPackInfo(name);
            state = DLCDownloadState::STOP;
        }
    }
    if (state == DLCDownloadState::COMPLETE || state == DLCDownloadState::STOP || state == DLCDownloadState::ERR_NOT_ENOUGH_SPACE)
        downloadProcessor.reset();
    DLCDownloadCallback.Invoke(state, name);
}

void DLCManager::StopDownloadDLC(const std::string&) {
    if (downloadProcessor) {
        const auto processor = downloadProcessor;
        processor->StopDownload();
        return;
    }
    if (!preparation_) return;
    preparation_->cancelled = true;
    if (const auto request = preparation_->request) request->Abort();
}

std::tuple<bool, int32_t, int32_t, uint64_t, uint64_t> DLCManager::GetDlcDownloadProgress(const std::optional<std::string>& name) const {
    const auto& processor = downloadProcessor;
    if (!processor || (name && *name != processor->PackName())) return {false, 0, 0, 0, 0};
    const auto running = processor->RunningTaskBytes();
    const uint64_t downloaded = running ? processor->TotalDownloadedBytes() + *running : processor->TotalDownloadBytes();
    return {true, processor->DownloadedAssetCount(), processor->TotalDownloadAssetCount(), downloaded, processor->TotalDownloadBytes()};
}

void DLCManager::SetupAllDLCPacks() {
    if (!installer) return;
    const auto installed = installer->GetInstalledDLCPackInfos();
    for (const auto& pack : installed) installer->EnableDLCPack(pack->alias);
}
