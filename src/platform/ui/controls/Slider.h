/*
 * Declares a slider whose state is a range, a value, a direction and two optional rectangles. The
 * setters that affect the picture redraw at once, so no separate refresh call is needed. Dragging
 * is wired through the event interfaces, while the press arrives through the selectable base.
 */
#pragma once

#include "platform/core/Object.h"
#include "platform/ui/controls/Selectable.h"
#include "platform/ui/events/UIAction.h"
#include "platform/ui/RectTransform.h"

namespace platform {


// A value between a minimum and a maximum, set by pressing or dragging along its rectangle.
// The fill rectangle stretches from the start to the value; the handle sits at the value.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // Invoked with the final value, after clamping and rounding, and only when it differs from the
    // previous one.
    UIAction<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetRange(float minValue, float maxValue);
    bool wholeNumbers() const { return wholeNumbers_; }
    // Switching this on may round the current value, and listeners are not told of it.
    void SetWholeNumbers(bool whole) { wholeNumbers_ = whole; Set(value_, false); }
    Direction direction() const { return direction_; }
    void SetDirection(Direction direction) { direction_ = direction; UpdateVisuals(); }
    float value() const { return value_; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);
    // Either rectangle may be null; drawing then skips it.
    void SetFillRect(RectTransform* fill) { fillRect_ = fill; UpdateVisuals(); }
    void SetHandleRect(RectTransform* handle) { handleRect_ = handle; UpdateVisuals(); }

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    // Without the threshold the handle follows the first movement after the press, where other
    // objects wait for the pointer to travel some pixels.
    void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void UpdateFromPointer(const PointerEventData& data);
    // True for the directions whose minimum lies at the right or top, against the growth of the
    // coordinates.
    bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
    bool vertical() const { return direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom; }

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    // Stored in range units, not as a fraction, so changing the range keeps the number where it
    // still fits.
    float value_ = 0.0f;
    ObjectRef<RectTransform> fillRect_;
    ObjectRef<RectTransform> handleRect_;
};

}  // namespace platform
