#pragma once
// Mushrooms: worn down to level 1 they stay; once no mushroom of the match zone is above level 1
// (or recovering), all of them match together.

#include <memory>
#include <vector>

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {

class ItemMushroom;

class MushroomControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    void update(float dTime) override;
    bool handleComplete() override { return waitTime <= 0.0f; }
    bool afterHandleComplete() override { return checkMushroomWholeMatch(); }

    bool checkMushroomWholeMatch();

    // Empty between checks.
    std::vector<std::shared_ptr<ItemMushroom>> wholeMatchList;
    // Holds the turn while above 0.
    float waitTime = 0.0f;
};

}  // namespace MatchThree
