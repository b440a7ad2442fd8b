/*
 * Works through a queue of assets whose head is the one being fetched or checked. A finished
 * transfer passes a size test, then an MD5 check on a worker whose answer is picked up by Update;
 * the head is then taken off the queue or fetched again, and the next transfer starts. Without
 * regular calls to Update the chain stands still after a transfer. The object must be owned by a
 * shared_ptr, because its entry points hold a reference to themselves while callbacks run. Each
 * change of state is reported once through the callback.
 */
#include "app/resources/packs/DLCDownloadProcessor.h"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "app/net/DownloadMgr.h"
#include "app/resources/packs/DLCUtils.h"
#include "app/root/Delegate.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"

namespace {

// A zero wait only polls, so the frame is not held up while the worker hashes.
bool IsReady(const std::future<std::optional<std::string>>& future) {
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Whether the file has the listed size; a file that cannot be measured has not.
bool HasListedSize(const DLCAsset& asset, const std::string& path) {
    try {
        return DLCUtils::CheckDLCLocalAssetAvailable(asset, path, false);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

DLCDownloadProcessor::DLCDownloadProcessor(std::shared_ptr<DLCPackInfo> pack, std::string packPath, std::string packUrl,
                                           DLCPackDownloadCallback callback)
    : downloadPackInfo(std::move(pack)), localPackPath(std::move(packPath)), remotePackDownloadUrl(std::move(packUrl)),
      callback_(std::move(callback)) {
    // An asset that already has its listed size is left out of the queue and of both totals, so
    // progress counts only what this download has to fetch. An asset without a usable local path
    // is left out too.
    for (const auto& asset : downloadPackInfo->assets) {
        const std::string local = DLCUtils::GetAssetFilePath(localPackPath, asset.asset);
        if (local.empty() || HasListedSize(asset, local)) continue;
        downloadAssetsChain.push_back({asset, remotePackDownloadUrl + "/" + asset.asset, local, 0});
        totalDownloadBytes += static_cast<uint64_t>(asset.size);
    }
    totalDownloadAssetCount = static_cast<int32_t>(downloadAssetsChain.size());
}

void DLCDownloadProcessor::DownloadAssetByChain() {
    const auto keepAlive = shared_from_this();  // the handler may let this processor go
    int64_t needed = 0;
    for (const auto& queued : downloadAssetsChain) needed += queued.assetInfo.size;
    // Whole megabytes, rounded down, for the comparison with the free space: 5,767,168 bytes count
    // as 5. The sum covers the whole remaining queue, not just the head.
    needed /= MageBytes;
    DLCDownloadState next = state;
    if (GameApp::GetAvailableSpace() < needed) {
        next = DLCDownloadState::ERR_NOT_ENOUGH_SPACE;
    } else if (downloadAssetsChain.empty()) {
        next = DLCDownloadState::COMPLETE;
    } else {
        const DownloadAsset& head = downloadAssetsChain.front();
        DownloadMgr* manager = DownloadMgr::Instance();
        curDownloadingTask = manager ? manager->AddDownload(head.downloadUrl, head.localAssetPath) : nullptr;
        if (!curDownloadingTask) {
            next = DLCDownloadState::STOP;
        } else {
            // The handlers hold the processor weakly: it owns the task, and a strong reference
            // from the task's handlers would close a cycle that keeps both alive.
            const std::weak_ptr<DLCDownloadProcessor> self = weak_from_this();
            // These retries belong to one transfer; files that arrive complete but wrong are
            // counted separately in attempts.
            curDownloadingTask->SetMaxRetryCount(AssetTaskRetryCount);
            curDownloadingTask->SetMaxContentLength(static_cast<uint64_t>(head.assetInfo.size));
            curDownloadingTask->OnProgress.Add(MakeDelegate<void(float)>([self](float progress) {
                if (auto processor = self.lock()) processor->OnTaskProgress(progress);
            }));
            curDownloadingTask->OnComplete.Add(MakeDelegate<void(bool)>([self](bool success) {
                if (auto processor = self.lock()) processor->OnTaskComplete(success);
            }));
            // Started last, so that the limits and handlers are in place before anything can be
            // reported. The state changes only when progress arrives.
            curDownloadingTask->Start();
            return;
        }
    }
    SetState(next);
}

void DLCDownloadProcessor::OnTaskProgress(float progress) {
    const auto keepAlive = shared_from_this();
    // The state stays DOWNLOADING from one asset to the next, so the callback is not called again
    // for each of them.
    if (progress > 0.0f && state != DLCDownloadState::DOWNLOADING) SetState(DLCDownloadState::DOWNLOADING);
}

void DLCDownloadProcessor::OnTaskComplete(bool success) {
    const auto keepAlive = shared_from_this();
    // Kept past ForgetTask, which resets the member, because the content length is still needed
    // below.
    const std::shared_ptr<DownloadTask> task = curDownloadingTask;
    ForgetTask();
    // A failed transfer leaves the head in the queue, so a later DownloadAssetByChain begins with
    // the same asset.
    if (!success || !task || downloadAssetsChain.empty()) {
        Stop();
        return;
    }
    const DownloadAsset& head = downloadAssetsChain.front();
    // The cheap size test comes first and spares the worker a file that cannot match.
    if (!HasListedSize(head.assetInfo, head.localAssetPath)) {
        RetryHead("size differs from the description");
        return;
    }
    // The MD5 of a whole file is worked out off the main thread; Update takes the answer.
    const std::string path = head.localAssetPath;
    const std::string md5 = head.assetInfo.md5;
    // Path and MD5 are captured by value, so the worker does not touch the queue. The future of
    // std::async waits in its destructor, so letting the processor go during a check blocks until
    // the hash is done.
    verifying_ = Verification{std::async(std::launch::async,
                                         [path, md5]() -> std::optional<std::string> {
                                             try {
                                                 if (DLCUtils::VerifyFileMD5Hash(md5, path)) return std::nullopt;
                                                 return std::string("md5 differs from the description");
                                             } catch (const std::exception& error) {
                                                 return std::string(error.what());
                                             }
                                         }),
                              task->DownloadContentLength()};
}

void DLCDownloadProcessor::Update() {
    const auto keepAlive = shared_from_this();
    if (!verifying_ || !IsReady(verifying_->failure)) return;
    // get() may be called only once. The answer and byte count are taken out and the slot is
    // emptied before the chain moves on.
    const std::optional<std::string> failure = verifying_->failure.get();
    const uint64_t bytes = verifying_->bytes;
    verifying_.reset();
    if (failure) {
        RetryHead(*failure);
        return;
    }
    AcceptHead(bytes);
}

void DLCDownloadProcessor::AcceptHead(uint64_t bytes) {
    downloadedAssetCount = std::min(totalDownloadAssetCount, downloadedAssetCount + 1);
    totalDownloadedBytes += bytes;
    downloadAssetsChain.pop_front();
    // A stop asked for during the check takes effect only now, with the good asset already counted
    // and off the queue.
    if (stopAfterVerification_) {
        Stop();
    } else if (!downloadAssetsChain.empty()) {
        DownloadAssetByChain();
    } else if (downloadedAssetCount == totalDownloadAssetCount && state != DLCDownloadState::COMPLETE) {
        SetState(DLCDownloadState::COMPLETE);
    }
}

void DLCDownloadProcessor::RetryHead(const std::string& reason) {
    DownloadAsset& head = downloadAssetsChain.front();
    // Deleted before the next try, so the refused file is not left on disk if the download stops
    // here.
    DLCUtils::DeleteDLCPackAsset(head.localAssetPath);
    ++head.attempts;
    Log::LogError(fmt::format("[DLC] asset {0} refused ({1}), try {2} of {3}", head.assetInfo.asset, reason, head.attempts,
                              MaxAssetAttempts));
    // With a limit of 3, the first and second wrong arrivals fetch again and the third stops.
    if (head.attempts >= MaxAssetAttempts || stopAfterVerification_)
        Stop();
    else
        DownloadAssetByChain();
}

// The state is not changed here. A running transfer is told to stop, while a check cannot be
// broken off and only leaves a flag for AcceptHead or RetryHead; with neither under way nothing
// happens.
void DLCDownloadProcessor::StopDownload() {
    if (curDownloadingTask)
        curDownloadingTask->Stop();
    else if (verifying_)
        stopAfterVerification_ = true;
}

void DLCDownloadProcessor::ForgetTask() {
    if (!curDownloadingTask) return;
    // Out of the manager at once, so that fetching the same address again makes a new task.
    if (DownloadMgr* manager = DownloadMgr::Instance()) manager->RemoveDownload(*curDownloadingTask);
    curDownloadingTask.reset();
}

void DLCDownloadProcessor::Stop() {
    if (state == DLCDownloadState::STOP) return;
    // Zeroed before the callback runs, so a listener that asks for the byte count sees 0.
    totalDownloadedBytes = 0;
    SetState(DLCDownloadState::STOP);
}

std::optional<uint64_t> DLCDownloadProcessor::RunningTaskBytes() const {
    if (!curDownloadingTask) return std::nullopt;
    return curDownloadingTask->DownloadedBytes();
}

void DLCDownloadProcessor::SetState(DLCDownloadState newState) {
    if (newState == state) return;
    state = newState;
    // Called last, with the new state already stored, since the listener may query this object or
    // drop its own reference to it.
    if (callback_) callback_(state, PackName());
}
