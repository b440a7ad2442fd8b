/*
 * Asks the server once, before the game starts, whether other resources are on offer and, if so,
 * drives the hot update frame by frame. The HTTP callback fills a shared answer that the coroutine
 * waits on. Failed requests, forced-update replies and unreadable replies leave that answer
 * without an address, which ends the routine with the installed resources in place.
 */
#include "app/net/ResUpdateAtLaunch.h"

#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/net/GameResMgr.h"
#include "app/net/Http.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"

namespace {

constexpr int32_t kCheckTimeOut = 3;
// Frames the launch waits for the update at most (outside input: the wait is bounded).
constexpr int32_t kMaxUpdateFrames = 60 * 600;

// The defaults mean "no update": an empty url ends the launch routine, whatever the version.
struct CheckAnswer {
    bool done = false;
    int32_t resVersion = 0;
    std::string url;
};

}  // namespace

platform::Routine UpdateResourcesAtLaunch() {
    if (GameApp::ServerUrl().empty()) co_return;
    GameResMgr& manager = GameResMgr::Instance();
    const nlohmann::ordered_json request = {{"platform", GameApp::GetCurrentPlatformString()},
                                            {"package", GameApp::GetApplicationIdentifier()},
                                            {"app_version", GameResMgr::DefaultAppVersion},
                                            {"res_version", std::to_string(manager.CurrentResVersion())},
                                            {"device_id", GameApp::App().AdsIdentifier}};
    // The callback holds its own share, so it can still write its answer if the coroutine has gone
    // by then.
    auto answer = std::make_shared<CheckAnswer>();
    Http::GamePost("update_check", request.dump(), kCheckTimeOut, [answer](Http::HttpResultCode code, const std::string& text) {
        // Set before any early return, so a failed or unusable reply also ends the wait.
        answer->done = true;
        if (code != Http::HttpResultCode::Success) {
            Log::LogWarning(std::string("[Launch] check update request error! code:[") + Http::ResultCodeName(code) + "]");
            return;
        }
        try {
            const auto reply = nlohmann::json::parse(text);
            if (reply.at("is_force_update").get<bool>()) return;
            const auto version = reply.find("res_version");
            // "12" gives 12; text without a leading number makes stoi throw, and the url is then
            // not read either.
            if (version != reply.end() && version->is_string() && !version->get<std::string>().empty())
                answer->resVersion = std::stoi(version->get<std::string>());
            const auto url = reply.find("url");
            if (url != reply.end() && url->is_string()) answer->url = url->get<std::string>();
        } catch (const std::exception& error) {
            Log::LogWarning(std::string("[Launch] check update, parse response exception:\n") + error.what());
        }
    });
    const CheckAnswer* seen = answer.get();
    co_await platform::WaitUntil{[seen] { return seen->done; }};
    if (!manager.WillUpdateRes(answer->resVersion) || answer->url.empty()) co_return;

    Log::LogInfo(fmt::format("[Launch] res will update, remote/local res ver:{0}/{1}", answer->resVersion,
                             manager.CurrentResVersion()));
    manager.SetRemoteResUrl(answer->url);
    // Until the launch screen offers a retry, an error gives the update up (the installed files stay).
    manager.StartUpdateRes(nullptr, nullptr,
                           [](GameResMgr::ErrorCode, std::function<void()>, std::function<void()> onCancel) { onCancel(); });
    // At most 36000 passes, ten minutes at 60 frames a second; after that the launch goes on.
    for (int32_t frame = 0; frame < kMaxUpdateFrames && !manager.IsCompleteResUpdate(); ++frame) {
        manager.Update();
        co_await platform::NextFrame{};
    }
}
