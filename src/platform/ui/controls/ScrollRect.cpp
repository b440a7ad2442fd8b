/*
 * Works out where the content may sit in the viewport and moves it there. Drags, the wheel and the
 * per-frame glide go through SetContentAnchoredPosition, which holds disabled axes still, clamps
 * if asked and notifies listeners; SetNormalizedPosition writes the position directly.
 * CalculateOffset is the shared measure of how far a move would leave the content out of place,
 * used for clamping, the rubber-band drag and the spring back. LateUpdate measures velocity during
 * a drag and spends it afterwards.
 */
#include "platform/ui/controls/ScrollRect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

struct Bounds {
    Vector2 min;
    Vector2 max;
    Vector2 size() const { return max - min; }
};

// The rectangle of a child in its parent's local space (unit scale, no rotation, as content is).
Bounds boundsInParent(const RectTransform& rect) {
    const Rect r = rect.rect();
    const Vector3 p = rect.transform().localPosition();
    return {{p.x + r.x, p.y + r.y}, {p.x + r.xMax(), p.y + r.yMax()}};
}

Bounds ownBounds(const RectTransform& rect) {
    const Rect r = rect.rect();
    return {{r.x, r.y}, {r.xMax(), r.yMax()}};
}

// The correction along one axis that brings the content back inside the view; a content shorter
// than the view is kept at the view's start (left, top).
float axisOffset(float contentMin, float contentMax, float viewMin, float viewMax, bool startAtMax) {
    // Example with a view of 0..100: content at 10..160 leaves a gap at the start and gets -10;
    // content at -20..130 covers the view and gets 0; content at 0..60 is too short and, with
    // startAtMax, gets 40, which puts its end at 100.
    if (contentMax - contentMin < viewMax - viewMin) {
        return startAtMax ? viewMax - contentMax : viewMin - contentMin;
    }
    if (contentMin > viewMin) {
        return viewMin - contentMin;
    }
    if (contentMax < viewMax) {
        return viewMax - contentMax;
    }
    return 0.0f;
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* view = viewport_.Get()) {
        return view;
    }
    return GetComponent<RectTransform>();
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    RectTransform* content = content_.Get();
    RectTransform* view = viewport();
    if (!content || !view || movementType == MovementType::Unrestricted) {
        return {};
    }
    Bounds c = boundsInParent(*content);
    c.min = c.min + delta;
    c.max = c.max + delta;
    // The comparison takes the content to be a direct child of the viewport: its bounds are in its
    // parent's space, these in the view's own.
    const Bounds v = ownBounds(*view);
    return {horizontal ? axisOffset(c.min.x, c.max.x, v.min.x, v.max.x, false) : 0.0f,
            vertical ? axisOffset(c.min.y, c.max.y, v.min.y, v.max.y, true) : 0.0f};
}

Vector2 ScrollRect::ScrollableSize() const {
    RectTransform* content = content_.Get();
    RectTransform* view = viewport();
    if (!content || !view) {
        return {};
    }
    const Vector2 c = content->size();
    const Vector2 v = view->size();
    return {std::max(0.0f, c.x - v.x), std::max(0.0f, c.y - v.y)};
}

