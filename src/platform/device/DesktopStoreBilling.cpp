/*
 * Plays a phone store on the desktop. call() records the method name and passes it to act(), which
 * answers at once with a text and queues later answers through send() until takeMessages()
 * collects them. Paid transactions sit in unfinished_, which the constructor loads and which is
 * written back when a payment is made or a consume removes something. The serial counter is stored
 * in the same file, so order numbering continues from the previous run.
 */
#include "platform/device/DesktopStoreBilling.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/core/SceneFields.h"
#include "platform/storage/AtomicFile.h"

namespace platform {

namespace {

constexpr std::size_t kMaxUnfinished = 256;

bool IsOneOf(const std::string& method, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return method == name; });
}

}  // namespace

DesktopStoreBilling::DesktopStoreBilling(std::filesystem::path dataDir, std::string receiptKey)
    : file_(std::move(dataDir) / "device" / "billing-unfinished.json"), receiptKey_(std::move(receiptKey)) {
    load();
}

void DesktopStoreBilling::load() {
    try {
        const std::optional<std::string> text = AtomicFile::read(file_);
        // A first run has no file, so the store starts with serial 0 and an empty list.
        if (!text) return;
        const auto parsed = nlohmann::ordered_json::parse(*text);
        if (!parsed.is_object()) return;
        const auto unfinished = parsed.find("unfinished");
        if (unfinished == parsed.end() || !unfinished->is_array()) return;
        serial_ = readSceneField(parsed, "serial", serial_);
        if (serial_ < 0 || serial_ == std::numeric_limits<int>::max()) throw std::out_of_range("serial");
        // Entries that are not objects are dropped here because finish() and act() call value() on
        // what is listed, and that throws for other JSON types.
        for (const auto& item : *unfinished)
            if (item.is_object() && unfinished_.size() < kMaxUnfinished) unfinished_.push_back(item);
    } catch (const std::exception&) {
        unfinished_.clear();  // an unreadable store file: nothing unfinished
    }
}

void DesktopStoreBilling::save() const {
    // A fresh data folder has no "device" folder yet, and the file is written inside it.
    std::filesystem::create_directories(file_.parent_path());
    AtomicFile::write(file_, nlohmann::ordered_json{{"serial", serial_}, {"unfinished", unfinished_}}.dump());
}

void DesktopStoreBilling::send(const std::string& method, const std::string& text) {
    // The object name is copied now, so a later "setup" does not redirect messages already queued.
    messages_.push_back(Message{object_, method, text});
}

std::vector<StoreBilling::Message> DesktopStoreBilling::takeMessages() {
    std::vector<Message> taken;
    // The swap leaves the queue empty, so a message sent while the game handles these waits for
    // the next take.
    taken.swap(messages_);
    return taken;
}

void DesktopStoreBilling::disconnect() { send("DisconnectBillingServerCallback", ""); }

void DesktopStoreBilling::reportLostTransactions() {
    // Reporting does not finish anything: the entries stay listed, and a second report sends them
    // again.
    for (const auto& transaction : unfinished_) send("OnReceiveLostTransaction", transaction.dump());
}

void DesktopStoreBilling::pay(const std::string& productionID) {
    // Each payment uses up one scripted outcome. With Cancel alone queued, the first payment fails
    // and the second succeeds.
    const Outcome outcome = outcomes_.empty() ? Outcome::Success : outcomes_.front();
    if (!outcomes_.empty()) outcomes_.pop_front();
    // Cancel and AlreadyOwned add their fail code to this object; a paid outcome replaces it
    // entirely.
    nlohmann::ordered_json transaction{{"isSucc", false}, {"productionID", productionID}};
    switch (outcome) {
        case Outcome::Success:
        case Outcome::LostTransaction: {
            // The counter goes up before use: from serial 4 this payment becomes "SO-5", with
            // "token-5" and "signature-5" to match.
            const std::string n = std::to_string(++serial_);
            const std::string receipt = StoreReceipt::sign(receiptKey_, {"SO-" + n, productionID});
            transaction = {{"isSucc", true},          {"isVerified", false},       {"productionID", productionID},
                           {"sorderId", "SO-" + n},   {"originalSorderId", "SO-" + n}, {"iap_user_id", "store-user"},
                           {"receipt", receipt},      {"gptoken", "token-" + n},  {"signature", "signature-" + n},
                           {"optionArg", "arg-" + n}};
            // With 256 entries already listed, a new payment still takes a serial and gets its
            // answer but is not added.
            if (unfinished_.size() < kMaxUnfinished) unfinished_.push_back(transaction);
            // Saved before the success message is queued, so if the game stops before handling it,
            // the next run still finds the transaction unfinished.
            save();
            // LostTransaction differs from Success only in this silence; the purchase then
            // surfaces through the unfinished queries or reportLostTransactions().
            if (outcome == Outcome::Success) send("OnPurchaseSuccess", transaction.dump());
            return;
        }
        case Outcome::Cancel:
            transaction["failCode"] = "Cancelled";
            send("OnPurchaseFail", transaction.dump());
            return;
        case Outcome::AlreadyOwned:
            transaction["failCode"] = "ItemAlreadyOwned";
            send("OnPurchaseFail", transaction.dump());
            return;
        case Outcome::Disconnect:
            disconnect();
            return;
    }
}

