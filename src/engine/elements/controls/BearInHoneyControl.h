#pragma once
// Honey bears: placed at random under honey before the starting board is built, collected in the
// frame the honey over them is worn down to 0, and, once the missions are complete or the view
// is about to move on, the remaining honey of the zone can be cleared at one stroke.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/elements/controls/ElementControlBase.h"
#include "engine/elements/controls/ElementRecordView.h"

namespace MatchThree {

class ItemBearInHoney;
class ItemHoney;

class BearInHoneyControl : public ElementControlBase {
public:
    static constexpr WatchedRecord kWatched[] = {WatchedRecord(Ele_BearInHoney)};

    explicit BearInHoneyControl(std::shared_ptr<MatchDataPool> _level) : ElementControlBase(std::move(_level), kWatched) {}

    void readyBeforeInitChessBoard() override { randomCreateHoneyBear(); }
    void update(float dTime) override;
    bool handleComplete() override;
    bool mayRest() const override { return !(honeyAutoMatchWaitTime > 0.0001f) && !anyRecorded(*level, kWatched); }

    // The clearing stroke; whether it struck any honey.
    bool strikeHoneyAutoMatch();

    void randomCreateHoneyBear();
    void randomCreateHoneyBearWithCount(int32_t count);
    void checkBearCollect();

    std::vector<std::shared_ptr<ItemHoney>> recordAutoMatchHoneyList;
    float honeyAutoMatchWaitTime = 0.0f;

private:
    // The bear's cell holds honey worn down to 0 over it.
    bool isFreed(const ItemBearInHoney& bear);
    // A honey cell that may receive a new bear.
    bool couldHoldNewBear(const ItemHoney& honey);
};

}  // namespace MatchThree
