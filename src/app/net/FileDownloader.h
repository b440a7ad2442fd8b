#pragma once
// One file of the resource update, downloaded through the request framework's resumable
// download. Beside the partial file it keeps what the partial is meant to become (MD5 and size
// from the manifest); a partial made for another file version is dropped, never spliced.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class HTTPRequest;

class FileDownloader {
public:
    static constexpr int32_t MAX_DOWNLOAD_RETRY_COUNT = 3;
    static constexpr const char* WANT_SUFFIX = "_dl.want";

    ~FileDownloader();

    // expected: "<md5> <size>" of the file as the manifest lists it; a transfer that grows past
    // maxBytes fails. An aborted transfer counts as failed too: the update then reports it
    // rather than waiting for an answer that never comes.
    void Download(const std::string& url, const std::string& filepath, const std::string& expected, uint64_t maxBytes,
                  std::function<void()> onSuccess, std::function<void()> onFailed);
    bool CanRetry() const { return retryCount < MAX_DOWNLOAD_RETRY_COUNT; }
    void Retry();

    const std::string& DownloadFileName() const { return downloadFilename; }
    float DownloadProgress() const { return progress; }
    uint64_t DownloadedBytes() const { return downloadedBytes; }
    uint64_t DownloadFileLength() const { return downloadFileLength; }
    int32_t DownloadRetryCount() const { return retryCount; }
    void SetDownloadRetryCount(int32_t count) { retryCount = count; }
    bool IsDownloading() const { return isProcessing; }

private:
    void StartDownload();
    void DropForeignPartial() const;

    std::string url;
    std::string filepath;
    std::string expected_;
    uint64_t maxBytes_ = 0;
    std::string downloadFilename;
    std::function<void()> onSuccess;
    std::function<void()> onFailed;
    float progress = 0.0f;
    uint64_t downloadedBytes = 0;
    uint64_t downloadFileLength = 0;
    int32_t retryCount = 0;
    bool isProcessing = false;
    std::shared_ptr<HTTPRequest> request_;
};
