/*
 * Makes one holder per thread on first use, caching the main camera found at that moment.
 */
#include "world/camera/CameraManager.h"

#include "platform/render/components/Camera.h"

CameraManager& CameraManager::Instance() {
    static thread_local CameraManager instance;
    return instance;
}

CameraManager::CameraManager() {
    Init();
}

void CameraManager::Init() {
    mainCamera = platform::Camera::main();
}
