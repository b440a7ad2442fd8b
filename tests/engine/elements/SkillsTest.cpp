// The skill manager's charge, launch and progress, and each skill's targets on a fixed board.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>
#include <limits>

#include "BattleTestSupport.h"
#include "ElementTestSupport.h"
#include "engine/TestSupport.h"
#include "engine/elements/kinds/ItemColourStone.h"
#include "engine/elements/kinds/ItemEgg.h"
#include "engine/elements/kinds/ItemHoney.h"
#include "engine/elements/kinds/ItemFence.h"
#include "engine/elements/kinds/ItemHardStone.h"
#include "engine/elements/kinds/ItemJam.h"
#include "engine/elements/kinds/ItemLamp.h"
#include "engine/elements/kinds/ItemMushroom.h"
#include "engine/elements/kinds/ItemSnowCake.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/elements/controls/SkillManager.h"
#include "engine/elements/skills/SkillHandlerAffectItem.h"
#include "engine/elements/skills/SkillHandlerCreateEffect.h"
#include "engine/elements/skills/SkillHandlerCreateItem.h"
#include "engine/elements/skills/SkillHandlerStealPieces.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDefine.h"
#include "engine/foundation/messages/SkillMessages.h"
#include "engine/turn/MatchChain.h"

using namespace MatchThree;
using namespace MatchThree::test;

namespace {

// Keeps the posting order and passes over messages of other classes, so a test can compare the
// values by index.
std::vector<float> progressOf(const MessageLog& log) {
    std::vector<float> values;
    for (const auto& message : log.messages)
        if (auto progress = std::dynamic_pointer_cast<MsgUpdateSKillProgress>(message)) values.push_back(progress->progress);
    return values;
}

// Launches the manager's skills as the director does at the end of a turn.
float launch(SkillManager& skills) {
    // The start value of -1 is no sensible time, so it shows up in the result if a launch leaves
    // the time unset. EXPECT does not stop the helper, so it still returns after a failed launch.
    float needTime = -1.0f;
    EXPECT_TRUE(skills.skillHandle(needTime));
    return needTime;
}

// The piece is put on no board. The collect charge can be tested with it directly, without playing
// a match.
std::shared_ptr<Pieces> piecesOf(PiecesType type, PiecesEffectType effect = PiecesEffect_None) {
    auto pieces = std::make_shared<Pieces>();
    pieces->PiecesType = type;
    pieces->changePiecesEffect(effect);
    return pieces;
}

}  // namespace

// A charge of 3 moves reports 1/3, 2/3 and 1 as the moves are spent, then 0 at the launch, which
// makes exactly four messages.
TEST(SkillManager, MoveChargeReportsProgressAndTheLaunchResetsIt) {
    onFreshThread([] {
        auto pool = poolOfSize(9, 9);
        SkillManager skills(pool);
        skills.increaseSkillHandlerVine(3, 1);
        MessageLog log({Msg_UpdateSkillProgress});
        float needTime = 0.0f;
        for (int move = 0; move < 3; ++move) {
            // Asking before the charge is full must return false and must not post progress
            // either, or the count of four below would not hold.
            EXPECT_FALSE(skills.skillHandle(needTime));
            skills.happenConsumeStep();
        }
        launch(skills);
        const auto values = progressOf(log);
        ASSERT_EQ(values.size(), 4u);
        EXPECT_FLOAT_EQ(values[0], 1.0f / 3.0f);
        EXPECT_FLOAT_EQ(values[1], 2.0f / 3.0f);
        EXPECT_FLOAT_EQ(values[2], 1.0f);
        EXPECT_FLOAT_EQ(values[3], 0.0f);
        EXPECT_TRUE(pool->SkillStrikedThisRound);
    });
}

// With a charge of 1, two moves bring the remaining count to 1 - 2 = -1 and the progress above 1.
// The launch sets the count back to the full 1, so the extra move shortens nothing in the next
// charge.
TEST(SkillManager, MovesSpentPastTheChargeAreLostAtTheLaunch) {
    onFreshThread([] {
        auto pool = poolOfSize(9, 9);
        SkillManager skills(pool);
        auto* vine = skills.increaseSkillHandlerVine(1, 1);
        skills.happenConsumeStep();
        skills.happenConsumeStep();
        EXPECT_EQ(vine->RemainHandleStep(), -1);
        EXPECT_GT(skills.getSkillProgress(), 1.0f);
        launch(skills);
        EXPECT_EQ(vine->RemainHandleStep(), 1);
    });
}

