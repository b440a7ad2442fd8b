#pragma once
// What the element controls ask of the rest of the turn engine, in one place. Each link does
// nothing (or answers no) while no turn director runs, so a control can also be driven on a bare
// battle pool.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/foundation/CoordinateInt.h"

#include "engine/foundation/MatchEnums.h"

namespace MatchThree {

class ItemFenceControl;
class ItemRocketShell;
class MatchControl;
class Pieces;
class TaskControl;
enum CustomMarkCollectTypeEnum : int32_t;

namespace ControlLinks {

// Raises a mission's target (also in the current zone of an oversize board).
void addMissionTargetNum(MissionTypeEnum missionType, int32_t count);
// Latched: complete once, complete for the battle.
bool checkAllMissionComplete();
// Collects the piece's custom mark when the level has marks.
void collectCustomMark(const std::shared_ptr<Pieces>& pieces, CustomMarkCollectTypeEnum way);
MatchControl* matchControl();
// Queues one delayed single-cell hit per (cell, piece id or 0) target.
void strikeMagicBoxTargets(const std::vector<std::pair<CoordinateInt, uint64_t>>& targets);
// Fires the shell's line.
void launchRocketShell(const std::shared_ptr<ItemRocketShell>& rocketShell);
TaskControl* taskControl();
ItemFenceControl* itemFenceControl();

}  // namespace ControlLinks
}  // namespace MatchThree
