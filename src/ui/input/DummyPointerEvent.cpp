/*
 * Forwards pointer events from one object to the handlers of another. Down, up, enter and exit go
 * through with the event's own record, while a click stops here and calls onClick. ExecuteClick is
 * the separate way to send the target a click from code.
 */
#include "ui/input/DummyPointerEvent.h"

#include "app/root/Log.h"
#include "platform/core/SceneFields.h"
#include "platform/ui/events/ExecuteEvents.h"
#include "ui/SceneRef.h"

namespace ee = platform::ExecuteEvents;

void DummyPointerEvent::OnPointerDown(platform::PointerEventData& data) {
    // The record is captured by reference, so the target's handlers work on the same event and
    // what they change in it is seen by the sender.
    ee::Execute<platform::IPointerDownHandler>(targetObject.Get(), [&data](auto& h) { h.OnPointerDown(data); });
}

void DummyPointerEvent::OnPointerUp(platform::PointerEventData& data) {
    ee::Execute<platform::IPointerUpHandler>(targetObject.Get(), [&data](auto& h) { h.OnPointerUp(data); });
}

void DummyPointerEvent::OnPointerEnter(platform::PointerEventData& data) {
    ee::Execute<platform::IPointerEnterHandler>(targetObject.Get(), [&data](auto& h) { h.OnPointerEnter(data); });
}

void DummyPointerEvent::OnPointerExit(platform::PointerEventData& data) {
    ee::Execute<platform::IPointerExitHandler>(targetObject.Get(), [&data](auto& h) { h.OnPointerExit(data); });
}

void DummyPointerEvent::OnPointerClick(platform::PointerEventData&) {
    // The event system sends clicks of the primary button only (the left mouse button, a finger);
    // a click is not passed on to the target.
    if (onClick) onClick();
}

void DummyPointerEvent::ExecuteClick() {
    platform::GameObject* target = targetObject.Get();
    // A missing target is logged and ends the call, since the caller gets no return value to
    // check.
    if (!target) {
        Log::LogError("[DummyPointerEvent] the target object of the dummy click was not found");
        return;
    }
    // A default record: handlers that read a position or button from it get the initial values,
    // not those of a real pointer.
    platform::PointerEventData data;
    ee::Execute<platform::IPointerClickHandler>(target, [&data](auto& h) { h.OnPointerClick(data); });
}

void DummyPointerEvent::Awake() {
    // An empty path leaves a target assigned from code untouched. A given path replaces it with
    // the result of the lookup.
    if (!targetPath_.empty()) targetObject = FindSceneObject(*this, targetPath_);
}

void DummyPointerEvent::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    targetPath_ = platform::readSceneField(fields, "targetObject", targetPath_);
}
