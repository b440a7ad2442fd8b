#pragma once
// A battle entered on a sample level (its text edited where a test needs other values), with a
// script that answers the mission callbacks: mission icons sit at (5, 6) and every mission report
// is counted. Hits are posted as the engine posts them, on the board's own elements.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/view/BattleTestSupport.h"
#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/kinds/ItemMultiLink.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchItem.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/lua/LuaState.h"
#include "battle/elements/ElementQueries.h"

namespace elementtest {

using LevelEdits = std::vector<std::pair<std::string, std::string>>;

// The level text with each (from, to) replaced once.
inline std::string EditedText(std::string text, const LevelEdits& edits) {
    for (const auto& [from, to] : edits) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
}

// The sample level's text with each (from, to) replaced once.
inline std::string EditedLevel(const std::string& name, const LevelEdits& edits = {}) {
    return EditedText(battletest::SampleLevel(name), edits);
}

class ElementHitsFixture : public battletest::BattleFixture {
protected:
    void Enter(const std::string& levelText, int32_t battleType = 1) {
        BattleManager::InjectDebugLevelInfo(0, 903, levelText);
        battle_ = NewBattle();
        battle_->readyBattle(903, 0, battleType);
        battle_->intoBattle(903, 0, 0, 0, 3);
        ASSERT_TRUE(RecordMissionReports(lua_, battle_.get(), "Vector3(5, 6, 0)"));
        Step(10);  // the sound clips load in the background
        Step(60);  // a second more, in which the board's opening settles
        mixer_->clear();
    }
    std::string Reports() { return ScriptReports(lua_); }
    static std::vector<std::shared_ptr<MatchThree::ItemBase>> Items(MatchThree::ItemTypeEnum kind) { return BoardItemsOf(kind); }
    // The first of the kind; of a multi-cell element, its real cell.
    static std::shared_ptr<MatchThree::ItemBase> FirstItem(MatchThree::ItemTypeEnum kind) {
        for (const auto& item : Items(kind)) {
            const auto* part = dynamic_cast<const MatchThree::ItemMultiLink*>(item.get());
            if (!part || part->isReality()) return item;
        }
        return nullptr;
    }
    // A hit that leaves the element at the level, posted as the engine posts it.
    static void Hit(const std::shared_ptr<MatchThree::ItemBase>& item, int32_t level) {
        item->ItemLevel(level);
        MatchThree::MsgDispatch::getInstance().postMsg(MatchThree::Msg_ItemMatch,
                                                       std::make_shared<MatchThree::MsgItemMatch>(item, MatchThree::MatchType_Normal));
    }
    template <typename T>
    platform::GameObject* ObjectOf(const std::shared_ptr<T>& element) const {
        return battle_->getElementObject(element->ObjUUID());
    }
    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> clips;
        for (const auto& call : mixer_->callsOf(platform::NullAudioBackend::Call::Play)) clips.push_back(call.clip);
        return clips;
    }
    // The animation on track 0 of the skeleton, empty without one.
    static std::string Playing(platform::SkeletonPlayer* skeleton) {
        const auto entry = skeleton && skeleton->valid() ? skeleton->state().GetCurrent(0) : nullptr;
        return entry ? entry->animationName() : std::string();
    }
    // Steps until frames have passed, noting every animation track 0 starts (consecutive
    // repeats once).
    std::vector<std::string> PlayedWhileStepping(platform::SkeletonPlayer* skeleton, int frames) {
        std::vector<std::string> names{Playing(skeleton)};
        for (int i = 0; i < frames; ++i) {
            Step();
            if (const std::string now = Playing(skeleton); now != names.back()) names.push_back(now);
        }
        return names;
    }
    static BattlePoolManager& Pool() { return BattlePoolManager::getInstance(); }
    static bool IsOut(const platform::GameObject* object) { return Pool().SpawnSerial(object) != 0; }

public:
    // The instances of the pool's template that are out now.
    static int32_t OutCount(const std::string& asset) {
        const platform::ObjectPool* pool = PoolObject();
        return pool ? pool->SpawnedCount(asset) : -1;
    }

protected:
    // The pool's instances of the asset that are out now.
    static std::vector<platform::GameObject*> OutInstances(const std::string& asset) {
        std::vector<platform::GameObject*> out;
        if (platform::GameObject* holder = platform::GameObject::Find("GameScene/SpawnPool_Battle"))
            for (std::size_t i = 0; i < holder->childCount(); ++i)
                if (holder->GetChild(i)->name() == asset && IsOut(holder->GetChild(i))) out.push_back(holder->GetChild(i));
        return out;
    }
    static const platform::ObjectPool* PoolObject() {
        platform::GameObject* holder = platform::GameObject::Find("GameScene/SpawnPool_Battle");
        return holder ? holder->GetComponent<platform::ObjectPool>() : nullptr;
    }

    std::shared_ptr<BattleManager> battle_;
    platform::LuaState lua_;
};

}  // namespace elementtest
