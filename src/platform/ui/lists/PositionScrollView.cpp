/*
 * Drives a small pool of reused cells from one continuous position. A new position, from the
 * scroller's listener or a direct call, reaches Place, which maps each unit near the view to a
 * pool slot, binds the slot if its unit changed and passes on its normalised place. Initialize
 * builds the pool once, on the first call that needs it, so factory, container and interval have
 * to be set before then. The grid and scroll-rect views prepare their factory or interval in their
 * own Initialize and then run the base one.
 */
#include "platform/ui/lists/PositionScrollView.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace platform {

bool ScrollViewCell::IsVisible() const {
    return gameObject()->activeSelf();
}

void ScrollViewCell::SetVisible(bool visible) {
    gameObject()->SetActive(visible);
}

GameObject* PositionScrollView::cellContainer() const {
    GameObject* container = container_.Get();
    return container ? container : gameObject();
}

void PositionScrollView::SetCellTemplate(GameObject* cellTemplate) {
    template_ = cellTemplate;
    SetCellFactory(CopiesOf(cellTemplate));
}

float PositionScrollView::cellTemplateHeight() const {
    GameObject* t = template_.Get();
    return t ? RectOf(*t).size().y : 0.0f;
}

int32_t PositionScrollView::PoolSize() const {
    // Cells on both edges are visible at once, hence the extra one: interval 0.2 puts cells at 0,
    // 0.2 and so on to 1, which is 6. An interval of zero or less gives 1 instead of dividing by
    // it.
    return cellInterval > 0.0f ? static_cast<int32_t>(std::ceil(1.0f / cellInterval)) + 1 : 1;
}

void PositionScrollView::Initialize() {
    if (initialized_) {
        return;
    }
    initialized_ = true;
    if (!factory_) {
        return;
    }
    for (int32_t i = 0; i < PoolSize(); ++i) {
        GameObject* object = factory_(*cellContainer());
        if (!object) {
            break;
        }
        if (object->parent() != cellContainer()) {
            object->SetParent(cellContainer(), false);
        }
        auto* cell = object->GetComponent<ScrollViewCell>();
        if (!cell) {
            // A template without a cell component gets the plain one, which still tracks Index and
            // visibility but ignores content.
            cell = object->AddComponent<ScrollViewCell>();
        }
        cell->SetupContext(context);
        cell->SetVisible(false);
        cells_.emplace_back(cell);
    }
}

void PositionScrollView::UpdateContents(std::vector<std::any> items) {
    Initialize();
    items_ = std::move(items);
    if (Scroller* s = scroller_.Get()) {
        s->SetTotalCount(UnitCount());
    }
    Place(true);
}

void PositionScrollView::Refresh() {
    Place(true);
}

void PositionScrollView::UpdatePosition(float position) {
    position_ = position;
    Place(false);
}

void PositionScrollView::Place(bool rebind) {
    Initialize();
    // Cells that no longer exist are dropped before the pool size is taken, since the loop
    // dereferences each slot. A smaller pool maps units to other slots, and the Index comparison
    // then binds those again.
    std::erase_if(cells_, [](const ObjectRef<ScrollViewCell>& c) { return !c; });
    const auto pool = static_cast<int32_t>(cells_.size());
    if (pool == 0 || cellInterval <= 0.0f) {
        return;
    }
    const int32_t count = UnitCount();
    // The first unit at or after the view's start; the pool covers one view from there.
    const auto first = static_cast<int32_t>(std::ceil(position_ - scrollOffset / cellInterval - 1e-4f));
    for (int32_t k = 0; k < pool; ++k) {
        // A unit keeps its slot while the pool size stays the same, so scrolling by one unit binds
        // only the cell that wraps round. The second modulo handles negative units: with a pool of
        // 6, unit -1 gives -1 + 6 = 5.
        const int32_t unit = first + k;
        ScrollViewCell& cell = *cells_[static_cast<size_t>(((unit % pool) + pool) % pool)].Get();
        const float at = scrollOffset + (static_cast<float>(unit) - position_) * cellInterval;
        // The small tolerance keeps cells that sit exactly on an edge from flickering out through
        // rounding.
        if (unit < 0 || unit >= count || at < -1e-4f || at > 1.0f + 1e-4f) {
            // Forgetting the unit makes the cell bind again when it comes back into view, even for
            // the same unit.
            cell.Index = -1;
            cell.SetVisible(false);
            continue;
        }
        // A plain move binds only changed slots; rebind forces it when the items may differ behind
        // the same index.
        if (rebind || cell.Index != unit) {
            cell.Index = unit;
            cell.SetVisible(true);
            BindCell(cell, unit);
        }
        PlaceCell(cell, at);
    }
}

void PositionScrollView::SetScroller(Scroller* scroller) {
    // The listener captures this view and its id belongs to the old scroller's event, so it is
    // removed before the reference is replaced.
    if (Scroller* old = scroller_.Get()) {
        old->onValueChanged.RemoveListener(scrollerListener_);
    }
    scroller_ = scroller;
    if (scroller) {
        scroller->SetTotalCount(UnitCount());
        scrollerListener_ = scroller->onValueChanged.AddListener([this](float p) { UpdatePosition(p); });
    }
}

float PositionScrollView::PositionFor(int32_t unit, float alignment) const {
    // Solves the placement formula for the position: unit 10 at alignment 0 with offset 0.5 and
    // interval 0.2 gives 10 + 2.5 = 12.5, and Place then puts it at 0.5 - 2.5 * 0.2 = 0.
    return static_cast<float>(unit) - (alignment - scrollOffset) / cellInterval;
}

