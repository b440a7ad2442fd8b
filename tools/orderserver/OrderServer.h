#pragma once
// The development order server: on 127.0.0.1 it speaks the four purchase protocols, each a POST
// of {"payload":"<codec text>"} answered by the codec text as a JSON string:
//   POST /get_shop_info        the catalogue (a sample one: a subscription, a product priced 6,
//                              two products of one identifier)
//   POST /generate_gorder_id   a new order id
//   POST /verify_gorder_id     checks the receipt against the store stand-in's key (9 when it is
//                              not the store's, 10 when the order or product differ from it);
//                              a store order is rewarded once: every verification of it answers
//                              the same awards until the client reports "client_acquired" for
//                              it, 13 (already received) after that or for another order id
//   POST /gorder_patch         acknowledges the report
// Per protocol the HTTP code, the reply's status and a delay can be set, once or for every call,
// and a call can be held at the server until released; every call is logged with its decoded
// request. A request whose fields have the wrong types is answered 400 with a status 2 reply.
// Over https when given a certificate and key.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/device/StoreReceipt.h"

namespace httplib {
class Server;
}  // namespace httplib

class OrderServer {
public:
    struct Options {
        int port = 0;                      // 0: pick a free one
        std::filesystem::path configFile;  // JSON; may be empty
        std::filesystem::path certFile;    // https when both are given
        std::filesystem::path keyFile;
        std::string receiptKey = platform::StoreReceipt::configuredKey();
    };

    // How one call of a protocol is answered.
    struct Behaviour {
        int httpStatus = 200;
        std::optional<int32_t> status;  // a plain reply with this status instead of the protocol's own
        int delayMilliseconds = 0;
        bool garbled = false;  // a 200 reply whose body is not codec text
        bool hold = false;     // the call waits, its request read, until Release
    };

    struct Call {
        std::string protocol;
        nlohmann::ordered_json request;  // null when the payload did not decode
        int httpStatus = 0;
    };

    static constexpr const char* Protocols[] = {"get_shop_info", "generate_gorder_id", "verify_gorder_id", "gorder_patch"};

    explicit OrderServer(Options options);
    ~OrderServer();
    OrderServer(const OrderServer&) = delete;
    OrderServer& operator=(const OrderServer&) = delete;

    // Starts listening; throws std::runtime_error when the port cannot be bound.
    void Start();
    void Stop();
    int port() const { return port_; }
    std::string BaseUrl() const;
    std::string Url(const std::string& protocol) const { return BaseUrl() + "/" + protocol; }

    // For every later call of the protocol.
    void SetBehaviour(const std::string& protocol, Behaviour behaviour);
    // For the next call only (queued in order, before the standing behaviour).
    void QueueBehaviour(const std::string& protocol, Behaviour behaviour);
    // The "info" list of the catalogue reply.
    void SetCatalogue(nlohmann::ordered_json info);
    static nlohmann::ordered_json SampleCatalogue();

    // Calls held now.
    int32_t HeldCount() const;
    // Lets every held call go on: answered as usual, or dropped unanswered (503) as though the
    // request had never reached the server.
    void Release(bool answer);

    std::vector<Call> Calls() const;
    int32_t CallCount(const std::string& protocol) const;

private:
    void LoadConfig();
    void Route(const std::string& protocol);
    Behaviour NextBehaviour(const std::string& protocol);
    nlohmann::ordered_json Answer(const std::string& protocol, const nlohmann::ordered_json& request);
    nlohmann::ordered_json Verify(const nlohmann::ordered_json& request);
    void Acknowledge(const nlohmann::ordered_json& request);
    bool WaitForRelease();

    Options options_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex lock_;
    std::map<std::string, Behaviour> standing_;
    std::map<std::string, std::deque<Behaviour>> queued_;
    std::vector<Call> calls_;
    nlohmann::ordered_json catalogue_;
    // A verified store order: its reply, the order id it went with, and whether the client has
    // reported the award as received.
    struct StoreOrder {
        nlohmann::ordered_json reply;
        std::string gorderId;
        bool acknowledged = false;
    };
    std::map<std::string, StoreOrder> storeOrders_;
    std::map<std::string, std::string> storeOrderOfGorder_;
    int64_t nextOrder_ = 0;
    std::condition_variable releaseSignal_;
    int32_t held_ = 0;
    int64_t releases_ = 0;
    bool releaseAnswers_ = true;
    bool stopping_ = false;
};
