#pragma once
// A clock icon that ticks with a countdown text: at every change of a text of digits and colons,
// or once a second (unscaled) when the text holds words. Each tick plays the next state of
// circleAnimations; SetFinish stops it on the idle state "ilde".

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Animator;
class Text;
}  // namespace platform

class TimeClock : public platform::Component {
public:
    static constexpr const char* kIdleState = "ilde";

    platform::ObjectRef<platform::Text> linkText;
    std::vector<std::string> circleAnimations{"1", "2", "3", "4"};

    void SetFinish();
    bool ticking() const { return enabled_; }

    // Fields: "linkText" (object path), "circleAnimations" (state names).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::string LinkedText() const;
    void Tick();

    std::string textPath_;
    platform::ObjectRef<platform::Animator> animator_;
    bool enabled_ = false;
    std::string lastText_;
    size_t tickIndex_ = 0;
    bool modeDecided_ = false;
    bool mixed_ = false;
    float nextTick_ = 0.0f;
};
