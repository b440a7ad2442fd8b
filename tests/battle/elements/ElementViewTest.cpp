/*
 * Enters a battle on a sample level and checks that the scene objects agree with the engine's
 * board. Enter has to run first in a test, because the item and piece lookups read the board held
 * by the shared GameDirector. From there a test posts messages on the shared bus or plays moves
 * frame by frame, then looks each element up by its ObjUUID in the battle's map of objects. One
 * view built only for the tests records what it hears, so the delivery rules can be checked apart
 * from any drawing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/elements/ElementProperty.h"
#include "battle/elements/ElementViewControl.h"
#include "battle/view/BattleTestSupport.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/ViewControllers.h"
#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchItem.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/SpriteRenderer.h"

namespace {

using namespace MatchThree;

// Reads the whole level file into a string. A name without a file yields empty text and no failure
// at this point.
std::string SampleLevel(const std::string& name) {
    std::ifstream file(std::string(M3_RES_DIR) + "/levels/" + name + ".json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class ElementViewTest : public battletest::BattleFixture {
protected:
    // The level text is injected under id 902 before the battle is readied, and readyBattle and
    // intoBattle then name that same id. The three must stay equal for the battle to open on the
    // injected text.
    std::shared_ptr<BattleManager> Enter(const std::string& level) {
        BattleManager::InjectDebugLevelInfo(0, 902, SampleLevel(level));
        auto battle = NewBattle();
        battle->readyBattle(902, 0, 1);
        battle->intoBattle(902, 0, 0, 0, 3);
        return battle;
    }
    // The first element of the kind on the board.
    static std::shared_ptr<ItemBase> FirstItem(ItemTypeEnum kind) {
        // Scans column by column, then row by row, then in the cell's own item order, so an item
        // at (0, 5) is found before one at (1, 0). Cells that give no data are skipped.
        for (int32_t c = 0; c < MatchDataPool::TotalNumColumns; ++c)
            for (int32_t r = 0; r < MatchDataPool::TotalNumRows; ++r)
                if (const auto cell = GameDirector::getInstance()->itemsAtColumnRow(c, r))
                    for (const auto& item : cell->getWholeItems())
                        if (item && item->ItemType == kind) return item;
        // Null means the level has no such element, so callers assert on the result before they
        // use it.
        return nullptr;
    }
};

TEST_F(ElementViewTest, EveryElementWithAViewIsDrawnFromItsKindAndTheOthersAreNot) {
    auto battle = Enter("covers");
    struct Kind {
        ItemTypeEnum kind;
        const char* name;  // null: no object
    };
    // The name is that of the expected scene object and need not resemble the kind: a colour stone
    // is expected as "whitestone_1". The kinds with a null name must still be on the board, so the
    // test shows that they get no object rather than that they are absent.
    const Kind kinds[] = {{ItemType_IceCake, "IceCake"},     {ItemType_Snow, "Snow"},         {ItemType_WoodBox, "WoodBox"},
                          {ItemType_HardStone, "HardStone"}, {ItemType_ColourStone, "whitestone_1"}, {ItemType_Vine, "element_vine"},
                          {ItemType_Honey, "Honey"},         {ItemType_IceBrick, "IceBrick"}, {ItemType_PoppingCandy, "eff_element_poppingcandy"},
                          {ItemType_IceBox, "IceBox"},       {ItemType_Fly, nullptr},         {ItemType_PiecesCreate, nullptr}};
    for (const Kind& kind : kinds) {
        const auto item = FirstItem(kind.kind);
        ASSERT_TRUE(item) << "no element of kind " << kind.kind << " on the sample board";
        platform::GameObject* object = battle->getElementObject(item->ObjUUID());
        if (!kind.name) {
            EXPECT_EQ(object, nullptr) << kind.kind;
            continue;
        }
        ASSERT_NE(object, nullptr) << kind.name;
        EXPECT_EQ(object->name(), kind.name);
        if (kind.kind == ItemType_IceBox) {  // it rides on its piece
            const auto pieces = GameDirector::getInstance()->piecesAtColumnRow(item->Column, item->Row);
            ASSERT_TRUE(pieces);
            EXPECT_EQ(object->parent(), battle->getElementObject(pieces->ObjUUID()));
        } else {
            // Other elements hang directly under the battle's element root; only the ice box takes
            // its piece's object as parent.
            EXPECT_EQ(object->parent(), battle->ElementRootObject.Get());
        }
    }
    // Each error line logged during the test becomes a failure of its own, so a problem that
    // leaves the checks above intact still shows.
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

TEST_F(ElementViewTest, JamIsDrawnOnlyThroughThePositionalForm) {
    auto battle = Enter("spreaders");
    const auto jam = FirstItem(ItemType_Jam);
    ASSERT_TRUE(jam);
    EXPECT_NE(battle->getElementObject(jam->ObjUUID()), nullptr);  // the board drawing used the positional form
    ElementControl& elements = *ElementControl::getInstance();
    // The one-argument form refuses jam and returns null, while the form with a second argument
    // makes the object, even when that argument is empty.
    EXPECT_EQ(elements.createElement(jam), nullptr);
    platform::GameObject* positional = elements.createElement(jam, {});
    ASSERT_NE(positional, nullptr);
    EXPECT_EQ(positional->name(), "Jam");
}

TEST_F(ElementViewTest, AHitChangesOnlyItsOwnKindsViewAndAClearGivesTheObjectBack) {
    auto battle = Enter("covers");
    const auto snow = FirstItem(ItemType_Snow);
    const auto ice = FirstItem(ItemType_IceCake);
    ASSERT_TRUE(snow && ice);
    platform::GameObject* iceObject = battle->getElementObject(ice->ObjUUID());
    // The count before the hit lets the test prove that exactly one object leaves the map, not
    // merely that the snow's does.
    const std::size_t mapped = battle->elementObjectCount();

    battle->IsSkipBalance = true;  // the end-of-level run shows nothing
    // The level goes to 0 before the message is posted, since the message carries the item and not
    // a new level. With the skip flag set the view ignores the message, so the object stays
    // although its element is already used up.
    snow->ItemLevel(0);
    MsgDispatch::getInstance().postMsg(Msg_ItemMatch, std::make_shared<MsgItemMatch>(snow, MatchType_Normal));
    EXPECT_NE(battle->getElementObject(snow->ObjUUID()), nullptr);
    battle->IsSkipBalance = false;

    // The same hit again, with the item still at level 0 and only the flag changed. The object
    // must leave the map during the post itself, as no frame is stepped before the checks.
    MsgDispatch::getInstance().postMsg(Msg_ItemMatch, std::make_shared<MsgItemMatch>(snow, MatchType_Normal));
    EXPECT_EQ(battle->getElementObject(snow->ObjUUID()), nullptr);
    EXPECT_EQ(battle->elementObjectCount(), mapped - 1);
    EXPECT_EQ(battle->getElementObject(ice->ObjUUID()), iceObject);
    EXPECT_TRUE(iceObject->activeInHierarchy());
    // A second hit on the gone element finds no object and does nothing.
    MsgDispatch::getInstance().postMsg(Msg_ItemMatch, std::make_shared<MsgItemMatch>(snow, MatchType_Normal));
    EXPECT_EQ(battle->elementObjectCount(), mapped - 1);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// A view made of its routes alone: what it hears shows the shared receiver's rules.
class RouteProbe final : public ElementViewControl<RouteProbe> {
public:
    // onHit ties a handler to one element kind, on ties it to one message id. The handlers can
    // stay private because they are named here, inside the class.
    RouteProbe() {
        onHit<&RouteProbe::hit>(ItemType_Snow);
        on<&RouteProbe::spread>(Msg_CreateJam);
    }
    // One entry for each handled message, in order of arrival, so a comparison covers order and
    // number as well as content.
    std::vector<std::string> heard;

private:
    void hit(const std::shared_ptr<ItemBase>& item) { heard.push_back("hit " + std::to_string(item->ItemLevel())); }
    void spread(const MsgCreateJam& msg) { heard.push_back("jam " + std::to_string(msg.newCreateJamList.size())); }
};

// A view hears only the messages its routes name, hits only on its kinds, each message as its own
// class, and nothing while the battle fast-forwards the end of its level.
TEST_F(ElementViewTest, AViewHearsOnlyItsRoutesAndNothingDuringTheEndOfLevelRun) {
    auto battle = Enter("covers");
    const auto snow = FirstItem(ItemType_Snow);
    const auto ice = FirstItem(ItemType_IceCake);
    ASSERT_TRUE(snow && ice);
    auto probe = RouteProbe::getInstance();
    auto& bus = MsgDispatch::getInstance();
    bus.postMsg(Msg_ItemMatch, std::make_shared<MsgItemMatch>(ice, MatchType_Normal));
    bus.postMsg(Msg_ItemMatch, std::make_shared<MsgItemMatch>(snow, MatchType_Normal));
    // An empty list still counts as a message: it is delivered and recorded as "jam 0".
    bus.postMsg(Msg_CreateJam, std::make_shared<MsgCreateJam>(std::vector<std::shared_ptr<ItemJam>>{}));
    bus.postMsg(Msg_ItemMatch, std::make_shared<MsgBase>(Msg_ItemMatch));  // no hit inside: nothing
    battle->IsSkipBalance = true;
    bus.postMsg(Msg_ItemMatch, std::make_shared<MsgItemMatch>(snow, MatchType_Normal));
    bus.postMsg(Msg_CreateJam, std::make_shared<MsgCreateJam>(std::vector<std::shared_ptr<ItemJam>>{}));
    battle->IsSkipBalance = false;
    // Six messages were posted and two may be heard. The ice hit is of another kind, the bare
    // MsgBase is not a hit message, and the last two came while the skip flag was set.
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"hit " + std::to_string(snow->ItemLevel()), "jam 0"}));
    probe->gameExit();
}

TEST_F(ElementViewTest, TheDropWaterSignIsAnAttachedNodeThatFollowsThePiecesOrder) {
    auto battle = Enter("covers");
    const auto pieces = GameDirector::getInstance()->piecesAtColumnRow(4, 7);
    ASSERT_TRUE(pieces);
    platform::GameObject* object = battle->getElementObject(pieces->ObjUUID());
    auto* property = object->GetComponent<ElementProperty>();
    ASSERT_NE(property, nullptr);
    EXPECT_FALSE(property->HasAttachNodes());
    property->ClearDropWaterSign();  // none: nothing happens
    BattleUtils::SetPieceSortingOrder(object, -300);
    EXPECT_EQ(object->GetComponent<platform::SpriteRenderer>()->sortingOrder(), -300);

    PiecesObjectControl::getInstance()->CreatePieceSign(object, PieceSign::DropWater);
    ASSERT_TRUE(property->HasDropWater());
    // The piece had no attached nodes before, so the front one is the sign just made.
    platform::GameObject* sign = property->AttachNodes().front().Get();
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->parent()->name(), "sign_slot");
    // A new sign does not sit next to its piece's order: the piece is at -300 and the sign starts
    // at -381. Only the next SetPieceSortingOrder brings them together, here -281 for the piece
    // and -281 + 1 = -280 for the sign.
    EXPECT_EQ(sign->GetComponent<platform::SpriteRenderer>()->sortingOrder(), -381);
    BattleUtils::SetPieceSortingOrder(object, -281);
    EXPECT_EQ(object->GetComponent<platform::SpriteRenderer>()->sortingOrder(), -281);
    EXPECT_EQ(sign->GetComponent<platform::SpriteRenderer>()->sortingOrder(), -280);

    property->ClearAttachNodes();
    EXPECT_FALSE(property->HasDropWater());
    EXPECT_FALSE(property->HasAttachNodes());
    PiecesObjectControl::getInstance()->CreatePieceSign(object, PieceSign::None);  // only the drop-water sign is drawn
    EXPECT_FALSE(property->HasAttachNodes());
}

// Until the match animations take cleared pieces and elements off the screen, the objects of
// those that left the board are given back once a frame: none is left behind as the level plays.
TEST_F(ElementViewTest, WhileALevelIsPlayedEveryObjectShowsAPieceOrElementStillOnTheBoard) {
    auto battle = Enter("covers");
    battle->StartBattle();
    GameDirector* director = GameDirector::getInstance();
    // An id counts as on the board if it belongs to a piece, or to an element whose level is above
    // 0. An element still listed in its cell at level 0 counts as gone, so its object must be gone
    // too.
    const auto onBoard = [director](uint64_t id) {
        if (director->getPiecesWithID(id)) return true;
        for (int32_t c = 0; c < MatchDataPool::TotalNumColumns; ++c)
            for (int32_t r = 0; r < MatchDataPool::TotalNumRows; ++r)
                if (const auto cell = director->itemsAtColumnRow(c, r))
                    for (const auto& item : cell->getWholeItems())
                        if (item && item->ObjUUID() == id) return item->ItemLevel() > 0;
        return false;
    };
    int moves = 0, waiting = 0;
    for (int frame = 0; frame < 4000 && moves < 4 && battle->BattleStatus == BattleStatus_Running; ++frame) {
        // Counts consecutive frames in which a move could be made; a single busy frame sets it
        // back to 0.
        waiting = battle->isStateWaitSwap() && director->isCurrrentSwapPiecesEnable() ? waiting + 1 : 0;
        // Testing for exactly 30 makes the check and the move run once per quiet stretch, even if
        // the count climbs further.
        if (waiting == 30) {  // settled: the views' tweens have ended too
            std::size_t underRoot = 0;
            for (const uint64_t id : battle->elementObjectIds()) {
                EXPECT_TRUE(onBoard(id)) << "move " << moves << ": object of id " << id;
                platform::GameObject* object = battle->getElementObject(id);
                ASSERT_NE(object, nullptr);
                EXPECT_TRUE(object->activeSelf());
                underRoot += object->parent() == battle->ElementRootObject.Get() ? 1 : 0;
            }
            std::size_t shown = 0;
            platform::GameObject* root = battle->ElementRootObject.Get();
            // Compares the active children of the root with the mapped objects under it. An object
            // left visible after its map entry was dropped would give, say, 51 shown against 50
            // mapped. Objects that ride on a piece are in neither count.
            for (std::size_t i = 0; i < root->childCount(); ++i) shown += root->GetChild(i)->activeSelf() ? 1 : 0;
            EXPECT_EQ(shown, underRoot) << "move " << moves;
            director->operateWithAI();
            ++moves;
        }
        Step();
    }
    // Fails if the frame limit or an early end of the battle stopped the loop before the fourth
    // move.
    EXPECT_EQ(moves, 4);
    EXPECT_EQ(director->getMoveStep(), 3);  // the fourth is still being played
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

TEST_F(ElementViewTest, AfterExitEveryElementViewIsANewControllerWithEmptyTables) {
    auto battle = Enter("covers");
    const auto before = ElementSnowControl::getInstance();
    battle->gameOver();
    battle->gameExit();
    // currentInstance only looks, while getInstance makes a controller when there is none, so the
    // null check has to come before the next line.
    EXPECT_EQ(ElementSnowControl::currentInstance(), nullptr);
    EXPECT_NE(ElementSnowControl::getInstance(), before);
}

}  // namespace
