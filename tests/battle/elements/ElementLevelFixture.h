#pragma once
// A battle entered on a small fixture level, with a script that puts every mission icon at
// (5, 6) and records each mission report, and helpers to find elements, hit them as the engine
// does and see what the views played.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioManager.h"
#include "battle/view/BattleSounds.h"
#include "battle/view/BattleTestSupport.h"
#include "battle/view/ViewControllers.h"
#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchItem.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "platform/core/GameObject.h"
#include "platform/lua/LuaState.h"
#include "platform/render/components/SpriteRenderer.h"
#include "battle/elements/ElementQueries.h"

namespace elementtest {

class ElementLevelFixture : public battletest::ReadiedBattleFixture {
protected:
    explicit ElementLevelFixture(const std::string& levelText, int32_t battleType = 1) : ReadiedBattleFixture(levelText) {
        EXPECT_TRUE(RecordMissionReports(lua_, battle_.get(), "Vector3(5, 6, 0)"));
        // The battle loads its clips in the background; the test has them at once.
        OrderedMap<MatchThree::MyElement, int32_t> elements;
        MatchThree::GameDirector::getInstance()->loadElementTypeWithData(levelText, elements);
        if (AudioManager* audio = GameApp::App().AudioMgr())
            for (const auto& clip : BattleSounds::PreloadList(elements)) audio->LoadClip(clip.id, clip.name, true, clip.dontrelease);
        battle_->intoBattle(1, 0, 0, 0, 7);
        battle_->m_battleType = battleType;
    }

    std::string Reports() { return ScriptReports(lua_); }
    static std::vector<std::shared_ptr<MatchThree::ItemBase>> ItemsOf(MatchThree::ItemTypeEnum kind) { return BoardItemsOf(kind); }
    static std::shared_ptr<MatchThree::ItemBase> ItemAt(MatchThree::ItemTypeEnum kind, int32_t column, int32_t row) {
        for (const auto& item : ItemsOf(kind))
            if (item->Column == column && item->Row == row) return item;
        return nullptr;
    }
    platform::GameObject* ObjectOf(const std::shared_ptr<MatchThree::ItemBase>& item) const {
        return item ? battle_->getElementObject(item->ObjUUID()) : nullptr;
    }
    // The engine's hammer on the cell, once the started battle waits for a move.
    void Hammer(int32_t column, int32_t row) {
        MatchThree::GameDirector* director = MatchThree::GameDirector::getInstance();
        for (int frame = 0; frame < 600 && !(battle_->isStateWaitSwap() && director->isCurrrentSwapPiecesEnable()); ++frame) Step();
        director->useHammerItem(column, row);
    }
    // The engine's hit: the item's level is lowered first, then the message goes to every view.
    static void Hit(const std::shared_ptr<MatchThree::ItemBase>& item, int32_t level) {
        item->ItemLevel(level);
        MatchThree::MsgDispatch::getInstance().postMsg(MatchThree::Msg_ItemMatch,
                                                       std::make_shared<MatchThree::MsgItemMatch>(item, MatchThree::MatchType_Normal));
    }
    static std::string SpriteOf(const platform::GameObject* object) {
        const auto* renderer = object ? object->GetComponent<platform::SpriteRenderer>() : nullptr;
        return renderer && renderer->sprite() ? renderer->sprite()->name() : std::string();
    }
    static int32_t OrderOf(const platform::GameObject* object) {
        const auto* renderer = object ? object->GetComponent<platform::SpriteRenderer>() : nullptr;
        return renderer ? renderer->sortingOrder() : 0;
    }
    static int OutCount(const std::string& asset) { return static_cast<int>(OutInstances(asset).size()); }
    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> clips;
        for (const auto& call : mixer_->callsOf(platform::NullAudioBackend::Call::Play)) clips.push_back(call.clip);
        return clips;
    }
    // Every pooled template has all its instances back.
    static void ExpectEverythingBack() {
        platform::GameObject* holder = platform::GameObject::Find("GameScene/SpawnPool_Battle");
        ASSERT_NE(holder, nullptr);
        for (std::size_t i = 0; i < holder->childCount(); ++i)
            EXPECT_FALSE(IsOut(holder->GetChild(i))) << holder->GetChild(i)->name();
    }

    platform::LuaState lua_;
};

}  // namespace elementtest
