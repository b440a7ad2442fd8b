/*
 * Takes pieces out of play and gives them back when their time is up. Each lock raised in
 * holdPieces is lowered once in releaseDuePieces, so the two have to change together.
 */
#include "engine/elements/controls/HeldPieces.h"

#include "engine/foundation/Pieces.h"

namespace MatchThree {

void holdPieces(Pieces& pieces) {
    pieces.increaseDropLock(1);
    pieces.increaseSwapLock();
    pieces.increaseBeEffectMatchLock();
    pieces.NormalMatchEnable = false;
}

void releaseDuePieces(HeldPiecesList& heldList, float dTime, float& waitTime) {
    if (heldList.empty()) return;
    waitTime = 0.01f;
    for (auto it = heldList.begin(); it != heldList.end();) {
        auto& [pieces, timeLeft] = *it;
        // An entry of 0.05 with a dTime of 0.02 keeps 0.03; an entry that starts at 0 is released
        // on the first call.
        const float remaining = timeLeft - dTime;
        if (timeLeft > 0.0f) timeLeft = remaining;
        if (remaining > 0.0f) {
            ++it;
            continue;
        }
        pieces->decreaseDropLock(1);
        pieces->decreaseSwapLock();
        pieces->decreaseBeEffectMatchLock();
        pieces->NormalMatchEnable = true;
        it = heldList.erase(it);
    }
}

}  // namespace MatchThree
