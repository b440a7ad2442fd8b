#include "app/net/GameResMgr.h"

#include <system_error>

#include <fmt/format.h>

#include "app/net/Http.h"
#include "app/root/GameApp.h"
#include "app/root/GlobalTaskHost.h"
#include "app/root/Log.h"
#include "app/util/Util.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kManifestName = "res_manifest";
constexpr int64_t kBytesPerMegabyte = 1048576;

// The routine host of the update: the app root's, or one of its own when there is no app root.
platform::Component* RoutineHost() {
    if (::GlobalTaskHost* host = GameApp::App().GlobalTaskHost()) return host;
    static platform::ObjectRef<::GlobalTaskHost> own;
    if (!own.IsAlive()) {
        platform::GameObject* object = platform::GameObject::Create("GameResMgr");
        platform::GameObject::DontDestroyOnLoad(object);
        own = object->AddComponent<::GlobalTaskHost>();
    }
    return own.Get();
}

std::string Md5Of(const fs::path& file) {
    try {
        return Util::CaculateMD5(file.string());
    } catch (const std::exception&) {
        return {};
    }
}

// The manifest's entries in order; a null entry is logged by its index and skipped.
std::vector<ResManifest::Asset> ListedAssets(const ResManifest& manifest, bool logNulls) {
    std::vector<ResManifest::Asset> listed;
    if (!manifest.assets) return listed;
    for (std::size_t index = 0; index < manifest.assets->size(); ++index) {
        if (const auto& entry = (*manifest.assets)[index])
            listed.push_back(*entry);
        else if (logNulls)
            Log::LogError("[res_up] found null asset, index: " + std::to_string(index));
    }
    return listed;
}

bool IsLoopbackHost(const std::string& host) { return host == "127.0.0.1" || host == "localhost" || host == "[::1]"; }

}  // namespace

const char* GameResMgr::StateName(ResUpdateState state) {
    switch (state) {
        case ResUpdateState::None: return "None";
        case ResUpdateState::GetResManifest: return "GetResManifest";
        case ResUpdateState::CheckLocalRes: return "CheckLocalRes";
        case ResUpdateState::DownloadRes: return "DownloadRes";
        case ResUpdateState::ApplyLatestDownloadedRes: return "ApplyLatestDownloadedRes";
        case ResUpdateState::Complete: return "Complete";
        case ResUpdateState::OnError: return "OnError";
    }
    return "Unknown";
}

const char* GameResMgr::ErrorName(ErrorCode code) {
    switch (code) {
        case ErrorCode::Error_None: return "Error_None";
        case ErrorCode::Error_GetResManifest: return "Error_GetResManifest";
        case ErrorCode::Error_NotEnoughAvailableSpace: return "Error_NotEnoughAvailableSpace";
        case ErrorCode::Error_ApplyLatestDownloadedRes: return "Error_ApplyLatestDownloadedRes";
        case ErrorCode::Error_ResManifestNotFound: return "Error_ResManifestNotFound";
        case ErrorCode::Error_DownloadFile: return "Error_DownloadFile";
    }
    return "Unknown";
}

bool GameResMgr::IsAllowedUpdateUrl(const std::string& url) {
    if (url.rfind("https://", 0) == 0) return true;
    if (url.rfind("http://", 0) != 0) return false;
    const std::string rest = url.substr(7);
    std::string host = rest.substr(0, rest.find('/'));
    if (host.find('@') != std::string::npos) return false;
    if (host.rfind("[", 0) != 0) host = host.substr(0, host.find(':'));
    else host = host.substr(0, host.find(']') + 1);
    return IsLoopbackHost(host);
}

