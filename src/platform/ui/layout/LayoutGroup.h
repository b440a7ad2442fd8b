#pragma once

#include "platform/core/Component.h"
#include "platform/render/Geometry.h"

#include <vector>

namespace platform {

class RectTransform;

// Places the active children of its object inside its rectangle; the canvas runs it top-down
// every rebuild. Children are anchored at the top-left corner and keep their own pivots.
class LayoutGroup : public Component {
public:
    struct Padding {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
    };
    // Where the block of children sits when it is smaller than the rectangle.
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

    Padding padding;
    Alignment childAlignment = Alignment::UpperLeft;
    // Grow or shrink the own rectangle to the children (a scroll view's content).
    bool resizeToContent = false;

    virtual void SetLayout() = 0;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    // Offset of a block of that size inside the padded area, per the alignment.
    Vector2 AlignmentOffset(Vector2 block) const;
    // Sets the own size (the content size plus padding) when resizing to content.
    void FitTo(Vector2 content);
};

// Children side by side (horizontal) or one under another (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    // Make every child as wide (horizontal: as tall) as the padded rectangle across the main axis.
    bool childControlCrossSize = false;

    void SetLayout() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Children in cells of one size, row by row from the top-left; the column count is fixed or
// follows from the width.
class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing;
    int32_t fixedColumnCount = 0;  // 0: as many as fit the width

    void SetLayout() override;
    int32_t ColumnCount() const;
};

}  // namespace platform
