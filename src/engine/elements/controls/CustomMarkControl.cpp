/*
 * Keeps a count of pending marks and moves them through three stages: a consumed step may raise
 * the count, a suitable new piece takes one, and a used-up piece gives its mark back in a message.
 * Both collecting methods fill the same message object, so each resets it before use.
 */
#include "engine/elements/controls/CustomMarkControl.h"

#include <random>

#include "engine/elements/controls/ControlLinks.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/Pieces.h"
#include "engine/turn/MatchChain.h"

namespace MatchThree {

void CustomMarkControl::tryCreateMarkInPool() {
    // Marks are meant to differ between replays of a seed: a fresh generator off the board stream.
    std::random_device entropy;
    std::mt19937 generator(entropy());
    const int32_t draw = std::uniform_int_distribution<int32_t>(0, 9999)(generator);
    // With a probability of 0.25 the draws 0 to 2499 pass, 2500 out of 10000. The strict
    // comparison makes 0 never pass and 1 always pass, as the highest draw is 9999.
    if (customMarkInfo.createProbability * 10000.0f > static_cast<float>(draw)) ++customMarkInfo.needCreateNum;
}

void CustomMarkControl::tryAddMarkOnPieces(const std::shared_ptr<Pieces>& pieces) {
    if (!pieces || !pieces->isBaseColorTypePieces() || !pieces->isEffectNone()) return;
    // Once the missions are complete no more marks are placed, though the pending count stays as
    // it is.
    if (customMarkInfo.needCreateNum <= 0 || ControlLinks::checkAllMissionComplete()) return;
    pieces->CustomMark = 1;
    --customMarkInfo.needCreateNum;
}

void CustomMarkControl::resetMessage() {
    msgCustomMarkCollect->collectType = CustomMarkCollect_None;
    msgCustomMarkCollect->collectMarkPiecesList.clear();
    msgCustomMarkCollect->isPiecesCombine = false;
    msgCustomMarkCollect->piecesCombineTargetPos = CoordinateInt(-1, -1);
}

void CustomMarkControl::postMessage() { MsgDispatch::getInstance().postMsg(Msg_CustomMarkCollect, msgCustomMarkCollect); }

void CustomMarkControl::tryCollectMarkWithFixedPieces(const std::shared_ptr<Pieces>& pieces,
                                                      CustomMarkCollectTypeEnum type) {
    if (!pieces || pieces->CustomMark != 1) return;
    resetMessage();
    // Clearing the flag before posting means a second call for the same piece stops at the check
    // above.
    pieces->CustomMark = 0;
    msgCustomMarkCollect->collectType = type;
    msgCustomMarkCollect->collectMarkPiecesList.push_back(pieces);
    postMessage();
}

void CustomMarkControl::tryCollectMarkWithChainMatch(MatchChain& chain) {
    resetMessage();
    for (const auto& pieces : chain.getPiecesList()) {
        if (!pieces) continue;
        // A piece that resisted the match stays on the board and keeps its mark, but the combine
        // piece gives its mark up even when flagged as resisting.
        if (pieces->ChainMatchBeResist && pieces != chain.CombineEffectPieces) continue;
        if (pieces->CustomMark != 1) continue;
        pieces->CustomMark = 0;
        msgCustomMarkCollect->collectMarkPiecesList.push_back(pieces);
    }
    // A chain without marks posts nothing, and the message is left in its reset state.
    if (msgCustomMarkCollect->collectMarkPiecesList.empty()) return;
    if (const auto& combine = chain.CombineEffectPieces) {
        msgCustomMarkCollect->isPiecesCombine = true;
        msgCustomMarkCollect->piecesCombineTargetPos = CoordinateInt(combine->Column, combine->Row);
    }
    msgCustomMarkCollect->collectType = CustomMarkCollect_ChainMatch;
    postMessage();
}

}  // namespace MatchThree
