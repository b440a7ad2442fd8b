#pragma once
// On a camera: finds the 2D colliders under the pointer for the event system, among the objects
// whose layer is in both the camera's culling mask and the raycaster's event mask.

#include "platform/ui/events/Raycasters.h"

namespace platform {

class Physics2DRaycaster : public BaseRaycaster {
public:
    int32_t eventMask = -1;  // all layers

    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
    bool isUI() const override { return false; }
    float priority() const override;

    // Fields: "eventMask".
    void ReadFields(const nlohmann::json& fields) override;
};

}  // namespace platform
