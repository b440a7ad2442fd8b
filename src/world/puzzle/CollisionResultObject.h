#pragma once
// Marks a target of a mini-game: touching it with the named object wins or loses the game.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>

namespace platform {
class GameObject;
}

namespace Puzzle {

enum class CollisionTargetType { None = 0, WinTarget = 1, LoseTarget = 2 };

class CollisionResultObject : public platform::Component {
public:
    platform::ObjectRef<platform::GameObject> collisitionTarget;
    CollisionTargetType collisionTargetType = CollisionTargetType::None;

    bool IsGameOver(const platform::GameObject* target);
    bool IsWin(const platform::GameObject* target);
    bool IsLose(const platform::GameObject* target);

    // Fields: "collisitionTarget" (a path from the scene root or a name), "collisionTargetType"
    // (0 none, 1 win, 2 lose).
    void ReadFields(const nlohmann::json& fields) override;

private:
    const platform::GameObject* Target();

    std::string targetPath_;
};

}  // namespace Puzzle