// The order id may stand at any position, since the whole argument list is searched. The answer is
// true even when nothing matches, so consuming the same order twice succeeds both times.
bool DesktopStoreBilling::finish(const std::vector<std::string>& arguments) {
    const auto before = unfinished_.size();
    std::erase_if(unfinished_, [&](const nlohmann::ordered_json& transaction) {
        const std::string id = transaction.value("sorderId", "");
        return std::find(arguments.begin(), arguments.end(), id) != arguments.end();
    });
    // An unchanged list needs no disk write.
    if (unfinished_.size() != before) save();
    return true;
}

std::string DesktopStoreBilling::call(const std::string&, const std::string& method,
                                      const std::vector<std::string>& arguments) {
    recorder_.record(method);
    // A hook that throws here stops the call before the store changes; one that throws at the
    // second call does so after the action is complete.
    if (callHook_) callHook_(method, false);
    std::string answer = act(method, arguments);
    if (callHook_) callHook_(method, true);
    return answer;
}

std::string DesktopStoreBilling::act(const std::string& method, const std::vector<std::string>& arguments) {
    if (method == "setup") {
        // The official and Amazon classes are told the object to answer; Google Play's is not.
        if (arguments.size() >= 2 && !arguments[0].empty()) object_ = arguments[0];
        else send("ConnectBillingServerCallback", connectAnswer_ ? "true" : "false");
        return "";
    }
    if (IsOneOf(method, {"requestProducts", "getProducts"})) {
        send("RequestProductsCallback", productsAnswer_ ? "true" : "false");
        return "";
    }
    if (IsOneOf(method, {"launchBilling", "startPurchase"})) {
        // The official store's call leads with the amount.
        const bool withAmount = arguments.size() >= 6;
        // With six or more arguments, {"499", "gem", ...} gives amount "499" and product "gem".
        // With fewer, the first argument is the product and the amount is cleared, so none is left
        // over from an earlier payment.
        lastAmount_ = withAmount ? arguments[0] : "";
        lastProduct_ = arguments.empty() ? "" : arguments[withAmount ? 1 : 0];
        pay(lastProduct_);
        return "";
    }
    if (IsOneOf(method, {"consume", "finishTransactionById"})) return finish(arguments) ? "true" : "false";
    // Payments are appended and removal keeps their order, so the front is the oldest one. It
    // stays listed until it is consumed.
    if (IsOneOf(method, {"queryPayOrderInfo", "getNextUnFinishedTransaction", "requestUnFinishedTransaction"}))
        return unfinished_.empty() ? "" : unfinished_.front().dump();
    // The argument is matched against the product, not the order id.
    if (IsOneOf(method, {"hasUnfinishedTransaction", "requestUnFinishedTransactionById"})) {
        const std::string product = arguments.empty() ? "" : arguments[0];
        const bool any = std::any_of(unfinished_.begin(), unfinished_.end(), [&](const auto& transaction) {
            return transaction.value("productionID", "") == product;
        });
        return any ? "true" : "false";
    }
    // An unknown method name also ends here and gets the empty text, without an error.
    return "";
}

} // namespace platform