// A count of 0 would be the divisor of the progress. The progress is reported as a full 1 instead,
// for a move-charged skill and a collect-charged one alike.
TEST(SkillManager, ZeroCountsLaunchAtEveryCheckWithAFiniteProgress) {
    onFreshThread([] {
        auto pool = poolOfSize(9, 9);
        SkillManager skills(pool);
        skills.increaseSkillHandlerVine(0, 1);
        skills.increaseSkillHandlerCreateBombEffect(PiecesType_B, 0);
        EXPECT_TRUE(std::isfinite(skills.getSkillProgress()));
        EXPECT_FLOAT_EQ(skills.getSkillProgress(), 1.0f);
        // Spending a move after each launch pushes the remaining count of the move-charged skill
        // beyond its charge of 0, and the progress must stay finite there too.
        for (int turn = 0; turn < 3; ++turn) {
            launch(skills);
            skills.happenConsumeStep();
            EXPECT_TRUE(std::isfinite(skills.getSkillProgress()));
        }
    });
}

// Of the seven B and C pieces offered, four count: the plain B ones. The gift piece of colour B,
// the C piece and the resisted B piece in the chain add nothing.
TEST(SkillManager, CollectChargeCountsItsColourOnly) {
    onFreshThread([] {
        auto pool = poolOfSize(9, 9);
        SkillManager skills(pool);
        skills.increaseSkillHandlerVine(5, 1);
        auto* bomb = skills.increaseSkillHandlerCreateBombEffect(PiecesType_B, 10);
        for (int i = 0; i < 4; ++i) skills.completePiecesCollect(piecesOf(PiecesType_B));
        skills.completePiecesCollect(piecesOf(PiecesType_B, PiecesEffect_Gift));
        skills.completePiecesCollect(piecesOf(PiecesType_C));
        auto chain = std::make_shared<MatchChain>();
        auto resisted = piecesOf(PiecesType_B);
        // The flag is set before the piece joins the chain. It alone separates this piece from the
        // four that counted, as colour and effect are the same.
        resisted->ChainMatchBeResist = true;
        chain->addPieces(resisted);
        skills.completePiecesCollectWithChain(*chain);
        EXPECT_EQ(bomb->HadCollectPiecesCount(), 4);
        // For a collect-charged skill the value is the share still to be collected: (10 - 4) / 10
        // = 0.6. It falls as pieces come in, unlike the move charge, which rises.
        EXPECT_FLOAT_EQ(bomb->getSkillProgress(), 0.6f);
        EXPECT_EQ(skills.getPiecesCollectCount(), 0) << "the first handler is move-charged";
        // A progress set from outside is held to the needed number, so 25 becomes 10. Pieces
        // collected after that do not push the count past 10 either.
        skills.setCollectProgress(25);
        EXPECT_EQ(bomb->HadCollectPiecesCount(), 10);
        for (int i = 0; i < 3; ++i) skills.completePiecesCollect(piecesOf(PiecesType_B));
        EXPECT_EQ(bomb->HadCollectPiecesCount(), 10);
    });
}

// With no handlers the calls return false and leave the caller's time alone. The 5 put in
// beforehand must come back unchanged, so callers may pass a time that already holds a value.
TEST(SkillManager, WithoutSkillsNothingLaunchesOrReports) {
    onFreshThread([] {
        auto pool = poolOfSize(9, 9);
        SkillManager skills(pool);
        MessageLog log({Msg_UpdateSkillProgress});
        float needTime = 5.0f;
        EXPECT_FALSE(skills.skillHandle(needTime));
        EXPECT_FALSE(skills.skillRestore(needTime));
        EXPECT_FLOAT_EQ(needTime, 5.0f);
        skills.happenConsumeStep();
        EXPECT_TRUE(log.messages.empty());
        EXPECT_EQ(skills.getPiecesCollectCount(), 0);
    });
}

// On an empty board there is no piece to turn into chocolate. The launch still returns true, posts
// its message with success false and marks the round as struck, so the charge is spent and only
// the waiting time differs.
TEST(SkillHandlers, ALaunchWithoutTargetsStillCountsWithTheFailureTime) {
    onFreshThread([] {
        auto pool = boardOf({"...", "...", "..."});
        SkillManager skills(pool);
        skills.increaseSkillHandlerChocolate(1, 3);
        skills.happenConsumeStep();
        MessageLog log({Msg_SkillChocolateCreateHandle});
        EXPECT_FLOAT_EQ(launch(skills), MatchConfig::Cof_Time_Skill_Failed);
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_FALSE(log.last<MsgSkillChocolateCreate>()->success);
        EXPECT_TRUE(pool->SkillStrikedThisRound);
    });
}

