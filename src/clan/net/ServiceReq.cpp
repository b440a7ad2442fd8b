/*
 * Tracks requests that wait for a reply, at most one per action. Send queues an entry and writes
 * the record; the entry then ends by a reply, a send failure, a timeout or FailSendQueue, and the
 * callback hears the outcome. Replies carry no request id here: they are matched by the action
 * their type maps to. sendQueue and sendMap hold the same entries and must change together.
 */
#include "clan/net/ServiceReq.h"

#include <fmt/format.h>

#include "clan/net/Utils.h"
#include "clan/proto/ClanActions.h"
#include "clan/proto/ErrorCode.h"
#include "clan/proto/InnerLog.h"

namespace Clan {

namespace {
std::string SendFailText(const std::string& action, const std::string& message) {
    return fmt::format("client send request fail. action:{0} msg:{1}-code[{2}]", action, message, ErrorCode::EcSendFail);
}
}  // namespace

void SendRequest::SetSocketSend(bool sent) {
    isSocketSend = sent;
    // Restarts the timer once the write is done: queued at second 0, written at second 2, a
    // 60-second request times out at second 62.
    timeSent = Utils::Now();
}

bool SendRequest::IsTimeout() const { return Utils::ElapsedSeconds(timeSent) >= timeout; }

void ServiceReq::Send(const std::shared_ptr<Proto::Object>& record, ResponseCallback callback) {
    auto request = std::make_shared<SendRequest>();
    const std::string action = record->action;
    request->action = action;
    request->timeout = static_cast<float>(sendTimeOut);
    // A strong pointer here would make the request own a lambda that owns the request, and it
    // would never be freed.
    std::weak_ptr<SendRequest> weak = request;
    request->sendSuccess = [weak] {
        if (auto r = weak.lock()) r->SetSocketSend(true);
    };
    request->sendFail = [this, action, callback](const std::string& message, bool remove) {
        // The entry goes before the callback runs, so the callback can send the same action again
        // without being refused as a duplicate.
        if (remove) RemoveFromSendQueue(action);
        ResponseEvent event(ErrorCode::EcSendFail, SendFailText(action, message), false, nullptr);
        if (callback) callback(event);
    };
    request->response = [this, action, callback](ResponseEvent& event) {
        RemoveFromSendQueue(action);
        if (callback) callback(event);
    };
    // A refused duplicate has already had its callback told of the failure.
    if (!AddSendQueue(request)) return;
    // The entry's timer starts when it is queued, so a write that never completes times out too.
    request->timeSent = Utils::Now();
    cws.Send(Serializer::ToJson(*record), [this, action](const std::string& message) { HandleSendFail(action, message); },
             [this, action] { HandleSendSuccess(action); });
}

bool ServiceReq::AddSendQueue(const std::shared_ptr<SendRequest>& request) {
    if (sendMap.count(request->action)) {
        InnerLog::d("client add request fail, same action[" + request->action + "] is in processing, direpcated.");
        // Passes false because the entry under this action belongs to the earlier request, which
        // must keep waiting for its reply.
        request->sendFail("same action:" + request->action + " request is processing", false);
        return false;
    }
    sendQueue.push_back(request);
    sendMap[request->action] = request;
    return true;
}

void ServiceReq::RemoveFromSendQueue(const std::string& action) {
    const auto it = sendMap.find(action);
    if (it == sendMap.end()) return;
    sendQueue.remove(it->second);
    sendMap.erase(it);
}

void ServiceReq::HandleSendSuccess(const std::string& action) {
    const auto it = sendMap.find(action);
    if (it != sendMap.end()) it->second->sendSuccess();
}

void ServiceReq::HandleSendFail(const std::string& action, const std::string& message) {
    const auto it = sendMap.find(action);
    if (it == sendMap.end()) return;
    auto request = it->second;  // kept alive while its callback runs
    request->sendFail(message, true);
}

void ServiceReq::HandleResponse(const std::shared_ptr<Proto::Response>& reply, ActionType type) {
    const std::string requestAction = ClanActions::GetReqActionStr(type).value_or("");
    const auto it = sendMap.find(requestAction);
    if (it == sendMap.end()) {
        InnerLog::d(fmt::format("client skip process action: {0} response. invalid send action:{1}.", reply->action,
                                requestAction));
        return;
    }
    // The copy keeps the request alive: its response lambda removes it from both containers while
    // still running.
    auto request = it->second;
    ResponseEvent event(ErrorCode::EcOk, "", true, reply);
    request->response(event);
}

// Ends the pending ping without running its callback.
void ServiceReq::HandlePong() { RemoveFromSendQueue("ping"); }

void ServiceReq::CheckSendQueue() {
    for (const auto& entry : sendQueue) {
        if (!entry->IsTimeout()) continue;
        // Copied because response erases the list node that entry refers to. The loop cannot go on
        // after that, so one call handles one timeout and leaves others for the next.
        auto request = entry;
        // The flag tells the caller whether the text had been written before the wait ran out.
        ResponseEvent event(ErrorCode::EcRequestTimeout, "request wait response timeout", request->IsSocketSend(), nullptr);
        request->response(event);
        InnerLog::d("client send request timeout. action: " + request->action);
        cws.Reconnect(true);
        return;
    }
}

void ServiceReq::ClearSendQueue() {
    sendQueue.clear();
    sendMap.clear();
}

void ServiceReq::FailSendQueue(const std::string& reason) {
    // The queue is moved out and the map emptied before callbacks run, so they may send again.
    // Passing false below matters for the same reason: removal by action would drop such a new
    // request.
    auto pending = std::move(sendQueue);
    ClearSendQueue();
    for (const auto& request : pending) request->sendFail(reason, false);
}

// Chat is sent without tracking, so the sender hears of neither success nor failure; a failed
// write still makes the socket reconnect.
void ServiceChat::Send(const std::shared_ptr<Proto::Object>& record) { cws.Send(Serializer::ToJson(*record), nullptr, nullptr); }

}  // namespace Clan
