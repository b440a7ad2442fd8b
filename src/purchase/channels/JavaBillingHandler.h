#pragma once
// The common part of the store handlers that drive a phone billing class: calls by method name,
// the phone's messages collected every frame and handed to the named handler methods, and the
// handling of payment results that all of them share.

#include <optional>
#include <string>
#include <vector>

#include "purchase/core/PurshcaseSdkHandler.h"

namespace platform {
class StoreBilling;
}  // namespace platform

namespace brivane::common::iap {

class JavaBillingHandler : public PurshcaseSdkHandler {
public:
    // The scene object that the phone's messages are sent to.
    static constexpr const char* MessageObjectName = "GameBase";

    explicit JavaBillingHandler(std::string javaClass) : m_javaHandlerClass(std::move(javaClass)) {}

    void OnPurchaseSuccess(const std::string& json);
    void OnPurchaseFail(const std::string& json);
    void OnReceiveLostTransaction(const std::string& json);

    std::optional<Transaction> GetNextUnfinishedTransaction() override;

protected:
    void Update() override;
    // A message for a method this handler has; false when it has none of that name.
    virtual bool OnMessage(const std::string& method, const std::string& text);
    std::string CallJava(const std::string& method, const std::vector<std::string>& arguments = {});
    virtual std::string UnfinishedQueryMethod() const = 0;
    // The shipped catalogue "IAPConfig/<name>", or nothing when the build has none.
    static std::optional<std::string> DefaultCatalogue(const std::string& name);

private:
    platform::StoreBilling* Billing();
    std::optional<Transaction> ParseOrLog(const std::string& json) const;

    std::string m_javaHandlerClass;
};

}  // namespace brivane::common::iap
