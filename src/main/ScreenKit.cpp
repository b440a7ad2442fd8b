#include "ScreenKit.h"

#include "platform/core/GameObject.h"
#include "platform/lua/ClassBinder.h"
#include "platform/render/components/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/InputField.h"
#include "platform/ui/controls/Toggle.h"

namespace {

// The component of type T on the object at path below root; an empty path is root itself.
template <typename T>
T* Part(platform::GameObject* root, const std::string& path) {
    if (!root) return nullptr;
    platform::GameObject* object = path.empty() ? root : root->FindChild(path);
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

void ScreenKit::Bind(platform::LuaState& lua) {
    using platform::GameObject;
    platform::ClassBinder<ScreenKit>(lua, "ScreenKit")
        .staticFunction("Text", [](GameObject* root, const std::string& path) { return Part<platform::Text>(root, path); })
        .staticFunction("Button", [](GameObject* root, const std::string& path) { return Part<platform::Button>(root, path); })
        .staticFunction("Image", [](GameObject* root, const std::string& path) { return Part<platform::Image>(root, path); })
        .staticFunction("Toggle", [](GameObject* root, const std::string& path) { return Part<platform::Toggle>(root, path); })
        .staticFunction("InputField", [](GameObject* root, const std::string& path) { return Part<platform::InputField>(root, path); })
        .staticFunction("Rect", [](GameObject* root, const std::string& path) { return Part<platform::RectTransform>(root, path); })
        // The world point under a screen point (pixels from the bottom-left) for the main camera,
        // where the board's flights aim; the origin without a camera.
        .staticFunction("WorldAt", [](float x, float y) {
            const platform::Camera* camera = platform::Camera::main();
            return camera ? camera->ScreenToWorldPoint({x, y, 0.0f}) : platform::Vector3{};
        })
        .staticFunction("Place", [](GameObject* object, float x, float y, float width, float height) {
            if (platform::RectTransform* rect = Part<platform::RectTransform>(object, "")) {
                rect->SetAnchoredPosition({x, y});
                rect->SetSizeDelta({width, height});
            }
        });
}
