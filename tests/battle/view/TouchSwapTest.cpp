#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "battle/view/BattleTestSupport.h"
#include "battle/view/ViewControllers.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/turn/MatchSwap.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputTypes.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/tween/EngineTweens.h"
#include "engine/foundation/MatchDefine.h"

namespace {

using namespace MatchThree;
using platform::MouseButton;

struct Cell {
    int32_t column, row;
};

// What the board view is told about swaps, in order.
struct SwapRecorder : MsgDispatchDelegate {
    struct Swap {
        uint64_t idA, idB;
        CoordinateInt posA, posB;
        bool swapBack;
    };
    SwapRecorder() { MsgDispatch::getInstance().registMsgReceive(this); }
    ~SwapRecorder() override { MsgDispatch::getInstance().removeMsgReceive(this); }
    void receiveMsg(MsgDispatchType type, const std::shared_ptr<MsgBase>& msg) override {
        if (type != Msg_SwapPieces) return;
        const auto& swap = static_cast<const MsgSwapPieces&>(*msg);
        swaps.push_back({swap.piecesA ? swap.piecesA->ObjUUID() : 0, swap.piecesB ? swap.piecesB->ObjUUID() : 0, swap.posA, swap.posB,
                         swap.swapBack});
    }
    std::vector<Swap> swaps;
};

class TouchSwapTest : public battletest::BattleFixture {
protected:
    void SetUp() override {
        battle_ = NewBattle();
        battle_->readyBattle(1, 0, 1);
        battle_->intoBattle(1, 0, 0, 0, 7);
        battle_->StartBattle();
        battle_->registerTouchEvent();
        ASSERT_TRUE(Settle());
    }
    void TearDown() override {
        if (!battle_) return;
        battle_->deregisterTouchEvent();
        battle_->gameOver();
        battle_->gameExit();
    }

    GameDirector& Director() const { return *GameDirector::getInstance(); }
    // Steps until the engine waits for a swap again, then half a second more for the views'
    // tweens (swap-backs, landing bounces) to end.
    bool Settle(int maxFrames = 900) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (battle_->isStateWaitSwap() && Director().isCurrrentSwapPiecesEnable()) {
                Step(30);
                return true;
            }
            Step();
        }
        return false;
    }
    platform::Vector2 ScreenOf(Cell cell) const { return battle_->GetPeiceScreenPosAt(cell.column, cell.row); }
    void Tap(Cell cell) {
        input_->mouseDown(MouseButton::Left, ScreenOf(cell));
        Step();
        input_->mouseUp(MouseButton::Left, ScreenOf(cell));
        Step();
    }
    // Presses on from, drags onto to (and on within it) and lets go there.
    void Slide(Cell from, Cell to) {
        input_->mouseDown(MouseButton::Left, ScreenOf(from));
        Step();
        input_->mouseMove(ScreenOf(to));
        Step();
        const platform::Vector2 on = ScreenOf(to) + platform::Vector2{3.0f, 0.0f};
        input_->mouseMove(on);
        Step();
        input_->mouseUp(MouseButton::Left, on);
        Step();
    }
    // A swap of two neighbours that makes a match, or (matching false) one that makes none.
    std::optional<std::pair<Cell, Cell>> FindSwap(bool matching) {
        const auto& enabled = Director().getAllSwapEnableData();
        const auto makesMatch = [&](Cell a, Cell b) {
            for (const auto& swap : enabled) {
                if (!swap->PiecesA || !swap->PiecesB || swap->clickMatch) continue;
                const Cell x{swap->PiecesA->Column, swap->PiecesA->Row}, y{swap->PiecesB->Column, swap->PiecesB->Row};
                if ((x.column == a.column && x.row == a.row && y.column == b.column && y.row == b.row) ||
                    (x.column == b.column && x.row == b.row && y.column == a.column && y.row == a.row))
                    return true;
            }
            return false;
        };
        for (int32_t c = 0; c + 1 < MatchDataPool::TotalNumColumns; ++c)
            for (int32_t r = 0; r < MatchDataPool::TotalNumRows; ++r) {
                const Cell a{c, r}, b{c + 1, r};
                if (!Director().piecesAtColumnRow(a.column, a.row) || !Director().piecesAtColumnRow(b.column, b.row)) continue;
                if (makesMatch(a, b) == matching) return std::make_pair(a, b);
            }
        return std::nullopt;
    }
    platform::GameObject* ObjectAt(Cell cell) const {
        const auto pieces = Director().piecesAtColumnRow(cell.column, cell.row);
        return pieces ? battle_->getElementObject(pieces->ObjUUID()) : nullptr;
    }
    static void ExpectAtCell(platform::GameObject* object, CoordinateInt cell) {
        ASSERT_NE(object, nullptr);
        const MatchVec2 point = GameDirector::getInstance()->pointForColumnRow(cell.column, cell.row);
        EXPECT_NEAR(object->transform().localPosition().x, point.x, 1e-3f);
        EXPECT_NEAR(object->transform().localPosition().y, point.y, 1e-3f);
    }
    // Every piece on the board has its object at its cell, and the element root holds no other.
    void ExpectBoardAndObjectsAgree() {
        std::size_t pieces = 0;
        for (int32_t c = 0; c < MatchDataPool::TotalNumColumns; ++c)
            for (int32_t r = 0; r < MatchDataPool::TotalNumRows; ++r) {
                if (!Director().piecesAtColumnRow(c, r)) continue;
                ++pieces;
                ExpectAtCell(ObjectAt({c, r}), {c, r});
            }
        std::size_t shown = 0;
        platform::GameObject* root = battle_->ElementRootObject.Get();
        for (std::size_t i = 0; i < root->childCount(); ++i)
            if (root->GetChild(i)->name() == "Pieces" && root->GetChild(i)->activeSelf()) ++shown;
        EXPECT_EQ(shown, pieces);
        EXPECT_EQ(battle_->elementObjectCount(), pieces);
    }

    // Two neighbours and their objects, for a swap that makes a match or one that makes none.
    struct Picked {
        Cell a, b;
        platform::GameObject* objectA;
        platform::GameObject* objectB;
    };
    std::optional<Picked> Pick(bool matching) {
        const auto swap = FindSwap(matching);
        if (!swap) return std::nullopt;
        return Picked{swap->first, swap->second, ObjectAt(swap->first), ObjectAt(swap->second)};
    }
    // After a swap's tween (1.1 x the swap time) each object stands on the other's cell.
    void ExpectSwappedObjects(const Picked& picked) {
        Step(20);
        ExpectAtCell(picked.objectA, {picked.b.column, picked.b.row});
        ExpectAtCell(picked.objectB, {picked.a.column, picked.a.row});
    }

    std::shared_ptr<BattleManager> battle_;
};

