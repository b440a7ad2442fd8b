#pragma once
// The script face of a text input field: its text, whether it can be edited, and the field's
// value-changed and end-of-edit events relayed to the listeners here.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/events/UIAction.h"

namespace platform {
class InputField;
}

class CustomInputField : public platform::Component {
public:
    platform::UIAction<const std::string&> onValueChanged;
    platform::UIAction<const std::string&> onEndEdit;

    std::string text() const;
    void SetText(std::string text);
    bool interactable() const;
    void SetInteractable(bool interactable);
    // The desktop has no on-screen keyboard: there is never a handle.
    bool hasTouchScreenKeyboard() const { return false; }
    void ActivateInputField();
    void DeactivateInputField();

    // Binds a field other than the one on this object (before creation).
    void SetInputField(platform::InputField* field);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    platform::ObjectRef<platform::InputField> field_;
    uint64_t valueChangedId_ = 0;
    uint64_t endEditId_ = 0;
};
