// The network clock against the development server's time answer: the example answer, the
// checks that turn spoofed answers away, the 3-second wait and the retry of the server clock.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <gmock/gmock.h>

#include "app/net/NetTestSupport.h"
#include "app/net/NTPDate.h"
#include "app/net/ServerTimeManager.h"
#include "app/util/Util.h"

namespace {

using namespace std::chrono;

// 2023-12-31 20:18:08.5 UTC: the answer's seconds and fraction.
constexpr uint32_t kExampleSeconds = 0xE93C4B00;
constexpr uint32_t kExampleFraction = 0x80000000;

class NetworkTimeTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        DevServer::NtpBehaviour answer;
        answer.seconds = kExampleSeconds;
        answer.fraction = kExampleFraction;
        Answer(answer);
    }
    void Answer(const DevServer::NtpBehaviour& behaviour) { server_->SetNtpBehaviour(behaviour); }

    // Lets the worker finish (it gives up on its own within the wait), then one frame takes it.
    void Settle(NTPDate& ntp) {
        for (int i = 0; i < 400 && ntp.IsQueryRunning(); ++i) std::this_thread::sleep_for(milliseconds(10));
        app_.Step();
    }
};

TEST(NtpAnswerTest, TheExampleAnswerDecodesToItsDate) {
    platform::Bytes answer(48, 0);
    const uint8_t stamp[] = {0xE9, 0x3C, 0x4B, 0x00, 0x80, 0x00, 0x00, 0x00};
    std::copy(std::begin(stamp), std::end(stamp), answer.begin() + 40);
    const auto date = NTPDate::DecodeAnswer(answer);
    ASSERT_TRUE(date);
    EXPECT_EQ(Util::FormatLogTime(*date), "12/31 20:18:08.500");
    EXPECT_EQ(ServerTimeManager::DayNumberOf(*date), "20231231");
    EXPECT_EQ(floor<seconds>(*date).time_since_epoch().count() + 2208988800LL, 3913042688LL);
    EXPECT_FALSE(NTPDate::DecodeAnswer(platform::Bytes(47, 0)));
}

