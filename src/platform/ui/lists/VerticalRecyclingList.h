#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/lists/CellFactory.h"
#include "platform/ui/lists/ScrollTween.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace platform {

class RectTransform;
class ScrollRect;

// Base of the vertical recycling lists: rows of their own heights stacked from the top of the
// scroll rect's content, and a pool of at most poolSize cell objects bound to the rows in view.
// Rows scrolled out of view give their cell back; a row in view gets a free cell or, when the
// pool is used up, none. The scroll position is the content's offset from its top, in pixels.
class VerticalRecyclingList : public Component, public IBeginDragHandler {
public:

    float spacing = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    int32_t poolSize = 10;
    // Played once on track 0 by the skeletons of a cell each time the cell comes into view with a
    // row (an entry effect); empty plays nothing.
    std::string cellAppearAnimation;

    void SetCellFactory(CellFactory factory) { factory_ = std::move(factory); }
    // Cells become copies of the template object (which stays as it is, usually hidden).
    void SetCellTemplate(GameObject* cellTemplate);
    GameObject* cellTemplate() const { return template_.Get(); }
    // The height of the template's rectangle; 0 without a template.
    float cellTemplateHeight() const;
    // The scroll rect of this object; its content holds the cells.
    ScrollRect* scrollRect() const;
    RectTransform* content() const;

    float scrollPosition() const;
    void SetScrollPosition(float offset);
    // The offset at which the row's top is at the top of the view.
    float ScrollPositionOf(int32_t index) const;
    float contentHeight() const;
    // The first row at least partly in view, as of the last layout; -1 without rows.
    int32_t FirstVisibleIndex() const;
    float viewportHeight() const;
    // Moves the scroll position to the target over the duration (0: at once) along the ease,
    // then calls done. A new scroll or a drag of the scroll rect ends it without done.
    void AnimateScrollTo(float offset, float duration, std::function<void()> done = {}, Ease ease = kScrollEase);
    bool scrolling() const { return animation_.running(); }
    // A drag takes over from a running scroll.
    void OnBeginDrag(PointerEventData&) override { animation_.Kill(); }

    // Lays the rows out and binds the rows in view now, instead of at the end of the frame.
    void UpdateContentNow();
    // The rows changed: lay them all out again at the next update (a scroll alone only rebinds).
    void SetDirty() { LayoutFrom(0); }
    // The cell object bound to a row, or null.
    GameObject* CellObjectAt(int32_t index) const;
    int32_t boundCellCount() const;
    int32_t createdCellCount() const { return static_cast<int32_t>(cells_.size()); }
    std::vector<GameObject*> CellObjects() const;

    // Fields: "spacing", "paddingTop", "paddingBottom", "poolSize", "cellAppearAnimation",
    // "content" (the scroll rect's content, a path below this object, when the scroll rect has
    // none) and "cellTemplate" (a path below this object).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    virtual int32_t RowCount() const = 0;
    virtual float RowHeight(int32_t index) const = 0;
    // The row's width; the content's width by default.
    virtual float RowWidth(int32_t index) const;
    // Whether cells are sized to their rows; otherwise a cell keeps its own height and the row
    // follows it.
    virtual bool CellsTakeRowHeight() const { return true; }
    // A cell now shows the row (or shows it again after a forced rebind).
    virtual void Bind(GameObject& cell, int32_t index) = 0;
    // A cell leaves its row.
    virtual void Unbind(GameObject&) {}
    // A cell keeps showing its row, which moved to another index (rows came or went before it).
    virtual void Moved(GameObject&, int32_t) {}
    // Binds the row's cell again at the next update, or every bound cell.
    void Rebind(int32_t index);
    void RebindAll();
    // Rows were added before the index (count of them) or taken from it: the bound cells keep their
    // rows, and only the rows from the index on are laid out again.
    void RowsInserted(int32_t index, int32_t count);
    void RowsRemoved(int32_t index, int32_t count);
    // The row changed its height: the rows below it move.
    void RowHeightChanged(int32_t index);

    void LateUpdate() override;
    void OnDisable() override { animation_.Kill(); }

private:
    struct Cell {
        ObjectRef<GameObject> object;
        int32_t index = -1;
        bool rebind = false;
    };
    void LayoutFrom(int32_t index) {
        dirty_ = true;
        layoutFrom_ = std::min(layoutFrom_, std::max(index, 0));
    }
    void Layout();
    float Top(int32_t index) const { return tops_[static_cast<size_t>(index)] + topShift_; }
    // Whether every row's top holds (only the content's size may be due).
    bool TopsHold() const { return layoutFrom_ >= static_cast<int32_t>(tops_.size()); }
    // Moves the rows from the index on by delta, touching the fewer rows of the two sides.
    void ShiftRows(int32_t from, float delta);
    std::pair<int32_t, int32_t> VisibleRange() const;
    Cell* TakeFreeCell();
    // The cell leaves its row and waits in the pool.
    void FreeCell(Cell& cell);
    void PlaceCell(const Cell& cell);
    void PlayAppear(GameObject& cell) const;

    CellFactory factory_;
    mutable ObjectRef<ScrollRect> scroll_;
    ObjectRef<GameObject> template_;
    std::string contentPath_;
    std::string templatePath_;
    std::vector<Cell> cells_;
    // The rows' tops in the content are these plus topShift_: moving every row is one addition,
    // so a change near either end of a long list touches only the rows at that end.
    std::deque<float> tops_;
    float topShift_ = 0.0f;
    float contentHeight_ = 0.0f;
    bool dirty_ = true;
    // The first row whose top is to be worked out again; past the end when the layout holds.
    int32_t layoutFrom_ = 0;
    static constexpr int32_t kLaidOut = std::numeric_limits<int32_t>::max();
    float lastScroll_ = -1.0f;
    Vector2 lastViewport_;
    bool layoutChanged_ = false;
    ScrollTween animation_;
};

}  // namespace platform
