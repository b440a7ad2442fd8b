/*
 * Looks inside the caller's own mini-game before searching everywhere, so a name used in two
 * loaded games resolves to the caller's own object.
 */
#include "world/puzzle/PuzzleMainEntry.h"

#include "platform/core/GameObject.h"

namespace Puzzle {

platform::GameObject* FindInPuzzle(const platform::Component& from, const std::string& path) {
    if (path.empty()) return nullptr;
    if (auto* entry = from.gameObject()->GetComponentInParent<PuzzleMainEntry>()) {
        if (auto* found = entry->gameObject()->FindChild(path)) return found;
    }
    return platform::GameObject::Find(path);
}

}  // namespace Puzzle
