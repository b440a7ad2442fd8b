#pragma once
// Passes the pointer events of its object on to another object (a transparent overlay that lets
// a button underneath react), and reports primary clicks to its own callback.

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/events/EventHandlers.h"

class DummyPointerEvent : public platform::Component,
                          public platform::IPointerDownHandler,
                          public platform::IPointerUpHandler,
                          public platform::IPointerClickHandler,
                          public platform::IPointerEnterHandler,
                          public platform::IPointerExitHandler {
public:
    platform::ObjectRef<platform::GameObject> targetObject;
    std::function<void()> onClick;

    void OnPointerDown(platform::PointerEventData& data) override;
    void OnPointerUp(platform::PointerEventData& data) override;
    void OnPointerClick(platform::PointerEventData& data) override;
    void OnPointerEnter(platform::PointerEventData& data) override;
    void OnPointerExit(platform::PointerEventData& data) override;
    // A click on the target with a fresh event record; an error without a target.
    void ExecuteClick();

    // Fields: "targetObject" (object path).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override { onClick = nullptr; }

private:
    std::string targetPath_;
};
