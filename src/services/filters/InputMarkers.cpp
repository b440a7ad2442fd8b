#include "services/filters/InputMarkers.h"

#include "platform/ui/controls/InputField.h"

#include <regex>

void InputMarker::Show(bool isRight) {
    if (platform::GameObject* marker = right.Get()) marker->SetActive(isRight);
    if (platform::GameObject* marker = wrong.Get()) marker->SetActive(!isRight);
}

void InputMarker::Start() {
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
        if (MatchEmail* marker = self.Get()) marker->Show(IsEmail(text));
    });
}

void MatchName::Watch(platform::InputField& field) {
    platform::ObjectRef<MatchName> self(this);
    field.onValueChanged.AddListener([self](const std::string& text) {
        if (MatchName* marker = self.Get()) marker->Show(!text.empty());
    });
}
