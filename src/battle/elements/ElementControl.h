#pragma once
// The one road from an engine board object to its scene object: a piece goes to the piece
// objects, an element to the view controller of its kind. What it hands out is spawned, named,
// dressed and sorted, but not parented, placed or in the element map: that is the caller's.
//
// Until the match animations take pieces and elements off the screen themselves, it also
// remembers what it made and, once a frame, gives back the object of every board object that has
// left the board (a cleared piece, an element at level 0), so none is left behind, and re-skins a
// piece whose kind, effect or level the engine has changed (a match that makes a special).

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "battle/view/BattleManagerBase.h"
#include "platform/core/Vector.h"

namespace MatchThree {
class BlockBase;
}  // namespace MatchThree

namespace platform {
class GameObject;
}  // namespace platform

class ElementControl final : public BattleController<ElementControl, false> {
public:
    platform::GameObject* createElement(const std::shared_ptr<MatchThree::BlockBase>& element);
    // The board drawing's form: a collection hole gives null (its cell shows the exit mark), jam
    // is drawn only here. The position is not used.
    platform::GameObject* createElement(const std::shared_ptr<MatchThree::BlockBase>& element, platform::Vector3 position);

    // Gives back the objects of board objects that have left the board and are still mapped, and
    // re-skins changed pieces.
    void followBoard();
    void gameOver() override { madeObjects.clear(); }
    // A view that takes the object of this board object off the screen itself, after an
    // animation of its own (a piece flying into a collector, a piece under new chocolate), says
    // so here, so the follow-up does not give it back early.
    void leaveToView(uint64_t id) { madeObjects.erase(id); }

private:
    platform::GameObject* remember(const std::shared_ptr<MatchThree::BlockBase>& element, platform::GameObject* object);

    std::unordered_map<uint64_t, std::weak_ptr<MatchThree::BlockBase>> madeObjects;
};
