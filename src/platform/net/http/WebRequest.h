#pragma once
// One asynchronous HTTP exchange on the libcurl multi interface. Nothing runs on a thread of its
// own: the request's pool drives every transfer when it is polled, once per frame on the main
// thread, and a request only reads what the last poll left behind.
//
//   auto pool = WebRequestPool::Of(engine);       // polled by the engine at the start of a frame
//   auto request = std::make_unique<WebRequest>(pool, url, "GET");
//   request->send();
//   ... later frames: if (request->isDone()) use request->result(), body(), responseCode()
//
// https addresses always verify the peer and the host name. Redirects are followed one hop at a
// time, each hop checked: it must lead to https, or from a loopback address to a loopback address.
// A refused hop, or a 3xx that is not followed (no Location, 304), ends the request as a failure.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/crypto/Bytes.h"

namespace platform {

class Engine;
class WebRequestPool;

// Receives the body of a response as it arrives instead of the memory buffer.
class DownloadHandler {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    virtual ~DownloadHandler() = default;
    // The final response's status and headers, before its first byte.
    virtual void ReceiveResponseHead(long /*status*/, const Headers& /*headers*/) {}
    // The length this transfer announces ("Content-Length"), when it announces one.
    virtual void ReceiveContentLengthHeader(uint64_t /*contentLength*/) {}
    // False stops the transfer (it then ends as a data-processing failure).
    virtual bool ReceiveData(const uint8_t* data, std::size_t length) = 0;
    // The transfer completed with a status below 400; false turns it into a data-processing failure.
    virtual bool CompleteContent() { return true; }
    // The request's download progress while this handler receives; negative: unknown.
    virtual float GetProgress() const { return -1.0f; }
    // Why the handler refused data or completion, for the request's error text.
    virtual std::string FailureText() const { return "download handler refused the data"; }
};

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

class WebRequest {
public:
    using Headers = DownloadHandler::Headers;
    // Replies held in memory larger than this end the transfer as a data-processing failure.
    static constexpr std::size_t DefaultMaxBodyBytes = 64u * 1024u * 1024u;

    WebRequest(std::shared_ptr<WebRequestPool> pool, std::string url, std::string method);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Settings, before send().
    void SetRequestHeader(const std::string& name, const std::string& value);
    std::optional<std::string> GetRequestHeader(const std::string& name) const;
    void SetBody(Bytes body) { body_ = std::move(body); hasBody_ = true; }
    void SetTimeoutSeconds(int32_t seconds) { timeoutSeconds_ = seconds; }
    void SetDownloadHandler(std::unique_ptr<DownloadHandler> handler) { handler_ = std::move(handler); }
    DownloadHandler* downloadHandler() const { return handler_.get(); }
    void SetMaxBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes; }

    // Hands the request to its pool; the transfer starts at the next poll.
    void Send();
    // Stops a running transfer; it then reports a connection failure "aborted".
    void Abort();

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }
    bool isDone() const { return result_ != WebRequestResult::InProgress; }
    WebRequestResult result() const { return result_; }
    // The HTTP status of the final response; 0 before one arrived.
    long responseCode() const { return status_; }
    const std::string& error() const { return error_; }
    const Bytes& body() const { return received_; }
    uint64_t downloadedBytes() const { return downloadedBytes_; }
    // 0 to 1 of the announced length (the handler's own value when it has one); 0 when unknown.
    float downloadProgress() const;
    // Case-insensitive look-up in the final response's headers.
    std::optional<std::string> GetResponseHeader(const std::string& name) const;
    const Headers& responseHeaders() const { return responseHeaders_; }

    // Trusted authorities for https in this process, in place of the system's (tests' own CA).
    static void SetCaFile(std::string path);
    // An address a request may start at when it must be protected: https, or http to loopback.
    static bool IsSecureAddress(const std::string& url);
    // Whether a redirect may go from one address to the next (see the note at the top).
    static bool IsAllowedRedirect(const std::string& from, const std::string& to);
    // The address the request is at now: the first one, or where redirects led.
    const std::string& currentUrl() const { return currentUrl_; }
    static constexpr int32_t MaxRedirects = 8;

private:
    friend class WebRequestPool;
    struct Curl;
    void Start();
    void Finish(int curlCode);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    void HeadEnded();
    // Starts the next hop of a 3xx answer; false when the request ended instead.
    bool FollowRedirect();

    std::shared_ptr<WebRequestPool> pool_;
    std::string url_;
    std::string currentUrl_;
    std::string method_;
    Headers requestHeaders_;
    Bytes body_;
    bool hasBody_ = false;
    int32_t timeoutSeconds_ = 0;
    std::size_t maxBodyBytes_ = DefaultMaxBodyBytes;
    std::unique_ptr<DownloadHandler> handler_;
    std::unique_ptr<Curl> curl_;

    WebRequestResult result_ = WebRequestResult::InProgress;
    bool sent_ = false;
    bool headDelivered_ = false;
    bool redirectAnswer_ = false;  // the current response is a 3xx: its body is dropped
    int32_t redirects_ = 0;
    bool handlerRefused_ = false;
    bool bodyTooLarge_ = false;
    long status_ = 0;
    std::string error_;
    Headers responseHeaders_;
    Bytes received_;
    uint64_t downloadedBytes_ = 0;
    uint64_t announcedLength_ = 0;
};

// The libcurl multi handle that drives every request of one engine (or of one test).
class WebRequestPool {
public:
    WebRequestPool();
    ~WebRequestPool();
    WebRequestPool(const WebRequestPool&) = delete;
    WebRequestPool& operator=(const WebRequestPool&) = delete;

    // The engine's pool, created on first use and polled at the start of every frame.
    static std::shared_ptr<WebRequestPool> Of(Engine& engine);

    // Moves every transfer along without blocking and ends the finished ones.
    void Poll();
    std::size_t runningCount() const { return running_.size(); }

private:
    friend class WebRequest;
    void Add(WebRequest& request);
    void Remove(WebRequest& request);

    void* multi_;
    std::vector<WebRequest*> running_;
};

}  // namespace platform
