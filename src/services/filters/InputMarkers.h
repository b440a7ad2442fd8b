#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

#include <string>

namespace platform {
class InputField;
}

// The check and cross markers next to a field; both hidden until the field is first judged.
class InputMarker : public platform::Component {
public:
    platform::ObjectRef<platform::GameObject> right;
    platform::ObjectRef<platform::GameObject> wrong;
    platform::ObjectRef<platform::InputField> InputField;

    void Show(bool isRight);
    // Templates name the markers and the field by their paths below this object
    // ("right", "wrong", "InputField"); they are found at the first frame.
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Start() override;
    // Subscribes the field's event that judges the text.
    virtual void Watch(platform::InputField& field) = 0;

private:
    std::string rightPath_;
    std::string wrongPath_;
    std::string fieldPath_;
};

// Right for a whole text of the form name@host.domain (letters, digits, '_' and '-').
class MatchEmail final : public InputMarker {
public:
    static bool IsEmail(const std::string& text);

protected:
    void Watch(platform::InputField& field) override;
};

// Right for any text that is not empty, on every change.
class MatchName final : public InputMarker {
protected:
    void Watch(platform::InputField& field) override;
};
