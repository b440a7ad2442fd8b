#pragma once

#include "app/net/Http.h"
#include "platform/storage/PreferenceStore.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The version step of the launch: asks the game server whether this app version must be
// replaced or the resources updated, and decides whether the launch may go on. It never waits
// for ever: without a reply within the time-out the launch goes on as offline, and a late reply
// is dropped. A forced update keeps the step unfinished and shows where the new version is.
class InitRes {
public:
    static constexpr const char* k_ForceUpdateAppVersion = "k_forceupdateappversion";
    static constexpr int32_t kReleaseTimeOutSeconds = 3;
    static constexpr int32_t kDebugTimeOutSeconds = 5;

    using Sender = std::function<void(const std::optional<std::string>& url, const std::string& json, int32_t timeout,
                                      Http::HttpResponseCallback reply)>;

    // What the step reads and asks of the rest of the app.
    struct Environment {
        platform::PreferenceStore* preferences = nullptr;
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
        // Shows the forced-update tip whose button sends the player to the given store address.
        std::function<void(const std::string& storeUrl)> showForcedUpdate;
        std::function<std::string()> storeUrl;
    };

    explicit InitRes(Environment environment, bool skipUpdateCheck = false);

    void OnEnter();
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
};
