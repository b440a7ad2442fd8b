/*
 * Runs the phone and WeChat logins of the social manager against a development server and a
 * desktop bridge. Each test calls Start first, which builds a manager over a preference store
 * opened from a file; calling it again plays a restart of the app, where just the stored keys
 * carry a login over. Logins report through a callback that a LoginAnswer records, and phone
 * logins are pumped until it has run. Many tests also search the captured log to see that numbers,
 * codes, ids and tokens do not appear in it.
 */
#include "services/login/SNSManager.h"

#include "app/net/NetTestSupport.h"
#include "app/storage/PlayerPrefs.h"
#include "platform/device/DesktopWeChatBridge.h"
#include "platform/storage/sqlite/SqlitePreferenceStore.h"

namespace {

using SNS::Platform;

// Records what a login reported. The callback keeps a pointer to this object, so the record has to
// stay in place until the login has answered.
struct LoginAnswer {
    // A count and not a flag, so that a login answered twice can be told from one answered once.
    int calls = 0;
    bool success = false;
    std::string response;
    SNS::IPlatformImpl::LoginCallback Callback() {
        return [this](bool ok, const std::string& text) {
            ++calls;
            success = ok;
            response = text;
        };
    }
};

// The logins of the app root, with the preference store reopened from its file at every
// "start", and the phone login posting to the development server.
class SocialLoginTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        auto bridge = std::make_shared<platform::DesktopWeChatBridge>();
        // The engine shares ownership of the bridge, so the plain pointer stays usable for as long
        // as the service is registered.
        bridge_ = bridge.get();
        app_.engine().addService<platform::WeChatBridge>(bridge);
    }
    void TearDown() override {
        // The action is static and would otherwise outlive this test's objects and carry over into
        // the next test.
        SNS::WeChatHostObject::onWechatLoginAction = nullptr;
        NetTest::TearDown();
    }

    // The old manager is destroyed and flushed before the store is replaced, so that two managers
    // never exist side by side. The new store opens the same file, which makes whatever the new
    // manager knows come from there. On the first call there is nothing to destroy.
    SNS::SNSManager& Start() {
        if (manager_) platform::Object::Destroy(manager_->gameObject());
        app_.engine().flushDestroyed();
        PlayerPrefs::Install(app_.engine(), std::make_shared<platform::SqlitePreferenceStore>(files_.path() / "prefs.db"));
        manager_ = platform::GameObject::Create("GameApp")->AddComponent<SNS::SNSManager>();
        return *manager_;
    }
    // Looked up on each call, because Start replaces the store.
    platform::PreferenceStore& Preferences() { return *PlayerPrefs::Store(); }

    // Goes to the phone platform directly, since the manager's own Login has no room for the
    // address, number and code. It waits for the answer because the callback writes into a local
    // record. Start must have been called before.
    LoginAnswer PhoneLogin(const std::string& number, const std::string& code) {
        LoginAnswer answer;
        manager_->MobilePhoneImpl()->Login(answer.Callback(), Url(SocialLoginPath()), number, code);
        EXPECT_TRUE(PumpUntil([&] { return answer.calls > 0; }));
        return answer;
    }
    static std::string SocialLoginPath() { return PhoneLoginHandler::kPath; }

    // Looks through every line captured since the log was last cleared, so a test that clears it
    // narrows the check to what follows.
    void ExpectLogsWithout(std::initializer_list<std::string> secrets) {
        for (const auto& line : log_.texts())
            for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }

    platform::DesktopWeChatBridge* bridge_ = nullptr;
    SNS::SNSManager* manager_ = nullptr;
};

