#pragma once
// One pack download under way: the pack's missing assets, fetched one after the other through
// the download manager with a free-space test before each. A finished asset counts only once its
// size and then its MD5 (on a worker thread) match the description; an asset that arrives wrong
// is fetched again, at most MaxAssetAttempts times, and a transfer that grows past the listed
// size fails (the disk never holds more than the description allows).

#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "app/resources/packs/DLCPackInfo.h"

class DownloadTask;

enum class DLCDownloadState : int32_t { NONE = 0, DOWNLOADING = 1, STOP = 2, COMPLETE = 3, ERR_NOT_ENOUGH_SPACE = 4 };

using DLCPackDownloadCallback = std::function<void(DLCDownloadState state, const std::string& packName)>;

class DLCDownloadProcessor : public std::enable_shared_from_this<DLCDownloadProcessor> {
public:
    static constexpr int64_t MageBytes = 1048576;
    static constexpr int32_t AssetTaskRetryCount = 10;
    static constexpr int32_t MaxAssetAttempts = 3;

    struct DownloadAsset {
        DLCAsset assetInfo;
        std::string downloadUrl;
        std::string localAssetPath;
        int32_t attempts = 0;
    };

    // Queues every asset whose file is missing or has another size. localPackPath is the pack
    // folder, whose asset paths the caller has checked.
    DLCDownloadProcessor(std::shared_ptr<DLCPackInfo> pack, std::string localPackPath, std::string remotePackDownloadUrl,
                         DLCPackDownloadCallback callback);
    DLCDownloadProcessor(const DLCDownloadProcessor&) = delete;
    DLCDownloadProcessor& operator=(const DLCDownloadProcessor&) = delete;

    // Starts or continues with the head asset, or reports COMPLETE or ERR_NOT_ENOUGH_SPACE.
    void DownloadAssetByChain();
    // Once per frame on the main thread: takes the worker's MD5 answer.
    void Update();
    void StopDownload();

    bool IsDownloading() const { return state == DLCDownloadState::DOWNLOADING; }
    bool CanContinue() const { return state == DLCDownloadState::STOP || state == DLCDownloadState::ERR_NOT_ENOUGH_SPACE; }
    const std::string& PackName() const { return downloadPackInfo->alias; }
    const std::shared_ptr<DLCPackInfo>& PackInfo() const { return downloadPackInfo; }
    DLCDownloadState State() const { return state; }
    int32_t TotalDownloadAssetCount() const { return totalDownloadAssetCount; }
    int32_t DownloadedAssetCount() const { return downloadedAssetCount; }
    uint64_t TotalDownloadBytes() const { return totalDownloadBytes; }
    uint64_t TotalDownloadedBytes() const { return totalDownloadedBytes; }
    // The bytes of the running task; nothing when none runs.
    std::optional<uint64_t> RunningTaskBytes() const;

private:
    void OnTaskProgress(float progress);
    void OnTaskComplete(bool success);
    void ForgetTask();
    void AcceptHead(uint64_t bytes);
    // The head asset arrived wrong: deleted and fetched again, or the download stops.
    void RetryHead(const std::string& reason);
    void Stop();
    void SetState(DLCDownloadState newState);

    std::shared_ptr<DLCPackInfo> downloadPackInfo;
    std::string localPackPath;
    std::string remotePackDownloadUrl;
    std::deque<DownloadAsset> downloadAssetsChain;
    int32_t totalDownloadAssetCount = 0;
    int32_t downloadedAssetCount = 0;
    uint64_t totalDownloadBytes = 0;
    uint64_t totalDownloadedBytes = 0;
    std::shared_ptr<DownloadTask> curDownloadingTask;
    DLCDownloadState state = DLCDownloadState::NONE;
    DLCPackDownloadCallback callback_;

    struct Verification {
        std::future<std::optional<std::string>> failure;  // nothing: the MD5 matched
        uint64_t bytes = 0;
    };
    std::optional<Verification> verifying_;
    bool stopAfterVerification_ = false;
};
