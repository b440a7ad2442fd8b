/*
 * Builds the record the game receives, copying the ids and receipt out of the pending order so
 * that the record stays valid once that order is removed.
 */
#include "purchase/orders/OrderResultData.h"

#include "purchase/orders/PurchaseData.h"

namespace brivane::common::iap {

std::shared_ptr<OrderResultData> OrderResultData::Build(bool isPatch, const std::string& productionID,
                                                        const std::string& rewards, bool isTest,
                                                        const SupplementInfo* order,
                                                        std::shared_ptr<SubscriptionReceiveData> subscription) {
    auto result = std::make_shared<OrderResultData>();
    result->isPatch = isPatch;
    result->productionID = productionID;
    result->rewards = rewards;
    result->isTest = isTest;
    // Without an order, as when an error names only a product, these fields stay empty.
    if (order) {
        result->gorder_id = order->gorder_id;
        result->sorder_id = order->sorder_id;
        result->receipt = order->receipt;
        result->gp_token = order->gp_token;
        result->signature = order->signature;
    }
    // Read before the move below empties the pointer. Without a subscription the status stays
    // SUBSCRIPTION_NONE.
    if (subscription) result->subscriptionStatus = static_cast<SubscriptionStatus>(subscription->account_status);
    result->subscription = std::move(subscription);
    return result;
}

}  // namespace brivane::common::iap
