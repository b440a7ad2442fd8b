#pragma once
// A trigger area of the pull puzzle: its kind tells the hero how to react when it walks in or out.

#include "platform/core/Component.h"
#include "platform/physics2d/ContactHandler2D.h"
#include "world/puzzle/pull/PullTypes.h"

#include <string>

namespace Puzzle::Pull {

class PullTrigger : public platform::Component {
public:
    PullObjectType type = PullObjectType::Unkown;
    PullObjectLayer layer = PullObjectLayer::Layer1;

    PullObjectType Type() const { return type; }
    PullObjectLayer Layer() const { return layer; }

    // Fields: "type" (a kind's number), "layer" (0 or 1).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    // Makes the object's collider a trigger.
    void Awake() override;
};

// Shows and hides objects when the watched object walks into its area.
class PullWatcher : public PullTrigger, public platform::ContactHandler2D {
public:
    platform::ObjectRef<platform::GameObject> watchTarget;
    platform::ObjectRef<platform::GameObject> disableTargetIfTargetEnter;
    platform::ObjectRef<platform::GameObject> enableTargetIfTargetEnter;

    void OnTriggerEnter2D(platform::Collider2D& other) override;

    // Fields of a trigger, and "watchTarget", "disableTargetIfTargetEnter",
    // "enableTargetIfTargetEnter" (paths from the puzzle's root, or names).
    void ReadFields(const nlohmann::json& fields) override;

private:
    std::string watchPath_, disablePath_, enablePath_;
};

}  // namespace Puzzle::Pull
