#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneComponentList.h"
#include "platform/ui/events/PointerEventData.h"

#include <map>
#include <vector>

namespace platform {

class Input;

// Turns the input of each frame into pointer events on the objects under the pointer: enter
// and exit as the pointer crosses objects, down and up at the press and release, click when the
// release is over the pressed object and no drag started, drag start once the pointer has moved
// the drag threshold from the press, drag while it moves, drag end at the release, scroll for
// the wheel. Events go to the topmost hit object or the nearest parent that handles them.
// On the desktop the left mouse button is the pointer; with touch simulation off each finger is one.
class EventSystem : public Component {
public:
    // The live event system of the engine that was enabled last.
    static EventSystem* current();

    int32_t pixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int32_t pixels) { pixelDragThreshold_ = pixels; }

    // Whether the pointer (the mouse by default) is over a UI object.
    bool IsPointerOverGameObject(int32_t pointerId = -1) const;
    // Everything under the pointer: UI first, topmost first.
    std::vector<RaycastResult> RaycastAll(const PointerEventData& data) const;

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* object);

    // The tracked state of a pointer; null when it is not known.
    const PointerEventData* PointerData(int32_t pointerId) const;

    // Runs one frame of event processing (the frame update calls it).
    void Process();

protected:
    void OnEnable() override;
    void Update() override { Process(); }

private:
    struct PointerFrame {
        Vector2 position;
        bool pressed = false;
        bool released = false;
        bool hovers = false;  // a mouse keeps its enter between presses; a finger leaves at release
    };

    void ProcessPointer(PointerEventData& data, const PointerFrame& frame);
    void ProcessPress(PointerEventData& data, GameObject* current);
    void ProcessRelease(PointerEventData& data, GameObject* current);
    void ProcessDrag(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);

    int32_t pixelDragThreshold_ = 10;
    std::map<int32_t, PointerEventData> pointers_;
    std::map<int32_t, bool> overUI_;
    ObjectRef<GameObject> selected_;
    static BaseRaycaster* AsRaycaster(Component& c);
    // The enabled raycasters of the active objects in scene order.
    mutable SceneComponentList<BaseRaycaster, AsRaycaster> raycasters_;
};

}  // namespace platform