void PositionScrollView::ScrollTo(int32_t index, float duration, float alignment, std::function<void()> onComplete,
                                  Ease ease) {
    const float target = PositionFor(UnitOf(index), alignment);
    if (Scroller* s = scroller_.Get()) {
        s->ScrollTo(target, duration, std::move(onComplete), ease);
        return;
    }
    // Without a scroller there is no animation: duration and ease are ignored and completion
    // follows at once.
    UpdatePosition(target);
    if (onComplete) onComplete();
}

void GridScrollView::Initialize() {
    if (!rowFactory_) {
        PositionScrollView::Initialize();
        return;
    }
    // Joins both factories into the single one the base pool uses: each call makes a row and fills
    // it with columnCount cells.
    SetCellFactory([this, makeRow = std::move(rowFactory_)](GameObject& container) {
        GameObject* row = makeRow(container);
        if (row && columnFactory_) {
            for (int32_t c = 0; c < columnCount; ++c) {
                if (GameObject* cell = columnFactory_(*row); cell && cell->parent() != row) {
                    cell->SetParent(row, false);
                }
            }
        }
        return row;
    });
    // A moved-from std::function has an unspecified state, so it is cleared to make later calls go
    // straight to the base.
    rowFactory_ = nullptr;  // moved into the cell factory above
    PositionScrollView::Initialize();
}

int32_t GridScrollView::UnitCount() const {
    const auto count = static_cast<int32_t>(items().size());
    return columnCount > 0 ? (count + columnCount - 1) / columnCount : 0;
}

void GridScrollView::BindCell(ScrollViewCell& row, int32_t unit) {
    GameObject& object = *row.gameObject();
    for (size_t c = 0; c < object.childCount(); ++c) {
        auto* cell = object.GetChild(c)->GetComponent<ScrollViewCell>();
        if (!cell) {
            continue;
        }
        const auto item = static_cast<size_t>(unit * columnCount) + c;
        // The last row may be partly filled: 10 items in 3 columns leave row 3 with item 9 only,
        // and its other two cells are hidden.
        if (c < static_cast<size_t>(columnCount) && item < items().size()) {
            cell->Index = static_cast<int32_t>(item);
            cell->SetVisible(true);
            cell->UpdateContent(items()[item]);
        } else {
            cell->Index = -1;
            cell->SetVisible(false);
        }
    }
}

void GridScrollView::PlaceCell(ScrollViewCell& row, float position) {
    // Rows stand along the container's height; their cells share the width.
    GameObject& object = *row.gameObject();
    const Vector2 area = RectOf(*cellContainer()).size();
    const Vector3 at = row.transform().localPosition();
    // Position 0 maps to half the height above the centre and 1 to half below it.
    row.transform().SetLocalPosition({at.x, area.y * (0.5f - position), at.z});
    const float width = columnCount > 0 ? area.x / static_cast<float>(columnCount) : area.x;
    for (size_t c = 0; c < object.childCount(); ++c) {
        GameObject* child = object.GetChild(c);
        const Vector3 p = child->transform().localPosition();
        // Centres each cell in its column: an area 300 wide with 3 columns gives -100, 0 and 100.
        child->transform().SetLocalPosition({(static_cast<float>(c) + 0.5f) * width - area.x * 0.5f, p.y, p.z});
        if (auto* cell = child->GetComponent<ScrollViewCell>()) {
            cell->UpdatePosition(position);
        }
    }
    row.UpdatePosition(position);
}

void ScrollRectView::Initialize() {
    if (viewportSize > 0.0f) {
        // Place calls Initialize every time, so these overwrite values set by hand and follow
        // later size changes, though the pool keeps its size. The half-interval offset puts the
        // first cell's leading edge at the view's start when the position is 0.
        cellInterval = (cellSize + cellSpacing) / viewportSize;
        scrollOffset = cellInterval * 0.5f;
    }
    PositionScrollView::Initialize();
}

// With 20 items and interval 0.2 the last position is 20 - 5 = 15, where items 15 to 19 fill the
// view. If all items fit, it is negative and the target becomes 0. The limit is passed to the
// scroller on each call because the item count may have changed.
void ScrollRectView::ScrollTo(int32_t index, float duration, float alignment, std::function<void()> onComplete,
                              Ease ease) {
    // A scroll rect stops where its last cell ends the view.
    const float last = static_cast<float>(UnitCount()) - 1.0f / std::max(cellInterval, 1e-6f);
    if (Scroller* s = scroller()) {
        s->SetMaxPosition(last);
    }
    // Alignment 0 puts the cell's top edge at the view's top, 1 its bottom edge at the bottom.
    const float target = std::clamp(static_cast<float>(index) - alignment * (1.0f - cellInterval) / cellInterval, 0.0f,
                                    std::max(0.0f, last));
    if (Scroller* s = scroller()) {
        s->ScrollTo(target, duration, std::move(onComplete), ease);
        return;
    }
    UpdatePosition(target);
    if (onComplete) onComplete();
}

void ScrollRectView::PlaceCell(ScrollViewCell& cell, float position) {
    // Turns the position into pixels from the centre: 0.1 in a viewport of 500 is 200 up.
    cell.UpdatePosition(position, viewportSize * (0.5f - position));
}

}  // namespace platform
