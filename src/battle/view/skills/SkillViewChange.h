#pragma once
// How a skill's hit step brings the element views up to the board the engine has already
// changed, through the element view core (the one creation road and the element map), so it works
// with whichever view draws each kind.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "battle/view/effects/ParticleManager.h"
#include "platform/core/Object.h"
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
    // An object a cast will give back at its hit step. The engine has already taken its element
    // off the board, so it leaves the element map when the message arrives: the board's follower
    // then leaves it standing until the hit step.
    struct Held {
        uint64_t objectID = 0;
        platform::ObjectRef<platform::GameObject> object;
        uint64_t serial = 0;  // of its spawn: someone else's once given back and handed out again
    };
    // The ids of the elements, in list order.
    template <typename List>
    static std::vector<uint64_t> IdsOf(const List& elements) {
        std::vector<uint64_t> ids;
        for (const auto& element : elements)
            if (element) ids.push_back(element->ObjUUID());
        return ids;
    }
    // Holds the mapped objects of those ids; ids the map does not hold are passed over.
    static std::vector<Held> Hold(const std::vector<uint64_t>& objectIDs);
    // The held object goes back to the pool, unless it went back meanwhile.
    static void Remove(const Held& held);
    static void PlaySkillParticle(const platform::GameObject* object, SkillType type);
};
