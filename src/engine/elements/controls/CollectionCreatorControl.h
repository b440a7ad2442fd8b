#pragma once
// Collectible creators: a creator hit down to level 1 makes one collectable on a random free
// creation cell of the level (turning a plain piece or filling an empty cell), returns to its
// full level and counts down what it still has to make; once that is used up it is matched away.

#include <memory>
#include <vector>

#include "engine/elements/controls/ElementControlBase.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/elements/controls/HeldPieces.h"
#include "engine/foundation/CoordinateInt.h"

namespace MatchThree {

class ItemCollectionCreator;

class CollectionCreatorControl : public ElementControlBase {
public:
    static constexpr WatchedRecord kWatched[] = {WatchedRecord(Ele_CollectionCreator)};

    explicit CollectionCreatorControl(std::shared_ptr<MatchDataPool> _level) : ElementControlBase(std::move(_level), kWatched) {}

    void update(float dTime) override;
    bool handleComplete() override { return beChangedPiecesList.empty() && !(waitTime > 0.0f); }
    bool mayRest() const override { return beChangedPiecesList.empty() && !(waitTime > 0.0f) && !anyRecorded(*level, kWatched); }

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
