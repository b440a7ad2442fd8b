#pragma once
// Reports a pointer going down on its object and the start of a drag from it.

#include "platform/core/Component.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/events/UIAction.h"

class PointerPressListener : public platform::Component,
                             public platform::IPointerDownHandler,
                             public platform::IBeginDragHandler {
public:
    platform::UIAction<> OnPress;

    void OnPointerDown(platform::PointerEventData&) override { OnPress.Invoke(); }
    void OnBeginDrag(platform::PointerEventData&) override { OnPress.Invoke(); }

protected:
    void OnDestroy() override { OnPress.RemoveAllListeners(); }
};
