/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle
 * rectangle. Each change of value ends in Set, which clamps, optionally rounds, redraws and then
 * tells listeners. Pointer input takes the same route: a press or drag becomes a fraction of the
 * track, then a value.
 */
#include "platform/ui/controls/Slider.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Swapped bounds are put in order. The current value is then pulled into the new range without
// telling listeners.
void Slider::SetRange(float minValue, float maxValue) {
    minValue_ = std::min(minValue, maxValue);
    maxValue_ = std::max(minValue, maxValue);
    Set(value_, false);
}

float Slider::normalizedValue() const {
    // An empty range answers 0 instead of dividing by zero.
    return maxValue_ > minValue_ ? (value_ - minValue_) / (maxValue_ - minValue_) : 0.0f;
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::Set(float value, bool notify) {
    float v = std::clamp(value, minValue_, maxValue_);
    if (wholeNumbers_) {
        v = std::round(v);
    }
    // Compared after clamping and rounding, so a drag that lands on the same step stays silent.
    const bool changed = v != value_;
    value_ = v;
    // Runs even for an unchanged value, because the range may have moved under it. It also
    // precedes the listeners, who then see the updated rectangles.
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged.Invoke(value_);
    }
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int axis = vertical() ? 1 : 0;
    if (RectTransform* fill = fillRect_.Get()) {
        Vector2 min{0.0f, 0.0f};
        Vector2 max{1.0f, 1.0f};
        // With range 10 to 20 and value 12.5, t is 0.25: the fill spans 0 to 0.25, or 0.75 to 1
        // when reversed.
        if (reversed()) {
            (axis ? min.y : min.x) = 1.0f - t;
        } else {
            (axis ? max.y : max.x) = t;
        }
        fill->SetAnchors(min, max);
        fill->Apply();
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vector2 min{0.0f, 0.0f};
        Vector2 max{1.0f, 1.0f};
        // Both anchors meet at one point on the slide axis, so the handle keeps its own size there
        // and stretches only across it.
        const float at = reversed() ? 1.0f - t : t;
        (axis ? min.y : min.x) = at;
        (axis ? max.y : max.x) = at;
        handle->SetAnchors(min, max);
        handle->Apply();
    }
}

void Slider::UpdateFromPointer(const PointerEventData& data) {
    // Along the handle's parent when there is a handle (its travel area), else the own rectangle.
    RectTransform* handle = handleRect_.Get();
    RectTransform* area = handle && handle->parentRect() ? handle->parentRect() : &RectOf(*gameObject());
    const Rect r = area->rect();
    const Vector2 local = area->transform().InverseTransformPoint({data.position.x, data.position.y, 0.0f}).xy();
    float t = vertical() ? (r.height > 0.0f ? (local.y - r.y) / r.height : 0.0f)
                         : (r.width > 0.0f ? (local.x - r.x) / r.width : 0.0f);
    t = std::clamp(t, 0.0f, 1.0f);
    // The position is measured from the left or bottom edge, so reversed directions flip it back
    // to a value fraction.
    SetNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) {
        UpdateFromPointer(data);
    }
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) {
        UpdateFromPointer(data);
    }
}

}  // namespace platform
