#pragma once
// The order-server client: a component with a queue of requests, one in flight at a time,
// retries of transport failures, per-protocol block times and the network wait. Each request is
// a POST of {"payload":"<codec text of the record's JSON>"}; the reply is codec text too.
// Order-server addresses must be https, except loopback ones (the development order server).

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/net/http/WebRequest.h"
#include "purchase/net/NetworkData.h"
#include "purchase/net/Protocols.h"

namespace brivane::common::iap {

class IAPWaittingAspect;

class NetworkManager : public platform::Component {
public:
    using NetworkResponse = std::function<void(std::shared_ptr<ResponseData>, std::shared_ptr<RequestData>)>;

    static constexpr int32_t MAX_RETRY_COUNT = 3;
    static constexpr double MAX_RETRY_TIME = 30.0;
    static constexpr double WAITTING_START_TIME = 0.3;
    static constexpr int32_t RequestTimeoutSeconds = 10;
    static constexpr std::size_t MaxReplyBytes = 1024u * 1024u;
    static constexpr const char* ObjectName = "IAP Network Manager";

    // The one client; null until its component is made.
    static NetworkManager* Instance();
    // The persistent object "IAP Network Manager" with the client, made when there is none.
    static NetworkManager* CreateInstance();

    // The first usable URL per protocol stays; an address that is neither https nor loopback is
    // refused (logged).
    void AddProtocolUrl(const std::string& protocol, const std::string& url);
    // The request id, or -1 when refused (the callback has then been called already).
    int64_t RequestWithUrl(const std::string& protocol, const std::optional<std::string>& url,
                           std::shared_ptr<RequestData> data, NetworkResponse response, bool silence);
    int64_t Request(const std::string& protocol, std::shared_ptr<RequestData> data, NetworkResponse response,
                    bool silence) {
        return RequestWithUrl(protocol, std::nullopt, std::move(data), std::move(response), silence);
    }
    static bool HasNetwork();
    // https, or http to 127.0.0.1, ::1 or localhost.
    static bool IsAllowedUrl(const std::string& url);

    IAPWaittingAspect* WaittingAspect = nullptr;
    bool IsWaittingUIShowing() const { return m_isWaittingUIShowing; }
    // Nothing queued, current or in flight.
    bool IsIdle() const { return !m_curRequestItem && m_requestQueue.empty(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct RequestItem {
        uint32_t requestID = 0;
        const ProtocolCfg* protocol = nullptr;
        std::optional<std::string> url;
        std::shared_ptr<RequestData> data;
        NetworkResponse response;
        bool silence = false;
        int32_t numRetry = 0;
        double fristRequestTime = -1;
        double nextRequestTime = -1;
    };

    void Pump();
    void StartAttempt();
    void CompleteAttempt();
    void CheckWait();
    // Ends the current item with a code (the reply record when the code is 0).
    void FinishItem(int32_t code);
    void FailQueued();
    void Refuse(const NetworkResponse& response, const std::shared_ptr<RequestData>& data) const;
    std::unique_ptr<RequestItem> TakeItem();

    std::deque<std::unique_ptr<RequestItem>> m_requestQueue;
    std::unique_ptr<RequestItem> m_curRequestItem;
    std::unique_ptr<platform::WebRequest> m_webRequest;
    std::map<uint32_t, NetworkResponse> m_responseDict;
    std::map<std::string, double> m_requestTimeDict;
    std::map<std::string, std::string> m_urlDict;
    std::vector<std::unique_ptr<RequestItem>> m_requestDataPool;
    bool m_isWaittingUIShowing = false;
    static uint32_t s_nextRequestID;
};

}  // namespace brivane::common::iap
