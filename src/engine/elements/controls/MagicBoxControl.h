#pragma once
// Magic boxes: worn down to their last level they wait briefly, then hit a number of cells chosen
// by the level's priority list (and at random when the list runs dry), recover, and are back at
// full level.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/elements/controls/ElementControlBase.h"
#include "engine/foundation/CoordinateInt.h"

namespace MatchThree {

class BlockBase;
class ItemMagicBox;

class MagicBoxControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;
    // Target cell and the id of the piece aimed at (0 for the cell).
    using TargetList = std::vector<std::pair<CoordinateInt, uint64_t>>;

    void update(float dTime) override;
    bool handleComplete() override;

    // Chooses the box's targets and strikes them.
    void strikeMatch(const std::shared_ptr<ItemMagicBox>& magicBox);
    // The targets of one strike; each chosen cell is marked as struck.
    TargetList chooseTargets();

private:
    bool isFreeTarget(int32_t column, int32_t row) const;
    void take(TargetList& targets, const CoordinateInt& cell, uint64_t id);
    static uint64_t targetIdOf(const BlockBase& object);
};

}  // namespace MatchThree
