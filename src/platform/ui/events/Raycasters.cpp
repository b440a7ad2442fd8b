/*
 * Finds what lies under a screen point, for canvas graphics and for rectangular areas in the
 * world. Both raycasters turn the point into world coordinates, test their candidates there and
 * append hits topmost first, the order the event system relies on. Each depends on a component of
 * its own object, a Canvas or a Camera, and reports nothing when that is absent or inactive. The
 * same component supplies the priority.
 */
#include "platform/ui/events/Raycasters.h"

#include "platform/core/Engine.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/RolesByType.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace platform {

namespace {

bool IsHitArea(const Component& component) {
    return dynamic_cast<const WorldHitArea*>(&component) != nullptr;
}

}  // namespace

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    auto* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->isActiveAndEnabled()) {
        return;
    }
    // Comes before the entries are read, so the test works on the rebuilt list.
    canvas->Rebuild();
    const std::optional<Vector2> point = canvas->ScreenToWorld(data.position);
    if (!point) {
        return;
    }
    const Vector2 world = *point;
    const auto& entries = canvas->entries();
    // Walks the entries from last to first, so that later ones are reported as lying on top.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const Graphic& graphic = *it->graphic;
        // The cheap flags and the clip go first; the graphic's own test runs only for those that
        // pass. A point outside the clip misses even if the graphic reaches there.
        if (!graphic.raycastTarget() || !it->blocksRaycasts || (it->clip && !it->clip->contains(world)) ||
            !graphic.Raycast(world)) {
            continue;
        }
        results.push_back({graphic.gameObject(), this, world, true});
    }
}

float GraphicRaycaster::priority() const {
    const auto* canvas = GetComponent<Canvas>();
    return canvas ? static_cast<float>(canvas->sortingOrder()) : 0.0f;
}

bool WorldHitArea::Contains(Vector2 world) const {
    // Testing in local space makes the area follow the object's rotation and scale.
    const Vector2 local = transform().InverseTransformPoint(Vector3(world)).xy();
    // The offset is the centre and the edges count as inside: offset 1 and size 2 cover 0 to 2.
    return local.x >= offset.x - size.x * 0.5f && local.x <= offset.x + size.x * 0.5f &&
           local.y >= offset.y - size.y * 0.5f && local.y <= offset.y + size.y * 0.5f;
}

void WorldRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    const auto* camera = GetComponent<Camera>();
    if (!camera || !camera->isActiveAndEnabled()) {
        return;
    }
    const Vector2 world = camera->ScreenToWorldPoint({data.position.x, data.position.y, 0.0f}).xy();
    struct Hit {
        GameObject* object;
        int32_t order;
    };
    // Collected apart from results, which may already hold other raycasters' hits that this sort
    // must not move.
    std::vector<Hit> hits;
    engine().scenes().ForEachObject([&](GameObject& object) {
        if (!object.activeInHierarchy() || object.IsDestroyed()) {
            return;
        }
        const WorldHitArea* area = nullptr;  // the object's first, as GetComponent finds it
        for (const auto& component : object.components()) {
            if (component && RolesByType<bool, IsHitArea>(*component)) {
                area = static_cast<const WorldHitArea*>(component.get());
                // Only the first area counts: if it is disabled or missed, a second one on the
                // object is not tried.
                break;
            }
        }
        if (!area || !area->enabled() || !area->Contains(world)) {
            return;
        }
        // The layer must be both seen by the camera and included in this raycaster's mask.
        if (!camera->view().seesLayer(object.layer()) || !Layers::maskIncludes(eventMask, object.layer())) {
            return;
        }
        hits.push_back({&object, area->order});
    });
    std::reverse(hits.begin(), hits.end());  // of equal orders the later one is on top
    // Areas A, B and C with orders 1, 3 and 3 come out as C, B, A; stability keeps the reversed
    // order of equals.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.order > b.order; });
    for (const Hit& hit : hits) {
        results.push_back({hit.object, this, world, false});
    }
}

float WorldRaycaster::priority() const {
    const auto* camera = GetComponent<Camera>();
    // Cameras with a greater depth are asked first among the world raycasters.
    return camera ? camera->depth() : 0.0f;
}

}  // namespace platform
