#pragma once
// Eggs: an egg broken open by hits hatches, turning up to the level's egg count of plain pieces
// of the zone into colour-B pieces that stay held for a while, and returns to its full level.
// Hatching runs every frame of the matching phase or once at the end of a turn, by the setting.

#include <memory>
#include <vector>

#include "engine/elements/controls/ElementControlBase.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/elements/controls/HeldPieces.h"

namespace MatchThree {

class Pieces;

class EggControl : public ElementControlBase {
public:
    static constexpr WatchedRecord kWatched[] = {WatchedRecord(Ele_Egg)};

    explicit EggControl(std::shared_ptr<MatchDataPool> _level) : ElementControlBase(std::move(_level), kWatched) {}

    void update(float dTime) override;
    bool handleComplete() override { return broodPiecesList.empty() && !(waitTime > 0.0f); }
    bool mayRest() const override { return broodPiecesList.empty() && !(waitTime > 0.0f) && !anyRecorded(*level, kWatched); }

    // Hatches every egg that may; whether any hatched.
    bool checkEggBrood();
    void findPiecesForEggBrood(std::vector<std::shared_ptr<Pieces>>& candidates);

    float waitTime = 0.0f;
    std::vector<std::shared_ptr<Pieces>> replaceList;
    std::vector<std::shared_ptr<Pieces>> hadSetReplaceList;
    std::vector<std::shared_ptr<Pieces>> couldReplaceList;
    HeldPiecesList broodPiecesList;
};

}  // namespace MatchThree
