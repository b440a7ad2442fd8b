/*
 * Plays a controller's states on the object: each step advances a clock in the current state,
 * fires the events it passed, moves any running transition on or looks for a new one, then writes
 * sprite, scale and alpha. Entering a state copies it and sets the clock, and only the apply step
 * touches the renderer and transform. Parameters are floats in one map, which the conditions read
 * and a taken trigger resets. ReadFields only stores the controller's name or text, which Awake
 * loads.
 */
#include "platform/anim/Animator.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/ContentSource.h"
#include "platform/core/Engine.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/render/components/SpriteRenderer.h"

namespace platform {

void Animator::ReadFields(const nlohmann::json& fields) {
    if (auto it = fields.find("controller"); it != fields.end()) {
        // A string names a controller to load; another JSON value is kept as text so that Awake
        // parses both kinds the same way.
        if (it->is_string()) pendingControllerName_ = it->get<std::string>();
        else pendingInline_ = it->dump();
    }
    speed_ = fields.value("speed", speed_);
    unscaledTime_ = fields.value("unscaledTime", unscaledTime_);
}

void Animator::Awake() {
    // Taken before the first Apply, because scale keys multiply this base and Apply overwrites the
    // transform's scale.
    baseScale_ = transform().localScale();
    if (!pendingControllerName_.empty() || !pendingInline_.empty()) {
        const bool inlined = !pendingInline_.empty();
        const std::string name = inlined ? gameObject()->name() : std::move(pendingControllerName_);
        const auto text = inlined ? std::optional<std::string>(pendingInline_) : ContentSource::Of(engine()).Load(ContentKind::Animator, name);
        pendingControllerName_.clear();
        pendingInline_.clear();
        try {
            // Thrown inside the try so that a missing asset and a malformed one end in the same
            // placeholder, with one warning per name.
            if (!text) throw AnimationAssetError("missing animator " + name);
            controller_ = AnimatorController::Parse(name, *text);
        } catch (const AnimationAssetError& error) {
            engine().log().WarningOnce("animator:" + name, error.what());
            Enter(AnimatorController::PlaceholderState(name), 0.0);
            Apply();
            return;
        }
    }
    SetController(controller_);
    Apply();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    if (!controller_) return;
    // Triggers start unset whatever default the asset gives them.
    for (const auto& parameter : controller_->parameters())
        values_[parameter.name] = parameter.type == AnimatorParameterType::Trigger ? 0.0f : parameter.defaultValue;
    if (const AnimatorState* state = controller_->FindState(controller_->defaultState())) Enter(*state, 0.0);
}

float Animator::Value(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? 0.0f : it->second;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    const AnimatorState* state = controller_ ? controller_->FindState(stateName) : nullptr;
    // A copy, since the placeholder is returned by value and has no controller to live in.
    const AnimatorState chosen = state ? *state : AnimatorController::PlaceholderState(stateName);
    if (!state)
        engine().log().WarningOnce("animator-state:" + (controller_ ? controller_->name() : std::string()) + "/" + stateName,
                                   "unknown animator state " + stateName + " (a placeholder plays)");
    transition_.reset();
    // The normalised time becomes seconds: 0.5 in a state 0.5 s long starts at 0.25 s. Negative
    // values start at 0.
    Enter(chosen, std::max(0.0f, normalizedTime) * static_cast<double>(chosen.length));
    Apply();
}

// Clearing applied_ makes the next Apply set the sprite even if the frame name is unchanged;
// clearing eventsStarted_ lets an event exactly at the starting time fire on the first step.
void Animator::Enter(const AnimatorState& state, double seconds) {
    state_ = state;
    elapsed_ = seconds;
    applied_ = false;
    eventsStarted_ = false;
}

float Animator::normalizedTime() const {
    return state_.length > 0.0f ? static_cast<float>(elapsed_ / state_.length) : 1.0f;
}

void Animator::Update() {
    if (IsDestroyed()) return;
    const float dt = unscaledTime_ ? time().unscaledDeltaTime() : time().deltaTime();
    Update(dt);
}

void Animator::Update(float dt) {
    // The animator's speed and the state's multiply, and this same step also paces a running
    // transition.
    const double step = static_cast<double>(dt) * speed_ * state_.speed;
    const double before = elapsed_;
    elapsed_ += step;
    // Events whose time the step passed, once per loop; an event at 0 fires on the first step.
    if (step > 0.0 && !state_.events.empty() && state_.length > 0.0f) {
        const double length = state_.length;
        const std::string stateName = state_.name;
        // Name and events are copied because a listener may call Play, which replaces state_ while
        // this loop runs.
        const auto events = state_.events;
        const bool fromStart = !eventsStarted_;
        eventsStarted_ = true;
        // Loop numbers covered by the step. With length 0.5, a step from 0.4 to 0.8 covers loops 0
        // and 1, so an event at 0.25 is tried at 0.25 (already behind) and 0.75 (fires).
        const double firstLoop = state_.loop ? std::floor(before / length) : 0.0;
        const double lastLoop = state_.loop ? std::floor(elapsed_ / length) : 0.0;
        for (double loop = firstLoop; loop <= lastLoop; ++loop)
            for (const auto& event : events) {
                const double at = loop * length + event.time;
                // The start of the step is excluded, so an event exactly there, raised by the step
                // before, does not fire twice; only the first step after Enter includes it.
                const bool passed = (at > before || (fromStart && at >= before)) && at <= elapsed_ + 1e-9;
                if (!passed) continue;
                events_.Invoke(event.name);
                // Leaving here also skips the transition work below, which would otherwise act on
                // the state the listener chose.
                if (IsDestroyed() || state_.name != stateName) return;  // a listener moved the animator on
            }
    }
    if (transition_) {
        transition_->elapsed += step;
        // Until the duration is reached the old state keeps playing and no other transition is
        // considered. The target then starts as far in as the transition has run: with duration
        // 0.1 and two steps of 0.06, it enters at 0.12 s.
        if (transition_->elapsed + 1e-9 >= transition_->duration) {
            const double into = transition_->elapsed;
            // Moved out first, because reset destroys the stored target.
            AnimatorState target = std::move(transition_->target);
            transition_.reset();
            Enter(target, into);
        }
    } else {
        CheckTransitions();
    }
    Apply();
}

// All conditions must hold, and the exit time too if there is one. A parameter that was never set
// reads as 0, so it satisfies False.
bool Animator::ConditionsHold(const AnimatorTransition& transition) {
    for (const auto& c : transition.conditions) {
        const float v = Value(c.parameter);
        switch (c.mode) {
            case AnimatorCondition::Mode::True:
            case AnimatorCondition::Mode::Trigger:
                if (v == 0.0f) return false;
                break;
            case AnimatorCondition::Mode::False:
                if (v != 0.0f) return false;
                break;
            case AnimatorCondition::Mode::Greater:
                if (!(v > c.value)) return false;
                break;
            case AnimatorCondition::Mode::Less:
                if (!(v < c.value)) return false;
                break;
        }
    }
    // Normalised time keeps growing over loops: an exit time of 2 in a looping 0.5 s state waits
    // until 1 s.
    if (transition.exitTime && normalizedTime() + 1e-6f < *transition.exitTime) return false;
    // A transition with neither conditions nor an exit time is never taken.
    return !transition.conditions.empty() || transition.exitTime.has_value();
}

void Animator::CheckTransitions() {
    if (!controller_) return;
    // List order is priority: the first transition that holds is taken, and at most one per call.
    for (const auto& transition : controller_->transitions()) {
        if (transition.from != "any" && transition.from != state_.name) continue;
        // Without this, an "any" transition whose condition stays true would restart its own
        // target on every update.
        if (transition.from == "any" && transition.to == state_.name) continue;
        if (!ConditionsHold(transition)) continue;
        // Triggers are used up only by the transition taken, at its start even when it has a
        // duration; a failed check leaves them set.
        for (const auto& c : transition.conditions)
            if (c.mode == AnimatorCondition::Mode::Trigger) values_[c.parameter] = 0.0f;
        // Parse rejects transitions to unknown states, so the lookup finds one.
        const AnimatorState& target = *controller_->FindState(transition.to);
        if (transition.duration <= 0.0f)
            Enter(target, 0.0);
        else
            transition_ = Running{target, 0.0, transition.duration};
        return;
    }
}

void Animator::Apply() {
    if (!gameObject()) return;
    const float length = state_.length;
    double local = elapsed_;
    // Only the local time wraps or stops at the end; elapsed_ runs on, as normalizedTime and the
    // event loop count need.
    if (state_.loop && length > 0.0f) local = std::fmod(elapsed_, static_cast<double>(length));
    else if (local > length) local = length;
    const float seconds = static_cast<float>(local);
    if (!state_.frames.empty()) {
        const std::size_t count = state_.frames.size();
        // Equal slices: with 4 frames over 0.5 s, 0.3 s gives 2.4, so frame 2. A finished state
        // sits exactly at its length, which gives 4 and is brought back to 3 below.
        auto index = static_cast<std::size_t>(length > 0.0f ? seconds / length * static_cast<float>(count) : 0.0f);
        if (index >= count) index = count - 1;
        // The sprite lookup runs only when the frame changes or the state was just entered.
        if (auto* renderer = GetComponent<SpriteRenderer>(); renderer && (state_.frames[index] != frame_ || !applied_)) {
            if (RenderSystem* system = RenderSystem::Of(engine())) renderer->SetSprite(system->FindSprite(state_.frames[index]));
        }
        frame_ = state_.frames[index];
    }
    if (!state_.scale.empty()) {
        // Scales the stored base rather than the current scale, so factors do not build up from
        // frame to frame; z keeps its base value.
        const float s = state_.scale.Evaluate(seconds);
        transform().SetLocalScale({baseScale_.x * s, baseScale_.y * s, baseScale_.z});
    }
    if (!state_.alpha.empty())
        if (auto* renderer = GetComponent<SpriteRenderer>()) {
            Color c = renderer->color();
            c.a = state_.alpha.Evaluate(seconds);
            renderer->SetColor(c);
        }
    applied_ = true;
}

}  // namespace platform
