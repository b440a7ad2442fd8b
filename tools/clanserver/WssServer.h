#pragma once
// A websocket server over TLS on 127.0.0.1 for development and tests. It runs its own I/O
// thread; the handler's calls happen there, one at a time. Connections are numbered.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "TestAuthority.h"

namespace clanserver {

class WssServer {
public:
    using ConnectionId = uint64_t;
    struct Handler {
        std::function<void(ConnectionId)> onOpen;
        std::function<void(ConnectionId, const std::string& text)> onText;
        std::function<void(ConnectionId)> onClose;
    };

    // Listens on 127.0.0.1 at the port (0: any free one).
    WssServer(const ServerIdentity& identity, Handler handler, uint16_t port = 0);
    ~WssServer();  // stops
    // Closes every connection and joins the I/O thread; nothing of the handler runs after it.
    // The owner calls it before freeing what the handler uses. Owner thread only; repeatable.
    void Stop();
    WssServer(const WssServer&) = delete;
    WssServer& operator=(const WssServer&) = delete;

    uint16_t Port() const;

    // May be called from any thread (also from the handler).
    void SendText(ConnectionId id, std::string text);
    void SendBinary(ConnectionId id, std::string bytes);
    // Ends the TCP connection without a close handshake.
    void Drop(ConnectionId id);
    // Runs the function on the I/O thread (after what was queued before it).
    void Post(std::function<void()> work);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace clanserver
