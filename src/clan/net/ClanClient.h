#pragma once
// The clan client pump. The socket's threads only decode frames and push connection states and
// records into two guarded containers; the main thread drains them in Breath (every third
// frame), runs the reconnect policy, matches replies, times requests out, dispatches
// broadcasts, and sends the heartbeat from Ping (every frame while logged in). Every reply that
// has arrived is matched in the pump that takes it in, so none waits behind broadcasts until it
// times out; broadcasts keep their order and are handed out in bounded batches.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "clan/net/ClanWebSocket.h"
#include "clan/net/ServiceReq.h"
#include "clan/proto/Serializer.h"

namespace Clan {

struct ClientParams {
    std::string Url;
    int32_t SendTimeout = 60;
    int32_t ReconnectInterval = 15;
    int32_t PingInterval = 0;
    int32_t ReconnectMaxCount = -1;
};

using BroadcastHandler = std::function<void(const std::shared_ptr<Proto::Object>&)>;

class ClanClient {
public:
    // Broadcasts handed to their handlers in one pump step; the rest wait for the next.
    static constexpr std::size_t MaxBroadcastsPerBreath = 64;

    ClanClient(ClientParams settings, std::function<void(bool)> onNetConnect);
    ~ClanClient();
    ClanClient(const ClanClient&) = delete;
    ClanClient& operator=(const ClanClient&) = delete;

    void Init();
    void SendRequest(const std::shared_ptr<Proto::Object>& record, ResponseCallback callback);
    void SendMessage(const std::shared_ptr<Proto::Object>& record);
    void SetBstHandler(ActionType type, BroadcastHandler handler);
    void Breath();
    void Ping(float frameTime);
    bool IsConnect() const { return cws->IsSocketStatus(WebSocketStatus::Open); }
    bool IsReachMaxRetryConnectCount() const;
    void Reconnect(bool force);
    void Dispose();

    int32_t RetryConnectCount() const { return retryConnectCount; }
    bool IsRetryConnect() const { return isRetryConnect; }
    std::size_t PendingRequestCount() const { return serviceReq->PendingCount(); }
    // Records received and not yet handled (main thread).
    std::size_t QueuedRecordCount() {
        std::lock_guard lock(queueMutex);
        return recievedMessages.size() + waitingBroadcasts.size();
    }
    IClanSocket& Socket() { return *cws; }

private:
    bool CanRetry() const;
    void ClearLoopQueue();
    void PushConnectState(bool connected);
    void OnMessageEvent(const SocketEvent* event);
    void DecodeMessage(const std::string& text);
    void HandleMessages();
    void HandleMessage(const std::shared_ptr<Proto::Response>& record, ActionType type);
    void HandleBroadcast(const std::shared_ptr<Proto::Response>& record, ActionType type);

    std::unique_ptr<IClanSocket> cws;
    ClientParams parameters;
    std::unordered_map<ActionType, std::vector<BroadcastHandler>, ActionTypeComparer, ActionTypeComparer> bstHandlers;
    std::mutex queueMutex;
    std::deque<std::shared_ptr<Proto::Response>> recievedMessages;
    std::deque<std::shared_ptr<Proto::Response>> waitingBroadcasts;  // main thread only
    std::vector<bool> netConnectStatusStack;
    std::unique_ptr<ServiceChat> serviceChat;
    std::unique_ptr<ServiceReq> serviceReq;
    std::function<void(bool)> onNetConnect;
    int64_t lastReconnectStartTime = 0;
    int32_t retryConnectCount = 1;
    std::atomic<bool> isRetryConnect{false};
    float pingInterval = 0;
    float pingTimer = 0;
    std::shared_ptr<Proto::Object> pingProto;
};

}  // namespace Clan
