#pragma once
// The component on the start scene's "launcher" object that starts the app: at its creation it
// sets the log level to info and listens for scene loads; when the start scene has loaded it
// runs the launch routine, which builds the app root.

#include "platform/core/Component.h"
#include "platform/core/SceneManager.h"

class Launcher : public platform::Component {
public:
    static constexpr const char* StartSceneName = "start";

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    platform::Routine LaunchRoutine();

    platform::SceneManager::ListenerId sceneLoaded_ = 0;
};
