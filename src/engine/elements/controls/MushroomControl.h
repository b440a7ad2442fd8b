#pragma once
// Mushrooms: worn down to level 1 they stay; once no mushroom of the match zone is above level 1
// (or recovering), all of them match together.

#include <memory>
#include <vector>

#include "engine/elements/controls/ElementControlBase.h"
#include "engine/elements/controls/ElementRecordView.h"

namespace MatchThree {

class ItemMushroom;

class MushroomControl : public ElementControlBase {
public:
    static constexpr WatchedRecord kWatched[] = {WatchedRecord(Ele_Mushroom)};

    explicit MushroomControl(std::shared_ptr<MatchDataPool> _level) : ElementControlBase(std::move(_level), kWatched) {}

    void update(float dTime) override;
    bool handleComplete() override { return waitTime <= 0.0f; }
    // No wait to count down, and no mushroom for a check to find.
    bool mayRest() const override { return !(waitTime > 0.0f) && !anyRecorded(*level, kWatched); }
    bool afterHandleComplete() override { return checkMushroomWholeMatch(); }

    bool checkMushroomWholeMatch();

    // Empty between checks.
    std::vector<std::shared_ptr<ItemMushroom>> wholeMatchList;
    // Holds the turn while above 0.
    float waitTime = 0.0f;
};

}  // namespace MatchThree
