/*
 * Turns pointer events and the active and interactable flags into a selection state, and that
 * state into a colour fade. Handlers first change their flag, then call UpdateSelectionState, then
 * InternalEvaluateAndTransitionToSelectionState; the order matters because the last step reads the
 * state the second one stored. From there the path runs through TranslateSelectionState and
 * StartColorTween to the TweenColor routine, which writes the colour frame by frame. Clicks take a
 * separate path to the listener.
 */
#include "world/clickable/ObjectClickable.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/events/EventSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using platform::Color;

bool SameColor(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

float SquaredDistance(Color a, Color b) {
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al;
}

Color Scaled(Color c, float m) {
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

Color ReadColor(const nlohmann::json& block, const char* key, Color current) {
    const auto it = block.find(key);
    // A missing key or an array without exactly four entries keeps the current colour, so a block
    // may name just some colours.
    if (it == block.end() || !it->is_array() || it->size() != 4) return current;
    return {it->at(0).get<float>(), it->at(1).get<float>(), it->at(2).get<float>(), it->at(3).get<float>()};
}

}  // namespace

void ObjectClickable::ColorTween::StartTween(platform::Routine tween) {
    if (!tween.valid() || !host_) return;
    // Ends the earlier fade first, so that two fades started here never write the colour in turns.
    StopTween();
    running_ = host_->StartRoutine(std::move(tween));
}

void ObjectClickable::ColorTween::StopTween() {
    if (host_) host_->StopRoutine(running_);
    running_ = {};
}

ObjectClickable::ObjectClickable() = default;
// Copies the settings only. The click listener, the pointer flags and the tween start afresh, as
// the tween is bound to the object that made it.
ObjectClickable::ObjectClickable(const ObjectClickable& other)
    : Component(other), isInteractable(other.isInteractable), colorBlock(other.colorBlock), isActive(other.isActive) {}
ObjectClickable::~ObjectClickable() = default;

ObjectClickable::ColorTween& ObjectClickable::Tween() {
    if (!colorTween) colorTween = std::make_unique<ColorTween>(this);
    return *colorTween;
}

bool ObjectClickable::IsActive() const {
    return gameObject() && gameObject()->activeInHierarchy() && isActive;
}

bool ObjectClickable::IsPressed() const {
    return IsActive() && isPointerInside && isPointerDown;
}

bool ObjectClickable::IsSelected() const {
    const auto* events = platform::EventSystem::current();
    return events && events->currentSelectedGameObject() == gameObject();
}

// Sets this object's own flag, which IsActive combines with the game object's state. The colour
// changes without a fade.
void ObjectClickable::SetActive(bool active) {
    isActive = active;
    if (isInteractable) UpdateSelectionState();
    InternalEvaluateAndTransitionToSelectionState(true);
}

void ObjectClickable::SetInteractable(bool value) {
    if (!value) {
        // IsSelected is true only when there is an event system, so current() can be used here
        // without a check.
        if (IsSelected()) platform::EventSystem::current()->SetSelectedGameObject(nullptr);
        isInteractable = false;
    } else {
        isInteractable = true;
        UpdateSelectionState();
    }
    InternalEvaluateAndTransitionToSelectionState(false);
}

void ObjectClickable::UpdateSelectionState() {
    selectionState = IsPressed() ? ObjectSelectionState::Pressed : ObjectSelectionState::Normal;
}

void ObjectClickable::InternalEvaluateAndTransitionToSelectionState(bool instant) {
    ObjectSelectionState shown = selectionState;
    // Disabled replaces only the state being shown; selectionState itself keeps Normal or Pressed.
    if ((IsActive() && !isInteractable) || !IsEnable()) shown = ObjectSelectionState::Disabled;
    TranslateSelectionState(shown, instant);
}

void ObjectClickable::TranslateSelectionState(ObjectSelectionState state, bool instant) {
    Color target{0.0f, 0.0f, 0.0f, 1.0f};
    switch (state) {
        case ObjectSelectionState::Normal: target = colorBlock.normalColor; break;
        case ObjectSelectionState::Pressed: target = colorBlock.pressedColor; break;
        case ObjectSelectionState::Disabled: target = colorBlock.disabledColor; break;
    }
    // The multiplier scales alpha too: (1, 1, 1, 1) at 0.5 becomes (0.5, 0.5, 0.5, 0.5).
    if (IsActive()) StartColorTween(Scaled(target, colorBlock.colorMultiplier), instant);
}

void ObjectClickable::StartColorTween(Color targetColor, bool instant) {
    if (!IsEnable()) return;
    if (SameColor(GetColor(), targetColor)) {
        // The colour is already right, but a running fade could still carry it away to an older
        // target.
        Tween().StopTween();
    } else if (IsActive()) {
        Tween().StartTween(TweenColor(targetColor, instant ? 0.0f : colorBlock.fadeDuration, true, true, true));
    } else {
        SetColor(targetColor);
    }
}

platform::Routine ObjectClickable::TweenColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    const Color start = GetColor();
    // Colours closer than about 0.00001 count as equal, so no fade runs.
    if (SquaredDistance(start, target) < 1e-10f) co_return;
    float elapsed = 0.0f;
    while (true) {
        // Tested before time is added, so a zero duration writes the target on the first pass.
        // With duration 0.1 and frames of 0.04, t goes 0.4, 0.8, 1, and the fourth pass writes the
        // exact target and ends.
        if (elapsed >= duration) {
            SetColor(target);
            co_return;
        }
        // Unscaled time lets a fade go on while the time scale is zero.
        elapsed += ignoreTimeScale ? time().unscaledDeltaTime() : time().deltaTime();
        const float t = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        // Checked on each step; a fade cut short here leaves the colour where it was.
        if (!gameObject()->activeInHierarchy() || !IsEnable()) co_return;
        Color color = start;
        // One flag alone limits the blend to its own channels; both off blends everything, as both
        // on does.
        const bool moveAlpha = useAlpha || !useRGB;
        const bool moveRGB = useRGB || !useAlpha;
        if (moveRGB) {
            color.r = start.r + (target.r - start.r) * t;
            color.g = start.g + (target.g - start.g) * t;
            color.b = start.b + (target.b - start.b) * t;
        }
        if (moveAlpha) color.a = start.a + (target.a - start.a) * t;
        SetColor(color);
        co_await platform::NextFrame{};
    }
}

