#pragma once
// The hot update of resources: fetches the server's manifest, compares every listed file with
// the patch folder by MD5, downloads what is missing or changed into the temp folder, and applies
// the update only when every listed file is verified. The installed manifest and the two version
// preferences are written last (atomic replace, one preference commit), so an update that fails
// or is interrupted never damages what is installed.
//
// Outside input is checked first: a manifest whose package folder is not "patches", or whose
// keys are absolute, contain "..", or leave the patch or temp folder, stops the update with an
// error; the update address must be https unless it is a loopback address. An apply step that
// keeps failing is retried at most MaxApplyTries times in one update.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/net/FileDownloader.h"
#include "app/resources/ResManifest.h"
#include "app/root/Singleton.h"
#include "platform/routine/Routine.h"

class GameResMgr : public Singleton<GameResMgr> {
public:
    enum class ResUpdateState : int32_t {
        None = 0, GetResManifest = 1, CheckLocalRes = 2, DownloadRes = 3, ApplyLatestDownloadedRes = 4, Complete = 5, OnError = 6
    };
    enum class ErrorCode : int32_t {
        Error_None = 0, Error_GetResManifest = 1, Error_NotEnoughAvailableSpace = 2, Error_ApplyLatestDownloadedRes = 3,
        Error_ResManifestNotFound = 4, Error_DownloadFile = 5
    };
    struct DownloadFile {
        std::string remoteFileUrl;
        std::string localFilePath;
        int64_t size = 0;
        std::string md5;
    };
    struct DownloadingInfo {
        float downloadingProgress = 0.0f;
        uint64_t downloadedBytes = 0;
        uint64_t downloadLength = 0;
        int32_t downloadedCount = 0;
        int32_t totalDownloadCount = 0;
    };
    using OnStateChange = std::function<void(ResUpdateState)>;
    using OnFileDownloading = std::function<void(const DownloadingInfo&)>;
    using OnError = std::function<void(ErrorCode, std::function<void()> onOk, std::function<void()> onCancel)>;

    static constexpr const char* KEY_RES_APP_VERSION_INFO = "key_res_app_ver_info";
    static constexpr const char* KEY_RES_VERSION_INFO = "key_res_ver_info";
    static constexpr const char* PatchFolderName = "patches";
    static constexpr const char* TempFolderName = "temp";
    // The running app's version text, which the patches are recorded against.
    static constexpr const char* DefaultAppVersion = "1.0.0";

    // Takes the versions from the preferences and the installed manifest under dataDir.
    void Initialize(const std::filesystem::path& dataDir, std::string appVersion);
    bool WillUpdateRes(int32_t onlineResVersion) const;
    bool IsPatchesResAvailable() const;
    void StartUpdateRes(OnStateChange onStateChange, OnFileDownloading onFileDownloading, OnError onError);
    void Update();
    // The installed patch folder and its manifest, for the file system's patch list.
    std::filesystem::path InstalledPatchDir() const { return PatchDir(); }
    bool IsCompleteResUpdate() const { return currentUpdateState == ResUpdateState::Complete; }

    int32_t CurrentResVersion() const { return currentResVersion; }
    int32_t CurrentLocalResVerison() const { return localResVersion; }
    const std::string& RemoteResUrl() const { return remoteResUrl_; }
    void SetRemoteResUrl(std::string url) { remoteResUrl_ = std::move(url); }
    ResUpdateState State() const { return currentUpdateState; }

    static const char* StateName(ResUpdateState state);
    static const char* ErrorName(ErrorCode code);
    static constexpr int32_t MaxApplyTries = 4;

private:
    void ChangeState(ResUpdateState newState, ErrorCode code = ErrorCode::Error_None);
    void FetchManifest();
    platform::Routine CheckLocalRes();
    void DownloadNext();
    void Apply();
    void FailApply();
    static void RecordVersions(const std::string& journal);
    void CleanUp();
    void ReportError(ErrorCode code);
    std::filesystem::path PatchDir() const { return dataDir_ / PatchFolderName; }
    std::filesystem::path TempDir() const { return dataDir_ / TempFolderName; }
    bool IsSafeManifest(const ResManifest& manifest) const;
    static int32_t ParseVersion(const std::string& text);

    OnStateChange onResUpdateStateChangeCallback;
    OnFileDownloading onFileDownloadingCallback;
    OnError onUpdateErrorCallback;
    std::filesystem::path dataDir_;
    std::string currentResAppVersion;
    int32_t currentResVersion = 0;
    int32_t localResVersion = 0;
    std::string remoteResUrl_;
    ResUpdateState currentUpdateState = ResUpdateState::None;
    ResUpdateState lastUpdateState = ResUpdateState::None;
    std::vector<DownloadFile> downloadFileList;
    std::vector<DownloadFile> downloadedFileList;
    std::shared_ptr<ResManifest> resManifest;
    std::unique_ptr<FileDownloader> downloader;
    DownloadingInfo downloadingInfo;
    int32_t failedApplies_ = 0;  // in this update
};
