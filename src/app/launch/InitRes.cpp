/*
 * Runs the version check as a small state machine driven by the frame. OnEnter either finishes at
 * once (offline or skipped) or sends the request; after that, OnReply or the time-out in Step ends
 * the wait and goes on to CheckAppUpdateAndInitResDone. That method alone sets isInitResdone, and
 * only when no stored version demand is outstanding, so CheckTransition keeps returning nullptr
 * behind a forced update. The demand is kept in the preferences, which lets it stop a launch that
 * gets no reply at all.
 */
#include "app/launch/InitRes.h"

#include "app/launch/GameOptionsSetting.h"
#include "app/launch/LaunchUI.h"
#include "app/launch/VersionControl.h"
#include "app/root/Log.h"

#include <charconv>
#include <nlohmann/json.hpp>

InitRes::InitRes(Environment environment, bool skipUpdateCheck)
    : env_(std::move(environment)), isSkipUpdateCheck(skipUpdateCheck) {}

std::string InitRes::RequestJson() const { return Record(false); }

// The device id is never logged: the logged record names it only.
std::string InitRes::Record(bool hideDeviceId) const {
    // The ordered type writes the keys in the order they are added here; the plain json type would
    // sort them by name.
    nlohmann::ordered_json record;
    record["platform"] = env_.platform;
    record["package"] = env_.package;
    record["app_version"] = env_.appVersion;
    record["res_version"] = std::to_string(env_.currentResVersion ? env_.currentResVersion() : 0);
    record["device_id"] = hideDeviceId ? std::string("(not logged)") : env_.deviceId ? env_.deviceId() : std::string();
    return record.dump();
}

void InitRes::OnEnter() {
    if (LaunchUI* ui = env_.ui ? env_.ui() : nullptr) {
        ui->speed = 0.5f;
        ui->SetLoading(1.0f, Localize("progress_loading"), LaunchUI::LaunchStep::InitRes, false);
        ui->SetInfoText(Localize("version_current") + ":" + env_.appVersion);
    }
    // A missing connectivity hook counts as offline, which also keeps env_.send from being called.
    bool online = env_.hasInternet && env_.hasInternet();
    if (!online || isSkipUpdateCheck) {
        CheckAppUpdateAndInitResDone();
        return;
    }
    // Everything the reply handler relies on is set before env_.send. A sender may answer from
    // within the call, and setting isWaitCheckUpdate afterwards would undo the handler's clearing
    // of it.
    requestJson_ = RequestJson();
    url_ = env_.updateCheckUrl ? env_.updateCheckUrl() : std::nullopt;
    checkUpdateTimeout = GameOptionsSetting::EnableDBG() ? kDebugTimeOutSeconds : kReleaseTimeOutSeconds;
    checkUpdateElapsedSeconds = 0;
    isWaitCheckUpdate = true;
    // The reply may come after the time-out, when the launch has gone on and this step is gone.
    env_.send(url_, requestJson_, checkUpdateTimeout,
              [self = std::weak_ptr<InitRes*>(self_)](Http::HttpResultCode code, const std::string& reply) {
                  if (auto live = self.lock()) (*live)->OnReply(code, reply);
              });
}

void InitRes::OnExit() { Log::LogInfo("[launch] complete init res"); }

std::unique_ptr<LaunchState> InitRes::CheckTransition(float unscaledDeltaSeconds) {
    Step(unscaledDeltaSeconds);
    if (!isInitResdone || !env_.nextState) return nullptr;
    return env_.nextState(willUpdateRes);
}

void InitRes::Step(float unscaledDeltaSeconds) {
    // Time counts only while a reply is awaited, so a forced-update tip on screen is not disturbed
    // by the time-out.
    if (isInitResdone || !isWaitCheckUpdate) return;
    checkUpdateElapsedSeconds += unscaledDeltaSeconds;
    // The comparison is strict: with a limit of 3, an elapsed time of exactly 3.0 still waits for
    // the next frame.
    if (checkUpdateElapsedSeconds > static_cast<float>(checkUpdateTimeout)) {
        isWaitCheckUpdate = false;
        CheckAppUpdateAndInitResDone();
    }
}

