/*
 * Posts piece messages on the message bus and checks what the battle view does to the pieces'
 * scene objects: position, scale, sorting order and running tweens. A test takes pieces from the
 * entered board, or makes one by hand, edits their fields to stand for the engine's state, posts a
 * message and steps frames so that tweens can play. Many checks follow the post without a step
 * between, so they rely on the handler having run inside postMsg. Pieces and objects are tied by
 * ObjUUID, which also gives the tween id.
 */
#include <gtest/gtest.h>

#include <memory>

#include "battle/view/BattleTestSupport.h"
#include "battle/view/ViewControllers.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "battle/view/BattleOrderInLayer.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/tween/EngineTweens.h"

namespace {

using namespace MatchThree;

class PiecesMoveTest : public battletest::BattleFixture {
protected:
    // Readying comes before entering, and both before the test body, which at once looks up pieces
    // on the board and their objects.
    void SetUp() override {
        battle_ = NewBattle();
        battle_->readyBattle(1, 0, 1);
        battle_->intoBattle(1, 0, 0, 0, 7);
    }
    // Sends a drop list holding just this piece. The list shares the piece itself, so DropState,
    // LastMoveDirection and CurrentPos must be set before the call.
    static void Report(const std::shared_ptr<Pieces>& pieces) {
        auto drop = std::make_shared<MsgPiecesDrop>();
        drop->piecesDropList.push_back(pieces);
        MsgDispatch::getInstance().postMsg(Msg_PiecesDrop, drop);
    }
    // Counts the running tweens under the piece's own id, TWEEN_UUID_ADD plus its UUID, so the
    // tweens of other pieces do not disturb the result.
    int32_t BumpsOf(const Pieces& pieces) {
        return platform::tweenManagerOf(engine_).countById(static_cast<int32_t>(PiecesMoveControl::TWEEN_UUID_ADD + pieces.ObjUUID()));
    }

