/*
 * Polls the input each frame and calls one callback on a press. Awake fixes the camera and whether
 * there is an exclusion rectangle; Update then tests the pointer against that rectangle before it
 * reports.
 */
#include "ui/input/AnySinglePressListener.h"

#include "platform/core/SceneFields.h"
#include "platform/input/Input.h"
#include "platform/render/components/Camera.h"
#include "platform/ui/RectTransform.h"
#include "ui/SceneRef.h"

void AnySinglePressListener::Awake() {
    if (!excludePath_.empty()) ExcludeRect = FindSceneComponent<platform::RectTransform>(*this, excludePath_);
    camera_ = platform::Camera::main();
    // Taken once, so Update skips the exclusion test for good if no rectangle is alive here.
    hasExclude_ = ExcludeRect.IsAlive();
}

void AnySinglePressListener::Update() {
    const platform::Input* input = platform::Input::Of(engine());
    if (!input || !(input->anyKeyDown() || input->touchCount() > 0)) return;
    const platform::Vector2 pointer = input->mousePosition();
    if (hasExclude_) {
        const platform::RectTransform* rect = ExcludeRect.Get();
        const platform::Camera* camera = camera_.Get();
        // A screen canvas's world units are screen pixels; without its camera the point is taken as is.
        const platform::Vector2 world = camera ? camera->ScreenToWorldPoint({pointer.x, pointer.y, 0.0f}).xy() : pointer;
        // A rectangle destroyed since creation excludes nothing, and presses are reported again.
        if (rect && rect->ContainsWorldPoint(world)) return;
    }
    if (OnSinglePress) {
        // The callback may replace or clear OnSinglePress while it runs; the copy keeps the
        // running function alive.
        auto callback = OnSinglePress;
        callback();
    }
}

void AnySinglePressListener::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    excludePath_ = platform::readSceneField(fields, "ExcludeRect", excludePath_);
}
