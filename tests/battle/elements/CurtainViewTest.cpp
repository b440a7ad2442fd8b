/*
 * Plays small sample battles frame by frame and checks what curtains, drills and collection
 * creators show on the board and when. In the long curtain test the engine picks its own moves,
 * its match messages reach a feed that sends the counted pieces into the controllers, and spies on
 * the controllers' callbacks note the frame before passing the call on. The frames of landing,
 * call and clearing are then compared with the expected seconds. The creator test plays the
 * engine's part itself: it lowers the creator's count, posts the message and steps just past each
 * animation.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/elements/ElementControllers.h"
#include "battle/view/BattleTestSupport.h"
#include "engine/elements/kinds/ItemCollectionCreator.h"
#include "engine/elements/kinds/ItemCurtain.h"
#include "engine/elements/kinds/ItemDrill.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/turn/MatchChain.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"

namespace {

using namespace MatchThree;

constexpr float kFrame = 1.0f / 60.0f;

// The curtains sample level with small counts: each curtain opens after 3 pieces, the drill
// strikes after 3.
std::string FewPiecesLevel() {
    std::string text = battletest::SampleLevel("curtains.json");
    // The search restarts from the beginning after each replacement and still ends, because the
    // new text no longer contains the old. The 7 is the length of the text searched for, so the
    // characters after it stay in place.
    for (std::size_t at = text.find("\"c\": 12"); at != std::string::npos; at = text.find("\"c\": 12")) text.replace(at, 7, "\"c\": 3");
    const std::size_t drill = text.find("[64,1,1,2,8,1]");
    if (drill != std::string::npos) text.replace(drill, 14, "[64,1,1,2,3,1]");
    return text;
}

// Stands in for the match animations: every matched piece the engine counted for a curtain or a
// drill is sent flying into it, numbered within its batch. Remembers each flying object as it
// took off.
class CollectorFeed : public MsgDispatchDelegate {
public:
    // Registration lasts as long as the object, so a feed must be created before the first move
    // whose matches it is to send on.
    CollectorFeed() { MsgDispatch::getInstance().registMsgReceive(this); }
    ~CollectorFeed() override { MsgDispatch::getInstance().removeMsgReceive(this); }

    // The number starts at 0 for each message and runs on across all chains in it: two chains of
    // three counted pieces give 0 to 5, while a message with a single piece always gives 0.
    void receiveMsg(MsgDispatchType type, const std::shared_ptr<MsgBase>& msg) override {
        int32_t num = 0;
        if (type == Msg_NormalMatchChain) {
            if (const auto* chains = dynamic_cast<const MsgPiecesNormalMatch*>(msg.get()))
                for (const auto& chain : chains->normalMatchList)
                    if (chain)
                        for (const auto& pieces : chain->getPiecesList()) feed(pieces, num);
        } else if (type == Msg_PiecesMatch) {
            if (const auto* match = dynamic_cast<const MsgPiecesMatch*>(msg.get())) feed(match->matchedPieces, num);
        }
    }

    // The pointer alone can't show that a piece went back, since the pool may hand the same object
    // out again. The serial read at take-off tells this use of the object from a later one.
    struct Flown {
        platform::GameObject* object;
        uint64_t serial;
    };
    std::vector<Flown> flown;

private:
    void feed(const std::shared_ptr<Pieces>& pieces, int32_t& num) {
        // A collector id of 0 means the engine counted the piece for no collector, so it neither
        // flies nor uses up a number.
        if (!pieces || pieces->CompleteElementCollectID == 0) return;
        // Noted before the piece is handed to a controller, while its id still leads to the object
        // on the board.
        if (platform::GameObject* object = BattleManager::getInstance()->getElementObject(pieces->ObjUUID()))
            flown.push_back({object, BattlePoolManager::getInstance().SpawnSerial(object)});
        if (pieces->CompleteElementCollectType == Ele_Curtain)
            ElementCurtainControl::getInstance()->CollectPieces(pieces->CompleteElementCollectID, pieces->ObjUUID(), false, num++);
        else if (pieces->CompleteElementCollectType == Ele_Drill)
            ElementDrillControl::getInstance()->CollectPieces(pieces->CompleteElementCollectID, pieces->ObjUUID(), false, num++);
    }
};

class CurtainViewTest : public battletest::ReadiedBattleFixture {
protected:
    // The level text is a parameter so that a derived fixture can change the board before the
    // battle is built from it.
    explicit CurtainViewTest(const std::string& levelText = FewPiecesLevel()) : ReadiedBattleFixture(levelText) {
        battle_->intoBattle(1, 0, 0, 0, 3);
        battle_->StartBattle();
    }

    // Returns a copy, so a caller's list keeps its blocks after the engine has dropped them from
    // the level. A missing list reads as an empty one.
    static std::vector<MatchDataPool::BlockPtr> Elements(MyElement kind) {
        const auto* list = GameDirector::getInstance()->getLevel()->getElementList(kind);
        return list ? *list : std::vector<MatchDataPool::BlockPtr>{};
    }
    // One frame, the engine's chooser playing whenever a move is wanted.
    void PlayFrame() {
        auto* director = GameDirector::getInstance();
        // The move is made before the step, so it belongs to the frame being counted. Both
        // conditions must hold, otherwise the frame just passes.
        if (battle_->isStateWaitSwap() && director->isCurrrentSwapPiecesEnable()) director->operateWithAI();
        Step();
    }
};

// The right-hand curtain two rows high.
class LowCurtainViewTest : public CurtainViewTest {
protected:
    // The level function has to be static: it runs to build the base class's argument, before this
    // object exists.
    LowCurtainViewTest() : CurtainViewTest(LowCurtainLevel()) {}
    static std::string LowCurtainLevel() {
        std::string text = FewPiecesLevel();
        const std::string high = "{\"x\": 6, \"y\": 7, \"w\": 3, \"h\": 3";
        // Just the curtain at 6,7 is changed, from height 3 to 2, so the board has one curtain of
        // each height. The test relies on that difference.
        if (const std::size_t at = text.find(high); at != std::string::npos) text.replace(at, high.size(), "{\"x\": 6, \"y\": 7, \"w\": 3, \"h\": 2");
        return text;
    }
};

// The times of one collector's way out, in frames: its last piece landing, its call to the engine
// and the moment its object is given back.
struct Timeline {
    // -1 stands for not seen yet, because frame 0 is a valid time.
    int landed = -1;
    // A list rather than a single frame, so that a repeated call shows up as a second entry
    // instead of overwriting the first.
    std::vector<int> calls;
    int cleared = -1;
};

TEST_F(CurtainViewTest, CurtainsAndDrillsCountTheirPiecesAndCallTheEngineBackOnTime) {
    BattleManager* battle = battle_.get();
    const auto curtains = Elements(Ele_Curtain);
    const auto drills = Elements(Ele_Drill);
    ASSERT_EQ(curtains.size(), 2u);
    ASSERT_EQ(drills.size(), 1u);
    const uint64_t drillId = drills.front()->ObjUUID();

    // Drawn from the level: the count of each, the drill facing up.
    for (const auto& curtain : curtains) {
        platform::GameObject* object = battle->getElementObject(curtain->ObjUUID());
        ASSERT_NE(object, nullptr);
        auto* view = object->GetComponent<ElementItem::Curtain>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->LeftCollectTargetAmount(), 3);
        EXPECT_NE(view->BodySkeleton(), nullptr);  // height 3 has a body
    }
    auto* drillView = battle->getElementObject(drillId)->GetComponent<ElementItem::Drill>();
    ASSERT_NE(drillView, nullptr);
    EXPECT_EQ(drillView->Direction().x, 0.0f);
    EXPECT_EQ(drillView->Direction().y, 1.0f);

    int frame = 0;
    std::map<uint64_t, Timeline> timelines;
    // Spies on the two engine calls; each still reaches the engine.
    ElementCurtainControl::getInstance()->engineCall = [&](uint64_t id) {
        timelines[id].calls.push_back(frame);
        GameDirector::getInstance()->completeCurtainDestroy(id);
    };
    ElementDrillControl::getInstance()->engineCall = [&](uint64_t id) {
        timelines[id].calls.push_back(frame);
        GameDirector::getInstance()->drillStartStrike(id);
    };
    CollectorFeed feed;
    std::vector<uint64_t> ids{drillId};
    for (const auto& curtain : curtains) ids.push_back(curtain->ObjUUID());

    // Gives the pieces still to land, 0 once the last has landed, and -1 when the id no longer has
    // an object. The loop below tells landing from clearing by these values.
    const auto left = [&](uint64_t id) {
        platform::GameObject* object = battle->getElementObject(id);
        if (!object) return -1;
        if (const auto* curtain = object->GetComponent<ElementItem::Curtain>()) return curtain->LeftCollectTargetAmount();
        return object->GetComponent<ElementItem::Drill>()->LeftCollectTargetAmount();
    };
    const auto allCleared = [&] {
        for (const uint64_t id : ids)
            if (timelines[id].cleared < 0) return false;
        return true;
    };
    // Gives up after 3600 frames, one minute of play, or when the game is over, so a collector
    // that never fills fails the assertion below instead of hanging the test.
    for (; frame < 60 * 60 && !allCleared() && battle->BattleStatus != BattleStatus_GameOver; ++frame) {
        // The spies fire inside this call and the counts are read after it with the same frame
        // number, so the differences between them are true frame distances.
        PlayFrame();
        for (const uint64_t id : ids) {
            Timeline& timeline = timelines[id];
            const int remaining = left(id);
            if (remaining == 0 && timeline.landed < 0) timeline.landed = frame;
            // Clearing counts only after a landing was seen, so an object missing earlier is not
            // taken for a finished collector.
            if (remaining < 0 && timeline.landed >= 0 && timeline.cleared < 0) timeline.cleared = frame;
        }
    }
    ASSERT_TRUE(allCleared()) << "not every collector opened within the level";

    const auto seconds = [](int frames) { return static_cast<float>(frames) * kFrame; };
    for (const auto& curtain : curtains) {
        const Timeline& timeline = timelines[curtain->ObjUUID()];
        // Must be an assertion that stops the test, since the next line reads the first call.
        ASSERT_EQ(timeline.calls.size(), 1u) << "one call per curtain";
        // 0.83 s, then the three rows of cloth roll up at 0.05 s a row; cleared 1.93 s after.
        EXPECT_NEAR(seconds(timeline.calls.front() - timeline.landed), 0.83f + 0.15f, 3 * kFrame);
        // 2.08 s is about 125 frames after the landing. The tolerance of three frames, 0.05 s,
        // covers rounding to whole frames and the order of updates within one.
        EXPECT_NEAR(seconds(timeline.cleared - timeline.landed), 0.15f + 1.93f, 3 * kFrame);
    }
    const Timeline& drill = timelines[drillId];
    ASSERT_EQ(drill.calls.size(), 1u);
    EXPECT_NEAR(seconds(drill.calls.front() - drill.landed), 0.4f, 3 * kFrame);  // before it moves
    EXPECT_NEAR(seconds(drill.cleared - drill.landed), 1.552f, 3 * kFrame);

    // Every piece that flew went back to the pool when it landed; the collectors went back too.
    ASSERT_GE(feed.flown.size(), 9u);
    for (const auto& flown : feed.flown) EXPECT_NE(Pool().SpawnSerial(flown.object), flown.serial);
    EXPECT_TRUE(OutInstances("element_curtain").empty());
    EXPECT_TRUE(OutInstances("element_drill").empty());
    // The engine let the cells go.
    EXPECT_TRUE(Elements(Ele_Curtain).empty());
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

TEST_F(CurtainViewTest, ACombinedMatchFliesAFreshSpriteAndAnUnknownTargetFliesNothing) {
    BattleManager* battle = battle_.get();
    const uint64_t curtainId = Elements(Ele_Curtain).front()->ObjUUID();
    const auto pieces = GameDirector::getInstance()->piecesAtColumnRow(4, 6);
    ASSERT_TRUE(pieces);
    platform::GameObject* piece = battle->getElementObject(pieces->ObjUUID());
    ASSERT_NE(piece, nullptr);
    const platform::Vector3 pieceAt = piece->transform().position();
    auto* curtain = battle->getElementObject(curtainId)->GetComponent<ElementItem::Curtain>();

    // No element has this id, so exactly one error is expected and no flight. The count of 2
    // checked further down also shows that this call took nothing off the real curtain.
    ElementCurtainControl::getInstance()->CollectPieces(987654321, pieces->ObjUUID(), false, 0);
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find("curtain:987654321 invalid when collect matching pieces"), std::string::npos);

    ElementCurtainControl::getInstance()->CollectPieces(curtainId, pieces->ObjUUID(), true, 1);
    // 70 frames are about 1.17 s, just past the 1.1 s that the delay and the flight take together.
    Step(70);  // 1.0 s of flight after 0.1 s
    EXPECT_EQ(curtain->LeftCollectTargetAmount(), 2);
    EXPECT_EQ(battle->getElementObject(pieces->ObjUUID()), piece);  // the piece stayed where it was
    EXPECT_TRUE(IsOut(piece));
    EXPECT_EQ(piece->transform().position().y, pieceAt.y);
}

TEST_F(LowCurtainViewTest, EachHeightHasItsOwnBodyAndALowCurtainNoChains) {
    // Keyed by height, so two curtains of equal height would fall into one entry and fail the size
    // check below.
    std::map<int32_t, platform::GameObject*> byHeight;
    for (const auto& block : Elements(Ele_Curtain))
        byHeight[std::static_pointer_cast<ItemCurtain>(block)->Height] = battle_->getElementObject(block->ObjUUID());
    ASSERT_EQ(byHeight.size(), 2u);
    for (const auto& [height, object] : byHeight) {
        ASSERT_NE(object, nullptr);
        const auto* curtain = object->GetComponent<ElementItem::Curtain>();
        ASSERT_NE(curtain->BodySkeleton(), nullptr);
        EXPECT_EQ(curtain->BodySkeleton()->gameObject()->name(), "body" + std::to_string(height));
        EXPECT_TRUE(curtain->BodySkeleton()->gameObject()->activeSelf());
        const bool chains = height != 2;
        EXPECT_EQ(object->FindChild("root/fx/chainFat")->activeSelf(), chains) << height;
        EXPECT_EQ(object->FindChild("root/fx/chainThin")->activeSelf(), chains) << height;
    }
}

}  // namespace

namespace {

using namespace MatchThree;

class CollectionCreatorViewTest : public battletest::ReadiedBattleFixture {
protected:
    CollectionCreatorViewTest() : ReadiedBattleFixture(battletest::SampleLevel("creators.json")) { battle_->intoBattle(1, 0, 0, 0, 3); }

    // A missing object, player, valid skeleton or running entry gives an empty string, so a
    // comparison with an animation name fails cleanly instead of crashing.
    static std::string AnimationOf(const platform::GameObject* object) {
        auto* skeleton = object ? object->GetComponent<platform::SkeletonPlayer>() : nullptr;
        const auto entry = skeleton && skeleton->valid() ? skeleton->state().GetCurrent(0) : nullptr;
        return entry ? entry->animationName() : std::string();
    }
};

TEST_F(CollectionCreatorViewTest, EachCreationThrowsACollectableAndTheLastClearsTheCreatorAfterItsWayOut) {
    std::shared_ptr<ItemCollectionCreator> creator;
    for (const auto& block : *GameDirector::getInstance()->getLevel()->getElementList(Ele_CollectionCreator))
        if (auto typed = std::dynamic_pointer_cast<ItemCollectionCreator>(block); typed && typed->isReality()) creator = typed;
    ASSERT_TRUE(creator);
    platform::GameObject* object = battle_->getElementObject(creator->ObjUUID());
    ASSERT_NE(object, nullptr);
    platform::GameObject* body = object->FindChild("root/body");
    platform::GameObject* remain = object->FindChild("root/remain");
    platform::GameObject* fly = object->FindChild("root/fly");
    ASSERT_TRUE(body && remain && fly);
    EXPECT_EQ(AnimationOf(body), "lv1_breath");  // full, level 4
    EXPECT_EQ(AnimationOf(remain), "light_one");  // three held
    const auto pieces = GameDirector::getInstance()->piecesAtColumnRow(4, 2);
    ASSERT_TRUE(pieces);

    // The new count is set before the message goes out, because the view is checked right after
    // posting, with no frame in between.
    creator->setRemainCollectionCreateNum(2);
    MsgDispatch::getInstance().postMsg(Msg_ItemCollectionCreate, std::make_shared<MsgCollectionCreate>(creator, pieces, false));
    EXPECT_EQ(AnimationOf(remain), "light_two");
    EXPECT_TRUE(fly->activeSelf());
    // 35 frames are about 0.58 s, enough for the jump to end and the flying object to be hidden.
    Step(35);  // the 0.5 s jump onto the cell
    EXPECT_FALSE(fly->activeSelf());

    // Goes from 2 straight to 0, which makes the next creation the last one and starts the way
    // out.
    creator->setRemainCollectionCreateNum(0);
    MsgDispatch::getInstance().postMsg(Msg_ItemCollectionCreate, std::make_shared<MsgCollectionCreate>(creator, pieces, false));
    EXPECT_FALSE(remain->activeSelf());
    EXPECT_EQ(AnimationOf(body), "lv4_out");
    EXPECT_EQ(battle_->getElementObject(creator->ObjUUID()), object);  // until its way out is over
    // 45 frames are 0.75 s; by then the id must have lost its object and the object must be back
    // in the pool.
    Step(45);
    EXPECT_EQ(battle_->getElementObject(creator->ObjUUID()), nullptr);
    EXPECT_FALSE(IsOut(object));
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

}  // namespace
