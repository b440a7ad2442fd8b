#include "app/root/Launcher.h"

#include "app/net/ResUpdateAtLaunch.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "platform/core/Engine.h"

void Launcher::Awake() {
    Log::SetLogLevel(Log::LogLevel::LL_Info);
    Log::DisableLogStackTrace(true);
    sceneLoaded_ = engine().scenes().AddSceneLoadedListener([this](platform::Scene& scene) {
        if (scene.name() == StartSceneName) StartRoutine(LaunchRoutine());
    });
}

void Launcher::OnDestroy() { engine().scenes().RemoveSceneLoadedListener(sceneLoaded_); }

// Until the launch states exist: the app root, the resources, the launch helper (released as the
// game-launch state will release it), then the main script.
platform::Routine Launcher::LaunchRoutine() {
    GameApp& app = GameApp::App();
    app.Init();
    co_await UpdateResourcesAtLaunch();
    app.InitGameResource();
    if (LuaMananger* lua = app.LuaMgr()) {
        lua->RunLaunchHelper();
        lua->ReleaseLaunchHelper();
    }
    app.StartGame();
    co_return;
}
