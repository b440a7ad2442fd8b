#pragma once
// A clan client against the development clan server on loopback, on the engine's stepped
// clock: the fixture owns a test CA, the server, an engine with the facade on it, a data folder
// and a capture of the clan log.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ClanServer.h"
#include "clan/ClanAPI.h"
#include "clan/ClanGlobal.h"
#include "clan/chat/Chat.h"
#include "clan/model/Clan.h"
#include "clan/proto/InnerLog.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/net/websocket/WssTestSupport.h"
#include "platform/storage/Paths.h"

namespace clan_testing {

constexpr float FrameTime = 1.0f / 60.0f;

class ClanFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Paths::setCurrent(platform::Paths(data.path(), data.path(), data.path()));
        server = std::make_unique<clanserver::ClanServer>(trust.Localhost());
        engine = std::make_unique<platform::Engine>();
        Clan::InnerLog::SetLogHandler([this](const std::string& line) {
            std::lock_guard lock(logMutex);
            log.push_back(line);
        });
    }

    void TearDown() override {
        if (global) global->Dispose();
        engine.reset();
        global = nullptr;
        Clan::ClanGlobal::IsUserLogin = false;
        Clan::InnerLog::SetLogHandler(nullptr);
    }

    std::string Url() const { return "wss://localhost:" + std::to_string(server->Port()) + "/"; }

    Clan::ClientParams Params() const {
        Clan::ClientParams params = Clan::ClanGlobal::defaultClientParams;
        params.Url = Url();
        return params;
    }

    Clan::LoginParams Login(const std::string& userId, int level = 10) const {
        Clan::LoginParams values;
        values.authUserId = userId;
        values.level = level;
        values.nickName = "name-" + userId;
        values.avatar = "3";
        values.token = server->TokenFor(userId);
        return values;
    }

    // Starts the facade with auto-login for the user.
    void Start(const Clan::LoginParams& values, Clan::ClientParams params) {
        if (!global) global = platform::GameObject::Create("ClanGlobal")->AddComponent<Clan::ClanGlobal>();
        global->Init(params, true, [values] { return values; });
        global->OnUserLoginIn = [this](Clan::ResponseEvent& event) { loginCodes.push_back(event.Code); };
    }
    void Start(const std::string& userId) { Start(Login(userId), Params()); }

    // Steps frames (real I/O gets a pause per frame, two milliseconds unless given) until the
    // condition holds.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 1200, float dt = FrameTime,
                   std::chrono::microseconds pause = std::chrono::milliseconds(2)) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            engine->step(dt);
            std::this_thread::sleep_for(pause);
        }
        return condition();
    }
    // Advances the stepped clock by the seconds in frames of dt.
    void Advance(float seconds, float dt = 0.1f) {
        for (float t = 0; t < seconds; t += dt) {
            engine->step(dt);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    bool LoggedIn() { return StepUntil([] { return Clan::ClanGlobal::IsUserLogin; }); }

    // Runs a clan operation and steps until its callback ran; the event it received.
    Clan::ResponseEvent Call(const std::function<void(Clan::ClanAPI::Callback)>& operation) {
        auto got = std::make_shared<std::optional<Clan::ResponseEvent>>();
        operation([got](Clan::ResponseEvent& event) { *got = event; });
        StepUntil([got] { return got->has_value(); });
        return got->value_or(Clan::ResponseEvent(-1, "no callback"));
    }

    // Another player, logged in, speaking the protocol directly.
    std::unique_ptr<wss_testing::RawPeer> Peer(const std::string& userId, int level = 5) {
        auto peer = std::make_unique<wss_testing::RawPeer>(Url());
        EXPECT_TRUE(peer->Open());
        nlohmann::ordered_json login = {{"action", "login_req"}, {"user_id", userId}, {"lv", level},
                                        {"member_name", "name-" + userId}, {"token", server->TokenFor(userId)}};
        peer->client->Send(login.dump());
        EXPECT_NE(peer->WaitText("\"login_resp\""), "");
        return peer;
    }
    static std::string Request(wss_testing::RawPeer& peer, const nlohmann::ordered_json& request,
                               const std::string& replyAction) {
        peer.client->Send(request.dump());
        return peer.WaitText("\"" + replyAction + "\"");
    }

    // A chat line as the server broadcasts it to the clan.
    static std::string ChatBroadcast(int64_t index, const std::string& fromId, const std::string& content,
                                     const std::string& fromName = "someone") {
        return nlohmann::ordered_json{{"action", "chat_broadcast"}, {"isok", true},       {"error", nullptr},
                                      {"content", content},         {"from_id", fromId},  {"from_name", fromName},
                                      {"avatar", "1"},              {"ts", 1000 + index}, {"user_tag", 0},
                                      {"chat_index", index}}
            .dump();
    }

    bool LogContains(const std::string& fragment) {
        std::lock_guard lock(logMutex);
        for (const auto& line : log)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    wss_testing::TrustedAuthority trust;
    platform::testing::TempFolder data;
    std::unique_ptr<clanserver::ClanServer> server;
    std::unique_ptr<platform::Engine> engine;
    Clan::ClanGlobal* global = nullptr;
    std::vector<int32_t> loginCodes;
    std::mutex logMutex;
    std::vector<std::string> log;
};

}  // namespace clan_testing
