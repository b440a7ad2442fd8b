#pragma once

#include "platform/ui/controls/Selectable.h"
#include "platform/ui/events/UIAction.h"

namespace platform {

// Calls its click listeners when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIAction<> onClick;

    void OnPointerClick(PointerEventData&) override {
        if (IsInteractable() && isActiveAndEnabled()) {
            onClick.Invoke();
        }
    }
};

}  // namespace platform
