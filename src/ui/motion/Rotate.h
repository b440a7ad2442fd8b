#pragma once
// Spins its object about its own z axis at 25 degrees per second of frame time.

#include "platform/core/Component.h"

class Rotate : public platform::Component {
public:
    static constexpr float kDegreesPerSecond = 25.0f;

protected:
    void Update() override;
};
