/*
 * Stacks rows of differing heights and shows those in view through a reused set of cell objects.
 * Row changes lower layoutFrom_, the first row whose top is stale, and set dirty_; LateUpdate or a
 * direct UpdateContentNow then runs Layout, frees the cells outside the visible range and binds
 * cells to the rows inside it. Inserts, removals and height changes patch the tops in place while
 * these still hold, leaving Layout only the content's size. A subclass must change its own rows
 * before it reports the change, since the patching compares RowCount() with the old number of
 * tops.
 */
#include "platform/ui/lists/VerticalRecyclingList.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneFields.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/controls/ScrollRect.h"

#include <algorithm>

namespace platform {

namespace {

// Relayouts caused by cells that resize themselves while being bound.
constexpr int32_t MaxRelayoutPasses = 4;

}  // namespace

ScrollRect* VerticalRecyclingList::scrollRect() const {
    // Looked up once: a list asks for it several times a frame.
    if (!scroll_) {
        scroll_ = GetComponent<ScrollRect>();
    }
    return scroll_.Get();
}

RectTransform* VerticalRecyclingList::content() const {
    const ScrollRect* scroll = scrollRect();
    return scroll ? scroll->content() : nullptr;
}

float VerticalRecyclingList::viewportHeight() const {
    const ScrollRect* scroll = scrollRect();
    const RectTransform* view = scroll ? scroll->viewport() : nullptr;
    return view ? view->size().y : 0.0f;
}

float VerticalRecyclingList::contentHeight() const {
    return contentHeight_;
}

int32_t VerticalRecyclingList::FirstVisibleIndex() const {
    if (tops_.empty()) {
        return -1;
    }
    // With the view below the last row, for instance within the bottom padding, the range starts
    // at the row count, so the last row is answered instead.
    return std::min(VisibleRange().first, static_cast<int32_t>(tops_.size()) - 1);
}

float VerticalRecyclingList::scrollPosition() const {
    const RectTransform* c = content();
    return c ? c->anchoredPosition().y : 0.0f;
}

void VerticalRecyclingList::SetScrollPosition(float offset) {
    RectTransform* c = content();
    if (!c) {
        return;
    }
    // A content of 800 in a view of 500 scrolls from 0 to 300; a content shorter than the view
    // gives a limit of 0 and stays at the top.
    const float limit = std::max(0.0f, contentHeight_ - viewportHeight());
    c->SetAnchoredPosition({c->anchoredPosition().x, std::clamp(offset, 0.0f, limit)});
    dirty_ = true;
}

float VerticalRecyclingList::ScrollPositionOf(int32_t index) const {
    if (tops_.empty()) {
        return 0.0f;
    }
    return Top(std::clamp(index, 0, static_cast<int32_t>(tops_.size()) - 1));
}

float VerticalRecyclingList::RowWidth(int32_t) const {
    const RectTransform* c = content();
    return c ? c->size().x : 0.0f;
}

void VerticalRecyclingList::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    spacing = readSceneField(fields, "spacing", spacing);
    paddingTop = readSceneField(fields, "paddingTop", paddingTop);
    paddingBottom = readSceneField(fields, "paddingBottom", paddingBottom);
    poolSize = readSceneField(fields, "poolSize", poolSize);
    cellAppearAnimation = readSceneField(fields, "cellAppearAnimation", cellAppearAnimation);
    contentPath_ = readSceneField(fields, "content", contentPath_);
    templatePath_ = readSceneField(fields, "cellTemplate", templatePath_);
}

void VerticalRecyclingList::Awake() {
    ScrollRect* scroll = scrollRect();
    if (GameObject* c = contentPath_.empty() ? nullptr : gameObject()->FindChild(contentPath_); c && scroll && !scroll->content()) {
        scroll->SetContent(&RectOf(*c));
    }
    if (GameObject* t = templatePath_.empty() ? nullptr : gameObject()->FindChild(templatePath_)) {
        SetCellTemplate(t);
    }
}

void VerticalRecyclingList::SetCellTemplate(GameObject* cellTemplate) {
    template_ = cellTemplate;
    SetCellFactory(CopiesOf(cellTemplate));
}

float VerticalRecyclingList::cellTemplateHeight() const {
    GameObject* t = template_.Get();
    return t ? RectOf(*t).size().y : 0.0f;
}

void VerticalRecyclingList::AnimateScrollTo(float offset, float duration, std::function<void()> done, Ease ease) {
    const float limit = std::max(0.0f, contentHeight_ - viewportHeight());
    // Clamping the target up front makes the animation end at a reachable offset instead of
    // pressing against the limit for its last part.
    offset = std::clamp(offset, 0.0f, limit);
    if (duration <= 0.0f) {
        animation_.Kill();
        SetScrollPosition(offset);
        if (done) done();
        return;
    }
    animation_.Start(*this, scrollPosition(), offset, duration, ease, [this](float y) { SetScrollPosition(y); },
                     std::move(done));
}