TEST_F(TouchSwapTest, TappingAPieceAndThenItsNeighbourSwapsThemAndTheObjectsEndAtTheSwappedCells) {
    const auto picked = Pick(true);
    ASSERT_TRUE(picked);
    SwapRecorder recorder;

    Tap(picked->a);
    EXPECT_TRUE(battle_->isExistSelectTage());
    ASSERT_NE(battle_->SelectedTagObject(), nullptr);
    EXPECT_TRUE(battle_->SelectedTagObject()->activeSelf());
    EXPECT_TRUE(recorder.swaps.empty());

    Tap(picked->b);  // a neighbour keeps the selection on touch down and swaps on touch up
    ASSERT_EQ(recorder.swaps.size(), 1u);
    EXPECT_FALSE(recorder.swaps[0].swapBack);
    EXPECT_FALSE(battle_->isExistSelectTage());
    EXPECT_FALSE(battle_->SelectedTagObject()->activeSelf());
    ExpectSwappedObjects(*picked);
    EXPECT_EQ(recorder.swaps.size(), 1u);  // accepted: no swap back

    ASSERT_TRUE(Settle());  // the match clears, pieces fall in and land
    ExpectBoardAndObjectsAgree();
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

TEST_F(TouchSwapTest, SlidingOntoANeighbourSwapsOncePerTouch) {
    const auto picked = Pick(true);
    ASSERT_TRUE(picked);
    SwapRecorder recorder;
    Slide(picked->a, picked->b);
    ASSERT_EQ(recorder.swaps.size(), 1u);
    EXPECT_FALSE(recorder.swaps[0].swapBack);
    EXPECT_EQ(battle_->SwapStartColumn, -1);
    ExpectSwappedObjects(*picked);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(recorder.swaps.size(), 1u);
    ExpectBoardAndObjectsAgree();
}

TEST_F(TouchSwapTest, ASwapThatMakesNoMatchSwapsBack) {
    const auto picked = Pick(false);
    ASSERT_TRUE(picked);
    SwapRecorder recorder;
    Tap(picked->a);
    Tap(picked->b);
    Step(20 + 50);  // the swap back follows after the swap time and takes twice the swap-back time
    ASSERT_TRUE(Settle());
    ASSERT_EQ(recorder.swaps.size(), 2u);
    EXPECT_FALSE(recorder.swaps[0].swapBack);
    EXPECT_TRUE(recorder.swaps[1].swapBack);
    ExpectAtCell(picked->objectA, {picked->a.column, picked->a.row});
    ExpectAtCell(picked->objectB, {picked->b.column, picked->b.row});
    ExpectBoardAndObjectsAgree();
}

TEST_F(TouchSwapTest, TappingACellTwoAwayMovesTheSelection) {
    Tap({1, 1});
    Tap({3, 1});
    EXPECT_EQ(battle_->SelectedTagColumn, 3);
    EXPECT_EQ(battle_->SelectedTagRow, 1);
}

TEST_F(TouchSwapTest, ASpecialPieceFiresOnASecondTapAndItsMarkerHidesItselfAfterTwoSeconds) {
    ASSERT_TRUE(Director().fixedPosChangeToEffectPieces({{PiecesEffect_Bomb, 1}}, {CoordinateInt{4, 4}}));
    ASSERT_TRUE(Settle());
    const auto bomb = Director().piecesAtColumnRow(4, 4);
    ASSERT_EQ(bomb->getEffectType(), PiecesEffect_Bomb);
    // The piece the engine made special shows it.
    const auto* renderer = battle_->getElementObject(bomb->ObjUUID())->GetComponent<platform::SpriteRenderer>();
    ASSERT_TRUE(renderer->sprite());
    EXPECT_EQ(renderer->sprite()->name(), BattleCommon::GetPiecesSpriteName(bomb->PiecesType, PiecesEffect_Bomb, bomb->ItemLevel()));
    const int twoSeconds = static_cast<int>(2.0f / engine_.time().fixedDeltaTime());

    Tap({1, 1});  // an ordinary piece keeps its marker
    Step(twoSeconds + 5);
    EXPECT_TRUE(battle_->isExistSelectTage());
    Tap({4, 4});  // not a neighbour: the selection moves
    EXPECT_EQ(battle_->SelectedTagColumn, 4);
    Step(twoSeconds + 5);
    EXPECT_FALSE(battle_->isExistSelectTage());

    Tap({4, 4});
    EXPECT_EQ(battle_->countTouchEndedInSelectedTagPos, 1);
    EXPECT_TRUE(battle_->isStateWaitSwap());
    Tap({4, 4});  // the second touch end on it fires it
    EXPECT_FALSE(battle_->isExistSelectTage());
    EXPECT_FALSE(battle_->isStateWaitSwap());
    ASSERT_TRUE(Settle());
    ExpectBoardAndObjectsAgree();
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

TEST_F(TouchSwapTest, TutorialLocksDecideWhichCellsTakeTouchesSwapsAndDoubleTaps) {
    struct Case {
        const char* name;
        std::optional<std::vector<MatchVec2>> swaps, doubles, touches;
        bool canSwap34, canSwap00, canDouble34, canTouch00;
    };
    const std::vector<MatchVec2> only34{MatchVec2(3.0f, 4.0f)};
    const Case cases[] = {
        {"none", std::nullopt, std::nullopt, std::nullopt, true, true, true, true},
        {"swap lock only", only34, std::nullopt, std::nullopt, true, false, false, true},
        {"double-tap lock only", std::nullopt, only34, std::nullopt, false, false, true, true},
        {"touch lock", std::nullopt, std::nullopt, only34, true, true, true, false},
    };
    for (const Case& test : cases) {
        battle_->LockSwapOrSingleClickPieces(test.swaps);
        battle_->LockDoubleClickPieces(test.doubles);
        battle_->LockTouchablePieces(test.touches);
        EXPECT_EQ(battle_->CanSwapOrSingleClickPieceAt(3, 4), test.canSwap34) << test.name;
        EXPECT_EQ(battle_->CanSwapOrSingleClickPieceAt(0, 0), test.canSwap00) << test.name;
        EXPECT_EQ(battle_->CanDoubleClickPieceAt(3, 4), test.canDouble34) << test.name;
        EXPECT_EQ(battle_->CanTouchPieceAt(0, 0), test.canTouch00) << test.name;
    }
    // With only (3, 4) touchable, a tap elsewhere selects nothing.
    Tap({0, 0});
    EXPECT_FALSE(battle_->isExistSelectTage());
    Tap({3, 4});
    EXPECT_TRUE(battle_->isExistSelectTage());
    battle_->ClearAlllockedPieces();
    EXPECT_TRUE(battle_->CanTouchPieceAt(0, 0));
}

TEST_F(TouchSwapTest, TheSwapHintAppearsAfterSixIdleSecondsOfTheFixedStep) {
    const float step = engine_.time().fixedDeltaTime();
    const int idleFrames = static_cast<int>(battle_->hintTime / step + 0.5f);
    battle_->clearHint();  // the idle time counts from here
    Step(idleFrames - 2);
    EXPECT_FALSE(battle_->isHint);
    EXPECT_TRUE(battle_->HintSequences().empty());
    Step(3);
    EXPECT_TRUE(battle_->isHint);
    EXPECT_FALSE(battle_->HintSequences().empty());

    // A swap clears it: the engine's board-change message puts the pieces back.
    const auto swap = FindSwap(true);
    ASSERT_TRUE(swap);
    Tap(swap->first);
    Tap(swap->second);
    EXPECT_FALSE(battle_->isHint);
    EXPECT_TRUE(battle_->HintSequences().empty());
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

TEST_F(TouchSwapTest, NoHintDuringATutorialWithAnArmedPropOrWithTheSwitchOff) {
    battle_->hintTime = battle_->directionHintTime = 0.5f;  // the gates, not the wait, are under test
    const int idleFrames = static_cast<int>(2 * battle_->hintTime / engine_.time().fixedDeltaTime());
    for (bool* gate : {&battle_->isTutorial, &battle_->usingProp}) {
        *gate = true;
        const float idle = battle_->waitTime;
        Step(idleFrames);
        EXPECT_FALSE(battle_->isHint);
        EXPECT_EQ(battle_->waitTime, idle);  // the timers stand still
        *gate = false;
    }
    battle_->showHint = false;
    Step(idleFrames);
    EXPECT_FALSE(battle_->isHint);
    battle_->showHint = true;
    Step(idleFrames);
    EXPECT_TRUE(battle_->isHint);  // and with the gates open it comes
}

TEST_F(TouchSwapTest, ASecondBlockedSwapStopsTheFirstBumpAndBumpsAgainFromTheCell) {
    const auto pieces = Director().piecesAtColumnRow(4, 4);
    ASSERT_TRUE(pieces);
    platform::GameObject* object = battle_->getElementObject(pieces->ObjUUID());
    const auto blocked = std::make_shared<MsgPiecesSwapBeObstruct>(pieces, MatchDefine::CoorDirection_Right);
    const int32_t id = static_cast<int32_t>(ChessBoardManager::TWEEN_UUID_ADD + pieces->ObjUUID());
    auto& tweens = platform::tweenManagerOf(engine_);
    MsgDispatch::getInstance().postMsg(Msg_PiecesSwapBeObstruct, blocked);
    Step(3);
    EXPECT_GT(object->transform().localPosition().x, pieces->CurrentPos.x);  // on its way right
    MsgDispatch::getInstance().postMsg(Msg_PiecesSwapBeObstruct, blocked);
    EXPECT_EQ(tweens.countById(id), 1);
    Step(40);  // two loops of two 0.1 s moves; the sequence stays alive
    EXPECT_EQ(tweens.countById(id), 1);
    ExpectAtCell(object, {4, 4});
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// Engine messages can name a piece whose object was already given back; the board view skips
// that piece and still moves the other.
TEST_F(TouchSwapTest, SwapAndBlockedSwapMessagesForAPieceWithoutAnObjectAreSkipped) {
    const auto kept = Director().piecesAtColumnRow(4, 4);
    const auto gone = Director().piecesAtColumnRow(5, 4);
    ASSERT_TRUE(kept && gone);
    platform::GameObject* goneObject = battle_->getElementObject(gone->ObjUUID());
    battle_->removeElementObject(gone->ObjUUID());
    auto swap = std::make_shared<MsgSwapPieces>(gone, kept, CoordinateInt{4, 4}, CoordinateInt{5, 4});
    MsgDispatch::getInstance().postMsg(Msg_SwapPieces, swap);
    MsgDispatch::getInstance().postMsg(Msg_PiecesSwapBeObstruct, std::make_shared<MsgPiecesSwapBeObstruct>(gone, MatchDefine::CoorDirection_Top));
    Step(30);
    ExpectAtCell(battle_->getElementObject(kept->ObjUUID()), {5, 4});
    ExpectAtCell(goneObject, {5, 4});  // untouched
}

// The script deregisters the battle's touch handlers when it leaves; handlers left behind by a
// battle that has ended do nothing instead of reaching its freed controller.
TEST_F(TouchSwapTest, TouchHandlersLeftOnTheTouchManagerAfterTheBattleDoNothing) {
    const platform::Vector2 cell = ScreenOf({1, 1});
    battle_->gameOver();
    battle_->gameExit();
    battle_.reset();
    ASSERT_EQ(BattleManager::getInstance(), nullptr);
    input_->mouseDown(MouseButton::Left, cell);
    Step();
    input_->mouseUp(MouseButton::Left, cell);
    Step();
    EXPECT_TRUE(ErrorLines().empty());
}

}  // namespace
