#pragma once

#include "platform/core/Object.h"

struct ObjectExtention {
    // True when the engine object is none or has been destroyed.
    static bool IsNull(const platform::Object* object) { return object == nullptr || object->IsDestroyed(); }
    template <typename T>
    static bool IsNull(const platform::ObjectRef<T>& object) {
        return !object.IsAlive();
    }
};
