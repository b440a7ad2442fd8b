/*
 * Carries clan traffic between the socket's callbacks and the main thread. Init hooks the socket
 * events and connects; states and decoded records then wait behind queueMutex until Breath takes
 * them. With a usable link Breath hands out the records and checks timeouts; with a lost one it
 * drops them, fails pending requests and starts a retry when count and interval allow. Requests,
 * handler registration, Breath and Ping belong on one thread, since the request queue, bstHandlers
 * and the timers have no lock.
 */
#include "clan/net/ClanClient.h"

#include <fmt/format.h>

#include "clan/net/Utils.h"
#include "clan/proto/ClanActions.h"
#include "clan/proto/ErrorCode.h"
#include "clan/proto/InnerLog.h"

namespace Clan {

namespace {
const char* BoolText(bool value) { return value ? "True" : "False"; }
}  // namespace

ClanClient::ClanClient(ClientParams settings, std::function<void(bool)> onNetConnect)
    : parameters(std::move(settings)), onNetConnect(std::move(onNetConnect)) {
    pingInterval = static_cast<float>(parameters.PingInterval);
    pingTimer = pingInterval;
    auto socket = std::make_unique<ClanWebSocket>();
    // Builds the socket without connecting; that waits for Init. Both services keep a reference to
    // it, so it must outlive them: cws is declared before them in the class and is therefore
    // destroyed after them.
    socket->CreateWebSocket(parameters.Url);
    cws = std::move(socket);
    serviceChat = std::make_unique<ServiceChat>(*cws);
    serviceReq = std::make_unique<ServiceReq>(*cws, parameters.SendTimeout);
}

ClanClient::~ClanClient() { Dispose(); }

void ClanClient::Init() {
    cws->OnEvent("connect", [this](const SocketEvent*) {
        InnerLog::d("client websocket on connected");
        PushConnectState(true);
    });
    cws->OnEvent("connectClose", [this](const SocketEvent*) {
        InnerLog::d("client websocket on closed");
        PushConnectState(false);
    });
    cws->OnEvent("connectError", [this](const SocketEvent* event) {
        InnerLog::d(fmt::format("client websocket error: {0}, detail: {1}", event ? event->Msg : "", event ? event->Data : ""));
        // During a retry an error has to count as the outcome. If no close event followed,
        // isRetryConnect would otherwise stay true and Breath would start no further attempt.
        if (isRetryConnect) PushConnectState(false);
    });
    // Every handler is in place before the first connect, so the socket thread only reads them.
    cws->OnEvent("message", [this](const SocketEvent* event) { OnMessageEvent(event); });
    cws->Connect(true);
}

void ClanClient::PushConnectState(bool connected) {
    std::lock_guard lock(queueMutex);
    netConnectStatusStack.push_back(connected);
}

void ClanClient::SendRequest(const std::shared_ptr<Proto::Object>& record, ResponseCallback callback) {
    serviceReq->Send(record, [this, callback](ResponseEvent& event) {
        if (callback) callback(event);
        // Checked after the caller's callback has run, so the caller gets its answer before the
        // socket is forced to reconnect.
        if (event.Code == ErrorCode::EcServerError) Reconnect(true);
    });
}

void ClanClient::SendMessage(const std::shared_ptr<Proto::Object>& record) { serviceChat->Send(record); }

void ClanClient::SetBstHandler(ActionType type, BroadcastHandler handler) { bstHandlers[type].push_back(std::move(handler)); }

// A limit of -1 means no limit. The count starts at 1 and rises with each retry, so a limit of 3
// lets two retries start (1 to 2, 2 to 3) and then reports the maximum as reached.
bool ClanClient::IsReachMaxRetryConnectCount() const {
    return parameters.ReconnectMaxCount != -1 && retryConnectCount >= parameters.ReconnectMaxCount;
}

bool ClanClient::CanRetry() const {
    const bool countAllows = parameters.ReconnectMaxCount == -1 || retryConnectCount < parameters.ReconnectMaxCount;
    if (!countAllows) return false;
    // A start time of 0 means no retry is on record, so the first one goes out at once. Later ones
    // are spaced from start to start: with an interval of 15, an attempt that fails after 4
    // seconds is followed by 11 more of waiting.
    return lastReconnectStartTime == 0 ||
           Utils::ElapsedSeconds(lastReconnectStartTime) >= static_cast<float>(parameters.ReconnectInterval);
}

void ClanClient::Reconnect(bool force) {
    // Without force a connecting or open socket is left alone; with force it is closed and
    // connected again.
    if (cws->CanReconnect() || force) cws->Reconnect(true);
}

void ClanClient::Breath() {
    std::vector<bool> states;
    {
        // Swapping under the lock keeps it short and lets onNetConnect run unlocked. The mutex is
        // not recursive, so a callback asking for QueuedRecordCount would otherwise lock it twice.
        std::lock_guard lock(queueMutex);
        states.swap(netConnectStatusStack);
    }
    if (!states.empty()) {
        // The newest state wins: a loss and a reconnect between two pumps are reported once, as
        // connected.
        const bool state = states.back();
        if (isRetryConnect) InnerLog::d(fmt::format("client retry connect complete, result:{0}", BoolText(state)));
        if (state) {
            if (isRetryConnect) {
                // A successful retry clears the wait and the count, so the next loss is retried at
                // once with a full allowance.
                lastReconnectStartTime = 0;
                retryConnectCount = 1;
            }
        } else if (IsReachMaxRetryConnectCount()) {
            InnerLog::d(fmt::format("client retry connect fail, reach max retry:{0}", parameters.ReconnectMaxCount));
        }
        // Runs before the flag is cleared, so the callback can still ask IsRetryConnect whether
        // this state ended a retry.
        if (onNetConnect) onNetConnect(state);
        isRetryConnect = false;
    }
    // A retry in flight takes the normal path too, even if the socket still reads as closed, so
    // requests made meanwhile are not failed by the cleanup below.
    if (isRetryConnect || !cws->CanReconnect()) {
        HandleMessages();
        serviceReq->CheckSendQueue();
        return;
    }
    ClearLoopQueue();
    // The cleanup above runs on each pump while the link is down, even when it is too early for
    // another retry.
    if (!CanRetry()) return;
    InnerLog::d(fmt::format("client retry({0}) connect, interval:{1} status:{2}", retryConnectCount,
                            parameters.ReconnectInterval, cws->GetSocketStatus()));
    // Time and flag are set before the socket is told to connect, because its error callback reads
    // the flag from another thread and may come at once.
    lastReconnectStartTime = Utils::Now();
    isRetryConnect = true;
    ++retryConnectCount;
    Reconnect(false);
}

void ClanClient::ClearLoopQueue() {
    {
        std::lock_guard lock(queueMutex);
        recievedMessages.clear();
    }
    waitingBroadcasts.clear();
    // A request still pending on a lost connection gets its answer: it could not be carried out.
    serviceReq->FailSendQueue("connection lost.");
}

void ClanClient::Ping(float frameTime) {
    // With the default interval of 0 the timer starts at 0, so no ping is sent.
    if (!(pingTimer > 0)) return;
    pingTimer -= frameTime;
    if (pingTimer > 0) return;
    if (!pingProto) pingProto = ClanActions::CreateProto<Proto::Ping>(ActionType::Ping);
    // The ping is queued like other requests: the pong removes it, and a missing pong times out
    // and triggers a reconnect.
    SendRequest(pingProto, nullptr);
    // Adding keeps the overshoot: with an interval of 30, a timer that ends at -0.02 restarts at
    // 29.98, so late frames do not stretch the average.
    pingTimer += pingInterval;
}

void ClanClient::OnMessageEvent(const SocketEvent* event) {
    if (!event || event->Data.empty()) {
        InnerLog::d("client recieved empty message, msg: " + (event ? event->Msg : std::string()));
        return;
    }
    DecodeMessage(event->Data);
}

void ClanClient::DecodeMessage(const std::string& text) {
    // Parsed once: the head names the record class the same JSON is then read into.
    Json json;
    auto head = std::make_shared<Proto::Object>();
    try {
        json = Serializer::Parse(text);
        Serializer::ReadInto(json, *head);
    } catch (const std::exception& e) {
        InnerLog::d(std::string("client decode message exception: ") + e.what());
        return;
    }
    const ActionType type = ClanActions::GetActionTypeByStr(head->action);
    std::shared_ptr<Proto::Response> record;
    try {
        record = ClanActions::DecodeResp(type, text, [&json](const std::string&, const ProtoType& proto) {
            return std::dynamic_pointer_cast<Proto::Response>(Serializer::ToObject(json, proto));
        });
    } catch (const std::exception& e) {
        InnerLog::d(std::string("client decode message exception: ") + e.what());
        return;
    }
    // Also reached when the decoded object is not a Response, since the cast then gives null.
    if (!record) {
        InnerLog::d("client response proto decode fail. action: " + head->action);
        return;
    }
    // Locked for the push alone, so parsing a large message does not hold up the main thread.
    std::lock_guard lock(queueMutex);
    recievedMessages.push_back(std::move(record));
}

void ClanClient::HandleMessages() {
    std::deque<std::shared_ptr<Proto::Response>> received;
    {
        std::lock_guard lock(queueMutex);
        received.swap(recievedMessages);
    }
    for (auto& record : received) {
        const ActionType type = ClanActions::GetActionTypeByStr(record->action);
        if (ClanActions::IsBroadcast(type)) waitingBroadcasts.push_back(std::move(record));
        else HandleMessage(record, type);
    }
    // Spreads a burst over several pumps: 150 waiting broadcasts go out as 64, 64 and 22.
    for (std::size_t handled = 0; handled < MaxBroadcastsPerBreath && !waitingBroadcasts.empty(); ++handled) {
        const auto record = std::move(waitingBroadcasts.front());
        waitingBroadcasts.pop_front();
        HandleMessage(record, ClanActions::GetActionTypeByStr(record->action));
    }
}

void ClanClient::HandleMessage(const std::shared_ptr<Proto::Response>& record, ActionType type) {
    // An exception ends the handling of this record alone, and the rest of the batch goes on. For
    // a broadcast, handlers after the one that threw are skipped.
    try {
        if (ClanActions::IsPong(type))
            serviceReq->HandlePong();
        else if (ClanActions::IsResponse(type))
            serviceReq->HandleResponse(record, type);
        else if (ClanActions::IsBroadcast(type))
            HandleBroadcast(record, type);
    } catch (const std::exception& e) {
        InnerLog::d("client handle message action:" + record->action + " ex: " + e.what());
    }
}

void ClanClient::HandleBroadcast(const std::shared_ptr<Proto::Response>& record, ActionType type) {
    const auto it = bstHandlers.find(type);
    if (it == bstHandlers.end()) return;
    const auto handlers = it->second;  // a handler may register more
    for (const auto& handler : handlers) handler(record);
}

// May run twice, by an explicit call and again from the destructor. cws stays set, and the second
// pass finds no handlers and no open socket left.
void ClanClient::Dispose() {
    if (!cws) return;
    onNetConnect = nullptr;
    bstHandlers.clear();
    // A request still pending gets its answer: it will never be carried out.
    serviceReq->FailSendQueue("client disposed.");
    cws->ClearHandlers();
    cws->Dispose();
}

}  // namespace Clan
