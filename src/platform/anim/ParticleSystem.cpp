/*
 * Runs a particle emitter as one pass per tick: Update picks the clock and hands the time to Step,
 * which ages and moves the live particles, spends the time on the start delay and the emission
 * cycles through Emit, and ends in Redraw, which rebuilds the mesh quads. Three flags steer it:
 * playing_ lasts until the last particle is gone, emitting_ only while new ones may appear, and
 * paused_ freezes both. Play, Stop, Clear, Pause and Simulate change these flags through
 * ForSystems, on this system alone or on those found below its object too.
 */
#include "platform/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/SceneFields.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/RenderSystem.h"

namespace platform {

namespace {

// Reads a number held to min..max; a missing key or a value that is not finite keeps the current
// setting. The clamp is done in double before narrowing, so a value too large for a float ends at
// max: a duration of 0 becomes 0.01, one of 1e300 becomes 3600.
float Clamped(const nlohmann::json& fields, const char* key, float current, float min, float max) {
    if (!fields.contains(key)) return current;
    const double v = fields.at(key).get<double>();
    return std::isfinite(v) ? static_cast<float>(std::clamp(v, static_cast<double>(min), static_cast<double>(max))) : current;
}

constexpr float kGravity = 9.81f;
constexpr float kSimulationStep = 1.0f / 60.0f;

}  // namespace

void ParticleSystem::ReadFields(const nlohmann::json& f) {
    // The lower bound must stay above zero: Step cuts its time into runs of at most one duration,
    // and a run of zero would never use that time up.
    main_.duration = Clamped(f, "duration", main_.duration, 0.01f, 3600.0f);
    main_.loop = f.value("loop", main_.loop);
    main_.startDelay = Clamped(f, "startDelay", main_.startDelay, 0.0f, 3600.0f);
    main_.startLifetime = Clamped(f, "startLifetime", main_.startLifetime, 0.0f, 3600.0f);
    main_.startSpeed = Clamped(f, "startSpeed", main_.startSpeed, -1000.0f, 1000.0f);
    main_.startSize = Clamped(f, "startSize", main_.startSize, 0.0f, 100.0f);
    if (f.contains("startColor")) {
        const auto& c = f.at("startColor");
        main_.startColor = {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(), c.size() > 3 ? c.at(3).get<float>() : 1.0f};
    }
    main_.gravityModifier = Clamped(f, "gravityModifier", main_.gravityModifier, -100.0f, 100.0f);
    main_.maxParticles = static_cast<int32_t>(Clamped(f, "maxParticles", static_cast<float>(main_.maxParticles), 0.0f, kMaxParticlesCap));
    main_.simulationSpeed = Clamped(f, "simulationSpeed", main_.simulationSpeed, 0.0f, 100.0f);
    main_.worldSpace = f.value("simulationSpace", std::string(main_.worldSpace ? "World" : "Local")) == "World";
    main_.playOnAwake = f.value("playOnAwake", main_.playOnAwake);
    main_.unscaledTime = f.value("unscaledTime", main_.unscaledTime);
    main_.fadeOut = f.value("fadeOut", main_.fadeOut);
    spriteName_ = f.value("sprite", spriteName_);
    // A seed given here marks the system as seeded, so Awake does not draw another over it.
    if (f.contains("seed")) SetRandomSeed(readSceneField<uint32_t>(f, "seed", 0));
    if (auto it = f.find("emission"); it != f.end()) {
        emission_.enabled = it->value("enabled", emission_.enabled);
        emission_.rateOverTime = Clamped(*it, "rateOverTime", emission_.rateOverTime, 0.0f, 10000.0f);
        if (auto bursts = it->find("bursts"); bursts != it->end()) {
            // A given list replaces the bursts, it does not add to them. The limit applies before
            // the sort, so what stays is the first kMaxBursts entries as written, not the earliest
            // ones.
            emission_.bursts.clear();
            for (const auto& b : *bursts) {
                if (emission_.bursts.size() >= kMaxBursts) break;
                emission_.bursts.push_back({Clamped(b, "time", 0.0f, 0.0f, 3600.0f),
                                            static_cast<int32_t>(Clamped(b, "count", 10.0f, 0.0f, kMaxParticlesCap))});
            }
            // Step walks the bursts with one index and stops at the first that is not yet due, so
            // they must be in time order. The stable sort lets bursts of equal time fire in
            // written order.
            std::stable_sort(emission_.bursts.begin(), emission_.bursts.end(),
                             [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
        }
    }
    if (auto it = f.find("shape"); it != f.end()) {
        shape_.enabled = it->value("enabled", shape_.enabled);
        shape_.type = it->value("type", std::string("Circle")) == "Box" ? ShapeModule::Type::Box : ShapeModule::Type::Circle;
        shape_.radius = Clamped(*it, "radius", shape_.radius, 0.0f, 1000.0f);
        if (it->contains("scale")) {
            const auto& s = it->at("scale");
            shape_.scale = {s.at(0).get<float>(), s.at(1).get<float>(), s.size() > 2 ? s.at(2).get<float>() : 1.0f};
        }
    }
}

void ParticleSystem::Awake() {
    if (!seeded_) random_.Seed(engine().random().NextSeed());
    if (!GetComponent<MeshRenderer>()) gameObject()->AddComponent<MeshRenderer>();
    // Plays this system only; a system further down follows its own playOnAwake when it wakes.
    if (main_.playOnAwake) Play(false);
}

template <typename F>
void ParticleSystem::ForSystems(bool withChildren, F&& action) {
    if (!withChildren || !gameObject()) {
        action(*this);
        return;
    }
    for (ParticleSystem* system : gameObject()->GetComponentsInChildren<ParticleSystem>()) action(*system);
}

// Rewinds the particles and the emission clocks but leaves the flags alone; Play and Simulate set
// those afterwards.
void ParticleSystem::Restart() {
    particles_.clear();
    delayLeft_ = main_.startDelay;
    cycleTime_ = 0.0;
    emitCarry_ = 0.0;
    nextBurst_ = 0;
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) {
        // A paused system just resumes where it stood. Otherwise one that still emits is left
        // running, while one that has stopped emitting restarts, and Restart drops the particles
        // it still had.
        if (s.paused_) {
            s.paused_ = false;
            return;
        }
        if (!s.playing_ || !s.emitting_) s.Restart();
        s.playing_ = true;
        s.emitting_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForSystems(withChildren, [clear](ParticleSystem& s) {
        s.emitting_ = false;
        s.paused_ = false;
        if (clear) s.particles_.clear();
        // Without clear, live particles keep the system playing so that Update goes on ageing
        // them; Step ends it when the last one dies.
        s.playing_ = !s.particles_.empty();
        s.Redraw();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) {
        s.particles_.clear();
        if (!s.emitting_) s.playing_ = false;
        s.Redraw();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) {
        if (s.playing_) s.paused_ = true;
    });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    ForSystems(withChildren, [t, restart](ParticleSystem& s) {
        if (restart || !s.playing_) {
            s.Restart();
            s.playing_ = true;
            s.emitting_ = true;
        }
        // Must be lifted before the loop, since Step only redraws while paused. It is set again at
        // the end if anything still plays, so a later Play goes on from this moment.
        s.paused_ = false;
        // In frame-sized pieces, so what is emitted part-way ages with the rest of the time.
        for (float left = std::max(0.0f, t); left > 0.0f && s.playing_;) {
            // For t = 0.04 this gives two steps of 1/60 and a last one of about 0.0067.
            const float piece = std::min(left, kSimulationStep);
            s.Step(piece);
            left -= piece;
        }
        s.paused_ = s.playing_;
    });
}

void ParticleSystem::SetParticles(std::vector<Particle> particles) {
    if (particles.size() > static_cast<std::size_t>(kMaxParticlesCap)) particles.resize(kMaxParticlesCap);
    particles_ = std::move(particles);
    Redraw();
}

void ParticleSystem::Update() {
    if (paused_ || !playing_) return;
    Step(main_.unscaledTime ? engine().time().unscaledDeltaTime() : engine().time().deltaTime());
}

void ParticleSystem::Emit(int32_t count) {
    const Transform& t = transform();
    for (int32_t i = 0; i < count && particleCount() < main_.maxParticles; ++i) {
        Particle p;
        Vector2 offset, direction{0.0f, 1.0f};
        if (shape_.enabled) {
            if (shape_.type == ShapeModule::Type::Circle) {
                const Vector2 point = random_.insideUnitCircle();
                offset = point * shape_.radius;
                const float length = point.Length();
                // The direction comes from the unscaled point, so a radius of 0 still sprays
                // outward. A point too near the centre to have a direction goes straight up, which
                // avoids dividing by almost zero.
                direction = length > 1e-4f ? point * (1.0f / length) : Vector2{0.0f, 1.0f};
            } else {
                // A box spans half its scale to either side: with scale.x = 4, offsets run from -2
                // to 2. Its particles keep the upward direction.
                offset = {random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f)};
            }
            offset = {offset.x * shape_.scale.x, offset.y * shape_.scale.y};
        }
        p.position = Vector3(offset);
        p.velocity = Vector3(direction * main_.startSpeed);
        // The world position is fixed at birth, so an emitter that moves later leaves the particle
        // behind.
        if (main_.worldSpace) p.position = t.TransformPoint(p.position);
        p.startLifetime = p.remainingLifetime = main_.startLifetime;
        p.size = main_.startSize;
        p.color = main_.startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Step(float dt) {
    // Written as a negated test so that a NaN is turned away along with zero and negative times.
    if (!playing_ || paused_ || !(dt > 0.0f)) {
        Redraw();
        return;
    }
    // The speed scales everything below, the start delay included: at speed 2, a delay of 1 second
    // is over after 0.5 seconds of clock time.
    double left = static_cast<double>(dt) * main_.simulationSpeed;
    // Age and move what is alive.
    const float step = static_cast<float>(left);
    for (Particle& p : particles_) {
        p.remainingLifetime -= step;
        // Velocity changes before position, so gravity already counts in this step: from rest with
        // modifier 1 and a step of 0.1, velocity.y becomes -0.981 and the particle falls 0.0981.
        p.velocity.y -= kGravity * main_.gravityModifier * step;
        p.position = p.position + p.velocity * step;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
    // Emit for the time the step covers after the start delay.
    if (emitting_) {
        // Only what outlasts the delay emits: with 0.1 of delay left and a step of 0.25, 0.15 goes
        // to emission.
        const double wait = std::min(delayLeft_, left);
        delayLeft_ -= wait;
        left -= wait;
        // One step may cross cycle ends. With duration 1, cycleTime_ 0.9 and 0.25 left, it runs
        // 0.1 to the end, wraps, then runs 0.15 of the next cycle.
        while (left > 0.0 && emitting_) {
            const double cycleLeft = main_.duration - cycleTime_;
            const double run = std::min(left, cycleLeft);
            const double from = cycleTime_, to = cycleTime_ + run;
            if (emission_.enabled) {
                while (nextBurst_ < emission_.bursts.size() && emission_.bursts[nextBurst_].time <= to + 1e-9) {
                    // Bursts already behind the clock are passed over, not fired late: if emission
                    // was disabled until 0.5, a burst at 0.2 waits for the next loop. The small
                    // margin absorbs rounding, and the advancing index stops a burst on a boundary
                    // from firing twice.
                    if (emission_.bursts[nextBurst_].time >= from - 1e-9) Emit(emission_.bursts[nextBurst_].count);
                    ++nextBurst_;
                }
                // Fractions carry over between steps: at rate 10 with runs of 0.25, 2.5 emits 2
                // and keeps 0.5, then 3.0 emits 3.
                emitCarry_ += emission_.rateOverTime * run;
                const auto whole = static_cast<int32_t>(std::floor(emitCarry_ + 1e-9));
                emitCarry_ -= whole;
                Emit(whole);
            }
            cycleTime_ = to;
            left -= run;
            if (cycleTime_ + 1e-9 >= main_.duration) {
                if (main_.loop) {
                    cycleTime_ = 0.0;
                    nextBurst_ = 0;
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    // Checked after emission, so a last burst in this very step keeps the system playing until its
    // particles die.
    if (!emitting_ && particles_.empty()) playing_ = false;
    Redraw();
}

void ParticleSystem::Redraw() {
    auto* mesh = gameObject() ? GetComponent<MeshRenderer>() : nullptr;
    if (!mesh) return;
    if (!sprite_)
        if (RenderSystem* system = RenderSystem::Of(engine()))
            sprite_ = system->FindSprite(spriteName_.empty() ? "particle" : spriteName_);
    // Emptied before the sprite test, so no old quads stay on screen when the sprite is not found;
    // the lookup is then tried again at the next redraw.
    mesh->quads().clear();
    if (!sprite_) return;
    // Size is a width in units, so it is divided by the sprite's own: 0.15 on a sprite 0.5 wide
    // scales by 0.3. The floor keeps a sprite of no width from dividing by zero.
    const float spriteWidth = std::max(sprite_->worldSize().x, 1e-4f);
    for (const Particle& p : particles_) {
        MeshQuad quad;
        quad.sprite = sprite_;
        quad.localPosition = (main_.worldSpace ? transform().InverseTransformPoint(p.position) : p.position).xy();
        quad.scale = {p.size / spriteWidth, p.size / spriteWidth};
        quad.color = p.color;
        // With 0.125 left of 0.5, alpha is multiplied by 0.25. The clamp matters because
        // SetParticles can put back a remaining lifetime longer than the start one.
        if (main_.fadeOut && p.startLifetime > 0.0f) quad.color.a *= std::clamp(p.remainingLifetime / p.startLifetime, 0.0f, 1.0f);
        mesh->quads().push_back(std::move(quad));
    }
}

}  // namespace platform
