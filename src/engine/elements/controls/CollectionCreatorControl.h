#pragma once
// Collectible creators: a creator hit down to level 1 makes one collectable on a random free
// creation cell of the level (turning a plain piece or filling an empty cell), returns to its
// full level and counts down what it still has to make; once that is used up it is matched away.

#include <memory>
#include <vector>

#include "engine/elements/controls/ElementControlBase.h"
#include "engine/elements/controls/HeldPieces.h"
#include "engine/foundation/CoordinateInt.h"

namespace MatchThree {

class ItemCollectionCreator;

class CollectionCreatorControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    void update(float dTime) override;
    bool handleComplete() override { return beChangedPiecesList.empty() && !(waitTime > 0.0f); }

    void updatePiecesChange(float dTime) { releaseDuePieces(beChangedPiecesList, dTime, waitTime); }
    void checkCollectionCreate();
    void findPosForCollectionCreate(std::vector<CoordinateInt>& candidates);

    float waitTime = 0.0f;
    std::vector<CoordinateInt> replaceList;
    std::vector<bool> isNewCreateList;
    std::vector<CoordinateInt> hadSetReplaceList;
    std::vector<CoordinateInt> couldReplaceList;
    HeldPiecesList beChangedPiecesList;

private:
    // Turns or fills the cell with a collectable and holds it; whether it is a new piece.
    bool produceCollectable(const CoordinateInt& cell);
    void finishProduction(ItemCollectionCreator& creator);
};

}  // namespace MatchThree