TEST_F(SocialLoginTest, AcceptedCodeLogsInAndSurvivesARestart) {
    Start();
    LoginAnswer answer = PhoneLogin("13800001111", "1234");
    ASSERT_EQ(answer.calls, 1);
    EXPECT_TRUE(answer.success);
    EXPECT_NE(answer.response.find("\"status\":0"), std::string::npos);
    // The server derives the user id from the number, so the test can work out the expected id
    // without reading the answer.
    const std::string userId = PhoneLoginHandler::UserIdOf("13800001111");
    EXPECT_EQ(manager_->GetCurrentSocialType(), "mobliephone");
    EXPECT_EQ(manager_->GetCurrentSocialId(), userId);
    const std::string token = manager_->GetCurrentSocialToken();
    EXPECT_TRUE(server_->PhoneLogin().IsTokenOf(userId, token)) << "the token the server issued";

    // No login is made after this point: the user, the id and the token below are restored from
    // the stored keys.
    SNS::SNSManager& restarted = Start();
    auto phone = restarted.MobilePhoneImpl();
    ASSERT_TRUE(phone->IsLoginIn());
    EXPECT_EQ(phone->User()->UserId(), userId);
    EXPECT_EQ(phone->User()->UserName(), "13800001111");
    EXPECT_EQ(restarted.GetCurrentSocialId(), userId);
    EXPECT_EQ(restarted.GetCurrentSocialToken(), token);
    // The log has not been cleared in this test, so this covers the login as well as the restore.
    ExpectLogsWithout({"13800001111", "1234", userId, token});
}

TEST_F(SocialLoginTest, RefusedCodeAnswersTheScriptButLogsNobodyIn) {
    Start();
    LoginAnswer answer = PhoneLogin("13800002222", "9999");
    EXPECT_EQ(answer.calls, 1);
    // Success tells that a readable answer arrived, not that the player is logged in. Status 1
    // refuses the code, and only the login state shows it.
    EXPECT_TRUE(answer.success) << "the server answered; the script reads its status";
    EXPECT_NE(answer.response.find("\"status\":1"), std::string::npos);
    EXPECT_FALSE(manager_->MobilePhoneImpl()->IsLoginIn());
    EXPECT_EQ(manager_->GetCurrentSocialType(), "");
    for (const char* key : {SNS::MobilePhonePlatform::UserPhoneNumberKey, SNS::MobilePhonePlatform::PhoneNumberIdKey,
                            SNS::MobilePhonePlatform::TokenKey})
        EXPECT_FALSE(Preferences().HasKey(key)) << key << ": nothing is kept of a failed login";
    EXPECT_FALSE(Start().MobilePhoneImpl()->IsLoginIn());

    // Both replies claim status 0, but the first has an empty user id and the second has no token.
    // Either gap is enough to leave the player logged out with nothing stored.
    for (const char* reply : {R"({"status":0,"phone_num":"","token":"t"})", R"({"status":0,"phone_num":"m1"})"}) {
        server_->PhoneLogin().SetReply(reply);
        answer = PhoneLogin("13800002222", "1234");
        EXPECT_TRUE(answer.success) << reply;
        EXPECT_FALSE(manager_->MobilePhoneImpl()->IsLoginIn()) << "status 0 without a user id or a token: " << reply;
        EXPECT_FALSE(Preferences().HasKey(SNS::MobilePhonePlatform::UserPhoneNumberKey)) << reply;
    }
}

TEST_F(SocialLoginTest, UnreadableAnswersAndServerErrorsFailTheCallbackWithoutShowingTheLogin) {
    Start();
    // One answer is not JSON, one has its status as a string, and one is an array in place of an
    // object. The first repeats the phone number, so a log line quoting the body would be caught.
    for (const char* garbage : {"<html>oops 13800003333</html>", R"({"status":"0","phone_num":"x"})", "[1,2]"}) {
        server_->PhoneLogin().SetReply(garbage);
        // Cleared on each round, so that the last line and the search for secrets concern this
        // attempt alone.
        log_.clear();
        LoginAnswer answer = PhoneLogin("13800003333", "4321");
        EXPECT_EQ(answer.calls, 1) << garbage;
        EXPECT_FALSE(answer.success) << garbage;
        EXPECT_FALSE(manager_->MobilePhoneImpl()->IsLoginIn()) << garbage;
        ASSERT_FALSE(log_.texts().empty());
        EXPECT_NE(log_.texts().back().find("[MobilePhone] Login error url["), std::string::npos);
        ExpectLogsWithout({"13800003333", "4321", "oops"});
    }

    // An HTTP error takes another path than an unreadable body: the callback fails too, but the
    // log line reports a code.
    server_->SetStatus(SocialLoginPath(), 503);
    log_.clear();
    LoginAnswer answer = PhoneLogin("13800003333", "4321");
    EXPECT_EQ(answer.calls, 1);
    EXPECT_FALSE(answer.success);
    ASSERT_FALSE(log_.texts().empty());
    EXPECT_NE(log_.texts().back().find("[[MobilePhone] Login error code:["), std::string::npos);
    ExpectLogsWithout({"13800003333", "4321"});
}