void VerticalRecyclingList::Rebind(int32_t index) {
    for (Cell& cell : cells_) {
        // A row without a cell needs no mark: it is bound afresh when it comes into view.
        if (cell.index == index) {
            cell.rebind = true;
            dirty_ = true;
        }
    }
}

void VerticalRecyclingList::RebindAll() {
    for (Cell& cell : cells_) {
        cell.rebind = cell.index >= 0;
    }
    SetDirty();  // rows may have come or gone
}

void VerticalRecyclingList::RowsInserted(int32_t index, int32_t count) {
    // Renumbers the cells first, so each keeps its row: inserting 2 rows at 3 turns the cell of
    // row 5 into that of row 7.
    for (Cell& cell : cells_) {
        if (cell.index >= index) {
            cell.index += count;
            Moved(*cell.object.Get(), cell.index);
        }
    }
    const int32_t rows = RowCount();
    const auto before = static_cast<int32_t>(tops_.size());
    // Patching needs tops that all hold and a row count that has grown by exactly the reported
    // count. Anything else falls back to laying out from the index at the next update.
    if (!TopsHold() || count <= 0 || before + count != rows || index < 0 || index > before) {
        LayoutFrom(index);
        return;
    }
    // The new rows go in at their tops; the rows below them move down by the room they take.
    float y = index == 0 ? paddingTop : Top(index - 1) + RowHeight(index - 1) + spacing;
    std::vector<float> added(static_cast<size_t>(count));
    for (int32_t j = 0; j < count; ++j) {
        // Stored without topShift_, because Top() adds it back.
        added[static_cast<size_t>(j)] = y - topShift_;
        y += RowHeight(index + j) + spacing;
    }
    // Read before the insert, while Top(index) still means the row being pushed down. With spacing
    // 10 and one row of height 50 inserted at top 100, y ends at 160 and the rows below move by
    // 60.
    const float delta = index < before ? y - Top(index) : 0.0f;
    tops_.insert(tops_.begin() + index, added.begin(), added.end());
    ShiftRows(index + count, delta);
    LayoutFrom(rows);  // only the content's size
}

void VerticalRecyclingList::RowsRemoved(int32_t index, int32_t count) {
    for (Cell& cell : cells_) {
        // Removing 2 rows at 3 turns the cell of row 6 into that of row 4 and frees the cells of
        // rows 3 and 4.
        if (cell.index >= index + count) {
            cell.index -= count;
            Moved(*cell.object.Get(), cell.index);
        } else if (cell.index >= index) {
            FreeCell(cell);
        }
    }
    const int32_t rows = RowCount();
    const auto before = static_cast<int32_t>(tops_.size());
    if (!TopsHold() || count <= 0 || rows + count != before || index < 0 || index + count > before) {
        LayoutFrom(index);
        return;
    }
    // The rows below the removed ones move up into their room.
    const float delta = index + count < before ? Top(index + count) - Top(index) : 0.0f;
    // The distance has to be taken before this erase, while both tops are still at their old
    // indexes. Removing the rows at the end leaves nothing to move, hence the 0.
    tops_.erase(tops_.begin() + index, tops_.begin() + index + count);
    ShiftRows(index, -delta);
    LayoutFrom(rows);
}

void VerticalRecyclingList::RowHeightChanged(int32_t index) {
    // Tells an UpdateContentNow that is binding cells right now to make another pass.
    layoutChanged_ = true;
    const int32_t rows = RowCount();
    if (!TopsHold() || static_cast<int32_t>(tops_.size()) != rows || index < 0 || index >= rows) {
        // The row's own top does not depend on its height, so the layout can start at the row
        // after it.
        LayoutFrom(index + 1);
        return;
    }
    if (index + 1 < rows) {
        // The subclass already holds the new height, so the old one is recovered from the tops:
        // 100 and 160 with spacing 10 give 50, and a new height of 70 moves the rows below by 20.
        const float old = Top(index + 1) - Top(index) - spacing;
        ShiftRows(index + 1, RowHeight(index) - old);
    }
    LayoutFrom(rows);
}

void VerticalRecyclingList::ShiftRows(int32_t from, float delta) {
    const auto count = static_cast<int32_t>(tops_.size());
    if (delta == 0.0f || from >= count) {
        return;
    }
    // With 10 rows, from 2 and delta 30, the first two stored tops lose 30 and topShift_ gains 30:
    // rows 0 and 1 stay where they were and the other eight move down.
    if (from < count - from) {
        // Fewer rows above: move everything, then those back.
        for (int32_t i = 0; i < from; ++i) tops_[static_cast<size_t>(i)] -= delta;
        topShift_ += delta;
    } else {
        for (int32_t i = from; i < count; ++i) tops_[static_cast<size_t>(i)] += delta;
    }
}

