#pragma once

#include "platform/core/Component.h"
#include "platform/render/Geometry.h"

#include <array>
#include <optional>

namespace platform {

// The layout rectangle of a UI object. Anchors are normalised points of the parent's rectangle;
// with both anchors equal the size is sizeDelta, with them apart the size stretches with the parent
// (plus sizeDelta). The pivot is the normalised point of the own rectangle that sits at the
// anchored position. Apply() writes the result into the object's local position, so the object
// transform carries world positions, rotation and scale as for any scene object.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v) { SetPlacement(anchorMin_, v); }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v) { SetPlacement(anchorMax_, v); }
    void SetAnchors(Vector2 min, Vector2 max) {
        SetAnchorMin(min);
        SetAnchorMax(max);
    }
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v) { SetPlacement(pivot_, v); }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v) { SetPlacement(sizeDelta_, v); }
    // The lower-left and upper-right corners relative to their anchors; setting one moves that
    // corner only (the other stays where it is).
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);
    // Sets the size on one axis whatever the anchors are.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The nearest rect transform of the parents' chain (only the direct parent counts).
    RectTransform* parentRect() const;
    // Size in local units; the rectangle relative to the pivot. Both walk up to the root
    // rectangle; a walk that already knows the parent's size uses the "In" forms.
    Vector2 size() const;
    Rect rect() const;
    // The size and rectangle under a parent rectangle of that size (none: a root, sized by
    // sizeDelta alone).
    Vector2 SizeIn(const std::optional<Vector2>& parentSize) const;
    Rect RectIn(const std::optional<Vector2>& parentSize) const;
    // The rectangle of the object in world space (unrotated bounds of its four corners).
    Rect worldRect() const;
    // The four corners in world space, rotation and scale included: bottom-left, top-left,
    // top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Whether the world point lies inside the rectangle.
    bool ContainsWorldPoint(Vector2 world) const;

    // Places the object under its parent's rectangle (local position from anchors and pivot).
    // The position is written only when it moves, so an unchanged layout leaves the world
    // placements below it as they were.
    void Apply();
    void ApplyIn(const Rect& parentRect);

    // Fields: "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta" ([x, y]).
    void ReadFields(const nlohmann::json& fields) override;

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
};

// The object's rect transform, added when it has none.
RectTransform& RectOf(GameObject& object);

// Anchors a rectangle at its parent's top-left corner and puts its own top-left corner at (x, y)
// from there (y grows downwards), with the given size; its pivot is kept.
void PlaceFromTopLeft(RectTransform& rect, float x, float y, Vector2 size);

}  // namespace platform
