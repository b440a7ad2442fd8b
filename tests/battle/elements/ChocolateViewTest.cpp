/*
 * Checks how chocolate and marshmallow views show spreading, growing and being hit, on sample
 * levels that are already running. Some tests post the engine's messages themselves; the spread
 * test lets the game's AI play until a real spread comes. A listener on the same dispatcher notes
 * the objects and the frame at the moment of the spread, and the test then steps on and compares
 * later states with those notes. Pooled objects are told apart by spawn serial as well as by
 * pointer, since a pointer stays the same after its object has gone back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/elements/ElementControllers.h"
#include "battle/elements/ElementProperty.h"
#include "battle/view/pieces/PiecesObjectControl.h"
#include "battle/view/BattleTestSupport.h"
#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchItem.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "engine/foundation/messages/ProgressMessages.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/components/SpriteRenderer.h"

namespace {

using namespace MatchThree;

// Turns a number of steps into seconds when a delay is compared with its expected length.
constexpr float kFrame = 1.0f / 60.0f;

// Gives an empty string for a null object, a missing renderer or a renderer without a sprite, so a
// failed lookup shows up as a wrong name and not as a crash.
std::string SpriteOf(const platform::GameObject* object) {
    const auto* renderer = object ? object->GetComponent<platform::SpriteRenderer>() : nullptr;
    return renderer && renderer->sprite() ? renderer->sprite()->name() : std::string();
}

// Listens after the views: what a spread looked like as it arrived, and when empty mission
// updates came.
class SpreadWatch : public MsgDispatchDelegate {
public:
    // The counter is held by reference and read whenever a message arrives, so it must outlive the
    // watch. Declaring it before the watch ensures that, as locals are destroyed in reverse order.
    // Create the watch after the battle's views so that it is registered behind them.
    explicit SpreadWatch(const int& frame) : frame(frame) { MsgDispatch::getInstance().registMsgReceive(this); }
    // The dispatcher was given this object's address, so it has to be taken out before the object
    // dies.
    ~SpreadWatch() override { MsgDispatch::getInstance().removeMsgReceive(this); }

    void receiveMsg(MsgDispatchType type, const std::shared_ptr<MsgBase>& msg) override {
        if (type == Msg_MissionUpdate) {
            // Updates that carry records are ignored; only the empty ones are noted, with the
            // frame they came in.
            if (const auto* update = dynamic_cast<const MsgMissionUpdate*>(msg.get()); update && update->recordList.empty())
                emptyUpdates.push_back(frame);
            return;
        }
        // Only the first spread is kept. A later one would replace the objects and the frame the
        // test is still comparing with.
        if (type != Msg_ChocolateSpread || spread) return;
        spread = std::dynamic_pointer_cast<MsgChocolateSpread>(msg);
        spreadFrame = frame;
        BattleManager* battle = BattleManager::getInstance();
        // Looked up while the message is being delivered, because the covered piece loses its link
        // to its object once the new chocolate shows.
        chocolate = battle->getElementObject(spread->newChocolate->ObjUUID());
        if (spread->beCoveredPieces) covered = battle->getElementObject(spread->beCoveredPieces->ObjUUID());
        // The serial marks this use of the object. When it no longer matches, the object has gone
        // back to the pool, even if the pointer is already in use for something else.
        coveredSerial = BattlePoolManager::getInstance().SpawnSerial(covered);
    }

    const int& frame;
    std::shared_ptr<MsgChocolateSpread> spread;
    // Stays -1 until a spread has been seen.
    int spreadFrame = -1;
    platform::GameObject* chocolate = nullptr;
    platform::GameObject* covered = nullptr;
    uint64_t coveredSerial = 0;
    std::vector<int> emptyUpdates;
};

// A sample level, entered and started.
class SampleBattleTest : public battletest::ReadiedBattleFixture {
protected:
    // Enters the battle before starting it, so each test begins with the views built and the
    // battle running.
    explicit SampleBattleTest(const std::string& level) : ReadiedBattleFixture(battletest::SampleLevel(level)) {
        battle_->intoBattle(1, 0, 0, 0, 3);
        battle_->StartBattle();
    }
    // Searches column by column, each from row 0 up, and returns the first match. A negative level
    // accepts any level; null means that the board has no such item, which callers assert on.
    static std::shared_ptr<ItemBase> FirstItem(ItemTypeEnum kind, int32_t level = -1) {
        for (int32_t c = 0; c < MatchDataPool::TotalNumColumns; ++c)
            for (int32_t r = 0; r < MatchDataPool::TotalNumRows; ++r)
                if (const auto cell = GameDirector::getInstance()->itemsAtColumnRow(c, r))
                    for (const auto& item : cell->getWholeItems())
                        if (item && item->ItemType == kind && (level < 0 || item->ItemLevel() == level)) return item;
        return nullptr;
    }
    // The level is set before the message goes out, because the message carries the item and the
    // match type but no level.
    static void Hit(const std::shared_ptr<ItemBase>& item, int32_t level) {
        item->ItemLevel(level);
        MsgDispatch::getInstance().postMsg(Msg_ItemMatch, std::make_shared<MsgItemMatch>(item, MatchType_Normal));
    }
};

class ChocolateViewTest : public SampleBattleTest {
protected:
    ChocolateViewTest() : SampleBattleTest("chocolate.json") {}
};

class MarshmallowViewTest : public SampleBattleTest {
protected:
    MarshmallowViewTest() : SampleBattleTest("spreaders.json") {}
};

// Needs no battle, as the angle follows from the two cells alone. From (3, 4) to (2, 4) the column
// falls by one and the turn is -90; to (3, 5) the row rises by one and it is 180.
TEST(ChocolateSpreadRotationTest, TheSpreadTurnsFromTheSourceTowardsTheNewCell) {
    struct Case {
        int32_t sourceColumn, sourceRow, column, row;
        float turn;
    };
    const Case cases[] = {
        {3, 4, 2, 4, -90.0f},  // from the cell on the right into the one on its left
        {3, 4, 4, 4, 90.0f},   // from the left into the right
        {3, 4, 3, 5, 180.0f},  // from below into the cell above
        {3, 4, 3, 3, 0.0f},    // from above into the cell below
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChocolateSpreadView::SpreadRotation(c.sourceColumn, c.sourceRow, c.column, c.row), c.turn)
            << c.sourceColumn << "," << c.sourceRow << " -> " << c.column << "," << c.row;
}

// Plays until a spread happens, checks the scene as it arrived, then steps until the covered piece
// is gone and checks that everything due at that moment happened in the same frame.
TEST_F(ChocolateViewTest, ASpreadShowsTheNewChocolateAndTakesTheCoveredPieceAwayAfterHalfASecond) {
    BattleManager* battle = battle_.get();
    // Every piece carries a drop-water sign, so the covered one does too.
    for (const uint64_t id : battle->elementObjectIds())
        if (GameDirector::getInstance()->getPiecesWithID(id))
            PiecesObjectControl::getInstance()->CreatePieceSign(battle->getElementObject(id), PieceSign::DropWater);
    int frame = 0;
    SpreadWatch watch(frame);
    auto* director = GameDirector::getInstance();
    // Gives up after 3600 frames, one minute of play, or when the battle stops running. The
    // counter goes up after the step, so a message that arrives during a step is noted under that
    // step's number.
    for (; frame < 60 * 60 && !watch.spread && battle->BattleStatus == BattleStatus_Running; ++frame) {
        // A move is made only while the battle waits for one and the board allows it; other frames
        // just let the board settle.
        if (battle->isStateWaitSwap() && director->isCurrrentSwapPiecesEnable()) director->operateWithAI();
        Step();
    }
    ASSERT_TRUE(watch.spread) << "no spread within the level";
    // Either colour may be the first to spread, so the expected names and the fate of the sign
    // depend on which one came.
    const bool black = watch.spread->newChocolate->ItemType == ItemType_Chocolate;
    const std::string spreadAsset = black ? "eff_choc_spread" : "eff_white_choc_spread";
    const std::string appearAsset = black ? "eff_choc_appear" : "eff_white_choc_appear";

    // As it arrives: the spread turned towards the new cell, the new chocolate hidden in the map,
    // the covered piece still on screen.
    const auto spreads = OutInstances(spreadAsset);
    ASSERT_EQ(spreads.size(), 1u);
    const ItemBase& source = *watch.spread->sourceItem;
    const ItemBase& target = *watch.spread->newChocolate;
    EXPECT_EQ(spreads.front()->transform().localRotation(), ChocolateSpreadView::SpreadRotation(source.Column, source.Row, target.Column, target.Row));
    const auto appears = OutInstances(appearAsset);
    ASSERT_EQ(appears.size(), 1u);
    // Saved now because the two animations will have gone back by the end, when their pointers
    // alone could not show it.
    const uint64_t spreadSerial = Pool().SpawnSerial(spreads.front()), appearSerial = Pool().SpawnSerial(appears.front());
    ASSERT_NE(watch.chocolate, nullptr);
    // The new chocolate has its object from the start but stays hidden while the animations cover
    // the cell.
    EXPECT_FALSE(watch.chocolate->activeSelf());
    // The level is added to the white name only, since + binds tighter than the conditional: black
    // stays \"element_chocolate\", white at level 1 becomes \"element_whitechocolate1\".
    EXPECT_EQ(SpriteOf(watch.chocolate), black ? "element_chocolate" : "element_whitechocolate" + std::to_string(target.ItemLevel()));
    ASSERT_NE(watch.covered, nullptr);
    ASSERT_NE(watch.coveredSerial, 0u);
    // This pointer is used again after the piece has gone back, which works because the component
    // stays on the pooled object.
    const auto* coveredProperty = watch.covered->GetComponent<ElementProperty>();
    ASSERT_TRUE(coveredProperty && coveredProperty->HasDropWater());

    // The covered piece goes when the new chocolate shows, 0.5 s after the spread.
    int gone = -1;
    // Goes on counting from the first loop, so the two frame numbers can be subtracted. It allows
    // one second, twice the expected delay.
    for (int i = 0; i < 60 && gone < 0; ++i, ++frame) {
        Step();
        if (Pool().SpawnSerial(watch.covered) != watch.coveredSerial) gone = frame;
    }
    ASSERT_GE(gone, 0);
    // Half a second is 30 frames, with two frames allowed either way.
    EXPECT_NEAR(static_cast<float>(gone - watch.spreadFrame) * kFrame, 0.5f, 2 * kFrame);
    EXPECT_EQ(battle->getElementObject(watch.spread->beCoveredPieces->ObjUUID()), nullptr);
    EXPECT_TRUE(watch.chocolate->activeSelf());
    EXPECT_NE(Pool().SpawnSerial(spreads.front()), spreadSerial);  // both animations went back
    EXPECT_NE(Pool().SpawnSerial(appears.front()), appearSerial);
    ASSERT_FALSE(watch.emptyUpdates.empty());
    // The watch has listened since before the first move, so this also shows that no empty update
    // came earlier than the removal.
    EXPECT_EQ(watch.emptyUpdates.front(), gone);
    // Black chocolate collects the sign (its particle plays); white takes it away with the piece.
    EXPECT_EQ(coveredProperty->HasDropWater(), !black);
    EXPECT_EQ(OutInstances("eff_dropwater").empty(), !black);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// No frame is stepped between the hits, so the particles are all still out when they are counted.
// White chocolate gets three hit messages but leaves two particles, because the one sent under the
// skip flag shows nothing.
TEST_F(ChocolateViewTest, HitsRedrawOrRemoveChocolate) {
    BattleManager* battle = battle_.get();
    // Level 2 is asked for so that one hit can redraw the chocolate and the next can remove it.
    const auto white = FirstItem(ItemType_WhiteChoc, 2);
    const auto black = FirstItem(ItemType_Chocolate);
    ASSERT_TRUE(white && black);
    platform::GameObject* whiteObject = battle->getElementObject(white->ObjUUID());
    EXPECT_EQ(whiteObject->name(), "White_choc");
    EXPECT_EQ(SpriteOf(whiteObject), "element_whitechocolate2");

    battle->IsSkipBalance = true;  // the end-of-level run shows nothing
    Hit(white, 1);
    EXPECT_EQ(SpriteOf(whiteObject), "element_whitechocolate2");
    battle->IsSkipBalance = false;

    // The item already has level 1 from the skipped hit, yet the picture must change now: the
    // redraw depends on the message, not on the item's level having changed.
    Hit(white, 1);
    EXPECT_EQ(battle->getElementObject(white->ObjUUID()), whiteObject);
    EXPECT_EQ(SpriteOf(whiteObject), "element_whitechocolate1");
    Hit(white, 0);
    EXPECT_EQ(battle->getElementObject(white->ObjUUID()), nullptr);
    EXPECT_FALSE(IsOut(whiteObject));

    platform::GameObject* blackObject = battle->getElementObject(black->ObjUUID());
    EXPECT_EQ(SpriteOf(blackObject), "element_chocolate");
    Hit(black, 0);
    EXPECT_EQ(battle->getElementObject(black->ObjUUID()), nullptr);
    EXPECT_FALSE(IsOut(blackObject));
    // Each hit played its clear particle and sound.
    EXPECT_EQ(OutInstances("eff_element_whitechocolate").size(), 2u);
    EXPECT_EQ(OutInstances("eff_element_chocolate").size(), 1u);
}

// A third of a second is 20 frames, so the old picture is expected after 18 frames and the new one
// after 24.
TEST_F(ChocolateViewTest, AWhiteChocolateGrowsItsNewLookAfterAThirdOfASecond) {
    const auto white = FirstItem(ItemType_WhiteChoc, 1);
    ASSERT_TRUE(white);
    platform::GameObject* object = battle_->getElementObject(white->ObjUUID());
    EXPECT_EQ(SpriteOf(object), "element_whitechocolate1");
    // The item is at its new level at once, while its object keeps the old picture until the
    // growth has played far enough.
    white->ItemLevel(2);
    MsgDispatch::getInstance().postMsg(Msg_ChocolateGrow, std::make_shared<MsgChocolateGrow>(white));
    EXPECT_EQ(OutInstances("eff_white_choc_grow").size(), 1u);
    Step(18);  // 0.3 s
    EXPECT_EQ(SpriteOf(object), "element_whitechocolate1");
    Step(6);
    EXPECT_EQ(SpriteOf(object), "element_whitechocolate2");
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// Net and lump are two items in one cell, each with its own object. Both objects contain a net
// part and a lump part, and the active part tells which of them is shown.
TEST_F(MarshmallowViewTest, ANetGoesAfterItsWayOutAndLeavesTheLumpBelow) {
    BattleManager* battle = battle_.get();
    const auto net = FirstItem(ItemType_Marshmallow_Net);
    ASSERT_TRUE(net);
    std::shared_ptr<ItemBase> lump;
    // The lump has to come from the net's own cell, as the test is about what remains below that
    // net.
    for (const auto& item : GameDirector::getInstance()->itemsAtColumnRow(net->Column, net->Row)->getWholeItems())
        if (item && item->ItemType == ItemType_Marshmallow_Lump) lump = item;
    ASSERT_TRUE(lump);
    platform::GameObject* netObject = battle->getElementObject(net->ObjUUID());
    platform::GameObject* lumpObject = battle->getElementObject(lump->ObjUUID());
    ASSERT_TRUE(netObject && lumpObject);
    EXPECT_TRUE(netObject->FindChild("net")->activeSelf());
    EXPECT_FALSE(netObject->FindChild("lump")->activeSelf());
    EXPECT_TRUE(lumpObject->FindChild("lump")->activeSelf());

    Hit(net, 0);
    EXPECT_EQ(battle->getElementObject(net->ObjUUID()), netObject);  // "lv2_out" plays first
    // Forty frames, about 0.67 s, are enough for the way out to finish and the object to go back.
    Step(40);
    EXPECT_EQ(battle->getElementObject(net->ObjUUID()), nullptr);
    EXPECT_FALSE(IsOut(netObject));
    EXPECT_EQ(battle->getElementObject(lump->ObjUUID()), lumpObject);
    EXPECT_TRUE(lumpObject->FindChild("lump")->activeSelf());

    // A net grows over the lump again: it comes in and the mission hears of it. A spread does not
    // post an update.
    int frame = 0;
    // The frame stays 0 here; only the number of empty updates matters.
    SpreadWatch watch(frame);
    // The spread gives the net's id a new object, but one that shows the lump part.
    MsgDispatch::getInstance().postMsg(Msg_MarshmallowSpread, std::make_shared<MsgMarshmallowSpread>(lump, net));
    EXPECT_TRUE(watch.emptyUpdates.empty());
    platform::GameObject* spread = battle->getElementObject(net->ObjUUID());
    ASSERT_NE(spread, nullptr);
    EXPECT_TRUE(spread->FindChild("lump")->activeSelf());
    // Both steps are needed: one gives the object back to the pool, the other drops the id's link
    // to it, so the grow starts with no object under that id.
    Pool().despawnObject(spread);  // the net's id serves the grow next
    battle->removeElementObject(net->ObjUUID());
    MsgDispatch::getInstance().postMsg(Msg_MarshmallowGrow, std::make_shared<MsgMarshmallowGrow>(net));
    // The views answer within the post itself, so the update can be counted without stepping a
    // frame.
    EXPECT_EQ(watch.emptyUpdates.size(), 1u);
    platform::GameObject* grown = battle->getElementObject(net->ObjUUID());
    ASSERT_NE(grown, nullptr);
    EXPECT_TRUE(grown->FindChild("net")->activeSelf());
    EXPECT_EQ(grown->parent(), battle->ElementRootObject.Get());
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

}  // namespace
