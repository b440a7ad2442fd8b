#pragma once
// The development server: on 127.0.0.1 it answers what the client asks of its game servers.
//   POST /hot_update_check  game post; the reply fields come from the config file
//   POST /update_check      the same
//   POST /echo              game post; answers the decoded request text, encoded again
//   POST /phone_login       game post; the phone login (PhoneLoginHandler.h)
//   GET  /headers           the request's headers as a JSON object
//   GET/HEAD /res/<path>    files of the resource folder (with or without Range support)
//   GET/HEAD /dlc/<alias>/<version>/dlcpack.json and /dlc/<alias>/<version>/<asset>
//                           downloadable packs of the pack folder (PackRoutes.cpp)
//   UDP                     the network-time answer
// Per-path delays, error statuses and connections dropped mid-file make slow and failing servers. Over https when given a
// certificate and key.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "PhoneLoginHandler.h"

namespace httplib {
class Server;
}  // namespace httplib

class DevServer {
public:
    struct Options {
        int port = 0;                        // 0: pick a free one
        std::optional<int> ntpPort = 0;      // 0: pick a free one; nothing: no time server
        std::filesystem::path configFile;    // JSON; may be empty
        std::filesystem::path resourceDir;   // served under /res/
        std::filesystem::path packDir;       // served under /dlc/: <alias>/<version>/<files>
        std::filesystem::path certFile;      // https when both are given
        std::filesystem::path keyFile;
    };

    // How the time server answers.
    struct NtpBehaviour {
        uint32_t seconds = 0;                // since 1900; 0: the current time
        uint32_t fraction = 0;
        uint8_t mode = 4;
        uint8_t stratum = 1;
        bool echoOriginate = true;
        bool fromOtherPort = false;          // answer from another socket than the one asked
        bool silent = false;                 // never answer
        bool zeroTransmit = false;           // a transmit stamp of 0 (the year 1900)
    };

    explicit DevServer(Options options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Starts listening; throws std::runtime_error when a port cannot be bound.
    void Start();
    void Stop();

    int port() const { return port_; }
    int ntpPort() const { return ntpPort_; }
    std::string BaseUrl() const;

    // Switches at run time (also read from the config file at start).
    void SetRangeSupport(bool enabled) { rangeSupport_ = enabled; }
    void SetDelay(const std::string& path, int milliseconds);
    void SetStatus(const std::string& path, int status);
    // The next answers of the path end the connection after this many body bytes (0: never).
    void SetDropAfter(const std::string& path, std::size_t bytes);
    void SetNtpBehaviour(const NtpBehaviour& behaviour);
    // The update-check reply fields.
    void SetUpdateReply(nlohmann::json reply);
    int32_t RequestCount(const std::string& path) const;
    PhoneLoginHandler& PhoneLogin() { return phoneLogin_; }

private:
    void LoadConfig();
    void Route();
    void RoutePacks();
    std::size_t DropAfter(const std::string& path) const;
    void ServeNtp();
    // A configured delay and status for the path; true when the status answered the request.
    bool Intercept(const std::string& path, int& status);

    Options options_;
    std::unique_ptr<httplib::Server> server_;
    std::thread httpThread_;
    std::thread ntpThread_;
    int port_ = 0;
    int ntpPort_ = 0;
    int ntpSocket_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> rangeSupport_{true};

    mutable std::mutex lock_;
    std::map<std::string, int> delays_;
    std::map<std::string, int> statuses_;
    std::map<std::string, std::size_t> dropAfter_;
    std::map<std::string, int32_t> counts_;
    NtpBehaviour ntp_;
    nlohmann::json updateReply_;
    PhoneLoginHandler phoneLogin_;
};
