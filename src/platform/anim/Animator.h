#pragma once
// The frame animator: plays the states of a controller on its object's sprite renderer (frame
// sprites, scale and alpha keys), follows the transitions its parameters allow, and raises the
// states' events. Runs on the engine clock (scaled, or unscaled when asked), in Update.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace platform {

class Animator : public Component {
public:
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // Starts the controller's default state at its beginning.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // Plays the state from the normalised time (0: its start). An unknown name plays a
    // placeholder state of that name, with one warning.
    void Play(const std::string& stateName, float normalizedTime = 0.0f);
    // Advances by dt seconds at once; Update(0) applies the current frame now.
    void Update(float dt);

    void SetBool(const std::string& name, bool value) { values_[name] = value ? 1.0f : 0.0f; }
    bool GetBool(const std::string& name) const { return Value(name) != 0.0f; }
    void SetFloat(const std::string& name, float value) { values_[name] = value; }
    float GetFloat(const std::string& name) const { return Value(name); }
    void SetTrigger(const std::string& name) { values_[name] = 1.0f; }
    void ResetTrigger(const std::string& name) { values_[name] = 0.0f; }

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    bool unscaledTime() const { return unscaledTime_; }
    void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

    // The current state: its name, its normalised time (1 at the end of its first play, 2 after a
    // second loop...), its length, and whether a non-looping state has played to its end.
    const std::string& currentStateName() const { return state_.name; }
    bool IsName(const std::string& name) const { return state_.name == name; }
    float normalizedTime() const;
    float currentStateLength() const { return state_.length; }
    bool IsFinished() const { return !state_.loop && normalizedTime() >= 1.0f; }
    bool IsInTransition() const { return transition_.has_value(); }
    const std::string& currentFrame() const { return frame_; }

    // Events of the states, with their name; listeners of a destroyed owner are skipped.
    void AddEventListener(Object* owner, std::function<void(const std::string&)> listener) {
        events_.Add(owner, std::move(listener));
    }

    // Fields: "controller" (a name looked up through the content source, or the controller
    // itself as an object), "speed", "unscaledTime".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Update() override;

private:
    float Value(const std::string& name) const;
    void Enter(const AnimatorState& state, double seconds);
    void CheckTransitions();
    bool ConditionsHold(const AnimatorTransition& transition);
    void Apply();

    std::shared_ptr<const AnimatorController> controller_;
    std::string pendingControllerName_;
    std::string pendingInline_;  // a controller written into the fields, read at Awake
    AnimatorState state_;
    double elapsed_ = 0.0;  // seconds into the current state
    struct Running {
        AnimatorState target;
        double elapsed = 0.0;
        float duration = 0.0f;
    };
    std::optional<Running> transition_;
    std::map<std::string, float> values_;
    float speed_ = 1.0f;
    bool unscaledTime_ = false;
    std::string frame_;
    Vector3 baseScale_ = Vector3::One();
    bool applied_ = false;
    bool eventsStarted_ = false;
    platform::Event<const std::string&> events_;
};

}  // namespace platform
