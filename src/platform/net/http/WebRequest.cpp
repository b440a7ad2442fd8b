/*
 * Runs HTTP transfers without blocking, on one libcurl multi handle that is advanced by polling.
 * Send builds an easy handle and adds it to the pool; Poll lets libcurl run OnHeader and OnBody,
 * which store or forward the reply, then takes each finished handle out and passes its code to
 * Finish. Finish either settles the result or lets FollowRedirect put the same easy handle back
 * for another hop. The pool keeps raw pointers to running requests while requests share ownership
 * of the pool, so a request removes itself before it is destroyed.
 */
#include "platform/net/http/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/core/Engine.h"

namespace platform {

namespace {

// One path for the whole process. Start reads it while configuring a handle, so a new path affects
// only requests sent afterwards.
std::string& CaFile() {
    static std::string path;
    return path;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The size check comes first because std::equal takes its length from a alone and would read past
// a shorter b. The casts are needed since std::tolower is undefined for negative char values.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Removes white space at both ends, including the line break libcurl leaves on a header: "
// text/html\r\n" becomes "text/html". Text of white space only is emptied by the first erase.
std::string Trim(std::string text) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

// The scheme and host of an address, lower case; empty when it does not parse.
std::pair<std::string, std::string> SchemeAndHost(const std::string& url) {
    std::pair<std::string, std::string> parts;
    CURLU* handle = curl_url();
    if (!handle) return parts;
    // Both start as null so that curl_free can be called on them whichever step below fails.
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        parts = {scheme, host};
        for (auto* text : {&parts.first, &parts.second})
            std::transform(text->begin(), text->end(), text->begin(), [](unsigned char c) { return std::tolower(c); });
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(handle);
    return parts;
}

// localhost, the 127.0.0.0/8 range and [::1].
bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    if (host.rfind("127.", 0) != 0) return false;
    int dots = 0;
    for (const char c : host) {
        if (c == '.') ++dots;
        else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return dots == 3;
}

bool IsLoopbackAddress(const std::string& url) {
    const auto [scheme, host] = SchemeAndHost(url);
    return (scheme == "http" || scheme == "https") && IsLoopbackHost(host);
}

// Keeps the engine's pool alive with the engine and polls it before anything else in a frame.
struct PoolService {
    std::shared_ptr<WebRequestPool> pool = std::make_shared<WebRequestPool>();
};

}  // namespace

// libcurl keeps pointers to the header list and the error buffer instead of copying them, so they
// live beside the easy handle. That handle must have left the multi handle before this is
// destroyed; ~WebRequest sees to it.
struct WebRequest::Curl {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    ~Curl() {
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }
};

void WebRequest::SetCaFile(std::string path) { CaFile() = std::move(path); }

bool WebRequest::IsSecureAddress(const std::string& url) {
    const auto [scheme, host] = SchemeAndHost(url);
    return !host.empty() && (scheme == "https" || (scheme == "http" && IsLoopbackHost(host)));
}

bool WebRequest::IsAllowedRedirect(const std::string& from, const std::string& to) {
    const auto [scheme, host] = SchemeAndHost(to);
    if (host.empty()) return false;
    if (scheme == "https") return true;
    return scheme == "http" && IsLoopbackHost(host) && IsLoopbackAddress(from);
}

WebRequest::WebRequest(std::shared_ptr<WebRequestPool> pool, std::string url, std::string method)
    : pool_(std::move(pool)), url_(std::move(url)), currentUrl_(url_), method_(std::move(method)) {}

WebRequest::~WebRequest() {
    if (pool_ && curl_) pool_->Remove(*this);
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    for (auto& [key, held] : requestHeaders_)
        if (SameName(key, name)) {
            held = value;
            return;
        }
    requestHeaders_.emplace_back(name, value);
}

std::optional<std::string> WebRequest::GetRequestHeader(const std::string& name) const {
    for (const auto& [key, value] : requestHeaders_)
        if (SameName(key, name)) return value;
    return std::nullopt;
}

std::optional<std::string> WebRequest::GetResponseHeader(const std::string& name) const {
    // Returns the first match; when a reply repeats a header, the others are found only through
    // responseHeaders().
    for (const auto& [key, value] : responseHeaders_)
        if (SameName(key, name)) return value;
    return std::nullopt;
}

float WebRequest::downloadProgress() const {
    if (handler_) {
        const float own = handler_->GetProgress();
        if (own >= 0.0f) return own;
    }
    // A success counts as complete even if no length was announced; otherwise the ratio applies,
    // so 50 of 200 bytes give 0.25.
    if (isDone() && result_ == WebRequestResult::Success) return 1.0f;
    if (announcedLength_ == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(downloadedBytes_) / static_cast<double>(announcedLength_));
}

void WebRequest::Send() {
    if (sent_) return;
    sent_ = true;
    Start();
}

void WebRequest::Start() {
    GlobalInit();
    curl_ = std::make_unique<Curl>();
    CURL* easy = curl_easy_init();
    curl_->easy = easy;
    if (!easy) {
        result_ = WebRequestResult::ConnectionError;
        error_ = "cannot create a transfer";
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    // Poll reads this pointer back to find the request behind a finished handle.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curl_->errorText);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);  // each hop is checked in FollowRedirect
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!CaFile().empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, CaFile().c_str());
    if (timeoutSeconds_ > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds_));
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);

