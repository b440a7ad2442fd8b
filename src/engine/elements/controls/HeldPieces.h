#pragma once
// Pieces that an element control changed and holds still for a while (hatched by an egg, made
// by a collectible creator): locked against drops, swaps and effects, and out of ordinary
// matches, each with the time left until it is released.

#include <memory>
#include <utility>
#include <vector>

namespace MatchThree {

class Pieces;

using HeldPiecesList = std::vector<std::pair<std::shared_ptr<Pieces>, float>>;

void holdPieces(Pieces& pieces);

// One frame of the hold: while any piece is held the control's waitTime is kept at 0.01 so it
// stays busy; every entry counts down and is released once its time is over.
void releaseDuePieces(HeldPiecesList& heldList, float dTime, float& waitTime);

}  // namespace MatchThree
