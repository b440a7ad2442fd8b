/*
 * Wraps the websocket client and passes its callbacks on as tagged events to handlers kept by tag.
 * Reconnecting depends on the state: a closed socket connects directly, while a live or closing
 * one sets willConnectAfterClosed and lets the close callback connect. Handlers belong to the
 * wrapper, so they survive a rebuild of the inner client. Fire runs on the I/O thread and reads
 * them without a lock, so register them before connecting.
 */
#include "clan/net/ClanWebSocket.h"

#include "clan/proto/InnerLog.h"

namespace Clan {

using platform::net::WebSocketClient;

void ClanWebSocketBase::AddEventHandler(const std::string& tag, Handler handler) {
    // The tag is listed once even when its handler is replaced; a second entry would make Fire
    // call the handler twice.
    if (!eventHandlers.count(tag)) eventList.push_back(tag);
    eventHandlers[tag] = std::move(handler);
}

void ClanWebSocketBase::Fire(const std::string& tag, SocketEvent* event) {
    if (event) event->Tag = tag;
    for (const auto& registered : eventList) {
        if (registered != tag && registered != "*") continue;
        const auto it = eventHandlers.find(registered);
        if (it != eventHandlers.end() && it->second) it->second(event);
    }
}

ClanWebSocket::~ClanWebSocket() { Dispose(); }

IClanSocket& ClanWebSocket::CreateWebSocket(const std::string& address) {
    url = address;
    WebSocketClient::Callbacks callbacks;
    callbacks.onOpen = [this] { Fire("connect", nullptr); };
    callbacks.onMessage = [this](const std::string& data, bool binary) {
        // The text may hold chat and ids: only its size is logged.
        InnerLog::d("===== ws message: " + std::to_string(data.size()) + " bytes");
        SocketEvent event;
        // Binary frames leave Data empty, which the clan client logs and drops as an empty
        // message.
        if (binary)
            event.Msg = "websocket unsupport bytes message recieved";
        else
            event.Data = data;
        Fire("message", &event);
    };
    callbacks.onError = [this](const std::string& message, const std::string& detail) {
        SocketEvent event{"", message, detail};
        Fire("connectError", &event);
    };
    callbacks.onClose = [this] { OnClosed(); };
    ws = std::make_unique<WebSocketClient>(url, std::move(callbacks));
    return *this;
}

void ClanWebSocket::OnClosed() {
    SocketEvent event{"", "socket closed.", ""};
    Fire("connectClose", &event);
    // The close event is fired first, so listeners record the loss before a new connect can report
    // success. The exchange consumes the request, so one request leads to one connect.
    if (willConnectAfterClosed.exchange(false) && ws) ws->Connect();
}

void ClanWebSocket::ReBuildSocket() {
    const std::string address = url;
    // Detached first, so that closing the old client does not reach the handlers or start a
    // connect.
    if (ws) ws->DetachCallbacks();
    ws.reset();
    CreateWebSocket(address);
    willConnectAfterClosed = false;
}

void ClanWebSocket::Connect(bool) {
    // The client always connects on its own thread; a synchronous connect is not offered.
    if (ws && ws->GetState() != WebSocketClient::State::Open) ws->Connect();
}

// No client at all counts as reconnectable, yet Reconnect does nothing until one is created.
bool ClanWebSocket::CanReconnect() const {
    return !ws || ws->GetState() == WebSocketClient::State::Closing || ws->GetState() == WebSocketClient::State::Closed;
}

void ClanWebSocket::Reconnect(bool async) {
    InnerLog::d("client socket execute re connecting...");
    if (!ws) return;
    // A closing socket cannot connect yet, so the request is left for OnClosed.
    if (ws->GetState() == WebSocketClient::State::Closing) {
        willConnectAfterClosed = true;
        return;
    }
    if (CanReconnect()) {
        Connect(async);
        return;
    }
    // Open or connecting: close on the I/O thread; the close callback connects again.
    willConnectAfterClosed = true;
    ws->Close();
}

void ClanWebSocket::Send(const std::string& text, std::function<void(const std::string&)> fail,
                         std::function<void()> success) {
    // The checks stop at the first failure, so text is handed over just on an open socket. Success
    // means the client accepted the text, not that the server answered. On failure the caller is
    // told before the reconnect begins.
    if (!ws || ws->GetState() != WebSocketClient::State::Open || !ws->Send(text)) {
        if (fail) fail("socket is disconnected.");
        Reconnect(true);
        return;
    }
    if (success) success();
}

void ClanWebSocket::Close() {
    if (ws) ws->Close("normal close.");
}

void ClanWebSocket::CloseAsync() { Close(); }

bool ClanWebSocket::Ping() { return ws && ws->Ping(); }

bool ClanWebSocket::Ping(const std::string& message) { return ws && ws->Ping(message); }

void ClanWebSocket::OnEvent(const std::string& tag, Handler handler) { AddEventHandler(tag, std::move(handler)); }

void ClanWebSocket::ClearHandlers() {
    // Callbacks come off before the containers are emptied, since Fire walks both from the I/O
    // thread.
    if (ws) ws->DetachCallbacks();
    eventList.clear();
    eventHandlers.clear();
}

bool ClanWebSocket::IsSocketStatus(WebSocketStatus status) const {
    if (!ws) return status == WebSocketStatus::Closed;
    // Compares by number, so WebSocketStatus must keep the same values as the client's State.
    return static_cast<int>(ws->GetState()) == static_cast<int>(status);
}

std::string ClanWebSocket::GetSocketStatus() const {
    if (!ws) return "unkown";
    switch (ws->GetState()) {
    case WebSocketClient::State::Open: return "connect";
    case WebSocketClient::State::Connecting: return "connecting";
    case WebSocketClient::State::Closing: return "closing";
    case WebSocketClient::State::Closed: return "closed";
    }
    return "unkown";
}

void ClanWebSocket::Dispose() {
    // Makes a second call, such as the one from the destructor, do nothing.
    if (!ws) return;
    ws->DetachCallbacks();
    ws->Close("normal close.");
    ws.reset();  // joins the I/O thread
}

}  // namespace Clan
