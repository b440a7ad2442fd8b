/*
 * Takes the identifier helper through whole runs of the game: it uses a stored id if there is a
 * usable one, otherwise asks the platform, then falls back to the device id and at last to a
 * generated id. A Run holds the store, the provider, the device and the helper over one folder, so
 * a second Run on the same folder acts as a restart and a new folder as a fresh install. Answers
 * normally arrive during the request, and one test holds them back. The Runs read one clock in the
 * fixture, which a test can move forward.
 */
#include "services/AdsIdentifierHelper.h"

#include "app/AppTestSupport.h"
#include "platform/device/DesktopAdvertisingIdProvider.h"
#include "platform/device/DesktopDeviceUtilities.h"
#include "platform/storage/sqlite/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

namespace {

// File times count steps of 100 nanoseconds, 10'000'000 to the second; this is the file time at
// which Unix time is 0.
constexpr std::int64_t kFileTimeOfUnixEpoch = 116444736000000000LL;

// The real preference store and the desktop stand-ins over one data folder, reopened as a
// new run would.
class AdsIdentifierTest : public ::testing::Test {
protected:
    struct Run {
        // The clock is passed as a pointer and read at each call, so a later change to fileTime_
        // reaches a helper that already exists.
        explicit Run(const std::filesystem::path& data, std::int64_t* fileTime)
            : preferences(data / "prefs.db"), provider(data), device(data),
              helper(preferences, provider, device, [fileTime] { return *fileTime; }) {}
        // The order matters: members are constructed as declared, and the helper is built from the
        // three before it.
        platform::SqlitePreferenceStore preferences;
        platform::DesktopAdvertisingIdProvider provider;
        platform::DesktopDeviceUtilities device;
        AdsIdentifierHelper helper;
    };
    std::unique_ptr<Run> NewRun(const std::string& folder = "data") {
        std::filesystem::create_directories(dir_.path() / folder);
        return std::make_unique<Run>(dir_.path() / folder, &fileTime_);
    }
    // The lambda writes to a local variable, so this works only when the answer comes before
    // RequestIndentifier returns. A test that holds answers has to keep its own variable.
    static std::string Request(AdsIdentifierHelper& helper) {
        std::optional<std::string> answer;
        helper.RequestIndentifier([&](const std::string& id) { answer = id; });
        EXPECT_TRUE(answer) << "the callback must run";
        return answer.value_or("");
    }

