#pragma once
// Building blocks of the feature-list tests: rectangles with their graphics, and components set
// from scene fields the way templates set them.

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIComponentTypes.h"
#include "platform/ui/UITestSupport.h"
#include "platform/ui/controls/Button.h"
#include "ui/UIToolkit.h"

#include <nlohmann/json.hpp>

#include <string>

namespace lists_test {

using platform::GameObject;

class ListTest : public platform::UITest {
protected:
    ListTest() {
        platform::RegisterUIComponentTypes();
        RegisterUIToolkit();
    }
    // A w x h rectangle centred in its parent, with an image.
    static GameObject* Child(GameObject* parent, const std::string& name, float w, float h) {
        GameObject* object = GameObject::Create(name, parent);
        platform::RectOf(*object).SetSizeDelta({w, h});
        object->AddComponent<platform::Image>();
        return object;
    }
    static platform::Text* Label(GameObject* parent, const std::string& name) {
        GameObject* object = GameObject::Create(name, parent);
        platform::RectOf(*object).SetSizeDelta({100, 20});
        return object->AddComponent<platform::Text>();
    }
    static platform::Button* ButtonOn(GameObject* parent, const std::string& name) {
        return Child(parent, name, 30, 30)->AddComponent<platform::Button>();
    }
    // Stretches the rectangle over its parent.
    static void Stretch(GameObject* object) {
        platform::RectOf(*object).SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        platform::RectOf(*object).SetSizeDelta({0.0f, 0.0f});
    }
    template <typename T>
    static T* Configured(GameObject* object, const nlohmann::json& fields) {
        auto* component = object->AddComponent<T>();
        component->ReadFields(fields);
        return component;
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) engine.step(kDt);
    }
};

}  // namespace lists_test
