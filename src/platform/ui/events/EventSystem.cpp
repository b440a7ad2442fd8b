/*
 * Tracks each pointer between frames and turns its position and button changes into handler calls.
 * Process gathers the frame's pointers, and ProcessPointer raycasts for each one, then handles
 * enter and exit, press, and finally release or drag. The saved PointerEventData links these
 * steps: the press records who was pressed and who may be dragged, and later frames act on that
 * record. Selection is shared by all pointers and follows the press. The selected object's update
 * and the wheel come after the pointers.
 */
#include "platform/ui/events/EventSystem.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/events/ExecuteEvents.h"
#include "platform/ui/events/Raycasters.h"

#include <algorithm>

namespace platform {

namespace {

// One per thread, so current() answers only with a system enabled on the calling thread.
thread_local ObjectRef<EventSystem> currentSystem;

// The object followed by its parents up to the root; empty for null.
std::vector<GameObject*> chainOf(GameObject* object) {
    std::vector<GameObject*> chain;
    for (GameObject* o = object; o; o = o->parent()) {
        chain.push_back(o);
    }
    return chain;
}

bool contains(const std::vector<GameObject*>& chain, const GameObject* object) {
    return std::find(chain.begin(), chain.end(), object) != chain.end();
}

}  // namespace

EventSystem* EventSystem::current() {
    return currentSystem.Get();
}

void EventSystem::OnEnable() {
    currentSystem = this;
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId) const {
    const auto found = overUI_.find(pointerId);
    // Only a UI object on top counts; a world object under the pointer gives false. The answer
    // dates from the pointer's last processing, and a finger is forgotten at its release.
    return found != overUI_.end() && found->second;
}

const PointerEventData* EventSystem::PointerData(int32_t pointerId) const {
    const auto found = pointers_.find(pointerId);
    // Points into the tracked map, so a finger's data must not be kept past its release, when the
    // entry is erased.
    return found == pointers_.end() ? nullptr : &found->second;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = selected_.Get();
    if (old == object) {
        return;
    }
    // Stored before the calls, so both handlers see the new selection when they ask for it. The
    // old object hears first.
    selected_ = object;
    ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    ExecuteEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

BaseRaycaster* EventSystem::AsRaycaster(Component& c) {
    // Null for other components, which lets raycasters_ pick out the raycasters.
    return dynamic_cast<BaseRaycaster*>(&c);
}

std::vector<RaycastResult> EventSystem::RaycastAll(const PointerEventData& data) const {
    // A copy: a raycast may change the scene.
    std::vector<BaseRaycaster*> raycasters = raycasters_.Of(engine().scenes());
    std::reverse(raycasters.begin(), raycasters.end());  // of equal priority the later draws on top
    // UI goes before world whatever the priorities. With UI raycasters A and B at 0 and a world
    // one C at 5, in scene order A, B, C, the reversal gives C, B, A and the sort B, A, C. The
    // sort must be stable to keep B ahead of A.
    std::stable_sort(raycasters.begin(), raycasters.end(), [](const BaseRaycaster* a, const BaseRaycaster* b) {
        if (a->isUI() != b->isUI()) {
            return a->isUI();
        }
        return a->priority() > b->priority();
    });
    std::vector<RaycastResult> results;
    for (BaseRaycaster* raycaster : raycasters) {
        // Results are appended and not sorted again, so each raycaster has to add its own hits
        // topmost first.
        raycaster->Raycast(data, results);
    }
    return results;
}

void EventSystem::Process() {
    Input* input = Input::Of(engine());
    if (!input) {
        return;
    }
    std::vector<std::pair<int32_t, PointerFrame>> frames;
    if (input->simulateTouchWithMouse()) {
        // The mouse is present every frame, pressed or not, under the id -1.
        frames.push_back({-1, {input->mousePosition(), input->getMouseButtonDown(MouseButton::Left),
                               input->getMouseButtonUp(MouseButton::Left), true}});
    } else {
        for (const Touch& touch : input->touches()) {
            // A canceled touch is handled as a release too.
            const bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
            frames.push_back({touch.fingerId, {touch.position, touch.phase == TouchPhase::Began, ended, false}});
        }
    }
    for (const auto& [id, frame] : frames) {
        auto [it, fresh] = pointers_.try_emplace(id);
        PointerEventData& data = it->second;
        data.pointerId = id;
        // A pointer seen for the first time has no previous position, so its delta is zero instead
        // of a jump from the origin. The delta has to be taken before the position is overwritten.
        data.delta = fresh ? Vector2{} : frame.position - data.position;
        data.position = frame.position;
        ProcessPointer(data, frame);
        // A lifted finger is dropped, so a later touch with the same id starts with fresh state.
        if (!frame.hovers && frame.released) {
            pointers_.erase(id);
        }
    }
    // Read after the pointers, so an object selected by this frame's press gets its first update
    // at once.
    if (GameObject* selected = selected_.Get()) {
        ExecuteEvents::Execute<IUpdateSelectedHandler>(selected, [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
    }
    if (input->simulateTouchWithMouse() && input->mouseScrollDelta().y != 0.0f) {
        PointerEventData& mouse = pointers_[-1];
        mouse.scrollDelta = input->mouseScrollDelta();
        // Uses the hit found earlier in this frame and climbs to the nearest scroll handler.
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(mouse.pointerCurrentRaycast.object(),
                                                        [&mouse](IScrollHandler& h) { h.OnScroll(mouse); });
        // Cleared so that events of later frames don't carry an old scroll amount.
        mouse.scrollDelta = {};
    }
}

void EventSystem::ProcessPointer(PointerEventData& data, const PointerFrame& frame) {
    const auto results = RaycastAll(data);
    data.pointerCurrentRaycast = results.empty() ? RaycastResult{} : results.front();
    overUI_[data.pointerId] = !results.empty() && results.front().isUI;
    GameObject* current = data.pointerCurrentRaycast.object();
    // The pointer enters what it is over before it presses it.
    if (frame.hovers || frame.pressed) {
        HandlePointerExitAndEnter(data, current);
    }
    if (frame.pressed) {
        ProcessPress(data, current);
    }
    if (frame.released) {
        ProcessRelease(data, current);
        // A finger leaves everything here; a mouse stays over what it is on.
        HandlePointerExitAndEnter(data, frame.hovers ? current : nullptr);
        if (!frame.hovers) {
            overUI_.erase(data.pointerId);
        }
        // The release frame sends no drag, even if the pointer moved in it.
        return;
    }
    ProcessDrag(data);
}

void EventSystem::ProcessPress(PointerEventData& data, GameObject* current) {
    data.eligibleForClick = true;
    // With the delta cleared, ProcessDrag later in this frame sees no movement, so a drag starts
    // in a following frame at the earliest.
    data.delta = {};
    data.dragging = false;
    // Reset before the handlers run, because OnInitializePotentialDrag may turn it off for this
    // press.
    data.useDragThreshold = true;
    data.used = false;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(current);
    if (selectable != selected_.Get()) {
        // Pressing where nothing is selectable passes null and so clears the selection. This
        // happens before the down event.
        SetSelectedGameObject(selectable);
    }
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(current, [&data](IPointerDownHandler& h) {
        h.OnPointerDown(data);
    });
    if (!pressed) {
        // An object that handles clicks but not downs must still be remembered, or the release
        // would find nothing to click.
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    }
    data.clickCount = pressed && pressed == data.pointerPress.Get() ? data.clickCount + 1 : 1;
    data.pointerPress = pressed;
    data.rawPointerPress = current;
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
    data.pointerDrag = drag;
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, [&data](IInitializePotentialDragHandler& h) {
        h.OnInitializePotentialDrag(data);
    });
}

void EventSystem::ProcessRelease(PointerEventData& data, GameObject* current) {
    GameObject* pressed = data.pointerPress.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    // The click needs the release to lead to the same object as the press. Sliding off a button
    // and letting go gives it an up but no click.
    if (pressed && pressed == clickTarget && data.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&data](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    // An end is sent only when a begin was; a press that never became a drag skips it.
    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&data](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag) {
        return;
    }
    if (!data.dragging && data.IsPointerMoving()) {
        const Vector2 moved = data.position - data.pressPosition;
        const auto threshold = static_cast<float>(pixelDragThreshold_);
        // Compares squares to avoid a root. With the threshold at 10, a move of 6 and 8 gives 36 +
        // 64 = 100 and starts the drag. The distance is taken from the press, so slow movement
        // adds up.
        if (!data.useDragThreshold || moved.x * moved.x + moved.y * moved.y >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, [&data](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            // Set after the call, so OnBeginDrag still sees dragging as false. The first OnDrag
            // follows below in the same frame.
            data.dragging = true;
        }
    }
    if (data.dragging && data.IsPointerMoving()) {
        // A drag takes the press away: no click follows the release.
        if (GameObject* pressed = data.pointerPress.Get(); pressed != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
        }
        data.eligibleForClick = false;
        ExecuteEvents::Execute<IDragHandler>(drag, [&data](IDragHandler& h) { h.OnDrag(data); });
    }
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    GameObject* old = data.pointerEnter.Get();
    if (old == newEnter) {
        return;
    }
    const auto oldChain = chainOf(old);
    const auto newChain = chainOf(newEnter);
    for (GameObject* o : oldChain) {
        // Parents common to both chains hear nothing. Moving from button A to button B in one
        // panel sends an exit to A and an enter to B, but neither to the panel.
        if (!contains(newChain, o)) {
            ExecuteEvents::Execute<IPointerExitHandler>(o, [&data](IPointerExitHandler& h) { h.OnPointerExit(data); });
        }
    }
    // Changed between the two loops: exit handlers still see the old object here, enter handlers
    // the new one.
    data.pointerEnter = newEnter;
    for (GameObject* o : newChain) {
        if (!contains(oldChain, o)) {
            ExecuteEvents::Execute<IPointerEnterHandler>(o, [&data](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        }
    }
}

}  // namespace platform
