#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/input/InputTypes.h"

#include <cstdint>

namespace platform {

class BaseRaycaster;

// What a raycaster found under a screen point.
struct RaycastResult {
    ObjectRef<GameObject> gameObject;
    ObjectRef<BaseRaycaster> module;
    Vector2 worldPosition;
    bool isUI = false;

    GameObject* object() const { return gameObject.Get(); }
};

// The state of one pointer (the mouse, or one finger) as the event system tracks it between
// frames; handlers receive it with every event.
struct PointerEventData {
    int32_t pointerId = -1;  // -1 the left mouse button, else the finger id
    Vector2 position;        // screen pixels from the bottom-left
    Vector2 delta;           // since the previous frame
    Vector2 pressPosition;
    Vector2 scrollDelta;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    ObjectRef<GameObject> pointerEnter;      // the object under the pointer that got the enter
    ObjectRef<GameObject> pointerPress;      // the object that handled the down (or would get the click)
    ObjectRef<GameObject> rawPointerPress;   // the object hit at the press
    ObjectRef<GameObject> pointerDrag;       // the object that receives drags
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    bool used = false;
    int32_t clickCount = 0;

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
    void Use() { used = true; }
};

}  // namespace platform