int32_t GameResMgr::ParseVersion(const std::string& text) {
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        return used == text.size() ? value : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

void GameResMgr::Initialize(const fs::path& dataDir, std::string appVersion) {
    dataDir_ = dataDir;
    currentResAppVersion = std::move(appVersion);
    const auto prefs = Util::Preferences();
    const std::string storedApp = prefs ? prefs->GetString(KEY_RES_APP_VERSION_INFO, "") : "";
    currentResVersion = !storedApp.empty() && storedApp == currentResAppVersion && prefs ? prefs->GetInt(KEY_RES_VERSION_INFO, 0) : 0;
    const fs::path installed = PatchDir() / kManifestName;
    std::error_code error;
    if (fs::exists(installed, error))
        if (const auto manifest = ResManifest::LoadFromFile(installed.string())) localResVersion = ParseVersion(manifest->version);
    Log::LogInfo(fmt::format("[res_up] local res version: {0}-{1}, current res version: {2}-{3}", storedApp, localResVersion,
                             currentResAppVersion, currentResVersion));
}

bool GameResMgr::WillUpdateRes(int32_t onlineResVersion) const {
    return onlineResVersion != 0 && onlineResVersion != currentResVersion;
}

bool GameResMgr::IsPatchesResAvailable() const {
    const auto prefs = Util::Preferences();
    const std::string storedApp = prefs ? prefs->GetString(KEY_RES_APP_VERSION_INFO, "") : "";
    const bool available = currentResVersion != 0 && storedApp == currentResAppVersion && currentResVersion == localResVersion;
    Log::LogInfo(fmt::format("[res_up] patches available:{0} app_ver(prev/cur):{1}/{2} res_ver(local/cur):{3}/{4}", available,
                             storedApp, currentResAppVersion, localResVersion, currentResVersion));
    return available;
}

void GameResMgr::StartUpdateRes(OnStateChange onStateChange, OnFileDownloading onFileDownloading, OnError onError) {
    applied_ = false;
    onResUpdateStateChangeCallback = std::move(onStateChange);
    onFileDownloadingCallback = std::move(onFileDownloading);
    onUpdateErrorCallback = std::move(onError);
    ChangeState(ResUpdateState::GetResManifest);
}

void GameResMgr::ChangeState(ResUpdateState newState, ErrorCode code) {
    Log::LogInfo(std::string("[res_up] change to update state:") + StateName(newState));
    if (newState != currentUpdateState) {
        lastUpdateState = currentUpdateState;
        currentUpdateState = newState;
    }
    if (onResUpdateStateChangeCallback) onResUpdateStateChangeCallback(newState);
    switch (currentUpdateState) {
        case ResUpdateState::GetResManifest: FetchManifest(); break;
        case ResUpdateState::CheckLocalRes: RoutineHost()->StartRoutine(CheckLocalRes()); break;
        case ResUpdateState::DownloadRes: DownloadNext(); break;
        case ResUpdateState::ApplyLatestDownloadedRes: Apply(); break;
        case ResUpdateState::Complete: CleanUp(); break;
        case ResUpdateState::OnError: ReportError(code); break;
        case ResUpdateState::None: break;
    }
}

// Keys and the package folder come from the server: nothing may point outside the patch and
// temp folders, and the package must be the folder the start-up reads.
bool GameResMgr::IsSafeManifest(const ResManifest& manifest) const {
    if (!manifest.HasPlainPackageUrl() || manifest.packageUrl != PatchFolderName) {
        Log::LogError("[res_up] refused manifest: the package folder must be \"patches\"");
        return false;
    }
    for (const auto& asset : ListedAssets(manifest, false)) {
        const fs::path key(asset.key);
        bool safe = !asset.key.empty() && key.is_relative() && !key.has_root_name() && asset.key.find('\\') == std::string::npos;
        for (const auto& part : key) safe = safe && part != ".." && part != ".";
        safe = safe && fs::path(asset.key).filename() != kManifestName;
        if (!safe) {
            Log::LogError("[res_up] refused manifest key: " + asset.key);
            return false;
        }
    }
    return true;
}

void GameResMgr::FetchManifest() {
    if (!IsAllowedUpdateUrl(remoteResUrl_)) {
        Log::LogError("[res_up] refused update address (https or loopback only): " + Http::AddressForLog(remoteResUrl_));
        ChangeState(ResUpdateState::OnError, ErrorCode::Error_GetResManifest);
        return;
    }
    Http::Get(remoteResUrl_ + "/" + kManifestName, [this](Http::HttpResultCode code, const std::string& text) {
        if (code == Http::HttpResultCode::Success) {
            auto manifest = ResManifest::LoadFromJson(text);
            if (manifest && IsSafeManifest(*manifest)) {
                resManifest = std::move(manifest);
                ChangeState(ResUpdateState::CheckLocalRes);
                return;
            }
            if (!manifest) Log::LogError("[res_up] get res_manifest response raw: " + text.substr(0, 200));
        }
        ChangeState(ResUpdateState::OnError, ErrorCode::Error_GetResManifest);
    });
}

platform::Routine GameResMgr::CheckLocalRes() {
    if (!resManifest) {
        ChangeState(ResUpdateState::OnError, ErrorCode::Error_ResManifestNotFound);
        co_return;
    }
    downloadFileList.clear();
    downloadedFileList.clear();
    const auto manifest = resManifest;
    for (const auto& asset : ListedAssets(*manifest, true)) {
        const fs::path patched = PatchDir() / asset.key;
        const fs::path temp = TempDir() / asset.key;
        std::error_code error;
        bool needed = false;
        if (fs::exists(patched, error)) {
            needed = Md5Of(patched) != asset.md5;
        } else if (fs::exists(temp, error)) {
            needed = Md5Of(temp) != asset.md5;
            if (needed) fs::remove(temp, error);
        } else {
            needed = true;
        }
        if (needed)
            downloadFileList.push_back({remoteResUrl_ + "/" + asset.key, temp.string(), asset.size, asset.md5});
        co_await platform::NextFrame{};
    }
    int64_t bytes = 0;
    for (const auto& file : downloadFileList) bytes += file.size;
    if (GameApp::GetAvailableSpace() < bytes / kBytesPerMegabyte) {
        ChangeState(ResUpdateState::OnError, ErrorCode::Error_NotEnoughAvailableSpace);
        co_return;
    }
    ChangeState(downloadFileList.empty() ? ResUpdateState::ApplyLatestDownloadedRes : ResUpdateState::DownloadRes);
}

void GameResMgr::DownloadNext() {
    std::error_code error;
    fs::create_directories(TempDir(), error);
    if (!downloader) downloader = std::make_unique<FileDownloader>();
    downloader->SetDownloadRetryCount(0);
    if (downloadFileList.empty()) return;
    const DownloadFile file = downloadFileList.front();
    downloader->Download(
        file.remoteFileUrl, file.localFilePath, fmt::format("{} {}", file.md5, file.size),
        [this, file] {
            std::error_code sizeError;
            const auto size = fs::file_size(file.localFilePath, sizeError);
            if (sizeError || static_cast<int64_t>(size) != file.size)
                Log::LogError("[res_up] download file size error! filename: " + file.localFilePath);
            downloadedFileList.push_back(file);
            downloadFileList.erase(downloadFileList.begin());
            DownloadNext();
        },
        [this] {
            if (downloader->DownloadRetryCount() > 2) {
                ChangeState(ResUpdateState::OnError, ErrorCode::Error_DownloadFile);
                return;
            }
            downloader->Retry();
        });
}

void GameResMgr::Update() {
    if (currentUpdateState != ResUpdateState::DownloadRes) return;
    if (downloader && downloader->IsDownloading()) {
        downloadingInfo.downloadedCount = static_cast<int32_t>(downloadedFileList.size());
        downloadingInfo.totalDownloadCount = static_cast<int32_t>(downloadedFileList.size() + downloadFileList.size());
        downloadingInfo.downloadedBytes = downloader->DownloadedBytes();
        downloadingInfo.downloadLength = downloader->DownloadFileLength();
        downloadingInfo.downloadingProgress = downloader->DownloadProgress();
        if (onFileDownloadingCallback) onFileDownloadingCallback(downloadingInfo);
    }
    if (downloadFileList.empty()) ChangeState(ResUpdateState::ApplyLatestDownloadedRes);
}

// Every listed file is verified before any is moved; the installed manifest and the preferences
// follow only when all of them are in place.
void GameResMgr::Apply() {
    if (!resManifest) {
        ChangeState(ResUpdateState::OnError, ErrorCode::Error_ResManifestNotFound);
        return;
    }
    const auto assets = ListedAssets(*resManifest, true);
    std::vector<const ResManifest::Asset*> toMove;
    std::error_code error;
    for (const auto& asset : assets) {
        const fs::path temp = TempDir() / asset.key;
        const fs::path patched = PatchDir() / asset.key;
        if (fs::exists(temp, error) && Md5Of(temp) == asset.md5) {
            toMove.push_back(&asset);
        } else if (!fs::exists(temp, error) && fs::exists(patched, error) && Md5Of(patched) == asset.md5) {
            continue;
        } else {
            Log::LogError("[res_up] apply refused, file not verified: " + asset.key);
            fs::remove(temp, error);  // a wrong file is fetched again on retry
            ChangeState(ResUpdateState::OnError, ErrorCode::Error_ApplyLatestDownloadedRes);
            return;
        }
    }
    try {
        for (const auto* asset : toMove) {
            const fs::path target = PatchDir() / asset->key;
            fs::create_directories(target.parent_path());
            fs::rename(TempDir() / asset->key, target);
        }
        resManifest->WriteToFile((PatchDir() / kManifestName).string());
    } catch (const std::exception& failure) {
        Log::LogError(std::string("[res_up] apply failed: ") + failure.what());
        ChangeState(ResUpdateState::OnError, ErrorCode::Error_ApplyLatestDownloadedRes);
        return;
    }
    currentResVersion = ParseVersion(resManifest->version);
    if (const auto written = ResManifest::LoadFromFile((PatchDir() / kManifestName).string()))
        localResVersion = ParseVersion(written->version);
    if (const auto prefs = Util::Preferences()) {
        prefs->SetString(KEY_RES_APP_VERSION_INFO, currentResAppVersion);
        prefs->SetInt(KEY_RES_VERSION_INFO, currentResVersion);
        prefs->Save();
    }
    applied_ = true;
    ChangeState(ResUpdateState::Complete);
}

// Unlisted patch files go only once this update's manifest is the installed one: after a cancel
// the installed manifest still lists the old files, which must stay.
void GameResMgr::CleanUp() {
    std::error_code error;
    fs::remove_all(TempDir(), error);
    if (!applied_ || !fs::is_directory(PatchDir(), error)) return;
    try {
        // Only plain files directly inside the patch folder are candidates; nothing outside it.
        for (const auto& entry : fs::directory_iterator(PatchDir())) {
            const std::string name = entry.path().filename().string();
            if (name == kManifestName || !entry.is_regular_file()) continue;
            if (!resManifest || !resManifest->HasAsset(name)) fs::remove(entry.path());
        }
    } catch (const std::exception& failure) {
        Log::LogError(std::string("[res_up] clear patches ununsed res exception: ") + failure.what());
    }
}

void GameResMgr::ReportError(ErrorCode code) {
    if (!onUpdateErrorCallback) return;
    const ResUpdateState failedStep = lastUpdateState;
    onUpdateErrorCallback(
        code,
        [this, code, failedStep] {
            Log::LogInfo(std::string("[res_up] on GUI ok clicked, error:") + ErrorName(code));
            if (code == ErrorCode::Error_ResManifestNotFound) ChangeState(ResUpdateState::GetResManifest);
            else if (code == ErrorCode::Error_ApplyLatestDownloadedRes) ChangeState(ResUpdateState::CheckLocalRes);
            else ChangeState(failedStep);
        },
        [this, code] {
            Log::LogInfo(std::string("[res_up] on GUI cancel clicked, error:") + ErrorName(code));
            ChangeState(ResUpdateState::Complete);
        });
}
