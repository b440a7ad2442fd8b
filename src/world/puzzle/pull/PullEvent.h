#pragma once
// A scene-wired event of the pull puzzle: the level's logic lives in which operations of which
// pieces each event calls, written in the scene, for example
//   "OnActiveActionFinish": [{"target": "Hero", "call": "ForceMove"}]
// A call names an object (a path from the puzzle's root, or a name anywhere), an operation, and
// where the operation takes one, its argument: "layer" (0 or 1; else the event's own layer) or
// "value" (a boolean).

#include "world/puzzle/pull/PullTypes.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Component;
}

namespace Puzzle::Pull {

class PullEvent {
public:
    static constexpr std::size_t MaxCalls = 32;
    // Events that raise events: deeper chains than this stop with a warning (a wiring loop).
    static constexpr int32_t MaxDepth = 16;

    struct Call {
        std::string target;
        std::string call;
        std::optional<int32_t> layer;
        bool value = false;
    };

    // Reads the event's calls from the scene field of that name, when there is one; a call that
    // names no known operation or has wrongly typed members is refused with SceneError.
    void Read(const nlohmann::json& fields, const std::string& key);
    // Listeners from code (tests, scripts) run after the wired calls.
    void AddListener(std::function<void(PullObjectLayer)> listener) { listeners_.push_back(std::move(listener)); }
    // Runs the calls for the piece that raised the event, with the event's layer.
    void Invoke(platform::Component& from, PullObjectLayer layer) const;

    const std::vector<Call>& calls() const { return calls_; }

private:
    std::vector<Call> calls_;
    std::vector<std::function<void(PullObjectLayer)>> listeners_;
};

}  // namespace Puzzle::Pull
