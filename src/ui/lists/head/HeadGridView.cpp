/*
 * Presents avatars in a grid whose rows and cells are copies of two templates. Awake installs the
 * factories and the scroller, and InitScrollView creates the rows, passes the shared context down
 * to the avatar cells, fills it and then shows the items. The context carries the selected id, the
 * icon prefix and the script listener, which the cells read while drawing and on a tap.
 */
#include "ui/lists/head/HeadGridView.h"

#include "platform/render/components/FieldReaders.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/lists/CellFactory.h"
#include "ui/SceneRef.h"
#include "ui/lists/ListKit.h"

#include <any>

namespace HeadScroll {

HeadGridView::HeadGridView() : headContext_(std::make_shared<HeadGridViewContext>()) {
    context = headContext_;
}

// A copied grid has its own context, so its selection, prefix and listener are independent and
// start at their defaults; just the scene paths are carried over.
HeadGridView::HeadGridView(const HeadGridView& other)
    : GridScrollView(other), headContext_(std::make_shared<HeadGridViewContext>()),
      cellTemplate_(other.cellTemplate_), rowTemplate_(other.rowTemplate_), scroller_(other.scroller_) {
    context = headContext_;
}

platform::GameObject* HeadGridView::CellTemplate() const {
    return FindSceneObject(*this, cellTemplate_);
}

platform::GameObject* HeadGridView::RowTemplate() const {
    return FindSceneObject(*this, rowTemplate_);
}

void HeadGridView::Awake() {
    if (platform::GameObject* row = RowTemplate()) SetRowFactory(platform::CopiesOf(row));
    if (platform::GameObject* cell = CellTemplate()) SetColumnCellFactory(platform::CopiesOf(cell));
    // A drag of a row's height moves the grid by a row.
    if (auto* s = FindSceneComponent<platform::Scroller>(*this, scroller_)) {
        // For a container 600 high and a cellInterval of 0.25, one row is 150 pixels of drag.
        s->pixelsPerItem = platform::RectOf(*cellContainer()).size().y * cellInterval;
        SetScroller(s);
    }
}

void HeadGridView::InitScrollView(int32_t selectedHeadId, const std::string& iconNamePrefix, const std::vector<HeadItemData>& items) {
    // Has to come first: the loop below walks the rows that exist after initialization.
    Initialize();
    // The view hands its context to the rows; the avatar cells inside them need it too.
    for (const auto& row : cells()) {
        platform::GameObject& object = *row->gameObject();
        // Looks at direct children of the row and passes over those that are not scroll view
        // cells.
        for (size_t c = 0; c < object.childCount(); ++c)
            if (auto* cell = object.GetChild(c)->GetComponent<platform::ScrollViewCell>()) cell->SetupContext(context);
    }
    // Both values are set before UpdateContents because the cells read them while drawing; set
    // later, the first drawing would use the old prefix and selection.
    headContext_->HeadIconNamePrefix = iconNamePrefix;
    headContext_->SelectedHeadId = selectedHeadId;
    std::vector<std::any> shown(items.begin(), items.end());
    UpdateContents(std::move(shown));
    ListKit::FitScroller(scroller(), UnitCount(), cellInterval);
}

void HeadGridView::PlaceCell(platform::ScrollViewCell& row, float position) {
    // The base class places the row first; KeepLocalPlace is then applied to the row and its
    // direct children in their new places.
    GridScrollView::PlaceCell(row, position);
    platform::GameObject& object = *row.gameObject();
    ListKit::KeepLocalPlace(object);
    for (size_t c = 0; c < object.childCount(); ++c) ListKit::KeepLocalPlace(*object.GetChild(c));
}

void HeadGridView::OnDestroy() {
    // A cell that still holds the context finds no listener after this, and its tap handler tests
    // for that.
    headContext_->OnSelect = nullptr;
}

void HeadGridView::ReadFields(const nlohmann::json& fields) {
    // ReadFields has to run before Awake, which uses these paths and cellInterval.
    ListKit::ReadPaths(fields, {{"cellTemplate", &cellTemplate_}, {"rowTemplate", &rowTemplate_}, {"scroller", &scroller_}});
    columnCount = platform::readField(fields, "columnCount", columnCount);
    cellInterval = platform::readField(fields, "cellInterval", cellInterval);
    scrollOffset = platform::readField(fields, "scrollOffset", scrollOffset);
}

}  // namespace HeadScroll
