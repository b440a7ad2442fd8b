/*
 * Keeps the products by identifier so that a purchase can be priced and described without asking
 * the store. The debug flag kept beside them affects the amount charged. Questions about
 * unfinished single products and subscription orders have fixed answers here, while unfinished
 * payments are still queried through the base class.
 */
#pragma once
// The official channel's store: the publisher's payment service. The catalogue comes from the
// order server only, so the store is ready as soon as it has one.

#include <unordered_map>

#include "purchase/channels/JavaBillingHandler.h"

namespace brivane::common::iap {

class PelkoPurchaseHandler : public JavaBillingHandler {
public:
    static constexpr const char* JavaClass = "com.brivane.iap.pelko.PelkoBillingHandler";
    PelkoPurchaseHandler() : JavaBillingHandler(JavaClass) {}

    void Init(const std::shared_ptr<ProductionInfoList>& list) override;
    bool IsTransactionUnfinished(const std::string&) override { return false; }
    // This overload is the one that consumes the payment on the phone; the shorter one below
    // reports success without a call.
    bool FinishTransactionBySOrderId(const std::string& productionID, const std::optional<std::string>& sorderID,
                                     const std::optional<std::string>& optionArg) override;
    bool FinishTransactionBySOrderId(const std::string&, const std::optional<std::string>&) override { return true; }
    void Purchase(const std::string& productionID, const std::optional<std::string>& gorderID) override;
    std::optional<std::string> GetDefaultProductionJson() override { return DefaultCatalogue("defaultProductionData_pelko"); }
    std::optional<std::string> GetProductionPrice(const std::string& productionID) override;
    std::optional<std::string> GetSubsProductionOrderID(const std::string&) override { return std::nullopt; }
    // Has no effect on the amount by itself: Purchase also requires a debug build.
    void SetDebugMode(bool enabled) override { m_isInDebugMode = enabled; }
    bool IsInDebugMode() override { return m_isInDebugMode; }

protected:
    void Awake() override;
    bool OnMessage(const std::string& method, const std::string& text) override;
    std::string UnfinishedQueryMethod() const override { return "queryPayOrderInfo"; }

private:
    bool m_isInDebugMode = false;
    // Shares ownership with the list given to Init, so a product stays usable after the caller
    // drops that list.
    std::unordered_map<std::string, std::shared_ptr<ProductionInfo>> m_productionDict;
};

}  // namespace brivane::common::iap
