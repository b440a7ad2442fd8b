/*
 * Turns the pointer position into a world point through the camera and appends a result for each
 * visible collider there. The event mask is applied inside the world's query, the culling mask and
 * the active check in the loop. The query's topmost-first order carries over to the results.
 */
#include "platform/physics2d/Physics2DRaycaster.h"

#include "platform/core/Engine.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/FieldReaders.h"

namespace platform {

void Physics2DRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    const auto* camera = GetComponent<Camera>();
    // Find rather than Of, so that a pointer event does not make a world.
    Physics2D* world = Physics2D::Find(engine());
    if (!camera || !camera->isActiveAndEnabled() || !world) return;
    const Vector2 point = camera->ScreenToWorldPoint({data.position.x, data.position.y, 0.0f}).xy();
    for (Collider2D* collider : world->OverlapPointAll(point, eventMask)) {
        GameObject* object = collider->gameObject();
        if (!object->activeInHierarchy() || !camera->view().seesLayer(object->layer())) continue;
        results.push_back({object, this, point, false});
    }
}

float Physics2DRaycaster::priority() const {
    const auto* camera = GetComponent<Camera>();
    return camera ? camera->depth() : 0.0f;
}

void Physics2DRaycaster::ReadFields(const nlohmann::json& fields) { eventMask = readField(fields, "eventMask", eventMask); }

}  // namespace platform
