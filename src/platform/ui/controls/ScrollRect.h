#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/events/UIAction.h"
#include "platform/ui/RectTransform.h"

namespace platform {


// Moves its content inside its viewport by drags and the wheel, with inertia after a drag and
// clamped or elastic edges. The normalised position is 0 at the left / bottom end, 1 at the
// right / top end. Cells of recycling lists read the content's offset from here.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    UIAction<Vector2> onValueChanged;

    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 20.0f;

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    // The own rectangle when not set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
    // How far the content can move (content size minus viewport size, at least 0).
    Vector2 ScrollableSize() const;
    // Moves the content's anchored position (clamped when the movement type clamps).
    void SetContentAnchoredPosition(Vector2 position);

    void OnInitializePotentialDrag(PointerEventData&) override { velocity_ = {}; }
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData&) override { dragging_ = false; }
    void OnScroll(PointerEventData& data) override;

protected:
    void LateUpdate() override;

private:
    // The content's overshoot past the viewport's edges (zero when inside).
    Vector2 CalculateOffset(Vector2 delta) const;
    Vector2 ViewportToContentScale() const;
    void Notify();

    ObjectRef<RectTransform> content_;
    ObjectRef<RectTransform> viewport_;
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 previousPosition_;
};

}  // namespace platform
