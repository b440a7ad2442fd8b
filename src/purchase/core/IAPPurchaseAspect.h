#pragma once
// The purchase stage: checks that a purchase may start and asks the order server for its
// order id.

#include <memory>
#include <optional>
#include <string>

#include "purchase/core/IAPAspect.h"
#include "purchase/net/NetworkData.h"

namespace brivane::common::iap {

class IAPPurchaseAspect : public IAPAspect {
public:
    using IAPAspect::IAPAspect;

    void StartPurchase(const std::string& productionID, const std::optional<std::string>& opt1,
                       const std::optional<std::string>& opt2, const std::optional<std::string>& opt3);
    void RequestGenerateGorderID(const std::string& productionID, const std::optional<std::string>& opt1,
                                 const std::optional<std::string>& opt2, const std::optional<std::string>& opt3);
    void ResponseGenerateGorderID(const std::string& productionID, const std::shared_ptr<ResponseData>& reply);
};

}  // namespace brivane::common::iap
