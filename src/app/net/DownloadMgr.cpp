/*
 * Runs downloads as shared tasks and rations how many transfer at once. DownloadTask::Start sends
 * a request or queues the task with the manager; the request's callback then either finishes the
 * task or stamps the time from which it waits for a retry. DownloadMgr::Update moves both kinds
 * on, so queued and failed tasks stand still unless it runs regularly. A task stays in the
 * manager's list until Dispose takes it out, which Finish does as its last step.
 */
#include "app/net/DownloadMgr.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/net/HTTPRequest.h"
#include "app/net/Http.h"
#include "app/root/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

DownloadTask::DownloadTask(std::string downloadUrl, std::string localFilePath)
    : downloadUrl_(std::move(downloadUrl)), localFilePath_(std::move(localFilePath)) {}

DownloadTask::~DownloadTask() {
    if (request && isDownloading) {
        // The callback goes first, so the abort cannot report to a task that is being destroyed.
        request->Callback = nullptr;
        request->Abort();
    }
}

// Real seconds since the start: the engine's unscaled clock.
double DownloadTask::Now() {
    const platform::Engine* engine = platform::Engine::Current();
    return engine ? engine->time().unscaledTime() : 0.0;
}

void DownloadTask::Start() {
    if (downloadUrl_.empty() || localFilePath_.empty()) {
        Log::LogWarning("[download] task can not start without download url or local file path.");
        return;
    }
    // One request marks the task as started, so a second Start does nothing. A queued task has no
    // request yet, which lets Update call Start on it again. Without a manager there is no limit
    // to obey.
    if (request) return;
    DownloadMgr* manager = DownloadMgr::Instance();
    if (!manager || manager->GetDownloadingTaskCount() < DownloadMgr::MaxDownloadingTaskLimit)
        StartDownload();
    else
        manager->AddToPendingDownloading(shared_from_this());
}

void DownloadTask::StartDownload() {
    // The task owns the request and the request owns these callbacks; a strong reference here
    // would close a cycle and keep both alive.
    const std::weak_ptr<DownloadTask> self = weak_from_this();
    request = std::make_shared<HTTPRequest>(
        downloadUrl_, localFilePath_, [self](const std::shared_ptr<HTTPRequest>& r, const std::shared_ptr<HTTPResponse>& response) {
            if (auto task = self.lock()) task->DownloadCallback(r, response);
        });
    request->OnProgress = [self](const std::shared_ptr<HTTPRequest>&, float progress, uint64_t) {
        if (auto task = self.lock()) task->OnProgress.Invoke(progress);
    };
    request->TimeOut = 60;
    request->MaxDownloadBytes = maxContentLength_;
    // Set before Send, so that a callback arriving during Send has the last word on the flag.
    isDownloading = true;
    request->Send();
}

void DownloadTask::DownloadCallback(const std::shared_ptr<HTTPRequest>& finished, const std::shared_ptr<HTTPResponse>& response) {
    const auto keepAlive = shared_from_this();  // the manager may drop its reference below
    isDownloading = false;
    // An abort ends the task as failed without a retry, whatever retries are left.
    if (finished->State == HTTPRequestStates::Aborted || (response && response->IsSuccess)) {
        Finish(finished->State != HTTPRequestStates::Aborted);
        return;
    }
    Log::LogWarning("[download] task finished, but there has an error. message:" +
                    (response ? response->Message.value_or("") : std::string()));
    isComplete = false;
    if (curRetryCount < maxRetryCount) {
        // A stamp of 0 means that no retry is pending, so the lower bound of 1e-9 keeps the wait
        // visible even when the clock reads 0.
        retryWaitStartTime = std::max(Now(), 1e-9);
        return;
    }
    Finish(false);
}

// The flags are set before the listeners run, so they see a finished task, and completionRaised_
// limits them to one call. Dispose comes last because it clears the listeners.
void DownloadTask::Finish(bool success) {
    isComplete = true;
    isDownloading = false;
    if (!completionRaised_) {
        completionRaised_ = true;
        OnComplete.Invoke(success);
    }
    Dispose();
}

// The wait must be longer than the interval: a task that failed at second 100 is still held at 130
// and free just after. A task without a stamp also passes if it has retries left, which is why
// Update asks IsWaitForRetry too.
bool DownloadTask::CanRetry() const {
    if (isComplete || isDownloading || curRetryCount >= maxRetryCount) return false;
    if (retryWaitStartTime > 0.0) return Now() - retryWaitStartTime > RetryInterval;
    return true;
}

void DownloadTask::Retry() {
    if (!Http::IsReachable()) {
        // Without a network the wait starts over and no retry is used up.
        retryWaitStartTime = std::max(Now(), 1e-9);
        return;
    }
    ++curRetryCount;
    retryWaitStartTime = 0.0;
    StartDownload();
}

void DownloadTask::Stop() {
    if (request && isDownloading) request->Abort();
}

// The listeners are dropped first, so nothing more is reported. keepAlive is needed because the
// manager may hold the last reference to this task.
void DownloadTask::Dispose() {
    OnProgress = {};
    OnComplete = {};
    const auto keepAlive = shared_from_this();
    if (DownloadMgr* manager = DownloadMgr::Instance()) manager->RemoveDownload(*this);
    if (request && isDownloading && !isComplete) {
        // Set before the abort: if it calls back at once, Finish raises nothing, and the nested
        // Dispose finds isDownloading false and does not abort again.
        isComplete = true;
        completionRaised_ = true;  // a disposed task tells nobody
        request->Abort();
    }
}

