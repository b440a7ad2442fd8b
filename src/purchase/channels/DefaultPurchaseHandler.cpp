/*
 * Builds purchase results itself, as transactions, and sends them through the purchase events
 * without asking a store.
 */
#include "purchase/channels/DefaultPurchaseHandler.h"

namespace brivane::common::iap {

void DefaultPurchaseHandler::Init(const std::shared_ptr<ProductionInfoList>& list) {
    if (list)
        for (const auto& product : *list) m_procudtionDict.emplace(product->identifier, product);  // the first stays
    // A null list still makes the handler ready; it just adds no products.
    m_isInited = true;
    onInitialized.Invoke(true);
}

void DefaultPurchaseHandler::Purchase(const std::string& productionID, const std::optional<std::string>& gorderID) {
    PurshcaseSdkHandler::Purchase(productionID, gorderID);
    Transaction failed;
    failed.productionID = productionID;
    failed.gorderID = gorderID;
    failed.failCode = "Canceled";
    // Cleared before the event, so a listener that starts another purchase doesn't have its data
    // wiped afterwards. The event fires before Purchase returns.
    ClearPurchaseData();
    onPurchaseFail.Invoke(failed);
}

void DefaultPurchaseHandler::SimulatePurchaseResult(bool isSucc, const std::string& sorder, const std::string& receipt,
                                                    const std::string& failCode) {
    Transaction transaction;
    // Both ids are taken before ClearPurchaseData runs. Without a current product the id is empty
    // text.
    transaction.productionID = m_curProductionID.value_or("");
    transaction.gorderID = m_gorderID;
    transaction.sorderId = sorder;
    transaction.isSucc = isSucc;
    transaction.receipt = receipt;
    transaction.failCode = failCode;
    ClearPurchaseData();
    if (isSucc) onPurchaseSuccess.Invoke(transaction);
    else onPurchaseFail.Invoke(transaction);
}

}  // namespace brivane::common::iap
