// Group matches of mushrooms, black candy and cup holders; mail boxes and fences.

#include "engine/elements/kinds/ItemBlackCandy.h"
#include "engine/elements/kinds/ItemCupHolder.h"
#include "engine/elements/kinds/ItemFence.h"
#include "engine/elements/kinds/ItemMailBox.h"
#include "engine/elements/kinds/ItemMushroom.h"
#include "engine/elements/controls/BlackCandyControl.h"
#include "engine/elements/controls/CupHolderControl.h"
#include "engine/elements/controls/ItemFenceControl.h"
#include "engine/elements/controls/MailBoxControl.h"
#include "engine/elements/controls/MushroomControl.h"
#include "engine/elements/ElementTestSupport.h"
#include "engine/elements/ControlTestSupport.h"

namespace MatchThree::test {
namespace {

using GroupTest = ControlTest;

// One mushroom above level 1 holds back the whole group; once it is lowered, all three go in one
// match. The frame update starts it in immediate mode, afterHandleComplete in the other.
TEST_F(GroupTest, MushroomsMatchTogetherOnceNoneIsAboveLevelOne) {
    for (const bool immediately : {false, true}) {
        ScopedSetting<bool> mode(MatchConfig::Cof_MushroomCollectImmediately, immediately);
        board({"...",
               "AAA"});
        element(Ele_Mushroom, 0, 1, 1);
        element(Ele_Mushroom, 1, 1, 1);
        const auto last = element<ItemMushroom>(Ele_Mushroom, 2, 1, 2);
        recorder.clear();
        MushroomControl control(pool);
        // The levels are 1, 1 and 2 here, so the third mushroom alone makes the check answer
        // false.
        EXPECT_FALSE(control.afterHandleComplete());
        last->ItemLevel(1);
        // As the director leaves it in a frame with nothing to do; the whole match must end the rest.
        control.setResting(true);
        if (immediately) {
            control.update(1.0f / 60.0f);
        } else {
            control.update(1.0f / 60.0f);
            EXPECT_EQ(recorder.count(Msg_MushroomWholeMatch), 0);
            EXPECT_TRUE(control.afterHandleComplete());
        }
        ASSERT_EQ(recorder.count(Msg_MushroomWholeMatch), 1);
        EXPECT_EQ(recorder.all<MsgMushroomWholeMatch>(Msg_MushroomWholeMatch).front()->itemMushroomList.size(), 3u);
        // The mushrooms are off the pool's count as soon as the match starts, so the turn has to
        // be held by the control's own wait rather than by that count.
        EXPECT_EQ(pool->getElementCount(Ele_Mushroom), 0);
        EXPECT_FALSE(control.handleComplete()) << "the turn waits for the whole match";
        EXPECT_FALSE(control.isResting()) << "the wait is counted down by the updates";
        EXPECT_FALSE(control.mayRest());
    }
}

TEST_F(GroupTest, GroupModeMatchesAConnectedGroupAtOnceAndALoneCandyAlone) {
    // Mode 1 takes a whole connected group in one frame; the chain test below uses mode 2.
    ScopedSetting<int32_t> mode(MatchConfig::Cof_BlackCandyMatchMode, 1);
    board({"....",
           ".A..",
           "..A."});
    // An L of five at levels 0, 2, 2, 1, 3, and a lone candy at 0.
    const auto start = element<ItemBlackCandy>(Ele_BlackCandy, 0, 2, 1);
    element(Ele_BlackCandy, 0, 1, 2);
    element(Ele_BlackCandy, 0, 0, 2);
    element(Ele_BlackCandy, 1, 0, 1);
    element(Ele_BlackCandy, 1, 2, 3);
    const auto lone = element<ItemBlackCandy>(Ele_BlackCandy, 3, 2, 1);
    // Only these two are at 0. The other four candies go at levels 2, 2, 1 and 3, because they
    // connect to the first one side by side.
    start->ItemLevel(0);
    lone->ItemLevel(0);
    BlackCandyControl control(pool);
    control.update(1.0f / 60.0f);
    const auto matches = recorder.all<MsgBlackCandyMatch>(Msg_BlackCandyMatch);
    // Each group sends one message. The lone candy at (3, 2) is cut off by the free column 2, so
    // it forms a group of its own.
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0]->blackCandyMatchList.size(), 5u);
    EXPECT_EQ(matches[1]->blackCandyMatchList.size(), 1u);
    EXPECT_EQ(pool->getElementCount(Ele_BlackCandy), 0);
    EXPECT_TRUE(control.handleComplete());
}