TEST_F(SocialLoginTest, AStoredIdWithoutATokenIsNoLoginAndAWrittenTokenIsNotTheServers) {
    Start();
    ASSERT_EQ(PhoneLogin("13800004444", "1234").calls, 1);
    // Removes the token and leaves the user id, so the next start finds half a login.
    Preferences().DeleteKey(SNS::MobilePhonePlatform::TokenKey);
    // Start opens the file anew, so the change has to be written out before it.
    Preferences().Save();
    EXPECT_FALSE(Start().MobilePhoneImpl()->IsLoginIn());

    // Keys the player writes restore a login here, but its token is not one the server issued.
    Preferences().SetString(SNS::MobilePhonePlatform::PhoneNumberIdKey, "planted");
    Preferences().SetString(SNS::MobilePhonePlatform::TokenKey, "made-up");
    Preferences().Save();
    // The client takes the stored pair as it is; whether the token is genuine is decided by the
    // server, which never issued this one.
    EXPECT_FALSE(server_->PhoneLogin().IsTokenOf("planted", Start().GetCurrentSocialToken()));
}

TEST_F(SocialLoginTest, LogoutForgetsTheKeysButKeepsTheLastUser) {
    Start();
    ASSERT_TRUE(PhoneLogin("13800005555", "1234").success);
    auto phone = manager_->MobilePhoneImpl();
    bool loggedOut = false;
    manager_->Logout(Platform::mobliephone, [&](bool ok) { loggedOut = ok; });
    // The callback has already run when Logout returns, so nothing is pumped here.
    EXPECT_TRUE(loggedOut);
    EXPECT_FALSE(phone->IsLoginIn());
    // A user object alone does not mean a login: after a phone logout it stays with its name,
    // while IsLoginIn is false.
    ASSERT_TRUE(phone->User());
    EXPECT_EQ(phone->User()->UserName(), "13800005555");
    for (const char* key : {SNS::MobilePhonePlatform::PhoneNumberIdKey, SNS::MobilePhonePlatform::UserPhoneNumberKey,
                            SNS::MobilePhonePlatform::TokenKey})
        EXPECT_FALSE(Preferences().HasKey(key)) << key;
    EXPECT_FALSE(Start().MobilePhoneImpl()->IsLoginIn());
}

TEST_F(SocialLoginTest, WeChatResultsAnswerTheirLoginOnce) {
    Start();
    bridge_->setInstalled(true);
    auto wechat = manager_->WeChatImpl();
    EXPECT_TRUE(wechat->IsCurrentPlatformSupported());
    EXPECT_EQ(bridge_->recorder().count("InitWeChatSDK"), 1u);
    ASSERT_TRUE(platform::GameObject::Find("WeChatHostObject"));

    // (result text, success, payload); every failure answers too.
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"0;code-a", true, "code-a"}, {"-4;x", false, "x"},  {"-2;", false, ""},
        {"5;x", false, "x"},          {"no separator", false, ""}, {"0;a;b", true, "a"},
    };
    // A result is a code and a payload split by a semicolon, and only code 0 is a success. Text
    // after a second semicolon is dropped, so "0;a;b" gives "a", and a text without a separator
    // fails with an empty payload.
    for (const auto& [result, success, payload] : cases) {
        LoginAnswer answer;
        manager_->Login(Platform::wechat, answer.Callback());
        bridge_->deliver(result);
        // The repeated result finds no login waiting and must not call the callback again.
        bridge_->deliver(result);
        EXPECT_EQ(answer.calls, 1) << result;
        EXPECT_EQ(answer.success, success) << result;
        EXPECT_EQ(answer.response, payload) << result;
    }
    LoginAnswer oversized;
    manager_->Login(Platform::wechat, oversized.Callback());
    // The payload alone fills the limit, so the leading "0;" puts the result two bytes over it. It
    // fails despite its success code.
    bridge_->deliver("0;" + std::string(SNS::WeChatHostObject::kMaxResultBytes, 'p'));
    EXPECT_EQ(oversized.calls, 1);
    EXPECT_FALSE(oversized.success);
    ExpectLogsWithout({"code-a"});
}

