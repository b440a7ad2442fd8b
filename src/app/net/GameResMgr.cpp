/*
 * Brings the patch folder to the version of a manifest fetched from the server, as a state machine
 * run by ChangeState. The usual path is fetch, check, download, apply, complete; a failed step
 * goes to OnError, where the user's answer picks the state to go on with. The fetched manifest
 * serves all later steps, and two lists carry the files from the check through the download.
 * Initialize has to run before an update, because it sets the folder and the versions that the
 * steps compare and record.
 */
#include "app/net/GameResMgr.h"

#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/net/Http.h"
#include "app/net/PatchSwitch.h"
#include "app/resources/ResourcePath.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "app/util/Util.h"
#include "platform/net/http/WebRequest.h"
#include "platform/storage/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kManifestName = "res_manifest";
constexpr int64_t kBytesPerMegabyte = 1048576;

// A file that cannot be hashed gives an empty text instead of an exception, so it compares as
// different from an MD5 listed in the manifest and is treated like a changed file.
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
    // A manifest without a list gives an empty result, so callers can loop without a null check.
    // The entries are copied and do not depend on the manifest afterwards.
    if (!manifest.assets) return listed;
    for (std::size_t index = 0; index < manifest.assets->size(); ++index) {
        if (const auto& entry = (*manifest.assets)[index])
            listed.push_back(*entry);
        else if (logNulls)
            Log::LogError("[res_up] found null asset, index: " + std::to_string(index));
    }
    return listed;
}

// Manifests carry lower-case MD5 values; an upper-case one names the same file.
bool SameMd5(const fs::path& file, const std::string& md5) { return ResourcePath::EqualsIgnoreCase(Md5Of(file), md5); }