// The board has two plain pieces, the capital A and B, and six specials in lower case. With three
// asked for, both plain ones go first and one special makes up the number.
TEST(SkillHandlers, ChocolateTakesPlainPiecesFirstAndDeletesThemAfterTheMessage) {
    onFreshThread([] {
        auto pool = boardOf({"Aabc", "dBaa", "...."});
        SkillHandlerChocolate chocolate(pool, 0, 3);
        MessageLog log({Msg_SkillChocolateCreateHandle});
        float needTime = 0.0f;
        ASSERT_TRUE(chocolate.skillHandle(needTime));
        const auto message = log.last<MsgSkillChocolateCreate>();
        ASSERT_TRUE(message);
        EXPECT_EQ(message->createdChocoalteList.size(), 3u);
        ASSERT_EQ(message->deletePiecesList.size(), 3u);
        const auto plainCount = std::count_if(message->deletePiecesList.begin(), message->deletePiecesList.end(),
                                              [](const auto& p) { return p->isEffectNone(); });
        EXPECT_EQ(plainCount, 2);
        // The message still holds the removed pieces, so their own Column and Row tell which cells
        // to look at. Those cells must no longer have a piece once the launch has returned.
        for (const auto& pieces : message->deletePiecesList) EXPECT_FALSE(pool->getPiecesWithPos(pieces->Column, pieces->Row));
        EXPECT_FLOAT_EQ(needTime, MatchConfig::Cof_Time_Skill_ChocolateCreate);
    });
}

// Rows count from the bottom, so the three snow items lie in the empty last line of the text. Of
// the four targets, two are snow that can still rise, and the other two are new snow in the empty
// cells left in row 1.
TEST(SkillHandlers, SnowRaisesFirstThenFillsEmptyCells) {
    onFreshThread([] {
        auto pool = boardOf({"AAA", "A..", "..."});
        std::vector<std::shared_ptr<ItemBase>> existing;
        for (const auto& [c, r, l] : std::vector<std::tuple<int32_t, int32_t, int32_t>>{{0, 0, 1}, {1, 0, 4}, {2, 0, 5}})
            existing.push_back(pool->createElementAtColumnRow(c, r, Ele_Snow, l));
        // The last two arguments are the number of targets, 4, and the levels to add, 2. Level 1
        // becomes 3, level 4 stops at 5 instead of reaching 6, and the snow already at 5 takes up
        // no target.
        SkillHandlerSnow snow(pool, 0, 4, 2);
        MessageLog log({Msg_SkillSnowUpgradeHandle});
        float needTime = 0.0f;
        ASSERT_TRUE(snow.skillHandle(needTime));
        const auto message = log.last<MsgSkillSnowUpgrade>();
        ASSERT_EQ(message->upgradeSnowList.size(), 4u);
        EXPECT_EQ(existing[0]->ItemLevel(), 3);
        EXPECT_EQ(existing[1]->ItemLevel(), 5);
        EXPECT_EQ(existing[2]->ItemLevel(), 5);
        // The raised items come first in the list, but which of the two leads is left open, so
        // they are searched for instead of compared by index.
        std::vector<std::shared_ptr<ItemBase>> raised(message->upgradeSnowList.begin(), message->upgradeSnowList.begin() + 2);
        EXPECT_TRUE(std::find(raised.begin(), raised.end(), existing[0]) != raised.end());
        EXPECT_TRUE(std::find(raised.begin(), raised.end(), existing[1]) != raised.end());
        for (std::size_t i = 2; i < 4; ++i) {
            const auto& created = message->upgradeSnowList[i];
            EXPECT_EQ(created->ItemLevel(), 2);
            EXPECT_EQ(created->Row, 1) << "the empty cells come before the plain pieces";
        }
        // Two empty cells were enough for the two new items, so no piece had to make room.
        EXPECT_TRUE(message->deletePiecesList.empty());
    });
}

TEST(SkillHandlers, UpgradeLevelsOutsideOneToTheCapAreClamped) {
    // A negative level once created honey that never went away; the largest one overflowed.
    for (const int32_t asked : {-3, 0, std::numeric_limits<int32_t>::max()}) {
        SCOPED_TRACE(asked);
        onFreshThread([asked] {
            auto pool = boardOf({"...", "..."});
            auto honey = pool->createElementAtColumnRow(0, 0, Ele_Honey, 2);
            // Two targets on a board with one honey: the existing one is raised and the second is
            // created. Both paths therefore use the level under test.
            SkillHandlerHoney skill(pool, 0, 2, asked);
            MessageLog log({Msg_SkillHoneyUpgradeHandle});
            float needTime = 0.0f;
            ASSERT_TRUE(skill.skillHandle(needTime));
            // A level of -3 or 0 counts as 1, so the honey goes from 2 to 3 and the new one starts
            // at 1. For the largest level, 2 plus the level would overflow, and both end at the
            // cap instead.
            const int32_t expected = asked > 0 ? SkillHandlerUpgradeItem::MaxItemLevel : 3;
            EXPECT_EQ(honey->ItemLevel(), expected);
            const auto message = log.last<MsgSkillHoneyUpgrade>();
            ASSERT_EQ(message->upgradeHoneyList.size(), 2u);
            EXPECT_EQ(message->upgradeHoneyList[1]->ItemLevel(), asked > 0 ? SkillHandlerUpgradeItem::MaxItemLevel : 1);
        });
    }
}

