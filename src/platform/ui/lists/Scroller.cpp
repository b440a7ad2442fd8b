#include "platform/ui/lists/Scroller.h"

#include "platform/core/Time.h"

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

void Scroller::ScrollTo(float position, float duration, std::function<void()> onComplete) {
    if (duration <= 0.0f) {
        animation_.reset();
        SetPosition(position);
        if (onComplete) onComplete();
        return;
    }
    animation_ = Animation{position_, Clamp(position), duration, 0.0f, std::move(onComplete)};
}

void Scroller::OnBeginDrag(PointerEventData& data) {
    dragging_ = true;
    animation_.reset();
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
    SetPosition(dragStartPosition_ + pixels / pixelsPerItem);
}

void Scroller::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    if (snap) {
        ScrollTo(std::round(position_), snapDuration);
    }
}

void Scroller::OnScroll(PointerEventData& data) {
    ScrollTo(std::round(position_) - (data.scrollDelta.y > 0.0f ? 1.0f : -1.0f), snapDuration);
}

void Scroller::LateUpdate() {
    if (!animation_) {
        return;
    }
    animation_->elapsed += time().unscaledDeltaTime();
    const float t = std::min(1.0f, animation_->elapsed / animation_->duration);
    const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    SetPosition(animation_->from + (animation_->to - animation_->from) * eased);
    if (t >= 1.0f) {
        auto done = std::move(animation_->done);
        animation_.reset();
        if (done) done();
    }
}

}  // namespace platform
