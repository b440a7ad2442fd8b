#pragma once
// A minimal stand-in for the UI toolkit's camera screen adapter, kept inside the meta world until
// that adapter replaces it: once, before the first frame, it fits the camera's size to the screen
// so that the design width shows, and tells its listeners the adapted size.

#include "platform/core/Component.h"

#include <functional>
#include <vector>

class MinimalCameraAdapter final : public platform::Component {
public:
    using AdaptCompleteListener = std::function<void(float adaptedSize)>;

    void RegisterCameraAdaptCompleteListener(AdaptCompleteListener listener);
    // Whether the camera was adapted already (listeners added later hear of it at once).
    bool adapted() const { return adapted_; }
    float adaptedSize() const { return adaptedSize_; }

    // Fields: "designWidth" (world units that must fit across the screen; 0 keeps the size).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Start() override;

private:
    float designWidth_ = 0.0f;
    bool adapted_ = false;
    float adaptedSize_ = 0.0f;
    std::vector<AdaptCompleteListener> listeners_;
};
