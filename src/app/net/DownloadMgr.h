#pragma once
// Downloads of large files to local paths: a task downloads one address into one file through a
// resumable download of the request framework and may retry a failed transfer after a wait; the
// manager lets at most three tasks count as downloading and starts waiting ones as slots free.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/root/Delegate.h"
#include "app/root/SingletonComponent.h"

class HTTPRequest;
class HTTPResponse;

class DownloadTask : public std::enable_shared_from_this<DownloadTask> {
public:
    static constexpr int32_t RetryInterval = 30;

    DownloadTask() = default;
    DownloadTask(std::string downloadUrl, std::string localFilePath);
    ~DownloadTask();
    DownloadTask(const DownloadTask&) = delete;  // a task has identity: the manager and scripts share it
    DownloadTask& operator=(const DownloadTask&) = delete;

    const std::string& DowndloadUrl() const { return downloadUrl_; }
    const std::string& LocalFilePath() const { return localFilePath_; }
    MulticastDelegate<void(float)> OnProgress;
    MulticastDelegate<void(bool)> OnComplete;

    void Start();
    void Stop();
    void Retry();
    void Dispose();

    bool CanRetry() const;
    bool IsWaitForRetry() const { return retryWaitStartTime > 0.0; }
    void SetMaxRetryCount(int32_t count) { maxRetryCount = count; }
    // The file may not grow past this many bytes (0: no cap): a longer answer fails the transfer.
    void SetMaxContentLength(uint64_t bytes) { maxContentLength_ = bytes; }
    bool IsComplete() const { return isComplete; }
    bool IsDownloading() const { return isDownloading; }
    int32_t RetriesUsed() const { return curRetryCount; }
    uint64_t DownloadContentLength() const;
    uint64_t DownloadedBytes() const;
    float DownloadedProgress() const;

private:
    void StartDownload();
    void DownloadCallback(const std::shared_ptr<HTTPRequest>& request, const std::shared_ptr<HTTPResponse>& response);
    void Finish(bool success);
    static double Now();

    std::string downloadUrl_;
    std::string localFilePath_;
    std::shared_ptr<HTTPRequest> request;
    bool isComplete = false;
    bool isDownloading = false;
    bool completionRaised_ = false;
    int32_t maxRetryCount = 0;
    uint64_t maxContentLength_ = 0;
    int32_t curRetryCount = 0;
    double retryWaitStartTime = 0.0;
};

class DownloadMgr : public SingletonComponent<DownloadMgr> {
public:
    static constexpr int32_t MaxDownloadingTaskLimit = 3;

    std::shared_ptr<DownloadTask> AddDownload(const std::string& downloadUrl, const std::string& localFilePath);
    std::shared_ptr<DownloadTask> GetDownload(const std::string& downloadUrl) const;
    void RemoveDownload(const DownloadTask& task);
    void AddToPendingDownloading(const std::shared_ptr<DownloadTask>& task);
    int32_t GetDownloadingTaskCount() const;
    bool CanStartDownloadImmediately() const;
    void GetDownloadFileSizeAsync(const std::string& url, std::function<void(bool ok, uint64_t size)> onResponse);
    void Dispose() override;

    const std::vector<std::shared_ptr<DownloadTask>>& Downloads() const { return downloads; }
    const std::vector<std::shared_ptr<DownloadTask>>& PendingDownloads() const { return pendingDownloads; }

protected:
    void Update() override;

private:
    std::vector<std::shared_ptr<DownloadTask>> downloads;
    std::vector<std::shared_ptr<DownloadTask>> pendingDownloads;
};
