#pragma once
// One request of the app's HTTP framework: method, body, headers, time-out, priority and tag
// over a platform web request, run by HTTPManager (at most five at once) and polled once per
// frame. A request that names a local file downloads into "<file>_dl" and resumes it with a
// Range header; the target is replaced only when the transfer succeeds.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/crypto/Bytes.h"
#include "platform/net/http/WebRequest.h"
#include "platform/routine/Routine.h"

class HTTPRequest;
class HTTPResponse;
class DownloadFileHandler;

enum class HTTPMethods : uint8_t { Get = 0, Head = 1, Post = 2 };
enum class HTTPRequestStates : int32_t { Initial = 0, Queued = 1, Processing = 2, Finished = 3, Aborted = 4 };

// Wire names indexed by the method's value.
inline constexpr std::array<const char*, 3> MethodNames = {"GET", "HEAD", "POST"};
const char* HTTPRequestStateName(HTTPRequestStates state);

using OnRequestFinishedDelegate =
    std::function<void(const std::shared_ptr<HTTPRequest>& originalRequest, const std::shared_ptr<HTTPResponse>& response)>;
using OnDownloadProgressDelegate = std::function<void(const std::shared_ptr<HTTPRequest>& originalRequest,
                                                      float downloadProgress, uint64_t downloadedBytes)>;

// What a started request received; shares (does not own) the request's platform request.
class HTTPResponse {
public:
    explicit HTTPResponse(std::shared_ptr<platform::WebRequest> request) : request_(std::move(request)) {}

    bool IsSuccess = false;
    bool IsSystemOrNetworkError = false;
    std::optional<std::string> Message;

    int64_t ResponseCode() const;
    std::optional<std::string> DataAsText() const;
    std::optional<platform::Bytes> Data() const;
    uint64_t ContentLength() const;

    // Sets the success flags and the failure text from the platform's outcome.
    void ProcessResponse();

private:
    std::shared_ptr<platform::WebRequest> request_;
};

class HTTPRequest : public std::enable_shared_from_this<HTTPRequest> {
public:
    static constexpr int32_t DefaultTimeOut = 60;

    explicit HTTPRequest(std::string url);
    HTTPRequest(std::string url, std::string postData);
    HTTPRequest(std::string url, HTTPMethods methodType, OnRequestFinishedDelegate callback);
    HTTPRequest(std::string url, std::string downloadFilePath, OnRequestFinishedDelegate callback);
    HTTPRequest(std::string url, HTTPMethods methodType, std::string postData, OnRequestFinishedDelegate callback);
    HTTPRequest(std::string url, HTTPMethods methodType, std::optional<std::string> postData, std::string downloadFilePath,
                OnRequestFinishedDelegate callback);
    ~HTTPRequest();
    HTTPRequest(const HTTPRequest&) = delete;
    HTTPRequest& operator=(const HTTPRequest&) = delete;

    HTTPRequestStates State = HTTPRequestStates::Initial;
    int32_t TimeOut = DefaultTimeOut;
    int32_t Priority = 0;
    std::optional<std::string> RequestTag;
    HTTPMethods MethodType = HTTPMethods::Post;
    std::optional<platform::Bytes> RawData;
    std::optional<std::string> PostData;
    std::string Url;
    OnRequestFinishedDelegate Callback;
    OnDownloadProgressDelegate OnProgress;
    std::shared_ptr<HTTPResponse> Response;
    std::string DownloadFilePath;
    // A downloaded file may not grow past this many bytes (0: no cap).
    uint64_t MaxDownloadBytes = 0;

    std::shared_ptr<HTTPRequest> Unique(std::string requestTag);
    void AddRequestHeader(const std::string& name, const std::string& value);
    void SetRequestHeader(const std::string& name, const std::string& value);
    bool HasRequestHeader(const std::string& name) const;
    std::optional<std::string> GetRequestHeaderValue(const std::string& name) const;
    std::optional<std::string> GetResponseHeader(const std::string& name) const;
    std::optional<std::map<std::string, std::string>> GetResponseHeaders() const;
    void SetRangeHeader(int32_t firstBytePos);
    void SetRangeHeader(int32_t firstBytePos, int32_t lastBytePos);
    bool IsDownloadFile() const { return !DownloadFilePath.empty(); }

    std::string CurrentUrl() const;
    float DownloadedProgress() const;
    uint64_t DownloadedBytes() const;
    uint64_t DownloadContentLength() const;
    uint64_t DownloadedContentLength() const;

    std::shared_ptr<HTTPRequest> Send();
    void Abort();
    void Dispose();

    // Waiting on the request from a routine: running until Finished or Aborted.
    bool MoveNext() const { return State < HTTPRequestStates::Finished; }
    std::shared_ptr<HTTPRequest> Current() { return shared_from_this(); }
    [[noreturn]] void Reset() const;
    // A routine's wait that ends once the request has ended:  co_await request->Wait();
    platform::WaitUntil Wait();

private:
    friend class HTTPManager;
    void StartProcess();
    void StartOrdinary();
    void StartDownload();
    void HandleProgress();
    void CallCallback();
    DownloadFileHandler* FileHandler() const;

    std::shared_ptr<platform::WebRequest> webRequest_;
    bool hasDownloadProgressChanged = false;
    float lastDownloadedProgress = -1.0f;
    std::map<std::string, std::string> customRequestHeaders;
};
