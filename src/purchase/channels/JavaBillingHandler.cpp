/*
 * Carries calls to the phone's billing class and turns its text messages into purchase events.
 * Update takes the waiting messages and OnMessage picks the handler by name. The JSON is then
 * parsed, joined with the purchase in progress, and passed to the listeners. Text that can't be
 * parsed is logged and raises no event.
 */
#include "purchase/channels/JavaBillingHandler.h"

#include "app/root/Log.h"
#include "platform/core/Engine.h"
#include "platform/device/DesktopStoreBilling.h"
#include "platform/storage/Paths.h"
#include "purchase/catalogue/CatalogueResources.h"

namespace brivane::common::iap {

platform::StoreBilling* JavaBillingHandler::Billing() {
    platform::Engine& running = engine();
    // The service is looked up on each call and created at the first one that finds none;
    // registering it with the engine lets later calls find the same store.
    if (auto* billing = running.service<platform::StoreBilling>()) return billing;
    // Without a phone the desktop's store stands in.
    return running.addService<platform::StoreBilling>(
        std::make_shared<platform::DesktopStoreBilling>(platform::Paths::current().dataDir()));
}

std::string JavaBillingHandler::CallJava(const std::string& method, const std::vector<std::string>& arguments) {
    return Billing()->call(m_javaHandlerClass, method, arguments);
}

void JavaBillingHandler::Update() {
    for (const auto& message : Billing()->takeMessages()) {
        if (message.object != gameObject()->name()) continue;
        if (!OnMessage(message.method, message.text)) Log::LogWarning("[IAP] no billing method " + message.method);
    }
}

// The fallback for subclasses: they test their own names first and then call this, and false makes
// Update log the name as unknown.
bool JavaBillingHandler::OnMessage(const std::string& method, const std::string& text) {
    if (method == "OnPurchaseSuccess") OnPurchaseSuccess(text);
    else if (method == "OnPurchaseFail") OnPurchaseFail(text);
    else return false;
    return true;
}

std::optional<Transaction> JavaBillingHandler::ParseOrLog(const std::string& json) const {
    try {
        return Transaction::Parse(json);
    } catch (const JsonError& error) {
        Log::LogError(std::string("[IAP] store transaction unreadable: ") + error.what());
        return std::nullopt;
    }
}

void JavaBillingHandler::OnPurchaseSuccess(const std::string& json) {
    std::optional<Transaction> transaction = ParseOrLog(json);
    if (!transaction) return;
    // The order id is added only when the paid product is the one being bought. With "gem_60" in
    // progress, a late success for "gem_300" keeps what its own JSON held and leaves the current
    // purchase open.
    if (m_curProductionID && transaction->productionID == *m_curProductionID) {
        transaction->gorderID = m_gorderID;
        ClearPurchaseData();
    }
    transaction->isSucc = true;
    onPurchaseSuccess.Invoke(*transaction);
}

void JavaBillingHandler::OnPurchaseFail(const std::string& json) {
    std::optional<Transaction> transaction = ParseOrLog(json);
    if (!transaction) return;
    transaction->productionID = m_curProductionID.value_or("");
    transaction->gorderID = m_gorderID;
    transaction->isSucc = false;
    // Cleared before the event, so that a listener starting a new purchase from it does not have
    // its data wiped afterwards.
    ClearPurchaseData();
    onPurchaseFail.Invoke(*transaction);
}

void JavaBillingHandler::OnReceiveLostTransaction(const std::string& json) {
    if (std::optional<Transaction> transaction = ParseOrLog(json)) onLostTransaction.Invoke(*transaction);
}

std::optional<Transaction> JavaBillingHandler::GetNextUnfinishedTransaction() {
    const std::string answer = CallJava(UnfinishedQueryMethod());
    // An empty answer means nothing is unfinished and is not logged, unlike an unreadable one.
    if (answer.empty()) return std::nullopt;
    return ParseOrLog(answer);
}

std::optional<std::string> JavaBillingHandler::DefaultCatalogue(const std::string& name) {
    return LoadCatalogueText("IAPConfig/" + name);
}

}  // namespace brivane::common::iap