    if (method_ == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (method_ == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl does not copy POSTFIELDS, so body_ has to stay unchanged until the transfer
        // ends. The size is given separately because the bytes may contain zeros. An empty body
        // passes "" since a null pointer would make libcurl ask a read callback for the data.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body_.empty() ? "" : reinterpret_cast<const char*>(body_.data()));
    } else if (method_ != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method_.c_str());
        if (hasBody_) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(body_.data()));
        }
    }
    // libcurl would otherwise add "Expect: 100-continue" to larger bodies and a form content type.
    bool hasContentType = false;
    for (const auto& [name, value] : requestHeaders_) {
        curl_->headers = curl_slist_append(curl_->headers, (name + ": " + value).c_str());
        hasContentType = hasContentType || SameName(name, "Content-Type");
    }
    curl_->headers = curl_slist_append(curl_->headers, "Expect:");
    if (!hasContentType && method_ == "POST") curl_->headers = curl_slist_append(curl_->headers, "Content-Type:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, curl_->headers);
    pool_->Add(*this);
}

void WebRequest::Abort() {
    if (isDone()) return;
    // Once the handle is out of the pool, Finish is not called for it, so the result set below
    // stands.
    if (curl_ && curl_->easy) pool_->Remove(*this);
    result_ = WebRequestResult::ConnectionError;
    error_ = "Request aborted";
}

// libcurl calls this for each complete header line. Returning anything but the full byte count
// would abort the transfer, so ignored lines report it too.
std::size_t WebRequest::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto& request = *static_cast<WebRequest*>(self);
    const std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response (after a redirect or an interim answer) replaces what came before.
        request.responseHeaders_.clear();
        request.headDelivered_ = false;
        request.redirectAnswer_ = false;
        return size * count;
    }
    // Splitting at the first colon keeps later ones in the value: "X-Time: 10:30" gives "X-Time"
    // and "10:30". The blank line that ends the head has no colon and is dropped.
    const auto colon = line.find(':');
    if (colon != std::string::npos)
        request.responseHeaders_.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    return size * count;
}

// Takes effect once per response, from the first body bytes or, when there were none, from Finish.
// A new status line resets the flag, so each hop is judged on its own status.
void WebRequest::HeadEnded() {
    if (headDelivered_) return;
    headDelivered_ = true;
    curl_easy_getinfo(curl_->easy, CURLINFO_RESPONSE_CODE, &status_);
    redirectAnswer_ = status_ >= 300 && status_ < 400;
    if (redirectAnswer_) return;  // not the final response: the handler never sees it
    curl_off_t length = -1;
    curl_easy_getinfo(curl_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // libcurl reports -1 for an unannounced length. That and zero are both stored as 0, but the
    // handler is still told of an announced zero.
    announcedLength_ = length > 0 ? static_cast<uint64_t>(length) : 0;
    if (handler_) {
        handler_->ReceiveResponseHead(status_, responseHeaders_);
        if (length >= 0) handler_->ReceiveContentLengthHeader(static_cast<uint64_t>(length));
    }
}

std::size_t WebRequest::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& request = *static_cast<WebRequest*>(self);
    const std::size_t length = size * count;
    request.HeadEnded();
    if (length == 0) return 0;
    if (request.redirectAnswer_) return length;
    request.downloadedBytes_ += length;
    if (request.handler_) {
        if (!request.handler_->ReceiveData(reinterpret_cast<const uint8_t*>(data), length)) {
            // Returning 0 makes libcurl fail the transfer with a write error; the flag lets Finish
            // tell this from a network failure.
            request.handlerRefused_ = true;
            return 0;
        }
        return length;
    }
    // The limit is inclusive and applies only without a handler. With a limit of 100 and 90 bytes
    // held, a chunk of 10 is stored, while one of 11 stops the transfer and none of it is kept.
    if (request.received_.size() + length > request.maxBodyBytes_) {
        request.bodyTooLarge_ = true;
        return 0;
    }
    request.received_.insert(request.received_.end(), data, data + length);
    return length;
}

