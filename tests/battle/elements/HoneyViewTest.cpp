/*
 * Checks the views of honey, the bear under it, jam and cup holders, both by direct messages and
 * by real hammer strikes. Honey and cup holders lie on floor tiles placed at the corners between
 * cells, and the picture number of a tile is the sum of bits for the covered cells around that
 * corner. Clearing a cell must therefore change up to four tiles and remove those that reach 0.
 * The tests also follow objects after their element is gone, since a flying bear or a bursting
 * tile outlives it for a while.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/elements/ElementLevelFixture.h"
#include "battle/elements/honey/CupHolder.h"
#include "battle/view/BattleOrderInLayer.h"
#include "engine/elements/kinds/ItemJam.h"
#include "engine/foundation/MatchConfig.h"
#include "platform/anim/Animator.h"

namespace {

using namespace MatchThree;

// A 7 x 7 board (row 0 first): one honey cell at (1, 1); a 2 x 2 block at (4, 1)-(5, 2) at levels
// 2, 1, 1 and 1; a bear in honey at (1, 3); honey on the left edge at (0, 4). The mission wants the bear.
constexpr const char* kHoneyLevel = R"({
  "eVersion": 3, "column": 7, "row": 7, "colorEnable": [1, 1, 1, 1, 1, 0, 0],
  "element": [
    [[],[],[],[],[],[],[]],
    [[],[40,1],[],[],[40,2],[40,1],[]],
    [[],[],[],[],[40,1],[40,1],[]],
    [[],[40,1,41,1],[],[],[],[],[]],
    [[40,1],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[]],
    [[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1]]
  ],
  "mission": [28, 1], "missionLimit": [0, 20, 100, 200, 300]
})";

class HoneyViewTest : public elementtest::ElementLevelFixture {
protected:
    // The battle type is passed on to the fixture; the class for nightmare battles below reuses
    // this board with type 2.
    explicit HoneyViewTest(int32_t battleType = 1) : ElementLevelFixture(kHoneyLevel, battleType) {}
    static ElementHoneyControl& Honey() { return *ElementHoneyControl::getInstance(); }
    // The floor piece at a corner: 0 without a tile.
    static int32_t PieceAt(int32_t column, int32_t row) {
        // The number at the end of the sprite name is the sum of bits, so fengmi_floor_15 gives
        // 15. An empty name stands for no tile and gives 0, a sum no drawn tile has.
        const std::string sprite = SpriteOf(Honey().TileAt(column, row));
        return sprite.empty() ? 0 : std::stoi(sprite.substr(std::string("fengmi_floor_").size()));
    }
};

TEST_F(HoneyViewTest, ASingleHoneyCellLiesOnFourCornerTilesThatAllGoWithIt) {
    struct Corner {
        int32_t column, row, piece;
    };
    // A corner sees the cell to its right in its own row as 2, the one left of that as 1, and the
    // two cells a row lower as 8 and 4. The lone cell (1, 1) is thus 2 for corner (1, 1), 1 for
    // (2, 1), 8 for (1, 2) and 4 for (2, 2).
    const Corner corners[] = {{1, 1, 2}, {2, 1, 1}, {1, 2, 8}, {2, 2, 4}};
    for (const Corner& corner : corners) {
        SCOPED_TRACE(testing::Message() << corner.column << "," << corner.row);
        platform::GameObject* tile = Honey().TileAt(corner.column, corner.row);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(PieceAt(corner.column, corner.row), corner.piece);
        // The name gives the row first and then the column, the reverse of the arguments of the
        // lookup.
        EXPECT_EQ(tile->name(), "HoneyTile_" + std::to_string(corner.row) + "*" + std::to_string(corner.column));
        EXPECT_EQ(tile->parent(), Honey().TileRoot());
        EXPECT_EQ(OrderOf(tile), static_cast<int32_t>(BattleOrderInLayer::Honey_Tile));
        const MatchVec2 centre = GameDirector::getInstance()->pointForColumnRow(corner.column, corner.row);
        // A tile is centred on the corner and not on the cell, so it sits half a tile left of and
        // half a tile below the cell's centre.
        EXPECT_NEAR(tile->transform().localPosition().x, centre.x - MatchConfig::Cof_TileWidth / 2, 1e-4f);
        EXPECT_NEAR(tile->transform().localPosition().y, centre.y - MatchConfig::Cof_TileHeight / 2, 1e-4f);
    }
    // The left column's corner counts only the cells right of it.
    EXPECT_EQ(PieceAt(0, 4), 2);
    EXPECT_EQ(PieceAt(0, 5), 8);

    const auto honey = ItemAt(ItemType_Honey, 1, 1);
    platform::GameObject* object = ObjectOf(honey);
    // No other honey touches these four corners, so the count must fall by exactly four; a larger
    // drop would mean that tiles of other cells went too.
    const std::size_t tiles = Honey().TileCount();
    Hit(honey, 0);
    EXPECT_EQ(ObjectOf(honey), nullptr);
    EXPECT_FALSE(IsOut(object));
    for (const Corner& corner : corners) EXPECT_EQ(Honey().TileAt(corner.column, corner.row), nullptr);
    EXPECT_EQ(Honey().TileCount(), tiles - 4);
    EXPECT_EQ(OutCount("eff_element_fengmi"), 1);
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"sfx_honey"});
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

TEST_F(HoneyViewTest, ClearingACellOfABlockTakesItsBitFromTheCentreTileAndAHitThatLeavesHoneyKeepsTheFloor) {
    // All four cells around this corner hold honey: 1 + 2 + 4 + 8 = 15.
    EXPECT_EQ(PieceAt(5, 2), 15);
    // (4, 1) is at level 2: a hit to 1 changes its look only.
    const auto thick = ItemAt(ItemType_Honey, 4, 1);
    platform::GameObject* thickObject = ObjectOf(thick);
    EXPECT_EQ(SpriteOf(thickObject), "element_fengmi2");
    EXPECT_EQ(OrderOf(thickObject), static_cast<int32_t>(BattleOrderInLayer::Honey_2_5));
    Hit(thick, 1);
    EXPECT_EQ(SpriteOf(thickObject), "element_fengmi1");
    EXPECT_EQ(OrderOf(thickObject), static_cast<int32_t>(BattleOrderInLayer::Honey_1));
    EXPECT_EQ(PieceAt(5, 2), 15);

    // The centre corner (5, 2) sees (4, 2) as 1, (5, 2) as 2, (4, 1) as 4 and (5, 1) as 8.
    const struct {
        int32_t column, row, piece;
    } cleared[] = {{4, 2, 14}, {5, 1, 6}, {5, 2, 4}};
    // Each cleared cell takes its bit away: 15 - 1 = 14, then 14 - 8 = 6, then 6 - 2 = 4. What is
    // left is the bit of (4, 1), which still has honey.
    for (const auto& cell : cleared) {
        Hit(ItemAt(ItemType_Honey, cell.column, cell.row), 0);
        EXPECT_EQ(PieceAt(5, 2), cell.piece) << cell.column << "," << cell.row;
    }
    // The last bit goes, 4 - 4 = 0, and with it the tile itself.
    Hit(thick, 0);
    EXPECT_EQ(Honey().TileAt(5, 2), nullptr);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

TEST_F(HoneyViewTest, AFreedBearFliesToItsIconKeepsItsEntryOnTheWayAndReportsOnce) {
    auto bear = ItemsOf(ItemType_BearInHoney).front();
    // The id and the cell are copied because the test gives up its pointer to the bear below, and
    // the map must still be asked for the object afterwards.
    const uint64_t id = bear->ObjUUID();
    const int32_t column = bear->Column, row = bear->Row;
    platform::GameObject* object = ObjectOf(bear);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->name(), "HoneyBear");
    EXPECT_EQ(SpriteOf(object), "element_fengmi_bear1");
    bear.reset();  // the engine lets go of the freed bear: only its view keeps it on screen
    // The engine frees the bear once the hammer has taken the honey over it.
    battle_->StartBattle();
    Hammer(column, row);
    // The engine frees the bear some frames after the strike, so the test waits for the second
    // picture, at most 120 frames, and counts the flight from there.
    for (int frame = 0; frame < 120 && SpriteOf(object) != "element_fengmi_bear2"; ++frame) Step();
    ASSERT_EQ(SpriteOf(object), "element_fengmi_bear2");
    EXPECT_EQ(OrderOf(object), static_cast<int32_t>(BattleOrderInLayer::Coins_Fly));
    Step(45);
    EXPECT_EQ(battle_->getElementObject(id), object);  // still mapped and shown while it flies
    EXPECT_TRUE(IsOut(object));
    EXPECT_EQ(Reports(), "");
    // The flight ends between frame 45 and frame 55. The report, the removal from the map and the
    // return to the pool are all due by then.
    Step(10);
    EXPECT_EQ(Reports(), "28x1");
    EXPECT_EQ(battle_->getElementObject(id), nullptr);
    EXPECT_FALSE(IsOut(object));
    Step(60);
    EXPECT_EQ(Reports(), "28x1");
    battle_->gameOver();
    // Checked after the battle is over, when nothing may be left outside the pool.
    ExpectEverythingBack();
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

class HoneyNightmareTest : public HoneyViewTest {
protected:
    // Type 2 is the nightmare battle, in which freed elements do not fly to a mission icon.
    HoneyNightmareTest() : HoneyViewTest(2) {}
};

TEST_F(HoneyNightmareTest, InANightmareBattleAFreedBearVanishesAndItsViewReportsNothing) {
    const auto bear = ItemsOf(ItemType_BearInHoney).front();
    // The hit passes the bear's present level unchanged, so the view must let it vanish because it
    // was hit and not because a level reached 0.
    Hit(bear, bear->ItemLevel());
    EXPECT_EQ(ObjectOf(bear), nullptr);
    // 70 frames are longer than the flight of a normal battle, so a report that was merely late
    // would show up here.
    Step(70);
    EXPECT_EQ(Reports(), "");
}

// ---- jam ----

class JamViewTest : public elementtest::ElementLevelFixture {
protected:
    JamViewTest() : ElementLevelFixture(battletest::SampleLevel("spreaders.json")) {}
};

TEST_F(JamViewTest, EachSpreadJamGetsItsSpriteAGrowAnimationAndTheSound) {
    std::vector<std::shared_ptr<ItemJam>> jams;
    for (int32_t column = 0; column < 3; ++column) {
        // These jams exist only in the message and not on the engine's board. The view has to
        // build its objects from the column, row and level they carry.
        auto jam = std::make_shared<ItemJam>(column, 4);
        jam->ItemLevel(1);
        jams.push_back(jam);
    }
    // Grow effects may already be out in this level, so only the increase is compared with the
    // number of jams.
    const int grows = OutCount("eff_element_jam");
    MsgDispatch::getInstance().postMsg(Msg_CreateJam, std::make_shared<MsgCreateJam>(jams));
    Step();
    EXPECT_EQ(OutCount("eff_element_jam") - grows, 3);
    for (const auto& jam : jams) {
        platform::GameObject* object = battle_->getElementObject(jam->ObjUUID());
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->name(), "Jam");
        EXPECT_EQ(SpriteOf(object), "element_jam1");
        EXPECT_EQ(OrderOf(object), static_cast<int32_t>(BattleOrderInLayer::Jam));
        EXPECT_EQ(object->parent(), battle_->ElementRootObject.Get());
        const MatchVec2 cell = GameDirector::getInstance()->pointForColumnRow(jam->Column, jam->Row);
        EXPECT_NEAR(object->transform().localPosition().x, cell.x, 1e-4f);
    }
    // The mixer hears the first of the three: a sound is not started again within its interval.
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"sfx_jam_grow"});
    // Jam is never taken off by its view.
    Hit(jams.front(), 0);
    EXPECT_NE(battle_->getElementObject(jams.front()->ObjUUID()), nullptr);
}

// ---- cup holders ----

class CupHolderViewTest : public elementtest::ElementLevelFixture {
protected:
    CupHolderViewTest() : ElementLevelFixture(battletest::SampleLevel("groups.json")) {}
    static ElementCupHolderControl& Holders() { return *ElementCupHolderControl::getInstance(); }
    void HammerAndWait(int32_t column, int32_t row) {
        Hammer(column, row);
        // A few more frames let the views show what the strike has changed before the test looks.
        Step(5);
    }
    // A null object gives a null component, so a missing holder fails an assertion instead of
    // crashing the test.
    static ElementItem::CupHolder* Component(platform::GameObject* object) {
        return object ? object->GetComponent<ElementItem::CupHolder>() : nullptr;
    }
};

TEST_F(CupHolderViewTest, AHitShowsTheNewLevelAndShakesTheGroupsFullHoldersThenTheBrokenGroupGoes) {
    // groups.json: group 1 at (1, 3) and (2, 3), group 2 at (6, 3) and (7, 3), all at level 2.
    const auto first = ItemAt(ItemType_CupHolder, 1, 3);
    const auto second = ItemAt(ItemType_CupHolder, 2, 3);
    ASSERT_TRUE(first && second);
    auto* hit = Component(ObjectOf(first));
    auto* other = Component(ObjectOf(second));
    ASSERT_TRUE(hit && other);
    // Being in the shake state is not enough: the animator must also be enabled. It belongs to the
    // level 1 object, the one shown while a holder has its cup.
    const auto shaking = [](ElementItem::CupHolder* holder) {
        const auto* animator = holder->ObjLevel1()->GetComponent<platform::Animator>();
        return animator->enabled() && animator->IsName(ElementItem::CupHolder::kShakeState);
    };
    EXPECT_TRUE(hit->ObjLevel0()->activeSelf());  // every level but 1 shows the plain holder
    EXPECT_FALSE(hit->ObjLevel1()->activeSelf());
    EXPECT_EQ(OrderOf(hit->ObjLevel0()), static_cast<int32_t>(BattleOrderInLayer::CupHolder));
    EXPECT_EQ(OrderOf(hit->Cup()), static_cast<int32_t>(BattleOrderInLayer::CupHolder));
    // The spot is drawn one step above the cup, which shares the order of the holder.
    EXPECT_EQ(OrderOf(hit->Spot()), static_cast<int32_t>(BattleOrderInLayer::CupHolder) + 1);
    const int32_t group = Holders().GetGroupID(*first);
    EXPECT_NE(group, 0);
    EXPECT_EQ(Holders().GetGroupID(*second), group);

    battle_->StartBattle();
    // The strike takes the first holder from level 2 to 1 and its cup appears. The second is still
    // at 2 and must keep still.
    HammerAndWait(1, 3);
    ASSERT_EQ(first->ItemLevel(), 1);
    EXPECT_TRUE(hit->ObjLevel1()->activeSelf());
    EXPECT_FALSE(hit->ObjLevel0()->activeSelf());
    EXPECT_TRUE(hit->EffectCup()->activeSelf());
    EXPECT_FALSE(shaking(other));  // no cup to shake
    // Now the second holder goes from 2 to 1, and the first, already at 1, shakes with it.
    HammerAndWait(2, 3);
    EXPECT_TRUE(shaking(hit));
    // The first holder goes from 1 to 0 and loses its cup. Only the second one has a cup left to
    // shake.
    HammerAndWait(1, 3);
    ASSERT_EQ(first->ItemLevel(), 0);
    EXPECT_TRUE(hit->ObjLevel0()->activeSelf());
    EXPECT_TRUE(shaking(other));
    // The emptied holder stays through the frames until its group breaks.
    Step(30);
    EXPECT_EQ(Component(ObjectOf(first)), hit);

    // Each group draws its own floor: two cells side by side make six corner tiles.
    const auto tiles = Holders().GroupTiles(group);
    // Two cells have four corners each and share two of them, so 4 + 4 - 2 = 6 tiles. The list is
    // a copy and still names the tiles after the group has dropped them.
    ASSERT_EQ(tiles.size(), 6u);
    std::map<std::string, int32_t> orders;
    for (platform::GameObject* tile : tiles) orders[tile->name()] = OrderOf(tile->FindChild("Tile"));
    std::map<std::string, std::string> pictures;
    for (platform::GameObject* tile : tiles) pictures[tile->name()] = SpriteOf(tile->FindChild("Tile"));
    // The bits are those of the honey floor. Corner (2, 3) has (1, 3) as 1 and (2, 3) as 2,
    // together 3; corner (2, 4) has the same cells a row lower, as 4 and 8, together 12.
    EXPECT_EQ(pictures, (std::map<std::string, std::string>{{"CupHolderTile_3*1", "cupholder_floor_2"}, {"CupHolderTile_4*1", "cupholder_floor_8"},
                                                            {"CupHolderTile_3*2", "cupholder_floor_3"}, {"CupHolderTile_4*2", "cupholder_floor_12"},
                                                            {"CupHolderTile_3*3", "cupholder_floor_1"}, {"CupHolderTile_4*3", "cupholder_floor_4"}}));
    // The order depends on the piece: 2 and 3, on the corners of row 3, lie on the cup holder
    // floor, while 8 and 12, a row higher, lie on the honey floor.
    EXPECT_EQ(orders["CupHolderTile_3*1"], static_cast<int32_t>(BattleOrderInLayer::CupHolder_Tile));  // piece 2
    EXPECT_EQ(orders["CupHolderTile_4*1"], static_cast<int32_t>(BattleOrderInLayer::Honey_Tile));      // piece 8
    EXPECT_EQ(orders["CupHolderTile_4*2"], static_cast<int32_t>(BattleOrderInLayer::Honey_Tile));      // piece 12
    EXPECT_EQ(orders["CupHolderTile_3*2"], static_cast<int32_t>(BattleOrderInLayer::CupHolder_Tile));  // piece 3
    const int32_t otherGroup = Holders().GetGroupID(*ItemAt(ItemType_CupHolder, 6, 3));
    EXPECT_EQ(Holders().GroupTiles(otherGroup).size(), 6u);

    HammerAndWait(2, 3);  // the last cup: the engine breaks the group
    EXPECT_EQ(ObjectOf(first), nullptr);
    EXPECT_EQ(ObjectOf(second), nullptr);
    // The group forgets its tiles at once although they still play their effect, so they can be
    // followed only through the copy made earlier.
    EXPECT_TRUE(Holders().GroupTiles(group).empty());
    EXPECT_EQ(Holders().GroupTiles(otherGroup).size(), 6u);
    for (platform::GameObject* tile : tiles) {
        EXPECT_TRUE(IsOut(tile));  // showing its effect
        EXPECT_TRUE(Component(tile)->EffectTile()->activeSelf());
    }
    // A second later the effects are over and the tiles must be back in the pool.
    Step(60);
    for (platform::GameObject* tile : tiles) EXPECT_FALSE(IsOut(tile));
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// Two groups side by side, group 1 at (1, 2) and (2, 2), group 2 at (3, 2) and (4, 2), all at level 1.
constexpr const char* kTouchingGroups = R"({
  "eVersion": 3, "column": 6, "row": 6, "colorEnable": [1, 1, 1, 1, 1, 0, 0],
  "element": [
    [[],[],[],[],[],[]],
    [[],[],[],[],[],[]],
    [[],[66,1,1],[66,1,1],[66,1,2],[66,1,2],[]],
    [[],[],[],[],[],[]],
    [[],[],[],[],[],[]],
    [[1,1],[1,1],[1,1],[1,1],[1,1],[1,1]]
  ],
  "mission": [46, 4], "missionLimit": [0, 20, 100, 200, 300]
})";

class TouchingCupHolderGroupsTest : public elementtest::ElementLevelFixture {
protected:
    TouchingCupHolderGroupsTest() : ElementLevelFixture(kTouchingGroups) {}
};

TEST_F(TouchingCupHolderGroupsTest, EachGroupDrawsItsOwnTileAtASharedCornerAndABreakTakesOnlyItsOwn) {
    ElementCupHolderControl& holders = *ElementCupHolderControl::getInstance();
    const int32_t left = holders.GetGroupID(*ItemAt(ItemType_CupHolder, 1, 2));
    const int32_t right = holders.GetGroupID(*ItemAt(ItemType_CupHolder, 3, 2));
    ASSERT_NE(left, right);
    // Tiles of both groups at one corner have the same name, so the search stays within one group.
    // An empty string means that the group has no tile there.
    const auto pictureAt = [&holders](int32_t group, const std::string& name) {
        for (platform::GameObject* tile : holders.GroupTiles(group))
            if (tile->name() == name) return SpriteOf(tile->FindChild("Tile"));
        return std::string();
    };
    // Corner (3, 2) lies between the groups: the left one sees only its cell (2, 2), the right one only (3, 2).
    EXPECT_EQ(pictureAt(left, "CupHolderTile_2*3"), "cupholder_floor_1");
    EXPECT_EQ(pictureAt(right, "CupHolderTile_2*3"), "cupholder_floor_2");
    // Copied before the break, to show afterwards that the right group still has the very same
    // objects and not newly drawn ones.
    const auto rightTiles = holders.GroupTiles(right);
    // The break is announced by hand for the left group only, without the strikes that would lead
    // to it.
    MsgDispatch::getInstance().postMsg(Msg_CupHolderBroken, std::make_shared<MsgCupHolderBroken>(left));
    // 61 frames are just over a second, so the effects of the broken tiles have ended and a tile
    // given back by mistake would be noticed below.
    Step(61);
    EXPECT_TRUE(holders.GroupTiles(left).empty());
    EXPECT_EQ(holders.GroupTiles(right), rightTiles);
    for (platform::GameObject* tile : rightTiles) {
        EXPECT_TRUE(IsOut(tile));
        // The shared corner must not have cost the right group the picture under its tile object
        // either.
        EXPECT_NE(tile->FindChild("Tile"), nullptr);
    }
    EXPECT_NE(ObjectOf(ItemAt(ItemType_CupHolder, 3, 2)), nullptr);
    EXPECT_EQ(ObjectOf(ItemAt(ItemType_CupHolder, 1, 2)), nullptr);
}

}  // namespace
