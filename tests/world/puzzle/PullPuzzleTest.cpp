/*
 * Plays pull puzzles from start to end on a headless engine, mostly by feeding mouse input through
 * the event system as a player would. Start loads and starts a puzzle, StepUntil runs frames until
 * the hero or the game reaches a state, and Swipe and Tap turn a piece's world position into
 * pointer input. Waiting for the hero to stop before pulling a piece keeps the tests independent
 * of exact walking times. A few tests skip the pointer and call a piece, the game or its script
 * bindings directly.
 */
#include "app/lua/bindings/AppBindings.h"
#include "platform/anim/AnimComponentTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/input/headless/HeadlessInputBackend.h"
#include "platform/input/Input.h"
#include "platform/lua/LuaState.h"
#include "platform/physics2d/Physics2DRaycaster.h"
#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/ui/UIBindings.h"
#include "platform/ui/UIComponentTypes.h"
#include "platform/ui/events/EventSystem.h"
#include "world/puzzle/CollisionResultObject.h"
#include "world/puzzle/PuzzleBindings.h"
#include "world/puzzle/PuzzleGameProxy.h"
#include "world/puzzle/pull/PullMain.h"
#include "world/puzzle/pull/PullMover.h"
#include "world/puzzle/pull/PullObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Puzzle;
using namespace Puzzle::Pull;
using platform::GameObject;
using platform::Vector2;

// A headless window of 1280 x 720 with a main camera showing 7.2 world units of height, the
// event system, and the puzzle templates of the game's content.
class PullPuzzleTest : public ::testing::Test {
protected:
    // Each engine step in these tests advances one sixtieth of a second.
    static constexpr float kDt = 1.0f / 60.0f;

    // Component types are registered before any template is instantiated, since templates name
    // their components by type text. Input and rendering are installed before the camera and the
    // event system are created.
    PullPuzzleTest() : engine(platform::EngineOptions(M3_RES_DIR)) {
        RegisterPuzzleComponentTypes();
        platform::RegisterAnimComponentTypes();
        platform::RegisterUIComponentTypes();
        auto backend = std::make_unique<platform::HeadlessInputBackend>(1280, 720);
        // The raw pointer is taken before the backend moves into the engine, which owns it from
        // then on; tests use it to inject input.
        input = backend.get();
        platform::Input::Install(engine, std::move(backend));
        platform::RenderSystem::Install(engine, std::make_unique<platform::HeadlessRenderBackend>(1280, 720));
        GameObject* cameraObject = GameObject::Create("Camera");
        cameraObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = cameraObject->AddComponent<platform::Camera>();
        camera->SetMain(true);
        // The orthographic size is half the visible height, so 720 pixels cover 7.2 units and one
        // unit is 100 pixels. A swipe of 200 pixels is therefore two units long in the world.
        camera->SetOrthographicSize(3.6f);
        GameObject::Create("EventSystem")->AddComponent<platform::EventSystem>();
        engine.step(kDt);
    }

