#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/device/CallRecorder.h"
#include "platform/device/StoreBilling.h"
#include "platform/device/StoreReceipt.h"

namespace platform {

// The desktop stand-in for the store: every payment succeeds unless a test scripts another
// outcome. A paid transaction stays unfinished until the game consumes it, kept in
// "<data folder>/device/billing-unfinished.json" across runs as the phone's store keeps it.
// Messages go to the object named at "setup" ("GameBase" when none is named). Receipts are
// signed with the stand-in's key (StoreReceipt), so the order server can check them.
class DesktopStoreBilling final : public StoreBilling {
public:
    enum class Outcome {
        Success,          // paid, and the success message is sent
        Cancel,           // the player cancels: fail code "Cancelled"
        AlreadyOwned,     // fail code "ItemAlreadyOwned"
        LostTransaction,  // paid, but no message ever arrives
        Disconnect,       // the store connection drops instead of an answer
    };

    explicit DesktopStoreBilling(std::filesystem::path dataDir, std::string receiptKey = StoreReceipt::configuredKey());

    std::string call(const std::string& className, const std::string& method,
                     const std::vector<std::string>& arguments) override;
    std::vector<Message> takeMessages() override;

    // Outcomes of the next payments, in order; afterwards payments succeed.
    void queueOutcome(Outcome outcome) { outcomes_.push_back(outcome); }
    // The answers to connecting and to the product request ("true" when set).
    void setConnectAnswer(bool ok) { connectAnswer_ = ok; }
    void setProductsAnswer(bool ok) { productsAnswer_ = ok; }
    // The store drops its connection now.
    void disconnect();
    // The store reports every unfinished transaction as lost.
    void reportLostTransactions();

    std::size_t unfinishedCount() const { return unfinished_.size(); }
    // The first argument of the last payment (the official store's amount) and its product.
    const std::string& lastPaymentAmount() const { return lastAmount_; }
    const std::string& lastPaymentProduct() const { return lastProduct_; }
    // Called with each method's name before the stand-in acts on it and again after (done true),
    // so that tests can stop the game there.
    void setCallHook(std::function<void(const std::string& method, bool done)> hook) { callHook_ = std::move(hook); }
    // Which methods were called (names only: arguments hold ids and receipts).
    const CallRecorder& recorder() const { return recorder_; }

private:
    std::string act(const std::string& method, const std::vector<std::string>& arguments);
    void send(const std::string& method, const std::string& text);
    void pay(const std::string& productionID);
    bool finish(const std::vector<std::string>& arguments);
    void load();
    void save() const;

    std::filesystem::path file_;
    std::string receiptKey_;
    std::function<void(const std::string&, bool)> callHook_;
    std::string object_ = "GameBase";
    std::deque<Outcome> outcomes_;
    std::vector<nlohmann::ordered_json> unfinished_;
    std::vector<Message> messages_;
    bool connectAnswer_ = true;
    bool productsAnswer_ = true;
    int serial_ = 0;
    std::string lastAmount_;
    std::string lastProduct_;
    CallRecorder recorder_;
};

} // namespace platform