uint64_t DownloadTask::DownloadContentLength() const { return request ? request->DownloadContentLength() : 0; }

uint64_t DownloadTask::DownloadedBytes() const { return request ? request->DownloadedContentLength() : 0; }

float DownloadTask::DownloadedProgress() const { return request ? request->DownloadedProgress() : 0.0f; }

std::shared_ptr<DownloadTask> DownloadMgr::AddDownload(const std::string& downloadUrl, const std::string& localFilePath) {
    if (downloadUrl.empty() || localFilePath.empty()) return nullptr;
    // The address alone identifies a task: a second call with another local path gets the existing
    // task, which keeps its first path.
    if (auto existing = GetDownload(downloadUrl)) return existing;
    auto task = std::make_shared<DownloadTask>(downloadUrl, localFilePath);
    downloads.push_back(task);
    return task;
}

std::shared_ptr<DownloadTask> DownloadMgr::GetDownload(const std::string& downloadUrl) const {
    for (const auto& task : downloads)
        if (task->DowndloadUrl() == downloadUrl) return task;
    return nullptr;
}

// Matches by object identity, not by address text. The caller must keep the task alive, as erasing
// the first entry may release the list's reference before the queue is searched.
void DownloadMgr::RemoveDownload(const DownloadTask& task) {
    std::erase_if(downloads, [&](const auto& held) { return held.get() == &task; });
    const auto pending = std::find_if(pendingDownloads.begin(), pendingDownloads.end(),
                                      [&](const auto& held) { return held.get() == &task; });
    if (pending != pendingDownloads.end()) pendingDownloads.erase(pending);
}

void DownloadMgr::AddToPendingDownloading(const std::shared_ptr<DownloadTask>& task) { pendingDownloads.push_back(task); }

// The slots are held by running transfers and by failed ones waiting out their retry interval.
// A task that was added but not started holds none: otherwise tasks added before their starts
// would fill the slots and keep one another waiting for ever.
int32_t DownloadMgr::GetDownloadingTaskCount() const {
    // With two transfers running and one task that failed 10 seconds ago the count is 3, so
    // nothing starts. Once that wait is over the task no longer counts, the total drops to 2 and
    // Update can retry it.
    return static_cast<int32_t>(std::count_if(downloads.begin(), downloads.end(), [](const auto& task) {
        return !task->IsComplete() && (task->IsDownloading() || (task->IsWaitForRetry() && !task->CanRetry()));
    }));
}

bool DownloadMgr::CanStartDownloadImmediately() const { return GetDownloadingTaskCount() < MaxDownloadingTaskLimit; }

void DownloadMgr::Update() {
    // At most one queued task starts per call. It leaves the queue before Start, since Start may
    // append it again.
    if (!pendingDownloads.empty() && GetDownloadingTaskCount() < MaxDownloadingTaskLimit) {
        const std::shared_ptr<DownloadTask> next = pendingDownloads.front();
        pendingDownloads.erase(pendingDownloads.begin());
        next->Start();
    }
    // Only tasks whose transfer failed and whose wait is over are retried, and only into a free
    // slot: a task that was added but never started is no retry, and retries keep the limit.
    const auto tasks = downloads;
    // The loop walks a copy because a retry that ends at once removes its task from downloads.
    // Slots are counted anew for each task, as the retry before may have taken the last one.
    for (const auto& task : tasks)
        if (task->IsWaitForRetry() && task->CanRetry() && GetDownloadingTaskCount() < MaxDownloadingTaskLimit) task->Retry();
}

void DownloadMgr::GetDownloadFileSizeAsync(const std::string& url, std::function<void(bool ok, uint64_t size)> onResponse) {
    auto request = std::make_shared<HTTPRequest>(
        url, HTTPMethods::Head, [onResponse](const std::shared_ptr<HTTPRequest>& r, const std::shared_ptr<HTTPResponse>& response) {
            // A missing response is reported like an abort; each path through this callback
            // answers onResponse once.
            if (r->State == HTTPRequestStates::Aborted || !response) {
                Log::LogWarning("[download] Request Aborted!");
                if (onResponse) onResponse(false, 0);
                return;
            }
            if (response->IsSuccess) {
                if (onResponse) onResponse(true, response->ContentLength());
                return;
            }
            // The body text the original line ended with is left out: it may carry personal data.
            Log::LogWarning(fmt::format("[download] Get file size fail. Status Code: {0}-{1}", response->ResponseCode(),
                                        response->Message.value_or("")));
            if (onResponse) onResponse(false, 0);
        });
    // Asks for an uncompressed answer, so the reported length is that of the file itself.
    request->SetRequestHeader("Accept-Encoding", "identity");
    request->TimeOut = 30;
    request->Send();
}

void DownloadMgr::Dispose() {
    // A copy again: each Dispose erases its task from downloads.
    const auto tasks = downloads;
    for (const auto& task : tasks) task->Dispose();
    downloads.clear();
    pendingDownloads.clear();
}