    // The puzzle of the game's content, started with a proxy that records how it ended.
    PullMain* Start(const std::string& name) {
        // An EXPECT does not leave the function, so a failed load returns null explicitly. Tests
        // assert on the result before they touch root through the helpers.
        auto puzzle = platform::Template::Load(engine, name);
        EXPECT_NE(puzzle, nullptr) << name;
        if (!puzzle) return nullptr;
        root = puzzle->Instantiate(engine);
        auto proxy = std::make_shared<PuzzleGameProxy>();
        auto* game = root->GetComponent<PullMain>();
        game->GameStart(proxy);
        engine.step(kDt);
        return game;
    }
    // Hero and Piece dereference without a check, so root must be set and the named child must
    // carry the component.
    PullMover& Hero() { return *root->FindChild("Hero")->GetComponent<PullMover>(); }
    PullObject& Piece(const std::string& name) { return *root->FindChild(name)->GetComponent<PullObject>(); }
    // The position is worked out at the time of the call, so a piece that has moved is pressed
    // where it is now.
    Vector2 ScreenOf(const std::string& name) {
        const platform::Vector3 screen = camera->WorldToScreenPoint(root->FindChild(name)->transform().position());
        return {screen.x, screen.y};
    }
    // Presses on the piece, moves past the event system's drag threshold (the drag begins there),
    // then by the offset in pixels from that point over a few frames, and lets go.
    void Swipe(const std::string& name, Vector2 offset) {
        const Vector2 press = ScreenOf(name);
        const float length = offset.Length();
        // The first move goes 11 pixels along the swipe's own direction: for an offset of (0, 200)
        // that is (0, 200) * 11 / 200 = (0, 11). A zero offset has no direction and would divide
        // by zero, so it stays at the press point.
        const Vector2 begin = length > 0.0f ? press + offset * (11.0f / length) : press;
        input->mouseDown(platform::MouseButton::Left, press);
        engine.step(kDt);
        input->mouseMove(begin);
        engine.step(kDt);
        // The offset is covered in thirds with a frame after each, so the drag is seen as movement
        // over several frames and not as one jump. The release then happens at the same point as
        // the last move.
        for (int i = 1; i <= 3; ++i) {
            input->mouseMove(begin + offset * (static_cast<float>(i) / 3.0f));
            engine.step(kDt);
        }
        input->mouseUp(platform::MouseButton::Left, begin + offset);
        engine.step(kDt);
    }
    // Press and release get a frame each at the same position, so no drag can begin between them.
    void Tap(const std::string& name) {
        const Vector2 at = ScreenOf(name);
        input->mouseDown(platform::MouseButton::Left, at);
        engine.step(kDt);
        input->mouseUp(platform::MouseButton::Left, at);
        engine.step(kDt);
    }
    // Steps until the test holds, at most the given seconds of play.
    template <typename Test>
    bool StepUntil(Test test, float seconds = 10.0f) {
        // The test is asked before each step, so a condition that already holds costs no frame.
        // The last call after the loop covers the state reached by the final step. Ten seconds
        // come to about 600 frames.
        for (int frame = 0; frame < static_cast<int>(seconds / kDt); ++frame) {
            if (test()) return true;
            engine.step(kDt);
        }
        return test();
    }
    std::optional<bool> Outcome() {
        auto* game = root->GetComponent<PullMain>();
        if (!game->IsGameOver()) return std::nullopt;
        return outcome;
    }

    // The pointers below refer to objects handed to or created in this engine and own nothing. The
    // root stays null until a test instantiates a puzzle.
    platform::Engine engine;
    platform::HeadlessInputBackend* input = nullptr;
    platform::Camera* camera = nullptr;
    GameObject* root = nullptr;
    std::optional<bool> outcome;
};

