#include "app/root/Launcher.h"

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

platform::Routine Launcher::LaunchRoutine() {
    GameApp::App().Init();
    co_return;
}
