#pragma once
// A 2D rigid body: makes its object's colliders move under the simulation (dynamic), under the
// object's own transform (kinematic) or not at all (static). Constraints hold a position axis
// or the rotation still.

#include "platform/core/Component.h"
#include "platform/physics2d/PhysicsBackend2D.h"

#include <string>

namespace platform {

// Flags of Rigidbody2D::constraints, summed.
struct RigidbodyConstraints2D {
    static constexpr int32_t None = 0;
    static constexpr int32_t FreezePositionX = 1;
    static constexpr int32_t FreezePositionY = 2;
    static constexpr int32_t FreezePosition = 3;
    static constexpr int32_t FreezeRotation = 4;
    static constexpr int32_t FreezeAll = 7;
};

// Reads a body type field ("Dynamic", "Kinematic", "Static"); a missing key keeps current, any
// other value is refused with SceneError.
RigidbodyType2D readBodyTypeField(const nlohmann::json& fields, const std::string& key, RigidbodyType2D current);

class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    int32_t constraints() const { return constraints_; }
    void SetConstraints(int32_t constraints);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // A body made asleep stays still until something wakes it.
    bool startAsleep = false;

    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    void Sleep();
    void WakeUp();
    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }

    // Fields: "bodyType" ("Dynamic", "Kinematic", "Static"), "gravityScale", "constraints"
    // (the sum of the flags), "startAsleep".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    int32_t constraints_ = RigidbodyConstraints2D::None;
    float gravityScale_ = 1.0f;
};

}  // namespace platform
