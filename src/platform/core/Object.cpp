#include "platform/core/Object.h"

#include "platform/core/Engine.h"

namespace platform {

namespace {
uint64_t nextInstanceId = 1;  // engine objects live on the main thread only
}

Object::Object() : instanceId_(nextInstanceId++) {}

void Object::Destroy(Object* object) {
    if (!object || object->destroyed_) return;
    Engine* engine = object->owningEngine();
    object->MarkDestroyed();
    if (engine) engine->ScheduleDestroy(*object);
}

}  // namespace platform
