/*
 * Turns drags, wheel steps and timed scrolls into one clamped position. All of these routes end in
 * SetPosition, which ignores a request that clamps to the current value and otherwise stores the
 * new one before it invokes the listeners. OnBeginDrag must come first in a drag, since it records
 * the position and pointer that OnDrag measures from.
 */
#include "platform/ui/lists/Scroller.h"

#include <algorithm>
#include <cmath>

namespace platform {

float Scroller::Clamp(float position) const {
    return std::clamp(position, 0.0f, maxPosition_);
}

void Scroller::SetTotalCount(int32_t count) {
    totalCount_ = std::max(0, count);
    SetMaxPosition(static_cast<float>(std::max(0, totalCount_ - 1)));
}

void Scroller::SetMaxPosition(float max) {
    maxPosition_ = std::max(0.0f, max);
    // Clamps the current position again: at position 9, a new count of 5 moves it to 4 and tells
    // the listeners.
    SetPosition(position_);
}

void Scroller::SetPosition(float position) {
    const float clamped = Clamp(position);
    if (clamped == position_) {
        return;
    }
    position_ = clamped;
    onValueChanged.Invoke(position_);
}

void Scroller::ScrollTo(float position, float duration, std::function<void()> onComplete, Ease ease) {
    if (duration <= 0.0f) {
        animation_.Kill();
        SetPosition(position);
        if (onComplete) onComplete();
        return;
    }
    animation_.Start(*this, position_, Clamp(position), duration, ease, [this](float p) { SetPosition(p); }, std::move(onComplete));
}

void Scroller::OnBeginDrag(PointerEventData& data) {
    dragging_ = true;
    animation_.Kill();
    dragStartPosition_ = position_;
    pointerStart_ = data.position;
}

void Scroller::OnDrag(PointerEventData& data) {
    if (!dragging_ || pixelsPerItem <= 0.0f) {
        return;
    }
    const Vector2 moved = data.position - pointerStart_;
    // Dragging up (or left) brings later items in.
    const float pixels = vertical ? moved.y : -moved.x;
    // Measured from the drag's start, not from the previous event: from 2, moving 150 pixels at
    // 100 per item gives 3.5.
    SetPosition(dragStartPosition_ + pixels / pixelsPerItem);
}

void Scroller::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    if (snap) {
        ScrollTo(std::round(position_), snapDuration, {}, snapEase);
    }
}

void Scroller::OnScroll(PointerEventData& data) {
    // Steps from the nearest whole item: at 3.4 a positive delta targets 2, any other 4.
    ScrollTo(std::round(position_) - (data.scrollDelta.y > 0.0f ? 1.0f : -1.0f), snapDuration, {}, snapEase);
}

}  // namespace platform
