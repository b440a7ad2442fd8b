/*
 * Ties the town's camera, buildings and map items together. Awake resolves the linked objects;
 * Resume then connects the touch events and makes objects clickable until Suspend undoes both.
 * While resumed, one-finger events become camera drags and two-finger events become zooms, and
 * both can clear the pressed state of buildings. Scripted moves and zooms run as tweens on the
 * same CameraController and report through a completion callback, which is called at once when the
 * building asked for is unknown.
 */
#include "world/town/MainTown.h"

#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/render/components/Camera.h"
#include "platform/tween/EngineTweens.h"
#include "platform/ui/events/EventSystem.h"
#include "world/SceneLinks.h"
#include "world/camera/CameraController.h"
#include "world/mapitems/MapItemBase.h"
#include "world/touch/TouchManager.h"
#include "world/town/Building.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using platform::Vector2;
using platform::Vector3;

// Tags of the town's touch handlers, so exactly these come out again.
const char kOneBegin = 0, kOneMoved = 0, kOneEnded = 0, kTwoMoved = 0, kTwoEnd = 0;

// Compares the squared length, so anything shorter than 0.00001 counts as zero; for the drag start
// that means no drag is under way.
bool IsZero(Vector2 v) {
    return v.x * v.x + v.y * v.y < 1e-10f;
}

void Call(const MainTown::Completion& complete) {
    if (complete) complete();
}

// NaN, infinity and negative values become 0, so the tween takes no time; 0.5 passes unchanged.
float SafeDuration(float duration) {
    return std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
}

}  // namespace

void MainTown::ReadFields(const nlohmann::json& fields) {
    cameraLink = world::ReadLink(fields, "cameraController", cameraLink);
    itemsRootLink = world::ReadLink(fields, "mapItemsRoot", itemsRootLink);
    activationLink = world::ReadLink(fields, "mapActivationRoot", activationLink);
    // Each template keeps its present value when its key is absent, so a partial object overrides
    // just what it names.
    if (const auto it = fields.find("templates"); it != fields.end() && it->is_object()) {
        templates.templateMist = it->value("templateMist", templates.templateMist);
        templates.templateMapItem = it->value("templateMapItem", templates.templateMapItem);
        templates.templateMapBox = it->value("templateMapBox", templates.templateMapBox);
        templates.templateMapGas = it->value("templateMapGas", templates.templateMapGas);
        templates.templateMapSkeleton = it->value("templateMapSkeleton", templates.templateMapSkeleton);
    }
}

void MainTown::Awake() {
    root_ = gameObject();
    if (auto* object = world::ResolveLink(*gameObject(), cameraLink)) cameraController_ = object->GetComponent<CameraController>();
    mapItemsRoot = world::ResolveLink(*gameObject(), itemsRootLink);
    if (!mapItemsRoot) mapItemsRoot = gameObject();
    mapActivationRoot = world::ResolveLink(*gameObject(), activationLink);
    if (platform::GameObject* list = gameObject()->FindChild("buildings"))
        for (Building* building : list->GetComponentsInChildren<Building>()) buildings.emplace_back(building);
}

// The town starts hidden and suspended, unless a script showed or resumed it between loading
// the scene and this first frame.
void MainTown::Start() {
    if (auto* controller = cameraController()) {
        if (auto* camera = controller->camera(); camera && !shown) camera->SetEnabled(false);
        if (!isStart) controller->SuspendCamera();
    }
}

// The shown flag changes only when there is a camera to switch, so a Show without one leaves Start
// free to hide the town.
void MainTown::Show() {
    if (auto* controller = cameraController())
        if (auto* camera = controller->camera()) {
            camera->SetEnabled(true);
            shown = true;
        }
}

void MainTown::Hide() {
    if (auto* controller = cameraController())
        if (auto* camera = controller->camera()) {
            camera->SetEnabled(false);
            shown = false;
        }
}

