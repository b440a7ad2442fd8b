#pragma once
// The end-of-turn scheme of the controls whose elements grow by themselves between moves
// (chocolate, marshmallow, lamps): a growth runs once at the end of every turn that used a step,
// and at once when a second step is used before that check. Each growth holds the turn for its
// animation time and keeps the grown element immune to hits until that time has passed.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/elements/kinds/ElementEnums.h"
#include "engine/elements/controls/ElementControlBase.h"
#include "engine/foundation/CoordinateInt.h"

namespace MatchThree {

class BlockBase;
class ItemBase;

class GrowthControlBase : public ElementControlBase {
public:
    // Rests while nothing waits, grows or is flagged: only its own operations start a growth.
    explicit GrowthControlBase(std::shared_ptr<MatchDataPool> _level) : ElementControlBase(std::move(_level), {}) {}

    void happenConsumeStep() override;
    // Most frames nothing waits, grows or is flagged, and the frame has nothing to do: that is
    // checked here, before the frame's work is called.
    void update(float dTime) override {
        if (waitTime > 0.0f || !growingList.empty() || anyGrowthFlagged()) advanceGrowths(dTime);
    }
    bool handleComplete() override;
    bool mayRest() const override { return !(waitTime > 0.0f) && growingList.empty() && !anyGrowthFlagged(); }
    bool afterHandleComplete() override;

    // Raises the wait to the given time when that is longer.
    void setDiffusionWaitTime(float NTime);

    // Steps used since the last end-of-turn check.
    int32_t usedStep = 0;
    // Holds the turn while above 0.
    float waitTime = 0.0f;

    struct GrowingEntry {
        std::shared_ptr<BlockBase> element;
        float remainTime;
    };
    // Grown elements with the rest of their animation time.
    std::vector<GrowingEntry> growingList;

protected:
    // One frame of the waits and growths under way, and the flagged growths.
    void advanceGrowths(float dTime);
    // The turn's growth is due unless one of the kind was hit or created during it; the check
    // consumes both marks either way.
    static bool growthDue(bool& hadMatched, int32_t& createdNum);
    // Raises the growth flags the turn calls for.
    virtual void checkNeedGrowth() = 0;
    virtual bool anyGrowthFlagged() const = 0;
    // Runs every flagged growth and clears its flag; true when any acted.
    virtual bool runFlaggedGrowths() = 0;
    // An element whose animation time is over becomes hittable again.
    virtual void finishGrowing(BlockBase& element);

    // Creates the kind at level 1 on the cell, immune and growing for the given time.
    std::shared_ptr<ItemBase> growElement(MyElement kind, const CoordinateInt& cell, float growTime);
    // Keeps an element that grew in place immune and growing for the given time.
    void startGrowing(const std::shared_ptr<BlockBase>& element, float growTime);
    // Whether the element's cell lies in the match zone and is not under a curtain.
    bool isInPlay(const BlockBase& element) const;
    // The first source cell among the 4-neighbours of the cell (in the match zone, up, down,
    // left, right), or none.
    const CoordinateInt* firstSourceNeighbour(const CoordinateInt& cell, const std::vector<CoordinateInt>& sources) const;
};

// The growing flag of the kinds that animate a growth; other kinds have none.
void setElementGrowing(BlockBase& element, bool growing);

}  // namespace MatchThree
