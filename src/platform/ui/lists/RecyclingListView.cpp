/*
 * Holds records and row heights in two parallel deques and leaves pooling and placement to the
 * base list. Each edit changes both deques before it notifies the base, which reads them through
 * RowCount and RowHeight. Binding hands an item its record and then measures it, and a height that
 * differs is stored and reported so that the rows are laid out again.
 */
#include "platform/ui/lists/RecyclingListView.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void ItemSizeBinder::ReportSizeChanged() {
    // The search starts at the parent and stops at the nearest list, so with nested lists only the
    // inner one is told.
    for (GameObject* o = gameObject()->parent(); o; o = o->parent()) {
        if (auto* list = o->GetComponent<RecyclingListView>()) {
            list->ItemSizeChanged(*gameObject());
            return;
        }
    }
}

void RecyclingListView::Clear() {
    records_.clear();
    heights_.clear();
    SetDirty();
}

void RecyclingListView::SetItems(std::vector<std::any> records) {
    records_.assign(std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
    heights_.assign(records_.size(), defaultItemHeight);
    RebindAll();
}

void RecyclingListView::Insert(int32_t index, std::any record) {
    // An index equal to the count is allowed and appends; anything beyond is ignored.
    if (index < 0 || index > count()) {
        return;
    }
    records_.insert(records_.begin() + index, std::move(record));
    heights_.insert(heights_.begin() + index, defaultItemHeight);
    RowsInserted(index, 1);
}

void RecyclingListView::Remove(int32_t index) {
    if (index < 0 || index >= count()) {
        return;
    }
    records_.erase(records_.begin() + index);
    heights_.erase(heights_.begin() + index);
    RowsRemoved(index, 1);
}

void RecyclingListView::Set(int32_t index, std::any record) {
    if (index < 0 || index >= count()) {
        return;
    }
    records_[static_cast<size_t>(index)] = std::move(record);
    Rebind(index);
}

void RecyclingListView::ItemSizeChanged(GameObject& item) {
    const auto* listed = item.GetComponent<RecyclingListItem>();
    // An unbound item has index -1 and owns no row, so its size is ignored.
    if (!listed || listed->itemIndex_ < 0 || listed->itemIndex_ >= count()) {
        return;
    }
    const float height = RectOf(item).size().y;
    float& stored = heights_[static_cast<size_t>(listed->itemIndex_)];
    // Only a real change triggers a new layout, so repeated reports of one height cost nothing
    // more.
    if (height != stored) {
        stored = height;
        RowHeightChanged(listed->itemIndex_);
    }
}

void RecyclingListView::Bind(GameObject& object, int32_t index) {
    auto* item = object.GetComponent<RecyclingListItem>();
    if (!item) {
        return;
    }
    // The index is set before the record is handed over, so an item that reports its size during
    // the update reaches the right row.
    item->itemIndex_ = index;
    item->UpdateItemData(records_[static_cast<size_t>(index)]);
    ItemSizeChanged(object);
}

void RecyclingListView::Moved(GameObject& object, int32_t index) {
    if (auto* item = object.GetComponent<RecyclingListItem>()) {
        // The record stays the same and only its row number shifts, so the item is not updated
        // again.
        item->itemIndex_ = index;
    }
}

void RecyclingListView::Unbind(GameObject& object) {
    if (auto* item = object.GetComponent<RecyclingListItem>()) {
        item->Hide();
        item->itemIndex_ = -1;
    }
}

void RecyclingListView::LateUpdate() {
    // Comparing after the base update catches movement made in it and reports several changes in a
    // frame as one.
    VerticalRecyclingList::LateUpdate();
    if (scrollPosition() != reportedScroll_) {
        reportedScroll_ = scrollPosition();
        onScroll.Invoke(reportedScroll_);
    }
}

}  // namespace platform
