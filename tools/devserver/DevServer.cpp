/*
 * Runs an HTTP or HTTPS server and an optional UDP time server on loopback, each with its own
 * thread, and lets tests change their behaviour while they run. The constructor reads defaults and
 * the config file; Start binds the ports and launches the threads. Each HTTP request first passes
 * Intercept, which counts it, waits out a delay and may answer with an error status before a route
 * sees it. The setters and the serving threads share the maps, the time settings and the update
 * reply under lock_. Stop raises stopping_, which ends delays and the time loop, and then joins
 * the threads.
 */
#include "DevServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <stdexcept>

#include <httplib.h>

#include "FileAnswer.h"
#include "app/util/Util.h"
#include "GamePostEnvelope.h"

namespace {

namespace fs = std::filesystem;

// Seconds from 1900, where NTP starts, to 1970, where Unix time starts: 70 years with 17 leap days
// are 25567 days of 86400 seconds.
constexpr uint32_t kUnixToNtpSeconds = 2208988800u;
// Size of an NTP header without extensions: the shortest query accepted and the length of each
// answer.
constexpr int kNtpPacket = 48;

// Writes the highest byte first, as NTP expects, whatever the machine's own order: 0x01020304
// becomes 1, 2, 3, 4.
void PutBigEndian32(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

}  // namespace

DevServer::DevServer(Options options) : options_(std::move(options)) {
    // Set before LoadConfig, so these fields stand when the config file has no "update".
    updateReply_ = {{"is_force_update", false}, {"forceupdate_app_version", ""}, {"res_version", "0"}, {"url", nullptr}};
    LoadConfig();
}

DevServer::~DevServer() { Stop(); }

std::string DevServer::BaseUrl() const {
    // The same test as in Start: with only one of the two files the server speaks plain HTTP. The
    // port is meaningful after Start has bound it.
    const bool tls = !options_.certFile.empty() && !options_.keyFile.empty();
    return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

// The config file: {"update": {reply fields}, "range": bool, "delays": {path: ms},
// "statuses": {path: status}, "ntp": {"seconds": n, "fraction": n, "mode": n, "stratum": n}}.
void DevServer::LoadConfig() {
    // The constructor calls this before any thread exists, so the fields are written without the
    // lock.
    if (options_.configFile.empty()) return;
    const nlohmann::json config = nlohmann::json::parse(devserver::ReadWholeFile(options_.configFile));
    // Replaces the whole reply instead of merging: default fields missing from the file are gone
    // from the answer.
    if (config.contains("update")) updateReply_ = config["update"];
    if (config.contains("range")) rangeSupport_ = config["range"].get<bool>();
    const nlohmann::json delays = config.value("delays", nlohmann::json::object());
    for (const auto& [path, ms] : delays.items()) delays_[path] = ms.get<int>();
    const nlohmann::json statuses = config.value("statuses", nlohmann::json::object());
    // A status of 0 here has no effect, since Intercept treats 0 as no override.
    for (const auto& [path, status] : statuses.items()) statuses_[path] = status.get<int>();
    if (config.contains("ntp")) {
        const auto& ntp = config["ntp"];
        // Missing keys get the usual values. The switches for silence, another port and a zero
        // stamp are not read here; SetNtpBehaviour sets them.
        ntp_.seconds = ntp.value("seconds", 0u);
        ntp_.fraction = ntp.value("fraction", 0u);
        ntp_.mode = static_cast<uint8_t>(ntp.value("mode", 4));
        ntp_.stratum = static_cast<uint8_t>(ntp.value("stratum", 1));
    }
}

void DevServer::SetDelay(const std::string& path, int milliseconds) {
    std::lock_guard guard(lock_);
    delays_[path] = milliseconds;
}

void DevServer::SetStatus(const std::string& path, int status) {
    std::lock_guard guard(lock_);
    // 0 removes the override, so the path's normal route answers again.
    if (status == 0)
        statuses_.erase(path);
    else
        statuses_[path] = status;
}

void DevServer::SetDropAfter(const std::string& path, std::size_t bytes) {
    std::lock_guard guard(lock_);
    // The limit stays in force for later requests until it is set to 0.
    if (bytes == 0)
        dropAfter_.erase(path);
    else
        dropAfter_[path] = bytes;
}

void DevServer::SetNtpBehaviour(const NtpBehaviour& behaviour) {
    std::lock_guard guard(lock_);
    ntp_ = behaviour;
}

void DevServer::SetUpdateReply(nlohmann::json reply) {
    std::lock_guard guard(lock_);
    // The update routes build their text from this on each request, so the change shows from the
    // next one on.
    updateReply_ = std::move(reply);
}

int32_t DevServer::RequestCount(const std::string& path) const {
    std::lock_guard guard(lock_);
    // Keys are full request paths, plus "ntp" for time queries. A request counts when it arrives,
    // before its delay, and also when it is answered with an error status or matches no route.
    const auto found = counts_.find(path);
    return found == counts_.end() ? 0 : found->second;
}

bool DevServer::Intercept(const std::string& path, int& status) {
    int delay = 0;
    {
        // The lock covers only the lookups. Held through the wait below, it would block every
        // other request and setter for as long as the slow one lasts.
        std::lock_guard guard(lock_);
        ++counts_[path];
        if (auto found = delays_.find(path); found != delays_.end()) delay = found->second;
        const auto found = statuses_.find(path);
        status = found == statuses_.end() ? 0 : found->second;
    }
    // The delay ends early when the server stops, so tests never wait for a slow answer.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
    while (!stopping_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // False sends the request on to its normal route, after any delay.
    return status != 0;
}

void DevServer::Route() {
    httplib::Server& server = *server_;
    server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        // Ranges are the resource handler's own business (it may ignore them): the library's
        // automatic cutting of every answer stays out.
        const_cast<httplib::Request&>(request).ranges.clear();
        int status = 0;
        // Unhandled tells the library to go on to route matching; Handled below ends the request
        // with the configured status, for example 503 with the body "error 503".
        if (!Intercept(request.path, status)) return httplib::Server::HandlerResponse::Unhandled;
        response.status = status;
        response.set_content("error " + std::to_string(status), "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });

    // Adapts AnswerGamePost to the routes below: each passes a function from request text to reply
    // text. The routes capture this lambda by copy because they outlive Route.
    auto gamePost = [](const httplib::Request& request, httplib::Response& response, auto&& answer) {
        AnswerGamePost(request, response, answer);
    };
    // The game's own path, and the short one of earlier tools.
    for (const char* path : {"/hot_update_check", "/update_check"}) {
        server.Post(path, [this, gamePost](const httplib::Request& request, httplib::Response& response) {
            gamePost(request, response, [this](const std::string&) {
                // The network thread serialises the reply under the lock, since SetUpdateReply may
                // swap it from another thread.
                std::lock_guard guard(lock_);
                return updateReply_.dump();
            });
        });
    }
    server.Post("/echo", [gamePost](const httplib::Request& request, httplib::Response& response) {
        gamePost(request, response, [](const std::string& text) { return text; });
    });
    phoneLogin_.Route(server);
    server.Post("/plain_echo", [](const httplib::Request& request, httplib::Response& response) {
        // Returns the body as received, without the game post handling that /echo goes through.
        response.set_content(request.body, "application/json");
    });
    server.Get("/headers", [](const httplib::Request& request, httplib::Response& response) {
        nlohmann::json headers = nlohmann::json::object();
        // A header repeated with the same spelling leaves one value in the object, the last one
        // visited.
        for (const auto& [name, value] : request.headers) headers[name] = value;
        response.set_content(headers.dump(), "application/json");
    });
    server.Get(R"(/res/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
        // The pattern captures everything after /res/, subfolders included. No result from
        // ContainedFile becomes a 404.
        const auto file = devserver::ContainedFile(options_.resourceDir, request.matches[1].str());
        if (!file) {
            response.status = 404;
            return;
        }
        // The drop limit is looked up by the full path, so it must be set for "/res/a.bin" and not
        // "a.bin".
        devserver::AnswerContent(request, response, devserver::ReadWholeFile(*file), rangeSupport_, DropAfter(request.path));
    });
    RoutePacks();
}

std::size_t DevServer::DropAfter(const std::string& path) const {
    // Requests run on the server's threads while a test may call SetDropAfter. A result of 0 means
    // the answer is not cut.
    std::lock_guard guard(lock_);
    const auto found = dropAfter_.find(path);
    return found == dropAfter_.end() ? 0 : found->second;
}

void DevServer::Start() {
    const bool tls = !options_.certFile.empty() && !options_.keyFile.empty();
    if (tls)
        server_ = std::make_unique<httplib::SSLServer>(options_.certFile.c_str(), options_.keyFile.c_str());
    else
        server_ = std::make_unique<httplib::Server>();
    // The SSL server's constructor does not throw on an unusable certificate or key; this check
    // reports it before routes and ports are set up.
    if (!server_->is_valid()) throw std::runtime_error("devserver: cannot set up the server (certificate or key?)");
    Route();
    // One request per connection: stopping then never waits for an idle keep-alive connection.
    server_->set_keep_alive_max_count(1);
    // Binding happens on the caller's thread, so port_ is final and a failure can throw before any
    // thread exists. Both branches give -1 on failure.
    port_ = options_.port == 0 ? server_->bind_to_any_port("127.0.0.1")
                               : (server_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1);
    if (port_ <= 0) throw std::runtime_error("devserver: cannot bind 127.0.0.1:" + std::to_string(options_.port));
    httpThread_ = std::thread([this] { server_->listen_after_bind(); });
    // Stopping a server whose loop has not begun would not end it: wait for the loop (bounded).
    for (int i = 0; i < 2000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // Tests whether a port was given, not its value: 0 still starts the time server, on a free
    // port.
    if (!options_.ntpPort) return;
    ntpSocket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<uint16_t>(*options_.ntpPort));
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(local);
    // The checks run in order and stop at the first failure. getsockname overwrites local with the
    // port the system chose. If this throws, the HTTP thread is already running, and the
    // destructor's Stop ends it.
    if (ntpSocket_ < 0 || ::bind(ntpSocket_, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
        ::getsockname(ntpSocket_, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        throw std::runtime_error("devserver: cannot bind the time server's UDP port");
    ntpPort_ = ntohs(local.sin_port);
    ntpThread_ = std::thread([this] { ServeNtp(); });
}

void DevServer::ServeNtp() {
    while (!stopping_) {
        pollfd waiting{ntpSocket_, POLLIN, 0};
        // A timeout or an error just goes back to the loop condition, so Stop is noticed within
        // about 50 ms even when no query arrives.
        if (::poll(&waiting, 1, 50) <= 0) continue;
        std::array<uint8_t, 512> query{};
        sockaddr_in from{};
        socklen_t fromLength = sizeof(from);
        const ssize_t got =
            ::recvfrom(ntpSocket_, query.data(), query.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        // Shorter datagrams are ignored and not counted.
        if (got < kNtpPacket) continue;
        NtpBehaviour behaviour;
        {
            std::lock_guard guard(lock_);
            // Copied under the lock, so one answer uses one consistent set of settings. The query
            // is counted even when the server stays silent.
            behaviour = ntp_;
            ++counts_["ntp"];
        }
        if (behaviour.silent) continue;
        std::array<uint8_t, kNtpPacket> answer{};
        // With mode 4, server, this gives 32 | 4 = 36; the mask keeps a larger mode from spilling
        // into the version bits.
        answer[0] = static_cast<uint8_t>((4 << 3) | (behaviour.mode & 0x07));  // leap 0, version 4
        answer[1] = behaviour.stratum;
        // Copies the client's transmit stamp into the originate field, by which a client matches
        // an answer to its own query.
        if (behaviour.echoOriginate) std::copy(query.begin() + 40, query.begin() + 48, answer.begin() + 24);
        uint32_t seconds = behaviour.seconds;
        // 0 stands for the current time, converted from the Unix epoch to the NTP one.
        if (seconds == 0) seconds = static_cast<uint32_t>(std::time(nullptr)) + kUnixToNtpSeconds;
        // When skipped, the transmit stamp keeps the zeros the packet was initialised with.
        if (!behaviour.zeroTransmit) {
            PutBigEndian32(&answer[40], seconds);
            PutBigEndian32(&answer[44], behaviour.fraction);
        }
        int sender = ntpSocket_;
        // A fresh socket gets its own source port when it sends, so the client sees an answer from
        // a port it did not ask.
        if (behaviour.fromOtherPort) sender = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ::sendto(sender, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
        if (sender != ntpSocket_) ::close(sender);
    }
}

void DevServer::Stop() {
    // Raised first, so requests waiting out a delay finish early and the joins below do not wait
    // for them.
    stopping_ = true;
    if (server_) server_->stop();
    if (httpThread_.joinable()) httpThread_.join();
    if (ntpThread_.joinable()) ntpThread_.join();
    // Closed only after the time thread has been joined, since that thread polls this descriptor.
    // Resetting it to -1 lets Stop run again from the destructor without closing it twice.
    if (ntpSocket_ >= 0) ::close(ntpSocket_);
    ntpSocket_ = -1;
}
