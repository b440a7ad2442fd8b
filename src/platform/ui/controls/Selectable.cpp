/*
 * Derives one state from the control's own flag, the canvas groups and the pointer flags, and
 * fades the target graphic's tint towards that state's colour. Pointer events set flags and call
 * UpdateVisual, which picks the aim and starts a fade. LateUpdate checks the aim again and
 * advances the fade.
 */
#include "platform/ui/controls/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace platform {

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    UpdateVisual();
}

bool Selectable::IsInteractable() const {
    return interactable_ && Canvas::IsInteractable(*gameObject());
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* target = targetGraphic_.Get()) {
        return target;
    }
    return GetComponent<Graphic>();
}

Selectable::State Selectable::currentState() const {
    // The order decides: disabled beats pressed and pressed beats highlighted, so a held control
    // stays pressed when the pointer leaves it.
    if (!IsInteractable()) {
        return State::Disabled;
    }
    if (pointerDown_) {
        return State::Pressed;
    }
    return pointerInside_ ? State::Highlighted : State::Normal;
}

void Selectable::UpdateVisual(bool instant) {
    Graphic* target = targetGraphic();
    if (!target || transition_ != Transition::ColorTint) {
        return;
    }
    Color tint = colors_.normalColor;
    switch (currentState()) {
        case State::Highlighted: tint = colors_.highlightedColor; break;
        case State::Pressed: tint = colors_.pressedColor; break;
        case State::Disabled: tint = colors_.disabledColor; break;
        case State::Normal: break;
    }
    const float m = colors_.colorMultiplier;
    const Color aim{tint.r * m, tint.g * m, tint.b * m, tint.a * m};
    if (instant || colors_.fadeDuration <= 0.0f || !isActiveAndEnabled()) {
        fading_ = false;
        fadeTo_ = aim;
        target->SetTint(aim);
    } else if (!(aim == fadeTo_) || (!fading_ && !(target->tint() == aim))) {
        // Reached for a new aim, or when an idle control's tint was changed elsewhere; restarting
        // on every per-frame call would keep the fade from progressing. Starting from the present
        // tint avoids a jump when a fade is interrupted.
        fadeFrom_ = target->tint();
        fadeTo_ = aim;
        fadeElapsed_ = 0.0f;
        fading_ = true;
    }
}

void Selectable::LateUpdate() {
    UpdateVisual();  // the canvas groups above may have changed
    Graphic* target = targetGraphic();
    if (!fading_ || !target) {
        return;
    }
    fadeElapsed_ += time().unscaledDeltaTime();
    // With a fade of 0.1 s, 0.05 s elapsed gives t = 0.5, so a channel going from 1 to 0.78 stands
    // at 0.89.
    const float t = std::min(1.0f, fadeElapsed_ / colors_.fadeDuration);
    const auto mix = [t](float a, float b) { return a + (b - a) * t; };
    target->SetTint({mix(fadeFrom_.r, fadeTo_.r), mix(fadeFrom_.g, fadeTo_.g), mix(fadeFrom_.b, fadeTo_.b),
                     mix(fadeFrom_.a, fadeTo_.a)});
    fading_ = t < 1.0f;
}

void Selectable::OnDisable() {
    pointerInside_ = pointerDown_ = false;
    UpdateVisual(true);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateVisual();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    UpdateVisual();
}

void Selectable::OnPointerDown(PointerEventData&) {
    // A press on an unusable control is not remembered, so it does not turn pressed if it becomes
    // usable while held.
    pointerDown_ = IsInteractable();
    UpdateVisual();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    UpdateVisual();
}

}  // namespace platform
