#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/lists/CellFactory.h"
#include "platform/ui/lists/Scroller.h"

#include <any>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Shared by a position-driven view and all its cells (selection, callbacks of the screen).
class ScrollViewContext {
public:
    virtual ~ScrollViewContext() = default;
};

// A cell of a position-driven view: it is told which item it shows and where it is along the
// view (0 at the start, 1 at the end) whenever either changes.
class ScrollViewCell : public Component {
public:
    // The item shown; -1 while the view has not bound the cell.
    int32_t Index = -1;

    const std::shared_ptr<ScrollViewContext>& context() const { return context_; }
    virtual void SetupContext(std::shared_ptr<ScrollViewContext> context) { context_ = std::move(context); }
    virtual bool IsVisible() const;
    virtual void SetVisible(bool visible);
    virtual void UpdateContent(const std::any&) {}
    virtual void UpdatePosition(float) {}
    // The scroll-rect view also gives the cell's position in the viewport (pixels from its centre).
    virtual void UpdatePosition(float position, float) { UpdatePosition(position); }

private:
    std::shared_ptr<ScrollViewContext> context_;
};

// Cells placed from one continuous scroll position: item i sits at
//     scrollOffset + (i - position) * cellInterval
// along the view and is shown while that lies in 0..1. The pool holds enough cells for one
// view (ceil(1 / cellInterval) + 1); each is reused for the items a whole view apart.
class PositionScrollView : public Component {
public:

    float cellInterval = 0.2f;
    float scrollOffset = 0.5f;
    std::shared_ptr<ScrollViewContext> context = std::make_shared<ScrollViewContext>();

    // The cell template's copies; the container is the view's object unless set.
    void SetCellFactory(CellFactory factory) { factory_ = std::move(factory); }
    // Cells become copies of the template object; its height is the cards' height of views that
    // measure it.
    void SetCellTemplate(GameObject* cellTemplate);
    GameObject* CellTemplate() const { return template_.Get(); }
    float cellTemplateHeight() const;
    void SetCellContainer(GameObject* container) { container_ = container; }
    GameObject* cellContainer() const;

    // Creates the pool and hands the cells the context.
    virtual void Initialize();
    // Shows a new list of items, binding the visible cells again.
    virtual void UpdateContents(std::vector<std::any> items);
    virtual void Refresh();
    virtual void UpdatePosition(float position);
    float currentPosition() const { return position_; }
    const std::vector<std::any>& items() const { return items_; }
    const std::vector<ObjectRef<ScrollViewCell>>& cells() const { return cells_; }
    // Binds the view to a scroller: its position drives the view.
    void SetScroller(Scroller* scroller);
    Scroller* scroller() const { return scroller_.Get(); }
    // Scrolls (through the scroller when there is one) so the item sits at the alignment point
    // (0 start, 0.5 middle, 1 end) over the duration.
    virtual void ScrollTo(int32_t index, float duration, float alignment = 0.5f, std::function<void()> onComplete = {},
                          Ease ease = kScrollEase);
    void JumpTo(int32_t index, float alignment = 0.5f) { ScrollTo(index, 0.0f, alignment); }

protected:
    // Units the cells stand for: the items, or rows of a grid.
    virtual int32_t UnitCount() const { return static_cast<int32_t>(items_.size()); }
    virtual void BindCell(ScrollViewCell& cell, int32_t unit) { cell.UpdateContent(items_[static_cast<size_t>(unit)]); }
    virtual void PlaceCell(ScrollViewCell& cell, float position) { cell.UpdatePosition(position); }
    // The position that puts a unit at the alignment point.
    float PositionFor(int32_t unit, float alignment) const;
    // Units to scroll to for an item (rows of a grid).
    virtual int32_t UnitOf(int32_t index) const { return index; }
    int32_t PoolSize() const;
    void Place(bool rebind);

private:
    CellFactory factory_;
    ObjectRef<GameObject> template_;
    ObjectRef<GameObject> container_;
    std::vector<std::any> items_;
    std::vector<ObjectRef<ScrollViewCell>> cells_;
    ObjectRef<Scroller> scroller_;
    uint64_t scrollerListener_ = 0;
    float position_ = 0.0f;
    bool initialized_ = false;
};

// A grid: each cell of the view is a row holding columnCount cells of the cell template.
class GridScrollView : public PositionScrollView {
public:
    int32_t columnCount = 3;

    // Makes an empty row object under the container (the row template's copy).
    void SetRowFactory(CellFactory factory) { rowFactory_ = std::move(factory); }
    void SetColumnCellFactory(CellFactory factory) { columnFactory_ = std::move(factory); }
    void Initialize() override;

protected:
    int32_t UnitCount() const override;
    void BindCell(ScrollViewCell& row, int32_t unit) override;
    void PlaceCell(ScrollViewCell& row, float position) override;
    int32_t UnitOf(int32_t index) const override { return columnCount > 0 ? index / columnCount : index; }

private:
    CellFactory rowFactory_;
    CellFactory columnFactory_;
};

// Cells of a fixed pixel size along a viewport: a cell's viewport position is its offset in
// pixels from the viewport's centre (up positive), given along with its normalised position.
class ScrollRectView : public PositionScrollView {
public:
    float cellSize = 100.0f;
    float cellSpacing = 0.0f;
    float viewportSize = 500.0f;

    void Initialize() override;
    void ScrollTo(int32_t index, float duration, float alignment = 0.5f, std::function<void()> onComplete = {},
                  Ease ease = kScrollEase) override;

protected:
    void PlaceCell(ScrollViewCell& cell, float position) override;
};

}  // namespace platform
