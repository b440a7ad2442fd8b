#pragma once
// The avatar grid: head icons three to a row, the current choice highlighted, locked avatars
// tinted and marked; taps go back to scripts through the shared context.

#include "platform/ui/lists/PositionScrollView.h"
#include "ui/lists/head/HeadItemData.h"

#include <functional>
#include <string>
#include <vector>

namespace HeadScroll {

class HeadGridViewContext : public platform::ScrollViewContext {
public:
    int32_t SelectedHeadId = 0;
    std::string HeadIconNamePrefix;
    // (avatar id, locked)
    std::function<void(int32_t, bool)> OnSelect;
};

// A row of the grid; its cells are HeadItemCell copies.
class HeadItemRow : public platform::ScrollViewCell {};

class HeadGridView : public platform::GridScrollView {
public:
    HeadGridView();
    HeadGridView(const HeadGridView& other);

    int32_t ColumnCount() const { return columnCount; }
    platform::GameObject* CellTemplate() const;
    platform::GameObject* RowTemplate() const;
    HeadGridViewContext& headContext() const { return *headContext_; }

    // Stores the prefix and the selected id in the context, then shows the avatars.
    void InitScrollView(int32_t selectedHeadId, const std::string& iconNamePrefix, const std::vector<HeadItemData>& items);
    // Centres the item, over duration seconds, easing in and out (scripts call it ScrollTo).
    void ScrollToItem(int32_t itemIndex, float duration) {
        ScrollTo(itemIndex, duration, 0.5f, {}, platform::Ease::InOutQuint);
    }
    void RefreshView() { Refresh(); }
    void SetOnHeadSelectListener(std::function<void(int32_t, bool)> listener) { headContext_->OnSelect = std::move(listener); }

    // Fields: "cellTemplate", "rowTemplate", "scroller" (paths below the view), "columnCount",
    // "cellInterval" (the share of the view one row takes), "scrollOffset".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void PlaceCell(platform::ScrollViewCell& row, float position) override;

private:
    std::shared_ptr<HeadGridViewContext> headContext_;
    std::string cellTemplate_;
    std::string rowTemplate_;
    std::string scroller_;
};

}  // namespace HeadScroll
