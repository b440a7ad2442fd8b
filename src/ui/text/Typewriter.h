#pragma once
// Reveals the TypewriterText of its object: one more character each frame (OneByOne), or a soft
// edge moving at 40 characters a second times smoothFadeSpeed (SmoothFade). The finish callback
// is called exactly once per run, also when FinishEffect cuts it short.

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "ui/text/TypewriterText.h"

class Typewriter : public platform::Component {
public:
    static constexpr float kSmoothFadeLength = 10.0f;
    static constexpr float kCharsPerSecond = 40.0f;

    TypewriterText::DisplyaType displayType = TypewriterText::DisplyaType::OneByOne;
    float smoothFadeSpeed = 1.0f;

    void StartEffect();
    void FinishEffect();
    void OnEffectFinish(std::function<void()> callback) { finish_ = std::move(callback); }
    bool finished() const { return finished_; }
    bool running() const { return running_; }

    // Fields: "displayType" (0 or 1), "smoothFadeSpeed".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override { finish_ = nullptr; }

private:
    void Finish();
    int32_t TextLength() const;

    platform::ObjectRef<TypewriterText> text_;
    std::function<void()> finish_;
    bool finished_ = false;
    bool running_ = false;
    int32_t shown_ = 0;
    int32_t length_ = 0;  // characters of the text when the run started
};
