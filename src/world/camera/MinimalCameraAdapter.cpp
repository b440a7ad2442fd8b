/*
 * Listeners registered before Start wait in a list and are called once from it; later ones are
 * answered at once from the stored size. Without a camera they keep waiting.
 */
#include "world/camera/MinimalCameraAdapter.h"

#include "platform/core/GameObject.h"
#include "platform/render/components/Camera.h"

#include <nlohmann/json.hpp>

#include <algorithm>

void MinimalCameraAdapter::RegisterCameraAdaptCompleteListener(AdaptCompleteListener listener) {
    if (!listener) return;
    if (adapted_) {
        listener(adaptedSize_);
        return;
    }
    listeners_.push_back(std::move(listener));
}

void MinimalCameraAdapter::ReadFields(const nlohmann::json& fields) {
    designWidth_ = fields.value("designWidth", designWidth_);
}

void MinimalCameraAdapter::Start() {
    auto* camera = GetComponent<platform::Camera>();
    if (!camera) return;
    float size = camera->orthographicSize();
    const float aspect = camera->aspect();
    // The view is 2 * size * aspect wide. A design width of 12 at aspect 0.5 needs size 12, so 9.6
    // grows to 12, while 15 stays.
    if (designWidth_ > 0.0f && aspect > 0.0f) size = std::max(size, designWidth_ / (2.0f * aspect));
    camera->SetOrthographicSize(size);
    adapted_ = true;
    adaptedSize_ = size;
    auto listeners = std::move(listeners_);
    listeners_.clear();
    for (auto& listener : listeners) listener(size);
}
