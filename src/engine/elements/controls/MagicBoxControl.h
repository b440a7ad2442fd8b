#pragma once
// Magic boxes: worn down to their last level they wait briefly, then hit a number of cells chosen
// by the level's priority list (and at random when the list runs dry), recover, and are back at
// full level.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/elements/kinds/ItemMagicBox.h"
#include "engine/elements/controls/RechargeCycle.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/CoordinateInt.h"

namespace MatchThree {

class BlockBase;

struct MagicBoxCycle {
    static constexpr MyElement element = Ele_MagicBox;
    static constexpr EleMBState idle = MB_State_Normal;
    static constexpr EleMBState waiting = MB_State_WaitStrike;
    static constexpr EleMBState recovering = MB_State_Recovering;
    static constexpr int32_t fullLevel = 2;
    static EleMBState& stateOf(ItemMagicBox& box) { return box.MagicBoxState; }
    static float recoverTime() { return MatchConfig::Cof_MagicBoxRecoverTime; }
};

class MagicBoxControl : public RechargeControl<ItemMagicBox, MagicBoxCycle> {
public:
    using RechargeControl::RechargeControl;
    // Target cell and the id of the piece aimed at (0 for the cell).
    using TargetList = std::vector<std::pair<CoordinateInt, uint64_t>>;

    // Chooses the box's targets and strikes them.
    void strikeMatch(const std::shared_ptr<ItemMagicBox>& magicBox);
    // The targets of one strike; each chosen cell is marked as struck.
    TargetList chooseTargets();

protected:
    void strike(const std::shared_ptr<ItemMagicBox>& magicBox) override { strikeMatch(magicBox); }

private:
    bool isFreeTarget(int32_t column, int32_t row) const;
    void take(TargetList& targets, const CoordinateInt& cell, uint64_t id);
    static uint64_t targetIdOf(const BlockBase& object);
};

}  // namespace MatchThree
