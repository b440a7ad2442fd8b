#pragma once
// How a skill's hit step brings the element views up to the board the engine has already
// changed, through the element view core (the one creation road and the element map), so it works
// with whichever view draws each kind.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "battle/view/effects/ParticleManager.h"
#include "platform/core/Vector.h"

namespace MatchThree {
class BlockBase;
}  // namespace MatchThree

namespace platform {
class GameObject;
}  // namespace platform

class SkillViewChange {
public:
    // Re-draws an element's existing object at a level.
    using Redraw = std::function<void(platform::GameObject* object, int32_t level)>;

    // A new object for the element under the element root, at its cell point (or the local
    // position given) and in the element map, then the skill particle when one is given. An element
    // some other view has drawn already keeps that object, placed the same way.
    static platform::GameObject* Create(const std::shared_ptr<MatchThree::BlockBase>& element, std::optional<SkillType> particle,
                                        std::optional<platform::Vector3> localPosition = std::nullopt);
    // The element's object re-drawn at the element's level, or created when it has none (the skill
    // put a new element on a free cell). True when it was created.
    static bool RedrawOrCreate(const std::shared_ptr<MatchThree::BlockBase>& element, const Redraw& redraw);
    // The object of that id goes back to the pool and leaves the element map; nothing when the
    // map holds none (its view has given it back already).
    static void Remove(uint64_t objectID);
    static void PlaySkillParticle(const platform::GameObject* object, SkillType type);
};
