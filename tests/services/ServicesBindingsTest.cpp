// Scripts reach the logins, ads, notifications and the word filter through the bindings.

#include "services/ServicesBindings.h"

#include "app/AppTestSupport.h"
#include "app/storage/PlayerPrefs.h"
#include "platform/device/DesktopAdMediation.h"
#include "platform/device/DesktopLocalNotifications.h"
#include "platform/lua/LuaState.h"
#include "platform/storage/sqlite/SqlitePreferenceStore.h"
#include "services/AntiAddiction.h"
#include "services/ads/Ads.h"
#include "services/device/NotificationScheduler.h"
#include "services/filters/DirtyWordsManager.h"
#include "services/login/SNSManager.h"

#include <gtest/gtest.h>

namespace {

TEST(ServicesBindingsTest, ScriptsLogInShowAdsScheduleAndFilter) {
    apptest::AppEngine app;
    apptest::TempDir dir;
    PlayerPrefs::Install(app.engine(), std::make_shared<platform::SqlitePreferenceStore>(dir.path() / "p.db"));
    app.engine().addService<platform::AdMediation>(std::make_shared<platform::DesktopAdMediation>());
    auto notifications = std::make_shared<platform::DesktopLocalNotifications>();
    app.engine().addService<platform::LocalNotifications>(notifications);
    platform::GameObject* root = platform::GameObject::Create("GameApp");
    auto* sns = root->AddComponent<SNS::SNSManager>();
    auto* words = root->AddComponent<DirtyWordsManager>();
    // The word list holds the single entry "bad"; a request for any other name gets nothing.
    words->SetTextSource([](const std::string& name) -> std::optional<std::string> {
        return name == DirtyWordsManager::DIRTY_WORDS_DATA_PATH ? std::optional<std::string>("bad") : std::nullopt;
    });
    auto* scheduler = root->AddComponent<NotificationScheduler>();

    platform::LuaState lua;
    RegisterServicesBindings(lua);
    // Passed as the base Component on purpose: the script still reaches WeChatImpl and
    // MobilePhoneImpl, so the binding has to resolve the object's real type. The two below go in
    // as their own types.
    lua.setGlobal("sns", static_cast<platform::Component*>(sns));
    lua.setGlobal("words", words);
    lua.setGlobal("scheduler", scheduler);
    // The ad plays through by itself, since autoplay is not switched off here, and the two nil
    // arguments show that the wait and impression callbacks may be left out.
    lua.run(R"(
        sns.WeChatImpl:DealOpenId("open-9", "Li")
        socialType = sns:GetCurrentSocialType()
        socialToken = sns:GetCurrentSocialToken()
        wechat = SNS.Platform.wechat
        filtered = words:Filter("so b.a.d")
        email = MatchEmail.IsEmail("a@b.cn")
        scheduler:ScheduleLocalNotification(60, "t", "b", NotificationScheduler.DefaultChannelId, false)
        ads.Ads.Init()
        ads.Ads.LoadRewardVedio()
        ready = ads.Ads.IsRewardVideoReady()
        ads.Ads.ShowRewardVideo(function() rewarded = true end, function() closed = true end, nil, nil)
        phoneAnswered = false
        sns.MobilePhoneImpl:Login(function(ok, reply) phoneAnswered = true end, "", "", "")
    )");
    // Gives the ad events a frame to reach the script's callbacks before the globals are read.
    app.Step();
    EXPECT_EQ(lua.getGlobal<std::string>("socialType"), "wechat");
    EXPECT_EQ(lua.getGlobal<std::string>("socialToken"), "") << "a WeChat login has no token";
    EXPECT_EQ(lua.getGlobal<int>("wechat"), 3);
    // The dots do not hide the word: "b.a.d" matches "bad", and the whole stretch, dots included,
    // becomes one star.
    EXPECT_EQ(lua.getGlobal<std::string>("filtered"), "so *");
    EXPECT_TRUE(lua.getGlobal<bool>("email"));
    EXPECT_EQ(notifications->scheduled().size(), 1u);
    EXPECT_TRUE(lua.getGlobal<bool>("ready"));
    EXPECT_TRUE(lua.getGlobal<bool>("rewarded"));
    // The script assigns closed just inside the callback, so without a close the global is unset
    // and reads as false.
    EXPECT_FALSE(lua.getGlobal<bool>("closed"));
    EXPECT_TRUE(lua.getGlobal<bool>("phoneAnswered")) << "a login without an address fails, but answers";
}

TEST(ServicesBindingsTest, ScriptsStartTheAntiAddictionServiceAndRegisterTheRealName) {
    apptest::AppEngine app;
    platform::LuaState lua;
    RegisterServicesBindings(lua);
    // With nothing installed, Init still answers through its callback, so a script waiting for the
    // reply is not left hanging.
    lua.run(R"(
        AASystem.AntiAddiction.Init("", false, function(ok, code, message) uninstalled = message end)
    )");
    EXPECT_EQ(lua.getGlobal<std::string>("uninstalled"), "anti-addiction SDK not installed");

    auto desktop = std::make_unique<AASystem::AntiAddictionDesktop>();
    AASystem::AntiAddictionDesktop* standIn = desktop.get();
    auto facade = std::make_shared<AASystem::AntiAddiction>(std::move(desktop));
    // Makes Init ask for the real name. The counter below then proves the form was requested
    // exactly once, and registration is done by the script instead of a form.
    standIn->askRealName = true;
    int formsShown = 0;
    standIn->showRegisterForm = [&formsShown] { ++formsShown; };
    standIn->sendResult = [&facade](const std::string& result) { facade->OnAntiAddictionResult(result); };
    AASystem::AntiAddiction::Install(facade);
    lua.run(R"(
        AASystem.AntiAddiction.SetOnForceQuit(function() quit = true end)
        AASystem.AntiAddiction.Init("", false, function(ok) started = ok end)
        before = AASystem.AntiAddiction.GetUserStatus() == QVAAUSERSTATUS.QVAAUSER_NOT_VERIFIED
        AASystem.AntiAddiction.RegistAntiAddiction("张三", "110105491231002", function(ok) registered = ok end)
        after = AASystem.AntiAddiction.GetUserStatus() == QVAAUSERSTATUS.QVAAUSER_VERIFIED
    )");
    // The id "-1" belongs to no call made by the script: this result goes to the force-quit
    // handler, which sets quit.
    facade->OnAntiAddictionResult(R"({"callbackId":"-1","result":"true","code":0,"msg":""})");
    // Drops the global share, so the facade is destroyed with this test's locals, ahead of the Lua
    // state declared before it.
    AASystem::AntiAddiction::Install(nullptr);
    EXPECT_TRUE(lua.getGlobal<bool>("started"));
    EXPECT_EQ(formsShown, 1);
    EXPECT_TRUE(lua.getGlobal<bool>("before"));
    EXPECT_TRUE(lua.getGlobal<bool>("registered"));
    EXPECT_TRUE(lua.getGlobal<bool>("after"));
    EXPECT_TRUE(lua.getGlobal<bool>("quit"));
}

}  // namespace
