/*
 * Shows one relic-treasure row by choosing among three items: a main card looked up from the cell
 * itself and two line items looked up from the list. OnUpdate resolves these, lets ShowRowItem
 * pick by the record's cellType, sizes and fills the pick, then tells the control's handler.
 */
#include "ui/lists/relic/RelicTreasureCell.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneFields.h"
#include "ui/SceneRef.h"
#include "ui/lists/RowItems.h"
#include "ui/lists/relic/RelicTreasureItem.h"
#include "ui/lists/relic/RelicTreasureMainCell.h"
#include "ui/lists/relic/RelicTreasureScrollControl.h"

namespace RelicTreasureSrcoll {

void RelicTreasureCell::Awake() {
    relicTreasureMainCell = FindSceneComponent<RelicTreasureMainCell>(*this, mainPath_);
}

// Runs on every update but looks up only what is still unset. The line items are searched from the
// list, so cells with the same paths share one of each.
void RelicTreasureCell::FindShared() {
    platform::SizedCellList* owner = list();
    if (!owner) return;
    if (!relicTreasureScrollControl) relicTreasureScrollControl = owner->GetComponent<RelicTreasureScrollControl>();
    if (!relicTreasureRewardLineCell && !rewardLinePath_.empty())
        relicTreasureRewardLineCell = FindSceneComponent<RelicTreasureRewardLineCell>(*owner, rewardLinePath_);
    if (!relicTreasureJoinLineCell && !joinLinePath_.empty())
        relicTreasureJoinLineCell = FindSceneComponent<RelicTreasureJoinLineCell>(*owner, joinLinePath_);
    if (RelicTreasureMainCell* main = relicTreasureMainCell.Get(); main && !main->scrollControl) {
        main->scrollControl = relicTreasureScrollControl;
    }
}

void RelicTreasureCell::OnUpdate() {
    FindShared();
    const auto* record = std::any_cast<RelicTreasureCellData>(&payload());
    // A payload that isn't a RelicTreasureCellData counts as type 0, and the item is then given a
    // null record.
    const int32_t type = record ? record->cellType : 0;
    RelicTreasureItem* item = ShowRowItem<RelicTreasureItem>(*this, type, relicTreasureMainCell.Get(), relicTreasureRewardLineCell.Get(),
                                                             relicTreasureJoinLineCell.Get(), cellitem.Get());
    if (!item) return;
    SetCellHeight(item->height());
    // Stored before the handler runs, so a script reading cellitem there gets the current item;
    // the next update passes it to ShowRowItem as the previous one.
    cellitem = item;
    item->UpdataCardData(record);
    if (RelicTreasureScrollControl* control = relicTreasureScrollControl.Get(); control && control->OnCellUpdate) {
        control->OnCellUpdate(this);
    }
}

// The item may be a line shared through the list, so disabling the cell has to hide it explicitly.
void RelicTreasureCell::OnDisable() {
    if (RelicTreasureItem* item = cellitem.Get()) item->gameObject()->SetActive(false);
}

void RelicTreasureCell::ReadFields(const nlohmann::json& fields) {
    SizedCell::ReadFields(fields);
    mainPath_ = platform::readSceneField(fields, "relicTreasureMainCell", mainPath_);
    rewardLinePath_ = platform::readSceneField(fields, "relicTreasureRewardLineCell", rewardLinePath_);
    joinLinePath_ = platform::readSceneField(fields, "relicTreasureJoinLineCell", joinLinePath_);
}

}  // namespace RelicTreasureSrcoll
