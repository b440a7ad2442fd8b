/*
 * Binds the general Java billing handler to the Amazon class and supplies the parts that differ by
 * store: messages, product request and Java method names.
 */
#pragma once
// The Amazon appstore: asks for every product of the catalogue and is ready when they have come.

#include "purchase/channels/JavaBillingHandler.h"

namespace brivane::common::iap {

class AmazonPurchaseHandler : public JavaBillingHandler {
public:
    // Plain text to the compiler, so a mismatch with the Java class would show only at run time.
    static constexpr const char* JavaClass = "com.brivane.iap.amazon.AmazonBillingHandler";
    AmazonPurchaseHandler() : JavaBillingHandler(JavaClass) {}

    void Init(const std::shared_ptr<ProductionInfoList>& list) override;
    bool IsTransactionUnfinished(const std::string& productionID) override;
    bool FinishTransactionBySOrderId(const std::string& productionID, const std::optional<std::string>& sorderID) override;
    void Purchase(const std::string& productionID, const std::optional<std::string>& gorderID) override;
    // IAPProductionAspect asks for this only when no catalogue text was found under its configured
    // path.
    std::optional<std::string> GetDefaultProductionJson() override { return DefaultCatalogue("defaultProductionData_amazon"); }
    std::optional<std::string> GetProductionPrice(const std::string& productionID) override;
    std::optional<std::string> GetSubsProductionOrderID(const std::string& productionID) override;

    // Any text other than "true" counts as failure, and onInitialized is raised either way with
    // the outcome.
    void RequestProductsCallback(const std::string& result);

protected:
    void Awake() override;
    bool OnMessage(const std::string& method, const std::string& text) override;
    std::string UnfinishedQueryMethod() const override { return "getNextUnFinishedTransaction"; }
};

}  // namespace brivane::common::iap
