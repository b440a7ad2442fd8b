#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class RectTransform;
}

// Fits a UI panel into the safe area once, when the panel is made: the right and top edges
// follow the safe area; the left and bottom ignore it, and tall screens keep a bottom margin.
class SafeAreaPanel : public platform::Component {
public:
    platform::ObjectRef<platform::RectTransform> target;
    // The height is at least twice the width (whole-number ratio above 1).
    bool xScreenLike = false;
    float customBottomFixedOffsetY = 30.0f;

    void ApplySafeArea();
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override;
};
