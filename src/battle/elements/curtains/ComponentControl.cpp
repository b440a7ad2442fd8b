/*
 * Plain forwards to the log, the battle manager and the pool, kept out of the template header; the
 * battle manager may be absent, in which case a lookup gives null and a give-back only returns the
 * object to the pool.
 */
#include "battle/elements/curtains/ComponentControl.h"

#include "app/root/Log.h"
#include "battle/view/BattleManager.h"
#include "battle/view/pool/BattlePoolManager.h"

namespace ComponentControlSupport {

void LogError(const std::string& line) { Log::LogError(line); }

platform::GameObject* ElementObject(uint64_t id) {
    BattleManager* battle = BattleManager::getInstance();
    return battle ? battle->getElementObject(id) : nullptr;
}

platform::GameObject* Spawn(int32_t key) { return BattlePoolManager::getInstance().spawnSkeleton(key); }

void GiveBack(platform::GameObject* object, uint64_t id) {
    BattlePoolManager::getInstance().despawnObject(object);
    if (BattleManager* battle = BattleManager::getInstance()) battle->removeElementObject(id);
}

}  // namespace ComponentControlSupport
