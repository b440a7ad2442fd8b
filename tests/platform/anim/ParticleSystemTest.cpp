/*
 * Builds particle effects from JSON settings and checks their length, particle counts and play
 * state against a clock stepped at 60 frames a second. Most tests let the engine's steps emit and
 * age the particles; one runs the systems ahead directly and then checks that further steps leave
 * them alone. Counts are exact because the bursts and rates are chosen to give whole numbers at
 * the moments checked.
 */
#include "platform/anim/ParticleSystem.h"

#include <gmock/gmock.h>

#include "platform/anim/AnimTestSupport.h"
#include "platform/render/components/MeshRenderer.h"

namespace platform::testing {
namespace {


class ParticleSystemTest : public AnimFixture {
protected:
    // The settings are pasted in as a JSON object. No mesh renderer is listed, yet the burst test
    // reads one from the object, so the particle system has to bring it.
    GameObject* Effect(const std::string& fields) {
        return Build(R"({"name": "eff_bomb", "components": [{"type": "ParticleSystem", "fields": )" + fields + "}]}");
    }
};

// The length is the start delay plus the longer of duration and lifetime, not their sum: 0.25 +
// 1.5 gives 1.75, and 0.1 + 0.8 gives 0.9.
TEST_F(ParticleSystemTest, EffectLengthFollowsItsSettings) {
    struct Case {
        const char* fields;
        float length;
    } cases[] = {
        {R"({"duration": 1.0, "startLifetime": 0.5})", 1.0f},
        {R"({"duration": 0.5, "startLifetime": 1.5, "startDelay": 0.25})", 1.75f},
        {R"({"duration": 0.8, "startLifetime": 0.2, "startDelay": 0.1})", 0.9f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        EXPECT_NEAR(Effect(c.fields)->GetComponent<ParticleSystem>()->EffectLength(), c.length, 1e-5f);
    }
}

TEST_F(ParticleSystemTest, ABurstFliesFallsAndDiesOnTheSteppedClock) {
    GameObject* object = Effect(R"({"duration": 0.5, "startLifetime": 0.75, "startSpeed": 2, "startDelay": 0.1,
        "gravityModifier": 1, "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 12}]},
        "shape": {"type": "Circle", "radius": 0.1}})");
    auto* system = object->GetComponent<ParticleSystem>();
    // Five steps are about 0.083 s, short of the 0.1 s delay; the two after them reach about 0.117
    // s. A system waiting out its delay already counts as playing.
    Frames(5);  // inside the start delay
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_TRUE(system->isPlaying());
    Frames(2);
    EXPECT_EQ(system->particleCount(), 12);
    EXPECT_EQ(object->GetComponent<MeshRenderer>()->quads().size(), 12u);
    Frames(30);  // half a second later: they flew out and began to fall
    // Particles start at speed 2, so no upward speed can exceed that, and gravity then lowers it.
    for (const Particle& p : system->GetParticles()) EXPECT_LT(p.velocity.y, 2.0f);
    Frames(20);  // past 0.1 + 0.75 s: all gone, and with the emission over the system stops
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_TRUE(system->isStopped());
}

TEST_F(ParticleSystemTest, RateLoopsStopAndRemainingLifetime) {
    GameObject* object = Effect(R"({"duration": 0.5, "loop": true, "startLifetime": 10,
        "emission": {"rateOverTime": 20}})");
    auto* system = object->GetComponent<ParticleSystem>();
    // The lifetime of 10 s keeps every particle alive for the whole test, so the count equals the
    // number emitted.
    Frames(60);  // 20 per second for a second, across two loops
    EXPECT_EQ(system->particleCount(), 20);
    system->Stop();
    EXPECT_FALSE(system->isEmitting());
    EXPECT_FALSE(system->isStopped());  // the live ones still play out
    // This is a copy, so the shortened lifetimes reach the system only through SetParticles. At
    // 0.05 s, three frames' worth, the four steps that follow outlast them.
    auto particles = system->GetParticles();
    for (Particle& p : particles) p.remainingLifetime = 0.05f;
    system->SetParticles(particles);
    Frames(4);
    EXPECT_TRUE(system->isStopped());
    system->Play();
    // Six steps are 0.1 s, and 20 per second gives two: the restarted system counts from nothing.
    Frames(6);
    EXPECT_EQ(system->particleCount(), 2);
}

TEST_F(ParticleSystemTest, SimulateRunsAheadAndPausesAndTheSeedReplays) {
    const char* fields = R"({"duration": 1, "startLifetime": 2, "seed": 5, "playOnAwake": false,
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0.2, "count": 5}]}, "shape": {"radius": 1}})";
    auto* a = Effect(fields)->GetComponent<ParticleSystem>();
    auto* b = Effect(fields)->GetComponent<ParticleSystem>();
    EXPECT_TRUE(a->isStopped());
    // Running to 0.5 s passes the burst at 0.2 s and leaves the system paused. Both systems share
    // seed 5, so their random positions must match.
    a->Simulate(0.5f);
    b->Simulate(0.5f);
    EXPECT_TRUE(a->isPaused());
    // Asserted, not just expected, because the first particle is read by index below.
    ASSERT_EQ(a->particleCount(), 5);
    Frames(10);
    const auto pa = a->GetParticles(), pb = b->GetParticles();
    for (std::size_t i = 0; i < pa.size(); ++i) EXPECT_EQ(pa[i].position, pb[i].position);
    // Emitted at 0.2 s and aged to 0.5 s within a frame's accuracy; paused, the frames did not age them.
    EXPECT_NEAR(pa[0].remainingLifetime, 1.7f, 1.0f / 60.0f);
}

TEST_F(ParticleSystemTest, PlayReachesChildSystems) {
    GameObject* root = Build(R"({"name": "eff", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false}}],
        "children": [{"name": "spark", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false}}]}]})");
    root->GetComponent<ParticleSystem>()->Play();
    // No frame is stepped in between, so Play has to reach the child within the call itself.
    EXPECT_TRUE(root->FindChild("spark")->GetComponent<ParticleSystem>()->isPlaying());
    root->GetComponent<ParticleSystem>()->Stop(true, true);
    EXPECT_TRUE(root->FindChild("spark")->GetComponent<ParticleSystem>()->isStopped());
}

}  // namespace
}  // namespace platform::testing
