/*
 * Checks every decision of the version step without a network. Make builds a step whose hooks
 * write into the fixture: the sent request and its callback are kept, and opening the store or
 * quitting adds an entry to opened_. A test enters the step, then either advances it with Step to
 * let time pass or calls Answer to deliver a reply. Steps made in the same test share one
 * preference store, which is how a forced-update demand from one launch reaches the next.
 */
#include "app/launch/InitRes.h"

#include "app/AppTestSupport.h"
#include "platform/storage/sqlite/SqlitePreferenceStore.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

// The version step over a real preference store; the test plays the server by answering the
// request it captured, at the frame it chooses.
class InitResTest : public ::testing::Test {
protected:
    // The hooks run after this function has returned, so online and store are captured by value.
    // The hooks that capture this read and write the fixture, so a step must not use them once the
    // fixture is gone.
    std::unique_ptr<InitRes> Make(const std::string& appVersion, bool online = true,
                                  std::string store = "https://store.example/app/id42") {
        InitRes::Environment env;
        env.preferences = store_;
        env.platform = "linux";
        env.package = "com.example.game";
        env.appVersion = appVersion;
        env.currentResVersion = [this] { return currentRes_; };
        env.deviceId = [] { return std::string("dev-1"); };
        env.hasInternet = [online] { return online; };
        env.updateCheckUrl = [] { return std::optional<std::string>("http://127.0.0.1:1/hot_update_check"); };
        // Keeps the callback instead of calling it, so the request stays open until the test
        // answers. A later step that sends a request replaces the kept callback.
        env.send = [this](const std::optional<std::string>&, const std::string& json, int32_t timeout,
                          Http::HttpResponseCallback reply) {
            sentJson_ = json;
            sentTimeout_ = timeout;
            reply_ = std::move(reply);
        };
        env.willUpdateRes = [this](int32_t remote) { return remote != 0 && remote != currentRes_; };
        env.setRemoteResUrl = [this](const std::string& url) { remoteUrl_ = url; };
        env.storeUrl = [store] { return store; };
        env.openStore = [this](const std::string& store) { opened_.push_back(store); };
        env.quitGame = [this] { opened_.push_back("quit"); };
        return std::make_unique<InitRes>(std::move(env));
    }
    // Fails when no request was sent, as calling an empty std::function would throw. The callback
    // stays stored after the call, and it can be called even when its step has been destroyed.
    void Answer(const std::string& reply, Http::HttpResultCode code = Http::HttpResultCode::Success) {
        ASSERT_TRUE(reply_);
        reply_(code, reply);
    }

    apptest::TempDir dir_;
    apptest::LogCapture log_;
    std::shared_ptr<platform::SqlitePreferenceStore> store_ = std::make_shared<platform::SqlitePreferenceStore>(dir_.path() / "prefs.db");
    platform::SqlitePreferenceStore& preferences_ = *store_;
    // Read through the hooks at the time of the call, so a test can change it before it enters the
    // next step.
    int32_t currentRes_ = 12;
    std::string sentJson_;
    int32_t sentTimeout_ = 0;
    Http::HttpResponseCallback reply_;
    std::string remoteUrl_;
    std::vector<std::string> opened_;
};

TEST_F(InitResTest, RequestRecordAndReleaseTimeOut) {
    auto step = Make("1.2.0");
    step->OnEnter();
    // Compared as exact text, so the order of the keys counts too. The installed resource version
    // is the number 12, but it travels as the string "12".
    EXPECT_EQ(sentJson_, R"({"platform":"linux","package":"com.example.game","app_version":"1.2.0","res_version":"12","device_id":"dev-1"})");
    EXPECT_EQ(sentTimeout_, 3);
    EXPECT_TRUE(step->IsWaitingForReply());
}

