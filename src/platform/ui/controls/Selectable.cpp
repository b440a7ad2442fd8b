#include "platform/ui/controls/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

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
    if (!IsInteractable()) {
        return State::Disabled;
    }
    if (pointerDown_) {
        return State::Pressed;
    }
    return pointerInside_ ? State::Highlighted : State::Normal;
}

void Selectable::UpdateVisual() {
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
    target->SetTint({tint.r * m, tint.g * m, tint.b * m, tint.a * m});
}

void Selectable::OnDisable() {
    pointerInside_ = pointerDown_ = false;
    UpdateVisual();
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
    pointerDown_ = IsInteractable();
    UpdateVisual();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    UpdateVisual();
}

}  // namespace platform
