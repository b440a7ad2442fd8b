/*
 * Shows one of two markers depending on whether a field's text is acceptable. ReadFields keeps the
 * paths, Start resolves them and calls Watch, and each subclass picks the field event and the test
 * that lead to Show.
 */
#include "services/filters/InputMarkers.h"

#include "platform/ui/controls/InputField.h"

#include <nlohmann/json.hpp>
#include <regex>

void InputMarker::Show(bool isRight) {
    if (platform::GameObject* marker = right.Get()) marker->SetActive(isRight);
    if (platform::GameObject* marker = wrong.Get()) marker->SetActive(!isRight);
}

void InputMarker::ReadFields(const nlohmann::json& fields) {
    // A missing key keeps the current path; a value that is not text makes value() throw.
    rightPath_ = fields.value("right", rightPath_);
    wrongPath_ = fields.value("wrong", wrongPath_);
    fieldPath_ = fields.value("InputField", fieldPath_);
}

void InputMarker::Start() {
    auto below = [this](const std::string& path) { return path.empty() ? nullptr : gameObject()->FindChild(path); };
    // References that are already set win over the paths.
    if (!right) right = below(rightPath_);
    if (!wrong) wrong = below(wrongPath_);
    if (platform::GameObject* object = below(fieldPath_); object && !InputField)
        InputField = object->GetComponent<platform::InputField>();
    // Hidden before Watch subscribes, so neither marker shows until the first event.
    if (platform::GameObject* marker = right.Get()) marker->SetActive(false);
    if (platform::GameObject* marker = wrong.Get()) marker->SetActive(false);
    if (platform::InputField* field = InputField.Get()) Watch(*field);
}

bool MatchEmail::IsEmail(const std::string& text) {
    static const std::regex kEmail(R"(^[a-zA-Z0-9_-]+@[a-zA-Z0-9_-]+(\.[a-zA-Z0-9_-]+)+$)");
    return std::regex_match(text, kEmail);
}

void MatchEmail::Watch(platform::InputField& field) {
    platform::ObjectRef<MatchEmail> self(this);
    field.onEndEdit.AddListener([self](const std::string& text) {
        // The field keeps this listener, so the reference is checked in case the marker is gone.
        if (MatchEmail* marker = self.Get()) marker->Show(IsEmail(text));
    });
}

void MatchName::Watch(platform::InputField& field) {
    platform::ObjectRef<MatchName> self(this);
    field.onValueChanged.AddListener([self](const std::string& text) {
        if (MatchName* marker = self.Get()) marker->Show(!text.empty());
    });
}
