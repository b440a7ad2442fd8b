#pragma once
// Collectables leaving the board: a collectable standing idle on an exit cell that nothing
// blocks is marked, then taken off in the next frame and counted out of the collectables on the
// board; in levels without collectible creators the refill is told how many new collectables
// must drop to keep the level's minimum on the board.

#include <memory>
#include <vector>

#include "engine/elements/kinds/ElementEnums.h"
#include "engine/elements/controls/ElementControlBase.h"
#include "engine/elements/controls/ElementRecordView.h"

namespace MatchThree {

class Pieces;

class CollectPiecesControl : public ElementControlBase {
public:
    static constexpr WatchedRecord kCollectedKinds[] = {WatchedRecord(Ele_CollectA), WatchedRecord(Ele_CollectB)};

    explicit CollectPiecesControl(std::shared_ptr<MatchDataPool> _level)
        : ElementControlBase(std::move(_level), kCollectedKinds) {}

    // The drop control runs earlier in the frame: what it moved is checked here too, so an exit
    // works whichever drop model moves the pieces (a piece marked now leaves in the next frame).
    void update(float) override {
        if (!willBeCollectedPiecesList.empty() || !handleCollectedPiecesList.empty()) handleCollect();
        checkCollect();
    }
    bool handleComplete() override { return willBeCollectedPiecesList.empty() && handleCollectedPiecesList.empty(); }
    bool mayRest() const override {
        return willBeCollectedPiecesList.empty() && handleCollectedPiecesList.empty() && !anyRecorded(*level, kCollectedKinds);
    }

    // Marks the collectables standing on an exit; the drop controls call it after pieces moved.
    void checkCollect();
    void handleCollect();

    std::vector<std::shared_ptr<Pieces>> willBeCollectedPiecesList;
    std::vector<std::shared_ptr<Pieces>> handleCollectedPiecesList;

private:
    // Where checkCollect last found no collectable on record.
    EmptyRecordsMark collectablesEmpty;

    bool couldBeCollected(const Pieces& pieces);
    // Keeps the level's minimum of collectables on the board, never more than the missions need.
    void updateNeedCreateCollectNum();
};

}  // namespace MatchThree
