/*
 * Declares the two interfaces through which purchasing calls back into the game, one for results
 * and readiness and one for the waiting display.
 */
#pragma once
// The game's listeners of the purchase facade.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "purchase/net/NetworkData.h"
#include "purchase/orders/OrderResultData.h"

namespace brivane::common::iap {

using ProductionInfoList = std::vector<std::shared_ptr<ProductionInfo>>;

class IPurchaseCallback {
public:
    virtual ~IPurchaseCallback() = default;
    virtual void ProductionListReady(const std::shared_ptr<ProductionInfoList>& list) = 0;
    virtual void PurchaseInitReady() = 0;
    // productionID may be nothing, so test it before use.
    virtual void PurchaseError(PurchaseErrorCode errorCode, const std::optional<std::string>& productionID) = 0;
    virtual void PurchaseSuccess(std::shared_ptr<OrderResultData> resultData) = 0;
};

class IWaittingCallback {
public:
    virtual ~IWaittingCallback() = default;
    // Called when the first wait begins; a second wait that overlaps it makes no further call.
    virtual void StartWaitting() = 0;
    virtual void EndWaitting() = 0;
};

}  // namespace brivane::common::iap
