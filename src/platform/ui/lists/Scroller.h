#pragma once

#include "platform/core/Component.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/events/UIAction.h"
#include "platform/ui/lists/ScrollTween.h"

#include <functional>

namespace platform {

// The drag-and-snap position driver of a position-driven scroll view: drags along its axis move
// a continuous position (in items, 0 .. count - 1), a release snaps it to the nearest item,
// and ScrollTo moves it to an item over a duration. Every change is reported to the listeners.
class Scroller : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IScrollHandler {
public:
    UIAction<float> onValueChanged;

    bool vertical = true;
    // Pixels of drag that move the position by one item.
    float pixelsPerItem = 100.0f;
    bool snap = true;
    float snapDuration = 0.3f;
    // The curve of the snap after a release and of the wheel's steps.
    Ease snapEase = kScrollEase;

    float position() const { return position_; }
    int32_t totalCount() const { return totalCount_; }
    // Sets the range to 0 .. count - 1.
    void SetTotalCount(int32_t count);
    // Sets the end of the range (a view whose last item ends the view before its own end).
    void SetMaxPosition(float max);
    // Jumps without animation (clamped to the items).
    void JumpTo(int32_t index) { SetPosition(static_cast<float>(index)); }
    void SetPosition(float position);
    void ScrollTo(float position, float duration, std::function<void()> onComplete = {}, Ease ease = kScrollEase);
    bool scrolling() const { return animation_.running(); }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

protected:
    void OnDisable() override { animation_.Kill(); }

private:
    float Clamp(float position) const;

    float position_ = 0.0f;
    int32_t totalCount_ = 0;
    float maxPosition_ = 0.0f;
    bool dragging_ = false;
    float dragStartPosition_ = 0.0f;
    Vector2 pointerStart_;
    ScrollTween animation_;
};

}  // namespace platform