// The handlers are built with a charge of 0 and called directly, without a manager. Each stage
// asks for a number of targets and checks which levels may still rise.
TEST(SkillHandlers, RaisingSkillsKeepToTheirLevelTests) {
    onFreshThread([] {
        auto pool = boardOf({"....", "....", "...."});
        auto mushroomA = pool->createElementAtColumnRow(0, 0, Ele_Mushroom, 1);
        auto mushroomB = pool->createElementAtColumnRow(1, 0, Ele_Mushroom, 1);
        auto mushroomC = pool->createElementAtColumnRow(2, 0, Ele_Mushroom, 2);
        auto stone = pool->createElementAtColumnRow(0, 1, Ele_HardStone, 2);
        auto lampLow = std::dynamic_pointer_cast<ItemLamp>(pool->createElementAtColumnRow(1, 1, Ele_Lamp, 0));
        auto lampHigh = pool->createElementAtColumnRow(2, 1, Ele_Lamp, 2);
        lampLow->RecoverCountDown = 2;
        float needTime = 0.0f;

        // Five targets are asked for, but only mushrooms at level 1 rise. The one at level 2 stays
        // there.
        SkillHandlerMushroom(pool, 0, 5).skillHandle(needTime);
        EXPECT_EQ(mushroomA->ItemLevel(), 2);
        EXPECT_EQ(mushroomB->ItemLevel(), 2);
        EXPECT_EQ(mushroomC->ItemLevel(), 2);

        // The log is opened after the mushroom launch and takes two message types, so index 0 is
        // the hard stone message and index 1 the lamp message. Changing the order of the launches
        // below would break these indices.
        MessageLog log({Msg_SkillHardStoneUpgradeHandle, Msg_SkillLampUpgradeHandle});
        SkillHandlerHardStone(pool, 0, 3).skillHandle(needTime);
        EXPECT_EQ(stone->ItemLevel(), 5);
        // Only one stone was placed on the board, so the other two of the three entries are newly
        // made stones.
        EXPECT_EQ(std::dynamic_pointer_cast<MsgSkillHardStoneUpgrade>(log.messages[0])->upgradeHardStoneList.size(), 3u);

        // The lamp at level 0 rises to 1, its recovery count drops from 2 to 1 and it is no longer
        // locked for matching. The lamp at level 2 is passed over, so the list has one entry
        // although five were asked for.
        SkillHandlerLamp(pool, 0, 5).skillHandle(needTime);
        EXPECT_EQ(lampLow->ItemLevel(), 1);
        EXPECT_EQ(lampLow->RecoverCountDown, 1);
        EXPECT_FALSE(lampLow->isBeMatchLocked());
        EXPECT_EQ(lampHigh->ItemLevel(), 2);
        EXPECT_EQ(std::dynamic_pointer_cast<MsgSkillLampUpgrade>(log.messages[1])->upgradeLampList.size(), 1u);
    });
}

// Creating a fence also adds an entry to the pool's fence records. The repair compares these with
// the fences still standing, so it has nothing to do until one is gone.
TEST(SkillHandlers, FenceRepairRebuildsBrokenFencesOnTheirRecordedSide) {
    onFreshThread([] {
        auto pool = boardOf({"...", "...", "..."});
        auto fence = pool->createElementAtColumnRow(1, 1, Ele_Fence, 1, FencePos_Left, 0);
        ASSERT_EQ(pool->fenceRecordList.size(), 1u);
        SkillHandlerFence repair(pool, 0, 2);
        MessageLog log({Msg_SkillRepairFence});
        float needTime = 0.0f;
        repair.skillHandle(needTime);
        EXPECT_FALSE(log.last<MsgSkillRepairFence>()->success) << "every fence still stands";

        // Breaking the fence takes two steps here: it leaves its cell and then the pool's element
        // records. The entry in fenceRecordList stays, and it is what tells the repair the cell
        // and the side.
        pool->_items(1, 1)->removeItem(fence);
        pool->removeElementRecord(fence);
        repair.skillHandle(needTime);
        const auto message = log.last<MsgSkillRepairFence>();
        ASSERT_EQ(message->repairedFenceList.size(), 1u);
        EXPECT_EQ(message->repairedFenceList[0]->DirectionType, MatchDefine::CoorDirection_Left);
        EXPECT_TRUE(pool->_items(1, 1)->isHaveItemFence(MatchDefine::CoorDirection_Left));
        // The rebuilt fence reuses the existing entry. A second one for the same side would make
        // later repairs count the fence twice.
        EXPECT_EQ(pool->fenceRecordList.size(), 1u);
    });
}

