#pragma once
// The battle scene's component (on "GameScene"): drives the current battle once per frame and
// hosts the routines the battle starts, which end with the battle.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace MatchThree {
class GameDirector;
}  // namespace MatchThree

class GameScene : public platform::Component {
public:
    // The battle scene's component; null when no battle scene is loaded.
    static GameScene* Current() { return s_GameScene.Get(); }
    MatchThree::GameDirector* Director() const;

protected:
    void Awake() override;
    void Update() override;

private:
    static platform::ObjectRef<GameScene> s_GameScene;
};
