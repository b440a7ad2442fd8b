/*
 * Defines what passes from the purchase code to the game: a code for a failure and, where a
 * product is known, a record filled by Build. The record owns copies of the order's fields and
 * shares the subscription data.
 */
#pragma once
// What a purchase reports to the game: the error codes, the subscription states and the result
// record that scripts read.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "purchase/net/NetworkData.h"

namespace brivane::common::iap {

// Zero is a real error here, so it cannot stand for success. Success is told apart separately, by
// an empty optional in the verification stage and by a flag in the listener call.
enum class PurchaseErrorCode : int32_t {
    DidNotSetuped = 0,
    NoNetwork = 1,
    SDKInitFail = 2,
    HasUnfinishedPurchasing = 3,
    NeedPatchWithDiffUser = 4,
    NeedPatch = 5,
    SDKPayError = 6,
    SDKPayCancel = 7,
    GenerateGIDError = 8,
    Timeout = 9,
    ProductionReceived = 10,
    MissOrderDetail = 11,
    OrderCheckFailed = 12,
    ItemAlreadyOwned = 13,
    ItemNotOwned = 14,
    RestoreUnFinished = 15,
    Unknown = 999,
};

// Build casts the server's account_status straight to this type, so the numbers must match what
// the server sends. -1 marks a result without a subscription.
enum class SubscriptionStatus : int32_t {
    SUBSCRIPTION_NONE = -1,
    SUBSCRIPTION_RECOVERED = 1,
    SUBSCRIPTION_RENEWED = 2,
    SUBSCRIPTION_CANCELED = 3,
    SUBSCRIPTION_PURCHASED = 4,
    SUBSCRIPTION_ON_HOLD = 5,
    SUBSCRIPTION_IN_GRACE_PERIOD = 6,
    SUBSCRIPTION_RESTARTED = 7,
    SUBSCRIPTION_PRICE_CHANGE_CONFIRMED = 8,
    SUBSCRIPTION_DEFERRED = 9,
    SUBSCRIPTION_PAUSED = 10,
    SUBSCRIPTION_PAUSE_SCHEDULE_CHANGED = 11,
    SUBSCRIPTION_REVOKED = 12,
    SUBSCRIPTION_EXPIRED = 13,
};

// Declared only, since Build takes a pointer; this keeps PurchaseData.h out of this header.
struct SupplementInfo;

struct OrderResultData {
    bool isTest = false;
    bool isPatch = false;
    std::string productionID;
    std::string rewards;
    std::optional<std::string> gorder_id, sorder_id;
    std::string receipt, gp_token, signature;
    std::shared_ptr<SubscriptionReceiveData> subscription;
    SubscriptionStatus subscriptionStatus = SubscriptionStatus::SUBSCRIPTION_NONE;

    static std::shared_ptr<OrderResultData> Build(bool isPatch, const std::string& productionID, const std::string& rewards,
                                                  bool isTest, const SupplementInfo* order,
                                                  std::shared_ptr<SubscriptionReceiveData> subscription);
};

}  // namespace brivane::common::iap
