#pragma once

#include "platform/ui/events/UIAction.h"
#include "platform/ui/lists/VerticalRecyclingList.h"

#include <any>
#include <deque>
#include <vector>

namespace platform {

class RecyclingListView;

// The contract of an item of the item-recycling list: it receives its record when bound and is
// told to hide when it leaves its row.
class RecyclingListItem : public Component {
public:
    virtual void UpdateItemData(const std::any& data) = 0;
    virtual void Hide() {}
    int32_t itemIndex() const { return itemIndex_; }

private:
    friend class RecyclingListView;
    int32_t itemIndex_ = -1;
};

// Beside an item: reports that the item's rectangle changed height, so the list lays out again.
class ItemSizeBinder : public Component {
public:
    void ReportSizeChanged();
};

// A list of records shown through a pool of items; each row is as tall as its item's
// rectangle after the item received its record (the default item height until then).
class RecyclingListView : public VerticalRecyclingList {
public:
    // The scroll position after every change of it.
    UIAction<float> onScroll;
    float defaultItemHeight = 100.0f;

    void Clear();
    void SetItems(std::vector<std::any> records);
    void Insert(int32_t index, std::any record);
    void Remove(int32_t index);
    void Set(int32_t index, std::any record);
    const std::any& Get(int32_t index) const { return records_.at(static_cast<size_t>(index)); }
    int32_t count() const { return static_cast<int32_t>(records_.size()); }

    // Moves so that the item is at the top of the view.
    void ScrollToIndex(int32_t index) { UpdateContentNow(); SetScrollPosition(ScrollPositionOf(index)); }
    // Measures a bound item's height again (its size binder calls it).
    void ItemSizeChanged(GameObject& item);

protected:
    int32_t RowCount() const override { return count(); }
    float RowHeight(int32_t index) const override { return heights_[static_cast<size_t>(index)]; }
    bool CellsTakeRowHeight() const override { return false; }
    void Bind(GameObject& cell, int32_t index) override;
    void Unbind(GameObject& cell) override;
    void Moved(GameObject& cell, int32_t index) override;
    void LateUpdate() override;

private:
    // Double-ended: a chat adds its newest record at the front.
    std::deque<std::any> records_;
    std::deque<float> heights_;
    float reportedScroll_ = 0.0f;
};

}  // namespace platform
