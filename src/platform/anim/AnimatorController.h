#pragma once
// A frame animator's controller asset, in a JSON format of ours:
//   { "defaultState": "idle",
//     "parameters": [ { "name": "open", "type": "bool" }, { "name": "speed", "type": "float", "default": 1 },
//                     { "name": "hit", "type": "trigger" } ],
//     "states": [ { "name": "idle", "frames": ["star_0", "star_1"], "length": 0.5, "loop": true,
//                   "scaleKeys": [[0, 1], [0.5, 1.2]], "alphaKeys": [[0, 1], [0.5, 0]],
//                   "events": [ { "time": 0.25, "name": "hit" } ] } ],
//     "transitions": [ { "from": "idle", "to": "open", "duration": 0.1, "exitTime": 1,
//                        "conditions": [ { "parameter": "open", "mode": "true" } ] } ] }
// Frames are sprite names shown in equal slices of the length; keys are (seconds, value) pairs
// interpolated linearly. A transition "from" "any" leaves every state. Conditions: "true",
// "false" (bools), "greater", "less" with "value" (floats), "trigger" (consumed when taken).
// With an "exitTime" (normalised) the transition waits for that point of the state too.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class AnimationAssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// (seconds, value) keys sorted by time, linear between them, held at the ends.
struct AnimationCurve {
    std::vector<std::pair<float, float>> keys;
    bool empty() const { return keys.empty(); }
    float Evaluate(float seconds) const;
};

struct TimedEvent {
    float time = 0.0f;
    std::string name;
};

struct AnimatorState {
    std::string name;
    std::vector<std::string> frames;
    float length = 0.5f;
    bool loop = false;
    float speed = 1.0f;
    AnimationCurve scale;
    AnimationCurve alpha;
    std::vector<TimedEvent> events;
};

enum class AnimatorParameterType { Bool, Float, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0.0f;
};

struct AnimatorCondition {
    enum class Mode { True, False, Greater, Less, Trigger };
    std::string parameter;
    Mode mode = Mode::True;
    float value = 0.0f;
};

struct AnimatorTransition {
    std::string from;  // "any": every state
    std::string to;
    float duration = 0.0f;
    std::optional<float> exitTime;
    std::vector<AnimatorCondition> conditions;
};

class AnimatorController {
public:
    static constexpr std::size_t kMaxStates = 256;
    static constexpr std::size_t kMaxFrames = 512;
    static constexpr std::size_t kMaxEntries = 1024;  // keys, events, transitions, conditions

    // Throws AnimationAssetError for malformed text or values out of range.
    static std::shared_ptr<AnimatorController> Parse(std::string name, const std::string& text);

    // A stand-in for a missing asset or state: one non-looping state showing a placeholder of
    // its name for 0.5 s.
    static AnimatorState PlaceholderState(const std::string& name);

    const std::string& name() const { return name_; }
    const std::string& defaultState() const { return defaultState_; }
    const AnimatorState* FindState(const std::string& name) const;
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }

private:
    std::string name_;
    std::string defaultState_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorTransition> transitions_;
};

}  // namespace platform
