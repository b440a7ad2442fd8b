#pragma once
// The controller of the town scene, which scripts hold and drive: it starts and stops town input,
// places, moves, hides and removes map items by id, looks up buildings, and moves, zooms and
// shakes the town camera with animated moves. While the town runs it turns one-finger drags into
// camera moves and two-finger changes (the mouse wheel on the desktop) into zoom, and keeps
// building clicks from firing when a touch was a drag or a pinch.

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "world/camera/CameraController.h"
#include "world/mapitems/MapItemFactory.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Building;

class MapItemBase;

class MainTown final : public platform::Component {
public:
    using Completion = std::function<void()>;

    // Most map items one town holds; a script placing more hears a warning instead.
    static constexpr std::size_t kMaxMapItems = 4096;
    // Map coordinates beyond this are refused as nonsense.
    static constexpr float kMaxMapCoordinate = 1.0e6f;

    void Show();
    void Hide();
    void Resume();
    void Suspend();
    bool IsStart() const { return isStart; }

    void SetMapObjectsClickable(bool clickable);
    void SetBuildingClickable(bool active);
    void SetMapItemClickable(bool clickable);
    void AddBuilding(Building* building);
    Building* FindBuildingById(int32_t buildingId) const;
    platform::Vector2 GetBuildingScreenPosition(int32_t buildingId) const;
    const std::vector<platform::ObjectRef<Building>>& Buildings() const { return buildings; }

    MapItemBase* PlaceMapItemAt(int32_t mapItemId, int32_t mapItemType, float mapX, float mapY);
    bool RemoveMapItem(int32_t mapItemId);
    MapItemBase* GetMapItem(int32_t mapItemId) const;
    void SetMapItemVisible(int32_t typeValue, bool visible);
    std::size_t mapItemCount() const { return mapItems.size(); }

    void MoveToBuilding(int32_t buildingId, float speed, Completion onComplete);
    void MoveToPosition(float posX, float posY, float speed, Completion onComplete, platform::Ease ease = platform::Ease::InOutCubic);
    void MoveToMapPosition(float posX, float posY, float duration, Completion onComplete,
                           platform::Ease ease = platform::Ease::InOutCubic);
    void LookAtBuilding(int32_t buildingId);
    void ZoomInFocusOnBuilding(int32_t buildingId, float duration, Completion onComplete);
    void ZoomOutFocusOnBuilding(int32_t buildingId, float duration, Completion onComplete);
    void Zoom(bool isZoomIn, float duration, platform::Vector3 lookAtPos, Completion onComplete);
    void RestoreToDefaultView(float duration, Completion onComplete);
    void Shake(Completion complete);

    platform::GameObject* MapActivationRoot() const { return mapActivationRoot.Get(); }
    platform::GameObject* MapItemsRoot() const { return mapItemsRoot.Get(); }
    const MainTownTemplates& Templates() const { return templates; }
    CameraController* cameraController() const { return cameraController_.Get(); }
    void SetCameraController(CameraController* controller) { cameraController_ = controller; }
    platform::GameObject* root() const { return root_.Get(); }
    void SetRoot(platform::GameObject* object) { root_ = object; }

    platform::Vector3 TranslateTownPositionToCameraPosition(float x, float y) const;
    // The touch handlers the town adds while it runs.
    void OnOneTouchBegin(platform::Vector2 position);
    void OnOneTouchMoved(platform::Vector2 position);
    void OnOneTouchEnded();
    void OnTwoTouchMoved(float distanceChange);
    void OnTwoTouchEnd();

    // Fields: "cameraController", "mapItemsRoot", "mapActivationRoot" (links), "templates"
    // ({"templateMist", "templateMapItem", "templateMapBox", "templateMapGas", "templateMapSkeleton"}).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetDragging(bool isDragging, bool disableBuildingPressState);
    void SetZoom(bool isZoom);
    bool IsOverUI() const;
    bool IsValid() const;
    bool IsPointerEnterBuilding() const;
    void AddTouchHandlers();
    void RemoveTouchHandlers();
    void TweenSize(bool isZoomIn, float to, float duration, platform::Vector3 lookAtPos, Completion onComplete);

    std::string cameraLink, itemsRootLink, activationLink;
    platform::ObjectRef<CameraController> cameraController_;
    platform::ObjectRef<platform::GameObject> root_;
    bool isStart = false;
    platform::Vector2 dragSartPosition;
    std::vector<platform::ObjectRef<Building>> buildings;
    std::map<int32_t, platform::ObjectRef<MapItemBase>> mapItems;
    platform::ObjectRef<platform::GameObject> mapItemsRoot;
    platform::ObjectRef<platform::GameObject> mapActivationRoot;
    MainTownTemplates templates;
    std::shared_ptr<platform::Tween> movetween;
    bool warnedFull = false;
    bool shown = false;
};