// A freeze of 2 is stored as 3, one more than asked. Each restore takes one off and posts a
// message, giving 2, 1 and 0, and a fourth restore finds nothing frozen, returns false and posts
// nothing.
TEST(SkillHandlers, FrozenEggsThawOneTurnAtATime) {
    onFreshThread([] {
        auto pool = boardOf({"...", "...", "..."});
        auto egg = std::dynamic_pointer_cast<ItemEgg>(pool->createElementAtColumnRow(1, 1, Ele_Egg, 3));
        SkillManager skills(pool);
        skills.increaseSkillHandlerEgg(0, 1, 2);
        MessageLog log({Msg_RestoreFreezeEgg});
        launch(skills);
        EXPECT_EQ(egg->FreezeRound, 3);
        float needTime = 0.0f;
        for (int32_t expected : {2, 1, 0}) {
            EXPECT_TRUE(skills.skillRestore(needTime));
            EXPECT_EQ(egg->FreezeRound, expected);
        }
        EXPECT_FALSE(skills.skillRestore(needTime));
        EXPECT_EQ(log.messages.size(), 3u);
        // Freezing an egg that is still frozen sets the count anew: 1 becomes 3, not 1 + 3 = 4.
        egg->FreezeRound = 1;
        launch(skills);
        EXPECT_EQ(egg->FreezeRound, 3);
    });
    // Freeze counts outside what a turn count can hold are clamped: at least one turn, no overflow.
    for (const auto& [asked, frozen] : {std::pair{-5, 1}, {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()}}) {
        // Adding one without a limit would turn -5 into -4, which is no turn count, and would
        // overflow on the largest value. The egg is expected to hold 1 and the largest value
        // instead.
        onFreshThread([asked, frozen] {
            auto pool = boardOf({"...", "...", "..."});
            auto egg = std::dynamic_pointer_cast<ItemEgg>(pool->createElementAtColumnRow(1, 1, Ele_Egg, 3));
            SkillManager skills(pool);
            skills.increaseSkillHandlerEgg(0, 1, asked);
            launch(skills);
            EXPECT_EQ(egg->FreezeRound, frozen) << asked;
        });
    }
}

// Both colours have a mission, but the one for B has reached its target of 5, so only A is still
// needed. Five pieces are asked for and two are found, as the many B pieces must not fill up the
// number.
TEST(SkillHandlers, StealTakesOnlyColoursOfOpenMissions) {
    onFreshThread([] {
        // Specials keep their colour, so a special of a needed colour can be stolen.
        ScopedSetting<int32_t> keepColour(MatchConfig::Cof_EffectWithColor, 1);
        auto pool = boardOf({"BBB", "aBB", "BBA"});
        pool->missionTargetList.insert_or_assign(Mission_ColorA, 5);
        pool->missionTargetList.insert_or_assign(Mission_ColorB, 5);
        pool->missionProgressList.insert_or_assign(Mission_ColorB, 5);
        SkillHandlerStealPieces steal(pool, 0, 5);
        MessageLog log({Msg_SkillStealPieces});
        float needTime = 0.0f;
        steal.skillHandle(needTime);
        const auto stolen = log.last<MsgSkillStealPieces>()->stealPiecesList;
        ASSERT_EQ(stolen.size(), 2u) << "the A piece and the A bomb";
        for (const auto& pieces : stolen) {
            EXPECT_EQ(pieces->PiecesType, PiecesType_A);
            // Stolen pieces are marked as matched over, the state the test relies on to see that
            // they are finished with.
            EXPECT_EQ(pieces->MatchState, MatchState_MatchOver);
        }
        // With A at its target as well, no mission is open, and the launch reports failure.
        pool->missionProgressList.insert_or_assign(Mission_ColorA, 5);
        steal.skillHandle(needTime);
        EXPECT_FALSE(log.last<MsgSkillStealPieces>()->success);
    });
}

