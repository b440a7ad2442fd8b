#pragma once
// A battle on a fixture level with the real engine, whose script puts every mission icon at one
// point and records what the views report: mission units ("mission x count") and bonus feedbacks.

#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioManager.h"
#include "app/root/GameApp.h"
#include "battle/view/BattleTestSupport.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchItem.h"
#include "engine/turn/GameDirector.h"
#include "platform/audio/null/NullAudioBackend.h"
#include "platform/lua/LuaState.h"
#include "platform/pool/ObjectPool.h"
#include "battle/elements/ElementQueries.h"

namespace elementtest {

// A 9 x 9 level of five colours with spawners on its top row; rows lists the element grid from
// row 0 up to row 7 (the spawner row is added), colors the piece pairs from row 0 up.
inline std::string FixtureLevel(const std::vector<std::string>& rows, const std::string& mission,
                                const std::vector<std::string>& colors = {}) {
    std::string text = R"({"eVersion": 3, "column": 9, "row": 9, "colorEnable": [1, 1, 1, 1, 1, 0, 0], "element": [)";
    for (std::size_t r = 0; r < 8; ++r) text += (r < rows.size() ? rows[r] : "[[],[],[],[],[],[],[],[],[]]") + ",";
    text += R"([[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1]]])";
    if (!colors.empty()) {
        text += R"(, "color": [)";
        for (std::size_t r = 0; r < 9; ++r) {
            text += r < colors.size() ? colors[r] : "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]";
            text += r + 1 < 9 ? "," : "";
        }
        text += "]";
    }
    return text + R"(, "mission": [)" + mission + R"(], "missionLimit": [0, 40, 3000, 7000, 12000]})";
}

class ElementBattleFixture : public battletest::BattleFixture {
protected:
    static constexpr float kTargetX = 3.0f, kTargetY = 6.0f;

    void Enter(const std::string& levelText, BattleType type = BattleType::normal, uint64_t seed = 3) {
        BattleManager::InjectDebugLevelInfo(0, 1, levelText);
        battle_ = NewBattle();
        battle_->readyBattle(1, 0, static_cast<int32_t>(type));
        EXPECT_TRUE(RecordMissionReports(lua_, battle_.get(), "Vector3(3, 6, 0)", R"(
            feedbacks = 0
            battle:RegisterActionHandler(LuaActionType.PlayBonusFeedBackAnim, function() feedbacks = feedbacks + 1 end)
        )"));
        battle_->intoBattle(1, 0, 0, 0, seed);
        battle_->StartBattle();
        Settle();
        // The level's sound clips load over the next frames.
        AudioManager* audio = GameApp::App().AudioMgr();
        ASSERT_NE(audio, nullptr);
        for (const auto& clip : battle_->PreloadedSounds())
            ASSERT_TRUE(StepUntil([&] { return audio->PlaylistClip(clip.id) != nullptr; })) << clip.name;
    }
    // Steps until the engine waits for a swap with the board settled.
    void Settle(int maxFrames = 1200) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (battle_->isStateWaitSwap() && Director()->isCurrrentSwapPiecesEnable()) return;
            Step();
        }
        ADD_FAILURE() << "the board did not settle";
    }
    // Steps until the test holds; false after maxFrames.
    template <typename Test>
    bool StepUntil(Test test, int maxFrames = 600) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (test()) return true;
            Step();
        }
        return test();
    }
    void Seconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    static MatchThree::GameDirector* Director() { return MatchThree::GameDirector::getInstance(); }

    std::string Reports() { return ScriptReports(lua_); }
    int Feedbacks() { return lua_.getGlobal<int>("feedbacks"); }
    // How often the clip was played.
    int Played(const std::string& clip) const {
        int count = 0;
        for (const auto& call : mixer_->callsOf(platform::NullAudioBackend::Call::Play)) count += call.clip == clip ? 1 : 0;
        return count;
    }
    static std::shared_ptr<MatchThree::ItemBase> ItemAt(int32_t column, int32_t row, MatchThree::ItemTypeEnum kind) {
        if (const auto cell = Director()->itemsAtColumnRow(column, row))
            for (const auto& item : cell->getWholeItems())
                if (item && item->ItemType == kind) return item;
        return nullptr;
    }
    platform::GameObject* ObjectOf(uint64_t id) const { return battle_->getElementObject(id); }
    // The pool's instances of the key: out now, and all it holds.
    static int32_t OutCount(int32_t key) { return Pool()->SpawnedCount(PoolAssetName(key)); }
    static int32_t HeldCount(int32_t key) { return Pool()->SpawnedCount(PoolAssetName(key)) + Pool()->FreeCount(PoolAssetName(key)); }
    static platform::ObjectPool* Pool() {
        return platform::GameObject::Find("GameScene/SpawnPool_Battle")->GetComponent<platform::ObjectPool>();
    }

    std::shared_ptr<BattleManager> battle_;
    platform::LuaState lua_;
};

}  // namespace elementtest