void ObjectClickable::OnPointerEnter(platform::PointerEventData&) {
    isPointerInside = true;
    UpdateSelectionState();
    InternalEvaluateAndTransitionToSelectionState(false);
}

void ObjectClickable::OnPointerExit(platform::PointerEventData&) {
    // isPointerDown stays set, so sliding off a held object shows Normal and sliding back shows
    // Pressed again.
    isPointerInside = false;
    UpdateSelectionState();
    InternalEvaluateAndTransitionToSelectionState(false);
}

// The event system tracks the left mouse button (and fingers) only, so every press it delivers
// is a left press.
void ObjectClickable::OnPointerDown(platform::PointerEventData&) {
    if (!IsActive() || !isInteractable) return;
    if (auto* events = platform::EventSystem::current()) events->SetSelectedGameObject(gameObject());
    isPointerDown = true;
    UpdateSelectionState();
    InternalEvaluateAndTransitionToSelectionState(false);
}

void ObjectClickable::OnPointerUp(platform::PointerEventData&) {
    // Needs no active or interactable check, so a press is released even if the object was
    // switched off while held.
    isPointerDown = false;
    UpdateSelectionState();
    InternalEvaluateAndTransitionToSelectionState(false);
}

void ObjectClickable::OnPointerClick(platform::PointerEventData&) {
    if (!IsActive() || !isInteractable) return;
    // Uses up the request made through ClearEventStateIfPressed: one click is swallowed and the
    // next gets through. A click refused above does not use it up.
    if (ignoreClickOnce) {
        ignoreClickOnce = false;
        return;
    }
    if (onClick) {
        const auto action = onClick;  // the listener may replace itself
        action();
    }
}

// Drops a press in progress, for instance when the touch turns into something else. The selection
// is given up only if the object is not interactable.
void ObjectClickable::ClearEventStateIfPressed(bool ignoreClick) {
    if (IsPressed()) {
        if (!isInteractable && IsSelected()) platform::EventSystem::current()->SetSelectedGameObject(nullptr);
        isPointerDown = false;
        UpdateSelectionState();
        InternalEvaluateAndTransitionToSelectionState(false);
    }
    // Set even when nothing was pressed, so passing false cancels an earlier request to ignore a
    // click.
    ignoreClickOnce = ignoreClick;
}

// Resets both pointer flags and the state together, whatever the pointer is doing. The event
// system's selection and a pending ignored click are left alone.
void ObjectClickable::ClearEventState() {
    isPointerDown = false;
    isPointerInside = false;
    selectionState = ObjectSelectionState::Normal;
    StartColorTween(Color{}, true);
}

// Changes the colour only: isInteractable and selectionState stay as they are, and the multiplier
// is not applied.
void ObjectClickable::SetSelectionEnable(bool enable, bool instant) {
    const Color target = enable ? colorBlock.normalColor : colorBlock.disabledColor;
    StartRoutine(TweenColor(target, instant ? 0.0f : colorBlock.fadeDuration, true, true, true));
}

void ObjectClickable::SetColor(Color) {}

Color ObjectClickable::GetColor() const {
    return Color{};
}

// While this is false, transitions resolve to Disabled and StartColorTween returns before touching
// the colour.
bool ObjectClickable::IsEnable() const {
    return false;
}

void ObjectClickable::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    // Values absent from the block keep what they had, so defaults survive a partial block.
    if (const auto it = fields.find("colors"); it != fields.end() && it->is_object()) {
        colorBlock.normalColor = ReadColor(*it, "normal", colorBlock.normalColor);
        colorBlock.highlightedColor = ReadColor(*it, "highlighted", colorBlock.highlightedColor);
        colorBlock.pressedColor = ReadColor(*it, "pressed", colorBlock.pressedColor);
        colorBlock.selectedColor = ReadColor(*it, "selected", colorBlock.selectedColor);
        colorBlock.disabledColor = ReadColor(*it, "disabled", colorBlock.disabledColor);
        colorBlock.colorMultiplier = it->value("multiplier", colorBlock.colorMultiplier);
        colorBlock.fadeDuration = it->value("fade", colorBlock.fadeDuration);
    }
    isActive = fields.value("active", isActive);
}

// A disabled object may miss the pointer's release or exit, so a stale press must not outlast it.
void ObjectClickable::OnDisable() {
    ClearEventState();
}

void ObjectClickable::OnDestroy() {
    // Lets go of whatever the listener captured.
    onClick = nullptr;
}
