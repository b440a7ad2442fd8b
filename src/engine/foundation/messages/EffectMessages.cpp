/*
 * Fixes the combination's centre cell at construction, so later piece moves leave it unchanged.
 */
#include "engine/foundation/messages/EffectMessages.h"

#include "engine/foundation/Pieces.h"

namespace MatchThree {

MsgBombWithLineMatch::MsgBombWithLineMatch(std::shared_ptr<Pieces> _bombPieces, std::shared_ptr<Pieces> _linePieces,
                                           std::shared_ptr<Pieces> _centerPieces)
    : MsgBase(Msg_BombWithLineMatch), bombPieces(std::move(_bombPieces)), linePieces(std::move(_linePieces)),
      centerPieces(std::move(_centerPieces)) {
    // The parameter was moved from, so the member is tested; null keeps -1, -1.
    if (centerPieces) {
        centerColumn = centerPieces->Column;
        centerRow = centerPieces->Row;
    }
}

}  // namespace MatchThree