TEST_F(InitResTest, NoReplyGoesOnAfterTheTimeOutAndALateReplyIsIgnored) {
    auto step = Make("1.2.0");
    step->OnEnter();
    // 180 frames of 1/60 s add up to about the 3 s limit, where the step must still be waiting.
    // The two extra frames below bring it to about 3.03 s, past the limit whatever the rounding of
    // the float sum.
    for (int frame = 0; frame < 180; ++frame) step->Step(1.0f / 60.0f);
    EXPECT_FALSE(step->IsDone()) << "3 s have not passed yet";
    for (int frame = 0; frame < 2; ++frame) step->Step(1.0f / 60.0f);
    EXPECT_TRUE(step->IsDone());
    // The late reply demands a forced update on purpose: had it been handled, it would have left a
    // stored key and a shown tip.
    Answer(R"({"is_force_update":true,"forceupdate_app_version":"9.0"})");
    EXPECT_FALSE(preferences_.HasKey(InitRes::k_ForceUpdateAppVersion));
    EXPECT_FALSE(step->IsForcedUpdateShown());
    EXPECT_FALSE(step->WillUpdateRes());
}

// The launch goes on after the time-out and drops the step; its reply comes later still.
TEST_F(InitResTest, AReplyAfterTheStepIsGoneIsDropped) {
    auto step = Make("1.2.0");
    step->OnEnter();
    // The bound of 240 frames, 4 s, makes a step that never times out fail the assertion below
    // instead of hanging the test.
    for (int frame = 0; frame < 4 * 60 && !step->IsDone(); ++frame) step->Step(1.0f / 60.0f);
    ASSERT_TRUE(step->IsDone());
    // The fixture still holds the reply callback, so it outlives the step here and must find out
    // by itself that its target is gone.
    step.reset();
    Answer(R"({"is_force_update":true,"forceupdate_app_version":"9.0"})");
    EXPECT_FALSE(preferences_.HasKey(InitRes::k_ForceUpdateAppVersion));
}

