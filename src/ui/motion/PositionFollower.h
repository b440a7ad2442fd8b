#pragma once
// Keeps its object on another element's position, axis by axis, after every frame's updates
// (a label that rides on a moving icon). Axes that do not follow keep their kept values.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

class PositionFollower : public platform::Component {
public:
    platform::ObjectRef<platform::GameObject> target;
    bool followXPosition = true;
    bool followYPosition = true;
    bool followZPosition = true;
    bool useLocalPosition = true;

    // A non-empty target makes the follower valid; an empty one leaves it as it was.
    void SetTarget(platform::GameObject* element);
    // Keeps the position and moves the object there (world position) at once.
    void SetPosition(platform::Vector3 position);
    // The per-frame step; scripts may run it directly.
    void Step();
    bool valid() const { return valid_; }

    // Fields: "target" (object path), the three follow flags, "useLocalPosition".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void LateUpdate() override { Step(); }

private:
    std::string targetPath_;
    bool valid_ = false;
    platform::Vector3 kept_;
};
