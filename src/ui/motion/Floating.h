#pragma once
// Bobs its object up and down about where it stood at start: the phase advances a fixed step
// every frame (not every second), so the bobbing runs with the frame rate.

#include "platform/core/Component.h"
#include "platform/core/Vector.h"

class Floating : public platform::Component {
public:
    float perRadian = 0.15f;  // phase step per frame, radians
    float radius = 0.03f;     // amplitude in world units

    // Fields: "perRadian", "radius".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Start() override;
    void Update() override;

private:
    float phase_ = 0.0f;
    platform::Vector3 rest_;
};
