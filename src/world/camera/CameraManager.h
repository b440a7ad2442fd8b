#pragma once

#include "platform/core/Object.h"

namespace platform {
class Camera;
}  // namespace platform

// The app-wide holder of the main camera, made on first use: the battle view turns world points
// into screen points through it, the event dispatch tests screen points against the UI with it.
class CameraManager final {
public:
    static CameraManager& Instance();
    // The cached main camera; null once that camera is gone.
    static platform::Camera* main() { return Instance().mainCamera.Get(); }

    // Caches the scene's current main camera.
    void Init();

private:
    CameraManager();

    platform::ObjectRef<platform::Camera> mainCamera;
};
