/*
 * Gives each object, copies included, its own id from one shared atomic counter, and splits a
 * destroy into an immediate mark and a teardown scheduled with the engine.
 */
#include "platform/core/Object.h"

#include <atomic>

#include "platform/core/Engine.h"

namespace platform {

namespace {
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId++) {}

Object::Object(const Object&) : std::enable_shared_from_this<Object>(), instanceId_(nextInstanceId++) {}

void Object::Destroy(Object* object) {
    if (!object || object->destroyed_) return;
    Engine* engine = object->owningEngine();
    object->MarkDestroyed();
    if (engine) engine->ScheduleDestroy(*object);
}

}  // namespace platform
