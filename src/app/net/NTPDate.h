#pragma once
// A clock that does not trust the device's time: one network-time query over UDP on a worker
// thread, the main thread waiting for it frame by frame for at most 3 seconds, and from then on
// the answer plus the real time elapsed since it came.
//
// The answer must come from the address and port queried, be a server answer (mode 4) of
// stratum 1 to 15, echo the stamp this query sent, and carry a transmit stamp (0 would be the
// year 1900); anything else is ignored. Each query has its own worker and shared state, so a late
// answer never reaches a newer query. A new query and Dispose stop the worker; one still blocked
// in the name lookup is let go rather than waited for, so that no frame freezes.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/root/Delegate.h"
#include "app/util/Util.h"
#include "platform/core/Component.h"
#include "platform/crypto/Bytes.h"
#include "platform/net/udp/UdpSocket.h"

class NTPDate : public platform::Component {
public:
    static constexpr int32_t NTP_BUFFER_SIZE = 48;
    static constexpr uint8_t NTP_HEADER = 35;
    static constexpr float NTP_TIMEOUT = 3.0f;
    static constexpr uint16_t DefaultServerPort = 123;

    // The time server (a public pool by default) and its UDP port: settings.
    static void SetServer(std::string host, uint16_t port);
    static const std::string& NTP_SERVER();
    static uint16_t NTP_SERVER_PORT();

    ~NTPDate() override;

    MulticastDelegate<void()> OnTimeInitialized;
    MulticastDelegate<void()> OnTimeRequestError;

    void RefreshNetworkTimeAsync();
    UtilDateTime Date() const;
    bool IsTimeInitialized() const { return isTimeInitialized; }
    void SetIsTimeInitialized(bool value);
    void SetTime(UtilDateTime time);
    void Reset();
    void Dispose();
    // A worker is still waiting for its answer (tests wait for it before stepping a frame).
    bool IsQueryRunning() const;

    // The 48-byte query carrying stamp in its transmit field, and the time an answer gives
    // (nothing when it is too short). Seconds count from 1900, the fraction in 1/(2^32 - 1).
    static platform::Bytes BuildQuery(uint64_t stamp);
    static std::optional<UtilDateTime> DecodeAnswer(platform::ByteView answer);
    // Whether an answer is the server's reply to the query that sent stamp.
    static bool IsValidAnswer(platform::ByteView answer, uint64_t stamp);
    // The name lookup of the time host (the platform's by default; tests stand in a slow one).
    using Resolver = std::function<platform::UdpEndpoint(const std::string& host, uint16_t port)>;
    static void SetResolver(Resolver resolver);

protected:
    void OnDestroy() override;

private:
    struct Query;
    static void Request(std::shared_ptr<Query> query);
    platform::Routine WaitForAnswer(std::shared_ptr<Query> query);
    double RealSeconds() const;

    bool isTimeInitialized = false;
    UtilDateTime ntpDate{};
    double updateTime = 0.0;
    std::shared_ptr<Query> query_;
    std::thread timeRequestThread;
};