void MainTown::AddTouchHandlers() {
    TouchManager* touch = TouchManager::GetInstance();
    if (!touch) return;
    // The handlers hold a weak reference, so an event raised after the town is gone finds null and
    // does nothing.
    platform::ObjectRef<MainTown> self(this);
    auto town = [self] { return self.Get(); };
    touch->TwoTouchMovedHandler.Add([town](Vector2, float d) { if (auto* t = town()) t->OnTwoTouchMoved(d); }, {this, &kTwoMoved});
    touch->TwoTouchEndHandler.Add([town](Vector2, float) { if (auto* t = town()) t->OnTwoTouchEnd(); }, {this, &kTwoEnd});
    touch->OneTouchBeginHandler.Add([town](Vector2 p, float) { if (auto* t = town()) t->OnOneTouchBegin(p); }, {this, &kOneBegin});
    touch->OneTouchMovedHandler.Add([town](Vector2 p, float) { if (auto* t = town()) t->OnOneTouchMoved(p); }, {this, &kOneMoved});
    touch->OneTouchEndedHandler.Add([town](Vector2, float) { if (auto* t = town()) t->OnOneTouchEnded(); }, {this, &kOneEnded});
}

void MainTown::RemoveTouchHandlers() {
    TouchManager* touch = TouchManager::GetInstance();
    if (!touch) return;
    touch->TwoTouchMovedHandler.Remove({this, &kTwoMoved});
    touch->TwoTouchEndHandler.Remove({this, &kTwoEnd});
    touch->OneTouchBeginHandler.Remove({this, &kOneBegin});
    touch->OneTouchMovedHandler.Remove({this, &kOneMoved});
    touch->OneTouchEndedHandler.Remove({this, &kOneEnded});
}

void MainTown::Resume() {
    CameraController* controller = cameraController();
    // A second Resume would register the handlers twice while Suspend takes out one set, so
    // isStart stops it.
    if (isStart || !controller) return;
    AddTouchHandlers();
    SetMapObjectsClickable(true);
    GameApp::SetMultiTouchEnable(true);
    controller->ResumeCamera();
    isStart = true;
}

void MainTown::Suspend() {
    // Runs even when the town is not started, so clickability goes off in either case; the rest
    // undoes Resume and is skipped if there is nothing to undo.
    SetMapObjectsClickable(false);
    if (!isStart) return;
    RemoveTouchHandlers();
    GameApp::SetMultiTouchEnable(false);
    if (auto* controller = cameraController()) controller->SuspendCamera();
    isStart = false;
}

void MainTown::OnDestroy() {
    // Takes the touch handlers out while the town is still whole. Buildings and items are held by
    // weak reference and may outlive it, so their click listeners go next.
    Suspend();
    for (const auto& ref : buildings)
        if (auto* building = ref.Get()) building->RemoveClickListener();
    for (const auto& [id, ref] : mapItems)
        if (auto* item = ref.Get()) item->RemoveClickListener();
    if (movetween) movetween->kill();
}

void MainTown::SetMapObjectsClickable(bool clickable) {
    SetBuildingClickable(clickable);
    SetMapItemClickable(clickable);
}

void MainTown::SetBuildingClickable(bool active) {
    for (const auto& ref : buildings)
        if (auto* building = ref.Get()) building->SetClickable(active);
}

void MainTown::SetMapItemClickable(bool clickable) {
    for (const auto& [id, ref] : mapItems) {
        MapItemBase* item = ref.Get();
        // Items of other types keep their clickability, on suspend as well.
        if (item && (item->ItemType() == MapItemType::collectable || item->ItemType() == MapItemType::box)) item->SetClickable(clickable);
    }
}

void MainTown::AddBuilding(Building* building) {
    if (!building || FindBuildingById(building->id)) return;
    buildings.emplace_back(building);
}

Building* MainTown::FindBuildingById(int32_t buildingId) const {
    // A destroyed building reads as null and is passed over, which frees its id for AddBuilding.
    for (const auto& ref : buildings)
        if (Building* building = ref.Get(); building && building->id == buildingId) return building;
    return nullptr;
}

