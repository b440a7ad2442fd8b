/*
 * Carries one HTTP exchange from its settings to its callback, on top of a platform web request
 * that exists only from the start until Dispose. Send passes the object to HTTPManager, which
 * calls StartProcess at once or when a slot is free, then HandleProgress on each update until the
 * transfer is done. The result is then put into Response and the callback runs. A request must be
 * owned by a shared_ptr, since Send and the callbacks take shared_from_this.
 */
#include "app/net/HTTPRequest.h"

#include <charconv>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>

#include "app/net/DownloadFileHandler.h"
#include "app/net/HTTPManager.h"
#include "app/root/Log.h"

const char* HTTPRequestStateName(HTTPRequestStates state) {
    switch (state) {
        case HTTPRequestStates::Initial: return "Initial";
        case HTTPRequestStates::Queued: return "Queued";
        case HTTPRequestStates::Processing: return "Processing";
        case HTTPRequestStates::Finished: return "Finished";
        case HTTPRequestStates::Aborted: return "Aborted";
    }
    return "Unknown";
}

int64_t HTTPResponse::ResponseCode() const { return request_ ? request_->responseCode() : -1; }

// Null means there is no web request behind the response; an empty reply gives an empty text.
std::optional<std::string> HTTPResponse::DataAsText() const {
    if (!request_) return std::nullopt;
    return platform::asText(request_->body());
}

std::optional<platform::Bytes> HTTPResponse::Data() const {
    if (!request_) return std::nullopt;
    return request_->body();
}

uint64_t HTTPResponse::ContentLength() const {
    if (!request_) return 0;
    const auto header = request_->GetResponseHeader("Content-Length");
    if (!header) return 0;
    uint64_t length = 0;
    const auto [end, error] = std::from_chars(header->data(), header->data() + header->size(), length);
    // The whole header must be a number that fits: "1024" gives 1024, while "1024 bytes", an empty
    // value or an overflow gives 0. So 0 can also mean that the length is unknown.
    return error == std::errc() && end == header->data() + header->size() ? length : 0;
}

// Assumes success and lets each error result withdraw it. HandleProgress calls this once the
// transfer is done and before the callback, so callbacks can rely on IsSuccess and Message.
void HTTPResponse::ProcessResponse() {
    IsSuccess = true;
    if (!request_) return;
    switch (request_->result()) {
        case platform::WebRequestResult::ConnectionError:
            IsSuccess = false;
            IsSystemOrNetworkError = true;
            Message = fmt::format("HTTPResponse network error. Code:{0} message:{1}", ResponseCode(), request_->error());
            break;
        case platform::WebRequestResult::ProtocolError:
            IsSuccess = false;
            // Set for an HTTP status error as well, so this flag alone does not tell a network
            // failure from a refusal by the server.
            IsSystemOrNetworkError = true;
            Message = fmt::format("HTTPResponse http error. Code:{0}", ResponseCode());
            break;
        case platform::WebRequestResult::DataProcessingError:
            // The reply could not be kept (the download file could not be written or moved, or
            // the reply was larger than allowed): a failure, never a success.
            IsSuccess = false;
            IsSystemOrNetworkError = true;
            Message = fmt::format("HTTPResponse data error. Code:{0} message:{1}", ResponseCode(), request_->error());
            break;
        default: break;
    }
}

HTTPRequest::HTTPRequest(std::string url) : Url(std::move(url)) {}

// Stores a body but leaves MethodType at its default; a caller who needs a certain method uses a
// constructor that takes one.
HTTPRequest::HTTPRequest(std::string url, std::string postData) : PostData(std::move(postData)), Url(std::move(url)) {}

HTTPRequest::HTTPRequest(std::string url, HTTPMethods methodType, OnRequestFinishedDelegate callback)
    : MethodType(methodType), Url(std::move(url)), Callback(std::move(callback)) {}

// The second text is a file path here, but a request body in the two-argument constructor.
HTTPRequest::HTTPRequest(std::string url, std::string downloadFilePath, OnRequestFinishedDelegate callback)
    : MethodType(HTTPMethods::Get), Url(std::move(url)), Callback(std::move(callback)),
      DownloadFilePath(std::move(downloadFilePath)) {}

HTTPRequest::HTTPRequest(std::string url, HTTPMethods methodType, std::string postData, OnRequestFinishedDelegate callback)
    : MethodType(methodType), PostData(std::move(postData)), Url(std::move(url)), Callback(std::move(callback)) {}

HTTPRequest::HTTPRequest(std::string url, HTTPMethods methodType, std::optional<std::string> postData,
                         std::string downloadFilePath, OnRequestFinishedDelegate callback)
    : MethodType(methodType), PostData(std::move(postData)), Url(std::move(url)), Callback(std::move(callback)),
      DownloadFilePath(std::move(downloadFilePath)) {}