void InitRes::OnReply(Http::HttpResultCode code, const std::string& reply) {
    isWaitCheckUpdate = false;
    // Once the step is done its outcome is fixed, so a reply that comes later must not touch the
    // stored demand or willUpdateRes.
    if (isInitResdone) return;
    const std::string address = Http::AddressForLog(url_.value_or(""));
    if (code != Http::HttpResultCode::Success && !url_) {
        // A desktop run started without a server address: normal, not a fault.
        Log::LogInfo("[launch] no update server configured: the update check is skipped");
        CheckAppUpdateAndInitResDone();
        return;
    }
    // A failed request leaves a stored demand as it is and lets that demand decide whether the
    // launch goes on.
    if (code != Http::HttpResultCode::Success) {
        Log::LogWarning(std::string("[Launch] check update request error! code:[") + Http::ResultCodeName(code) +
                        "] url[" + address + "] data:[" + Record(true) + "]");
        CheckAppUpdateAndInitResDone();
        return;
    }
    int32_t remoteVersion = 0;
    std::string remoteUrl;
    bool forced = false;
    try {
        nlohmann::json parsed = nlohmann::json::parse(reply);
        // at() throws for a missing key and get() for a wrong type, both caught below. Since
        // forced lives outside the try, the handler can tell whether the flag had been read as
        // true before the failure.
        forced = parsed.at("is_force_update").get<bool>();
        if (forced) {
            std::string demanded = parsed.at("forceupdate_app_version").get<std::string>();
            Log::LogInfo("[Launch] App will update " + env_.appVersion + " -> " + demanded);
            StoreForcedVersion(demanded);
        } else {
            // The server no longer demands an app version, so an earlier demand must go or it
            // would still stop the launch below.
            DeleteForcedVersion();
            if (parsed.contains("res_version") && !parsed["res_version"].is_null()) {
                std::string text = parsed["res_version"].get<std::string>();
                int32_t value = 0;
                auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
                // The whole text has to be a number: "12" gives 12, while "12a" leaves characters
                // over and "" is an error, so both keep 0.
                if (error == std::errc() && end == text.data() + text.size()) remoteVersion = value;
            }
            if (parsed.contains("url") && !parsed["url"].is_null()) remoteUrl = parsed["url"].get<std::string>();
        }
    } catch (const nlohmann::json::exception& error) {
        Log::LogWarning("[Launch] check update url[" + address + "], parse response exception:\n" + error.what());
        // Parsing can fail halfway: a reply with res_version "12" and a numeric url has already
        // set remoteVersion to 12 when the url throws. Clearing both keeps half a reply from
        // starting a resource update.
        remoteUrl.clear();
        remoteVersion = 0;
        if (forced) {
            Log::LogInfo("[Launch] App will update " + env_.appVersion + " -> ");
            StoreForcedVersion("");
        } else {
            DeleteForcedVersion();
        }
    }
    // Without an address there is nothing to download from, so the version alone is not enough. On
    // a forced reply the address is still empty, and no resource update is chosen.
    if (env_.willUpdateRes && env_.willUpdateRes(remoteVersion) && !remoteUrl.empty()) {
        willUpdateRes = true;
        if (env_.setRemoteResUrl) env_.setRemoteResUrl(remoteUrl);
        Log::LogInfo("[Launch] res will update, remote/local res ver:" + std::to_string(remoteVersion) + "/" +
                     std::to_string(env_.currentResVersion ? env_.currentResVersion() : 0));
    }
    CheckAppUpdateAndInitResDone();
}

void InitRes::StoreForcedVersion(const std::string& version) {
    if (!env_.preferences) return;
    env_.preferences->SetString(k_ForceUpdateAppVersion, version);
    env_.preferences->Save();
}

void InitRes::DeleteForcedVersion() {
    // The key test spares a Save when there is no demand to remove.
    if (!env_.preferences || !env_.preferences->HasKey(k_ForceUpdateAppVersion)) return;
    env_.preferences->DeleteKey(k_ForceUpdateAppVersion);
    env_.preferences->Save();
}

bool InitRes::CheckForceUpdateApp() {
    // A demand names the version to reach; once this app is that version or later it expires.
    std::string demanded = env_.preferences ? env_.preferences->GetString(k_ForceUpdateAppVersion, "") : std::string();
    if (!demanded.empty() && VersionControl::CompareVersion(env_.appVersion, demanded) < 0) return true;
    DeleteForcedVersion();
    return false;
}

void InitRes::CheckAppUpdateAndInitResDone() {
    if (CheckForceUpdateApp()) {
        std::string store = env_.storeUrl ? env_.storeUrl() : std::string();
        forcedUpdateShown_ = true;
        if (store.empty()) {
            // A build without a store address: the tip says so, and its button neither opens
            // nothing nor quits; the launch stays stopped.
            Log::LogWarning("[launch] a newer app version is required, and this build names no store address");
            ShowUpdateTipPopup("force_update_title", "force_update_tips_no_store", "btn_ok", nullptr, false);
            return;
        }
        Log::LogInfo("[launch] a newer app version is required; get it at " + store);
        // The hooks and the address are copied into the button's function instead of being reached
        // through this step, so a click works even if the step is gone. The store opens before the
        // quit, and the tip stays up after the click.
        ShowUpdateTipPopup("force_update_title", "force_update_tips", "force_update_button",
                           [open = env_.openStore, quit = env_.quitGame, store] {
                               if (open) open(store);
                               if (quit) quit();
                           },
                           false);
        return;
    }
    isInitResdone = true;
    Log::LogInfo("[launch] init res done. app_ver:" + env_.appVersion +
                 " res_ver:" + std::to_string(env_.currentResVersion ? env_.currentResVersion() : 0));
}