void VerticalRecyclingList::FreeCell(Cell& cell) {
    // Unbind runs first, while the object is still active and the cell still has its index. The
    // object then stays in cells_ for TakeFreeCell to hand out again.
    Unbind(*cell.object.Get());
    cell.object->SetActive(false);
    cell.index = -1;
    cell.rebind = false;
}

void VerticalRecyclingList::Layout() {
    // Only the rows from the first changed one on move; those above keep their tops.
    const int32_t count = RowCount();
    // Also brings kLaidOut down to a real index. The start can lie neither past the rows that
    // remain nor past the tops that exist, because the row before it is read below.
    const int32_t from = std::min({layoutFrom_, count, static_cast<int32_t>(tops_.size())});
    // Every top is written again in this case, so the shift can be dropped; from a later row it
    // must stay, as the kept tops rely on it.
    if (from == 0) {
        topShift_ = 0.0f;
    }
    tops_.resize(static_cast<size_t>(count));
    float y = from == 0 ? paddingTop : Top(from - 1) + RowHeight(from - 1) + spacing;
    for (int32_t i = from; i < count; ++i) {
        tops_[static_cast<size_t>(i)] = y - topShift_;
        y += RowHeight(i) + spacing;
    }
    // The loop leaves y one spacing too far, since no row follows the last one. Without rows y is
    // still paddingTop, and the content is just the two paddings.
    if (count > 0) {
        y = Top(count - 1) + RowHeight(count - 1);
    }
    layoutFrom_ = kLaidOut;
    contentHeight_ = y + paddingBottom;
    if (RectTransform* c = content()) {
        // The content hangs from the top of the viewport and stretches across it.
        c->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        c->SetPivot({0.5f, 1.0f});
        c->SetSizeDelta({c->sizeDelta().x, contentHeight_});
        // Rows that went away or shrank can leave the old offset beyond the new end, so it is
        // pulled back into range.
        const float limit = std::max(0.0f, contentHeight_ - viewportHeight());
        c->SetAnchoredPosition({c->anchoredPosition().x, std::clamp(c->anchoredPosition().y, 0.0f, limit)});
    }
}

std::pair<int32_t, int32_t> VerticalRecyclingList::VisibleRange() const {
    const float top = scrollPosition();
    const float bottom = top + viewportHeight();
    const auto count = static_cast<int32_t>(tops_.size());
    // The first row whose bottom is below the view's top, through the last row starting above its bottom.
    int32_t first = static_cast<int32_t>(std::upper_bound(tops_.begin(), tops_.end(), top - topShift_) - tops_.begin()) - 1;
    // The search gives -1 when the view starts above the first row, as it does with a top padding
    // at offset 0.
    first = std::max(first, 0);
    // The view may start in the gap under the row found: with row 0 from 0 to 50, spacing 10 and
    // the view's top at 55, the search finds row 0 and this moves on to row 1 at 60.
    while (first < count && Top(first) + RowHeight(first) <= top) {
        ++first;
    }
    // A row that starts exactly at the view's bottom is left out, because none of it shows.
    const int32_t last = static_cast<int32_t>(std::lower_bound(tops_.begin(), tops_.end(), bottom - topShift_) - tops_.begin()) - 1;
    return {first, std::min(last, count - 1)};
}

VerticalRecyclingList::Cell* VerticalRecyclingList::TakeFreeCell() {
    // Waiting cells are reused first; the factory runs only when none is free and the pool may
    // still grow.
    for (Cell& cell : cells_) {
        if (cell.index < 0 && cell.object) {
            return &cell;
        }
    }
    RectTransform* c = content();
    if (!factory_ || !c || static_cast<int32_t>(cells_.size()) >= poolSize) {
        return nullptr;
    }
    GameObject* object = factory_(*c->gameObject());
    if (!object) {
        return nullptr;
    }
    if (object->parent() != c->gameObject()) {
        object->SetParent(c->gameObject(), false);
    }
    // Growing the vector can move its elements, so Cell pointers taken earlier do not survive this
    // call.
    cells_.push_back({object, -1, false});
    return &cells_.back();
}

void VerticalRecyclingList::PlaceCell(const Cell& cell) {
    GameObject* object = cell.object.Get();
    const float top = Top(cell.index);
    RectTransform& rect = RectOf(*object);
    const float height = CellsTakeRowHeight() ? RowHeight(cell.index) : rect.size().y;
    PlaceFromTopLeft(rect, 0.0f, top, {RowWidth(cell.index), height});
}

