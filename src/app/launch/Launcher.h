#pragma once
// The component on the start scene's "launcher" object that starts the app. When the start
// scene has loaded it hides the loading bar and runs the launch routine: the app root and its
// resources; the consent gate (the consent panel until the player agrees, then the device
// identifier and the SDKs); the launch helper; then the launch states, one per frame, until the
// loading screen destroys this object at the end of the launch.

#include <memory>

#include "app/launch/LaunchGate.h"
#include "app/launch/LaunchState.h"
#include "platform/core/Component.h"
#include "platform/core/SceneManager.h"

class LaunchUI;

class Launcher : public platform::Component {
public:
    static constexpr const char* StartSceneName = "start";

    // What the platform-services layer lends the launch (consent, identifier, SDK start); the
    // executable sets them. Without them the launch has no consent gate to pass.
    static void SetGateHooks(LaunchGate::Hooks hooks);
    // The loading screen of the launcher object; null when there is none.
    static LaunchUI* launchUI();

    LaunchState* currentState() const { return state_.get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    platform::Routine LaunchRoutine();

    platform::SceneManager::ListenerId sceneLoaded_ = 0;
    std::unique_ptr<LaunchState> state_;
};
