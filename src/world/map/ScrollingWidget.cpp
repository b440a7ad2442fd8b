/*
 * Gives a map tile its extent, its visibility test and its number, and forwards the number to the
 * tower section of a tower tile. ScrollScript asks CanScroll first, moves the tile and then calls
 * OnScroll. Everything about levels goes through GetTower, so on other tile types those calls have
 * no effect or return false or zero.
 */
#include "world/map/ScrollingWidget.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/SceneFields.h"
#include "platform/render/components/Camera.h"
#include "world/map/Tower.h"

namespace InfinityLevel {

void ScrollingWidget::ReadFields(const nlohmann::json& fields) {
    // A type outside 0 to 2 is ignored and the present one stays.
    const int32_t type = platform::readSceneField<int32_t>(fields, "widgetType", static_cast<int32_t>(widgetType));
    if (type >= 0 && type <= 2) widgetType = static_cast<WidgetType>(type);
    widgetIndex = platform::readSceneField(fields, "widgetIndex", widgetIndex);
}

void ScrollingWidget::Awake() {
    if (!collider) collider = GetComponent<BoxBounds>();
    if (!tower && widgetType == WidgetType::Tower) tower = gameObject()->GetComponentInChildren<InfinityLevel::Tower>(true);
}

// Looks the box up itself when collider is not set, so the size can be asked before Awake. Without
// a box it is zero.
platform::Vector3 ScrollingWidget::Size() const {
    const BoxBounds* box = collider ? collider.Get() : GetComponent<BoxBounds>();
    return box ? box->bounds().size : platform::Vector3{};
}

// Compares x and y only, and touching edges count as visible: a tile from 10 to 20 is still seen
// by a view ending at 10. A missing box or camera, or an inactive camera, gives false.
bool ScrollingWidget::IsVisibleInView(const platform::Camera* viewCamera) const {
    const BoxBounds* box = collider.Get();
    if (!viewCamera || !viewCamera->isActiveAndEnabled() || !box) return false;
    const Bounds bounds = box->bounds();
    const platform::Rect view = viewCamera->view().worldRect();
    const platform::Vector3 low = bounds.min();
    const platform::Vector3 high = bounds.max();
    return low.x <= view.xMax() && view.x <= high.x && low.y <= view.yMax() && view.y <= high.y;
}

// Tile numbers start at 1, so 4 may go down by 3 but 3 may not. The 64-bit sum cannot overflow.
bool ScrollingWidget::CanScroll(int32_t increment) const {
    return static_cast<int64_t>(widgetIndex) + increment > 0;
}

// On a number out of range it returns false and changes neither the tile nor its tower.
bool ScrollingWidget::OnScroll(int32_t increment) {
    const int64_t next = static_cast<int64_t>(widgetIndex) + increment;
    if (next <= 0 || next > std::numeric_limits<int32_t>::max()) return false;
    widgetIndex = static_cast<int32_t>(next);
    SetTowerIndex(widgetIndex);
    return true;
}

InfinityLevel::Tower* ScrollingWidget::GetTower() const {
    return widgetType == WidgetType::Tower ? tower.Get() : nullptr;
}

void ScrollingWidget::SetTowerIndex(int32_t index) {
    if (InfinityLevel::Tower* section = GetTower()) section->SetTowerIndex(index);
}

// Uses at least, not equal, because the top level may sit in the middle of a section: with 3
// bottom levels and 5 slots, section 3 ends at 18 and so reaches a maximum of 16.
bool ScrollingWidget::IsReachTopLevel(int32_t maxLevels) const {
    const InfinityLevel::Tower* section = GetTower();
    return section && section->MaxLevelId() >= maxLevels;
}

platform::Vector3 ScrollingWidget::GetTowerCloudPosition(int32_t maxLevels) const {
    const InfinityLevel::Tower* section = GetTower();
    if (!section) return {};
    const int32_t levels = section->LevelsOfTower();
    // In the same example section 3 starts at 3 + 5 x 2 + 1 = 14, so a maximum of 16 gives cloud
    // slot 2. The clamp keeps the slot inside the section, and its upper end stays at 0 when there
    // are no slots.
    const int32_t first = Tower::BottomTowerLevelEntryCount + levels * (section->towerIndex - 1) + 1;
    return section->GetCloudSlotPos(std::clamp(maxLevels - first, 0, std::max(levels - 1, 0)));
}

}  // namespace InfinityLevel
