#pragma once
// The line-break beam of a line special: two halves that run out from the special's cell for a
// while; a half that hits something stops there and shows its broken effect. When its life ends
// the beam hands itself to its despawn callback and resets for the next use.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace MatchEffect {

class BreakEffect : public platform::Component {
public:
    using DespawnCallback = std::function<void(BreakEffect&)>;

    void PlayHorizontalMatch(float x, float y, float z);
    void PlayVerticalMatch(float x, float y, float z);
    void PlayBreakLine(float x, float y, float z);
    // Stops the half registered under brokenId at the world position.
    void PlayBrokenAt(float x, float y, float z, uint64_t brokenId);
    void Dispose();
    void Reset();

    uint64_t LeftId() const { return leftId; }
    void LeftId(uint64_t id) { leftId = id; }
    uint64_t RightId() const { return rightId; }
    void RightId(uint64_t id) { rightId = id; }
    // The same ends under the names of a vertical beam.
    uint64_t TopId() const { return leftId; }
    void TopId(uint64_t id) { leftId = id; }
    uint64_t BottomId() const { return rightId; }
    void BottomId(uint64_t id) { rightId = id; }
    bool IsHorizontal() const { return isHorizontal; }

    float lifeSeconds = 1.1f;
    DespawnCallback OnDespawn;

    // Fields: "lifeSeconds", and the child paths "left", "right", "leftBroken", "rightBroken".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;

private:
    platform::GameObject* part(const std::string& path) const;

    std::string leftPath = "left";
    std::string rightPath = "right";
    std::string leftBrokenPath = "leftBroken";
    std::string rightBrokenPath = "rightBroken";
    uint64_t leftId = 0;
    uint64_t rightId = 0;
    bool isHorizontal = true;
};

}  // namespace MatchEffect