Vector2 MainTown::GetBuildingScreenPosition(int32_t buildingId) const {
    const Building* building = FindBuildingById(buildingId);
    const CameraController* controller = cameraController();
    const platform::Camera* camera = controller ? controller->camera() : nullptr;
    if (!building || !camera) return {};
    return camera->WorldToScreenPoint(building->GetPosition()).xy();
}

MapItemBase* MainTown::PlaceMapItemAt(int32_t mapItemId, int32_t mapItemType, float mapX, float mapY) {
    // NaN needs its own test, because NaN > kMaxMapCoordinate is false and would pass the range
    // check.
    if (!std::isfinite(mapX) || !std::isfinite(mapY) || std::fabs(mapX) > kMaxMapCoordinate || std::fabs(mapY) > kMaxMapCoordinate) {
        Log::LogWarning("map item " + std::to_string(mapItemId) + " not placed: position (" + std::to_string(mapX) + ", " +
                        std::to_string(mapY) + ") is off the map");
        return nullptr;
    }
    platform::GameObject* parent = mapItemsRoot.Get();
    const float z = parent ? parent->transform().position().z : 0.0f;
    // An id already on the map is moved and given the new type, so placing it twice does not
    // create a second item.
    if (MapItemBase* existing = GetMapItem(mapItemId)) {
        existing->SetPosition({mapX, mapY, z});
        existing->SetItemType(static_cast<MapItemType>(mapItemType));
        return existing;
    }
    // An id whose item was destroyed is still a key here although GetMapItem gives null for it. It
    // may be refilled when the map is full, since the size does not grow.
    if (mapItems.size() >= kMaxMapItems && mapItems.count(mapItemId) == 0) {
        if (!warnedFull) Log::LogWarning("the town holds " + std::to_string(kMaxMapItems) + " map items; no more are placed");
        warnedFull = true;
        return nullptr;
    }
    MapItemBase* item = MapItemFactory::Create(mapItemId, mapItemType, templates, parent);
    if (!item) return nullptr;
    item->SetPosition({mapX, mapY, z});
    mapItems[mapItemId] = item;
    return item;
}

bool MainTown::RemoveMapItem(int32_t mapItemId) {
    const auto it = mapItems.find(mapItemId);
    if (it == mapItems.end()) return false;
    MapItemBase* item = it->second.Get();
    // Erased before Destroy, so lookups stop finding the item even if its destruction is delayed.
    // An entry whose item is already gone is dropped too, but reports false.
    mapItems.erase(it);
    if (!item) return false;
    platform::Object::Destroy(item->gameObject());
    return true;
}

MapItemBase* MainTown::GetMapItem(int32_t mapItemId) const {
    const auto it = mapItems.find(mapItemId);
    return it == mapItems.end() ? nullptr : it->second.Get();
}

void MainTown::SetMapItemVisible(int32_t typeValue, bool visible) {
    for (const auto& [id, ref] : mapItems)
        if (MapItemBase* item = ref.Get(); item && static_cast<int32_t>(item->ItemType()) == typeValue) item->SetVisible(visible);
}

// Keeps the camera's own depth, so a move in x and y does not change its z.
Vector3 MainTown::TranslateTownPositionToCameraPosition(float x, float y) const {
    const CameraController* controller = cameraController();
    return {x, y, controller ? controller->GetPosition().z : 0.0f};
}

void MainTown::MoveToBuilding(int32_t buildingId, float speed, Completion onComplete) {
    const Building* building = FindBuildingById(buildingId);
    // An unknown building counts as a move finished at once, so a caller waiting for the
    // completion goes on.
    if (!building) {
        Call(onComplete);
        return;
    }
    const Vector3 target = building->GetPosition();
    MoveToPosition(target.x, target.y, speed, std::move(onComplete), platform::Ease::InOutCubic);
}

