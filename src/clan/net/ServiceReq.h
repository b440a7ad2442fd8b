#pragma once
// The request service: writes requests, keeps them pending (at most one per action string)
// until their reply, a send failure or the time-out, and answers each caller exactly once.
// The message service writes fire-and-forget records. Main thread only.

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "clan/net/ClanWebSocket.h"
#include "clan/proto/ActionType.h"
#include "clan/proto/ResponseEvent.h"

namespace Clan {

using ResponseCallback = std::function<void(ResponseEvent&)>;

class SendRequest {
public:
    int64_t timeSent = 0;
    std::string action;
    float timeout = 0;
    std::function<void()> sendSuccess;
    std::function<void(const std::string& message, bool removeFromQueue)> sendFail;
    std::function<void(ResponseEvent&)> response;

    bool IsSocketSend() const { return isSocketSend; }
    void SetSocketSend(bool sent);
    bool IsTimeout() const;

private:
    bool isSocketSend = false;
};

class ServiceReq {
public:
    ServiceReq(IClanSocket& socket, int32_t sendTimeOut) : cws(socket), sendTimeOut(sendTimeOut) {}

    void Send(const std::shared_ptr<Proto::Object>& record, ResponseCallback callback);
    void HandleResponse(const std::shared_ptr<Proto::Response>& reply, ActionType type);
    void HandlePong();
    // Times out at most one request per scan, the oldest due.
    void CheckSendQueue();
    // Forgets every pending request without answering it.
    void ClearSendQueue();
    // Answers every pending request with a send failure and forgets it (the connection is gone).
    void FailSendQueue(const std::string& reason);
    void Dispose() { ClearSendQueue(); }
    std::size_t PendingCount() const { return sendQueue.size(); }

private:
    bool AddSendQueue(const std::shared_ptr<SendRequest>& request);
    void RemoveFromSendQueue(const std::string& action);
    void HandleSendSuccess(const std::string& action);
    void HandleSendFail(const std::string& action, const std::string& message);

    IClanSocket& cws;
    std::list<std::shared_ptr<SendRequest>> sendQueue;
    std::unordered_map<std::string, std::shared_ptr<SendRequest>> sendMap;
    int32_t sendTimeOut;
};

class ServiceChat {
public:
    explicit ServiceChat(IClanSocket& socket) : cws(socket) {}
    void Send(const std::shared_ptr<Proto::Object>& record);

private:
    IClanSocket& cws;
};

}  // namespace Clan
