#pragma once

#include "platform/core/Component.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/events/UIAction.h"

namespace platform {

// Every pointer event of its object as listener lists, for code that attaches behaviour to an
// object without a component type of its own (scripts, clickable world objects).
class PointerListener : public Component,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
public:
    UIAction<PointerEventData&> onEnter, onExit, onDown, onUp, onClick, onBeginDrag, onDrag, onEndDrag;

    void OnPointerEnter(PointerEventData& data) override { onEnter.Invoke(data); }
    void OnPointerExit(PointerEventData& data) override { onExit.Invoke(data); }
    void OnPointerDown(PointerEventData& data) override { onDown.Invoke(data); }
    void OnPointerUp(PointerEventData& data) override { onUp.Invoke(data); }
    void OnPointerClick(PointerEventData& data) override { onClick.Invoke(data); }
    void OnBeginDrag(PointerEventData& data) override { onBeginDrag.Invoke(data); }
    void OnDrag(PointerEventData& data) override { onDrag.Invoke(data); }
    void OnEndDrag(PointerEventData& data) override { onEndDrag.Invoke(data); }
};

}  // namespace platform