TEST(NtpAnswerTest, TheQueryIsAClientQueryCarryingItsStamp) {
    const platform::Bytes query = NTPDate::BuildQuery(0x0102030405060708ULL);
    ASSERT_EQ(query.size(), 48u);
    EXPECT_EQ(query[0], 0x23);
    EXPECT_TRUE(std::all_of(query.begin() + 1, query.begin() + 40, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(query[40], 0x01);
    EXPECT_EQ(query[47], 0x08);
}

TEST_F(NetworkTimeTest, TheServerClockTakesTheServersAnswer) {
    ServerTimeManager* clock = ServerTimeManager::Instance();
    ASSERT_TRUE(clock);
    EXPECT_FALSE(clock->IsTimeAvailable());
    app_.Step();  // Start sends the query
    Settle(*clock->Ntp());
    ASSERT_TRUE(clock->IsTimeAvailable());
    EXPECT_EQ(clock->DayNumber(), "20231231");
    const int64_t taken = clock->CurrrentTimeStamp();
    EXPECT_EQ(taken, 3913042688LL - 2208988800LL);
    app_.Step(120, 0.5f);  // a minute later on the real-time counter
    EXPECT_EQ(clock->CurrrentTimeStamp(), taken + 60);
    EXPECT_THAT(log_.texts(), ::testing::Contains(::testing::HasSubstr("ServerTime sync success, ts:")));
}

TEST_F(NetworkTimeTest, SpoofedAnswersAreIgnored) {
    struct Case {
        const char* name;
        void (*spoil)(DevServer::NtpBehaviour&);
    };
    const Case cases[] = {
        {"from another port", [](DevServer::NtpBehaviour& b) { b.fromOtherPort = true; }},
        {"client mode", [](DevServer::NtpBehaviour& b) { b.mode = 3; }},
        {"stratum 0", [](DevServer::NtpBehaviour& b) { b.stratum = 0; }},
        {"no echo of the stamp", [](DevServer::NtpBehaviour& b) { b.echoOriginate = false; }},
        {"transmit stamp 0", [](DevServer::NtpBehaviour& b) { b.zeroTransmit = true; }},
    };
    for (const Case& c : cases) {
        DevServer::NtpBehaviour behaviour;
        behaviour.seconds = kExampleSeconds;
        c.spoil(behaviour);
        Answer(behaviour);
        auto* ntp = platform::GameObject::Create("ntp")->AddComponent<NTPDate>();
        int errors = 0;
        ntp->OnTimeRequestError.Add(MakeDelegate<void()>([&] { ++errors; }));
        const int32_t before = server_->RequestCount("ntp");
        ntp->RefreshNetworkTimeAsync();
        for (int frame = 0; frame < 400 && errors == 0; ++frame) {
            app_.Step(1, 0.02f);
            std::this_thread::sleep_for(milliseconds(5));
        }
        EXPECT_EQ(errors, 1) << c.name;
        EXPECT_FALSE(ntp->IsTimeInitialized()) << c.name;
        EXPECT_EQ(server_->RequestCount("ntp"), before + 1) << c.name;  // it did answer, and was turned away
        platform::Object::Destroy(ntp->gameObject());
        app_.Step();
    }
}

TEST_F(NetworkTimeTest, DisposingDoesNotWaitForABlockedNameLookup) {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::atomic<bool> inLookup = false;
    NTPDate::SetResolver([&](const std::string&, uint16_t port) {
        inLookup = true;
        {
            std::unique_lock lock(mutex);
            released.wait_for(lock, seconds(10), [&] { return release; });
        }
        inLookup = false;  // the test's locals are not touched after this
        return platform::UdpSocket::Resolve("127.0.0.1", port);
    });
    auto* ntp = platform::GameObject::Create("ntp")->AddComponent<NTPDate>();
    ntp->RefreshNetworkTimeAsync();
    while (!inLookup) std::this_thread::yield();
    ntp->Dispose();
    EXPECT_TRUE(inLookup);  // Dispose came back while the lookup still blocked
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    while (inLookup) std::this_thread::yield();
    NTPDate::SetResolver({});
    platform::Object::Destroy(ntp->gameObject());
    app_.Step();
}

TEST_F(NetworkTimeTest, NoAnswerWithinThreeSecondsIsAnErrorAndTheClockRetriesOnline) {
    DevServer::NtpBehaviour silent;
    silent.silent = true;
    Answer(silent);
    ServerTimeManager* clock = ServerTimeManager::Instance();
    app_.Step();
    const auto failed = [&] {
        const auto lines = log_.texts();
        return std::find(lines.begin(), lines.end(), "[I] ServerTime OnTimeRequestFailed") != lines.end();
    };
    for (int frame = 0; frame < 10 && !failed(); ++frame) app_.Step(1, 0.5f);  // the wait ends after 3 s
    ASSERT_TRUE(failed());
    EXPECT_FALSE(clock->IsTimeAvailable());
    EXPECT_FLOAT_EQ(clock->SyncTimeCutDown(), 5.0f);
    const UtilDateTime device = time_point_cast<nanoseconds>(system_clock::now());
    EXPECT_LT(abs(duration_cast<milliseconds>(clock->CurrentTime() - device).count()), 5000);

    // Offline, the countdown ends but no query starts; online again, the next frame asks.
    Http::SetReachabilityCheck([] { return false; });
    Answer(DevServer::NtpBehaviour{kExampleSeconds, kExampleFraction});
    for (int i = 0; i < 200 && server_->RequestCount("ntp") == 0; ++i) std::this_thread::sleep_for(milliseconds(10));
    const int32_t asked = server_->RequestCount("ntp");
    ASSERT_EQ(asked, 1);  // the unanswered query
    app_.Step(12, 0.5f);
    Settle(*clock->Ntp());
    EXPECT_EQ(server_->RequestCount("ntp"), asked);
    Http::SetReachabilityCheck([] { return true; });
    app_.Step();
    Settle(*clock->Ntp());
    EXPECT_TRUE(clock->IsTimeAvailable());
    EXPECT_EQ(clock->DayNumber(), "20231231");
}

TEST(ServerClockTest, TimeStampsAndDayNumbers) {
    EXPECT_EQ(ServerTimeManager::TimeStampOf(Util::FromTimestamp(1)), 1);
    EXPECT_EQ(ServerTimeManager::TimeStampOf(Util::FromTimestamp(-1) + milliseconds(500)), 0);  // toward zero
    EXPECT_EQ(ServerTimeManager::DayNumberOf(Util::FromTimestamp(0)), "19700101");
}

}  // namespace
