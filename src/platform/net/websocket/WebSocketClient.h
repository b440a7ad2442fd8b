#pragma once
// A websocket client over TLS (wss:// only) on Boost.Beast and OpenSSL. Each client runs its
// own I/O thread; connecting, reading, writing and closing happen there, and the four
// callbacks (open, message, error, close) are called on that thread. Callers that live on the
// main thread hand what they receive over through their own queues.
//
// Security: only "wss://" addresses are accepted, TLS 1.2 or later, the peer's certificate is
// verified against the trust store and its name against the host of the address.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::net {

// Where the client finds the certificates it trusts: a CA file, or the system's default paths
// when none is set. Process-wide; tests point it at a CA made at test time.
class WebSocketTrust {
public:
    static void SetCaFile(std::string path);
    static std::string CaFile();
};

struct WebSocketUrl {
    std::string host;
    std::string port;
    std::string target;
    // Parses "wss://host[:port][/target]"; false for any other form or scheme.
    static bool Parse(const std::string& url, WebSocketUrl& out);
};

class WebSocketClient {
public:
    enum class State { Connecting = 0, Open = 1, Closing = 2, Closed = 3 };

    struct Callbacks {
        std::function<void()> onOpen;
        std::function<void(const std::string& data, bool binary)> onMessage;
        std::function<void(const std::string& message, const std::string& detail)> onError;
        std::function<void()> onClose;
    };

    // Largest frame accepted from the peer; a larger one ends the connection.
    static constexpr std::size_t MaxMessageBytes = 1u << 20;

    WebSocketClient(std::string url, Callbacks callbacks);
    ~WebSocketClient();  // closes, stops the I/O thread and joins it; no callback runs after
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    const std::string& Url() const { return url_; }
    State GetState() const { return state_.load(); }

    // Starts connecting in the background; nothing when open or connecting. An address that is
    // not wss:// reports an error and a close instead.
    void Connect();
    // Queues one text frame; false when the connection is not open.
    bool Send(std::string text);
    // Starts a close handshake (status 1000 with the reason); a connect under way is cancelled.
    void Close(std::string reason = "normal close.");
    // A websocket-level ping; false when not open.
    bool Ping(std::string payload = {});
    // Detaches the callbacks; nothing is reported any more.
    void DetachCallbacks();

private:
    struct Impl;
    std::string url_;
    std::atomic<State> state_{State::Closed};
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::net