void WebRequest::Finish(int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK) HeadEnded();  // an empty body never reached the body callback
    curl_easy_getinfo(curl_->easy, CURLINFO_RESPONSE_CODE, &status_);
    // When FollowRedirect returns true the request is running again and must stay InProgress. When
    // it returns false it has already set the result and error, which the next line leaves alone.
    if (code == CURLE_OK && status_ >= 300 && status_ < 400 && !handlerRefused_ && !bodyTooLarge_ && FollowRedirect()) return;
    if (result_ != WebRequestResult::InProgress) return;
    // Checked before the curl code, because a stop requested by OnBody also arrives as a curl
    // error and would be reported as a connection failure.
    if (handlerRefused_ || bodyTooLarge_) {
        result_ = WebRequestResult::DataProcessingError;
        error_ = bodyTooLarge_ ? "reply larger than the limit" : handler_->FailureText();
    } else if (code != CURLE_OK) {
        result_ = WebRequestResult::ConnectionError;
        error_ = curl_->errorText[0] ? curl_->errorText : curl_easy_strerror(code);
    } else if (status_ >= 400) {
        result_ = WebRequestResult::ProtocolError;
        error_ = "HTTP/1.1 " + std::to_string(status_);
    } else if (handler_ && !handler_->CompleteContent()) {
        result_ = WebRequestResult::DataProcessingError;
        error_ = handler_->FailureText();
    } else {
        result_ = WebRequestResult::Success;
    }
}

bool WebRequest::FollowRedirect() {
    char* location = nullptr;
    // With automatic following off, libcurl still works out the absolute address here, so a
    // relative Location needs no extra handling.
    curl_easy_getinfo(curl_->easy, CURLINFO_REDIRECT_URL, &location);
    if (!location || status_ == 304) {
        result_ = WebRequestResult::ProtocolError;
        error_ = "HTTP/1.1 " + std::to_string(status_) + " not followed";
        return false;
    }
    const std::string next = location;
    if (!IsAllowedRedirect(currentUrl_, next)) {
        result_ = WebRequestResult::ProtocolError;
        error_ = "redirect refused (https only, or loopback to loopback)";
        return false;
    }
    // Eight hops are followed; the ninth raises the count to 9 and ends the request.
    if (++redirects_ > MaxRedirects) {
        result_ = WebRequestResult::ConnectionError;
        error_ = "too many redirects";
        return false;
    }
    // 301, 302 and 303 turn a post into a get, as browsers do; 307 and 308 keep method and body.
    if ((status_ == 303 && method_ != "HEAD") || ((status_ == 301 || status_ == 302) && method_ == "POST")) {
        // HTTPGET drops the body and clearing CUSTOMREQUEST drops a verb such as PUT. A PUT
        // answered with 303 thus continues as a GET, while one answered with 301 stays a PUT.
        curl_easy_setopt(curl_->easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(curl_->easy, CURLOPT_CUSTOMREQUEST, nullptr);
    }
    currentUrl_ = next;
    curl_easy_setopt(curl_->easy, CURLOPT_URL, currentUrl_.c_str());
    responseHeaders_.clear();
    headDelivered_ = false;
    redirectAnswer_ = false;
    status_ = 0;
    // Poll took the handle out before calling Finish; adding it again is what starts the next
    // transfer.
    pool_->Add(*this);
    return true;
}

WebRequestPool::WebRequestPool() {
    GlobalInit();
    multi_ = curl_multi_init();
}

WebRequestPool::~WebRequestPool() {
    for (WebRequest* request : running_) curl_multi_remove_handle(multi_, request->curl_->easy);
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<WebRequestPool> WebRequestPool::Of(Engine& engine) {
    if (PoolService* held = engine.service<PoolService>()) return held->pool;
    PoolService* created = engine.addService(std::make_shared<PoolService>());
    // The hook holds a weak pointer so that it does not keep the pool alive; once the pool is gone
    // it does nothing. It is added only when the service is created, so later calls do not add a
    // second poll per frame.
    std::weak_ptr<WebRequestPool> pool = created->pool;
    engine.addHook(FramePhase::Input, [pool](const Time&) {
        if (auto live = pool.lock()) live->Poll();
    });
    return created->pool;
}

void WebRequestPool::Add(WebRequest& request) {
    curl_multi_add_handle(static_cast<CURLM*>(multi_), request.curl_->easy);
    running_.push_back(&request);
}

void WebRequestPool::Remove(WebRequest& request) {
    const auto found = std::find(running_.begin(), running_.end(), &request);
    if (found == running_.end()) return;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), request.curl_->easy);
    running_.erase(found);
}

void WebRequestPool::Poll() {
    if (running_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        WebRequest* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        // Copied now because removing the handle below invalidates the message.
        const CURLcode code = message->data.result;
        // Must precede Finish, which may add the same handle again for a redirect; removing it
        // afterwards would cancel that hop.
        Remove(*request);
        request->Finish(code);
    }
}

}  // namespace platform