TEST_F(GroupTest, ChainModeCreepsOneNeighbourPerGap) {
    ScopedSetting<int32_t> mode(MatchConfig::Cof_BlackCandyMatchMode, 2);
    // The gap is 0.23 * 60 = 13.8 frames, so a step takes about 14 frames and three steps about
    // 42, inside the bounds of 39 and 48 checked below.
    ScopedSetting<float> gap(MatchConfig::Cof_MatchTime_ItemBlackCandyGap, 0.23f);
    board({"....",
           "AAAA"});
    std::vector<std::shared_ptr<ItemBlackCandy>> row;
    for (int32_t c = 0; c < 4; ++c) row.push_back(element<ItemBlackCandy>(Ele_BlackCandy, c, 1, 2));
    // Only the leftmost candy is at 0; the others stay at 2 and are taken by the chain, not by
    // their own level.
    row[0]->ItemLevel(0);
    BlackCandyControl control(pool);
    control.update(1.0f / 60.0f);
    EXPECT_EQ(row[0]->MatchState, MatchState_Matching);
    EXPECT_EQ(row[1]->MatchState, MatchState_None);
    EXPECT_FALSE(control.handleComplete());
    int frames = 0;
    // The limit of 200 frames ends the loop even if the chain stops before the last candy.
    while (row[3]->MatchState == MatchState_None && frames < 200) {
        control.update(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(recorder.count(Msg_BlackCandyMatch), 4) << "one message per step";
    EXPECT_GE(frames, 3 * 13) << "about one gap per step";
    EXPECT_LE(frames, 3 * 16);
}

TEST_F(GroupTest, ATwoByTwoSquareOfBlackCandyMakesFourPairs) {
    board({"..",
           ".."});
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t r = 0; r < 2; ++r) element(Ele_BlackCandy, c, r, 1);
    BlackCandyControl control(pool);
    // Two horizontal and two vertical pairs. Diagonals do not count, and a pair seen from both its
    // ends is listed once, or there would be 8.
    EXPECT_EQ(control.getTwinBlackCandyList().size(), 4u);
}

TEST_F(GroupTest, OnlyACupHolderGroupWhollyAtZeroBreaks) {
    board({"....",
           "AAAA"});
    // The last argument is the group id: two holders in group 7 and two in group 3.
    const auto a1 = element<ItemCupHolder>(Ele_CupHolder, 0, 1, 1, 7);
    const auto a2 = element<ItemCupHolder>(Ele_CupHolder, 1, 1, 1, 7);
    const auto b1 = element<ItemCupHolder>(Ele_CupHolder, 2, 1, 1, 3);
    element(Ele_CupHolder, 3, 1, 1, 3);
    CupHolderControl control(pool);
    // Sorts the holders on the board into groups, so it has to run after they are placed and
    // before the groups are used.
    control.readyBeforeInitChessBoard();
    ASSERT_EQ(control.getAllCupHolders().size(), 2u);
    a1->ItemLevel(0);
    a2->ItemLevel(0);
    // Its partner at (3, 1) is still at level 1, so group 3 must stay whole while group 7, with
    // both holders at 0, breaks.
    b1->ItemLevel(0);
    control.update(1.0f / 60.0f);
    ASSERT_EQ(recorder.count(Msg_CupHolderBroken), 1);
    EXPECT_EQ(recorder.all<MsgCupHolderBroken>(Msg_CupHolderBroken).front()->groupID, 7);
    EXPECT_EQ(a1->MatchState, MatchState_Matching);
    EXPECT_EQ(b1->MatchState, MatchState_None);
    // A broken group leaves the map at once, even though its holders are still Matching.
    ASSERT_EQ(control.getAllCupHolders().size(), 1u);
    EXPECT_NE(control.getAllCupHolders().get(3), nullptr);
}

using EdgeTest = ControlTest;

TEST_F(EdgeTest, MeetingTheMailMissionClosesEveryBoxAndReportsAfterTheDelay) {
    board({"...",
           "AAA"});
    const auto first = element<ItemMailBox>(Ele_MailBox, 0, 1);
    const auto second = element<ItemMailBox>(Ele_MailBox, 2, 1);
    // Progress 1 of 2 does not meet the mission, so the first check closes nothing.
    pool->missionTargetList.insert_or_assign(Mission_Mail, 2);
    pool->missionProgressList.insert_or_assign(Mission_Mail, 1);
    MailBoxControl control(pool);
    control.checkMailBoxClose();
    EXPECT_FALSE(first->IsClosed);
    pool->missionProgressList.insert_or_assign(Mission_Mail, 2);
    EXPECT_TRUE(control.mayRest()) << "nothing to do before the closing";
    control.setResting(true);
    control.checkMailBoxClose();
    EXPECT_FALSE(control.isResting()) << "the closing delay is counted down by the updates";
    EXPECT_TRUE(first->IsClosed);
    EXPECT_TRUE(second->IsClosed);
    EXPECT_FALSE(second->itemMatchDecreaseLevel(1, nullptr)) << "a closed box refuses hits";
    EXPECT_FALSE(control.handleComplete());
    // The report comes after more than 0.2 and by 0.3 seconds, while the boxes refuse hits from
    // the moment of closing.
    control.update(0.2f);
    EXPECT_EQ(recorder.count(Msg_MailBoxClose), 0);
    control.update(0.1f);
    ASSERT_EQ(recorder.count(Msg_MailBoxClose), 1);
    EXPECT_EQ(recorder.all<MsgMailBoxClose>(Msg_MailBoxClose).front()->mailBoxList.size(), 2u);
    EXPECT_TRUE(control.handleComplete());
    EXPECT_TRUE(control.mayRest());
}

TEST_F(EdgeTest, MailBoxesCloseAtMostOncePerLevel) {
    board({"...",
           "AAA"});
    element<ItemMailBox>(Ele_MailBox, 0, 1);
    pool->missionTargetList.insert_or_assign(Mission_Mail, 1);
    pool->missionProgressList.insert_or_assign(Mission_Mail, 1);
    MailBoxControl control(pool);
    control.checkMailBoxClose();
    control.update(0.2f);
    // More mail hits while closing neither restart the delay nor skip the report.
    control.checkMailBoxClose();
    // The updates add up to 0.3 seconds across the repeated check; a restarted delay would have
    // only 0.1 behind it and send no report here.
    control.update(0.1f);
    EXPECT_EQ(recorder.count(Msg_MailBoxClose), 1);
    // The mission is still met, so only the control's memory of the earlier closing keeps these
    // checks from starting another one.
    control.checkMailBoxClose();
    control.update(1.0f);
    control.checkMailBoxClose();
    control.update(1.0f);
    EXPECT_EQ(recorder.count(Msg_MailBoxClose), 1) << "closed once, reported once";
    EXPECT_TRUE(control.handleComplete());
}

TEST_F(EdgeTest, AFenceIsHitFromEitherSideOnlyWhenFencesCanBeHit) {
    board({"AA",
           "AA"});
    // A level-2 fence on the right side of (0, 0).
    const auto fence = element<ItemFence>(Ele_Fence, 0, 0, 2, 1);
    ASSERT_TRUE(fence);
    ItemFenceControl control(pool);
    const auto line = cause(MatchType_Horizontal);

    pool->FenceMatchEnable = false;
    // The four directions include the fence's own side, so the switch alone explains why the level
    // stays at 2.
    control.tryMatchItemFence(line, 0, 0, MatchDefine::FourCoorDirectionList);
    EXPECT_EQ(fence->ItemLevel(), 2);

    pool->FenceMatchEnable = true;
    control.tryMatchItemFence(line, 0, 0, MatchDefine::CoorDirection_Top);
    EXPECT_EQ(fence->ItemLevel(), 2) << "another side";
    // The left side of (1, 0) is the same edge as the right side of (0, 0), so this hit must find
    // the fence stored under the other cell.
    control.tryMatchItemFence(line, 1, 0, MatchDefine::CoorDirection_Left);
    EXPECT_EQ(fence->ItemLevel(), 1) << "the neighbour reaches the same fence";
    // The two tries that changed nothing sent no message.
    ASSERT_EQ(recorder.count(Msg_ItemMatch), 1);
    EXPECT_TRUE(control.handleComplete()) << "fences do not recover";

    // No update runs between the two hits: the fence goes from 1 to 0 straight away and starts
    // Matching, which holds the turn.
    control.tryMatchItemFence(line, 0, 0, MatchDefine::CoorDirection_Right);
    EXPECT_EQ(fence->MatchState, MatchState_Matching);
    EXPECT_FALSE(control.handleComplete());
    // Runs the fence's timer to MatchOver, within 20 frames. The fence is still counted at that
    // point, as its removal belongs to the update after.
    for (int i = 0; i < 20 && fence->MatchState != MatchState_MatchOver; ++i) control.update(1.0f / 60.0f);
    EXPECT_EQ(pool->getElementCount(Ele_Fence), 1) << "removed on the next frame";
    control.update(1.0f / 60.0f);
    EXPECT_EQ(pool->getElementCount(Ele_Fence), 0);
    // The edge lookup must forget the fence together with the element count, or the side would
    // still appear blocked.
    EXPECT_FALSE(pool->checkItemFenceExist(0, 0, MatchDefine::CoorDirection_Right));
    EXPECT_TRUE(control.handleComplete());
}

}  // namespace
}  // namespace MatchThree::test