TEST_F(InitResTest, RepliesDecideTheResourceUpdate) {
    struct Case {
        const char* reply;
        int32_t current;
        bool update;
    };
    // An update needs a reply that parses, an explicit is_force_update of false, a numeric
    // res_version that is neither 0 nor the current one, and a url. With resources at 11, "12"
    // leads to an update, while "x13", a null url or a missing field does not. None of these
    // replies may block the launch, so the step is done in every row.
    const Case cases[] = {
        {R"({"is_force_update":false,"res_version":"12","url":"http://127.0.0.1:1/res"})", 12, false},
        {R"({"is_force_update":false,"res_version":"12","url":"http://127.0.0.1:1/res"})", 11, true},
        {R"({"is_force_update":false,"res_version":"0","url":"http://127.0.0.1:1/res"})", 11, false},
        {R"({"is_force_update":false,"url":"http://127.0.0.1:1/res"})", 11, false},
        {R"({"is_force_update":false,"res_version":"13","url":null})", 11, false},
        {R"({"is_force_update":false,"res_version":"x13","url":"http://127.0.0.1:1/res"})", 11, false},
        {R"({"res_version":"13","url":"http://127.0.0.1:1/res"})", 11, false},
        {R"(not json)", 11, false},
    };
    for (const auto& c : cases) {
        currentRes_ = c.current;
        // Cleared for each row, or the address from the second row would still be there for the
        // rows that expect none.
        remoteUrl_.clear();
        auto step = Make("1.2.0");
        step->OnEnter();
        Answer(c.reply);
        EXPECT_TRUE(step->IsDone()) << c.reply;
        EXPECT_EQ(step->WillUpdateRes(), c.update) << c.reply;
        EXPECT_EQ(remoteUrl_, c.update ? "http://127.0.0.1:1/res" : "") << c.reply;
    }
}

TEST_F(InitResTest, ForcedUpdateStopsTheLaunchAndNamesTheStore) {
    auto step = Make("1.1.9");
    step->OnEnter();
    Answer(R"({"is_force_update":true,"forceupdate_app_version":"1.2.0"})");
    EXPECT_FALSE(step->IsDone());
    ASSERT_TRUE(step->IsForcedUpdateShown());
    // A null transition keeps the launch in this state, so the forced update blocks what comes
    // after it.
    EXPECT_EQ(step->CheckTransition(1.0f), nullptr);
    // The tip's one button sends the player to the store, then the game quits.
    ASSERT_NE(step->updateTip(), nullptr);
    step->updateTip()->OnConfirm();
    EXPECT_EQ(opened_, (std::vector<std::string>{"https://store.example/app/id42", "quit"}));
    auto texts = log_.texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& line) {
        return line.find("https://store.example/app/id42") != std::string::npos;
    }));

    // The demand stays on file: a later offline run of the same app version stops too.
    auto offline = Make("1.1.9", false);
    // This step is offline and gets no answer, so the demand can only come from the shared
    // preference store. It blocks because 1.1.9 is still older than the stored 1.2.0.
    offline->OnEnter();
    EXPECT_FALSE(offline->IsDone());
    EXPECT_TRUE(offline->IsForcedUpdateShown());
}

TEST_F(InitResTest, AForcedUpdateWithoutAStoreAddressSaysSoAndDoesNotQuit) {
    auto step = Make("1.1.9", true, "");
    step->OnEnter();
    Answer(R"({"is_force_update":true,"forceupdate_app_version":"1.2.0"})");
    ASSERT_TRUE(step->IsForcedUpdateShown());
    ASSERT_NE(step->updateTip(), nullptr);
    step->updateTip()->OnConfirm();
    EXPECT_TRUE(opened_.empty());  // nothing opened, and the game did not quit
    EXPECT_FALSE(step->IsDone());
    EXPECT_THAT(log_.texts(), ::testing::Contains(::testing::HasSubstr("names no store address")));
}

TEST_F(InitResTest, StoredDemandExpiresWithTheVersionItNamed) {
    struct Case {
        const char* stored;
        const char* app;
        bool blocks;
    };
    // Versions compare part by part as numbers: "1.10" blocks "1.9" because 10 is greater than 9,
    // though plain text order would say the opposite. An equal or newer app is let through, so
    // "1.10.1" passes a demand for "1.10". An empty stored value demands nothing.
    const Case cases[] = {
        {"1.2.0", "1.1.9", true}, {"1.2.0", "1.2.0", false}, {"1.1.0", "1.2.0", false},
        {"", "1.0", false},       {"1.10", "1.9", true},     {"1.10", "1.10.1", false},
    };
    for (const auto& c : cases) {
        preferences_.SetString(InitRes::k_ForceUpdateAppVersion, c.stored);
        auto step = Make(c.app, false);
        step->OnEnter();
        // Offline, the step decides inside OnEnter, so no Step or Answer is needed before the
        // check.
        EXPECT_EQ(step->IsDone(), !c.blocks) << c.stored << " / " << c.app;
        // A demand that no longer blocks is also removed from the store, the empty one included.
        EXPECT_EQ(preferences_.HasKey(InitRes::k_ForceUpdateAppVersion), c.blocks) << c.stored << " / " << c.app;
    }
}

TEST_F(InitResTest, RequestErrorsAndNonForcedRepliesClearTheDemand) {
    auto failed = Make("1.2.0");
    failed->OnEnter();
    Answer("", Http::HttpResultCode::Failed);
    EXPECT_TRUE(failed->IsDone());
    auto texts = log_.texts();
    const auto warning = std::find_if(texts.begin(), texts.end(), [](const std::string& line) {
        return line.find("[Launch] check update request error! code:[") != std::string::npos;
    });
    // Must be an ASSERT, since the next lines dereference the iterator.
    ASSERT_NE(warning, texts.end());
    // The warning quotes the request that failed, but with the device id left out.
    EXPECT_NE(warning->find(R"("app_version":"1.2.0")"), std::string::npos) << *warning;
    EXPECT_EQ(warning->find("dev-1"), std::string::npos) << "the device id is never logged: " << *warning;

    preferences_.SetString(InitRes::k_ForceUpdateAppVersion, "1.0");
    auto cleared = Make("1.2.0");
    cleared->OnEnter();
    Answer(R"({"is_force_update":false})");
    EXPECT_FALSE(preferences_.HasKey(InitRes::k_ForceUpdateAppVersion));
}

} // namespace
