#pragma once
// Reports any press: every frame in which a key or mouse button went down or a finger is on the
// screen, unless the pointer is inside the exclusion rectangle that was there at creation.

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Camera;
class RectTransform;
}  // namespace platform

class AnySinglePressListener : public platform::Component {
public:
    std::function<void()> OnSinglePress;
    platform::ObjectRef<platform::RectTransform> ExcludeRect;

    // Fields: "ExcludeRect" (object path).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override { OnSinglePress = nullptr; }

private:
    std::string excludePath_;
    platform::ObjectRef<platform::Camera> camera_;
    bool hasExclude_ = false;
};