// A block qualifies only while its jam is strictly less than the mission progress. At progress 3
// the block with three jam is out and those with fewer may be taken; at progress 1 even a single
// jam is too many.
TEST(SkillHandlers, JamWipeOffTakesABlockWithLessJamThanTheProgress) {
    struct Case {
        int32_t progress;
        bool wipes;
    };
    for (const Case& c : {Case{3, true}, Case{1, false}}) {
        // The block is drawn at random among those that qualify, so several seeds are tried. The
        // checks hold for whichever block is drawn, and the seed is printed when one fails.
        for (uint64_t seed = 1; seed <= 8; ++seed) {
            onFreshThread([&] {
                auto pool = boardOf({"AAAA", "AAAA", "AAAA", "AAAA"});
                pool->setChessBoardSeed(seed);
                // The block anchored at (0, 3) holds three jam; the blocks beside it fewer.
                for (const auto& [col, row] : std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {0, 2}, {1, 3}})
                    pool->createElementAtColumnRow(col, row, Ele_Jam, 1);
                pool->missionTargetList.insert_or_assign(Mission_Jam, 16);
                pool->missionProgressList.insert_or_assign(Mission_Jam, c.progress);
                SkillHandlerJam jam(pool, 0);
                MessageLog log({Msg_SkillJamWipeOffHandle});
                float needTime = 0.0f;
                ASSERT_TRUE(jam.skillHandle(needTime));
                // The size is made signed because it is subtracted from signed counts below.
                const auto wiped = static_cast<int32_t>(log.last<MsgSkillJamWipeOff>()->jamWipeOffList.size());
                if (c.wipes) {
                    EXPECT_TRUE(wiped == 1 || wiped == 2) << "seed " << seed << " wiped " << wiped;
                } else {
                    EXPECT_EQ(wiped, 0);
                }
                // Wiped jam is taken off the mission again: progress 3 with one jam wiped leaves
                // 2.
                EXPECT_EQ(*pool->missionProgressList.get(Mission_Jam), c.progress - wiped);
                EXPECT_EQ(pool->getElementCount(Ele_Jam), 3) << "wiped jam only leaves its cell";
                int32_t jamLeft = 0;
                // The cells are counted one by one because the pool's element count stays at 3
                // after a wipe. Only the cells show what has really gone.
                for (int32_t col = 0; col < 4; ++col)
                    for (int32_t row = 0; row < 4; ++row) jamLeft += pool->_items(col, row)->isHaveFixedItem(Ele_Jam) ? 1 : 0;
                EXPECT_EQ(jamLeft, 3 - wiped);
            });
        }
    }
}

// The board has no jam, so no block qualifies although the progress is 4. The launch still returns
// true, with the failure time.
TEST(SkillHandlers, JamWipeOffWithoutAnyQualifyingBlockDrawsNothing) {
    onFreshThread([] {
        auto pool = boardOf({"AAA", "AAA", "AAA"});
        pool->missionTargetList.insert_or_assign(Mission_Jam, 9);
        pool->missionProgressList.insert_or_assign(Mission_Jam, 4);
        SkillHandlerJam jam(pool, 0);
        pool->setChessBoardSeed(5);
        float needTime = 0.0f;
        ASSERT_TRUE(jam.skillHandle(needTime));
        // The number drawn after the launch must equal the first one after seeding again with 5.
        // Had the skill drawn even once, the sequence would have moved on, and later random
        // choices in the level would shift.
        const int32_t next = MatchDataPool::RandomInt(0, 1000);
        pool->setChessBoardSeed(5);
        EXPECT_EQ(next, MatchDataPool::RandomInt(0, 1000));
        EXPECT_FLOAT_EQ(needTime, MatchConfig::Cof_Time_Skill_Failed);
    });
}

// The collectables lie in row 0, below two rows of pieces. A distance of 2 therefore leads from
// row 0 to row 2 in the same column.
TEST(SkillHandlers, CollectableSwapMovesUpItsFallPath) {
    struct Case {
        int32_t distance;
        int32_t maxAffectCount;
        std::size_t swaps;
    };
    // Distance 0 names the collectable itself; a count below 0 allows no swap (and ends).
    for (const Case& c : {Case{0, 1, 0}, Case{2, 1, 1}, Case{2, -1, 0}}) {
        onFreshThread([&] {
            auto pool = boardOf({"ABC", "BCA", "xxx"});
            pool->setTotalMoveLine();
            SkillHandlerSwapCollection swap(pool, 0, c.maxAffectCount, c.distance);
            MessageLog log({Msg_SkillCollectionSwap});
            float needTime = 0.0f;
            swap.skillHandle(needTime);
            const auto message = log.last<MsgSkillCollectionSwap>();
            ASSERT_EQ(message->swapPiecesInfoList.size(), c.swaps);
            // This return leaves only the lambda for the current case; the loop goes on with the
            // next one. Without it, front() would be called on an empty list.
            if (c.swaps == 0) return;
            const SwapPiecesInfo& info = message->swapPiecesInfoList.front();
            EXPECT_EQ(info.piecesAPos.row, 0);
            EXPECT_EQ(info.piecesBPos.row, 2);
            EXPECT_EQ(info.piecesAPos.column, info.piecesBPos.column);
            // The positions in the message are those from before the swap: A was the collectable
            // in row 0. After the launch, the piece found at B's old cell carries A's id.
            EXPECT_EQ(pool->getPiecesWithPos(info.piecesBPos.column, 2)->ObjUUID(), info.piecesAID);
        });
    }
}

