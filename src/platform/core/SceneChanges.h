#pragma once

#include <cstdint>

namespace platform {

// Counts of the changes made to an engine's scene objects, for whoever keeps what it worked out
// from them (a canvas's drawing list, the event system's raycasters) and works it out again only
// after a change. Coarse on purpose: one count for every object of the engine, so nothing that
// keeps such a result can miss a change.
class SceneChanges {
public:
    // Changes to which objects and components there are and in what order: activation, parent,
    // sibling order, an object made or destroyed, a component added, destroyed, removed, enabled
    // or disabled.
    uint64_t structure() const { return structure_; }
    // Any of those, or a placement setting that took a new value: a transform's position, a rect
    // transform's, a canvas group's, a canvas's. What lays out a UI tree.
    uint64_t layout() const { return structure_ + placement_; }
    // Any of those, or a transform turned or scaled: what places anything in the world.
    uint64_t any() const { return layout() + turns_; }

    void StructureChanged() { ++structure_; }
    void PlacementChanged() { ++placement_; }
    void TurnedOrScaled() { ++turns_; }

private:
    uint64_t structure_ = 0;
    uint64_t placement_ = 0;
    uint64_t turns_ = 0;
};

}  // namespace platform