TEST_F(SocialLoginTest, AWeChatLoginIsAnsweredWhenReplacedOrWithoutTheBridge) {
    Start();
    LoginAnswer first, second;
    // The scripted result is held back until deliverPending, which leaves time to start a second
    // login while the first is waiting.
    bridge_->setScriptedResult("0;late");
    manager_->Login(Platform::wechat, first.Callback());
    manager_->Login(Platform::wechat, second.Callback());
    // Starting the second login answers the first with a failure, so no caller is left waiting.
    EXPECT_EQ(first.calls, 1);
    EXPECT_FALSE(first.success);
    // Both requests return a success. One answers the second login, and the other must reach
    // neither record again.
    EXPECT_EQ(bridge_->deliverPending(), 2u);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(second.success);

    // Built without a bridge: Init still works, the platform counts as unsupported, and a login
    // fails before the call returns.
    SNS::WeChatPlatform bare({}, nullptr);
    bare.Init();
    EXPECT_FALSE(bare.IsCurrentPlatformSupported());
    LoginAnswer alone;
    bare.Login(alone.Callback());
    EXPECT_EQ(alone.calls, 1);
    EXPECT_FALSE(alone.success);
}

TEST_F(SocialLoginTest, TheAccountsReportedByScriptsAndWhichLoginComesFirst) {
    Start();
    EXPECT_EQ(manager_->GetCurrentSocialType(), "");
    EXPECT_EQ(manager_->GetCurrentSocialId(), "");
    LoginAnswer formless;
    manager_->Login(Platform::mobliephone, formless.Callback());
    EXPECT_EQ(formless.calls, 1) << "a phone login without number and code fails at once";
    EXPECT_FALSE(formless.success);
    manager_->WeChatImpl()->DealOpenId("", "nobody");
    EXPECT_FALSE(manager_->WeChatImpl()->IsLoginIn()) << "no open id, no login";
    // An open id reported from outside logs the player in without any result from the bridge.
    manager_->WeChatImpl()->DealOpenId("open-1", "Mei");
    EXPECT_EQ(manager_->GetCurrentSocialType(), "wechat");
    EXPECT_EQ(manager_->GetCurrentSocialId(), "open-1");
    ASSERT_TRUE(PhoneLogin("13800006666", "1234").success);
    // WeChat is still logged in, yet the phone login is the one reported when both are present.
    EXPECT_EQ(manager_->GetCurrentSocialType(), "mobliephone");
    EXPECT_EQ(manager_->GetCurrentSocialId(), PhoneLoginHandler::UserIdOf("13800006666"));

    SNS::SNSManager& restarted = Start();
    EXPECT_EQ(restarted.WeChatImpl()->User()->UserName(), "Mei");
    // An empty callback is accepted. Unlike the phone logout, this one also drops the user object.
    restarted.Logout(Platform::wechat, {});
    EXPECT_FALSE(restarted.WeChatImpl()->User());
    EXPECT_FALSE(Preferences().HasKey(SNS::WeChatPlatform::WeChatOpenIdKey));
    ExpectLogsWithout({"open-1"});

    log_.clear();
    restarted.RegisterPlatform(static_cast<Platform>(9));
    restarted.RegisterPlatform(Platform::facebook);
    // Comparing the whole log shows that the unknown value 9 writes one error while facebook
    // writes none, even though it gets no implementation either.
    EXPECT_EQ(log_.texts(), std::vector<std::string>{"[E] [SNS] unsurpport platform: 9"});
    EXPECT_FALSE(restarted.GetPlatformImpl(Platform::facebook));
}

}  // namespace
