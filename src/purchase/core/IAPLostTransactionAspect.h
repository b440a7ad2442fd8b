#pragma once
// The lost-transaction stage: asks the store now and then for payments that never reached an
// order (a crash between payment and report) and adds them to the pending orders.

#include <cstdint>
#include <optional>

#include "purchase/core/IAPAspect.h"
#include "purchase/core/PurshcaseSdkHandler.h"

namespace brivane::common::iap {

class IAPLostTransactionAspect : public IAPAspect {
public:
    using IAPAspect::IAPAspect;
    static constexpr int32_t FirstAskSteps = 5;

    void Start();
    void Destroy();
    void UpdateBySec();
    void CheckSDKUnfinishedTransaction();
    void OnLostTransaction(const std::optional<Transaction>& transaction);

private:
    int32_t m_timer = 0;
    platform::ObjectRef<PurshcaseSdkHandler> m_subscribed;
    Delegate<void(const Transaction&)> m_lost;
};

}  // namespace brivane::common::iap