void MainTown::MoveToPosition(float posX, float posY, float speed, Completion onComplete, platform::Ease ease) {
    const CameraController* controller = cameraController();
    if (!controller) {
        Call(onComplete);
        return;
    }
    const Vector3 from = controller->GetPosition();
    // Depth is left out of the distance, as the move keeps it. From (0, 0) to (30, 40) at speed 25
    // the distance is 50 and the duration 2.
    const float dx = posX - from.x, dy = posY - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Without a speed the move cannot be timed: it is made at once.
    float duration = 0.0f;
    if (std::isfinite(speed) && speed > 0.0f) duration = distance / speed;
    else Log::LogWarning("town camera move at speed " + std::to_string(speed) + " made at once");
    MoveToMapPosition(posX, posY, duration, std::move(onComplete), ease);
}

void MainTown::MoveToMapPosition(float posX, float posY, float duration, Completion onComplete, platform::Ease ease) {
    CameraController* controller = cameraController();
    // A target that is not finite must not reach the camera; the completion still runs, and a move
    // already under way goes on.
    if (!controller || !std::isfinite(posX) || !std::isfinite(posY)) {
        Call(onComplete);
        return;
    }
    // Two moves would both set the camera's position, so the running one is ended before the next
    // starts.
    if (movetween && movetween->isActive() && !movetween->isComplete()) movetween->kill(true);
    movetween.reset();
    platform::ObjectRef<CameraController> camera(controller);
    platform::ObjectRef<MainTown> self(this);
    auto tween = platform::tweenManagerOf(engine()).to<Vector3>(
        [camera] { return camera ? camera->GetPosition() : Vector3{}; },
        [camera](const Vector3& p) {
            if (auto* c = camera.Get()) c->LookAt(p, false);
        },
        TranslateTownPositionToCameraPosition(posX, posY), SafeDuration(duration));
    tween->setEase(ease).setTarget(this, platform::aliveWhile(*this));
    // A shared pointer captured in the tween's own callback would keep the tween alive in a cycle.
    std::weak_ptr<platform::Tween> weak = tween;
    tween->onComplete([self, weak, onComplete] {
        // The field is cleared only if it still holds this tween, so a late completion cannot drop
        // a newer move. This comes before the completion so that a follow-up move started there
        // finds the field empty.
        if (MainTown* town = self.Get(); town && town->movetween == weak.lock()) town->movetween.reset();
        Call(onComplete);
    });
    movetween = tween;
}

void MainTown::LookAtBuilding(int32_t buildingId) {
    const Building* building = FindBuildingById(buildingId);
    if (auto* controller = cameraController(); building && controller) controller->LookAt(building->GetPosition(), false);
}

void MainTown::ZoomInFocusOnBuilding(int32_t buildingId, float duration, Completion onComplete) {
    const Building* building = FindBuildingById(buildingId);
    if (!building) {
        Call(onComplete);
        return;
    }
    Zoom(true, duration, building->GetPosition(), std::move(onComplete));
}

void MainTown::ZoomOutFocusOnBuilding(int32_t buildingId, float duration, Completion onComplete) {
    const Building* building = FindBuildingById(buildingId);
    if (!building) {
        Call(onComplete);
        return;
    }
    Zoom(false, duration, building->GetPosition(), std::move(onComplete));
}

// Starts from the present size, so a zoom begun halfway continues without a jump. The tween is not
// stored in movetween, so moves neither stop nor replace it.
void MainTown::TweenSize(bool isZoomIn, float to, float duration, Vector3 lookAtPos, Completion onComplete) {
    CameraController* controller = cameraController();
    if (!controller) {
        Call(onComplete);
        return;
    }
    platform::ObjectRef<CameraController> camera(controller);
    auto tween = platform::tweenManagerOf(engine()).value(controller->GetCurrentOrthographicSize(), to, SafeDuration(duration),
                                                          [camera, isZoomIn, lookAtPos](float value) {
                                                              if (auto* c = camera.Get()) c->ZoomAndLook(isZoomIn, value, lookAtPos);
                                                          });
    tween->setTarget(this, platform::aliveWhile(*this));
    tween->onComplete([onComplete] { Call(onComplete); });
}

