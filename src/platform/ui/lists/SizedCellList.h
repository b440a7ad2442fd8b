#pragma once

#include "platform/ui/lists/VerticalRecyclingList.h"

#include <any>
#include <functional>
#include <vector>

namespace platform {

class SizedCellList;

// The base of a sized-cell list's cells: the row it is bound to (data index, size, payload).
// OnUpdate runs each time the list binds it to a row; the cell may change its row's height there.
class SizedCell : public Component {
public:
    int32_t dataIndex() const { return dataIndex_; }
    Vector2 cellSize() const { return cellSize_; }
    const std::any& payload() const;
    SizedCellList* list() const { return list_.Get(); }
    void SetCellHeight(float height);

    virtual void OnUpdate() {}

private:
    friend class SizedCellList;
    int32_t dataIndex_ = -1;
    Vector2 cellSize_;
    ObjectRef<SizedCellList> list_;
};

// A list of rows that each carry their own width, height and payload, shown through a pool of
// cells (the cell template's copies with a SizedCell component).
class SizedCellList : public VerticalRecyclingList {
public:
    struct Row {
        float width = 0.0f;
        float height = 0.0f;
        std::any payload;
    };

    // Appends a row; answers its data index (count - 1).
    int32_t AddRow(float width, float height, std::any payload);
    int32_t rowCount() const { return static_cast<int32_t>(rows_.size()); }
    const Row& RowAt(int32_t index) const { return rows_.at(static_cast<size_t>(index)); }
    // Replaces a row's payload and binds its cell again; an index outside the rows changes nothing.
    void UpdateRow(int32_t index, std::any payload);
    void SetRowHeight(int32_t index, float height);
    void ClearRows();

    // The cell bound to a data index, or null.
    SizedCell* CellAt(int32_t index) const;
    std::vector<SizedCell*> Cells() const;

    // Lays out and binds again; onComplete runs once, when the refresh is done.
    void Refresh(std::function<void()> onComplete = {});
    // Scrolls so the row is at the top of the view (as far as the content allows).
    void SnapTo(int32_t index, float duration, Ease ease = kScrollEase);
    void SnapToLast(float duration, Ease ease = kScrollEase) { SnapTo(rowCount() - 1, duration, ease); }

protected:
    int32_t RowCount() const override { return rowCount(); }
    float RowHeight(int32_t index) const override { return rows_[static_cast<size_t>(index)].height; }
    float RowWidth(int32_t index) const override;
    void Bind(GameObject& cell, int32_t index) override;
    void Unbind(GameObject& cell) override;

private:
    std::vector<Row> rows_;
};

}  // namespace platform
