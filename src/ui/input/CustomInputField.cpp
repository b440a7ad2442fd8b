/*
 * Wraps an input field held by a weak reference and passes its events on. Calls go straight to the
 * field, while its two events travel back through relays that Awake attaches and OnDestroy
 * removes. Without a live field the getters give an empty text or false, and the other calls do
 * nothing.
 */
#include "ui/input/CustomInputField.h"

#include "platform/ui/controls/InputField.h"

// Has to come before Awake, which attaches the relays to the field bound at that moment. A later
// change would redirect the calls but not the events.
void CustomInputField::SetInputField(platform::InputField* field) { field_ = field; }

std::string CustomInputField::text() const {
    const platform::InputField* field = field_.Get();
    return field ? field->text() : std::string();
}

void CustomInputField::SetText(std::string text) {
    if (platform::InputField* field = field_.Get()) field->SetText(std::move(text));
}

bool CustomInputField::interactable() const {
    const platform::InputField* field = field_.Get();
    return field && field->interactable();
}

void CustomInputField::SetInteractable(bool interactable) {
    if (platform::InputField* field = field_.Get()) field->SetInteractable(interactable);
}

void CustomInputField::ActivateInputField() {
    if (platform::InputField* field = field_.Get()) field->ActivateInputField();
}

void CustomInputField::DeactivateInputField() {
    if (platform::InputField* field = field_.Get()) field->DeactivateInputField();
}

void CustomInputField::Awake() {
    // A field bound beforehand wins over the one on this object.
    if (!field_) field_ = GetComponent<platform::InputField>();
    platform::InputField* field = field_.Get();
    if (!field) return;
    // The relays hold this component weakly: a field that outlives it calls nothing.
    const platform::ObjectRef<CustomInputField> self(this);
    // The ids are kept because OnDestroy needs them to take off exactly these two relays and leave
    // the field's other listeners alone.
    endEditId_ = field->onEndEdit.AddListener([self](const std::string& text) {
        if (CustomInputField* relay = self.Get()) relay->onEndEdit.Invoke(text);
    });
    valueChangedId_ = field->onValueChanged.AddListener([self](const std::string& text) {
        if (CustomInputField* relay = self.Get()) relay->onValueChanged.Invoke(text);
    });
}

void CustomInputField::OnDestroy() {
    // The field may be gone before this component, and then there is nothing to detach from.
    if (platform::InputField* field = field_.Get()) {
        field->onEndEdit.RemoveListener(endEditId_);
        field->onValueChanged.RemoveListener(valueChangedId_);
    }
    onValueChanged.RemoveAllListeners();
    onEndEdit.RemoveAllListeners();
}
