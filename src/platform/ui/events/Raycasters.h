#pragma once

#include "platform/core/Component.h"
#include "platform/ui/events/PointerEventData.h"

#include <vector>

namespace platform {

// Finds what lies under a pointer, topmost first. The event system asks every active raycaster:
// the UI canvases first (highest sorting order first), then the world cameras (highest depth first).
class BaseRaycaster : public Component {
public:
    virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) = 0;
    virtual bool isUI() const = 0;
    // Higher first among raycasters of the same kind.
    virtual float priority() const = 0;
};

// On a canvas: the graphics under the point that take raycasts and are not in a canvas group that
// lets the pointer through, topmost first.
class GraphicRaycaster : public BaseRaycaster {
public:
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
    bool isUI() const override { return true; }
    float priority() const override;
};

// A pointer-sensitive box of a world object (a building, a map item), in its local units
// around its position plus the offset.
class WorldHitArea : public Component {
public:
    Vector2 size{1.0f, 1.0f};
    Vector2 offset;
    // Among overlapping areas the higher order wins (then the later one in the scene).
    int32_t order = 0;

    bool Contains(Vector2 world) const;
};

// On a camera: the world hit areas under the point whose object layer is in both the camera's
// culling mask and the raycaster's event mask.
class WorldRaycaster : public BaseRaycaster {
public:
    int32_t eventMask = -1;  // all layers

    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
    bool isUI() const override { return false; }
    float priority() const override;
};

}  // namespace platform
