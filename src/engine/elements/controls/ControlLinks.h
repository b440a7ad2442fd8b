#pragma once
// What the element controls ask of the rest of the turn engine, in one place. Each link does
// nothing (or answers no) while no turn director runs, so a control can also be driven on a bare
// battle pool.

#include <cstdint>
#include <memory>

#include "engine/foundation/MatchEnums.h"

namespace MatchThree {

class ItemFenceControl;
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
TaskControl* taskControl();
ItemFenceControl* itemFenceControl();

}  // namespace ControlLinks
}  // namespace MatchThree
