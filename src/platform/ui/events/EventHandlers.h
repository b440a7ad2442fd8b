#pragma once
// The pointer and selection events a component can receive: it derives from the handler
// interfaces it wants, and the event system finds them on the objects under the pointer.

#include "platform/ui/events/PointerEventData.h"

namespace platform {

struct IEventHandler {
    virtual ~IEventHandler() = default;
};
struct IPointerEnterHandler : virtual IEventHandler {
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
struct IPointerExitHandler : virtual IEventHandler {
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
struct IPointerDownHandler : virtual IEventHandler {
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler : virtual IEventHandler {
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
struct IPointerClickHandler : virtual IEventHandler {
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
// Sent at the press to the object that would be dragged (it may switch the drag threshold off).
struct IInitializePotentialDragHandler : virtual IEventHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
struct IBeginDragHandler : virtual IEventHandler {
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler : virtual IEventHandler {
    virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler : virtual IEventHandler {
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
struct IScrollHandler : virtual IEventHandler {
    virtual void OnScroll(PointerEventData& data) = 0;
};
struct ISelectHandler : virtual IEventHandler {
    virtual void OnSelect() = 0;
};
struct IDeselectHandler : virtual IEventHandler {
    virtual void OnDeselect() = 0;
};
// Called every frame on the selected object (text entry reads the typed text here).
struct IUpdateSelectedHandler : virtual IEventHandler {
    virtual void OnUpdateSelected() = 0;
};

}  // namespace platform
