/*
 * Runs Google Play billing through a Java object in two stages, the connection to the billing
 * service and then the product request. Init and ConnectBillingServerCallback may come in either
 * order: whichever is second finds both the ids and the connection and sends the request.
 * RequestProductsCallback then settles m_isInited and raises onInitialized.
 */
#include "purchase/channels/GPPurchaseHandler.h"

#include "app/root/Log.h"

namespace brivane::common::iap {

void GPPurchaseHandler::Awake() { CallJava("setup", {"activity"}); }

bool GPPurchaseHandler::OnMessage(const std::string& method, const std::string& text) {
    if (method == "ConnectBillingServerCallback") ConnectBillingServerCallback(text);
    else if (method == "RequestProductsCallback") RequestProductsCallback(text);
    else if (method == "DisconnectBillingServerCallback") DisconnectBillingServerCallback(text);
    else return JavaBillingHandler::OnMessage(method, text);
    return true;
}

void GPPurchaseHandler::Init(const std::shared_ptr<ProductionInfoList>& list) {
    Log::LogInfo("[IAP] Init");
    // A null list keeps the ids of an earlier Init.
    if (list) {
        std::string inApp, subs;
        for (const auto& product : *list) {
            // Subscriptions are gathered apart from the other products: a, c and subscription b
            // give "a,c" and "b".
            std::string& ids = product->Subscription() ? subs : inApp;
            ids += (ids.empty() ? "" : ",") + product->identifier;
        }
        m_inAPPProductionIDs = inApp;
        m_subsProductionIDs = subs;
    }
    // Without a connection the setup is repeated, and the request waits for
    // ConnectBillingServerCallback.
    if (m_isServerConnected) RequestProducts();
    else CallJava("setup", {"activity"});
}

void GPPurchaseHandler::RequestProducts() {
    // Both are unset until Init has had a list, so a connection made earlier asks for nothing yet.
    // Empty text, by contrast, means a list without products of that sort.
    if (!m_inAPPProductionIDs && !m_subsProductionIDs) return;
    CallJava("requestProducts", {m_inAPPProductionIDs.value_or(""), m_subsProductionIDs.value_or("")});
}

void GPPurchaseHandler::ConnectBillingServerCallback(const std::string& result) {
    Log::LogInfo("[IAP] GPPurchaseHandler ConnectBillingServerCallback ========= " + result);
    m_isServerConnected = result == "true";
    if (m_isServerConnected) RequestProducts();
    else onInitialized.Invoke(false);
}

void GPPurchaseHandler::RequestProductsCallback(const std::string& result) {
    Log::LogInfo("[IAP] GPPurchaseHandler ========= " + result);
    m_isInited = result == "true";
    onInitialized.Invoke(m_isInited);
}

void GPPurchaseHandler::DisconnectBillingServerCallback(const std::string&) {
    // Only the connection flag falls; m_isInited keeps its value. The next Init therefore goes
    // through setup again.
    m_isServerConnected = false;
    onDisconnect.Invoke();
}

void GPPurchaseHandler::Purchase(const std::string& productionID, const std::optional<std::string>& gorderID) {
    PurshcaseSdkHandler::Purchase(productionID, gorderID);
    CallJava("launchBilling", {productionID});
}

bool GPPurchaseHandler::IsTransactionUnfinished(const std::string& productionID) {
    return CallJava("requestUnFinishedTransactionById", {productionID}) == "true";
}

bool GPPurchaseHandler::FinishTransactionBySOrderId(const std::string& productionID,
                                                    const std::optional<std::string>& sorderID) {
    // Java gets empty text when there is no store order id.
    return CallJava("finishTransactionById", {productionID, sorderID.value_or("")}) == "true";
}

std::optional<std::string> GPPurchaseHandler::GetProductionPrice(const std::string& productionID) {
    return CallJava("getLocalizePrice", {productionID});
}

std::optional<std::string> GPPurchaseHandler::GetSubsProductionOrderID(const std::string& productionID) {
    const std::string id = CallJava("GetSubsProductionOrderID", {productionID});
    // Empty text becomes nullopt, so callers need only one test for a missing id.
    if (id.empty()) return std::nullopt;
    return id;
}

}  // namespace brivane::common::iap
