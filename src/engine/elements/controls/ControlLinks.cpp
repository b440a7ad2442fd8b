/*
 * Passes requests from the element controls on to the turn engine. Each call looks the director up
 * again through getInstanceIfExists(), which may answer null, so no link holds on to a director
 * from an earlier battle. The two strike links reach the match control through matchControl() and
 * wrap it in a MatchEffectTimeline that lives for that one call.
 */
#include "engine/elements/controls/ControlLinks.h"

#include "engine/elements/controls/CustomMarkControl.h"
#include "engine/elements/controls/ItemFenceControl.h"
#include "engine/turn/GameDirector.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/MatchEffectTimeline.h"
#include "engine/turn/TaskControl.h"

namespace MatchThree::ControlLinks {

void addMissionTargetNum(MissionTypeEnum missionType, int32_t count) {
    if (GameDirector* director = GameDirector::getInstanceIfExists()) director->addMissionTargetNum(missionType, count);
}

bool checkAllMissionComplete() {
    GameDirector* director = GameDirector::getInstanceIfExists();
    return director && director->checkAllMissionComplete();
}

void collectCustomMark(const std::shared_ptr<Pieces>& pieces, CustomMarkCollectTypeEnum way) {
    GameDirector* director = GameDirector::getInstanceIfExists();
    // Two things may be absent here, the director and its mark control, and either one missing
    // leaves the piece's mark untouched.
    if (auto marks = director ? director->getCustomMarkControl() : nullptr) marks->tryCollectMarkWithFixedPieces(pieces, way);
}

MatchControl* matchControl() {
    GameDirector* director = GameDirector::getInstanceIfExists();
    // The raw pointer carries no ownership, so callers test it for null and fetch it afresh for
    // each use instead of storing it.
    return director ? director->getMatchControl().get() : nullptr;
}

TaskControl* taskControl() {
    GameDirector* director = GameDirector::getInstanceIfExists();
    return director ? director->getTaskControl().get() : nullptr;
}

ItemFenceControl* itemFenceControl() {
    GameDirector* director = GameDirector::getInstanceIfExists();
    return director ? director->getItemFenceControl().get() : nullptr;
}

void strikeMagicBoxTargets(const std::vector<std::pair<CoordinateInt, uint64_t>>& targets) {
    if (MatchControl* control = matchControl()) MatchEffectTimeline(*control).eleStrikeMatch_MagicBox(targets);
}

void launchRocketShell(const std::shared_ptr<ItemRocketShell>& rocketShell) {
    if (MatchControl* control = matchControl()) MatchEffectTimeline(*control).eleStrikeMatch_RocketShell(rocketShell);
}

}  // namespace MatchThree::ControlLinks
