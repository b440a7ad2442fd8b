#pragma once
// Plays a panel's open or close transition and then calls the completion given with the request,
// at most once. Four styles: Normal and Advance wait for states of the panel's animator (Normal:
// "Open"/"Close"; Advance: "start" on open, "over" on close, with "breath" as its idle loop),
// Fade moves the nearest canvas group's alpha, Empty plays nothing. Requests resume at the ends
// of frames; a routine that dies with its object drops its completion uncalled.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Animator;
class CanvasGroup;
}  // namespace platform

class UITransitionController : public platform::Component {
public:
    enum class AnimType : int32_t { Normal = 0, Advance = 1, Fade = 2, Empty = 3 };
    using Completion = std::function<void()>;

    static constexpr float kFadeOpenSeconds = 0.3f;
    static constexpr float kFadeCloseSeconds = 0.4f;

    AnimType curAnimType = AnimType::Normal;
    float fadeAnimationDefaultAlpha = 1.0f;

    void OpenCurrent(Completion complete);
    void CloseCurrent(Completion complete);
    // Stops every request of this component (their completions are dropped), then moves the
    // alpha from `from` to `to` (both clamped to 0..1) over the duration in frame time.
    void SmoothFade(float from, float to, float duration, Completion complete);
    void FadeImmediately(float to);

    // Fields: "curAnimType" (0..3), "fadeAnimationDefaultAlpha".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Play(bool open, Completion complete);
    std::string ParentName() const;
    platform::Routine StateWait(std::string parameter, std::string state, Completion complete);
    platform::Routine AdvanceWait(std::string parameter, std::string state, Completion complete);
    platform::Routine Fade(float from, float to, float duration, Completion complete);

    platform::ObjectRef<platform::Animator> animator_;
    platform::ObjectRef<platform::CanvasGroup> canvasGroup_;
};
