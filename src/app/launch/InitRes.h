#pragma once

#include "app/launch/LaunchState.h"
#include "app/net/Http.h"
#include "platform/storage/PreferenceStore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The version step of the launch: asks the game server whether this app version must be
// replaced or the resources updated, and decides whether the launch may go on. It never waits
// for ever: without a reply within the time-out the launch goes on as offline, and a late reply
// is dropped. A forced update keeps the step unfinished and shows a tip naming where the new
// version is; its button opens that address and quits the game.
class InitRes : public LaunchState {
public:
    static constexpr const char* k_ForceUpdateAppVersion = "k_forceupdateappversion";
    static constexpr int32_t kReleaseTimeOutSeconds = 3;
    static constexpr int32_t kDebugTimeOutSeconds = 5;

    using Sender = std::function<void(const std::optional<std::string>& url, const std::string& json, int32_t timeout,
                                      Http::HttpResponseCallback reply)>;

    // What the step reads and asks of the rest of the app.
    struct Environment {
        // Where the demanded app version is kept; without a store nothing is kept.
        std::shared_ptr<platform::PreferenceStore> preferences;
        std::string platform;
        std::string package;
        std::string appVersion;
        std::function<int32_t()> currentResVersion;
        std::function<std::string()> deviceId;
        std::function<bool()> hasInternet;
        std::function<std::optional<std::string>()> updateCheckUrl;
        Sender send;
        std::function<bool(int32_t)> willUpdateRes;
        std::function<void(const std::string&)> setRemoteResUrl;
        std::function<std::string()> storeUrl;
        // The forced-update tip's button: opens the store address, then quits.
        std::function<void(const std::string& storeUrl)> openStore;
        std::function<void()> quitGame;
        // Texts of the loading screen by id, the loading screen (null: none) and the state that
        // follows the finished step.
        std::function<std::string(const std::string&)> localize;
        std::function<LaunchUI*()> ui;
        std::function<std::unique_ptr<LaunchState>(bool willUpdateRes)> nextState;
    };

    explicit InitRes(Environment environment, bool skipUpdateCheck = false);

    void OnEnter() override;
    void OnExit() override;
    // Advances the reply wait; once the step is done, the next state.
    std::unique_ptr<LaunchState> CheckTransition(float unscaledDeltaSeconds) override;
    // Advances the reply wait by the unscaled frame time.
    void Step(float unscaledDeltaSeconds);

    bool IsDone() const { return isInitResdone; }
    bool WillUpdateRes() const { return willUpdateRes; }
    bool IsWaitingForReply() const { return isWaitCheckUpdate; }
    bool IsForcedUpdateShown() const { return forcedUpdateShown_; }
    int32_t TimeOutSeconds() const { return checkUpdateTimeout; }

    // The request record, as the server expects it.
    std::string RequestJson() const;
    void OnReply(Http::HttpResultCode code, const std::string& reply);
    bool CheckForceUpdateApp();

private:
    void CheckAppUpdateAndInitResDone();
    void DeleteForcedVersion();
    void StoreForcedVersion(const std::string& version);
    std::string Record(bool hideDeviceId) const;
    std::string Localize(const std::string& id) const { return env_.localize ? env_.localize(id) : id; }

    Environment env_;
    bool willUpdateRes = false;
    bool isInitResdone = false;
    int32_t checkUpdateTimeout = 5;
    float checkUpdateElapsedSeconds = 0;
    bool isWaitCheckUpdate = false;
    bool isSkipUpdateCheck = false;
    bool forcedUpdateShown_ = false;
    std::string requestJson_;
    std::optional<std::string> url_;
    std::shared_ptr<InitRes*> self_ = std::make_shared<InitRes*>(this);
};
