#pragma once
// A UI mask that lets pointer events through to the element beneath it, but only inside its
// holes. The holes are the active descendants of stencilNode: each is a rectangle of its size
// centred on its screen point through the main camera. Inside a hole, the event goes on to the
// first UI element under the pointer, from the top, that is not the mask itself; outside every
// hole the mask swallows it.
//
// Rectangle sizes, the UI cast and the delivery of pointer events belong to the UI layer, which
// fills in the hooks at start-up; without them there are no holes and nothing is passed on.

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace platform {
class GameObject;
}  // namespace platform

class EventDispatch : public platform::Component {
public:
    enum class PointerEventKind { Click, Down, Up };
    struct PointerEventData {
        platform::Vector2 position;                        // screen pixels
        platform::ObjectRef<platform::GameObject> currentHit;  // the object the event came to (the mask)
    };
    struct UiHooks {
        std::function<platform::Vector2(const platform::GameObject&)> rectSize;
        // The UI elements under a screen point, topmost first.
        std::function<std::vector<platform::GameObject*>(platform::Vector2)> raycastAll;
        std::function<void(platform::GameObject&, PointerEventKind, const PointerEventData&)> deliver;
    };
    static void SetUiHooks(UiHooks hooks);

    platform::ObjectRef<platform::GameObject> stencilNode;

    // Whether the screen point lies inside one of the holes.
    bool IsInHole(platform::Vector2 pointer) const;

    // The UI system's pointer events for this object, in slot order: click, down, up.
    virtual void OnPointerClick(const PointerEventData& data);
    virtual void OnPointerDown(const PointerEventData& data);
    virtual void OnPointerUp(const PointerEventData& data);

private:
    void PassThrough(PointerEventKind kind, const PointerEventData& data) const;
};
