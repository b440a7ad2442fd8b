/*
 * Lays out active children in two steps: a measuring pass adds up the block they form, then a
 * placing pass sets each child from the top-left corner. Between the two, FitTo may resize the own
 * rectangle to the block plus padding, and only then is AlignmentOffset called, because it reads
 * the current size. The column count and the cross size are read before that resize, so they
 * follow from the size the rectangle had on entry.
 */
#include "platform/ui/layout/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    for (size_t i = 0; i < gameObject()->childCount(); ++i) {
        GameObject* child = gameObject()->GetChild(i);
        if (child->activeSelf() && !child->IsDestroyed()) {
            children.push_back(&RectOf(*child));
        }
    }
    return children;
}

// The enum's order carries the meaning: index % 3 picks the column and index / 3 the row, each
// turned into 0, 0.5 or 1 of the free space. MiddleRight is 5, so it gives column 1 and row 0.5.
// Free space below zero counts as zero, so a block that is too large starts at the padding and
// overflows right and down.
Vector2 LayoutGroup::AlignmentOffset(Vector2 block) const {
    const Vector2 own = RectOf(*gameObject()).size();
    const float freeX = own.x - padding.left - padding.right - block.x;
    const float freeY = own.y - padding.top - padding.bottom - block.y;
    const int32_t index = static_cast<int32_t>(childAlignment);
    const float column = static_cast<float>(index % 3) * 0.5f;
    const float row = static_cast<float>(index / 3) * 0.5f;
    return {padding.left + std::max(0.0f, freeX) * column, padding.top + std::max(0.0f, freeY) * row};
}

void LayoutGroup::FitTo(Vector2 content) {
    if (!resizeToContent) {
        return;
    }
    RectTransform& own = RectOf(*gameObject());
    own.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, content.x + padding.left + padding.right);
    own.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, content.y + padding.top + padding.bottom);
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    const auto children = LayoutChildren();
    const Vector2 own = RectOf(*gameObject()).size();
    const float cross = vertical_ ? own.x - padding.left - padding.right : own.y - padding.top - padding.bottom;
    std::vector<Vector2> sizes;
    Vector2 block;
    for (RectTransform* child : children) {
        Vector2 size = child->size();
        // A controlled child takes the full cross size, so the block is as wide as the padded area
        // and FitTo leaves that dimension as it was.
        if (childControlCrossSize) {
            (vertical_ ? size.x : size.y) = cross;
        }
        sizes.push_back(size);
        // The gap goes before every child but the first: heights 40 and 60 with spacing 10 make a
        // block of 110, placed at 0 and 50.
        const float gap = sizes.size() > 1 ? spacing : 0.0f;
        if (vertical_) {
            block = {std::max(block.x, size.x), block.y + gap + size.y};
        } else {
            block = {block.x + gap + size.x, std::max(block.y, size.y)};
        }
    }
    FitTo(block);
    const Vector2 start = AlignmentOffset(block);
    float along = 0.0f;
    for (size_t i = 0; i < children.size(); ++i) {
        if (vertical_) {
            PlaceFromTopLeft(*children[i], start.x, start.y + along, sizes[i]);
            along += sizes[i].y + spacing;
        } else {
            PlaceFromTopLeft(*children[i], start.x + along, start.y, sizes[i]);
            along += sizes[i].x + spacing;
        }
    }
}

int32_t GridLayoutGroup::ColumnCount() const {
    if (fixedColumnCount > 0) {
        return fixedColumnCount;
    }
    const float width = RectOf(*gameObject()).size().x - padding.left - padding.right;
    // Columns have one gap fewer than cells, so one spacing is added to the width before dividing:
    // width 320, cells of 100 and spacing 10 give 330 / 110 = 3. The minimum of 1 keeps the
    // divisor in SetLayout above zero.
    return std::max(1, static_cast<int32_t>(std::floor((width + spacing.x) / (cellSize.x + spacing.x))));
}

void GridLayoutGroup::SetLayout() {
    const auto children = LayoutChildren();
    const int32_t columns = ColumnCount();
    const auto count = static_cast<int32_t>(children.size());
    // Rounds up, so 7 children in 3 columns need 3 rows.
    const int32_t rows = (count + columns - 1) / columns;
    // With fewer children than columns the block covers only the used ones, so alignment centres
    // what is really there.
    const int32_t usedColumns = std::min(columns, count);
    const Vector2 block{usedColumns * cellSize.x + std::max(0, usedColumns - 1) * spacing.x,
                        rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
    FitTo(block);
    const Vector2 start = AlignmentOffset(block);
    for (int32_t i = 0; i < count; ++i) {
        const float x = start.x + static_cast<float>(i % columns) * (cellSize.x + spacing.x);
        const float y = start.y + static_cast<float>(i / columns) * (cellSize.y + spacing.y);
        PlaceFromTopLeft(*children[static_cast<size_t>(i)], x, y, cellSize);
    }
}

}  // namespace platform
