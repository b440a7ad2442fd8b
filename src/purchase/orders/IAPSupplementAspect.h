#pragma once
// The pending-order stage: the list of orders that started but have not ended. Every step after
// the catalogue has arrived it sends paid orders to verification and reports ended ones.

#include <memory>
#include <optional>
#include <string>

#include "purchase/core/IAPAspect.h"
#include "purchase/orders/PurchaseData.h"

namespace brivane::common::iap {

class IAPSupplementAspect : public IAPAspect {
public:
    using IAPAspect::IAPAspect;

    void Start();
    void UpdateBySec();
    void AddSupplementInfo(const std::shared_ptr<SupplementInfo>& order);
    void ReplaceOrAddSupplementInfoByGorderID(const std::shared_ptr<SupplementInfo>& order);
    void RemoveSupplementInfo(const std::shared_ptr<SupplementInfo>& order);
    void MoveSupplementInfoToLast(const std::shared_ptr<SupplementInfo>& order);
    bool IsSameSorderIDExist(const std::optional<std::string>& sorderID) const;
    bool HasCheckingOrderWithSameProductionID(const std::string& userID, const std::string& productionID,
                                              bool& sameUserID) const;
    void ReceiveUnfinishedTransaction(const Transaction& transaction);
    void ReapCreatedOrder();
    void UpdateSupplementOrder();

    const SupplementList& Orders() const { return *m_supplementInfo; }

private:
    std::shared_ptr<SupplementList> m_supplementInfo = std::make_shared<SupplementList>();
    int32_t m_timer = 0;
};

}  // namespace brivane::common::iap