HTTPRequest::~HTTPRequest() = default;

// Only stores the label that HTTPManager::GetRequestByTag searches for. A second request with the
// same tag is not stopped; check HasRequest first where just one may run.
std::shared_ptr<HTTPRequest> HTTPRequest::Unique(std::string requestTag) {
    RequestTag = std::move(requestTag);
    return shared_from_this();
}

// Keeps the first value: adding "a" and then "b" under one name leaves "a", where SetRequestHeader
// would leave "b".
void HTTPRequest::AddRequestHeader(const std::string& name, const std::string& value) {
    customRequestHeaders.try_emplace(name, value);
}

// Takes effect only before the start, when the stored headers are copied to the web request.
void HTTPRequest::SetRequestHeader(const std::string& name, const std::string& value) { customRequestHeaders[name] = value; }

bool HTTPRequest::HasRequestHeader(const std::string& name) const {
    if (webRequest_) {
        const auto value = webRequest_->GetRequestHeader(name);
        // Once started, a header with an empty value counts as missing; before the start, its name
        // alone is enough.
        return value && !value->empty();
    }
    return customRequestHeaders.contains(name);
}

std::optional<std::string> HTTPRequest::GetRequestHeaderValue(const std::string& name) const {
    if (webRequest_) return webRequest_->GetRequestHeader(name);
    const auto found = customRequestHeaders.find(name);
    if (found == customRequestHeaders.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> HTTPRequest::GetResponseHeader(const std::string& name) const {
    if (!webRequest_) return std::nullopt;
    return webRequest_->GetResponseHeader(name);
}

std::optional<std::map<std::string, std::string>> HTTPRequest::GetResponseHeaders() const {
    if (!webRequest_) return std::nullopt;
    std::map<std::string, std::string> headers;
    for (const auto& [name, value] : webRequest_->responseHeaders()) headers[name] = value;
    return headers;
}

// Asks for everything from that byte on, counted from 0: 100 gives "bytes=100-". For a file
// download, StartDownload replaces the value set here.
void HTTPRequest::SetRangeHeader(int32_t firstBytePos) { SetRequestHeader("Range", fmt::format("bytes={0}-", firstBytePos)); }

// Both ends are included, so 0 and 99 ask for 100 bytes.
void HTTPRequest::SetRangeHeader(int32_t firstBytePos, int32_t lastBytePos) {
    SetRequestHeader("Range", fmt::format("bytes={0}-{1}", firstBytePos, lastBytePos));
}

std::string HTTPRequest::CurrentUrl() const { return webRequest_ ? webRequest_->url() : Url; }

float HTTPRequest::DownloadedProgress() const { return webRequest_ ? webRequest_->downloadProgress() : 0.0f; }

uint64_t HTTPRequest::DownloadedBytes() const { return webRequest_ ? webRequest_->downloadedBytes() : 0; }

// The cast holds because StartDownload gives file requests this handler type. The web request owns
// the handler, so the pointer must not be kept past Dispose.
DownloadFileHandler* HTTPRequest::FileHandler() const {
    if (!webRequest_ || !IsDownloadFile()) return nullptr;
    return static_cast<DownloadFileHandler*>(webRequest_->downloadHandler());
}

uint64_t HTTPRequest::DownloadContentLength() const {
    const DownloadFileHandler* handler = FileHandler();
    return handler ? handler->ContentLength() : 0;
}

uint64_t HTTPRequest::DownloadedContentLength() const {
    const DownloadFileHandler* handler = FileHandler();
    return handler ? handler->DownloadedLength() : 0;
}

// A returned request may still be waiting in the queue; State tells whether it has started.
std::shared_ptr<HTTPRequest> HTTPRequest::Send() { return HTTPManager::SendRequest(shared_from_this()); }

void HTTPRequest::StartProcess() {
    if (!IsDownloadFile()) {
        StartOrdinary();
    } else if (!std::filesystem::path(DownloadFilePath).has_filename()) {
        // A path such as "save/" names no file. The callback runs right here, before Send returns,
        // and the Aborted state makes the next OnUpdate remove the request.
        Log::LogWarning("HTTPRequest start process download with invalid filepath. Aborted");
        State = HTTPRequestStates::Aborted;
        CallCallback();
        return;
    } else {
        StartDownload();
    }
    State = HTTPRequestStates::Processing;
    // Created at the start, so that HandleProgress can use it without a null check.
    Response = std::make_shared<HTTPResponse>(webRequest_);
}

void HTTPRequest::StartOrdinary() {
    // The method's number is the index into MethodNames, so the two must keep the same order.
    webRequest_ = std::make_shared<platform::WebRequest>(HTTPManager::Pool(), Url,
                                                         MethodNames[static_cast<std::size_t>(MethodType)]);
    // RawData wins when both are set; PostData is converted only when there are no raw bytes.
    if (!RawData && PostData) RawData = platform::Bytes(PostData->begin(), PostData->end());
    if (RawData) webRequest_->SetBody(*RawData);
    webRequest_->SetTimeoutSeconds(TimeOut);
    for (const auto& [name, value] : customRequestHeaders)
        if (!name.empty()) webRequest_->SetRequestHeader(name, value);
    webRequest_->Send();
}

void HTTPRequest::StartDownload() {
    webRequest_ = std::make_shared<platform::WebRequest>(HTTPManager::Pool(), Url, "GET");
    auto handler = std::make_unique<DownloadFileHandler>(DownloadFilePath);
    // The limit has to be in place before Send starts the transfer.
    handler->SetMaxFileBytes(MaxDownloadBytes);
    // Resumes after what the handler already holds: with 500 bytes the header is "bytes=500-",
    // with none "bytes=0-".
    SetRangeHeader(static_cast<int32_t>(handler->DownloadedLength()));
    webRequest_->SetDownloadHandler(std::move(handler));
    webRequest_->SetTimeoutSeconds(TimeOut);
    for (const auto& [name, value] : customRequestHeaders)
        if (!name.empty()) webRequest_->SetRequestHeader(name, value);
    // The resume position counts bytes of the plain file, which would not match a compressed
    // reply. Set after the custom headers.
    webRequest_->SetRequestHeader("Accept-Encoding", "identity");
    webRequest_->Send();
    // Gives the first poll a value to compare with, so only a real change is reported.
    lastDownloadedProgress = webRequest_->downloadProgress();
}

void HTTPRequest::HandleProgress() {
    if (!webRequest_) return;
    if (webRequest_->isDone()) {
        // Set before the callback, so an Abort from inside it only logs a warning and does not
        // call back again.
        State = HTTPRequestStates::Finished;
        Response->ProcessResponse();
        if (!Response->IsSuccess) {
            if (DownloadFileHandler* handler = FileHandler()) handler->OnDispose();
        }
        CallCallback();
        return;
    }
    const float progress = webRequest_->downloadProgress();
    // Equality is enough here, as only a change matters. Nothing is reported until some bytes have
    // arrived.
    if (progress != lastDownloadedProgress && webRequest_->downloadedBytes() > 0) {
        hasDownloadProgressChanged = true;
        lastDownloadedProgress = progress;
    }
    if (!hasDownloadProgressChanged) return;
    if (OnProgress) {
        const DownloadFileHandler* handler = FileHandler();
        // A file download reports the length its handler counts, other requests the bytes the web
        // request has received.
        OnProgress(shared_from_this(), progress, handler ? handler->DownloadedLength() : webRequest_->downloadedBytes());
    }
    hasDownloadProgressChanged = false;
}

void HTTPRequest::CallCallback() {
    if (!Callback) return;
    try {
        // Response is null after Abort. A standard exception is logged and stops here, so one bad
        // callback does not break the manager's pass over the other requests.
        Callback(shared_from_this(), Response);
    } catch (const std::exception& error) {
        Log::LogWarning(std::string("HTTPRequest CallCallback") + error.what());
    }
}

void HTTPRequest::Abort() {
    // Relies on the order of the enum: Finished and Aborted come after the states that can still
    // be stopped.
    if (State >= HTTPRequestStates::Finished) {
        Log::LogWarning(fmt::format("HTTPRequestAbort - Already in a state({0}) where no Abort required!", HTTPRequestStateName(State)));
        return;
    }
    HTTPManager::RemoveFromQueue(*this);
    // Cleared before the callback, which therefore sees a null response and the Aborted state.
    Response = nullptr;
    State = HTTPRequestStates::Aborted;
    // A request that was still queued has no web request, so only its callback runs. An active one
    // stays in the manager's list until a later OnUpdate removes it.
    if (webRequest_) {
        webRequest_->Abort();
        if (DownloadFileHandler* handler = FileHandler()) handler->OnDispose();
    }
    CallCallback();
}

// Ends a running transfer without a callback. Dropping the two functions also frees what they
// captured, which may be a pointer to this very request.
void HTTPRequest::Dispose() {
    if (webRequest_ && !webRequest_->isDone()) webRequest_->Abort();
    webRequest_.reset();
    Callback = nullptr;
    OnProgress = nullptr;
}

void HTTPRequest::Reset() const { throw std::logic_error("HTTPRequest does not support Reset"); }

platform::WaitUntil HTTPRequest::Wait() {
    // A weak pointer keeps the wait from holding the request alive: it ends when MoveNext returns
    // false or when the request is gone.
    std::weak_ptr<HTTPRequest> self = weak_from_this();
    return platform::WaitUntil{[self] {
        const auto request = self.lock();
        return !request || !request->MoveNext();
    }};
}
