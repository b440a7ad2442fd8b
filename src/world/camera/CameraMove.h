#pragma once
// A sway that eases a camera toward the pointer inside a fixed range with a damped spring: while
// the left button is held the goal follows the pointer, otherwise it is the range's centre.

#include "platform/core/Component.h"
#include "platform/core/Vector.h"

#include <string>

class CameraMove final : public platform::Component {
public:
    void SetActive() { Active = true; }

    bool Active = false;
    float strength = 0.1f;
    float damping = 0.5f;
    bool LeftRightInverted = false;
    bool UpDownInverted = false;
    platform::Vector2 current() const { return posCurrent; }

    // Fields: "Active", "strength", "damping", "LeftRightInverted", "UpDownInverted", "moveRange"
    // (a link to the object whose local space holds the sway range).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Start() override;
    void Update() override;

private:
    std::string moveRange;
    platform::ObjectRef<platform::GameObject> range;
    platform::Vector2 screenSize;
    platform::Vector2 acc;
    platform::Vector2 vel;
    platform::Vector2 posCurrent{0.5f, 0.5f};
    platform::Vector2 posGoal{0.5f, 0.5f};
};
