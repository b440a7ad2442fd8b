#pragma once
// The order-report stage: tells the order server how ended orders ended, one report a step;
// a report that fails waits aside until the next start.

#include <memory>
#include <optional>
#include <string>

#include "purchase/core/IAPAspect.h"
#include "purchase/net/NetworkData.h"
#include "purchase/orders/PurchaseData.h"

namespace brivane::common::iap {

class IAPOrderPatchAspect : public IAPAspect {
public:
    using IAPAspect::IAPAspect;

    void Start();
    void UpdateBySec();
    void CheckIapFile();
    void RequestOrderPatch(const NoticeInfo& notice);
    void ResponseOrderPatch(const std::shared_ptr<ResponseData>& reply, const std::shared_ptr<RequestData>& request);
    void AddNoticeInfo(const SupplementInfo& order);
    void AddNoticeInfo(const std::optional<std::string>& gorder_id, const std::optional<std::string>& sorder_id,
                       const std::string& status);
    void DeleteNoticeInfoByGorderId(const std::optional<std::string>& gorderID);
    void AsideNoticeInfoByGorderID(const std::optional<std::string>& gorderID);
    bool IsSameSorderIDExist(const std::optional<std::string>& sorderID) const;
    // A "client_acquired" report for the store order is waiting (sent or set aside): its award
    // has been applied.
    bool IsAcquired(const std::optional<std::string>& sorderID) const;

    const NoticeList& Notices() const { return *patchInfoList; }

private:
    std::shared_ptr<NoticeList> patchInfoList = std::make_shared<NoticeList>();
    int32_t m_timer = 0;
};

}  // namespace brivane::common::iap