Vector2 ScrollRect::normalizedPosition() const {
    RectTransform* content = content_.Get();
    RectTransform* view = viewport();
    if (!content || !view) {
        return {};
    }
    const Bounds c = boundsInParent(*content);
    const Bounds v = ownBounds(*view);
    const Vector2 scrollable = ScrollableSize();
    // How far the content's low edge lies before the view's, as a share of the scrollable size:
    // view 0..100 and content -50..250 give 50 / 200 = 0.25. With nothing to scroll the result is
    // (0, 1), left and top, where short content is kept.
    return {scrollable.x > 0.0f ? (v.min.x - c.min.x) / scrollable.x : 0.0f,
            scrollable.y > 0.0f ? (v.min.y - c.min.y) / scrollable.y : 1.0f};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    RectTransform* content = content_.Get();
    RectTransform* view = viewport();
    if (!content || !view) {
        return;
    }
    const Bounds c = boundsInParent(*content);
    const Bounds v = ownBounds(*view);
    const Vector2 scrollable = ScrollableSize();
    Vector2 move;
    if (horizontal) {
        // The inverse of normalizedPosition: 0.25 of 200 puts the low edge at -50. Nothing is
        // clamped here, so values outside 0..1 move the content past the edge.
        move.x = (v.min.x - scrollable.x * position.x) - c.min.x;
    }
    if (vertical) {
        move.y = (v.min.y - scrollable.y * position.y) - c.min.y;
    }
    content->SetAnchoredPosition(content->anchoredPosition() + move);
    Notify();
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = content_.Get();
    if (!content) {
        return;
    }
    Vector2 target = position;
    if (!horizontal) target.x = content->anchoredPosition().x;
    if (!vertical) target.y = content->anchoredPosition().y;
    if (movementType == MovementType::Clamped) {
        // CalculateOffset starts from the content's present place, so it needs the displacement,
        // not the target.
        target = target + CalculateOffset(target - content->anchoredPosition());
    }
    if (!(target == content->anchoredPosition())) {
        content->SetAnchoredPosition(target);
        Notify();
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    dragging_ = true;
    velocity_ = {};
    // OnDrag adds the whole way from this point to the start position, so clamping in one frame
    // does not shift the content against the pointer later.
    pointerStart_ = data.position;
    if (RectTransform* content = content_.Get()) {
        contentStart_ = content->anchoredPosition();
    }
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* content = content_.Get();
    if (!dragging_ || !content) {
        return;
    }
    const Vector2 scale = ViewportToContentScale();
    const Vector2 moved = data.position - pointerStart_;
    Vector2 target = contentStart_ + Vector2{moved.x * scale.x, moved.y * scale.y};
    if (movementType == MovementType::Elastic) {
        // Past an edge the content follows the pointer less and less.
        const Vector2 offset = CalculateOffset(target - content->anchoredPosition());
        const Vector2 view = viewport() ? viewport()->size() : Vector2{1.0f, 1.0f};
        const auto rubber = [](float overStretch, float viewSize) {
            return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / std::max(viewSize, 1.0f) + 1.0f)) * viewSize *
                   (overStretch < 0.0f ? -1.0f : 1.0f);
        };
        // Adding the offset puts the content on the edge, then rubber lets it pass by a part: 100
        // units of overshoot in a view of 200 show as about 43.
        if (offset.x != 0.0f) target.x = target.x + offset.x - rubber(offset.x, view.x);
        if (offset.y != 0.0f) target.y = target.y + offset.y - rubber(offset.y, view.y);
    }
    SetContentAnchoredPosition(target);
}

void ScrollRect::OnScroll(PointerEventData& data) {
    RectTransform* content = content_.Get();
    if (!content) {
        return;
    }
    Vector2 delta = data.scrollDelta;
    delta.y = -delta.y;  // the wheel away from the user moves the content down
    if (vertical && !horizontal) {
        delta.x = 0.0f;
    }
    const Vector2 target = content->anchoredPosition() + delta * scrollSensitivity;
    const MovementType type = movementType;
    if (type == MovementType::Elastic) {
        // Swapped in the field because SetContentAnchoredPosition and CalculateOffset read it
        // there; put back after the call.
        movementType = MovementType::Clamped;  // the wheel never overshoots
    }
    SetContentAnchoredPosition(target);
    movementType = type;
}

Vector2 ScrollRect::ViewportToContentScale() const {
    // Screen pixels to the content's units: divide by the viewport's world scale.
    const RectTransform* view = viewport();
    const Vector3 s = view ? view->transform().lossyScale() : Vector3::One();
    return {s.x != 0.0f ? 1.0f / s.x : 1.0f, s.y != 0.0f ? 1.0f / s.y : 1.0f};
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.Get();
    const float dt = time().unscaledDeltaTime();
    if (!content || dt <= 0.0f) {
        return;
    }
    const Vector2 position = content->anchoredPosition();
    if (!dragging_) {
        const Vector2 offset = CalculateOffset({});
        Vector2 next = position;
        for (int axis = 0; axis < 2; ++axis) {
            float& v = axis ? velocity_.y : velocity_.x;
            float& p = axis ? next.y : next.x;
            const float o = axis ? offset.y : offset.x;
            if (movementType == MovementType::Elastic && o != 0.0f) {
                // With elasticity 0.1, a frame of 0.016 s closes 16% of the gap. The cap at 1
                // keeps a long frame from passing the edge.
                p += o * std::min(1.0f, dt / std::max(elasticity, 1e-3f));  // spring back
                v = 0.0f;
            } else if (inertia) {
                // The power of dt makes the decay independent of the frame rate: at 0.135, a speed
                // of 1000 is 135 after one second. The cut below 1 ends a decay that would
                // otherwise only approach zero.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
                p += v * dt;
            } else {
                v = 0.0f;
            }
        }
        if (!(next == position)) {
            SetContentAnchoredPosition(next);
        }
    } else if (inertia) {
        const Vector2 moved = (content->anchoredPosition() - previousPosition_) * (1.0f / dt);
        // Smooths the speed so that one jerky frame does not decide the glide: a frame of 0.02 s
        // takes over 20% of the change.
        const float blend = std::min(1.0f, dt * 10.0f);
        velocity_ = velocity_ + (moved - velocity_) * blend;
    }
    // Stored outside drags too, so the first frame of a drag measures only its own movement.
    previousPosition_ = content->anchoredPosition();
}

void ScrollRect::Notify() {
    onValueChanged.Invoke(normalizedPosition());
}

}  // namespace platform
