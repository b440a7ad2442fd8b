#pragma once
// Transmit door: the entry or exit mark of a portal, a particle object whose child sits on the
// cell edge the pieces flow through, turned to face the flow. It is on the bus and handles nothing.

#include <memory>

#include "battle/elements/ElementViewControl.h"
#include "platform/core/Vector.h"

namespace MatchThree {
class ItemBase;
class ItemTransmit;
}  // namespace MatchThree

namespace platform {
class GameObject;
}  // namespace platform

class ElementDoorControl final : public ElementViewControl<ElementDoorControl> {
public:
    struct Placement {
        platform::Vector3 offset;
        float degrees = 0.0f;
    };
    // Where the door's child goes for a door of that kind on a cell flowing that way.
    static Placement PlacementOf(bool inDoor, int32_t flowColumn, int32_t flowRow);

    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
    void SetupDirection(const MatchThree::ItemTransmit& portal, platform::GameObject* object);
};
