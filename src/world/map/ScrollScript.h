#pragma once
// The endless tower map: takes the player's vertical drag (and, on the desktop, the mouse
// wheel) for the scroll camera and keeps each layer's few tiles around its camera, moving a tile
// that left the view to the other end of its layer (at most one a layer a frame) and renumbering
// it. Scripts set the highest level, scroll the map to a level, switch input off and on, and
// hear when the top level comes into the map or leaves it and when the map scrolls.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "world/map/InfinityLevelConfig.h"
#include "world/map/MapEvent.h"
#include "world/map/RenderCamera.h"

namespace platform {
class Camera;
class WorldRaycaster;
}  // namespace platform

namespace InfinityLevel {

enum class ScrollDirection : int32_t { None = 0, Up = 1, Down = 2 };

class ScrollScript : public platform::Component {
public:
    // The most levels a map holds: far above, world positions lose the precision scrolling needs.
    static constexpr int32_t kMaxLevels = 100000;
    // Screen pixels of drag one wheel notch stands for.
    static constexpr float kWheelPixels = 80.0f;

    std::vector<platform::ObjectRef<RenderCamera>> renderCameras;
    platform::ObjectRef<RenderCamera> scrollCamera;
    platform::ObjectRef<InfinityLevelConfig> levelConfig;
    ScrollDirection direction = ScrollDirection::Up;
    int32_t maxLevelsOfInifinity = 0;
    bool isReachTopLevel = false;
    MapEvent<> OnScrollReachTopLevel, OnScrollLeaveTopLevel, OnScrolling;
    bool isSuspend = true;
    platform::ObjectRef<platform::WorldRaycaster> raycaster;

    void InitLevelData(int32_t maxLevels);
    void SetScrollPositionToLevel(int32_t targetLevelId);
    void StopScrolling();
    void StartScrolling();
    platform::Camera* ScrollCamera() const;

    // Fields: "renderCameras" (paths below the map's root), "scrollCamera" (path).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ReadInput(RenderCamera& camera);
    void UpdateScrollingWidgets(RenderCamera& camera);
    void ScrollWidget(InfinityLevelConfig::WidgetList& list, ScrollDirection scroll, RenderLayerType layer);
    // ScrollWidget upward count times; whole rounds of the layer are renumbered at once (the same
    // end state as one tile at a time), so a far jump costs a few tile moves.
    void ScrollWidgetUp(InfinityLevelConfig::WidgetList& list, RenderLayerType layer, int64_t count);
    void ReachTopLevel(ScrollingWidget& top);
    void LeaveTopLevel();

    std::vector<std::string> cameraPaths_;
    std::string scrollCameraPath_;
    platform::ObjectRef<RenderCamera> subscribed_;
    int32_t movingId_ = 0;
};

}  // namespace InfinityLevel
