#pragma once
// The launch's state machine after the consent gate: the version step (`InitRes`), the resource
// update (`UpdateRes`) when one is due, and the game launch (`LaunchGame`), which starts the
// main script. The launcher asks the current state every frame for the next one.

#include <functional>
#include <memory>
#include <string>

#include "app/launch/UpdateTipPopup.h"
#include "app/net/GameResMgr.h"

class LaunchUI;

class LaunchState {
public:
    virtual ~LaunchState() = default;

    virtual void OnEnter() {}
    virtual void OnExit() {}
    // The next state, or null to stay; called once per frame with the unscaled frame time.
    virtual std::unique_ptr<LaunchState> CheckTransition(float /*unscaledDeltaSeconds*/) { return nullptr; }

    // The first state: the version step over the running app.
    static std::unique_ptr<LaunchState> Create();

    // Replaces the tip this state shows with a new one of the three localised ids; its button
    // closes it first when autoClose is set, then calls onOK.
    void ShowUpdateTipPopup(const std::string& titleId, const std::string& contentId, const std::string& okId,
                            std::function<void()> onOK, bool autoClose);
    UpdateTipPopup* updateTip() const { return updateTip_.get(); }
    // Drops every cached resource, then unloads what nothing uses and calls onComplete.
    static void Clearup(std::function<void()> onComplete);

protected:
    // The loading screen of the launcher; null once it is gone.
    static LaunchUI* UI();

private:
    std::unique_ptr<UpdateTipPopup> updateTip_;
};

class UpdateRes : public LaunchState {
public:
    void OnEnter() override;
    void OnExit() override;
    std::unique_ptr<LaunchState> CheckTransition(float unscaledDeltaSeconds) override;

    // The hot update's reports, shown on the loading screen.
    void OnStateChange(GameResMgr::ResUpdateState state);
    void OnFileDownloading(const GameResMgr::DownloadingInfo& info);
    void OnError(GameResMgr::ErrorCode code, std::function<void()> retry);

private:
    bool isFinishedUpdateRes = false;
    bool isProcessingClean = false;
    int32_t lastDownloadedCount = -1;
    std::shared_ptr<UpdateRes*> self_ = std::make_shared<UpdateRes*>(this);
};

class LaunchGame : public LaunchState {
public:
    explicit LaunchGame(bool isLaunchAfterUpdate) : isLaunchAfterUpdate(isLaunchAfterUpdate) {}
    void OnEnter() override;
    void OnExit() override;
    std::unique_ptr<LaunchState> CheckTransition(float unscaledDeltaSeconds) override;

private:
    bool hasLaunch = false;
    bool isLaunchAfterUpdate;
};
