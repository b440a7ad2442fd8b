#pragma once
// The verification stage: one paid order at a time goes to the order server, whose verdict
// decides what the game is told and whether the order ends or waits for another try.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "purchase/core/IAPAspect.h"
#include "purchase/net/NetworkData.h"
#include "purchase/orders/PurchaseData.h"

namespace brivane::common::iap {

class IAPVerifyGorderIDAspect : public IAPAspect {
public:
    using IAPAspect::IAPAspect;

    struct VerifyItem {
        std::shared_ptr<SupplementInfo> info;
        bool isPath = false;
        std::optional<std::string> optingArg;
        bool customVerify = false;
    };

    // Front of the queue (started by a store event).
    void RequestVerifyGorderID(const std::shared_ptr<SupplementInfo>& order, bool isPatch, bool customVerify);
    // Back of the queue, as a patch.
    void RequestVerifyGorderIDByPatch(const std::shared_ptr<SupplementInfo>& order);
    void Update();
    void ResponseVerifyGorderID(const std::shared_ptr<ResponseData>& reply, const std::shared_ptr<RequestData>& request);

    std::size_t QueuedCount() const { return m_sendDataList.size(); }

private:
    bool Queue(const std::shared_ptr<SupplementInfo>& order, bool isPatch, bool customVerify, bool front);

    std::deque<VerifyItem> m_sendDataList;
    std::map<uint32_t, VerifyItem> m_requestID2VerifyItem;
    std::set<std::optional<std::string>> m_verifyingSorderID;
    bool m_inFlight = false;
};

}  // namespace brivane::common::iap
