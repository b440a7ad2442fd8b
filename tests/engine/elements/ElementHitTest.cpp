/*
 * Fires scripted hits at single elements and compares the level, match state and recovery state
 * left at the end. A table row supplies a factory, a sequence of hits and the expected outcome;
 * the loop builds the element, sends the hits through the engine's entry in order and lets frames
 * pass where a row asks for it. The hits of one row share one element, so a recovery or latch
 * started by an earlier hit decides what a later one does. Two further tests call the level
 * decrease directly at level 0 and change the snow settings under a wood box.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ElementTestSupport.h"
#include "engine/elements/kinds/ItemBearBottomIce.h"
#include "engine/elements/kinds/ItemBlackCandy.h"
#include "engine/elements/kinds/ItemCupHolder.h"
#include "engine/elements/kinds/ItemEgg.h"
#include "engine/elements/kinds/ItemFly.h"
#include "engine/elements/kinds/ItemHoney.h"
#include "engine/elements/kinds/ItemIceBox.h"
#include "engine/elements/kinds/ItemIceCake.h"
#include "engine/elements/kinds/ItemLamp.h"
#include "engine/elements/kinds/ItemMagicBox.h"
#include "engine/elements/kinds/ItemMagicStone.h"
#include "engine/elements/kinds/ItemMailBox.h"
#include "engine/elements/kinds/ItemMarshmallowLump.h"
#include "engine/elements/kinds/ItemMushroom.h"
#include "engine/elements/kinds/ItemPoppingCandy.h"
#include "engine/elements/kinds/ItemRocketShell.h"
#include "engine/elements/kinds/ItemSnowCake.h"
#include "engine/elements/kinds/ItemWoodBox.h"
#include "engine/foundation/MatchConfig.h"

using namespace MatchThree;
using namespace MatchThree::test;

namespace {

// A hit through the engine's entry; `wait` seconds of frames pass before the next hit.
struct Hit {
    // The cause decides how much a hit takes: against a snow cake MatchType_Bomb takes one level,
    // while MatchType_StepToEffect and MatchType_Drill empty it.
    MatchTypeEnum type;
    bool accepted;
    // Passes after the hit, not before it. At 0 no frame runs, so the next hit or the final checks
    // meet the element with its recovery still running.
    float wait = 0.0f;
    MatchWayEnum way = MatchWay_Normal;
};

// The three expected values describe the element after the last hit and its wait. A row that
// expects MatchRecover_Ing must therefore leave the last wait at 0, or the recovery would have run
// out.
struct HitCase {
    const char* name;
    std::function<std::shared_ptr<ItemBase>()> make;
    std::vector<Hit> hits;
    int32_t level;
    MatchState matchState;
    MatchRecoverState recoverState;
    // Further expectations on the element after the hits.
    std::function<void(ItemBase&)> check = nullptr;
};

// Gives a check access to the fields of the concrete kind. The cast is to a reference, so a wrong
// Kind throws std::bad_cast and fails the test instead of yielding a null pointer.
template <typename Kind>
Kind& as(ItemBase& item) {
    return dynamic_cast<Kind&>(item);
}

const float kLong = 10.0f;  // longer than any element time

// Elements are built by lambdas, so nothing is created until the loop reaches the row, and
// settings named in a check are read at that moment. Trace of the drill row: the bomb takes the
// snow cake from 3 to 2 and starts its recovery, the drill is accepted all the same and takes it
// to 0; the state becomes MatchState_Matching while MatchRecover_Ing stays, since no frame passed
// in between.
const HitCase kCases[] = {
    {"a hit asking for every level empties a default-rule element without recovery",
     [] { return std::make_shared<ItemSnowCake>(2); }, {{MatchType_StepToEffect, true}}, 0, MatchState_Matching,
     MatchRecover_None,
     [](ItemBase& item) { EXPECT_FLOAT_EQ(item.MatchProcessTime, MatchConfig::Cof_MatchTime_ItemSnowCake); }},
    {"a survivor recovers and the next hit in that time passes it by",
     [] { return std::make_shared<ItemSnowCake>(3); }, {{MatchType_Bomb, true}, {MatchType_Bomb, false}}, 2,
     MatchState_None, MatchRecover_Ing,
     [](ItemBase& item) { EXPECT_FLOAT_EQ(item.MatchRecoverTime, MatchConfig::Cof_MatchTime_ItemSnowCake); }},
    {"a drill strike ignores the recovery and takes every level", [] { return std::make_shared<ItemSnowCake>(3); },
     {{MatchType_Bomb, true}, {MatchType_Drill, true}}, 0, MatchState_Matching, MatchRecover_Ing},
    {"after the recovery the element takes hits again", [] { return std::make_shared<ItemSnowCake>(3); },
     {{MatchType_Bomb, true, kLong}, {MatchType_Bomb, true}}, 1, MatchState_None, MatchRecover_Ing},
    {"a kind without recover time can be hit again at once", [] { return std::make_shared<ItemIceBox>(3); },
     {{MatchType_Bomb, true}, {MatchType_Bomb, true}}, 1, MatchState_None, MatchRecover_None},
    {"an automatic hit on a Top element takes every level", [] { return std::make_shared<ItemHoney>(3); },
     {{MatchType_Bomb, true, 0.0f, MatchWay_Auto}}, 0, MatchState_Matching, MatchRecover_None},
    {"ice under a matched piece loses one level and recovers", [] { return std::make_shared<ItemIceCake>(2); },
     {{MatchType_Normal, true}}, 1, MatchState_None, MatchRecover_Ing,
     [](ItemBase& item) { EXPECT_FLOAT_EQ(item.MatchRecoverTime, MatchConfig::Cof_MatchTime_ItemIceCake); }},
    {"popping candy recovers for its own recover time", [] { return std::make_shared<ItemPoppingCandy>(2); },
     {{MatchType_Bomb, true}}, 1, MatchState_None, MatchRecover_Ing,
     [](ItemBase& item) {
         // The snow and ice rows expect their match time here; this kind has a recover setting of
         // its own, so a timing rule seen on one kind must not be assumed for another.
         EXPECT_FLOAT_EQ(item.MatchRecoverTime, MatchConfig::Cof_MatchRecoverTime_PoppingCandy);
     }},
    {"a fly of level 3 keeps its level, is marked to split and refuses the next hit",
     [] { return std::make_shared<ItemFly>(3); }, {{MatchType_Bomb, true}, {MatchType_Bomb, false}}, 3,
     MatchState_None, MatchRecover_None, [](ItemBase& item) { EXPECT_TRUE(as<ItemFly>(item).NeedBreakDown); }},
    {"a fly of level 1 loses one level to any hit and never recovers", [] { return std::make_shared<ItemFly>(1); },
     {{MatchType_StepToEffect, true}}, 0, MatchState_Matching, MatchRecover_None,
     [](ItemBase& item) { EXPECT_FLOAT_EQ(item.MatchProcessTime, MatchConfig::Cof_MatchTime_ItemFly); }},
    {"a marshmallow lump at 0 is matched for no time", [] { return std::make_shared<ItemMarshmallowLump>(1); },
     {{MatchType_Normal, true}}, 0, MatchState_Matching, MatchRecover_None,
     [](ItemBase& item) {
         // One frame at 60 frames per second is enough to finish the match. A process time longer
         // than that frame would leave the state at MatchState_Matching.
         countDown(item, 1.0f / 60.0f);
         EXPECT_EQ(item.MatchState, MatchState_MatchOver);
     }},
    {"a magic box takes one level per hit, latches its strike at 1 and then refuses",
     [] { return std::make_shared<ItemMagicBox>(3); },
     {{MatchType_Bomb, true, kLong}, {MatchType_StepToEffect, true, kLong}, {MatchType_Bomb, true},
      {MatchType_Bomb, false}},
     1, MatchState_None, MatchRecover_None,
     [](ItemBase& item) {
         // The row goes 3 to 2, then 2 to 1 although StepToEffect asks for all levels. The third
         // hit is accepted but takes no level: it moves the box to the waiting state and starts
         // the countdown, and the fourth hit is then refused.
         EXPECT_EQ(as<ItemMagicBox>(item).MagicBoxState, MB_State_WaitStrike);
         EXPECT_FLOAT_EQ(as<ItemMagicBox>(item).CutDownTime, MatchConfig::Cof_MagicBoxWaitStrikeTime);
     }},
    {"a rocket shell at level 1 latches its launch", [] { return std::make_shared<ItemRocketShell>(1, Place_Vertical); },
     {{MatchType_Bomb, true}, {MatchType_Bomb, false}}, 1, MatchState_None, MatchRecover_None,
     [](ItemBase& item) {
         EXPECT_EQ(as<ItemRocketShell>(item).RocketShellState, RS_State_WaitLaunch);
         EXPECT_FLOAT_EQ(as<ItemRocketShell>(item).CutDownTime, MatchConfig::Cof_RocketShellWaitLuanchTime);
     }},
    {"a magic stone goes down to 1, then latches its magic and refuses",
     [] { return std::make_shared<ItemMagicStone>(2, Direction_Top); },
     {{MatchType_Bomb, true, kLong}, {MatchType_Bomb, true, kLong}, {MatchType_Bomb, false}}, 1, MatchState_None,
     MatchRecover_None, [](ItemBase& item) { EXPECT_TRUE(as<ItemMagicStone>(item).NeedShowMagic); }},
    {"a mushroom of level 1 refuses every hit", [] { return std::make_shared<ItemMushroom>(1); },
     {{MatchType_StepToEffect, false}}, 1, MatchState_None, MatchRecover_None},
    {"a mushroom loses exactly one level even to a request for all",
     [] { return std::make_shared<ItemMushroom>(3); }, {{MatchType_StepToEffect, true}}, 2, MatchState_None,
     MatchRecover_Ing},
    {"a cup holder reaches 0 idle and recovering; a further hit is refused",
     [] { return std::make_shared<ItemCupHolder>(1, 4); }, {{MatchType_Bomb, true, kLong}, {MatchType_Bomb, false}},
     0, MatchState_None, MatchRecover_None},
    {"black candy stays idle at 0 for its control", [] { return std::make_shared<ItemBlackCandy>(2); },
     {{MatchType_StepToEffect, true}}, 0, MatchState_None, MatchRecover_None},
    {"an egg keeps level 1 and breaks open instead of reaching 0", [] { return std::make_shared<ItemEgg>(1, 1, 3); },
     {{MatchType_StepToEffect, true}, {MatchType_Bomb, false}}, 1, MatchState_None, MatchRecover_None,
     [](ItemBase& item) { EXPECT_TRUE(as<ItemEgg>(item).NeedBrood); }},
    {"a frozen egg refuses hits",
     [] {
         auto egg = std::make_shared<ItemEgg>(1, 1, 3);
         egg->FreezeRound = 2;
         return egg;
     },
     {{MatchType_Bomb, false}}, 3, MatchState_None, MatchRecover_None},
    {"a mail box counts every hit and keeps its level", [] { return std::make_shared<ItemMailBox>(2); },
     {{MatchType_Bomb, true, kLong}, {MatchType_StepToEffect, true, kLong}, {MatchType_Bomb, true}}, 2,
     MatchState_None, MatchRecover_Ing},
    {"a closed mail box refuses hits",
     [] {
         auto box = std::make_shared<ItemMailBox>(2);
         box->IsClosed = true;
         return box;
     },
     {{MatchType_Bomb, false}}, 2, MatchState_None, MatchRecover_None},
    {"a lamp left lit waits an extra turn end", [] { return std::make_shared<ItemLamp>(2); },
     {{MatchType_Bomb, true}}, 1, MatchState_None, MatchRecover_Ing,
     [](ItemBase& item) { EXPECT_EQ(as<ItemLamp>(item).RecoverCountDown, 2); }},
    {"a lamp put out is matched", [] { return std::make_shared<ItemLamp>(1); }, {{MatchType_Bomb, true}}, 0,
     MatchState_Matching, MatchRecover_None,
     [](ItemBase& item) { EXPECT_EQ(as<ItemLamp>(item).RecoverCountDown, ItemLampRecoverCountDownDefault); }},
    {"a bear under ice is only found by its first hit", [] { return std::make_shared<ItemBearBottomIce>(2); },
     {{MatchType_Bomb, true}, {MatchType_Bomb, false}}, 2, MatchState_None, MatchRecover_None,
     [](ItemBase& item) { EXPECT_TRUE(as<ItemBearBottomIce>(item).beFound); }},
};

}  // namespace

TEST(ElementHit, LevelsRecoveryAndRefusals) {
    for (const HitCase& c : kCases) {
        // EXPECT rather than ASSERT lets the remaining hits and rows run after a failure, and this
        // trace adds the row's name to the message.
        SCOPED_TRACE(c.name);
        auto item = c.make();
        for (const Hit& hit : c.hits) {
            EXPECT_EQ(hitThroughEntry(*item, cause(hit.type, hit.way)), hit.accepted) << "hit " << hit.type;
            if (hit.wait > 0.0f) countDown(*item, hit.wait);
        }
        EXPECT_EQ(item->ItemLevel(), c.level);
        EXPECT_EQ(item->MatchState, c.matchState);
        EXPECT_EQ(item->MatchRecoverState, c.recoverState);
        if (c.check) c.check(*item);
    }
}

// No kind takes a level below 0, even when asked directly at level 0.
TEST(ElementHit, NoHitAtLevelZeroTakesEffect) {
    std::vector<std::shared_ptr<ItemBase>> items{
        std::make_shared<ItemSnowCake>(0),    std::make_shared<ItemFly>(0),        std::make_shared<ItemLamp>(0),
        std::make_shared<ItemBlackCandy>(0),  std::make_shared<ItemCupHolder>(0, 1), std::make_shared<ItemMagicBox>(0),
        std::make_shared<ItemMagicStone>(0, Direction_Top), std::make_shared<ItemRocketShell>(0, Place_None)};
    for (const auto& item : items) {
        SCOPED_TRACE(item->ItemType);
        // Calls the decrease directly, so the result rests on the element's own level check and
        // not on a refusal made earlier by the entry.
        EXPECT_FALSE(item->itemMatchDecreaseLevel(1, cause(MatchType_Bomb)));
        EXPECT_EQ(item->ItemLevel(), 0);
    }
}

// The wood box has no settings of its own: it follows the snow's, read when they are used.
TEST(ElementHit, WoodBoxFollowsTheSnowSettings) {
    ScopedSetting time(MatchConfig::Cof_MatchTime_ItemSnowCake, 0.7f);
    ScopedSetting score(MatchConfig::Cof_Score_ItemSnowCake, 321);
    // Level 2 leaves one level after the bomb, so the box survives and starts the recovery whose
    // time is checked.
    auto box = std::make_shared<ItemWoodBox>(2);
    EXPECT_EQ(box->MatchBaseScore, 321);
    // Changed after the box was built: expecting 0.9 and not 0.7 proves that the time is read at
    // the hit and not stored by the constructor.
    MatchConfig::Cof_MatchTime_ItemSnowCake = 0.9f;
    EXPECT_TRUE(hitThroughEntry(*box, cause(MatchType_Bomb)));
    EXPECT_FLOAT_EQ(box->MatchRecoverTime, 0.9f);
}
