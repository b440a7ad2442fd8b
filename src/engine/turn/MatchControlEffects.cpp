// The match control's side of the effect timeline: the per-frame pass, the balloon bursts of the
// chain pass, the bomb prop, and the entry points through which board elements start timed
// effects. The records and their phases live in MatchEffectTimeline.

#include "engine/elements/kinds/ItemMagicStone.h"
#include "engine/elements/kinds/ItemRocketShell.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/Pieces.h"
#include "engine/turn/MatchChain.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/MatchEffectTimeline.h"

namespace MatchThree {

void MatchControl::updateEffectDelayMatch(float dTime) { MatchEffectTimeline(*this).updateEffectDelayMatch(dTime); }

void MatchControl::effectBombPropMatch(int32_t column, int32_t row) {
    MatchEffectTimeline(*this).effectBombPropMatch(column, row);
}

std::shared_ptr<MatchEffectDelay> MatchControl::createBalloonBombMatch(const PiecesPtr& balloonPieces, float delayTime) {
    return MatchEffectTimeline(*this).createBalloonBombMatch(balloonPieces, delayTime);
}

void MatchControl::processBalloonBombInMatchChains(std::vector<ChainPtr>& chains) {
    for (const auto& chain : chains) {
        if (chain->ChainPiecesType != PiecesType_Balloon) continue;
        if (const auto target = chain->getTargetBalloonPieces())
            createBalloonBombMatch(target, MatchConfig::Cof_BalloonCombineToStartTime);
    }
}

void MatchControl::checkMagicStoneShowMagic(const std::shared_ptr<ItemMagicStone>& magicStone) {
    MatchEffectTimeline(*this).checkMagicStoneShowMagic(magicStone);
}

void MatchControl::eleStrikeMatch_MagicBox(const std::vector<std::pair<CoordinateInt, uint64_t>>& targetPosList) {
    MatchEffectTimeline(*this).eleStrikeMatch_MagicBox(targetPosList);
}

void MatchControl::eleStrikeMatch_RocketShell(const std::shared_ptr<ItemRocketShell>& rocketShell) {
    MatchEffectTimeline(*this).eleStrikeMatch_RocketShell(rocketShell);
}

}  // namespace MatchThree