// An installed file goes into the new version's folder as a second name (or a copy where the
// file system has no links), so the installed folder stays whole until the switch.
void Stage(const fs::path& from, const fs::path& to) {
    // This call and the copy below throw on failure, and Apply catches it. Only the link uses an
    // error code, because its failure has a fallback.
    fs::create_directories(to.parent_path());
    std::error_code error;
    fs::create_hard_link(from, to, error);
    if (error) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace

const char* GameResMgr::StateName(ResUpdateState state) {
    // Without a default label, a compiler that checks switches can point out a state that has no
    // name here.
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

int32_t GameResMgr::ParseVersion(const std::string& text) {
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        // std::stoi stops at the first character that is no digit, so the used length is compared:
        // "12" gives 12, while "12a" uses 2 of 3 characters and gives 0. Empty and overflowing
        // texts throw and give 0 too. The version checks below treat 0 as no version.
        return used == text.size() ? value : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

void GameResMgr::Initialize(const fs::path& dataDir, std::string appVersion) {
    dataDir_ = dataDir;
    currentResAppVersion = std::move(appVersion);
    // A switch that a kill interrupted is finished (or an unfinished build dropped) first.
    PatchSwitch(PatchDir()).Replay(RecordVersions);
    // Read only after the replay, which may just have written these preferences through
    // RecordVersions.
    const auto prefs = Util::Preferences();
    const std::string storedApp = prefs ? prefs->GetString(KEY_RES_APP_VERSION_INFO, "") : "";
    // Resources recorded under another app version do not count: with "1.2" stored and app "1.3"
    // running, the current version is 0 whatever number is stored.
    currentResVersion = !storedApp.empty() && storedApp == currentResAppVersion && prefs ? prefs->GetInt(KEY_RES_VERSION_INFO, 0) : 0;
    const fs::path installed = PatchDir() / kManifestName;
    std::error_code error;
    // This version comes from the manifest in the installed folder, the one above from the
    // preferences; IsPatchesResAvailable demands that they agree.
    if (fs::exists(installed, error))
        if (const auto manifest = ResManifest::LoadFromFile(installed.string())) localResVersion = ParseVersion(manifest->version);
    Log::LogInfo(fmt::format("[res_up] local res version: {0}-{1}, current res version: {2}-{3}", storedApp, localResVersion,
                             currentResAppVersion, currentResVersion));
}

bool GameResMgr::WillUpdateRes(int32_t onlineResVersion) const {
    // Any difference counts, not just a higher number: with 9 installed and 7 online the update
    // goes back to 7. An online version of 0 means there is nothing to fetch.
    return onlineResVersion != 0 && onlineResVersion != currentResVersion;
}

bool GameResMgr::IsPatchesResAvailable() const {
    const auto prefs = Util::Preferences();
    const std::string storedApp = prefs ? prefs->GetString(KEY_RES_APP_VERSION_INFO, "") : "";
    // The preferences and the folder must tell the same story: a recorded version 12 beside an
    // installed manifest of version 11 makes the patches unavailable.
    const bool available = currentResVersion != 0 && storedApp == currentResAppVersion && currentResVersion == localResVersion;
    Log::LogInfo(fmt::format("[res_up] patches available:{0} app_ver(prev/cur):{1}/{2} res_ver(local/cur):{3}/{4}", available,
                             storedApp, currentResAppVersion, localResVersion, currentResVersion));
    return available;
}

void GameResMgr::StartUpdateRes(OnStateChange onStateChange, OnFileDownloading onFileDownloading, OnError onError) {
    // Failed applies are counted per update run. The callbacks are stored before the first state
    // change, which already reports to them.
    failedApplies_ = 0;
    onResUpdateStateChangeCallback = std::move(onStateChange);
    onFileDownloadingCallback = std::move(onFileDownloading);
    onUpdateErrorCallback = std::move(onError);
    ChangeState(ResUpdateState::GetResManifest);
}

void GameResMgr::ChangeState(ResUpdateState newState, ErrorCode code) {
    Log::LogInfo(std::string("[res_up] change to update state:") + StateName(newState));
    // Entering the same state again leaves lastUpdateState alone. After DownloadRes fails it holds
    // DownloadRes, which ReportError uses as the step to repeat.
    if (newState != currentUpdateState) {
        lastUpdateState = currentUpdateState;
        currentUpdateState = newState;
    }
    if (onResUpdateStateChangeCallback) onResUpdateStateChangeCallback(newState);
    // The step starts inside this call and may change the state again before it returns, as
    // FetchManifest does for a refused address. Nothing that relies on newState may follow the
    // switch.
    switch (currentUpdateState) {
        case ResUpdateState::GetResManifest: FetchManifest(); break;
        // The check runs as a routine over many frames, so this call returns before the check has
        // finished.
        case ResUpdateState::CheckLocalRes: Util::TaskHost()->StartRoutine(CheckLocalRes()); break;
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
    // A key whose file name is that of the manifest is refused as well, because Apply writes the
    // manifest into the same folder after the listed files.
    for (const auto& asset : ListedAssets(manifest, false)) {
        // Every part a plain name: "dir/" (an empty last part) names no file and cannot download.
        if (!ResourcePath::IsPlainRelativePath(asset.key) || ResourcePath::FileName(asset.key) == kManifestName) {
            Log::LogError("[res_up] refused manifest key: " + asset.key);
            return false;
        }
    }
    return true;
}

void GameResMgr::FetchManifest() {
    if (!platform::WebRequest::IsSecureAddress(remoteResUrl_)) {
        Log::LogError("[res_up] refused update address (https or loopback only): " + Http::AddressForLog(remoteResUrl_));
        ChangeState(ResUpdateState::OnError, ErrorCode::Error_GetResManifest);
        return;
    }
    Http::Get(remoteResUrl_ + "/" + kManifestName, [this](Http::HttpResultCode code, const std::string& text) {
        if (code == Http::HttpResultCode::Success) {
            auto manifest = ResManifest::LoadFromJson(text);
            // The new manifest is checked before it replaces the stored one, and stored before the
            // state change, since CheckLocalRes reads it from the member.
            if (manifest && IsSafeManifest(*manifest)) {
                resManifest = std::move(manifest);
                ChangeState(ResUpdateState::CheckLocalRes);
                return;
            }
            // Only the first 200 characters are logged, and only when parsing failed;
            // IsSafeManifest logs its own refusals.
            if (!manifest) Log::LogError("[res_up] get res_manifest response raw: " + text.substr(0, 200));
        }
        // Failed requests, unreadable manifests and refused ones all end here.
        ChangeState(ResUpdateState::OnError, ErrorCode::Error_GetResManifest);
    });
}

platform::Routine GameResMgr::CheckLocalRes() {
    if (!resManifest) {
        ChangeState(ResUpdateState::OnError, ErrorCode::Error_ResManifestNotFound);
        co_return;
    }
    // The check can be entered again after an error, and entries left from the run before would be
    // listed twice.
    downloadFileList.clear();
    downloadedFileList.clear();
    const auto manifest = resManifest;
    for (const auto& asset : ListedAssets(*manifest, true)) {
        const fs::path patched = PatchDir() / asset.key;
        const fs::path temp = TempDir() / asset.key;
        std::error_code error;
        bool needed = false;
        // An installed file decides alone whether its key is downloaded; the temp folder is looked
        // at only when nothing is installed under that key.
        if (fs::exists(patched, error)) {
            needed = !SameMd5(patched, asset.md5);
        } else if (fs::exists(temp, error)) {
            needed = !SameMd5(temp, asset.md5);
            // A temp file with the right MD5 is kept from an earlier run and not fetched again. A
            // wrong one has to go, because Apply refuses a key whose temp file does not match.
            if (needed) fs::remove(temp, error);
        } else {
            needed = true;
        }
        if (needed)
            downloadFileList.push_back({remoteResUrl_ + "/" + asset.key, temp.string(), asset.size, asset.md5});
        // At most one file is hashed per frame, so a long list does not hold up the game.
        co_await platform::NextFrame{};
    }
    int64_t bytes = 0;
    for (const auto& file : downloadFileList) bytes += file.size;
    // Full file sizes are summed, without regard to what partial files already hold. The division
    // drops the fraction: 5767168 bytes are 5.5 megabytes and count as 5.
    if (GameApp::GetAvailableSpace() < bytes / kBytesPerMegabyte) {
        ChangeState(ResUpdateState::OnError, ErrorCode::Error_NotEnoughAvailableSpace);
        co_return;
    }
    // With nothing to download the update still goes through Apply, which verifies the files and
    // records the version.
    ChangeState(downloadFileList.empty() ? ResUpdateState::ApplyLatestDownloadedRes : ResUpdateState::DownloadRes);
}

// Starts the first file of the list and is called again by each success, so the files come
// strictly one after another.
void GameResMgr::DownloadNext() {
    std::error_code error;
    fs::create_directories(TempDir(), error);
    if (!downloader) downloader = std::make_unique<FileDownloader>();
    downloader->SetDownloadRetryCount(0);
    // The end of the list is left to Update, which changes the state on its next call; the apply
    // step thus does not run inside a download callback.
    if (downloadFileList.empty()) return;
    // A copy, because the success action erases the list's first entry and still needs the file's
    // data.
    const DownloadFile file = downloadFileList.front();
    downloader->Download(
        file.remoteFileUrl, file.localFilePath, fmt::format("{} {}", file.md5, file.size), static_cast<uint64_t>(file.size),
        [this, file] {
            std::error_code sizeError;
            const auto size = fs::file_size(file.localFilePath, sizeError);
            // A wrong size is only logged here; the MD5 comparison in Apply decides whether the
            // file is used.
            if (sizeError || static_cast<int64_t>(size) != file.size)
                Log::LogError("[res_up] download file size error! filename: " + file.localFilePath);
            downloadedFileList.push_back(file);
            downloadFileList.erase(downloadFileList.begin());
            DownloadNext();
        },
        [this] {
            // The first failure sees a count of 0 and retries, as do those at 1 and 2; the failure
            // at 3 gives up. That makes four transfers per file. The file stays at the front of
            // the list, so repeating the step begins with it.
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
        // Each finished file moves from one list to the other, so the total stays constant: 2 done
        // and 3 left make 5, then 3 and 2.
        downloadingInfo.totalDownloadCount = static_cast<int32_t>(downloadedFileList.size() + downloadFileList.size());
        downloadingInfo.downloadedBytes = downloader->DownloadedBytes();
        downloadingInfo.downloadLength = downloader->DownloadFileLength();
        downloadingInfo.downloadingProgress = downloader->DownloadProgress();
        if (onFileDownloadingCallback) onFileDownloadingCallback(downloadingInfo);
    }
    if (downloadFileList.empty()) ChangeState(ResUpdateState::ApplyLatestDownloadedRes);
}

// Every listed file is verified, then the new version is built in a folder of its own (the
// downloaded files and the unchanged installed ones) and replaces the installed folder in one
// switch; the versions are recorded as the switch's last step.
void GameResMgr::Apply() {
    if (!resManifest) {
        ChangeState(ResUpdateState::OnError, ErrorCode::Error_ResManifestNotFound);
        return;
    }
    const auto assets = ListedAssets(*resManifest, true);
    std::vector<std::pair<fs::path, std::string>> sources;  // the file of each key
    std::error_code error;
    // All sources are settled before staging begins, so a file that fails the check leaves no
    // half-built folder behind.
    for (const auto& asset : assets) {
        const fs::path temp = TempDir() / asset.key;
        const fs::path patched = PatchDir() / asset.key;
        // A temp file takes precedence over an installed one. If it exists but does not match, the
        // key fails even when the installed file would fit.
        if (fs::exists(temp, error) && SameMd5(temp, asset.md5)) {
            sources.emplace_back(temp, asset.key);
        } else if (!fs::exists(temp, error) && fs::exists(patched, error) && SameMd5(patched, asset.md5)) {
            sources.emplace_back(patched, asset.key);
        } else {
            Log::LogError("[res_up] apply refused, file not verified: " + asset.key);
            fs::remove(temp, error);  // a wrong file is fetched again on retry
            FailApply();
            return;
        }
    }
    const PatchSwitch patchSwitch(PatchDir());
    bool switched = false;
    try {
        const fs::path staging = patchSwitch.BeginStaging();
        for (const auto& [source, key] : sources) Stage(source, staging / key);
        resManifest->WriteToFile((staging / kManifestName).string());
        // The journal carries what RecordVersions needs, for example app "1.3" and version 12.
        // Initialize passes the same function to the replay, so an interrupted switch can still
        // record its versions at the next start.
        const nlohmann::json journal = {{"app", currentResAppVersion}, {"version", ParseVersion(resManifest->version)}};
        switched = patchSwitch.Commit(journal.dump(), RecordVersions);
    } catch (const std::exception& failure) {
        Log::LogError(std::string("[res_up] apply failed: ") + failure.what());
    }
    // Reached both when Commit returns false and when an exception ended the block early, since
    // switched starts as false.
    if (!switched) {
        fs::remove_all(patchSwitch.StagingDir(), error);
        FailApply();
        return;
    }
    // The versions in memory follow only after the switch has succeeded, so a failed apply leaves
    // them at the installed version.
    currentResVersion = ParseVersion(resManifest->version);
    if (const auto written = ResManifest::LoadFromFile((PatchDir() / kManifestName).string()))
        localResVersion = ParseVersion(written->version);
    ChangeState(ResUpdateState::Complete);
}

void GameResMgr::FailApply() {
    // Counted before the state change, because the error callback may run its confirm action at
    // once, and that action compares the count with MaxApplyTries.
    ++failedApplies_;
    ChangeState(ResUpdateState::OnError, ErrorCode::Error_ApplyLatestDownloadedRes);
}

// The preferences that name the installed version, from a switch's journal.
void GameResMgr::RecordVersions(const std::string& journal) {
    // With exceptions turned off, a broken journal parses to a discarded value, which is no object
    // and ends at the check below.
    const nlohmann::json record = nlohmann::json::parse(journal, nullptr, false);
    const auto prefs = Util::Preferences();
    // Both fields are checked before either is written, so a bad journal cannot leave a new app
    // version beside an old resource version.
    if (!prefs || !record.is_object() || !record.contains("app") || !record["app"].is_string() ||
        !record.contains("version") || !record["version"].is_number_integer())
        return;
    prefs->SetString(KEY_RES_APP_VERSION_INFO, record["app"].get<std::string>());
    prefs->SetInt(KEY_RES_VERSION_INFO, record["version"].get<int32_t>());
    prefs->Save();
}

// Files that the new manifest no longer lists were left behind by the switch.
void GameResMgr::CleanUp() {
    std::error_code error;
    // Runs whenever the update reaches Complete, also after a cancel or after giving up. Finished
    // and partial downloads are gone then, and a later update starts from the installed files.
    fs::remove_all(TempDir(), error);
}

void GameResMgr::ReportError(ErrorCode code) {
    // Without an error callback the update rests in OnError until something else changes the
    // state.
    if (!onUpdateErrorCallback) return;
    // Kept by value for the confirm action, which may run later, when lastUpdateState can have
    // moved on.
    const ResUpdateState failedStep = lastUpdateState;
    onUpdateErrorCallback(
        code,
        [this, code, failedStep] {
            Log::LogInfo(std::string("[res_up] on GUI ok clicked, error:") + ErrorName(code));
            // A missing manifest is fetched again. A failed apply goes back to the check, because
            // Apply may have removed a wrong file that must be listed for download again. Other
            // errors repeat the step that failed, so too little space leads to a new check and a
            // failed download to the same file.
            if (code == ErrorCode::Error_ResManifestNotFound) ChangeState(ResUpdateState::GetResManifest);
            else if (code == ErrorCode::Error_ApplyLatestDownloadedRes && failedApplies_ >= MaxApplyTries) {
                // The same files keep failing: the installed version stays and the game goes on.
                Log::LogError("[res_up] apply failed too often, the update is given up");
                ChangeState(ResUpdateState::Complete);
            } else if (code == ErrorCode::Error_ApplyLatestDownloadedRes)
                ChangeState(ResUpdateState::CheckLocalRes);
            else ChangeState(failedStep);
        },
        [this, code] {
            Log::LogInfo(std::string("[res_up] on GUI cancel clicked, error:") + ErrorName(code));
            // A cancel also ends in Complete, so a state listener cannot tell it from a finished
            // update by the state alone; currentResVersion changes only when the update was
            // applied.
            ChangeState(ResUpdateState::Complete);
        });
}
