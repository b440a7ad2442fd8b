/*
 * Drives the battle's effect players frame by frame and checks what they leave on the board, in
 * the object pool, among the played sounds and in the Lua script. The players are reached as
 * singletons, while the fixture supplies the battle, the element map from ids to scene objects and
 * a script that answers the battle's callbacks. The timed tests start an effect, step frames of
 * 1/60 s and look shortly before and after the moment something is due. Pooled effects are tracked
 * with IsOut and OutInstances, the others are looked up in the scene by name. Step counts add up
 * within a test, so changing one shifts every later check.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lua/bindings/AppBindings.h"
#include "app/resources/ResourceMgr.h"
#include "app/resources/SpriteMgr.h"
#include "app/root/GameApp.h"
#include "battle/view/BattleTestSupport.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/effects/FrameAniManager.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/effects/SkeletonAniManager.h"
#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/EffectMessages.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/GameObject.h"
#include "platform/lua/LuaState.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/SortingGroup.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/ui/Text.h"

namespace {

using namespace MatchThree;
using ::testing::Contains;
using ::testing::Not;

// The chocolate level with a bear-bottom-ice mission, so the battle prepares the white
// chocolate's grow and the penguin too.
std::string LevelWithWhiteChocolateAndBears() {
    std::string text = battletest::SampleLevel("chocolate.json");
    const std::string mission = R"("mission": [11, 12])";
    // The list holds pairs of mission type and amount, so this adds one unit of type 24, which the
    // penguin test later sees reported as "24x1". The search text must match the level file
    // exactly: without a match, find gives npos and replace throws.
    text.replace(text.find(mission), mission.size(), R"("mission": [11, 12, 24, 1])");
    return text;
}

// That battle readied with a script that answers its callbacks: mission icons sit at (5, 6),
// the step panel and its counter are the objects the test names, and every mission report and
// step redraw is counted.
class EffectPlayersTest : public battletest::ReadiedBattleFixture {
protected:
    EffectPlayersTest() : ReadiedBattleFixture(LevelWithWhiteChocolateAndBears()) {
        // Bindings come before the script, which needs the names they register, and the battle
        // must be a global before handlers can be added to it.
        RegisterAppBindings(lua_);
        RegisterBattleBindings(lua_);
        lua_.setGlobal("battle", battle_.get());
        // The handlers only read and write Lua globals, so a test can reset reports or fill ui
        // later without registering again. A path that is not in ui yields nil.
        Run(R"(
            reports, steps, ui = {}, 0, {}
            battle:RegisterActionHandler(LuaActionType.GetMissionTargetPosition, function(action, mission) return Vector3(5, 6, 0) end)
            battle:RegisterActionHandler(LuaActionType.UpdateMissionProgress, function(action, mission, count)
                reports[#reports + 1] = mission .. "x" .. count
            end)
            battle:RegisterActionHandler(LuaActionType.UpdateStep, function() steps = steps + 1 end)
            battle:RegisterActionHandler(LuaActionType.GetBattleUITransform, function(action, path) return ui[path] end)
        )");
    }
    ~EffectPlayersTest() override {
        // The two waits are static and outlive the fixture; without this reset, the 0.3 s and 0.2
        // s set by the colour bomb tests would carry over into tests run after them.
        MatchConfig::Cof_ColorEffectMatchWaitTime_1 = 0.0f;
        MatchConfig::Cof_ColorEffectMatchWaitTime_2 = 0.0f;
    }
    // A failed ASSERT leaves only this helper, not the calling test, so the test goes on after a
    // script error, with the script text in the failure message.
    void Run(const std::string& code) { ASSERT_TRUE(lua_.tryRun(code)) << code; }
    std::string Reports() {
        // Joins the reports in order of arrival; an empty table gives an empty string, which the
        // tests read as "nothing reported yet".
        Run("result = table.concat(reports, ',')");
        return lua_.getGlobal<std::string>("result");
    }
    // A piece's scene object on the board at (x, y), entered in the element map under id.
    platform::GameObject* Piece(uint64_t id, float x, float y) {
        platform::GameObject* object = Pool().spawnSpriteElement();
        object->transform().SetPosition({x, y, 0.0f});
        // Messages name a piece only by its id, so this entry is what lets an effect find the
        // object. An id left out on purpose, like 99 in the colour bomb test, stands for a target
        // without one.
        battle_->setElementObject(id, object);
        return object;
    }
    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> clips;
        for (const auto& call : mixer_->callsOf(platform::NullAudioBackend::Call::Play)) clips.push_back(call.clip);
        return clips;
    }

    platform::LuaState lua_;
};

// Each monster-skill particle kind bursts at its point on the board and is gone once its
// particles have run (0.7 s).
TEST_F(EffectPlayersTest, EachSkillParticleBurstsAtItsPointAndGoesOnceItHasRun) {
    // Searches the active scene's roots by name. Null and destroyed entries are skipped so that an
    // effect already destroyed but still listed does not count as live.
    const auto live = [this](const std::string& name) {
        std::vector<platform::GameObject*> found;
        for (const auto& root : engine_.scenes().activeScene().roots())
            if (root && !root->IsDestroyed() && root->name() == name) found.push_back(root.get());
        return found;
    };
    struct Kind {
        SkillType type;
        const char* effect;
    };
    for (const Kind& kind : {Kind{SkillType::manufactory, "eff_skill_manufactory"}, Kind{SkillType::wipe, "eff_skill_wipe"},
                             Kind{SkillType::bulb, "eff_skill_bulb"}}) {
        SCOPED_TRACE(kind.effect);
        ParticleManager::getInstance()->PlaySkillParticles(1.0f, 2.0f, 0.0f, kind.type);
        Step(3);
        const auto shown = live(kind.effect);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_FLOAT_EQ(shown[0]->transform().position().x, 1.0f);
        EXPECT_FLOAT_EQ(shown[0]->transform().position().y, 2.0f);
        const auto* particles = shown[0]->GetComponent<platform::ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        EXPECT_GT(particles->particleCount(), 0);
        // With the 3 frames before, 48 frames have run, or 0.8 s, which leaves 0.1 s of slack
        // after the particles' 0.7 s.
        Step(45);  // 0.8 s
        EXPECT_TRUE(live(kind.effect).empty());
    }
}

// The monster's cast, bullet and hit and the skills' particles draw the sprites their templates
// name out of the battle atlas, not the engine's stand-ins for unknown names.
TEST_F(EffectPlayersTest, EveryBattleParticleEffectDrawsItsSpritesOutOfTheBattleAtlas) {
    ResourceMgr* resources = GameApp::App().ResMgr();
    ASSERT_NE(resources, nullptr);
    // Uses EXPECT because ASSERT cannot be used in a lambda that returns a value. A missing asset
    // comes back as null, which the particle loop asserts against before comparing.
    const auto atlasSprite = [resources](const std::string& name) -> std::shared_ptr<const platform::Sprite> {
        EXPECT_EQ(SpriteMgr::Instance().GetSpriteAtlasName(name), std::optional<std::string>("battle")) << name;
        const auto asset = resources->GetSprite(name);
        return asset ? asset->sprite() : nullptr;
    };
    struct Effect {
        const char* effect;
        std::vector<std::string> particleSprites;  // in the order of the effect's particle systems
        const char* orbSprite;                     // the sprite renderer's, if it has one
    };
    for (const Effect& effect : {Effect{"fx_monster_play", {"o_flash", "o_ember"}, nullptr},
                                 Effect{"fx_monster_play_bullet", {"o_trail"}, "o_bolt"},
                                 Effect{"fx_monster_play_taget", {"o_spark"}, nullptr},
                                 Effect{"eff_skill_manufactory", {"o_sparkle"}, nullptr},
                                 Effect{"eff_skill_wipe", {"o_bead"}, nullptr},
                                 Effect{"eff_skill_bulb", {"o_dot"}, nullptr}}) {
        SCOPED_TRACE(effect.effect);
        platform::GameObject* object = BattleUtils::InstantiateTemplate(effect.effect);
        ASSERT_NE(object, nullptr);
        const auto systems = object->GetComponentsInChildren<platform::ParticleSystem>(true);
        // Sprites and systems are paired by index below, so the counts must agree first; otherwise
        // the loop could read past the end of particleSprites.
        ASSERT_EQ(systems.size(), effect.particleSprites.size());
        for (auto* system : systems) system->Play(false);
        Step(3);
        for (std::size_t i = 0; i < systems.size(); ++i) {
            const auto expected = atlasSprite(effect.particleSprites[i]);
            ASSERT_NE(expected, nullptr);
            const auto* mesh = systems[i]->GetComponent<platform::MeshRenderer>();
            ASSERT_NE(mesh, nullptr);
            // Without any quads the count below would be 0 and the check would pass with nothing
            // drawn.
            ASSERT_FALSE(mesh->quads().empty()) << effect.particleSprites[i];
            const auto others = std::count_if(mesh->quads().begin(), mesh->quads().end(),
                                              [&expected](const platform::MeshQuad& quad) { return quad.sprite != expected; });
            EXPECT_EQ(others, 0) << effect.particleSprites[i] << " drawn with other sprites";
        }
        if (effect.orbSprite) {
            const auto* orb = object->GetComponentInChildren<platform::SpriteRenderer>(true);
            ASSERT_NE(orb, nullptr);
            EXPECT_EQ(orb->sprite().get(), atlasSprite(effect.orbSprite).get()) << effect.orbSprite;
        }
        platform::Object::Destroy(object);
    }
}

TEST_F(EffectPlayersTest, AColourBombFiresOneBulletPerTargetThenItsBallBurstsAndEverythingGoesBack) {
    MatchConfig::Cof_ColorEffectMatchWaitTime_1 = 0.3f;
    MatchConfig::Cof_ColorEffectMatchWaitTime_2 = 0.2f;
    Piece(7, 1.0f, 1.0f);  // right under the ball
    Piece(8, 4.0f, 1.0f);
    auto pieces = std::make_shared<Pieces>();
    // Three targets, but 99 has no entry in the element map, so only 7 and 8 get bullets. It sits
    // between them to show that a skipped target costs no delay either.
    MsgColorMatch msg(pieces, {RecordColorMatch(0, 0, 7, false), RecordColorMatch(1, 0, 99, false), RecordColorMatch(2, 0, 8, false)});
    FrameAniManager::getInstance()->Play(1.0f, 1.0f, 0.0f, 70, msg);
    platform::GameObject* ball = OutInstance("eff_quanxiao_qiu");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetComponent<platform::SortingGroup>()->sortingOrder(), -74);

    Step(9);  // 0.15 s: the first bullet waits 0.16 s
    EXPECT_TRUE(OutInstances("eff_quanxiao_bullet").empty());
    // Frame 10 is 0.167 s, the first frame past the 0.16 s wait.
    Step(1);
    const auto first = OutInstances("eff_quanxiao_bullet");
    ASSERT_EQ(first.size(), 1u);
    // Same x and y as the start: the bullet's length is the 450 of depth alone, pointing straight.
    EXPECT_NEAR(first[0]->transform().localScale().y, 450.0f / (4.5f * MatchConfig::Cof_TileWidth), 1e-3f);
    EXPECT_NEAR(first[0]->transform().localRotation(), 0.0f, 1e-4f);
    EXPECT_EQ(first[0]->GetComponent<platform::SortingGroup>()->sortingOrder(), -74);
    // Frame 13 is 0.217 s, just past 0.16 + 0.048 = 0.208 s.
    Step(3);  // 0.048 s later the next target; the one without a scene object gets none
    EXPECT_EQ(OutInstances("eff_quanxiao_bullet").size(), 2u);

    // Two targets shown: the ball lasts 2 x 0.048 s + 0.3 s + 0.2 s.
    Step(20);  // 0.55 s
    EXPECT_TRUE(IsOut(ball));
    EXPECT_THAT(PlayedClips(), Not(Contains("sfx_allclear_2")));
    Step(5);  // 0.63 s
    EXPECT_FALSE(IsOut(ball));
    EXPECT_NE(OutInstance("eff_quanxiao_qiu_boom"), nullptr);
    EXPECT_THAT(PlayedClips(), Contains("sfx_allclear_2"));

    Step(120);  // the bullets' states and the boom's particles have run out
    for (const char* asset : {"eff_quanxiao_qiu", "eff_quanxiao_bullet", "eff_quanxiao_qiu_boom"})
        EXPECT_TRUE(OutInstances(asset).empty()) << asset;
}

TEST_F(EffectPlayersTest, AColourBombWithoutTargetsShowsItsBallForTheTwoEngineWaits) {
    MatchConfig::Cof_ColorEffectMatchWaitTime_1 = 0.3f;
    MatchConfig::Cof_ColorEffectMatchWaitTime_2 = 0.2f;
    // The record list is empty, so the per-target part of the ball's time is zero and 0.3 s + 0.2
    // s = 0.5 s remains. Frames 29 and 31 bracket it, avoiding frame 30, where rounding could
    // decide the result.
    MsgColorWithNormalEffectMatch msg(std::make_shared<Pieces>(), std::make_shared<Pieces>(), {});
    FrameAniManager::getInstance()->Play(0.0f, 0.0f, 0.0f, 70, msg);
    platform::GameObject* ball = OutInstance("eff_quanxiao_qiu");
    ASSERT_NE(ball, nullptr);
    Step(29);  // 0.48 s
    EXPECT_TRUE(IsOut(ball));
    Step(2);  // 0.52 s
    EXPECT_FALSE(IsOut(ball));
    EXPECT_NE(OutInstance("eff_quanxiao_qiu_boom"), nullptr);
}

TEST_F(EffectPlayersTest, APenguinFliesToItsIconAndReportsOnceExceptInANightmare) {
    // The placeholder penguin's states last 0.5 s; its flight takes 0.8 s.
    for (const int32_t battleType : {1, 2}) {
        SCOPED_TRACE(battleType);
        battle_->m_battleType = battleType;
        // Clears the "24x1" of the first pass, which would otherwise make the nightmare pass look
        // as if it had reported.
        Run("reports = {}");
        auto* bear = platform::GameObject::Create("bear");
        bear->transform().SetPosition({1.0f, 2.0f, 0.0f});
        // The bear's rotation picks the start state: 0 degrees gives penguin_y_start and 90
        // degrees penguin_x_start.
        bear->transform().SetRotation(battleType == 1 ? 0.0f : 90.0f);
        FrameAniManager::getInstance()->Play(bear, 75);
        auto out = OutInstances("eff_element_penguin");
        ASSERT_EQ(out.size(), 1u);
        platform::GameObject* penguin = out[0];
        auto* animator = penguin->GetComponent<platform::Animator>();
        EXPECT_EQ(penguin->transform().position(), (platform::Vector3{1.0f, 2.0f, 0.0f}));
        EXPECT_EQ(animator->currentStateName(), battleType == 1 ? "penguin_y_start" : "penguin_x_start");
        EXPECT_EQ(penguin->GetComponent<platform::SortingGroup>()->sortingOrder(), 1);

        Step(32);  // the start state is over: it collects
        EXPECT_EQ(animator->currentStateName(), "penguin_collect");
        if (battleType == 1) {
            Step(40);  // 0.67 s into the flight: its collect state has ended, it is still flying
            EXPECT_TRUE(IsOut(penguin));
            EXPECT_EQ(Reports(), "");
            // 52 frames, or 0.87 s, after the collect state was seen, so the 0.8 s flight has
            // landed on the icon's x of 5. The report comes at landing, and the penguin goes back
            // to the pool within the next few frames.
            Step(12);
            EXPECT_EQ(Reports(), "24x1");
            EXPECT_NEAR(penguin->transform().position().x, 5.0f, 1e-4f);
            Step(5);
            EXPECT_FALSE(IsOut(penguin));
        } else {
            Step(35);  // collects in place and goes back
            EXPECT_FALSE(IsOut(penguin));
            EXPECT_EQ(penguin->transform().position(), (platform::Vector3{1.0f, 2.0f, 0.0f}));
            // Waits until 65 frames, about 1.08 s, after the collect state was seen. A flight
            // would have landed by then, so a report that was merely late would show up here.
            Step(30);
            EXPECT_EQ(Reports(), "");
        }
    }
}

TEST_F(EffectPlayersTest, ARebornCountsTheStepCounterUpWithAPulseAndTheScriptRedrawsItOnce) {
    battle_->intoBattle(1, 0, 0, 0, 3);
    auto* panel = platform::GameObject::Create("StepPanel");
    panel->transform().SetPosition({-2.0f, 4.0f, 0.0f});
    auto* counter = platform::GameObject::Create("TextStepRemain", panel);
    auto* text = counter->AddComponent<platform::Text>();
    lua_.setGlobal("panel", panel);
    lua_.setGlobal("counter", counter);
    // These are the paths the battle asks for through GetBattleUITransform. They must be filled
    // before gameReborn, which places its effect at the panel and animates the counter.
    Run(R"(ui["Top/StepPanel"] = panel  ui["Top/StepPanel/TextStepRemain"] = counter)");
    const int32_t before = GameDirector::getInstance()->getRemainStep();
    // Without this wait the step sound might not be loaded when the reborn asks for it, and the
    // check for sfx_steps_add would fail.
    Step(40);  // the battle's clips have loaded (one a frame)

    battle_->gameReborn(5);
    EXPECT_EQ(text->text(), std::to_string(before));  // counts up from the old number
    platform::GameObject* effect = platform::GameObject::Find("eff_addstep");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().position(), (platform::Vector3{-2.0f, 4.0f, 0.0f}));
    Step(1);
    EXPECT_EQ(effect->GetComponent<platform::Animator>()->currentStateName(), "add_step_start_2");
    EXPECT_EQ(FrameAniManager::getInstance()->aniStartStep, before + 5);
    float widest = 0.0f;
    // Frames 1 to 45 follow the single step above, making 46. The largest scale is kept because
    // the peak can fall between two frames, hence also the tolerance of 0.01.
    for (int frame = 1; frame < 46; ++frame) {  // to 0.77 s: a pulse to 1.2 and back
        Step();
        widest = std::max(widest, counter->transform().localScale().x);
    }
    EXPECT_NEAR(widest, 1.2f, 0.01f);
    EXPECT_THAT(PlayedClips(), Contains("sfx_steps_add"));
    // While the number counts up, the script must not redraw it; the single redraw comes once the
    // pulse is over, and the check at 1.15 s shows that no second one follows.
    EXPECT_EQ(lua_.getGlobal<int>("steps"), 0);
    Step(4);  // 0.83 s: back to its size, redrawn by the script
    EXPECT_NEAR(counter->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(lua_.getGlobal<int>("steps"), 1);
    Step(19);  // 1.15 s
    EXPECT_EQ(platform::GameObject::Find("eff_addstep"), nullptr);
    EXPECT_EQ(lua_.getGlobal<int>("steps"), 1);

    // A battle that exits mid-way takes the effect with it.
    battle_->gameReborn(1);
    // Stops 0.17 s in, while the counter would still be pulsing, so the effect's disappearance
    // below comes from the exit and not from its own end.
    Step(10);
    battle_->gameOver();
    battle_->gameExit();
    Step(1);
    EXPECT_EQ(platform::GameObject::Find("eff_addstep"), nullptr);
}

TEST_F(EffectPlayersTest, AShortWhiteChocolateGrowStillChangesTheSpriteAtItsTimeAndGoesBackRightAfter) {
    auto item = std::make_shared<ItemBase>();
    // The message carries the item, and its id 41 leads to the scene object registered under the
    // same number, whose sprite is to change.
    item->ObjUUID(41);
    platform::GameObject* grown = Piece(41, 0.0f, 0.0f);
    auto* sprite = grown->GetComponent<platform::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    platform::GameObject* particle = Pool().spwanPartical(39);
    ASSERT_NE(particle, nullptr);
    auto* system = particle->GetComponent<platform::ParticleSystem>();
    // Shortens the particle so that it stops emitting before the sprite change is due. It must
    // still be out at 0.33 s, which shows that the change, not the particle's own duration, holds
    // it.
    system->main().duration = 0.2f;
    system->main().startLifetime = 0.2f;
    const auto before = sprite->sprite();

    ParticleManager::getInstance()->playWhiteChocGrowParticle(particle, std::make_shared<MsgChocolateGrow>(item));
    EXPECT_TRUE(system->isPlaying());
    Step(20);  // 0.33 s
    EXPECT_EQ(sprite->sprite(), before);
    EXPECT_TRUE(IsOut(particle));
    Step(2);  // 0.37 s
    ASSERT_NE(sprite->sprite(), nullptr);
    EXPECT_EQ(sprite->sprite()->name(), "element_whitechocolate2");
    // Frame 23, 0.38 s: the particle is returned within a frame of the change being seen.
    Step(1);
    EXPECT_FALSE(IsOut(particle));
}

TEST_F(EffectPlayersTest, APieceKeepsOneColourBombMarkWhichBurstsWhenTaken) {
    auto piece = std::make_shared<Pieces>();
    piece->ObjUUID(12);
    Piece(12, 2.0f, 3.0f);
    // Marks are kept by piece id: both calls name piece 12, and the later release passes only that
    // id.
    ParticleManager* particles = ParticleManager::getInstance();
    particles->PlayQiziSelectedByColorEffect(MsgColorMatchInProcess(piece, false));
    particles->PlayQiziSelectedByColorEffect(MsgColorMatchInProcess(piece, false));
    const auto marks = OutInstances("eff_quanxiao_target_linked");
    ASSERT_EQ(marks.size(), 1u);  // the second replaced the first
    EXPECT_EQ(marks[0]->transform().position(), (platform::Vector3{2.0f, 3.0f, 0.0f}));
    Step(120);  // not released by time
    EXPECT_TRUE(IsOut(marks[0]));

    particles->DestroyEffectSelectedByColorEffcet(12);
    EXPECT_FALSE(IsOut(marks[0]));
    const auto burst = OutInstance("eff_quanxiao_target_bomb");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->transform().position(), (platform::Vector3{2.0f, 3.0f, 0.0f}));
    // The count of bursts stays at 1, so releasing an id without a mark neither fails nor bursts
    // again.
    particles->DestroyEffectSelectedByColorEffcet(12);  // gone already: nothing
    EXPECT_EQ(OutInstances("eff_quanxiao_target_bomb").size(), 1u);
}

TEST_F(EffectPlayersTest, TheDoubleFishIsGoneWhenItsAnimationCompletes) {
    SkeletonAniManager::getInstance()->PlayDoubleFish();
    platform::GameObject* fish = platform::GameObject::Find("eff_doublefish");
    ASSERT_NE(fish, nullptr);
    ASSERT_NE(fish->FindChild("doublefish"), nullptr);
    Step(60);  // its animation lasts 1.2 s
    // Frame 60 is 1.0 s and frame 75 is 1.25 s, on either side of the 1.2 s animation. The object
    // is looked up by name again, as the fish pointer may no longer be valid once it is destroyed.
    EXPECT_NE(platform::GameObject::Find("eff_doublefish"), nullptr);
    Step(15);
    EXPECT_EQ(platform::GameObject::Find("eff_doublefish"), nullptr);
    // Turns every logged error into a failure of its own, so a problem that leaves the object's
    // lifetime intact is still noticed.
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

}  // namespace
