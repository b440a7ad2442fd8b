/*
 * Declares a handler that answers most store questions with constants, so code written against
 * PurshcaseSdkHandler runs without a store behind it.
 */
#pragma once
// The store-less handler: ready at once, every purchase fails with the fail code "Canceled";
// tests and tools simulate a store's answer through SimulatePurchaseResult.

#include <unordered_map>

#include "purchase/core/PurshcaseSdkHandler.h"

namespace brivane::common::iap {

class DefaultPurchaseHandler : public PurshcaseSdkHandler {
public:
    void Init(const std::shared_ptr<ProductionInfoList>& list) override;
    bool IsTransactionUnfinished(const std::string&) override { return false; }
    std::optional<Transaction> GetNextUnfinishedTransaction() override { return std::nullopt; }
    // Reports success for any order, so a caller finishing one is not held up.
    bool FinishTransactionBySOrderId(const std::string&, const std::optional<std::string>&) override { return true; }
    void Purchase(const std::string& productionID, const std::optional<std::string>& gorderID) override;
    std::optional<std::string> GetDefaultProductionJson() override { return std::string(); }
    // The blank text makes IAPProductionAspect use the catalogue price instead.
    std::optional<std::string> GetProductionPrice(const std::string&) override { return std::string(); }
    // With nothing here, IAPProductionAspect can give only subscription ids it has remembered.
    std::optional<std::string> GetSubsProductionOrderID(const std::string&) override { return std::nullopt; }

    // Reports a result for the product and order currently held by the handler; isSucc picks the
    // event that is raised.
    void SimulatePurchaseResult(bool isSucc, const std::string& sorder, const std::string& receipt,
                                const std::string& failCode);

private:
    std::unordered_map<std::string, std::shared_ptr<ProductionInfo>> m_procudtionDict;
};

}  // namespace brivane::common::iap
