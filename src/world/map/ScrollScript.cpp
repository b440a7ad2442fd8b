/*
 * Turns one-finger drags and wheel turns into camera movement and keeps each layer's tiles around
 * its camera by recycling the one left behind. Update reads the input first, because the direction
 * it sets decides which end of a tile list may move. Each list runs from the lowest tile to the
 * highest, and ScrollWidget restores that order after a move. Meeting the top level sets
 * isReachTopLevel, which gives the scroll camera its top bounds and stops upward recycling of the
 * foreground in Update. InitLevelData has to come before a jump to a level, and StartScrolling
 * before any input counts, since isSuspend starts true.
 */
#include "world/map/ScrollScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "app/root/Log.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/components/Camera.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/Raycasters.h"
#include "world/map/MapFields.h"
#include "world/map/Tower.h"

namespace InfinityLevel {

namespace {

void setY(ScrollingWidget& tile, float y) {
    platform::Vector3 position = tile.transform().position();
    position.y = y;
    tile.transform().SetPosition(position);
}

}  // namespace

void ScrollScript::ReadFields(const nlohmann::json& fields) {
    if (fields.contains("renderCameras")) cameraPaths_ = readPathListField(fields, "renderCameras");
    scrollCameraPath_ = readPathField(fields, "scrollCamera", scrollCameraPath_);
}

// Cameras and config that are already assigned win over the paths and the lookup. A path that
// finds no camera is skipped, so renderCameras can be shorter than cameraPaths_.
void ScrollScript::Awake() {
    for (const auto& path : cameraPaths_)
        if (RenderCamera* camera = findMapComponent<RenderCamera>(*gameObject(), path)) renderCameras.emplace_back(camera);
    if (!scrollCamera && !scrollCameraPath_.empty()) scrollCamera = findMapComponent<RenderCamera>(*gameObject(), scrollCameraPath_);
    if (!levelConfig) levelConfig = GetComponent<InfinityLevelConfig>();
    if (RenderCamera* camera = scrollCamera.Get()) {
        raycaster = camera->GetComponent<platform::WorldRaycaster>();
    } else {
        Log::LogError("miss scroll camera, please assign");
    }
}

// Passes the scroll camera's movement on as OnScrolling. subscribed_ remembers which camera holds
// the handler: it blocks a second subscription, and OnDisable removes the handler from that same
// camera even if scrollCamera has been reassigned. The handler keeps an object reference and
// checks it at each call instead of holding a bare pointer to this script.
void ScrollScript::OnEnable() {
    RenderCamera* camera = scrollCamera.Get();
    if (!camera || subscribed_) return;
    subscribed_ = camera;
    platform::ObjectRef<ScrollScript> self(this);
    movingId_ = camera->OnCameraMoving.Add([self](float) {
        if (ScrollScript* script = self.Get()) script->OnScrolling.Raise();
    });
}

void ScrollScript::OnDisable() {
    if (RenderCamera* camera = subscribed_.Get()) camera->OnCameraMoving.Remove(movingId_);
    subscribed_.Reset();
}

void ScrollScript::OnDestroy() {
    OnScrollReachTopLevel.Clear();
    OnScrollLeaveTopLevel.Clear();
    OnScrolling.Clear();
}

// Stores the highest level, held between 0 and kMaxLevels; at 0 every jump to a level is refused.
// Tiles, bounds and isReachTopLevel are not touched here, they follow with later scrolling.
void ScrollScript::InitLevelData(int32_t maxLevels) {
    if (maxLevels <= 0) {
        Log::LogWarning("[map] a map of " + std::to_string(maxLevels) + " levels shows no level");
        maxLevels = 0;
    } else if (maxLevels > kMaxLevels) {
        Log::LogWarning("[map] a map of " + std::to_string(maxLevels) + " levels is cut to " + std::to_string(kMaxLevels));
        maxLevels = kMaxLevels;
    }
    maxLevelsOfInifinity = maxLevels;
}

// Stops reading input and switches off the ray caster of the scroll camera. Update goes on
// recycling tiles, so a camera that still moves does not run out of them.
void ScrollScript::StopScrolling() {
    isSuspend = true;
    if (platform::WorldRaycaster* ray = raycaster.Get()) ray->SetEnabled(false);
}

void ScrollScript::StartScrolling() {
    isSuspend = false;
    if (platform::WorldRaycaster* ray = raycaster.Get()) ray->SetEnabled(true);
}

platform::Camera* ScrollScript::ScrollCamera() const {
    const RenderCamera* camera = scrollCamera.Get();
    return camera ? camera->viewCamera.Get() : nullptr;
}

void ScrollScript::Update() {
    RenderCamera* camera = scrollCamera.Get();
    if (!camera) return;
    if (!isSuspend) ReadInput(*camera);
    for (const auto& layerCamera : renderCameras)
        if (RenderCamera* c = layerCamera.Get()) UpdateScrollingWidgets(*c);
}

// Sets direction and moves the camera by the same sign: a positive OnDrag goes with Up, a negative
// one with Down. A finger moving 12 pixels up gives OnDrag(-12) and Down, while one wheel step of
// 1 gives OnDrag(80) and Up.
void ScrollScript::ReadInput(RenderCamera& camera) {
    const platform::Input* input = platform::Input::Of(engine());
    if (!input) return;
    const platform::EventSystem* events = platform::EventSystem::current();
    const bool overUI = events && events->IsPointerOverGameObject();
    // Exactly one finger scrolls; with two or more the touch branch does nothing.
    if (input->touchCount() == 1) {
        const platform::Touch& touch = input->getTouch(0);
        if (touch.phase == platform::TouchPhase::Moved) {
            if (!overUI && touch.deltaPosition.y != 0.0f) {
                direction = touch.deltaPosition.y > 0.0f ? ScrollDirection::Down : ScrollDirection::Up;
                camera.OnDrag(-touch.deltaPosition.y);  // the world follows the finger
            }
        } else if (touch.phase == platform::TouchPhase::Ended || touch.phase == platform::TouchPhase::Canceled) {
            // The release is taken even over the UI, otherwise a drag that ends on a button would
            // leave the camera marked as dragged.
            camera.isDragging = false;
        }
    }
    // The wheel is a short drag and its release: away from the player scrolls up the tower.
    const float wheel = input->mouseScrollDelta().y;
    if (wheel != 0.0f && input->touchCount() == 0 && !overUI) {
        direction = wheel > 0.0f ? ScrollDirection::Up : ScrollDirection::Down;
        camera.OnDrag(wheel * kWheelPixels);
        camera.EndDrag();
    }
}

// Recycles at most one tile of the camera's layer, the one farthest behind in the current
// direction. The direction outlives the touch, so tiles keep moving while the camera coasts.
void ScrollScript::UpdateScrollingWidgets(RenderCamera& camera) {
    if (camera.IsReachBottomBound()) return;
    // With the top level in the map, the foreground needs no further tiles above. Other layers go
    // on, as they have no top level of their own.
    if (camera.layerType == RenderLayerType::Foregroud && isReachTopLevel && direction == ScrollDirection::Up) return;
    InfinityLevelConfig* config = levelConfig.Get();
    InfinityLevelConfig::WidgetList* list = config ? config->Layer(static_cast<int32_t>(camera.layerType)) : nullptr;
    if (!list || list->empty()) return;
    const float cameraY = camera.transform().position().y;
    ScrollingWidget* candidate = nullptr;
    // Being out of view is not enough: a tile can also be hidden ahead of the camera. Comparing
    // its position with the camera's makes sure that only a tile already passed is taken.
    if (direction == ScrollDirection::Down) {
        ScrollingWidget* last = list->back().Get();
        if (last && last->transform().position().y > cameraY) candidate = last;
    } else if (direction == ScrollDirection::Up) {
        ScrollingWidget* first = list->front().Get();
        if (first && first->transform().position().y < cameraY) candidate = first;
    }
    if (candidate && !candidate->IsVisibleInView(camera.viewCamera.Get())) ScrollWidget(*list, direction, camera.layerType);
}

// Moves one end tile beyond the other end and shifts its number by the list size n, which keeps
// the numbers consecutive. With tiles 4, 5, 6, going down turns 6 into 3 and the list becomes 3,
// 4, 5; going up turns 4 into 7 and gives 5, 6, 7.
void ScrollScript::ScrollWidget(InfinityLevelConfig::WidgetList& list, ScrollDirection scroll, RenderLayerType layer) {
    const auto n = static_cast<int32_t>(list.size());
    if (n == 0 || !list.front() || !list.back()) return;
    const bool foreground = layer == RenderLayerType::Foregroud;
    if (scroll == ScrollDirection::Down) {
        ScrollingWidget& item = *list.back().Get();
        ScrollingWidget& bottom = *list.front().Get();
        // Has to run before OnScroll, which lowers the number that IsReachTopLevel looks at.
        if (foreground && isReachTopLevel && item.IsReachTopLevel(maxLevelsOfInifinity)) LeaveTopLevel();
        // Refuses numbers below 1: with tiles 1, 2, 3 the top tile would become 0, so the layer
        // stays as it is.
        if (!item.CanScroll(-n)) return;
        // The distance is the neighbour's full height, so tiles join without a gap only if all
        // tiles of a layer are equally high.
        setY(item, bottom.transform().position().y - bottom.Size().y);
        item.OnScroll(-n);
        std::rotate(list.begin(), list.end() - 1, list.end());
    } else if (scroll == ScrollDirection::Up) {
        ScrollingWidget& item = *list.front().Get();
        ScrollingWidget& top = *list.back().Get();
        // The test looks at the highest tile before the move, and the move still follows, so one
        // more tile ends up above the section that holds the top level.
        if (foreground && !isReachTopLevel && top.IsReachTopLevel(maxLevelsOfInifinity)) ReachTopLevel(top);
        if (!item.CanScroll(n)) return;
        setY(item, top.transform().position().y + top.Size().y);
        item.OnScroll(n);
        std::rotate(list.begin(), list.begin() + 1, list.end());
    }
}

// With 3 tiles of height 10 and a count of 10, rounds is (10 - 3) / 3 = 2: every tile rises by 60
// and its number by 6, then 4 single moves follow. Whole rounds leave the list order unchanged, so
// no rotation is needed. Every reference in the list must be alive here.
void ScrollScript::ScrollWidgetUp(InfinityLevelConfig::WidgetList& list, RenderLayerType layer, int64_t count) {
    const auto n = static_cast<int64_t>(list.size());
    if (n == 0 || count <= 0) return;
    // The last round or two go one tile at a time, so the top level is met as it would be.
    const int64_t rounds = count > 2 * n ? (count - n) / n : 0;
    if (rounds > 0) {
        const float lift = static_cast<float>(rounds) * static_cast<float>(n) * list.front()->Height();
        for (const auto& ref : list) {
            ScrollingWidget& tile = *ref.Get();
            setY(tile, tile.transform().position().y + lift);
            tile.OnScroll(static_cast<int32_t>(rounds * n));  // at most the count, itself at most kMaxLevels
        }
    }
    for (int64_t i = rounds * n; i < count; ++i) ScrollWidget(list, ScrollDirection::Up, layer);
}

// Only ever moves the camera upward. With 3 bottom levels and 5 slots, level 14 gives ceil(11 / 5)
// = section 3 and slot 11 % 5 = 1; level 13 has remainder 0 and so takes slot 5 of section 2.
void ScrollScript::SetScrollPositionToLevel(int32_t targetLevelId) {
    if (targetLevelId > maxLevelsOfInifinity || targetLevelId <= 0) {
        Log::LogWarning("[map] no level " + std::to_string(targetLevelId) + " to scroll to on a map of " +
                        std::to_string(maxLevelsOfInifinity) + " levels");
        return;
    }
    InfinityLevelConfig* config = levelConfig.Get();
    RenderCamera* camera = scrollCamera.Get();
    if (!config || !camera || config->ForegroudScrollingWidgets.empty()) return;
    auto& foreground = config->ForegroudScrollingWidgets;
    const ScrollingWidget* first = foreground.front().Get();
    const Tower* tower = first ? first->GetTower() : nullptr;
    const int32_t bottomLevels = Tower::BottomTowerLevelEntryCount;
    // Bottom levels belong to no section, and a section without slots would mean a division by
    // zero below.
    if (!tower || targetLevelId <= bottomLevels || tower->LevelsOfTower() == 0) return;
    const int32_t slots = tower->LevelsOfTower();
    const auto n = static_cast<int32_t>(foreground.size());
    const auto section = static_cast<int32_t>(std::ceil(static_cast<float>(targetLevelId - bottomLevels) / static_cast<float>(slots)));
    // The lower edge of the front tile must be read before ScrollWidgetUp, which moves that tile.
    const float base = first->transform().position().y - first->Height() * 0.5f;
    // If the tiles are 1 to 3 and section 5 is wanted, 5 - 3 = 2 moves leave tiles 3 to 5.
    if (n < section) ScrollWidgetUp(foreground, RenderLayerType::Foregroud, section - n);
    const float h = foreground.front()->Height();
    const int32_t r = (targetLevelId - bottomLevels) % slots;
    const int32_t slot = r == 0 ? slots : r;
    const float d = base + h * static_cast<float>(section - 1) + (h / static_cast<float>(slots)) * static_cast<float>(slot) -
                    camera->transform().position().y;
    if (d > 0.0f) {
        camera->transform().SetPosition(camera->transform().position() + platform::Vector3(0.0f, d, 0.0f));
        // The layers that follow move now, so they catch up below from where they will be.
        camera->ReportMove();
    }
    // No foreground tile had to move, so the jump is short and the other layers are left to
    // Update.
    if (n >= section) return;
    for (const auto& ref : renderCameras) {
        RenderCamera* layerCamera = ref.Get();
        if (!layerCamera || layerCamera->layerType == RenderLayerType::Foregroud) continue;
        InfinityLevelConfig::WidgetList* list = config->Layer(static_cast<int32_t>(layerCamera->layerType));
        if (!list || list->empty()) continue;
        const ScrollingWidget& bottom = *list->front().Get();
        const float height = bottom.Height();
        // Counts the tiles that lie wholly below the view. With height 10, a bottom tile ending at
        // 10 and a view starting at 35, k is 3.5; three moves leave a bottom tile from 30 to 40,
        // which covers the view's edge. The cap keeps the cast to an integer in range.
        const float k = (layerCamera->ViewSizeMinY() - (bottom.transform().position().y + height * 0.5f)) / height + 1.0f;
        if (k >= 1.0f) ScrollWidgetUp(*list, layerCamera->layerType, static_cast<int64_t>(std::min(k, static_cast<float>(kMaxLevels))));
    }
}

// The event comes last, so its handlers find the flag, the camera bounds and the cloud already in
// place. LeaveTopLevel keeps the same order.
void ScrollScript::ReachTopLevel(ScrollingWidget& top) {
    isReachTopLevel = true;
    InfinityLevelConfig* config = levelConfig.Get();
    if (RenderCamera* camera = scrollCamera.Get()) {
        camera->TopLimitBound = config ? config->TopLimitBounds : nullptr;
        camera->MaxTopLimitBound = config ? config->MaxTopLimitBounds : nullptr;
    }
    if (platform::GameObject* cloud = config ? config->TopCloud.Get() : nullptr) {
        cloud->SetActive(true);
        cloud->transform().SetPosition(top.GetTowerCloudPosition(maxLevelsOfInifinity));
    }
    OnScrollReachTopLevel.Raise();
}

void ScrollScript::LeaveTopLevel() {
    isReachTopLevel = false;
    if (RenderCamera* camera = scrollCamera.Get()) {
        // A null bound means no limit, so the camera can climb freely again.
        camera->TopLimitBound = nullptr;
        camera->MaxTopLimitBound = nullptr;
    }
    InfinityLevelConfig* config = levelConfig.Get();
    if (platform::GameObject* cloud = config ? config->TopCloud.Get() : nullptr) cloud->SetActive(false);
    OnScrollLeaveTopLevel.Raise();
}

}  // namespace InfinityLevel
