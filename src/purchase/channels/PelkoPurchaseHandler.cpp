/*
 * Sells products from a catalogue held in memory by handing amount, texts and order id to the
 * phone's payment class. Init must have filled the catalogue before Purchase or GetProductionPrice
 * can find a product. Payment results return later as messages that the base class handles, while
 * lost transactions are routed here.
 */
#include "purchase/channels/PelkoPurchaseHandler.h"

#include <cmath>

#include "app/launch/GameOptionsSetting.h"
#include "app/root/Log.h"
#include "platform/core/GameObject.h"
#include "purchase/catalogue/PriceText.h"
#include "purchase/core/IAP.h"

namespace brivane::common::iap {

// The phone is told this object's name because Update skips messages addressed to any other.
void PelkoPurchaseHandler::Awake() { CallJava("setup", {gameObject()->name(), "activity"}); }

bool PelkoPurchaseHandler::OnMessage(const std::string& method, const std::string& text) {
    if (method == "OnReceiveLostTransaction") {
        OnReceiveLostTransaction(text);
        return true;
    }
    return JavaBillingHandler::OnMessage(method, text);
}

void PelkoPurchaseHandler::Init(const std::shared_ptr<ProductionInfoList>& list) {
    // A null list still makes the store ready. Products from earlier calls stay, as the map is not
    // cleared.
    if (list)
        for (const auto& product : *list) m_productionDict[product->identifier] = product;  // a later one replaces
    m_isInited = true;
    onInitialized.Invoke(true);
}

void PelkoPurchaseHandler::Purchase(const std::string& productionID, const std::optional<std::string>& gorderID) {
    PurshcaseSdkHandler::Purchase(productionID, gorderID);
    auto found = m_productionDict.find(productionID);
    if (found == m_productionDict.end()) {
        Transaction failed;
        failed.failCode = "ItemNotOwned";
        failed.productionID = productionID;
        failed.gorderID = gorderID;
        // No call reaches the phone for an unknown product, so no message would end this purchase;
        // it is cleared and failed here.
        ClearPurchaseData();
        onPurchaseFail.Invoke(failed);
        return;
    }
    const ProductionInfo& product = *found->second;
    // Both switches are needed for the one-cent charge: the debug build and the handler's own
    // debug mode.
    const bool debugAmount = GameOptionsSetting::EnableDBG() && m_isInDebugMode;
    // Cents rounded to the nearest: 0.29 is stored as 0.28999..., and truncating would charge 28.
    const int64_t amount = debugAmount ? int64_t{1} : std::llround(product.price_cn * 100.0);
    const std::string apiVersion = std::to_string(m_iap ? m_iap->ApiVersion() : 1);
    // The last argument joins user and version, such as "42,3" for user 42 on version 3, or ",3"
    // when no user is known.
    CallJava("startPurchase", {std::to_string(amount), productionID, product.local_name, product.local_desc,
                               gorderID.value_or(""), IAP::CurrentUserID() + "," + apiVersion});
}

bool PelkoPurchaseHandler::FinishTransactionBySOrderId(const std::string& productionID,
                                                       const std::optional<std::string>& sorderID,
                                                       const std::optional<std::string>& optionArg) {
    Log::LogInfo("[IAP] productionID=" + productionID + " consumed");
    CallJava("consume", {sorderID.value_or(""), optionArg.value_or("")});
    // True means the request was sent; the phone's answer is not looked at.
    return true;
}

std::optional<std::string> PelkoPurchaseHandler::GetProductionPrice(const std::string& productionID) {
    auto found = m_productionDict.find(productionID);
    if (found == m_productionDict.end()) return std::nullopt;
    // The price is in whole units here, while Purchase sends cents: 6.0 is charged as 600.
    return PriceText::Format(found->second->price_tag_cn, found->second->price_cn);
}

}  // namespace brivane::common::iap
