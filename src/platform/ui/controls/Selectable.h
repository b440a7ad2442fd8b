#pragma once

#include "platform/core/Component.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/Graphic.h"

namespace platform {


// Base of the controls: whether it can be used (its own flag and the canvas groups above it),
// its pointer state, and a colour tint of its target graphic for each state.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };
    enum class Transition { None, ColorTint };
    struct ColorBlock {
        Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1.0f;
        float fadeDuration = 0.1f;  // seconds of unscaled time from one state's colour to the next
    };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Its own flag and its canvas groups.
    bool IsInteractable() const;
    Transition transition() const { return transition_; }
    void SetTransition(Transition transition) { transition_ = transition; }
    ColorBlock colors() const { return colors_; }
    void SetColors(ColorBlock colors) { colors_ = colors; }
    // The graphic it tints; the graphic of its own object when not set.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }

    State currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

protected:
    void OnEnable() override { UpdateVisual(true); }
    void OnDisable() override;
    void LateUpdate() override;
    // Aims the tint at the current state's colour; instant when not running.
    void UpdateVisual(bool instant = false);

private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    ObjectRef<Graphic> targetGraphic_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    Color fadeFrom_;
    Color fadeTo_;
    float fadeElapsed_ = 0.0f;
    bool fading_ = false;
};

}  // namespace platform
