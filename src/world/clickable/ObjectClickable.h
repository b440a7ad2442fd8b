#pragma once
// The base of every clickable world object (buildings, map items, level buttons): it hears the
// pointer events that the event system's world raycaster delivers, keeps a small press state,
// tints its visual for the normal, pressed and disabled states with a short colour fade, and
// calls one click listener. Subclasses bind SetColor, GetColor and IsEnable to their visual; the
// base has none, so a bare clickable shows no colour change.

#include "platform/core/Component.h"
#include "platform/render/Geometry.h"
#include "platform/routine/Routine.h"
#include "platform/ui/events/EventHandlers.h"

#include <cstdint>
#include <functional>
#include <memory>

class ObjectClickable : public platform::Component,
                        public platform::IPointerClickHandler,
                        public platform::IPointerDownHandler,
                        public platform::IPointerUpHandler,
                        public platform::IPointerExitHandler,
                        public platform::IPointerEnterHandler {
public:
    enum class ObjectSelectionState : int32_t { Normal = 0, Pressed = 1, Disabled = 2 };

    // The colours of the states, a multiplier and the fade time.
    struct ColorBlock {
        platform::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
        platform::Color highlightedColor{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1.0f};
        platform::Color pressedColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1.0f};
        platform::Color selectedColor{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1.0f};
        platform::Color disabledColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};
        float colorMultiplier = 1.0f;
        float fadeDuration = 0.1f;
    };

    // The one running colour fade of a clickable, hosted on it.
    class ColorTween {
    public:
        explicit ColorTween(ObjectClickable* host) : host_(host) {}
        void StartTween(platform::Routine tween);
        void StopTween();

    private:
        ObjectClickable* host_;  // the clickable that owns this helper
        platform::RoutineHandle running_;
    };

    ObjectClickable();
    ObjectClickable(const ObjectClickable& other);
    ~ObjectClickable() override;

    bool Active() const { return isActive; }
    void SetActive(bool active);
    bool interactable() const { return isInteractable; }
    void SetInteractable(bool value);
    bool isPointerEnter() const { return isPointerInside; }
    bool IsInteractable() const { return isInteractable; }
    bool IsActive() const;
    bool IsPressed() const;
    ObjectSelectionState selection() const { return selectionState; }

    void AddClickListener(std::function<void()> action) { onClick = std::move(action); }
    void RemoveClickListener() { onClick = nullptr; }

    void ClearEventStateIfPressed(bool ignoreClick);
    void ClearEventState();
    void SetSelectionEnable(bool enable, bool instant);

    ColorBlock& colors() { return colorBlock; }

    void OnPointerClick(platform::PointerEventData& data) override;
    void OnPointerDown(platform::PointerEventData& data) override;
    void OnPointerUp(platform::PointerEventData& data) override;
    void OnPointerExit(platform::PointerEventData& data) override;
    void OnPointerEnter(platform::PointerEventData& data) override;
    virtual void SetColor(platform::Color color);
    virtual platform::Color GetColor() const;
    virtual bool IsEnable() const;

    // Fields: "colors" ({"normal", "highlighted", "pressed", "selected", "disabled": [r, g, b, a],
    // "multiplier", "fade"}), "active".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;

    void UpdateSelectionState();
    void InternalEvaluateAndTransitionToSelectionState(bool instant);
    void TranslateSelectionState(ObjectSelectionState state, bool instant);
    void StartColorTween(platform::Color targetColor, bool instant);
    platform::Routine TweenColor(platform::Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB);

private:
    ColorTween& Tween();
    bool IsSelected() const;

    ObjectSelectionState selectionState = ObjectSelectionState::Normal;
    bool isInteractable = true;
    ColorBlock colorBlock;
    std::unique_ptr<ColorTween> colorTween;
    bool isPointerDown = false;
    bool isPointerInside = false;
    std::function<void()> onClick;
    bool ignoreClickOnce = false;
    bool isActive = false;
};
