/*
 * Records the component as the current battle scene when it awakes, and passes the frame time to
 * the battle in frames where one exists.
 */
#include "battle/view/GameScene.h"

#include "battle/view/BattleManager.h"
#include "engine/turn/GameDirector.h"
#include "platform/core/Time.h"

platform::ObjectRef<GameScene> GameScene::s_GameScene;

MatchThree::GameDirector* GameScene::Director() const { return MatchThree::GameDirector::getInstance(); }

void GameScene::Awake() { s_GameScene = platform::ObjectRef<GameScene>(this); }

void GameScene::Update() {
    if (BattleManager* battle = BattleManager::getInstance()) battle->update(time().deltaTime());
}
