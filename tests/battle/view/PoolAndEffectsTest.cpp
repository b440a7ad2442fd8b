/*
 * Follows objects through the battle's pool: they are spawned, shown as sprites, particles or
 * frame animations, and given back when their time is over. Effects are started through the
 * manager singletons, and the tests then find the instance by its name with OutInstance and watch
 * it with IsOut while frames are stepped. Timings are counted in steps of a sixtieth of a second.
 * The last test needs no pooled object and checks the delay component on its own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "battle/view/BattleTestSupport.h"
#include "ui/motion/Delay.h"
#include "battle/view/effects/FrameAniManager.h"
#include "battle/view/effects/ParticleManager.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDefine.h"
#include "platform/anim/Animator.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/MeshRenderer.h"

namespace {

using PoolAndEffectsTest = battletest::ReadiedBattleFixture;

TEST_F(PoolAndEffectsTest, SpawnsComeResetFromThePreparedKeysOnly) {
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;  // every prepared key has its template
    platform::GameObject* sprite = Pool().spawnSpriteElement();
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->activeSelf());
    // Position and scale are spoiled before the return so that the reset can be seen on the next
    // spawn.
    sprite->transform().SetPosition({3.0f, 4.0f, 0.0f});
    sprite->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    Pool().despawnObject(sprite);
    Pool().despawnObject(sprite);  // twice is harmless
    EXPECT_FALSE(IsOut(sprite));
    platform::GameObject* again = Pool().spawnSpriteElement();
    EXPECT_EQ(again->transform().position(), (platform::Vector3{}));
    EXPECT_EQ(again->transform().localScale(), (platform::Vector3{1.0f, 1.0f, 1.0f}));

    EXPECT_EQ(Pool().spwanPartical(16), nullptr);  // no asset
    EXPECT_EQ(Pool().spawnSkeleton(96), nullptr);  // the plain board has no eggs
    Pool().CreatePool();                           // bound already: nothing changes
    EXPECT_TRUE(IsOut(again));

    // Game over takes back what is still out; after the exit the pool has nothing to give, and a
    // spawn answers null.
    battle_->gameOver();
    EXPECT_FALSE(IsOut(again));
    battle_->gameExit();
    EXPECT_EQ(Pool().spawnSpriteElement(), nullptr);
}

TEST_F(PoolAndEffectsTest, AParticleEffectIsOrderedAndGivenBackAfterItsLength) {
    ParticleManager::getInstance()->PlayParticles(1.0f, 2.0f, 0.0f, 1);  // the small bomb
    // The bomb's placeholder lasts 0.4 s.
    platform::GameObject* effect = OutInstance("eff_bomb_small");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().position(), (platform::Vector3{1.0f, 2.0f, 0.0f}));
    EXPECT_EQ(effect->GetComponent<platform::MeshRenderer>()->sortingOrder(), -79);
    EXPECT_FLOAT_EQ(ParticleManager::ParticleSystemLength(effect), 0.4f);

    // The two waits lie on either side of the 0.4 s length: 18 steps are 0.3 s, 30 steps are 0.5
    // s.
    Step(18);  // 0.3 s
    EXPECT_TRUE(IsOut(effect));
    Step(12);  // past 0.4 s
    EXPECT_FALSE(IsOut(effect));
}

TEST_F(PoolAndEffectsTest, AnEffectGivenBackEarlyIsNotTakenFromItsNextUser) {
    ParticleManager::getInstance()->PlayParticles(0.0f, 0.0f, 0.0f, 40);
    platform::GameObject* effect = OutInstance("step_bomb");
    ASSERT_NE(effect, nullptr);
    Pool().despawnObject(effect);  // back early, e.g. at game over
    platform::GameObject* nextUser = nullptr;  // spawn until the pool hands that instance out again
    // The pool may hand out other instances first, so up to 64 are taken until the same one
    // returns; the assertion below fails if it never does.
    for (int i = 0; i < 64 && nextUser != effect; ++i) nextUser = Pool().spwanPartical(40);
    ASSERT_EQ(nextUser, effect);
    // One second gives a release left over from the first play its chance to fire. It must not
    // take the object from its new user.
    Step(60);
    EXPECT_TRUE(IsOut(nextUser));

    ParticleManager::getInstance()->PlayParticles(0.0f, 0.0f, 0.0f, 16);  // no asset: nothing at all
    // The step would also bring out a failure that a skipped effect had put off to the next frame.
    Step(1);
}

using FramePlayerTest = battletest::ReadiedBattleFixture;

TEST_F(FramePlayerTest, StoppingTheIdleHintsEndsOnlyTheirFadeOutsAndPendingReleasesStillHappen) {
    FrameAniManager* frames = FrameAniManager::getInstance();
    platform::Animator* hint = frames->Play(0.0f, 0.0f, 0.0f, 76, true);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->gameObject()->transform().localRotation(), 90.0f);
    frames->PlayDirection(1.0f, 1.0f, 0.0f, MatchThree::MatchDefine::CoorDirection_Left);
    platform::GameObject* arrow = OutInstance("direction");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->transform().localRotation(), 90.0f);

    // Called while both the hint and the arrow are running, so the test can tell which pending
    // action is cancelled and which survives.
    frames->StopHintAni();
    Step(60);  // the arrow's state (0.5 s) has finished: it is given back
    EXPECT_FALSE(IsOut(arrow));
    Step(300);  // past the hint's 5 s: its fade-out never comes
    // Six seconds have passed in all. Still being in the first state shows that no fade-out was
    // started.
    EXPECT_EQ(hint->currentStateName(), "tips1");
    EXPECT_TRUE(IsOut(hint->gameObject()));  // the hint view gives it back itself
}

TEST_F(FramePlayerTest, ABrokenBeamShowsItsHalfAtTheHitAndGoesBackWhenItsLifeEnds) {
    FrameAniManager* frames = FrameAniManager::getInstance();
    // The 11 is what BrokenBreakEffect is given below to find this beam again.
    frames->PlayBreakEffect(0.0f, 1.0f, 0.0f, false, 11, 12);
    platform::GameObject* beam = OutInstance("eff_break2");
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->transform().localRotation(), -90.0f);
    frames->BrokenBreakEffect(11, 0.0f, 3.0f, 0.0f);  // the top end
    EXPECT_FALSE(beam->FindChild("left")->activeSelf());
    // The broken half stops half a tile short of the hit, so its height is 3 minus half of
    // Cof_TileHeight.
    const auto shown = beam->FindChild("leftBroken")->transform().position();
    EXPECT_NEAR(shown.y, 3.0f - MatchConfig::Cof_TileHeight / 2, 1e-5f);
    frames->BrokenBreakEffect(11, 0.0f, 3.0f, 0.0f);  // recorded no more: nothing
    // No beam was played under 99; like the repeated call above, this must pass without an error
    // line.
    frames->BrokenBreakEffect(99, 0.0f, 3.0f, 0.0f);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;

    Step(70);  // 1.1 s of life
    EXPECT_FALSE(IsOut(beam));
    // The children are back as they were before the hit, or the next user of this instance would
    // start with a broken beam.
    EXPECT_TRUE(beam->FindChild("left")->activeSelf());
    EXPECT_FALSE(beam->FindChild("leftBroken")->activeSelf());
}

// The delay has to go on counting while its own object is inactive. The checks fall after 1, 21
// and 36 steps, and 21 steps are 0.35 s and 36 are 0.6 s, on either side of the 0.5 s delay.
TEST_F(FramePlayerTest, ADelayedPartShowsAfterItsDelay) {
    auto* part = platform::GameObject::Create("part");
    auto* delay = part->AddComponent<Delay>();
    delay->delayTime = 0.5f;
    Step(1);
    EXPECT_FALSE(part->activeSelf());
    Step(20);
    EXPECT_FALSE(delay->isPlayed);
    Step(15);
    EXPECT_TRUE(part->activeSelf());
    EXPECT_TRUE(delay->isPlayed);
}

}  // namespace
