/*
 * Runs the launch in two phases. The scene listener set in Awake starts LaunchRoutine, which
 * prepares the app over several frames and creates the first state as its last act; from then on
 * Update drives the states. The gate hooks and the loading screen are kept in function-local
 * statics, so they can be reached without a Launcher instance.
 */
#include "app/launch/Launcher.h"

#include "app/launch/LaunchUI.h"
#include "app/lua/LuaMananger.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace {

LaunchGate::Hooks& GateHooks() {
    static LaunchGate::Hooks hooks;
    return hooks;
}

platform::ObjectRef<LaunchUI>& SharedLaunchUI() {
    static platform::ObjectRef<LaunchUI> ui;
    return ui;
}

}  // namespace

void Launcher::SetGateHooks(LaunchGate::Hooks hooks) { GateHooks() = std::move(hooks); }

LaunchUI* Launcher::launchUI() { return SharedLaunchUI().Get(); }

void Launcher::Awake() {
    Log::SetLogLevel(Log::LogLevel::LL_Info);
    Log::DisableLogStackTrace(true);
    sceneLoaded_ = engine().scenes().AddSceneLoadedListener([this](platform::Scene& scene) {
        if (scene.name() != StartSceneName) return;
        if (LaunchUI* ui = launchUI()) ui->SetProgressBarVisible(false);
        StartRoutine(LaunchRoutine());
    });
    SharedLaunchUI() = GetComponent<LaunchUI>();
}

void Launcher::Update() {
    if (!state_) return;
    if (std::unique_ptr<LaunchState> next = state_->CheckTransition(time().unscaledDeltaTime())) {
        // The old state exits while it is still the current one; the new state is already current
        // when it enters.
        state_->OnExit();
        state_ = std::move(next);
        state_->OnEnter();
    }
}

void Launcher::OnDestroy() {
    // The listener captures `this`, so it must be gone before the component is.
    engine().scenes().RemoveSceneLoadedListener(sceneLoaded_);
    if (state_) state_->OnExit();
    state_.reset();
    SharedLaunchUI() = nullptr;
}

platform::Routine Launcher::LaunchRoutine() {
    GameApp& app = GameApp::App();
    app.Init();
    app.InitGameResource();
    co_await platform::NextFrame{};

    // The isAgreePolicy hook decides whether there is a gate at all. The first step takes no time
    // and may finish it at once; otherwise the routine steps it once per frame by unscaled time.
    if (GateHooks().isAgreePolicy) {
        LaunchGate gate(GateHooks());
        for (gate.Step(0.0f); gate.stage() != LaunchGate::Stage::Done; gate.Step(time().unscaledDeltaTime()))
            co_await platform::NextFrame{};
        app.AdsIdentifier = gate.identifier().value_or(std::string());
        Log::LogInfo("[launch] privacy policy agreed, device identifier ready, SDKs started");
        co_await platform::NextFrame{};
    }

    if (LuaMananger* lua = app.LuaMgr()) lua->RunLaunchHelper();
    co_await platform::NextFrame{};

    state_ = LaunchState::Create();
    state_->OnEnter();
}
