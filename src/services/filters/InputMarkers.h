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

protected:
    void Start() override;
    // Subscribes the field's event that judges the text.
    virtual void Watch(platform::InputField& field) = 0;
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