// Each special-making skill posts its launch with its own message class and type.
TEST(SkillHandlers, EachSpecialSkillPostsItsOwnMessage) {
    onFreshThread([] {
        struct Case {
            const char* name;
            std::function<std::unique_ptr<SkillHandlerCreateEffect>(std::shared_ptr<MatchDataPool>)> make;
            MsgDispatchType type;
            // Tells whether a message is of the class that belongs to this skill. The message type
            // is checked apart from it, through the log.
            std::function<bool(const std::shared_ptr<MsgBase>&)> isOwnClass;
        };
        // The pointer only carries the message class as a type and is never read, so a null
        // pointer is enough. The returned function tests a message by casting it to that class.
        const auto own = [](auto* kind) {
            using Message = std::remove_pointer_t<decltype(kind)>;
            return [](const std::shared_ptr<MsgBase>& message) { return std::dynamic_pointer_cast<Message>(message) != nullptr; };
        };
        const Case cases[] = {
            {"hor/ver", [](auto pool) { return std::make_unique<SkillHandlerCreateHorVerEffect>(pool, PiecesType_A, 0); },
             Msg_SkillCreateHorVerEffect, own(static_cast<MsgSkillCreateHorVerEffect*>(nullptr))},
            {"bomb", [](auto pool) { return std::make_unique<SkillHandlerCreateBombEffect>(pool, PiecesType_A, 0); },
             Msg_SkillCreateBombEffect, own(static_cast<MsgSkillCreateBombEffect*>(nullptr))},
            {"colour", [](auto pool) { return std::make_unique<SkillHandlerCreateColorEffect>(pool, PiecesType_A, 0); },
             Msg_SkillCreateColorEffect, own(static_cast<MsgSkillCreateColorEffect*>(nullptr))},
            {"bomb line", [](auto pool) { return std::make_unique<SkillHandlerCreateBombLineEffect>(pool, PiecesType_A, 0); },
             Msg_SkillCreateBombLineEffect, own(static_cast<MsgSkillCreateBombLineEffect*>(nullptr))},
            {"fish", [](auto pool) { return std::make_unique<SkillHandlerCreateFishEffect>(pool, PiecesType_A, 0); },
             Msg_SkillCreateFishEffect, own(static_cast<MsgSkillCreateFishEffect*>(nullptr))},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            auto pool = boardOf({"ABCABC", "BCABCA", "CABCAB", "ABCABC"});
            // The log listens for this skill's type alone. A launch posted under another type
            // leaves it empty, and one with the right type but another class fails the cast below.
            MessageLog log({c.type});
            float needTime = 0.0f;
            c.make(pool)->skillHandle(needTime);
            ASSERT_EQ(log.messages.size(), 1u);
            EXPECT_TRUE(c.isOwnClass(log.messages.back()));
        }
    });
}

// Fixed cells are used up across launches: the first takes two of the three, one for the bomb and
// one for the line, and leaves (1, 1) for the second.
TEST(SkillHandlers, SpecialSkillsUseTheFixedCellsFirstThenTheirColour) {
    onFreshThread([] {
        auto pool = boardOf({"BBBBBB", "CCCCCC", "CCaCCC", "CCCCCC", "CCCCCC", "CCCCCC"});
        pool->skillLaunchAtFixedPos = {{2, 3}, {5, 5}, {1, 1}};
        SkillHandlerCreateBombLineEffect bombLine(pool, PiecesType_A, 0);
        MessageLog log({Msg_SkillCreateBombLineEffect});
        float needTime = 0.0f;
        bombLine.skillHandle(needTime);
        auto changed = log.last<MsgSkillCreateBombLineEffect>()->changeToEffectPiecesList;
        ASSERT_EQ(changed.size(), 2u);
        EXPECT_EQ(changed[0]->EffectType(), PiecesEffect_Bomb);
        EXPECT_TRUE(changed[1]->EffectType() == PiecesEffect_Horizontal || changed[1]->EffectType() == PiecesEffect_Vertical);
        bombLine.skillHandle(needTime);
        changed = log.last<MsgSkillCreateBombLineEffect>()->changeToEffectPiecesList;
        // A single fixed cell was left, so this launch makes the bomb and no line. The missing one
        // is not filled up from the rest of the board.
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_EQ(changed[0], pool->getPiecesWithPos(1, 1));
        EXPECT_EQ(changed[0]->EffectType(), PiecesEffect_Bomb);
        EXPECT_TRUE(pool->skillLaunchAtFixedPos.empty());

        // The board scan: the skill's colour B first; a colour bomb has no colour left.
        SkillHandlerCreateColorEffect colour(pool, PiecesType_B, 0);
        MessageLog colourLog({Msg_SkillCreateColorEffect});
        colour.skillHandle(needTime);
        const auto made = colourLog.last<MsgSkillCreateColorEffect>()->changeToEffectPiecesList;
        ASSERT_EQ(made.size(), 1u);
        // The B pieces stand only in the top row, so the row is enough to show that the skill's
        // colour was chosen before the many C pieces.
        EXPECT_EQ(made[0]->Row, 5);
        EXPECT_EQ(made[0]->EffectType(), PiecesEffect_Color);
        EXPECT_EQ(made[0]->PiecesType, PiecesType_None);
    });
}

