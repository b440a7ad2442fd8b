/*
 * Ties four scene-file names to their 2D physics component classes in the shared registry; a scene
 * file that carries one of these strings depends on its spelling staying as it is.
 */
#include "platform/physics2d/Physics2DComponentTypes.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Physics2DRaycaster.h"
#include "platform/physics2d/Rigidbody2D.h"

namespace platform {

void RegisterPhysics2DComponentTypes() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<Rigidbody2D>("Rigidbody2D");
    registry.Register<BoxCollider2D>("BoxCollider2D");
    registry.Register<CircleCollider2D>("CircleCollider2D");
    registry.Register<Physics2DRaycaster>("Physics2DRaycaster");
}

}  // namespace platform
