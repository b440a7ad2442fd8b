/*
 * Talks to the Java billing object by method name and reads yes or no answers as the text "true".
 * Awake sets it up, Init asks for the products, and the RequestProductsCallback message then
 * settles whether the handler is initialised. Purchase only starts the store's flow and returns
 * without a result.
 */
#include "purchase/channels/AmazonPurchaseHandler.h"

#include "app/root/Log.h"
#include "platform/core/GameObject.h"

namespace brivane::common::iap {

void AmazonPurchaseHandler::Awake() { CallJava("setup", {gameObject()->name(), "activity"}); }

bool AmazonPurchaseHandler::OnMessage(const std::string& method, const std::string& text) {
    // Names not known here go to the base class, whose return value tells whether the message was
    // handled.
    if (method == "RequestProductsCallback") RequestProductsCallback(text);
    else if (method == "OnReceiveLostTransaction") OnReceiveLostTransaction(text);
    else return JavaBillingHandler::OnMessage(method, text);
    return true;
}

void AmazonPurchaseHandler::Init(const std::shared_ptr<ProductionInfoList>& list) {
    if (!list) return;
    std::string ids;
    // The comma is added only once ids has text, so products a and b give "a,b".
    for (const auto& product : *list) ids += (ids.empty() ? "" : ",") + product->identifier;
    CallJava("getProducts", {ids});
}

void AmazonPurchaseHandler::RequestProductsCallback(const std::string& result) {
    Log::LogInfo("[IAP] ### RequestProductsCallback!! " + result);
    m_isInited = result == "true";
    onInitialized.Invoke(m_isInited);
}

void AmazonPurchaseHandler::Purchase(const std::string& productionID, const std::optional<std::string>& gorderID) {
    Log::LogInfo("[IAP] ### Purchase!! " + productionID);
    // The base call comes first, so its work is done before the store is started.
    PurshcaseSdkHandler::Purchase(productionID, gorderID);
    CallJava("startPurchase", {productionID});
}

bool AmazonPurchaseHandler::IsTransactionUnfinished(const std::string& productionID) {
    return CallJava("hasUnfinishedTransaction", {productionID}) == "true";
}

bool AmazonPurchaseHandler::FinishTransactionBySOrderId(const std::string& productionID,
                                                        const std::optional<std::string>& sorderID) {
    return CallJava("consume", {productionID, sorderID.value_or("")}) == "true";
}

std::optional<std::string> AmazonPurchaseHandler::GetProductionPrice(const std::string& productionID) {
    // Passed on even when empty; IAPProductionAspect treats a blank price as none and uses the
    // catalogue.
    return CallJava("getLocalizePrice", {productionID});
}

std::optional<std::string> AmazonPurchaseHandler::GetSubsProductionOrderID(const std::string& productionID) {
    const std::string id = CallJava("GetSubsProductionOrderID", {productionID});
    // Empty text from Java means no id, and callers test for nullopt.
    if (id.empty()) return std::nullopt;
    return id;
}

}  // namespace brivane::common::iap