void MainTown::Zoom(bool isZoomIn, float duration, Vector3 lookAtPos, Completion onComplete) {
    const CameraController* controller = cameraController();
    if (!controller) {
        Call(onComplete);
        return;
    }
    // A smaller orthographic size shows less of the town and so looks closer, hence the minimum
    // for zooming in.
    TweenSize(isZoomIn, isZoomIn ? controller->MinCameraSize() : controller->DefaultCameraSize(), duration, lookAtPos,
              std::move(onComplete));
}

void MainTown::RestoreToDefaultView(float duration, Completion onComplete) {
    const CameraController* controller = cameraController();
    if (!controller) return;
    const float size = controller->GetCurrentOrthographicSize();
    const float target = controller->DefaultCameraSize();
    if (platform::Approximately(size, target)) {
        Call(onComplete);
        return;
    }
    // The direction follows from the sizes: at size 8 with a default of 5 the view must shrink,
    // which is zooming in; at size 3 it is zooming out.
    TweenSize(size > target, target, duration, {}, std::move(onComplete));
}

void MainTown::Shake(Completion complete) {
    if (auto* controller = cameraController()) controller->StartShake(std::move(complete));
}

bool MainTown::IsPointerEnterBuilding() const {
    for (const auto& ref : buildings)
        if (const Building* building = ref.Get(); building && building->isPointerEnter()) return true;
    return false;
}

bool MainTown::IsOverUI() const {
    const platform::EventSystem* events = platform::EventSystem::current();
    // Buildings receive pointer events through the event system too, so a pointer on one also
    // counts as over an object; excluding them lets a drag start on a building.
    return events && events->IsPointerOverGameObject() && !IsPointerEnterBuilding();
}

// The drag and zoom handlers rely on this check, as they then use cameraController() without
// testing it for null.
bool MainTown::IsValid() const {
    return isStart && cameraController() != nullptr;
}

void MainTown::OnOneTouchBegin(Vector2 position) {
    // A touch that starts over the UI leaves the start at zero, so its later moves are ignored
    // even once it has left the UI.
    if (!IsOverUI() && IsValid()) dragSartPosition = position;
}

void MainTown::OnOneTouchMoved(Vector2 position) {
    if (IsOverUI() || !IsValid() || IsZero(dragSartPosition) || IsZero(position - dragSartPosition)) return;
    const Vector2 delta = position - dragSartPosition;
    cameraController()->Move(delta);
    // The start follows the finger, so the next delta covers just the new step. A step from (100,
    // 100) to (104, 103) is (4, 3), length 5: the camera moves, but with a threshold of 10 the
    // buildings keep their press.
    dragSartPosition = position;
    const platform::EventSystem* events = platform::EventSystem::current();
    const float threshold = static_cast<float>(events ? events->pixelDragThreshold() : 10);
    SetDragging(true, delta.Length() >= threshold);
}

void MainTown::OnOneTouchEnded() {
    dragSartPosition = {};
    SetDragging(false, true);
}

void MainTown::OnTwoTouchMoved(float distanceChange) {
    if (IsOverUI() || !IsValid()) return;
    const TouchManager* touch = TouchManager::GetInstance();
    // The result of the camera's zoom decides what the buildings are told, and the midpoint is
    // asked of the TouchManager because the event's position is not forwarded here.
    SetZoom(cameraController()->Zoom(distanceChange, touch ? touch->GetMidPointOfTwoTouch() : Vector2{}));
}

void MainTown::OnTwoTouchEnd() {
    SetZoom(false);
}

void MainTown::SetDragging(bool isDragging, bool disableBuildingPressState) {
    // The camera is told of every drag step; the buildings hear of it when the step was long
    // enough or the drag has ended.
    if (auto* controller = cameraController()) controller->SetDragging(isDragging);
    if (!disableBuildingPressState) return;
    for (const auto& ref : buildings)
        if (auto* building = ref.Get()) building->ClearEventStateIfPressed(isDragging);
}

void MainTown::SetZoom(bool isZoom) {
    for (const auto& ref : buildings)
        if (auto* building = ref.Get()) building->ClearEventStateIfPressed(isZoom);
}
