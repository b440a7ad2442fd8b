#pragma once
// One section of the tower map: a fixed number of level slots, each holding a level button
// copied from a template at start, and a cloud slot per level for the top cloud. Section k holds
// the levels B + L x (k - 1) + 1 to B + L x k, B being the levels below the first section and L
// the slots of a section. The map renumbers sections as it recycles them; the buttons take their
// levels from scripts, which hear of every renumbering.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "world/map/MapEvent.h"

namespace platform {
class RendererComponent;
class SkeletonAnimation;
}  // namespace platform

namespace InfinityLevel {

class LevelEntry;

class Tower : public platform::Component {
public:
    static constexpr int32_t TowerSortingOrderBase = 5;
    // Levels below the first section, for every tower.
    static int32_t BottomTowerLevelEntryCount;

    std::string TemplateLevelEntry;  // the name of the button's object template
    platform::ObjectRef<platform::SkeletonAnimation> animation;
    platform::ObjectRef<platform::RendererComponent> renderer;
    std::vector<platform::ObjectRef<platform::GameObject>> levelSlots;
    std::vector<platform::ObjectRef<platform::GameObject>> cloudSlots;
    std::vector<platform::ObjectRef<LevelEntry>> levels;
    int32_t towerIndex = 0;
    MapEvent<float> OnTowerIndexChange;

    void SetTowerIndex(int32_t index);
    LevelEntry* GetLevelEntry(int32_t levelId) const;
    platform::Vector3 GetCloudSlotPos(int32_t cloudSlotIndex) const;
    int32_t LevelsOfTower() const { return static_cast<int32_t>(levelSlots.size()); }
    int32_t MaxLevelId() const { return BottomTowerLevelEntryCount + LevelsOfTower() * towerIndex; }
    int32_t TowerIndex() const { return towerIndex; }
    std::vector<LevelEntry*> LevelEntries() const;

    // Fields: "TemplateLevelEntry" (template name), "renderer" (path below the tower, when the
    // drawing is not a skeletal animation). The slots are the children of "levelSlots" and of
    // "cloudSlots", lowest first.
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override { OnTowerIndexChange.Clear(); }

private:
    void CreateButtons();

    std::string rendererPath_;
};

}  // namespace InfinityLevel
