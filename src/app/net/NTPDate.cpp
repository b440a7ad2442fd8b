/*
 * Fetches the time from a UDP time server on a worker thread and carries it forward with the
 * engine's unscaled clock. RefreshNetworkTimeAsync creates one Query, shared by Request on the
 * worker and WaitForAnswer on the main thread. The worker hands over its datagram by clearing
 * threadRunning; the routine then decodes it into SetTime or raises OnTimeRequestError. The
 * previous thread must be joined or detached before a new one is assigned, since assigning over a
 * joinable std::thread terminates the program.
 */
#include "app/net/NTPDate.h"

#include <chrono>
#include <random>

#include <fmt/format.h>

#include "app/root/Log.h"
#include "platform/core/Time.h"
#include "platform/net/udp/UdpSocket.h"

namespace {

// The longest single blocking receive, and so roughly how long a stop request can go unnoticed and
// a join in Dispose can hold up the main thread.
constexpr int32_t kReceiveSliceMilliseconds = 50;
constexpr uint8_t kModeServer = 4;

struct ServerSetting {
    std::string host = "pool.ntp.org";
    uint16_t port = NTPDate::DefaultServerPort;
};

ServerSetting& Server() {
    static ServerSetting setting;
    return setting;
}

NTPDate::Resolver& ResolverSetting() {
    static NTPDate::Resolver resolver;
    return resolver;
}

// The bytes are widened before the shift because a plain uint8_t would become a signed int, and
// shifting by 24 could reach its sign bit. Bytes 12 34 56 78 (hex) give 0x12345678. The caller
// makes sure four bytes exist from at onwards.
uint32_t ReadBigEndian32(platform::ByteView bytes, std::size_t at) {
    return (static_cast<uint32_t>(bytes[at]) << 24) | (static_cast<uint32_t>(bytes[at + 1]) << 16) |
           (static_cast<uint32_t>(bytes[at + 2]) << 8) | static_cast<uint32_t>(bytes[at + 3]);
}

uint64_t ReadBigEndian64(platform::ByteView bytes, std::size_t at) {
    return (static_cast<uint64_t>(ReadBigEndian32(bytes, at)) << 32) | ReadBigEndian32(bytes, at + 4);
}

}  // namespace

// What one query's worker shares with the main thread.
struct NTPDate::Query {
    std::string host;
    uint16_t port = 0;
    uint64_t stamp = 0;
    // Starts true because the waiting routine is started before the thread; a false here would
    // look like a worker that ended without an answer.
    std::atomic<bool> threadRunning{true};
    std::atomic<bool> stop{false};
    // Tells Dispose whether joining will be short or could hang in the name lookup.
    std::atomic<bool> pastLookup{false};
    std::optional<platform::Bytes> recivedTimeData;  // written by the worker before threadRunning clears
};

void NTPDate::SetServer(std::string host, uint16_t port) { Server() = ServerSetting{std::move(host), port}; }

// The worker copies this setting without a lock, so change it only while no worker can be reading
// it.
void NTPDate::SetResolver(Resolver resolver) { ResolverSetting() = std::move(resolver); }

const std::string& NTPDate::NTP_SERVER() { return Server().host; }

uint16_t NTPDate::NTP_SERVER_PORT() { return Server().port; }

NTPDate::~NTPDate() { Dispose(); }

platform::Bytes NTPDate::BuildQuery(uint64_t stamp) {
    platform::Bytes query(NTP_BUFFER_SIZE, 0);
    query[0] = NTP_HEADER;
    // Writes the highest byte first: the shifts run 56, 48 down to 0, so stamp 0x0102030405060708
    // puts 0x01 at offset 40 and 0x08 at offset 47.
    for (int i = 0; i < 8; ++i) query[static_cast<std::size_t>(40 + i)] = static_cast<uint8_t>(stamp >> (56 - 8 * i));
    return query;
}

std::optional<UtilDateTime> NTPDate::DecodeAnswer(platform::ByteView answer) {
    if (answer.size() < static_cast<std::size_t>(NTP_BUFFER_SIZE)) return std::nullopt;
    const uint32_t wholeSeconds = ReadBigEndian32(answer, 40);
    const uint32_t fraction = ReadBigEndian32(answer, 44);
    namespace chrono = std::chrono;
    constexpr auto kEpoch1900 = chrono::sys_days(chrono::year(1900) / chrono::January / 1);
    // Scales the fraction to nanoseconds and drops the remainder: 2147483648 gives 500000000 ns,
    // half a second, and 4294967295 gives one full second.
    const auto fractionNs = chrono::nanoseconds(static_cast<int64_t>(static_cast<double>(fraction) * 1e9 / 4294967295.0));
    return UtilDateTime(kEpoch1900) + chrono::seconds(static_cast<int64_t>(wholeSeconds)) + fractionNs;
}

bool NTPDate::IsValidAnswer(platform::ByteView answer, uint64_t stamp) {
    if (answer.size() < static_cast<std::size_t>(NTP_BUFFER_SIZE)) return false;
    const uint8_t mode = answer[0] & 0x07;
    const uint8_t stratum = answer[1];
    // A server copies the query's transmit field (offset 40) into offset 24 of its answer, so
    // comparing that with the random stamp ties the answer to this query.
    return mode == kModeServer && stratum >= 1 && stratum <= 15 && ReadBigEndian64(answer, 24) == stamp &&
           ReadBigEndian64(answer, 40) != 0;
}

