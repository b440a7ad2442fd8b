/*
 * Defines what the store code of a channel has to implement and how it answers. Requests go in
 * through the virtual methods, and answers come out through the multicast delegates. The product
 * being bought is kept from Purchase until ClearPurchaseData, and the purchase stage refuses to
 * start another one in between.
 */
#pragma once
// The contract of a store handler: the component that reaches the store of one channel, and the
// holder of the one installed handler.

#include <memory>
#include <optional>
#include <string>

#include "app/root/Delegate.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "purchase/core/PurchaseCallbacks.h"
#include "purchase/core/Transaction.h"

namespace brivane::common::iap {

// Only a pointer to it is stored, so a forward declaration is enough and IAP.h need not be
// included.
class IAP;

class PurshcaseSdkHandler : public platform::Component {
public:
    MulticastDelegate<void(const Transaction&)> onPurchaseSuccess;
    MulticastDelegate<void(const Transaction&)> onPurchaseFail;
    MulticastDelegate<void(const Transaction&)> onLostTransaction;
    MulticastDelegate<void(bool)> onInitialized;
    MulticastDelegate<void()> onDisconnect;
    MulticastDelegate<void(const Transaction&)> onRestore;
    MulticastDelegate<void(bool)> onRestoreFinish;

    virtual void Init(const std::shared_ptr<ProductionInfoList>& list) = 0;
    virtual bool IsTransactionUnfinished(const std::string& productionID) = 0;
    virtual std::optional<Transaction> GetNextUnfinishedTransaction() = 0;
    virtual bool OnVerifyOrder(const VerifyGorderIdReceiveData&) { return false; }
    // Drops the extra argument and forwards to the two-argument form; a store that needs the
    // argument overrides this one. A subclass that overrides just one overload hides the other for
    // calls through the subclass type, unless it adds a using declaration.
    virtual bool FinishTransactionBySOrderId(const std::string& productionID, const std::optional<std::string>& sorderID,
                                             const std::optional<std::string>& /*optionArg*/) {
        return FinishTransactionBySOrderId(productionID, sorderID);
    }
    virtual bool FinishTransactionBySOrderId(const std::string& productionID,
                                             const std::optional<std::string>& sorderID) = 0;
    // Only marks the purchase as running. An override has to call this version or set the fields
    // itself, otherwise HasUnfinishedPurchasing stays false.
    virtual void Purchase(const std::string& productionID, const std::optional<std::string>& gorderID) {
        m_curProductionID = productionID;
        m_gorderID = gorderID;
    }
    virtual void RestoreAll() {}
    virtual std::optional<std::string> GetDefaultProductionJson() = 0;
    virtual std::optional<std::string> GetProductionPrice(const std::string& productionID) = 0;
    virtual std::optional<std::string> GetSubsProductionOrderID(const std::string& productionID) = 0;
    virtual void SetDebugMode(bool) {}
    virtual bool IsInDebugMode() { return false; }

    bool IsInitialized() const { return m_isInited; }
    void SetIAP(IAP* iap) { m_iap = iap; }
    // Tests presence and not content, so even an empty product id counts as a running purchase.
    bool HasUnfinishedPurchasing() const { return m_curProductionID.has_value(); }
    // Has to run when a payment ends, whether it succeeded or failed: until then StartPurchase
    // refuses every product, not just the same one.
    void ClearPurchaseData() {
        m_curProductionID.reset();
        m_gorderID.reset();
    }

protected:
    std::optional<std::string> m_curProductionID;
    std::optional<std::string> m_gorderID;
    // Nothing in this class sets it; the concrete handler does.
    bool m_isInited = false;
    IAP* m_iap = nullptr;
};

// The holder of the installed store handler; empty when the channel has none.
class PurchaseSDK {
public:
    static PurchaseSDK& Instance();
    void Setup(PurshcaseSdkHandler* handler) { handler_ = platform::ObjectRef<PurshcaseSdkHandler>(handler); }
    // May be null, so callers test it, as StartPurchase does.
    PurshcaseSdkHandler* handler() const { return handler_.Get(); }

private:
    platform::ObjectRef<PurshcaseSdkHandler> handler_;
};

}  // namespace brivane::common::iap
