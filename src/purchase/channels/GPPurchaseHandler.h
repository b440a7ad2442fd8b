/*
 * Adds to the shared phone-billing path the state of a store reached in steps: whether its service
 * is connected, and one optional text of product ids for each of the two product kinds. Calls go
 * out through the base under the Java class named here. Answers come back as named messages
 * through OnMessage, with the three callbacks each taking one text argument.
 */
#pragma once
// The Google Play store: connects to the billing service, asks for the in-app and the
// subscription products, and is ready when the products have come.

#include "purchase/channels/JavaBillingHandler.h"

namespace brivane::common::iap {

class GPPurchaseHandler : public JavaBillingHandler {
public:
    static constexpr const char* JavaClass = "com.brivane.lanternox.sdk.gpBilling.GooglePlayBillingHandler";
    GPPurchaseHandler() : JavaBillingHandler(JavaClass) {}

    void Init(const std::shared_ptr<ProductionInfoList>& list) override;
    bool IsTransactionUnfinished(const std::string& productionID) override;
    bool FinishTransactionBySOrderId(const std::string& productionID, const std::optional<std::string>& sorderID) override;
    void Purchase(const std::string& productionID, const std::optional<std::string>& gorderID) override;
    std::optional<std::string> GetDefaultProductionJson() override { return DefaultCatalogue("defaultProductionData_gp"); }
    std::optional<std::string> GetProductionPrice(const std::string& productionID) override;
    std::optional<std::string> GetSubsProductionOrderID(const std::string& productionID) override;

    void ConnectBillingServerCallback(const std::string& result);
    void RequestProductsCallback(const std::string& result);
    void DisconnectBillingServerCallback(const std::string& message);

    // Refers to the member itself, so the reference holds only while the handler lives, and it is
    // empty until an id text has been set.
    const std::optional<std::string>& InAppProductionIDs() const { return m_inAPPProductionIDs; }
    const std::optional<std::string>& SubsProductionIDs() const { return m_subsProductionIDs; }

protected:
    void Awake() override;
    bool OnMessage(const std::string& method, const std::string& text) override;
    // The base's GetNextUnfinishedTransaction calls this Java method, so the spelling must match
    // the phone class.
    std::string UnfinishedQueryMethod() const override { return "requestUnFinishedTransaction"; }

private:
    void RequestProducts();

    std::optional<std::string> m_inAPPProductionIDs;
    std::optional<std::string> m_subsProductionIDs;
    bool m_isServerConnected = false;
};

}  // namespace brivane::common::iap
