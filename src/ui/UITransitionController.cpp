/*
 * Turns an open or close request into work chosen by curAnimType and hands the caller's completion
 * on to it. Awake has to run first, because it finds the animator or canvas group that the
 * requests drive. The animator styles set a bool parameter and then sample the current state once
 * per frame until it has played; the fade style steps the alpha by frame time. These waits are
 * coroutines, so each looks its target up again after a suspension instead of keeping a raw
 * pointer.
 */
#include "ui/UITransitionController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/root/Log.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/FieldReaders.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace {

constexpr const char* kOpen = "Open";
constexpr const char* kClose = "Close";

// Calls the completion once and lets it go.
void Complete(UITransitionController::Completion& complete) {
    // The callback is moved out and the source cleared before the call, because a moved-from
    // std::function may still hold something. Code reached from the callback therefore finds the
    // original already empty.
    UITransitionController::Completion call = std::move(complete);
    complete = nullptr;
    if (call) call();
}

}  // namespace

void UITransitionController::ReadFields(const nlohmann::json& fields) {
    const int32_t type = platform::readField(fields, "curAnimType", static_cast<int32_t>(curAnimType));
    // Values outside the enum, such as -1 or 7, are ignored and the previous style stays.
    if (type >= 0 && type <= static_cast<int32_t>(AnimType::Empty)) curAnimType = static_cast<AnimType>(type);
    fadeAnimationDefaultAlpha = platform::readField(fields, "fadeAnimationDefaultAlpha", fadeAnimationDefaultAlpha);
}

void UITransitionController::Awake() {
    // Only the target of the configured style is looked up, so the style has to be set before this
    // runs.
    if (curAnimType == AnimType::Normal || curAnimType == AnimType::Advance) {
        animator_ = GetComponent<platform::Animator>();
        if (!animator_) Log::LogError("animator could not be found:" + gameObject()->name());
    } else if (curAnimType == AnimType::Fade) {
        // The search starts at the object itself and climbs through its parents, stopping at the
        // first canvas group, so the nearest one wins.
        for (platform::GameObject* object = gameObject(); object && !canvasGroup_; object = object->parent())
            canvasGroup_ = object->GetComponent<platform::CanvasGroup>();
        if (platform::CanvasGroup* group = canvasGroup_.Get()) group->SetAlpha(fadeAnimationDefaultAlpha);
    }
}

void UITransitionController::OnDestroy() { animator_ = nullptr; }

std::string UITransitionController::ParentName() const {
    platform::GameObject* parent = gameObject()->parent();
    return parent ? parent->name() : std::string();
}

void UITransitionController::OpenCurrent(Completion complete) { Play(true, std::move(complete)); }

void UITransitionController::CloseCurrent(Completion complete) { Play(false, std::move(complete)); }

void UITransitionController::Play(bool open, Completion complete) {
    // This comes before the style is looked at. An inactive object cannot play the transition, so
    // the completion is called at once and the caller's flow goes on.
    if (!gameObject()->activeInHierarchy()) {
        Log::LogWarning(std::string("UITransitionController ") + (open ? "open" : "close") +
                        " current can not play correctly as object is inactive! UIName: " + ParentName());
        Complete(complete);
        return;
    }
    switch (curAnimType) {
    case AnimType::Normal:
        StartRoutine(StateWait(open ? kOpen : kClose, open ? kOpen : kClose, std::move(complete)));
        break;
    case AnimType::Advance:
        // Here the parameter and the awaited state differ: opening sets "Open" but waits for
        // "start", and closing sets "Close" but waits for "over".
        StartRoutine(AdvanceWait(open ? kOpen : kClose, open ? "start" : "over", std::move(complete)));
        break;
    case AnimType::Fade:
        if (open) SmoothFade(0.0f, 1.0f, kFadeOpenSeconds, std::move(complete));
        else SmoothFade(1.0f, 0.0f, kFadeCloseSeconds, std::move(complete));
        break;
    case AnimType::Empty:
        break;
    }
}

platform::Routine UITransitionController::StateWait(std::string parameter, std::string state, Completion complete) {
    // The animator may be destroyed while the routine is suspended, so this weak reference is
    // resolved again on every pass.
    platform::ObjectRef<platform::Animator> animator = animator_;
    if (platform::Animator* live = animator.Get()) live->SetBool(parameter, true);
    bool played = false;
    while (true) {
        platform::Animator* live = animator.Get();
        if (!live) co_return;
        // During a transition the result is left as it was, since the current state is not settled
        // yet. A normalized time of 1 is one full pass of the state, so 0.5 keeps waiting.
        if (!live->IsInTransition()) played = live->IsName(state) && live->normalizedTime() >= 1.0f;
        co_await platform::EndOfFrame{};
        if (!played) continue;
        // The parameter is reset before the completion runs. In the other order, a completion that
        // requests the same transition again could have its new value cleared.
        if (platform::Animator* still = animator.Get()) still->SetBool(parameter, false);
        Complete(complete);
        co_return;
    }
}

platform::Routine UITransitionController::AdvanceWait(std::string parameter, std::string state, Completion complete) {
    platform::ObjectRef<platform::Animator> animator = animator_;
    if (platform::Animator* live = animator.Get()) live->SetBool(parameter, true);
    bool played = false;
    bool reached = false;
    while (true) {
        platform::Animator* live = animator.Get();
        if (!live) co_return;
        if (!live->IsInTransition()) {
            if (live->IsName(state)) {
                // The parameter is cleared once, on entering the state, so that the animator is
                // free to move on to its next state while the routine is still watching.
                if (!reached) {
                    reached = true;
                    live->SetBool(parameter, false);
                }
                played = live->normalizedTime() >= 1.0f;
            } else {
                // A short state can be left between two samples. If "start" is seen at 0.9 and the
                // next sample finds another state, reached is true and the wait ends; before
                // "start" has been seen, other states count as not played.
                played = reached;  // the wanted state has been left after it was reached
            }
        }
        co_await platform::EndOfFrame{};
        if (!played) continue;
        Complete(complete);
        co_return;
    }
}

void UITransitionController::SmoothFade(float from, float to, float duration, Completion complete) {
    if (!canvasGroup_) {
        Log::LogError("Can not found Canvas Group for:" + ParentName());
        return;
    }
    // Earlier routines are stopped first so that two fades do not write the same alpha. After
    // StartRoutine this call would stop the new fade as well.
    StopAllRoutines();
    StartRoutine(Fade(std::clamp(from, 0.0f, 1.0f), std::clamp(to, 0.0f, 1.0f), duration, std::move(complete)));
}

platform::Routine UITransitionController::Fade(float from, float to, float duration, Completion complete) {
    platform::ObjectRef<platform::CanvasGroup> group = canvasGroup_;
    if (platform::CanvasGroup* live = group.Get()) live->SetAlpha(from);
    float elapsed = 0.0f;
    while (elapsed < duration) {
        // Time is added before the alpha is written, and the clamp makes the last step land on the
        // target. Closing over 0.4 seconds with 0.25 second frames gives 1 - 0.625 = 0.375, then
        // 0. If the group disappears, the timer still runs out and the completion is called.
        elapsed += time().deltaTime();
        if (platform::CanvasGroup* live = group.Get())
            live->SetAlpha(from + std::clamp(elapsed / duration, 0.0f, 1.0f) * (to - from));
        co_await platform::EndOfFrame{};
    }
    Complete(complete);
}

void UITransitionController::FadeImmediately(float to) {
    if (platform::CanvasGroup* group = canvasGroup_.Get()) group->SetAlpha(to);
    else Log::LogError("Can not found Canvas Group for:" + ParentName());
}
