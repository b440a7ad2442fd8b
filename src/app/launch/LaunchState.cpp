/*
 * Connects the launch steps to the running app and holds the steps after the version check. Create
 * builds InitRes with hooks into the app's managers; its nextState leads to UpdateRes or straight
 * to LaunchGame, and UpdateRes leads to LaunchGame once download and clean-up are finished.
 * LaunchGame starts the game once and names no successor. UpdateRes gives its callbacks a weak
 * self_, so late reports find no state and are dropped.
 */
#include "app/launch/LaunchState.h"

#include <fmt/format.h>

#include "app/launch/GameChannel.h"
#include "app/launch/GameOptionsSetting.h"
#include "app/launch/InitRes.h"
#include "app/launch/LaunchUI.h"
#include "app/launch/Launcher.h"
#include "app/lua/LuaMananger.h"
#include "app/net/HTTPHelper.h"
#include "app/resources/ResourceMgr.h"
#include "app/root/GameApp.h"
#include "app/root/GlobalTaskHost.h"
#include "app/root/Log.h"
#include "app/util/Util.h"

namespace {

// Without a script manager the text id itself is shown, so a tip or loading line can still appear.
std::string Localized(const std::string& id) {
    LuaMananger* lua = GameApp::App().LuaMgr();
    return lua ? lua->getLocalizeText(id) : id;
}

}  // namespace

LaunchUI* LaunchState::UI() { return Launcher::launchUI(); }

void LaunchState::ShowUpdateTipPopup(const std::string& titleId, const std::string& contentId, const std::string& okId,
                                     std::function<void()> onOK, bool autoClose) {
    // One tip at a time: a repeated error closes the old one before the new one opens.
    if (updateTip_) updateTip_->Close();
    // The button reaches its panel through a weak reference: the click may come after this state.
    auto panel = std::make_shared<platform::ObjectRef<platform::GameObject>>();
    // The button's function is needed to construct the popup, but the panel exists only after
    // that. The shared holder is therefore still empty here and is filled right after the
    // construction.
    auto confirm = [panel, autoClose, onOK = std::move(onOK)] {
        // The panel goes before onOK runs, since onOK may lead to another error and a new tip.
        if (autoClose) platform::Object::Destroy(panel->Get());
        if (onOK) onOK();
    };
    updateTip_ = std::make_unique<UpdateTipPopup>(Localized(titleId), Localized(contentId), Localized(okId), confirm);
    *panel = updateTip_->panel();
    updateTip_->Open();
}

void LaunchState::Clearup(std::function<void()> onComplete) {
    ResourceMgr* resources = GameApp::App().ResMgr();
    ::GlobalTaskHost* host = GameApp::App().GlobalTaskHost();
    if (!resources || !host) {
        // Completion must be reported even with nothing to unload; otherwise UpdateRes would wait
        // for isFinishedUpdateRes for ever.
        if (onComplete) onComplete();
        return;
    }
    resources->Dispose();
    // Clearup does not wait for the unloading: onComplete is handed to the routine, which runs on
    // the app's task host and not on this state.
    host->StartRoutine(resources->AsyncUnloadUnusedAssets(std::move(onComplete)));
}

std::unique_ptr<LaunchState> LaunchState::Create() {
    GameApp& app = GameApp::App();
    InitRes::Environment env;
    env.preferences = Util::Preferences();
    env.platform = GameApp::GetCurrentPlatformString();
    env.package = GameApp::GetApplicationIdentifier();
    env.appVersion = GameResMgr::DefaultAppVersion;
    // The function hooks look up their managers when called, so they see later changes such as a
    // new resource version. The platform, package and app version above are read once, here.
    env.currentResVersion = [] { return GameResMgr::Instance().CurrentResVersion(); };
    env.deviceId = [] { return GameApp::App().AdsIdentifier; };
    env.hasInternet = [&app] { return app.HasInternetConnection(); };
    env.updateCheckUrl = [] { return GameOptionsSetting::GetUpdateCheckUrl(); };
    env.send = [](const std::optional<std::string>& url, const std::string& json, int32_t timeout,
                  Http::HttpResponseCallback reply) { Http::GamePost(url, json, timeout, std::move(reply)); };
    env.willUpdateRes = [](int32_t remote) { return GameResMgr::Instance().WillUpdateRes(remote); };
    env.setRemoteResUrl = [](const std::string& url) { GameResMgr::Instance().SetRemoteResUrl(url); };
    env.storeUrl = [] { return GameChannel::GetAppleStoreUrl(); };
    // The address argument is not needed: OpenAPPStore builds the same link again through
    // GetAppleStoreUrl.
    env.openStore = [](const std::string&) { GameChannel::OpenAPPStore(); };
    env.quitGame = [&app] { app.QuitGame(); };
    env.localize = Localized;
    env.ui = [] { return UI(); };
    env.nextState = [](bool willUpdateRes) -> std::unique_ptr<LaunchState> {
        if (willUpdateRes) return std::make_unique<UpdateRes>();
        return std::make_unique<LaunchGame>(false);
    };
    return std::make_unique<InitRes>(std::move(env));
}