    apptest::TempDir dir_;
    apptest::LogCapture log_;
    // Starts the clock at Unix second 1700000000, the number expected in the anonymous ids below.
    std::int64_t fileTime_ = kFileTimeOfUnixEpoch + 1'700'000'000LL * 10'000'000;
};

TEST_F(AdsIdentifierTest, FirstRunAsksThePlatformLaterRunsReadTheStoreAndNothingIsLogged) {
    std::string first;
    {
        auto run = NewRun();
        first = Request(run->helper);
        EXPECT_FALSE(AdsIdentifierHelper::IsNullableAdid(first));
        EXPECT_EQ(run->provider.recorder().count("requestAdvertisingId"), 1u);
    }
    // The first Run has gone out of scope by now, so its database is closed. The new provider has
    // a recorder of its own, and its count of 0 means that the id came from the store.
    auto run = NewRun();
    EXPECT_EQ(Request(run->helper), first);
    EXPECT_EQ(run->provider.recorder().count("requestAdvertisingId"), 0u);
    for (const auto& line : log_.texts()) EXPECT_EQ(line.find(first), std::string::npos) << line;
}

TEST_F(AdsIdentifierTest, UnusableAnswersFallBackToTheDeviceIdThenToAGeneratedOne) {
    struct Case {
        const char* name;
        platform::AdvertisingIdAnswer answer;
        bool accepts;
        std::optional<std::string> deviceId;  // nullopt: the desktop's own
        bool expectDeviceId;
    };
    // The all-zero id is recognised by how it begins: the case with "-x" appended must be refused
    // as well.
    const std::string zero = AdsIdentifierHelper::kNullIdentifier;
    const Case cases[] = {
        {"all-zero", {zero, true, {}}, true, std::nullopt, true},
        {"all-zero with a tail", {zero + "-x", true, {}}, true, std::nullopt, true},
        {"tracking off", {"abc", false, {}}, true, std::nullopt, true},
        {"error", {"abc", true, "denied"}, true, std::nullopt, true},
        {"refused request", {}, false, std::nullopt, true},
        {"no device id either", {"", true, {}}, true, std::string(), false},
        {"zero device id", {"", true, {}}, true, zero, false},
    };
    for (const auto& c : cases) {
        // Each case gets a folder named after it, so nothing stored by an earlier case can answer
        // the request.
        auto run = NewRun(c.name);
        run->provider.setScriptedAnswer(c.answer);
        run->provider.setAcceptsRequests(c.accepts);
        if (c.deviceId) run->device.script().deviceUniqueIdentifier = *c.deviceId;
        std::string id = Request(run->helper);
        EXPECT_FALSE(AdsIdentifierHelper::IsNullableAdid(id)) << c.name;
        if (c.expectDeviceId) EXPECT_EQ(id, run->device.deviceUniqueIdentifier()) << c.name;
        else EXPECT_EQ(id.size(), 32u) << c.name;
        // Fallback ids are stored too; otherwise a generated one would differ from run to run.
        EXPECT_EQ(run->helper.ReadStoredUUID(), id) << c.name << ": stored, so later runs keep it";
    }
}

TEST_F(AdsIdentifierTest, StoredAllZeroIdCountsAsAbsentAndEmptySetIsIgnored) {
    auto run = NewRun();
    // Even with "77" appended, a stored all-zero id does not stop the platform from being asked,
    // and the platform's answer then replaces it in the store.
    run->helper.SaveUUID(std::string(AdsIdentifierHelper::kNullIdentifier) + "77");
    run->provider.setScriptedAnswer(platform::AdvertisingIdAnswer{"platform-id", true, {}});
    EXPECT_EQ(Request(run->helper), "platform-id");
    EXPECT_EQ(run->helper.ReadStoredUUID(), "platform-id");

    run->helper.SetAdvertisingId("");
    EXPECT_EQ(run->helper.AdvertisingId(), "platform-id");
    EXPECT_EQ(run->helper.ReadStoredUUID(), "platform-id");

    // Only the stored copy is cleared; the id held in memory stays.
    run->helper.ResetStoredIndentifier();
    EXPECT_EQ(run->helper.ReadStoredUUID(), "");
    EXPECT_EQ(run->helper.AdvertisingId(), "platform-id") << "kept for the rest of the run";
}

TEST_F(AdsIdentifierTest, HeldAnswerCompletesLater) {
    auto run = NewRun();
    run->provider.setHoldAnswers(true);
    std::optional<std::string> answer;
    run->helper.RequestIndentifier([&](const std::string& id) { answer = id; });
    EXPECT_FALSE(answer);
    // The held request completes inside this call, which returns how many answers it delivered.
    EXPECT_EQ(run->provider.deliverHeldAnswers(), 1u);
    ASSERT_TRUE(answer);
    EXPECT_EQ(run->helper.AdvertisingId(), answer);
}

TEST_F(AdsIdentifierTest, AnonymousIdKeepsItsCoreAndCustomIdIsHexWithoutBeingLogged) {
    auto run = NewRun();
    run->helper.SetAdvertisingId("abc");
    // The last part is the clock in Unix seconds: the file time less the epoch constant, divided
    // by 10'000'000.
    EXPECT_EQ(run->helper.GenSimulateAnonymousIdentifier(), "anonymous:abc:1700000000");
    // An id already in the anonymous form is taken apart first. Its core "abc" is kept and its old
    // time 17 replaced, here five seconds later, so prefixes do not pile up.
    run->helper.SetAdvertisingId("anonymous:abc:17");
    fileTime_ += 5 * 10'000'000LL;
    EXPECT_EQ(run->helper.GenSimulateAnonymousIdentifier(), "anonymous:abc:1700000005");

    // A helper that has neither requested nor been given an id leaves the middle part empty.
    AdsIdentifierHelper withoutId(run->preferences, run->provider, run->device, [this] { return fileTime_; });
    EXPECT_EQ(withoutId.GenSimulateAnonymousIdentifier(), "anonymous::1700000005");

    // Emptied so that the single line counted below comes from GenCustomIdentifier, which logs
    // that it ran but not the id.
    log_.clear();
    std::string custom = run->helper.GenCustomIdentifier();
    EXPECT_EQ(custom.size(), 32u);
    EXPECT_EQ(custom.find_first_not_of("0123456789abcdef"), std::string::npos);
    ASSERT_EQ(log_.texts().size(), 1u);
    EXPECT_EQ(log_.texts()[0].find(custom), std::string::npos);
}

} // namespace