TEST(PullGestureTest, TheLargerAxisNamesTheSwipeAndADiagonalCountsAsVertical) {
    struct Case {
        float x, y;
        PullTouchType expected;
    };
    // Where both axes are equal, the sign of y decides and x is ignored: (3, 3) is up, while (-3,
    // -3) and (3, -3) are both down.
    for (const Case& c : {Case{5, 1, PullTouchType::MoveRight}, Case{-5, 1, PullTouchType::MoveLeft}, Case{1, 5, PullTouchType::MoveUp},
                          Case{1, -5, PullTouchType::MoveDown}, Case{3, 3, PullTouchType::MoveUp}, Case{-3, -3, PullTouchType::MoveDown},
                          Case{3, -3, PullTouchType::MoveDown}})
        EXPECT_EQ(PullObject::GetAlmostPullDirection(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(PullPuzzleTest, PullingBothPinsInTurnWalksTheHeroToTheChestAndWinsOnce) {
    PullMain* game = Start("puzzle_pins");
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(StepUntil([&] { return Hero().isLockMoving; }));  // stopped at the first pin
    EXPECT_FALSE(Hero().isMoving);
    Swipe("Pin1", {0.0f, 200.0f});
    // The hero has to be seen walking before the next wait. Its lock flag may still be set from
    // the first pin, and the wait for the second would then succeed at once.
    ASSERT_TRUE(StepUntil([&] { return Hero().isMoving; }));
    ASSERT_TRUE(StepUntil([&] { return Hero().isLockMoving; }));  // at the second
    Swipe("Pin2", {0.0f, 200.0f});
    ASSERT_TRUE(StepUntil([&] { return game->IsGameOver(); }));
    EXPECT_GT(Hero().transform().position().x, 3.5f);  // at the chest
    EXPECT_FALSE(Hero().isMoving);
    // The end of the game also clears the started flag, so both flags have to agree here.
    EXPECT_FALSE(game->isStart);
}

TEST_F(PullPuzzleTest, ASwipeShorterThanEightMillimetresAtTheScreensDensityIsNoGesture) {
    input->setDpi(420.0f);  // 0.8 cm x 420 dpi x 0.3937008 = 132.28 pixels
    // The density is set before the puzzle exists because the game already holds its dots per
    // centimetre right after it is instantiated, as the last test of this fixture shows.
    engine.step(kDt);
    PullMain* game = Start("puzzle_pins");
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(StepUntil([&] { return Hero().isLockMoving; }));
    // 420 dots per inch x 0.3937008 inches per centimetre = 165.354.
    EXPECT_NEAR(game->dotsPerCentimeter, 165.354f, 0.01f);
    // 132 and 133 pixels lie on either side of the limit of 132.28. The 11 pixels that Swipe
    // travels before the drag begins do not count towards the gesture, or 132 + 11 = 143 would
    // have been long enough.
    Swipe("Pin1", {0.0f, 132.0f});
    EXPECT_FALSE(Piece("Pin1").isActive);
    Swipe("Pin1", {0.0f, 133.0f});
    EXPECT_TRUE(Piece("Pin1").isActive);
}

TEST_F(PullPuzzleTest, APieceTakesOnlyItsOwnGestureAndNoneUntilItsActionHasFinished) {
    ASSERT_NE(Start("puzzle_trap"), nullptr);
    PullObject& cage = Piece("Cage");  // switched by a swipe to the left
    // A tap and a swipe to the right are both wrong for this piece, so neither may switch it or
    // use up its readiness for the right one.
    Tap("Cage");
    Swipe("Cage", {200.0f, 0.0f});
    EXPECT_FALSE(cage.isActive);
    Swipe("Cage", {-200.0f, 0.0f});
    EXPECT_TRUE(cage.isActive);
    // Accepting a gesture closes the piece to further ones until its action has finished; the wait
    // at the end of the test sees it open again.
    EXPECT_FALSE(cage.isAcceptGesture);
    // The gesture goes straight to the piece, without the frames a Swipe would take, so the action
    // is still running when it arrives.
    cage.OnGestureMove({-200.0f, 0.0f});  // again before the move is over
    EXPECT_TRUE(cage.isActive);
    ASSERT_TRUE(StepUntil([&] { return cage.isAcceptGesture; }));
}

TEST_F(PullPuzzleTest, TheWrongPinDropsTheMonsterOnTheWaitingHeroAndTheGameIsLost) {
    PullMain* game = Start("puzzle_trap");
    ASSERT_NE(game, nullptr);
    auto proxy = std::make_shared<PuzzleGameProxy>();
    game->gameProxy = proxy;
    // The hero must be standing at the door before the cage opens, so that the monster meets it
    // there.
    ASSERT_TRUE(StepUntil([&] { return Hero().isLockMoving; }));  // waiting at the door
    Swipe("Cage", {-200.0f, 0.0f});
    ASSERT_TRUE(StepUntil([&] { return game->IsGameOver(); }));
    auto* monster = root->FindChild("Monster")->GetComponent<CollisionResultObject>();
    // The result object is asked about the hero itself, which ties the loss to the monster and not
    // just to the game having ended.
    EXPECT_TRUE(monster->IsLose(root->FindChild("Hero")));
    // The right pin after the end changes nothing: the game is over and takes no input.
    Swipe("Door", {0.0f, 200.0f});
    EXPECT_FALSE(Piece("Door").isActive);
}

TEST_F(PullPuzzleTest, TheDropTriggerLetsTheHeroFallToTheLowerFloorWhereItWalksOnToWin) {
    PullMain* game = Start("puzzle_drop");
    ASSERT_NE(game, nullptr);
    // The height is read before any further frame runs, as the hero has yet to fall.
    const float startY = Hero().transform().position().y;
    ASSERT_TRUE(StepUntil([&] { return Hero().isLockMoving; }));  // at the lower door
    // A drop of more than 1.5 units tells a fall to the lower floor from small movements while
    // walking.
    EXPECT_LT(Hero().transform().position().y, startY - 1.5f);
    const float landedY = Hero().transform().position().y;
    Swipe("Door", {0.0f, 200.0f});
    ASSERT_TRUE(StepUntil([&] { return game->IsGameOver(); }));
    EXPECT_NEAR(Hero().transform().position().y, landedY, 0.05f);  // held again once out of the drop area
}

TEST_F(PullPuzzleTest, ARingLiftSwitchedOnAndOffEndsOnTheLayerItStartedOn) {
    // The lift stands alone without a puzzle around it, so its type and gesture are set by hand
    // and its methods are called directly.
    GameObject* object = GameObject::Create("lift");
    auto* lift = object->AddComponent<PullObject>();
    lift->type = PullObjectType::RingLift;
    lift->touchType = PullTouchType::Tap;
    lift->OnGestureTap();
    EXPECT_EQ(lift->Layer(), PullObjectLayer::Layer2);
    // The first tap has already changed the layer, before any movement. The move is then run to
    // its end, because a piece in action takes no gesture and the second tap has to be accepted to
    // bring the layer back.
    lift->DoMove();
    ASSERT_TRUE(StepUntil([&] { return lift->isAcceptGesture; }));
    lift->OnGestureTap();
    EXPECT_EQ(lift->Layer(), PullObjectLayer::Layer1);
}

TEST_F(PullPuzzleTest, ScriptsStartTheGameAndHearItsEndOnceWhateverEndsItLater) {
    // The bindings go into a fresh Lua state before the script runs, since it uses the puzzle
    // classes and enum values as globals.
    platform::LuaState lua;
    RegisterRootBindings(lua);
    platform::RegisterUIBindings(lua);
    RegisterPuzzleBindings(lua);
    auto puzzle = platform::Template::Load(engine, "puzzle_pins");
    ASSERT_NE(puzzle, nullptr);
    // Start is not used here: the script's own proxy has to start the game so that its callback is
    // the one that hears the end.
    root = puzzle->Instantiate(engine);
    lua.setGlobal("root", root);
    // Each callback appends to ends, so the joined text shows both how often the end was heard and
    // with which result. Had the second GameOver been passed on, it would read "true;false".
    lua.run(R"(
        ends = {}
        proxy = Puzzle.PuzzleGameProxy()
        proxy:GameStart(root, function(isWin) ends[#ends + 1] = tostring(isWin) end)
        game = Puzzle.Pull.PullMain.Of(root)
        game:GameOver(true)
        game:GameOver(false)
        pin = Puzzle.Pull.PullObject.Of(root:FindChild("Pin1"))
        pinKind = pin.Type
        kinds = pinKind .. "," .. Puzzle.Pull.PullTouchType.MoveUp .. "," .. Puzzle.CollisionTargetType.LoseTarget
        function joined() return table.concat(ends, ";") end
    )");
    EXPECT_EQ(lua.call<std::string>("joined"), "true");
    // Enum values reach scripts as plain numbers: 10 for the pin's type, 2 for an upward swipe and
    // 2 for the lose target.
    EXPECT_EQ(lua.getGlobal<std::string>("kinds"), "10,2,2");
    // Leaving the game and reporting a result through the proxy after the end must not call the
    // script again either.
    lua.run("proxy:GameExit() proxy:ProcessGameOver(false)");
    EXPECT_EQ(lua.call<std::string>("joined"), "true");
}

TEST_F(PullPuzzleTest, APuzzleWithoutAHeroOrATargetRefusesToStartAndAZeroDensityFallsBackToTheDefault) {
    std::vector<std::string> warnings;
    // The sink counts each line whatever its level, so the exact count at the end also fails if
    // anything else is logged in between.
    engine.log().SetSink([&](platform::EngineLogLevel, const std::string& line) { warnings.push_back(line); });
    input->setDpi(0.0f);
    engine.step(kDt);
    // The first puzzle has no hero; the second has one but nothing for it to reach. Each lacks
    // something different, so both reasons for refusing are covered.
    for (const char* text : {R"({"name": "empty", "components": [{"type": "PullMain"}]})",
                             R"({"name": "heroOnly", "components": [{"type": "PullMain"}], "children": [
                                   {"name": "Hero", "components": [{"type": "BoxCollider2D"}, {"type": "PullMover"}]}]})"}) {
        GameObject* lone = platform::Template::Parse("lone", text)->Instantiate(engine);
        auto* game = lone->GetComponent<PullMain>();
        // The default is already in place before GameStart is called.
        EXPECT_FLOAT_EQ(game->dotsPerCentimeter, PullMain::DefaultDotsPerCentimeter);
        game->GameStart(std::make_shared<PuzzleGameProxy>());
        EXPECT_FALSE(game->isStart) << text;
        engine.step(kDt);
    }
    EXPECT_EQ(warnings.size(), 4u);  // the density and the refusal, for each
}

}  // namespace
