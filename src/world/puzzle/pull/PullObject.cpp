/*
 * Switches a puzzle piece on or off by gesture and runs the scene's wired events around each
 * switch. A matching gesture flips isActive, blocks further gestures and raises OnActive or
 * OnDeactive. The calls wired there are expected to start DoMove or DoDisappear, whose completion
 * accepts gestures again and raises the matching finish event. With neither wired, nothing in this
 * class turns gestures back on.
 */
#include "world/puzzle/pull/PullObject.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneFields.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/tween/EngineTweens.h"
#include "platform/tween/TransformTweens.h"
#include "world/puzzle/PuzzleSounds.h"

#include <cmath>

namespace Puzzle::Pull {

namespace {

constexpr float kMaxDuration = 3600.0f;

}  // namespace

// For (30, -40) the vertical part is larger and negative, so the result is MoveDown. A zero
// movement also ends as MoveDown, since neither comparison holds.
PullTouchType PullObject::GetAlmostPullDirection(float x, float y) {
    if (std::fabs(x) > std::fabs(y)) return x > 0.0f ? PullTouchType::MoveRight : PullTouchType::MoveLeft;
    return y > 0.0f ? PullTouchType::MoveUp : PullTouchType::MoveDown;
}

void PullObject::OnGestureTap() {
    if (isAcceptGesture && touchType == PullTouchType::Tap) Switch();
}

// The swipe has to match the piece's current touchType, which InverseTouchDirection may have
// changed since the last switch.
void PullObject::OnGestureMove(platform::Vector2 movedir) {
    if (isAcceptGesture && touchType == GetAlmostPullDirection(movedir.x, movedir.y)) Switch();
}

void PullObject::Switch() {
    if (isActive) {
        ProcessDeactive();
    } else {
        ProcessActive();
    }
}

void PullObject::ProcessActive() {
    if (isActive) return;
    isActive = true;
    // The layer changes before the event is raised, so a RingLift calls its wired operations with
    // the layer it moves to.
    if (type == PullObjectType::RingLift) layer = PullObjectLayer::Layer2;
    PlayPuzzleSound(kRingMoveSound);
    // Has to come before Invoke: a wired DoDisappear can finish within the call and accept
    // gestures again, and clearing the flag afterwards would leave the piece blocked.
    isAcceptGesture = false;
    OnActive.Invoke(*this, layer);
}

void PullObject::ProcessDeactive() {
    if (!isActive) return;
    isActive = false;
    if (type == PullObjectType::RingLift) layer = PullObjectLayer::Layer1;
    PlayPuzzleSound(kRingMoveSound);
    isAcceptGesture = false;
    OnDeactive.Invoke(*this, layer);
}

// Gestures are accepted again before the finish event runs. Which event is raised depends on
// isActive, set when the switch began, so the same move can serve both directions.
void PullObject::ProcessActionComplete() {
    isAcceptGesture = true;
    if (isActive) {
        OnActiveActionFinish.Invoke(*this, layer);
    } else {
        OnDeActiveActionFinish.Invoke(*this, layer);
    }
}

// The goal is relative to where the piece is now: from y 0 with a vector of (0, 2, 0) it moves to
// 2, and the next call goes on to 4 unless InverseMoveDirection was called in between, which
// brings it back to 0.
void PullObject::DoMove() {
    platform::Transform& t = transform();
    // A reference rather than a bare pointer, as the piece may be destroyed before the tween ends;
    // the callback then does nothing.
    const platform::ObjectRef<PullObject> self(this);
    platform::moveTo(platform::tweenManagerOf(engine()), t, t.localPosition() + moveableVector, moveableDuration,
                     platform::Space::Local)
        ->onComplete([self] {
            if (PullObject* piece = self.Get()) piece->ProcessActionComplete();
        });
}

void PullObject::DoDisappear() {
    auto* renderer = GetComponent<platform::MeshRenderer>();
    // With no skeleton animation or no renderer there is no fade and no move, but the action still
    // counts as finished, so the finish event runs and the piece does not stay blocked.
    if (!animation_ || !renderer) {
        ProcessActionComplete();
        return;
    }
    platform::TweenManager& tweens = platform::tweenManagerOf(engine());
    const platform::ObjectRef<PullObject> self(this);
    const platform::ObjectRef<platform::MeshRenderer> drawn(renderer);
    platform::Color opaque = renderer->color();
    // The fade starts from full opacity, whatever an earlier fade left behind.
    opaque.a = 1.0f;
    renderer->SetColor(opaque);
    tweens.to<float>([drawn] { return drawn ? drawn->color().a : 0.0f; },
                     [drawn](const float& alpha) {
                         if (!drawn) return;
                         // The colour is read afresh at each step and only its alpha replaced, so
                         // a tint changed during the fade is kept.
                         platform::Color color = drawn->color();
                         color.a = alpha;
                         drawn->SetColor(color);
                     },
                     0.0f, moveableDuration)
        ->setTarget(renderer, platform::aliveWhile(*renderer))
        .onComplete([self] {
            PullObject* piece = self.Get();
            if (!piece) return;
            // The piece is hidden before the finish event, so wired calls find it already
            // inactive.
            piece->gameObject()->SetActive(false);
            piece->ProcessActionComplete();
        });
    platform::Transform& t = transform();
    // Runs beside the fade for the same duration but has no completion callback: the fade alone
    // reports the end, otherwise the finish event would be raised twice.
    platform::moveTo(tweens, t, t.localPosition() + moveableVector, moveableDuration, platform::Space::Local);
}

void PullObject::InverseMoveDirection() { moveableVector = moveableVector * -1.0f; }

// Lets the opposite swipe undo the last one, for example MoveUp to open and MoveDown to close.
// None and Tap have no opposite and stay.
void PullObject::InverseTouchDirection() {
    switch (touchType) {
        case PullTouchType::MoveUp: touchType = PullTouchType::MoveDown; break;
        case PullTouchType::MoveDown: touchType = PullTouchType::MoveUp; break;
        case PullTouchType::MoveLeft: touchType = PullTouchType::MoveRight; break;
        case PullTouchType::MoveRight: touchType = PullTouchType::MoveLeft; break;
        case PullTouchType::None:
        case PullTouchType::Tap: break;
    }
}

void PullObject::ReadFields(const nlohmann::json& fields) {
    PullTrigger::ReadFields(fields);
    const int32_t touch = platform::readSceneField(fields, "touchType", static_cast<int32_t>(touchType));
    if (touch < 0 || touch > 5) throw platform::SceneError("field \"touchType\" must be 0 to 5");
    touchType = static_cast<PullTouchType>(touch);
    if (const auto it = fields.find("moveableVector"); it != fields.end()) {
        if (!it->is_array() || it->size() < 2 || it->size() > 3)
            throw platform::SceneError("field \"moveableVector\" must be [x, y] or [x, y, z]");
        // All the numbers are checked before the vector is assigned, so a refused field leaves the
        // old value whole. A missing z becomes 0: [0, 2] reads as (0, 2, 0).
        for (const auto& v : *it)
            if (!v.is_number() || !std::isfinite(v.get<float>()) || std::fabs(v.get<float>()) > 1.0e5f)
                throw platform::SceneError("field \"moveableVector\" needs finite numbers of at most 1e5");
        moveableVector = {(*it)[0].get<float>(), (*it)[1].get<float>(), it->size() > 2 ? (*it)[2].get<float>() : 0.0f};
    }
    moveableDuration = platform::readSceneField(fields, "moveableDuration", moveableDuration);
    if (!std::isfinite(moveableDuration) || moveableDuration < 0.0f || moveableDuration > kMaxDuration)
        throw platform::SceneError("field \"moveableDuration\" must be 0 to 3600 seconds");
    OnActive.Read(fields, "OnActive");
    OnDeactive.Read(fields, "OnDeactive");
    OnActiveActionFinish.Read(fields, "OnActiveActionFinish");
    OnDeActiveActionFinish.Read(fields, "OnDeActiveActionFinish");
}

// DoDisappear only tests whether this is there; a piece without it finishes at once instead of
// fading.
void PullObject::Awake() { animation_ = GetComponent<platform::SkeletonAnimation>(); }

}  // namespace Puzzle::Pull