void UpdateRes::OnEnter() {
    // The hot update outlives the launch states: its reports reach this state only while it lives.
    const std::weak_ptr<UpdateRes*> self = self_;
    GameResMgr::Instance().StartUpdateRes(
        [self](GameResMgr::ResUpdateState state) {
            if (auto live = self.lock()) (*live)->OnStateChange(state);
        },
        [self](const GameResMgr::DownloadingInfo& info) {
            if (auto live = self.lock()) (*live)->OnFileDownloading(info);
        },
        [self](GameResMgr::ErrorCode code, std::function<void()> retry, std::function<void()>) {
            // The second function is left unused because the tip has a single button, and that one
            // retries.
            if (auto live = self.lock()) (*live)->OnError(code, std::move(retry));
        });
    if (LaunchUI* ui = UI()) {
        ui->SetProgressBarVisible(true);
        ui->speed = 1000.0f;
    }
}

std::unique_ptr<LaunchState> UpdateRes::CheckTransition(float) {
    GameResMgr& manager = GameResMgr::Instance();
    // The update is advanced before it is asked for completion, so one that finishes in this frame
    // is noticed at once.
    manager.Update();
    if (!manager.IsCompleteResUpdate()) return nullptr;
    // Completion can be seen again in later frames while the clean-up still runs; the flag keeps
    // Clearup from starting twice.
    if (!isProcessingClean) {
        isProcessingClean = true;
        Clearup([self = std::weak_ptr<UpdateRes*>(self_)] {
            // Only the flag depends on this state being alive; the patches are mounted either way.
            // If Clearup calls back at once, the test below already sees the flag and moves on in
            // the same frame.
            if (auto live = self.lock()) (*live)->isFinishedUpdateRes = true;
            GameApp::App().InitGameResource();  // mounts the new patches
        });
    }
    if (!isFinishedUpdateRes) return nullptr;
    return std::make_unique<LaunchGame>(true);
}

void UpdateRes::OnStateChange(GameResMgr::ResUpdateState state) {
    LaunchUI* ui = UI();
    if (!ui) return;
    using State = GameResMgr::ResUpdateState;
    if (state == State::Complete) ui->SetLoading(1.0f, std::string(), LaunchUI::LaunchStep::UpdateRes, false);
    if (state == State::DownloadRes) ui->SetLoading(0.0f, Localized("progress_updating"), LaunchUI::LaunchStep::UpdateRes, true);
    if (state == State::GetResManifest) ui->SetLoading(0.0f, Localized("login_resource"), LaunchUI::LaunchStep::UpdateRes, false);
}

void UpdateRes::OnFileDownloading(const GameResMgr::DownloadingInfo& info) {
    LaunchUI* ui = UI();
    if (!ui) return;
    // The count shows the file in progress, hence the + 1: with 3 of 10 files finished the line
    // reads 4/10.
    const std::string line = fmt::format(
        "{0}/{1} (<color=#c3f737>{2}</color>/{3})", HTTPHelper::HumanReadableFilesize(static_cast<double>(info.downloadedBytes), true),
        HTTPHelper::HumanReadableFilesize(static_cast<double>(info.downloadLength), true), info.downloadedCount + 1,
        info.totalDownloadCount);
    // A length of 0 would divide by zero and gives 0 instead. The division is done in double, as
    // whole numbers would give 0 until the very end: 50 of 200 bytes is 0.25.
    const float progress =
        info.downloadLength == 0 ? 0.0f : static_cast<float>(static_cast<double>(info.downloadedBytes) / static_cast<double>(info.downloadLength));
    // nullopt keeps the tip set when the download began. The last argument is true only in a
    // report where the number of finished files has changed.
    ui->SetLoading(progress, std::nullopt, LaunchUI::LaunchStep::UpdateRes, info.downloadedCount != lastDownloadedCount);
    ui->SetDwonloadInfo(line);
    lastDownloadedCount = info.downloadedCount;
}

void UpdateRes::OnError(GameResMgr::ErrorCode code, std::function<void()> retry) {
    using Code = GameResMgr::ErrorCode;
    // Any code other than these two is presented as a network error.
    const char* content = code == Code::Error_DownloadFile            ? "update_download_error"
                          : code == Code::Error_NotEnoughAvailableSpace ? "update_disk_error"
                                                                        : "update_internet_error";
    // With autoClose the click removes the tip and then retries; another failure comes back here
    // and opens a fresh one.
    ShowUpdateTipPopup("update_error_title", content, "continue_again", std::move(retry), true);
}

void UpdateRes::OnExit() {
    if (LaunchUI* ui = UI()) ui->SetDownloadInfoActive(false);
    Log::LogInfo("[launch] complete update res");
}

void LaunchGame::OnEnter() {
    if (LuaMananger* lua = GameApp::App().LuaMgr()) lua->ReleaseLaunchHelper();
    Log::LogInfo("[launch] start launch game");
    // Without an update the loading screen stays as the version check left it; after one, the bar
    // has to be set for the loading step.
    if (!isLaunchAfterUpdate) return;
    if (LaunchUI* ui = UI()) {
        ui->SetProgressBarVisible(true);
        ui->SetLoading(0.3f, std::string(), LaunchUI::LaunchStep::LoadingGame, false);
    }
}

std::unique_ptr<LaunchState> LaunchGame::CheckTransition(float) {
    // The consent gate has already waited (bounded) for the device identifier.
    if (!hasLaunch) {
        // Set before StartGame, so that a call coming back here during the start cannot start the
        // game again.
        hasLaunch = true;
        GameApp::App().StartGame();
    }
    return nullptr;
}

void LaunchGame::OnExit() { Log::LogInfo("[launch] complete launch game"); }