void NTPDate::Request(std::shared_ptr<Query> query) {
    try {
        const Resolver resolve = ResolverSetting();
        const platform::UdpEndpoint server =
            resolve ? resolve(query->host, query->port) : platform::UdpSocket::Resolve(query->host, query->port);
        query->pastLookup.store(true);  // from here on the worker ends within one receive slice
        std::unique_ptr<platform::UdpSocket> socket;
        try {
            socket = std::make_unique<platform::UdpSocket>(server);
        } catch (const platform::NetError& error) {
            Log::LogWarning(fmt::format("Cannot open UDP port: {0}", error.what()));
            // This early return must clear the flag too, or the routine would wait out its whole
            // time limit.
            query->threadRunning.store(false, std::memory_order_release);
            return;
        }
        socket->SendTo(server, BuildQuery(query->stamp));
        // The deadline starts after the lookup while the routine counts from its own start, so a
        // slow lookup can let the worker outlast the routine, which then sets stop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<float>(NTP_TIMEOUT);
        while (!query->stop.load() && std::chrono::steady_clock::now() < deadline) {
            std::optional<platform::Datagram> datagram = socket->Receive(kReceiveSliceMilliseconds);
            if (!datagram) continue;
            // Spoofed or stray datagrams are ignored; the wait goes on until the deadline.
            if (!(datagram->from == server) || !IsValidAnswer(datagram->data, query->stamp)) continue;
            query->recivedTimeData = std::move(datagram->data);
            break;
        }
    } catch (const std::exception& error) {
        if (!query->stop.load()) Log::LogWarning(fmt::format("Cannot get time via NTP: {0}", error.what()));
    }
    // The release store pairs with the acquire loads on the main thread: whoever sees false also
    // sees the finished recivedTimeData.
    query->threadRunning.store(false, std::memory_order_release);
}

void NTPDate::RefreshNetworkTimeAsync() {
    Dispose();
    auto query = std::make_shared<Query>();
    query->host = NTP_SERVER();
    query->port = NTP_SERVER_PORT();
    std::random_device random;
    query->stamp = (static_cast<uint64_t>(random()) << 32) | random();
    // Set before the routine starts, because WaitForAnswer compares its own query with this one to
    // learn whether it is still current.
    query_ = query;
    StartRoutine(WaitForAnswer(query));
    timeRequestThread = std::thread(&NTPDate::Request, query);
}

double NTPDate::RealSeconds() const { return time().unscaledTime(); }

platform::Routine NTPDate::WaitForAnswer(std::shared_ptr<Query> query) {
    const double start = RealSeconds();
    while (query->threadRunning.load(std::memory_order_acquire) && RealSeconds() - start < NTP_TIMEOUT)
        co_await platform::NextFrame{};
    if (query != query_) co_return;  // a newer query took over
    std::optional<UtilDateTime> time;
    // The loop may have ended by time-out with the worker still writing, so the data is read only
    // once the flag is clear.
    if (!query->threadRunning.load(std::memory_order_acquire) && query->recivedTimeData)
        time = DecodeAnswer(*query->recivedTimeData);
    if (time) {
        SetTime(*time);
    } else {
        query->stop.store(true);  // a worker still waiting gives up
        OnTimeRequestError.Invoke();
    }
}

// With SetTime called at 100.0 s and a read at 102.5 s, the result is ntpDate plus 2.5 s. Until a
// time has been set, ntpDate is just its default value, so check IsTimeInitialized first.
UtilDateTime NTPDate::Date() const {
    const auto elapsed = std::chrono::duration<double>(RealSeconds() - updateTime);
    return ntpDate + std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed);
}

// Listeners hear only the change from false to true; a later refresh of an already set clock is
// silent.
void NTPDate::SetIsTimeInitialized(bool value) {
    const bool changed = value && !isTimeInitialized;
    isTimeInitialized = value;
    if (changed) OnTimeInitialized.Invoke();
}

void NTPDate::SetTime(UtilDateTime time) {
    updateTime = RealSeconds();
    ntpDate = time;
    // Comes last because listeners of OnTimeInitialized may call Date, which needs both fields
    // above.
    SetIsTimeInitialized(true);
}

// Clearing the flag makes the next answer raise OnTimeInitialized again. The old time is kept, so
// Date goes on counting from it meanwhile.
void NTPDate::Reset() {
    isTimeInitialized = false;
    RefreshNetworkTimeAsync();
}

bool NTPDate::IsQueryRunning() const { return query_ && query_->threadRunning.load(std::memory_order_acquire); }

// Can be called repeatedly: after a join or detach the thread is no longer joinable and the second
// check returns.
void NTPDate::Dispose() {
    if (query_) query_->stop.store(true);
    if (!timeRequestThread.joinable()) return;
    // The receive loop stops within one slice; a blocking lookup may take far longer. The worker
    // holds its own share of the query and touches nothing else once stopped.
    if (query_ && query_->threadRunning.load(std::memory_order_acquire) && !query_->pastLookup.load())
        timeRequestThread.detach();
    else
        timeRequestThread.join();
}

void NTPDate::OnDestroy() { Dispose(); }
