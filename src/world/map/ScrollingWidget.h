#pragma once
// One recyclable tile of a map layer. Its box is its extent; the map moves a tile that left the
// view to the other end of its layer and renumbers it, and a tower tile passes its new number to
// its tower section.

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "world/map/BoxBounds.h"

namespace platform {
class Camera;
}

namespace InfinityLevel {

class Tower;

enum class WidgetType : int32_t { Backgroud = 0, Cloud = 1, Tower = 2 };

class ScrollingWidget : public platform::Component {
public:
    platform::ObjectRef<BoxBounds> collider;
    WidgetType widgetType = WidgetType::Tower;
    platform::ObjectRef<InfinityLevel::Tower> tower;
    int32_t widgetIndex = -1;

    platform::Vector3 Size() const;
    float Height() const { return Size().y; }

    bool IsVisibleInView(const platform::Camera* viewCamera) const;
    bool CanScroll(int32_t increment) const;
    bool OnScroll(int32_t increment);
    bool IsReachTopLevel(int32_t maxLevels) const;
    platform::Vector3 GetTowerCloudPosition(int32_t maxLevels) const;
    InfinityLevel::Tower* GetTower() const;
    void SetTowerIndex(int32_t index);

    // Fields: "widgetType" (its integer value), "widgetIndex".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    // Takes the box from the tile and, for a tower tile, the tower from the tile or its children.
    void Awake() override;
    void Start() override { SetTowerIndex(widgetIndex); }
};

}  // namespace InfinityLevel
