/*
 * Drives the launch's version check over a real HTTP exchange: the step posts its request, the
 * fixture's server answers with a reply prepared beforehand, and the test pumps until the step
 * reaches the expected state. The reply has to be set before OnEnter, because entering the step is
 * what sends the request. Outcomes are read from the step itself, from the captured resource
 * address and from a preference store on disk.
 */
#include "app/launch/InitRes.h"

#include "app/net/NetTestSupport.h"
#include "platform/storage/sqlite/SqlitePreferenceStore.h"

namespace {

// The version step sending its real game post to the development server.
class InitResOnServerTest : public nettest::NetTest {
protected:
    std::unique_ptr<InitRes> Make() {
        InitRes::Environment env;
        env.preferences = store_;
        env.appVersion = "1.1.9";
        env.currentResVersion = [] { return 11; };
        env.hasInternet = [] { return true; };
        env.updateCheckUrl = [this] { return std::optional<std::string>(Url("/update_check")); };
        env.send = [](const std::optional<std::string>& url, const std::string& json, int32_t timeout,
                      Http::HttpResponseCallback reply) { Http::GamePost(url, json, timeout, std::move(reply)); };
        env.willUpdateRes = [](int32_t remote) { return remote != 0 && remote != 11; };
        env.setRemoteResUrl = [this](const std::string& url) { remoteUrl_ = url; };
        env.storeUrl = [] { return std::string("https://store.example/app/id42"); };
        return std::make_unique<InitRes>(std::move(env));
    }

    // Declared before preferences_, which is bound to the object this points to. The step gets a
    // shared copy of the pointer through its environment.
    std::shared_ptr<platform::SqlitePreferenceStore> store_ = std::make_shared<platform::SqlitePreferenceStore>(files_.path() / "prefs.db");
    platform::SqlitePreferenceStore& preferences_ = *store_;
    std::string remoteUrl_;
};

TEST_F(InitResOnServerTest, AnnouncedResourcesLeadToTheUpdate) {
    server_->SetUpdateReply({{"is_force_update", false}, {"res_version", "12"}, {"url", Url("/res")}});
    auto step = Make();
    step->OnEnter();
    ASSERT_TRUE(PumpUntil([&] { return step->IsDone(); }));
    EXPECT_TRUE(step->WillUpdateRes());
    EXPECT_EQ(remoteUrl_, Url("/res"));
}

TEST_F(InitResOnServerTest, ForcedUpdateShowsTheStoreAndStaysUnfinished) {
    // The app runs as 1.1.9, so a demand for 1.2.0 is newer and the step must hold the launch
    // instead of finishing.
    server_->SetUpdateReply({{"is_force_update", true}, {"forceupdate_app_version", "1.2.0"}});
    auto step = Make();
    step->OnEnter();
    ASSERT_TRUE(PumpUntil([&] { return step->IsForcedUpdateShown(); }));
    EXPECT_FALSE(step->IsDone());
    EXPECT_EQ(preferences_.GetString(InitRes::k_ForceUpdateAppVersion), "1.2.0");
}

} // namespace