void VerticalRecyclingList::UpdateContentNow() {
    // Cells whose object is gone are dropped first: the code below uses the object unchecked, and
    // they would still count toward poolSize.
    std::erase_if(cells_, [](const Cell& cell) { return !cell.object; });
    // Laying out walks the rows from the first changed one: only when rows changed, not for a scroll.
    if (tops_.size() != static_cast<size_t>(RowCount())) {
        // Catches a row count that changed without a report and keeps the tops that already exist.
        LayoutFrom(static_cast<int32_t>(tops_.size()));
    }
    // Binding can change a row's height, which moves the rows below and may bring others into
    // view, so the range is worked out again. The cap ends the loop for cells whose heights never
    // settle.
    for (int32_t pass = 0; pass < MaxRelayoutPasses; ++pass) {
        layoutChanged_ = false;
        if (layoutFrom_ != kLaidOut) Layout();
        const auto [first, last] = VisibleRange();
        // Freeing comes before taking, so that with a full pool the cells leaving the view can
        // serve the rows entering it in the same pass.
        for (Cell& cell : cells_) {
            if (cell.index >= 0 && (cell.index < first || cell.index > last)) {
                FreeCell(cell);
            }
        }
        for (int32_t index = first; index <= last; ++index) {
            auto bound = std::find_if(cells_.begin(), cells_.end(), [index](const Cell& c) { return c.index == index; });
            Cell* cell = bound != cells_.end() ? &*bound : TakeFreeCell();
            if (!cell) {
                break;  // the pool is used up
            }
            // A cell from the pool has index -1 and so counts as fresh; one already showing this
            // row is bound again only when marked.
            const bool fresh = cell->index != index;
            // The index must be set before PlaceCell, which reads the row from it.
            cell->index = index;
            PlaceCell(*cell);
            if (fresh || cell->rebind) {
                cell->rebind = false;
                cell->object->SetActive(true);
                Bind(*cell->object.Get(), index);
                if (fresh) PlayAppear(*cell->object.Get());
            }
        }
        if (!layoutChanged_) {
            break;
        }
    }
    // The last allowed pass may have changed heights again. The cells are then all placed once
    // more, since one bound early in a pass may sit at a top that a later bind moved.
    if (layoutFrom_ != kLaidOut) Layout();
    for (const Cell& cell : cells_) {
        if (cell.index >= 0) {
            PlaceCell(cell);
        }
    }
    dirty_ = false;
    // LateUpdate compares against these values, so a still list does no work.
    lastScroll_ = scrollPosition();
    const ScrollRect* scroll = scrollRect();
    const RectTransform* view = scroll ? scroll->viewport() : nullptr;
    lastViewport_ = view ? view->size() : Vector2{};
}

void VerticalRecyclingList::PlayAppear(GameObject& cell) const {
    if (cellAppearAnimation.empty()) {
        return;
    }
    for (SkeletonPlayer* skeleton : cell.GetComponentsInChildren<SkeletonPlayer>()) {
        if (skeleton->valid()) {
            skeleton->state().SetAnimation(0, cellAppearAnimation, false);
        }
    }
}

void VerticalRecyclingList::LateUpdate() {
    // The scroll rect moves the content by itself, and the view may be resized: follow both.
    const ScrollRect* scroll = scrollRect();
    const RectTransform* view = scroll ? scroll->viewport() : nullptr;
    const Vector2 viewport = view ? view->size() : Vector2{};
    // Starting at the end of the tops recomputes none of them, only the content's size and the
    // clamped offset.
    if (!(viewport == lastViewport_)) {
        LayoutFrom(static_cast<int32_t>(tops_.size()));  // the scroll limit follows the view
    }
    if (dirty_ || scrollPosition() != lastScroll_ || !(viewport == lastViewport_)) {
        UpdateContentNow();
    }
}

GameObject* VerticalRecyclingList::CellObjectAt(int32_t index) const {
    for (const Cell& cell : cells_) {
        // Free cells carry -1, so without the second test a lookup of -1 would answer one of them.
        if (cell.index == index && index >= 0) {
            return cell.object.Get();
        }
    }
    return nullptr;
}

int32_t VerticalRecyclingList::boundCellCount() const {
    return static_cast<int32_t>(std::count_if(cells_.begin(), cells_.end(), [](const Cell& c) { return c.index >= 0; }));
}

std::vector<GameObject*> VerticalRecyclingList::CellObjects() const {
    std::vector<GameObject*> objects;
    // Free, inactive cells are included; only those whose object is gone are left out.
    for (const Cell& cell : cells_) {
        if (GameObject* o = cell.object.Get()) {
            objects.push_back(o);
        }
    }
    return objects;
}

}  // namespace platform