// The three launches share one board and their order matters. The colour stone takes away the only
// plain piece, which leaves the bomb as the single target for the vine.
TEST(SkillHandlers, VineColourStoneAndHoneyTakeTheirCells) {
    onFreshThread([] {
        ScopedSetting<int32_t> keepColour(MatchConfig::Cof_EffectWithColor, 1);
        auto pool = boardOf({"Ca.", "...", "..."});
        float needTime = 0.0f;
        // One log takes all three message types, so back() is the message of the launch just made.
        MessageLog log({Msg_SkillVineHandle, Msg_SkillColourStoneCreatedHandle, Msg_SkillHoneyUpgradeHandle});

        SkillHandlerColourStone(pool, 0, 5).skillHandle(needTime);
        const auto stones = std::dynamic_pointer_cast<MsgSkillColourStoneCreate>(log.messages.back());
        ASSERT_EQ(stones->createdColourStoneList.size(), 1u) << "never the bomb";
        EXPECT_EQ(stones->createdColourStoneList[0]->Column, 0);
        EXPECT_EQ(pool->_items(0, 2)->getFixedTypeItem(Ele_ColourStone), stones->createdColourStoneList[0]);
        EXPECT_FALSE(pool->getPiecesWithPos(0, 2));

        SkillHandlerVine(pool, 0, 5).skillHandle(needTime);
        const auto vines = std::dynamic_pointer_cast<MsgSkillVineHandle>(log.messages.back());
        ASSERT_EQ(vines->createdVineList.size(), 1u) << "only the bomb is left to cover";
        EXPECT_TRUE(pool->getPiecesWithPos(1, 2)) << "the vine leaves the piece in place";

        // The level of 7 is cut to 5 for newly created honey too. Two empty cells take both items,
        // so the bomb under the vine is left alone.
        SkillHandlerHoney(pool, 0, 2, 7).skillHandle(needTime);
        const auto honey = std::dynamic_pointer_cast<MsgSkillHoneyUpgrade>(log.messages.back());
        ASSERT_EQ(honey->upgradeHoneyList.size(), 2u);
        for (const auto& created : honey->upgradeHoneyList) {
            EXPECT_EQ(created->ItemLevel(), 5);
            EXPECT_FALSE(pool->getPiecesWithPos(created->Column, created->Row)) << "empty cells first";
        }
    });
}

// Snow needs an extra number and is not added when the list is empty or holds a word such as
// "two". The fish skill needs none and is added with an empty list.
TEST(SkillManager, TheDirectorAddsSkillsThatNeedANumberOnlyWithOne) {
    onFreshThread([] {
        Battle battle(levelText(9, 9, {}));
        auto skills = battle.control<SkillManager>();
        ASSERT_TRUE(skills);
        battle.director->increaseSkill(SkillType_Upgrade_Snow, 3, 2, {});
        battle.director->increaseSkill(SkillType_Upgrade_Snow, 3, 2, {"two"});
        EXPECT_TRUE(skills->skillHandlerList.empty());
        battle.director->increaseSkill(SkillType_Upgrade_Snow, 3, 2, {"4"});
        battle.director->increaseSkill(SkillType_Create_FishEffect, PiecesType_C, 6, {});
        ASSERT_EQ(skills->skillHandlerList.size(), 2u);
        // The cast to a reference throws if the first handler is of another kind, so the test
        // cannot go on with the wrong skill. The text "4" has become the number 4.
        EXPECT_EQ(dynamic_cast<SkillHandlerSnow&>(*skills->skillHandlerList[0]).maxUpgradeLevel, 4);
        EXPECT_EQ(skills->skillHandlerList[1]->FixedCollectPiecesType(), PiecesType_C);
        // Two skills were added, and the director reports the type of the later one.
        EXPECT_EQ(battle.director->getSkillID(), SkillType_Create_FishEffect);
    });
}
