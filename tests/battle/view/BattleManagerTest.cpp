/*
 * Drives whole battles through their life cycle and checks what the battle, its controllers, the
 * message bus, the object pool and the audio playlist hold at each stage. The fixture's Enter
 * creates, readies and enters a battle, and a test then calls StartBattle when it needs the engine
 * to run. Step moves the clock on by frames, 60 to the second, so waits are written as frame
 * counts. A battle is closed with gameOver followed by gameExit, and several tests depend on which
 * things go in the first step and which only in the second. Spy controllers and counting receivers
 * record what they are shown, and the tests compare those records afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/audio/AudioManager.h"
#include "battle/view/BattleCommon.h"
#include "battle/view/BattleTestSupport.h"
#include "battle/view/GameScene.h"
#include "battle/view/ViewControllers.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/foundation/messages/ProgressMessages.h"
#include "platform/core/GameObject.h"
#include "platform/tween/EngineTweens.h"

namespace {

using namespace MatchThree;
using battletest::BattleFixture;

// A controller that writes what it sees when the battle calls it.
class SpyControler : public BattleManagerBase {
public:
    // The log is held by reference, so the vector passed in has to outlive the controller and any
    // battle that lists it.
    SpyControler(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    // Takes a snapshot at the moment the battle calls it, which makes the order of the shutdown
    // steps visible as text. With no current battle the element count reads 99, which cannot be
    // mistaken for an emptied map.
    void gameOver() override {
        BattleManager* battle = BattleManager::getInstance();
        log.push_back(name + " over: engine=" + (GameDirector::getInstanceIfExists() ? "yes" : "no") +
                      " elements=" + std::to_string(battle ? battle->elementObjectCount() : 99) +
                      " pool=" + (BattlePoolManager::getInstance().Entity() ? "yes" : "no"));
    }
    // The bus reads "no" both when the battle has left it and when there is no current battle; the
    // "current" field tells the two apart.
    void gameExit() override {
        BattleManager* battle = BattleManager::getInstance();
        log.push_back(name + " exit: pool=" + (BattlePoolManager::getInstance().Entity() ? "yes" : "no") +
                      " current=" + (battle ? "yes" : "no") + " bus=" +
                      (battle && MsgDispatch::getInstance().isRegistered(battle) ? "yes" : "no"));
    }

private:
    std::string name;
    std::vector<std::string>& log;
};

// A bus receiver that counts what reaches it.
struct CountingReceiver : MsgDispatchDelegate {
    // Keeps the message types in order of arrival and ignores the payload.
    void receiveMsg(MsgDispatchType msg, const std::shared_ptr<MsgBase>&) override { received.push_back(msg); }
    std::vector<MsgDispatchType> received;
};

class BattleManagerTest : public BattleFixture {
protected:
    // Stops short of StartBattle, so a test can look at the entered but idle battle or register
    // more things first. The default seed is non-zero and therefore fixed, which keeps the board
    // the same from run to run.
    std::shared_ptr<BattleManager> Enter(uint64_t seed = 7) {
        auto battle = NewBattle();
        battle->readyBattle(1, 0, 1);
        battle->intoBattle(1, 0, 0, 0, seed);
        return battle;
    }
};

TEST_F(BattleManagerTest, AReadiedAndEnteredSampleLevelRunsAndWaitsForASwap) {
    auto battle = Enter();
    EXPECT_EQ(BattleManager::getInstance(), battle.get());
    // Counts the battle's own controllers. The shutdown test expects 45, which is these 43 plus
    // its two spies, so both numbers change when a controller is added or removed.
    EXPECT_EQ(battle->controlers().size(), 43u);
    EXPECT_TRUE(battle->EffRootObject && battle->ElementRootObject && battle->MaskSprite_Front && battle->MaskSprite_Back);
    ASSERT_TRUE(battle->backgroundObject);
    EXPECT_EQ(battle->backgroundObject->parent(), GameScene::Current()->gameObject());

    battle->registerTouchEvent();  // the hint timers run only for a battle that takes touches
    battle->StartBattle();
    Step(300);
    EXPECT_EQ(battle->BattleStatus, BattleStatus_Running);
    EXPECT_EQ(GameDirector::getInstance()->MatchState(), GameState_WaitSwap);
    EXPECT_NEAR(battle->gameTime(), 300.0f / 60.0f, 1e-3f);
    EXPECT_GT(battle->waitTime, 0.0f);  // the hint timers run while the engine waits
    // Turns each logged error into a failure that shows its text, so a battle that runs but
    // complains does not pass.
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

TEST_F(BattleManagerTest, UpdateIsInertBeforeTheStartAndWhilePaused) {
    auto battle = Enter();
    Step(10);  // status None: the engine is not even started
    EXPECT_EQ(battle->gameTime(), 0.0f);
    EXPECT_EQ(GameDirector::getInstance()->MatchState(), GameState_None);

    battle->StartBattle();
    Step(30);
    battle->gamePause();
    // The paused values are compared exactly, without a tolerance, because a paused battle must
    // add no time at all.
    const float paused = battle->gameTime();
    const GameState state = GameDirector::getInstance()->MatchState();
    Step(60);
    EXPECT_EQ(battle->gameTime(), paused);
    EXPECT_EQ(GameDirector::getInstance()->MatchState(), state);
    battle->gameResume();
    Step(1);
    EXPECT_GT(battle->gameTime(), paused);
}

TEST_F(BattleManagerTest, ASeedOfZeroIsDrawnAndLeftOpenAnyOtherIsFixed) {
    auto battle = Enter(0);
    EXPECT_FALSE(MatchDataPool::getFixedSeed());
    // The first battle is closed by hand before the next is entered: the right side of the
    // assignment below runs first, so the old battle object still exists while the new one is
    // being set up.
    battle->gameOver();
    battle->gameExit();
    battle = Enter(12345);
    EXPECT_TRUE(MatchDataPool::getFixedSeed());
}

TEST_F(BattleManagerTest, TheBoardsCellsOnScreenFollowTheCanvasScale) {
    platform::GameObject* canvas = platform::GameObject::Find("Canvas");
    if (!canvas) canvas = platform::GameObject::Create("Canvas");
    // The scale is set before the battle is entered, so the battle comes up with it already in
    // place.
    canvas->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    auto battle = Enter();
    EXPECT_EQ(battle->canvasScaleFactor, 2.0f);
    // The middle cell stays at the screen's centre; the others lie twice as far from it.
    const float tile = MatchConfig::Cof_TileWidth * BattleManager::TilePixelSize().x;
    // Cell (4, 4) is the middle of a nine by nine board. Column 0 lies four cells to its left,
    // which at scale 2 is eight unscaled tile widths; row 8 lies as far above it, since screen y
    // grows upwards. The width serves for both axes, so the cells are taken to be square.
    EXPECT_NEAR(battle->GetPeiceScreenPosAt(4, 4).x, 640.0f, 1e-3f);
    EXPECT_NEAR(battle->GetPeiceScreenPosAt(0, 4).x, 640.0f - 4 * tile * 2.0f, 1e-3f);
    EXPECT_NEAR(battle->GetPeiceScreenPosAt(4, 8).y, 360.0f + 4 * tile * 2.0f, 1e-3f);
}

TEST_F(BattleManagerTest, TheBattleIsFirstOnTheBusAndTheControllersFollowInTheirFixedOrder) {
    CountingReceiver early;  // a receiver from before the battle: the battle's exit emptied the bus
    auto battle = Enter();
    const std::vector<std::string> expected = {
        typeid(ChessBoardManager).name(), typeid(ElementControl).name(), typeid(PiecesMatchControl).name(),
        typeid(PiecesMoveControl).name(), typeid(PiecesObjectControl).name(), typeid(TileManager).name(),
        typeid(PropUseControl).name()};
    std::vector<std::string> firstSeven;
    // typeid on the dereferenced pointer gives the controller's real class, not the base class the
    // list is declared with.
    for (std::size_t i = 0; i < expected.size(); ++i) firstSeven.push_back(typeid(*battle->controlers()[i]).name());
    EXPECT_EQ(firstSeven, expected);
    EXPECT_EQ(typeid(*battle->controlers().back()).name(), std::string(typeid(ChessWhiteBoardManager).name()));

    // With 43 controllers listed, 38 on the bus leaves five that take no messages; the two checked
    // by name below are among them.
    int onBus = 0;
    for (const auto& controler : battle->controlers()) onBus += MsgDispatch::getInstance().isRegistered(controler.get()) ? 1 : 0;
    EXPECT_EQ(onBus, 38);
    EXPECT_FALSE(MsgDispatch::getInstance().isRegistered(ElementControl::currentInstance().get()));
    EXPECT_FALSE(MsgDispatch::getInstance().isRegistered(ElementDrillControl::currentInstance().get()));

    // A receiver that joins later sees the game over after the battle has taken it.
    struct StatusReader : MsgDispatchDelegate {
        void receiveMsg(MsgDispatchType msg, const std::shared_ptr<MsgBase>&) override {
            if (msg == Msg_GameOver) seen = BattleManager::getInstance()->BattleStatus;
        }
        ::BattleStatus seen = BattleStatus_None;
    } reader;
    // Registered after Enter, so the reader stands behind the battle on the bus and reads a status
    // the battle has already changed.
    MsgDispatch::getInstance().registMsgReceive(&reader);
    battle->StartBattle();
    // Delivery happens inside postMsg: the status is checked right after it, with no frame stepped
    // between.
    MsgDispatch::getInstance().postMsg(Msg_GameOver, std::make_shared<MsgGameOver>());
    EXPECT_EQ(reader.seen, BattleStatus_GameOver);
}

TEST_F(BattleManagerTest, GameOverAndExitRunTheirStepsInOrderAndNothingReachesTheBattleAfterwards) {
    // Declared before the battle, so it is destroyed after it; the spies write into it by
    // reference.
    std::vector<std::string> log;
    auto battle = Enter();
    battle->addControler(std::make_shared<SpyControler>("a", log));
    auto second = std::make_shared<SpyControler>("b", log);
    battle->addControler(second);
    battle->addControler(second);  // listed once
    EXPECT_EQ(battle->controlers().size(), 45u);
    auto* object = platform::GameObject::Create("piece");
    // The same object is stored under two ids to show that removing by object drops a single
    // entry: 900042 goes and 900043 stays. The entry that stays also gives gameOver something to
    // clear.
    battle->setElementObject(900042, object);
    battle->setElementObject(900043, object);
    battle->removeElementObject(object);  // one entry only
    EXPECT_EQ(battle->getElementObject(900042), nullptr);
    EXPECT_EQ(battle->getElementObject(900043), object);

    battle->StartBattle();
    Step(5);
    battle->gameOver();
    // The controllers do not all go at once: the white board is gone after gameOver, while the
    // chess board lasts until gameExit.
    EXPECT_EQ(ChessWhiteBoardManager::currentInstance(), nullptr);
    EXPECT_NE(ChessBoardManager::currentInstance(), nullptr);
    Step(5);  // between game over and exit the loop finds an idle engine
    CountingReceiver late;
    // Joins the bus before the exit, so its empty record at the end shows that the exit emptied
    // the bus of other receivers too, not only of the battle.
    MsgDispatch::getInstance().registMsgReceive(&late);
    battle->gameExit();

    // Both spies hear of the game over before either hears of the exit, in the order they were
    // added. By game over the engine and the element map are gone but the pool still stands; by
    // exit the pool is gone, while the battle is still current and on the bus.
    EXPECT_THAT(log, ::testing::ElementsAre("a over: engine=no elements=0 pool=yes", "b over: engine=no elements=0 pool=yes",
                                            "a exit: pool=no current=yes bus=yes", "b exit: pool=no current=yes bus=yes"));
    EXPECT_EQ(BattleManager::getInstance(), nullptr);
    EXPECT_EQ(ChessBoardManager::currentInstance(), nullptr);
    EXPECT_TRUE(battle->controlers().empty());
    EXPECT_FALSE(MsgDispatch::getInstance().isRegistered(battle.get()));
    EXPECT_EQ(BattleManager::TilePixelSize(), (platform::Vector2{100.0f, 100.0f}));
    EXPECT_FALSE(BattleManager::LevelCache().has_value());

    MsgDispatch::getInstance().postMsg(Msg_GameOver, std::make_shared<MsgGameOver>());
    EXPECT_TRUE(late.received.empty());
}

TEST_F(BattleManagerTest, TweensDelayedCallsAndRoutinesTheBattleStartedDieAtExit) {
    auto battle = Enter();
    int calls = 0;
    // The delayed call is created inside the callback, which is what ties it to the battle; the
    // one made directly on the tween manager below has no such tie.
    battle->scopedTweens([&] { return platform::tweenManagerOf(engine_).delayedCall(0.5f, [&calls] { ++calls; }); });
    // The counter is passed as a parameter instead of being captured. A coroutine copies its
    // parameters into its own frame, but captures live in the lambda object, which is gone by the
    // time the routine resumes.
    battle->startRoutine([](int& count) -> platform::Routine {
        co_await platform::WaitForSeconds{0.5f};
        ++count;
    }(calls));
    // A tween that is not the battle's keeps running.
    int outside = 0;
    platform::tweenManagerOf(engine_).delayedCall(0.5f, [&outside] { ++outside; });

    battle->gameOver();
    battle->gameExit();
    // One second, twice the 0.5 s delay. The outside call reaching 1 proves the clock ran far
    // enough for the battle's two calls to have fired had they survived.
    Step(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(outside, 1);
}

TEST_F(BattleManagerTest, ALeftOverStepFliesToItsPieceAndGoesBackAfterTheBurst) {
    auto battle = Enter();
    battle->StartBattle();
    Step(120);
    auto& pool = BattlePoolManager::getInstance();
    platform::GameObject* holder = platform::GameObject::Find("GameScene/SpawnPool_Battle");
    // Finds an instance by name prefix among the pool's children. Returned instances can stay
    // under the holder, so a non-zero spawn serial is needed to tell one in use from one lying
    // idle. With several matches the last child wins.
    const auto out = [&](const std::string& asset) {
        platform::GameObject* found = nullptr;
        for (std::size_t i = 0; i < holder->childCount(); ++i)
            if (holder->GetChild(i)->name().starts_with(asset) && pool.SpawnSerial(holder->GetChild(i)) != 0) found = holder->GetChild(i);
        return found;
    };
    const auto piece = GameDirector::getInstance()->piecesAtColumnRow(0, 0);
    ASSERT_NE(piece, nullptr);

    // Has to be switched off again before the second post, which otherwise would show nothing
    // either.
    battle->IsSkipBalance = true;  // the fast-forward shows nothing
    MsgDispatch::getInstance().postMsg(Msg_StepToEffect, std::make_shared<MsgStepToEffect>(piece));
    EXPECT_EQ(out("step_to_eff"), nullptr);
    battle->IsSkipBalance = false;

    MsgDispatch::getInstance().postMsg(Msg_StepToEffect, std::make_shared<MsgStepToEffect>(piece));
    platform::GameObject* flight = out("step_to_eff");
    ASSERT_NE(flight, nullptr);
    const platform::Vector3 target = BattleCoordinate::GetPosition(0, 0);
    // Half a second falls between the landing at about 0.3 s and the return at about 0.96 s, so
    // the flight can still be seen resting on its cell.
    Step(30);  // the flight (about 0.3 s) has landed and the burst plays there
    EXPECT_NEAR(flight->transform().position().x, target.x, 1e-3f);
    EXPECT_NEAR(flight->transform().position().y, target.y, 1e-3f);
    platform::GameObject* burst = out("step_bomb");
    ASSERT_NE(burst, nullptr);
    EXPECT_NEAR(burst->transform().position().x, target.x, 1e-3f);
    // 75 frames in all, or 1.25 s, which is past the return at about 0.96 s.
    Step(45);  // 0.66 s after landing the flight goes back
    EXPECT_EQ(pool.SpawnSerial(flight), 0u);
}

TEST_F(BattleManagerTest, ReadyingLoadsTheBattleClipsUnderTheirIdsAndExitForgetsThem) {
    AudioManager* audio = GameApp::App().AudioMgr();
    ASSERT_NE(audio, nullptr);
    auto battle = Enter();
    EXPECT_EQ(battle->PreloadedSounds().size(), 38u);  // the plain board has no element kinds with clips
    // Waits for at most 600 frames, ten seconds, and stops as soon as clip 104 is there.
    for (int frame = 0; frame < 600 && !audio->PlaylistClip(104); ++frame) Step();  // the loads arrive over frames
    ASSERT_NE(audio->PlaylistClip(20), nullptr);
    EXPECT_EQ(audio->PlaylistClip(20)->name(), "sfx_bomb");
    EXPECT_NE(audio->PlaylistClip(104), nullptr);
    // An id with no clip loaded for it stays null even once the others have arrived.
    EXPECT_EQ(audio->PlaylistClip(66), nullptr);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;

    // Both closing steps run before the playlist is looked at again, and the slot that held
    // sfx_bomb must then be empty.
    battle->gameOver();
    battle->gameExit();
    EXPECT_EQ(audio->PlaylistClip(20), nullptr);
}

}  // namespace