    std::shared_ptr<BattleManager> battle_;
};

TEST_F(PiecesMoveTest, AnArrivingPieceReboundsAgainstItsLastStep) {
    struct Case {
        CoordinateInt lastStep;
        float dx, dy;  // where the rebound goes, in units of 0.03
    };
    // A step with both parts set tells which axis wins: {1, -1} is expected to rebound along y
    // alone.
    const Case cases[] = {
        {{0, -1}, 0.0f, 1.0f},   // straight down: up and back
        {{1, 0}, -1.0f, 0.0f},   // from the left: back to the left
        {{1, -1}, 0.0f, 1.0f},   // a slant ending downwards rebounds along y
        {{-1, 1}, 0.0f, 0.0f},   // from below right: no rebound
    };
    // One piece serves all cases in turn, so each round has to end at rest with no tween left, or
    // the next would start from a shifted position.
    const auto pieces = GameDirector::getInstance()->piecesAtColumnRow(4, 4);
    ASSERT_TRUE(pieces);
    platform::GameObject* object = battle_->getElementObject(pieces->ObjUUID());
    for (const Case& test : cases) {
        // DropState_None together with a last step makes the piece one that has just landed.
        pieces->DropState = DropState_None;
        pieces->LastMoveDirection = test.lastStep;
        Report(pieces);
        // Read before any frame is stepped, so this is the point the rebound starts from and
        // returns to.
        const platform::Vector3 rest = object->transform().localPosition();
        EXPECT_NEAR(rest.x, pieces->CurrentPos.x, 1e-5f);
        EXPECT_EQ(BumpsOf(*pieces), test.dx == 0.0f && test.dy == 0.0f ? 0 : 1);
        Step(6);  // 0.016 s wait and most of the 0.08 s way out
        const platform::Vector3 out = object->transform().localPosition();
        // Dividing by 0.03 turns the offset into the table's units. For dx = -1 the expected value
        // is -0.9, and anything from -1.05 to -0.75 passes.
        EXPECT_NEAR((out.x - rest.x) / 0.03f, test.dx * 0.9f, 0.15f) << test.lastStep.column << "," << test.lastStep.row;
        EXPECT_NEAR((out.y - rest.y) / 0.03f, test.dy * 0.9f, 0.15f) << test.lastStep.column << "," << test.lastStep.row;
        // Sixteen steps in all, about 0.27 s, leave time for the way back; the tween must then be
        // gone as well.
        Step(10);
        EXPECT_NEAR(object->transform().localPosition().x, rest.x, 1e-4f);
        EXPECT_NEAR(object->transform().localPosition().y, rest.y, 1e-4f);
        EXPECT_EQ(BumpsOf(*pieces), 0);
    }
}

TEST_F(PiecesMoveTest, AFallingPieceStopsItsBounceAndFollowsTheEngine) {
    const auto pieces = GameDirector::getInstance()->piecesAtColumnRow(4, 4);
    platform::GameObject* object = battle_->getElementObject(pieces->ObjUUID());
    pieces->DropState = DropState_None;
    pieces->LastMoveDirection = {0, -1};
    Report(pieces);
    // Stands for a piece caught in mid-bounce. If the handler only cancelled the tween, the scale
    // would stay at 1.2.
    object->transform().SetLocalScale({1.2f, 1.2f, 1.0f});
    pieces->DropState = DropState_Dropping;
    // Half a unit away from the old place, so an object that failed to follow would be noticed.
    pieces->CurrentPos = MatchVec2(pieces->CurrentPos.x, pieces->CurrentPos.y + 0.5f);
    Report(pieces);
    EXPECT_EQ(BumpsOf(*pieces), 0);
    EXPECT_EQ(object->transform().localScale().x, 1.0f);
    EXPECT_NEAR(object->transform().localPosition().y, pieces->CurrentPos.y, 1e-5f);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(PiecesMoveTest, APieceReportedForTheFirstTimeGetsItsObjectAtOnceAndAPortalCopyGoesWhenItsTransitEnds) {
    // This piece was never on the board, so it has no object until it is first reported.
    auto copy = std::make_shared<Pieces>();
    copy->BlockType = Block_Pieces;
    copy->PiecesType = PiecesType_B;
    copy->DropState = DropState_Dropping;
    copy->CurrentPos = MatchVec2(1.0f, 2.0f);
    Report(copy);
    platform::GameObject* object = battle_->getElementObject(copy->ObjUUID());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->parent(), battle_->ElementRootObject.Get());
    EXPECT_NEAR(object->transform().localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(object->transform().localPosition().y, 2.0f, 1e-5f);

    // The message carries only the UUID, so the view has to find the copy's object by id.
    MsgDispatch::getInstance().postMsg(Msg_TransmitOver, std::make_shared<MsgBase>(Msg_TransmitOver, copy->ObjUUID()));
    EXPECT_EQ(battle_->getElementObject(copy->ObjUUID()), nullptr);
    EXPECT_FALSE(object->activeSelf());  // back in the pool
}

TEST_F(PiecesMoveTest, AShuffleMovesOnlyThePiecesNotYetAtTheirCells) {
    const auto moved = GameDirector::getInstance()->piecesAtColumnRow(4, 4);
    const auto still = GameDirector::getInstance()->piecesAtColumnRow(5, 4);
    platform::GameObject* movedObject = battle_->getElementObject(moved->ObjUUID());
    platform::GameObject* stillObject = battle_->getElementObject(still->ObjUUID());
    // Only CurrentPos changes, while the object still stands at cell (4, 4). That gap is what
    // tells the moved piece from the other one, whose object is already in place.
    const MatchVec2 target = GameDirector::getInstance()->pointForColumnRow(4, 6);
    moved->CurrentPos = target;
    MsgDispatch::getInstance().postMsg(Msg_Shuffle, std::make_shared<MsgShuffle>(std::vector{moved, still}));
    // Scale and order change within the post itself, before the first frame of the slide.
    EXPECT_EQ(movedObject->transform().localScale().x, 1.05f);
    EXPECT_EQ(stillObject->transform().localScale().x, 1.0f);
    EXPECT_EQ(movedObject->GetComponent<platform::SpriteRenderer>()->sortingOrder(), static_cast<int32_t>(BattleOrderInLayer::PiecesShuffle));
    EXPECT_EQ(stillObject->GetComponent<platform::SpriteRenderer>()->sortingOrder(), static_cast<int32_t>(BattleOrderInLayer::Pieces));
    Step(62);  // one second
    EXPECT_NEAR(movedObject->transform().localPosition().y, target.y, 1e-4f);
    EXPECT_EQ(movedObject->transform().localScale().x, 1.0f);
    EXPECT_EQ(movedObject->GetComponent<platform::SpriteRenderer>()->sortingOrder(), static_cast<int32_t>(BattleOrderInLayer::Pieces));
}

// Two specials swapped together: A slides onto its cell and B waits for the combination.
TEST_F(PiecesMoveTest, TwoSwappedSpecialsMoveOnlyTheFirst) {
    const auto a = GameDirector::getInstance()->piecesAtColumnRow(4, 4);
    const auto b = GameDirector::getInstance()->piecesAtColumnRow(5, 4);
    // Both need an effect before the swap is posted, as the case depends on two specials.
    a->changePiecesEffect(PiecesEffect_Bomb);
    b->changePiecesEffect(PiecesEffect_Vertical);
    platform::GameObject* objectA = battle_->getElementObject(a->ObjUUID());
    platform::GameObject* objectB = battle_->getElementObject(b->ObjUUID());
    const platform::Vector3 restB = objectB->transform().localPosition();
    // The first cell is where A goes and the second where B would go.
    MsgDispatch::getInstance().postMsg(Msg_SwapPieces, std::make_shared<MsgSwapPieces>(a, b, CoordinateInt{5, 4}, CoordinateInt{4, 4}));
    EXPECT_EQ(objectA->GetComponent<platform::SpriteRenderer>()->sortingOrder(), static_cast<int32_t>(BattleOrderInLayer::PiecesSwapTop));
    EXPECT_EQ(objectB->GetComponent<platform::SpriteRenderer>()->sortingOrder(), static_cast<int32_t>(BattleOrderInLayer::PiecesSwapDown));
    Step(20);
    EXPECT_NEAR(objectA->transform().localPosition().x, GameDirector::getInstance()->pointForColumnRow(5, 4).x, 1e-4f);
    // Compared exactly: B must not have been moved at all, not even away and back with a rounding
    // error.
    EXPECT_EQ(objectB->transform().localPosition().x, restB.x);
}

TEST_F(PiecesMoveTest, DuringTheEndOfLevelRunNoMoveIsShown) {
    const auto a = GameDirector::getInstance()->piecesAtColumnRow(4, 4);
    const auto b = GameDirector::getInstance()->piecesAtColumnRow(5, 4);
    platform::GameObject* objectA = battle_->getElementObject(a->ObjUUID());
    const platform::Vector3 rest = objectA->transform().localPosition();
    // Set before the three messages below, since a swap, a drop and a shuffle must each be
    // ignored.
    battle_->IsSkipBalance = true;
    MsgDispatch::getInstance().postMsg(Msg_SwapPieces, std::make_shared<MsgSwapPieces>(a, b, CoordinateInt{5, 4}, CoordinateInt{4, 4}));
    // One unit up, so that following the engine would show in the y check.
    a->CurrentPos = MatchVec2(rest.x, rest.y + 1.0f);
    Report(a);
    MsgDispatch::getInstance().postMsg(Msg_Shuffle, std::make_shared<MsgShuffle>(std::vector{a, b}));
    // Longer than the second a shuffle takes, so a move that was merely delayed would be seen too.
    Step(70);
    EXPECT_EQ(objectA->transform().localPosition().x, rest.x);
    EXPECT_EQ(objectA->transform().localPosition().y, rest.y);
}

}  // namespace
