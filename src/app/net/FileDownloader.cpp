/*
 * Fetches one file at a time and reports the end through one of two stored actions. Download
 * stores its arguments and resets the progress values, then StartDownload checks whether an old
 * partial file may be continued and sends the request. Retry takes the same way with the stored
 * arguments. The request's callbacks hold a bare this, so the destructor clears the completion
 * callback before it aborts a running transfer.
 */
#include "app/net/FileDownloader.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "app/net/DownloadFileHandler.h"
#include "app/net/HTTPRequest.h"
#include "app/root/Log.h"
#include "platform/storage/AtomicFile.h"

namespace {
namespace fs = std::filesystem;
}  // namespace

FileDownloader::~FileDownloader() {
    if (request_ && isProcessing) {
        request_->Callback = nullptr;
        request_->Abort();
    }
}

// retryCount is left as it is, since Retry comes through here too; a caller that moves on to a new
// file resets it with SetDownloadRetryCount.
void FileDownloader::Download(const std::string& newUrl, const std::string& newFilepath, const std::string& expected,
                              uint64_t maxBytes, std::function<void()> success, std::function<void()> failed) {
    url = newUrl;
    filepath = newFilepath;
    expected_ = expected;
    maxBytes_ = maxBytes;
    onSuccess = std::move(success);
    onFailed = std::move(failed);
    progress = 0.0f;
    downloadFilename = fs::path(filepath).filename().string();
    isProcessing = false;
    downloadedBytes = downloadFileLength = 0;
    if (url.empty() || filepath.empty()) {
        Log::LogError(fmt::format("[download] download file with error url[{0}] or filepath: {1}", url, filepath));
        // The action runs from a copy because it may call Retry or Download, which assign onFailed
        // again.
        if (auto failedNow = onFailed) failedNow();
        return;
    }
    StartDownload();
}

void FileDownloader::Retry() {
    // Raised before the transfer, so a failure reported during the call already sees the new
    // count.
    ++retryCount;
    const auto success = onSuccess;
    const auto failed = onFailed;
    Download(url, filepath, expected_, maxBytes_, success, failed);
}

// The "_dl" partial resumes only when it was started for the same manifest entry.
void FileDownloader::DropForeignPartial() const {
    const fs::path partial = filepath + DownloadFileHandler::TEMP_SUFFIX;
    const fs::path want = filepath + WANT_SUFFIX;
    std::error_code error;
    const auto recorded = platform::AtomicFile::read(want);
    if (!recorded || *recorded != expected_) {
        // The old partial goes before the new record is written. In the reverse order, an
        // interruption between the two would leave foreign bytes under a matching record, and the
        // next run would resume them.
        fs::remove(partial, error);
        fs::create_directories(fs::path(filepath).parent_path(), error);
        platform::AtomicFile::write(want, expected_);
    }
}

void FileDownloader::StartDownload() {
    try {
        DropForeignPartial();
    } catch (const std::exception& error) {
        Log::LogError(std::string("[download] cannot prepare the partial file: ") + error.what());
    }
    isProcessing = true;
    request_ = std::make_shared<HTTPRequest>(
        url, filepath, [this](const std::shared_ptr<HTTPRequest>& r, const std::shared_ptr<HTTPResponse>& response) {
            // Cleared before any action runs: an action may start the next transfer, whose flag
            // must not be overwritten afterwards.
            isProcessing = false;
            if (r->State == HTTPRequestStates::Aborted) {
                Log::LogWarning("[HTTP] Request Aborted!");
                if (auto failed = onFailed) failed();
                return;
            }
            if (response && response->IsSuccess) {
                std::error_code error;
                fs::remove(filepath + WANT_SUFFIX, error);
                // A copy runs: the action may start the next file on this downloader.
                if (auto done = onSuccess) done();
                return;
            }
            Log::LogError(fmt::format("[download] download file from url[{0}] msg: {1}", url,
                                      response ? response->Message.value_or("") : std::string()));
            if (auto failed = onFailed) failed();
        });
    request_->OnProgress = [this](const std::shared_ptr<HTTPRequest>& r, float value, uint64_t bytes) {
        progress = value;
        downloadedBytes = bytes;
        // The first length other than 0 is kept for the rest of the transfer.
        if (downloadFileLength == 0) downloadFileLength = r->DownloadContentLength();
    };
    request_->TimeOut = 60;
    request_->MaxDownloadBytes = maxBytes_;
    request_->Send();
}
