#pragma once
// A CPU particle emitter. It emits from a shape (circle or box, scaled) over a duration: a
// rate per second and bursts at set times, after a start delay; each particle lives its start
// lifetime, moves at its start speed and falls with the gravity modifier. Particles are drawn as
// sprite quads through the object's mesh renderer. It runs on the engine clock (scaled, or
// unscaled when asked), so stepping the clock steps the particles exactly; its random spread
// comes from a seed drawn from the engine's random source (or set), never the board's streams.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineRandom.h"
#include "platform/core/Vector.h"
#include "platform/render/Geometry.h"

namespace platform {

class MeshRenderer;
class Sprite;

struct Particle {
    Vector3 position;  // in the emitter's space (local simulation) or the world's
    Vector3 velocity;
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
    float size = 0.1f;
    Color color;
};

struct ParticleBurst {
    float time = 0.0f;
    int32_t count = 10;
};

class ParticleSystem : public Component {
public:
    static constexpr int32_t kMaxParticlesCap = 10000;
    static constexpr std::size_t kMaxBursts = 64;

    struct MainModule {
        float duration = 1.0f;
        bool loop = false;
        float startDelay = 0.0f;     // seconds before the first emission (the delay multiplier)
        float startLifetime = 0.5f;  // seconds each particle lives (the lifetime multiplier)
        float startSpeed = 2.0f;
        float startSize = 0.15f;
        Color startColor;
        float gravityModifier = 0.0f;
        int32_t maxParticles = 500;
        float simulationSpeed = 1.0f;
        bool worldSpace = false;
        bool playOnAwake = true;
        bool unscaledTime = false;
        bool fadeOut = true;  // alpha falls with the remaining lifetime
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;
        std::vector<ParticleBurst> bursts;
    };
    struct ShapeModule {
        enum class Type { Circle, Box };
        bool enabled = true;
        Type type = Type::Circle;
        float radius = 0.25f;
        Vector3 scale = Vector3::One();
    };

    MainModule& main() { return main_; }
    const MainModule& main() const { return main_; }
    EmissionModule& emission() { return emission_; }
    const EmissionModule& emission() const { return emission_; }
    ShapeModule& shape() { return shape_; }
    const ShapeModule& shape() const { return shape_; }

    // The sprite of every particle; a placeholder of the system's name without one.
    void SetSpriteName(std::string name) { spriteName_ = std::move(name); sprite_.reset(); }

    // Plays, stops emitting (clear: and removes the live particles), clears, pauses; withChildren
    // reaches the particle systems of the active descendants too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    void Pause(bool withChildren = true);
    // Runs t seconds at once (from the start when restart is set), then stays paused.
    void Simulate(float t, bool withChildren = true, bool restart = true);
    // Starts afresh with a seed (reproducible spreads).
    void SetRandomSeed(uint32_t seed) { random_.Seed(seed); seeded_ = true; }

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_ && emitting_; }
    // Stopped: not playing (emission over and every particle gone), and not paused.
    bool isStopped() const { return !playing_ && !paused_; }
    float time() const { return cycleTime_; }  // seconds into the current cycle, after the delay
    int32_t particleCount() const { return static_cast<int32_t>(particles_.size()); }

    // The live particles, to read or change (remaining lifetime, colour...) and put back.
    std::vector<Particle> GetParticles() const { return particles_; }
    void SetParticles(std::vector<Particle> particles);

    // How long one play lasts: start delay + the larger of duration and start lifetime.
    float EffectLength() const { return main_.startDelay + std::max(main_.duration, main_.startLifetime); }

    // Advances by dt seconds now.
    void Step(float dt);

    // Fields: "duration", "loop", "startDelay", "startLifetime", "startSpeed", "startSize",
    // "startColor", "gravityModifier", "maxParticles", "simulationSpeed", "simulationSpace"
    // ("Local" or "World"), "playOnAwake", "unscaledTime", "fadeOut", "sprite", "seed",
    // "emission": {"enabled", "rateOverTime", "bursts": [{"time", "count"}]},
    // "shape": {"enabled", "type" ("Circle" or "Box"), "radius", "scale": [x, y, z]}.
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Update() override;

private:
    template <typename F>
    void ForSystems(bool withChildren, F&& action);
    void Restart();
    void Emit(int32_t count);
    void Redraw();

    MainModule main_;
    EmissionModule emission_;
    ShapeModule shape_;
    std::string spriteName_;
    std::shared_ptr<const Sprite> sprite_;
    std::vector<Particle> particles_;
    EngineRandom random_;
    bool seeded_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    double delayLeft_ = 0.0;
    double cycleTime_ = 0.0;
    double emitCarry_ = 0.0;
    std::size_t nextBurst_ = 0;
};

}  // namespace platform
