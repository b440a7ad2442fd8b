/*
 * Defines the socket interface the clan client works against and the websocket class behind it.
 * The base class holds the handlers and the reconnect flag, while the interface lets the client
 * and its services send, reconnect and dispose without knowing the concrete type. Handlers run on
 * the I/O thread, so they should hand work over rather than touch main-thread state.
 */
#pragma once
// The socket wrapper of the clan client: turns the websocket client's callbacks (on its I/O
// thread) into tagged socket events, and reconnects on request.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/websocket/WebSocketClient.h"

namespace Clan {

// The numbers matter: IsSocketStatus compares them directly with the client's own state values.
enum class WebSocketStatus { Connecting = 0, Open = 1, Closing = 2, Closed = 3 };

// Handlers get a pointer that is valid for the call alone, because the event lives on the stack of
// the callback. For "connect" the pointer is null, so check it before reading.
struct SocketEvent {
    std::string Tag;
    std::string Msg;
    std::string Data;
};

class ClanWebSocketBase {
public:
    using Handler = std::function<void(const SocketEvent*)>;
    virtual ~ClanWebSocketBase() = default;

protected:
    void AddEventHandler(const std::string& tag, Handler handler);
    // Calls the handler of every registered tag equal to the fired one, or "*".
    void Fire(const std::string& tag, SocketEvent* event);

    // Holds each tag once, in order of first registration, which is also the order Fire calls them
    // in.
    std::vector<std::string> eventList;
    std::map<std::string, Handler> eventHandlers;
    // Set where a reconnect is requested and consumed in the close callback on the I/O thread,
    // hence atomic.
    std::atomic<bool> willConnectAfterClosed{false};
};

class IClanSocket {
public:
    virtual ~IClanSocket() = default;
    virtual IClanSocket& CreateWebSocket(const std::string& url) = 0;
    virtual void ReBuildSocket() = 0;
    virtual void Connect(bool async) = 0;
    virtual bool CanReconnect() const = 0;
    virtual void Reconnect(bool async) = 0;
    // In ClanWebSocket one of the two callbacks runs before Send returns, and either may be null.
    virtual void Send(const std::string& text, std::function<void(const std::string&)> fail,
                      std::function<void()> success) = 0;
    virtual void Close() = 0;
    virtual void CloseAsync() = 0;
    virtual bool Ping() = 0;
    virtual bool Ping(const std::string& message) = 0;
    virtual void OnEvent(const std::string& tag, ClanWebSocketBase::Handler handler) = 0;
    virtual void ClearHandlers() = 0;
    virtual bool IsSocketStatus(WebSocketStatus status) const = 0;
    virtual std::string GetSocketStatus() const = 0;
    virtual void Dispose() = 0;
};

class ClanWebSocket : public ClanWebSocketBase, public IClanSocket {
public:
    ClanWebSocket() = default;
    ~ClanWebSocket() override;

    IClanSocket& CreateWebSocket(const std::string& url) override;
    void ReBuildSocket() override;
    void Connect(bool async) override;
    bool CanReconnect() const override;
    void Reconnect(bool async) override;
    void Send(const std::string& text, std::function<void(const std::string&)> fail,
              std::function<void()> success) override;
    void Close() override;
    void CloseAsync() override;
    bool Ping() override;
    bool Ping(const std::string& message) override;
    void OnEvent(const std::string& tag, Handler handler) override;
    void ClearHandlers() override;
    bool IsSocketStatus(WebSocketStatus status) const override;
    std::string GetSocketStatus() const override;
    void Dispose() override;

private:
    void OnClosed();

    std::string url;
    // Null before CreateWebSocket and after Dispose; methods that use it test for that first.
    std::unique_ptr<platform::net::WebSocketClient> ws;
};

}  // namespace Clan
