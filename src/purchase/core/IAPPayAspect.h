/*
 * Keeps what a store payment needs between calls: at most one hanging purchase and at most one
 * running restore, each in an optional that is empty when there is none. The purchase stage enters
 * through Pay with the order id from the server. The handler methods take the same arguments as
 * the store handler's events, and the delegate fields match those signatures.
 */
#pragma once
// The pay stage: initialises the store, hands it the purchase, and turns its answers into
// orders and reports.

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "purchase/core/IAPAspect.h"
#include "purchase/core/PurshcaseSdkHandler.h"

namespace brivane::common::iap {

class IAPPayAspect : public IAPAspect {
public:
    using IAPAspect::IAPAspect;

    struct HangingPurchaseData {
        std::string productionID;
        std::optional<std::string> gorderID;
        float timeout = 0;
    };
    struct RestoringOrderData {
        bool isSDKRestoringDone = false;
        // A set, so an order reported twice is waited for once. The id may be missing: all
        // payments without one share a single empty entry, which sorts before the real ids.
        std::set<std::optional<std::string>> restoringSorderIDSet;
    };

    void Start();
    void Destroy();
    void UpdateBySec();
    void Init(const std::shared_ptr<ProductionInfoList>& list);
    void Pay(const std::string& productionID, const std::optional<std::string>& gorderID);
    void RestoreAll();
    void OnRestoreOrderVerified(const std::optional<std::string>& sorderID);
    void CheckRestoreAllDone();

    void OnPurchaseSuccess(const Transaction& transaction);
    void OnPurchaseFail(const Transaction& transaction);
    void OnInitialized(bool ok);
    void OnDisconnect();
    void OnRestore(const Transaction& transaction);
    void OnRestoreFinish(bool ok);

    bool IsIniting = false;
    int32_t Timer() const { return m_timer; }
    bool HasHangingPurchase() const { return m_hangingPurchaseData.has_value(); }

private:
    void FailHanging(const std::optional<std::string>& productionID);

    // Holds one purchase only, so assigning a second one replaces the first.
    std::optional<HangingPurchaseData> m_hangingPurchaseData;
    std::optional<RestoringOrderData> m_restoringOrderData;
    int32_t m_timer = -1;
    platform::ObjectRef<PurshcaseSdkHandler> m_subscribed;
    Delegate<void(const Transaction&)> m_success, m_fail, m_restore;
    Delegate<void(bool)> m_initialized, m_restoreFinish;
    Delegate<void()> m_disconnect;
};

}  // namespace brivane::common::iap
