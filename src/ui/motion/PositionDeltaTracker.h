#pragma once
// Moves its object by as much as another element moves, on the tracked axes, after every frame's
// updates. It re-arms whenever it is enabled or given a target, so moves made meanwhile are not
// applied.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

class PositionDeltaTracker : public platform::Component {
public:
    bool trackX = true;
    bool trackY = true;
    bool trackZ = true;
    bool useLocalPosition = true;

    void TrackTarget(platform::GameObject* element);
    // The per-frame step; scripts may run it directly.
    void Step();
    bool valid() const { return valid_; }

    // Fields: "target" (object path), the three track flags, "useLocalPosition".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnEnable() override { Arm(); }
    void LateUpdate() override { Step(); }

private:
    platform::Vector3 PositionOf(const platform::GameObject& object) const;
    void Arm();

    std::string targetPath_;
    platform::ObjectRef<platform::GameObject> target_;
    bool valid_ = false;
    platform::Vector3 previous_;
};
