/*
 * Serves the purchase protocols from a local httplib server and lets its owner script how calls
 * are answered. The handler set up by Route decodes the request, takes the behaviour that is due,
 * logs the call, may hold or delay it, and then sends a set reply or the one Answer builds from
 * the catalogue and the stored orders. Handlers run on the server's threads while the owner calls
 * in from its own, so lock_ guards the behaviours, log, catalogue, orders and hold counters they
 * share. The port is known once Start has bound it.
 */
#include "OrderServer.h"

#include <chrono>
#include <fstream>
#include <stdexcept>

#include <httplib.h>

#include "app/util/Util.h"

namespace {

using Json = nlohmann::ordered_json;

Json Product(const char* name, const char* type, const char* identifier, double price, double priceCn,
             const char* content) {
    // Each inner list is a string followed by a value, which nlohmann::json turns into one object
    // rather than an array. The name also serves as title and local name, the content as
    // description.
    return Json{{"name", name},           {"type", type},         {"channel", "Official"},
                {"identifier", identifier}, {"package_name", ""},   {"content", content},
                {"price", price},          {"price_tag", "USD"},  {"price_cn", priceCn},
                {"price_tag_cn", "CNY"},   {"logo", ""},          {"title", name},
                {"local_name", name},      {"local_desc", content}, {"discount", 0},
                {"first_multiple", 1}};
}

// A missing field and one of another type both give an empty string, so callers test for empty
// instead of catching. The request must be an object or null, which find accepts.
std::string Text(const Json& request, const char* key) {
    auto found = request.find(key);
    return found != request.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

OrderServer::OrderServer(Options options) : options_(std::move(options)), catalogue_(SampleCatalogue()) { LoadConfig(); }

OrderServer::~OrderServer() { Stop(); }

Json OrderServer::SampleCatalogue() {
    return Json::array({Product("gems_small", "coin", "com.m3.gems6", 0.99, 6, "gems:60"),
                        Product("month_card", "sub", "com.m3.monthcard", 4.99, 30, "card:30"),
                        Product("gems_large", "coin", "com.m3.gems68", 9.99, 68, "gems:680"),
                        Product("gems_large_copy", "coin", "com.m3.gems68", 12.99, 98, "gems:980")});
}

// Runs in the constructor, before a server thread exists, so it takes no lock. Without a config
// file the sample catalogue stays; an unreadable or malformed one throws and the server is not
// constructed.
void OrderServer::LoadConfig() {
    if (options_.configFile.empty()) return;
    std::ifstream in(options_.configFile);
    if (!in) throw std::runtime_error("cannot read " + options_.configFile.string());
    const Json config = Json::parse(in);
    if (config.contains("catalogue")) catalogue_ = config["catalogue"];
    if (config.contains("behaviours")) {
        for (auto it = config["behaviours"].begin(); it != config["behaviours"].end(); ++it) {
            Behaviour behaviour;
            behaviour.httpStatus = it.value().value("http", 200);
            if (it.value().contains("status") && it.value()["status"].is_number_integer())
                behaviour.status = it.value()["status"].get<int32_t>();
            behaviour.delayMilliseconds = it.value().value("delay", 0);
            // The key is matched against the protocol name without a slash, as in
            // "verify_gorder_id".
            standing_[it.key()] = behaviour;
        }
    }
}

std::string OrderServer::BaseUrl() const {
    const bool tls = !options_.certFile.empty() && !options_.keyFile.empty();
    return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

void OrderServer::Start() {
    // Cleared so that a server stopped earlier can hold calls again after a new Start.
    stopping_ = false;
    if (!options_.certFile.empty() && !options_.keyFile.empty())
        server_ = std::make_unique<httplib::SSLServer>(options_.certFile.c_str(), options_.keyFile.c_str());
    else
        server_ = std::make_unique<httplib::Server>();
    if (!server_->is_valid()) throw std::runtime_error("order server: cannot set up the server (certificate or key?)");
    for (const char* protocol : Protocols) Route(protocol);
    // One request per connection: stopping then never waits for an idle keep-alive connection.
    server_->set_keep_alive_max_count(1);
    // Both ways of binding end in one check: a failed bind leaves port_ at -1, while port 0 yields
    // the number the system picked. Binding here, before the thread starts, lets the failure reach
    // the caller as an exception.
    port_ = options_.port == 0 ? server_->bind_to_any_port("127.0.0.1")
                               : (server_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1);
    if (port_ <= 0) throw std::runtime_error("order server: cannot bind 127.0.0.1:" + std::to_string(options_.port));
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Stopping a server whose loop has not begun would not end it: wait for the loop (bounded).
    for (int i = 0; i < 2000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Held handlers are woken first, because the join waits for the server to finish and a handler
// still waiting for Release would block it. The lock is dropped before that, since woken handlers
// need it to go on. Resetting server_ makes a second call, such as the destructor's, return at
// once.
void OrderServer::Stop() {
    if (!server_) return;
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    releaseSignal_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

void OrderServer::SetBehaviour(const std::string& protocol, Behaviour behaviour) {
    std::lock_guard guard(lock_);
    standing_[protocol] = behaviour;
}

void OrderServer::QueueBehaviour(const std::string& protocol, Behaviour behaviour) {
    std::lock_guard guard(lock_);
    queued_[protocol].push_back(behaviour);
}

void OrderServer::SetCatalogue(Json info) {
    std::lock_guard guard(lock_);
    catalogue_ = std::move(info);
}

std::vector<OrderServer::Call> OrderServer::Calls() const {
    std::lock_guard guard(lock_);
    return calls_;
}

int32_t OrderServer::CallCount(const std::string& protocol) const {
    std::lock_guard guard(lock_);
    int32_t count = 0;
    for (const Call& call : calls_) count += call.protocol == protocol ? 1 : 0;
    return count;
}

// Queued behaviours are used up one per call, then the standing one applies, then the default.
// With a standing 500 and one queued 200, the next call gets 200 and the one after it 500.
OrderServer::Behaviour OrderServer::NextBehaviour(const std::string& protocol) {
    std::lock_guard guard(lock_);
    auto& queue = queued_[protocol];
    if (!queue.empty()) {
        Behaviour next = queue.front();
        queue.pop_front();
        return next;
    }
    auto standing = standing_.find(protocol);
    return standing == standing_.end() ? Behaviour{} : standing->second;
}

// Holds lock_ for the whole reply, so Verify and Acknowledge rely on it and must not lock again:
// std::mutex is not recursive.
Json OrderServer::Answer(const std::string& protocol, const Json& request) {
    std::lock_guard guard(lock_);
    Json reply{{"status", 0}, {"errlog", ""}};
    if (protocol == "get_shop_info") {
        reply["info"] = catalogue_;
    } else if (protocol == "generate_gorder_id") {
        reply["gorder_id"] = "gorder-" + std::to_string(++nextOrder_);
    } else if (protocol == "verify_gorder_id") {
        reply = Verify(request);
    } else if (protocol == "gorder_patch") {
        Acknowledge(request);
        reply["gorder_id"] = request.value("gorder_id", Json(nullptr));
    }
    return reply;
}

Json OrderServer::Verify(const Json& request) {
    const std::string storeOrder = Text(request, "sorder_id");
    const std::string gorder = Text(request, "gorder_id");
    Json reply{{"status", 0},
               {"errlog", ""},
               {"gorder_id", request.value("gorder_id", Json(nullptr))},
               {"sorder_id", storeOrder},
               {"is_patch", request.value("is_patch", false)}};
    if (storeOrder.empty()) {
        reply["status"] = 1;
        return reply;
    }
    // The receipt, not the client's fields, says what was paid.
    const auto receipt = platform::StoreReceipt::verify(options_.receiptKey, Text(request, "receipt"));
    if (!receipt) {
        reply["status"] = 9;
        return reply;
    }
    if (receipt->storeOrderId != storeOrder || receipt->productId != Text(request, "production_id")) {
        reply["status"] = 10;
        return reply;
    }
    auto known = storeOrders_.find(storeOrder);
    if (known != storeOrders_.end()) {
        // The same payment again: the same awards until the client has them, and never for
        // another order.
        if (known->second.acknowledged || (!gorder.empty() && gorder != known->second.gorderId)) {
            reply["status"] = 13;
            return reply;
        }
        Json again = known->second.reply;
        // The stored reply carries the flag of the first call; the repeat has to echo its own.
        again["is_patch"] = reply["is_patch"];
        return again;
    }
    Json awards = "";
    bool subscription = false;
    // The first product with the identifier wins. In the sample catalogue a receipt for
    // com.m3.gems68 stops at gems_large and awards gems:680, not the gems:980 of the copy.
    for (const Json& item : catalogue_)
        if (item.value("identifier", "") == receipt->productId) {
            awards = item.value("content", "");
            subscription = item.value("type", "") == "sub";
            break;
        }
    // A payment the client found without its order (a lost transaction) gets an order id here.
    const std::string boundGorder = gorder.empty() ? "gorder-" + std::to_string(++nextOrder_) : gorder;
    reply["gorder_id"] = boundGorder;
    reply["awards"] = awards;
    reply["verify_result"] = "ok";
    reply["is_test"] = false;
    reply["subscription"] = subscription ? Json{{"is_expired", false},
                                                 {"account_status", 4},
                                                 {"subscription_id", "SUB-" + storeOrder},
                                                 {"expired_date", 0}}
                                         : Json(nullptr);
    storeOrders_[storeOrder] = StoreOrder{reply, boundGorder, false};
    // The acknowledging request is looked up by order id, so this index leads from it back to the
    // store order.
    storeOrderOfGorder_[boundGorder] = storeOrder;
    return reply;
}

void OrderServer::Acknowledge(const Json& request) {
    // Another client status, or an unknown order id, changes nothing, and the awards can still be
    // fetched again.
    if (Text(request, "client_status") != "client_acquired") return;
    auto order = storeOrderOfGorder_.find(Text(request, "gorder_id"));
    if (order == storeOrderOfGorder_.end()) return;
    auto known = storeOrders_.find(order->second);
    if (known != storeOrders_.end()) known->second.acknowledged = true;
}

int32_t OrderServer::HeldCount() const {
    std::lock_guard guard(lock_);
    return held_;
}

void OrderServer::Release(bool answer) {
    {
        std::lock_guard guard(lock_);
        ++releases_;
        releaseAnswers_ = answer;
    }
    releaseSignal_.notify_all();
}

// Waits for the release count to move past the value seen on entry, so an earlier Release does not
// free a later call: entering at 3, it goes on at 4. The wait gives up lock_, which lets other
// calls and Release proceed. Stopping counts as a drop, whatever the last release said.
bool OrderServer::WaitForRelease() {
    std::unique_lock guard(lock_);
    const int64_t release = releases_;
    ++held_;
    releaseSignal_.wait(guard, [&] { return releases_ != release || stopping_; });
    --held_;
    return releaseAnswers_ && !stopping_;
}

void OrderServer::Route(const std::string& protocol) {
    // The protocol is captured by value because the handler outlives the string passed to Route.
    server_->Post("/" + protocol, [this, protocol](const httplib::Request& req, httplib::Response& res) {
        Json request = nullptr;
        try {
            const Json envelope = Json::parse(req.body);
            if (auto text = Util::TryGZipDecompressString(envelope.at("payload").get<std::string>()))
                request = Json::parse(*text);
        } catch (const std::exception&) {
            request = nullptr;
        }
        // Taken even when the payload did not decode, so a bad request uses up a queued behaviour
        // too.
        const Behaviour behaviour = NextBehaviour(protocol);
        {
            std::lock_guard guard(lock_);
            // Logged before the hold, so the owner can see a call while it waits. The status kept
            // is the one set by the behaviour, not a later 503 or 400.
            calls_.push_back(Call{protocol, request, behaviour.httpStatus});
        }
        if (behaviour.hold && !WaitForRelease()) {
            res.status = 503;
            return;
        }
        // Sleeps without the lock, so a delayed call does not stall the others.
        if (behaviour.delayMilliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(behaviour.delayMilliseconds));
        res.status = behaviour.httpStatus;
        if (behaviour.httpStatus != 200) return;
        if (behaviour.garbled) {
            res.set_content("\"not*codec*text\"", "application/json");
            return;
        }
        Json reply;
        // A set status skips Answer: no order id is used up and no store order is recorded.
        if (behaviour.status) {
            reply = Json{{"status", *behaviour.status}, {"errlog", "set by the test"}};
        } else if (!request.is_object()) {
            reply = Json{{"status", 2}, {"errlog", "payload does not decode"}};
        } else {
            try {
                reply = Answer(protocol, request);
            } catch (const nlohmann::json::exception&) {
                // A field of the wrong type: the client's fault, told in the server's own reply.
                res.status = 400;
                reply = Json{{"status", 2}, {"errlog", "request fields of the wrong type"}};
            }
        }
        res.set_content("\"" + Util::GZipCompressString(reply.dump()) + "\"", "application/json");
    });
}
