#pragma once

#include "platform/physics2d/Bounds.h"
#include "platform/ui/events/Raycasters.h"

namespace platform {

// A 2D box on an object: its size and offset in the object's local units (the hit area the
// world raycaster tests while it is enabled) and its world bounds, the axis-aligned box around
// it as the object is placed now.
class BoxCollider2D : public WorldHitArea {
public:
    bool isTrigger = false;

    // Fits the box to the drawing on the same object (a sprite or a mesh) when there is one.
    void FitToRenderer();
    Bounds bounds() const;

    // Fields: "size" ([w, h]), "offset" ([x, y]), "isTrigger", "order".
    void ReadFields(const nlohmann::json& fields) override;
};

}  // namespace platform
