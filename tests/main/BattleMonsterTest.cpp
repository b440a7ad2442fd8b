// The level monster on the battle screen: a level with a monster shows its portrait and the
// mascot beside the display, the battle's views find the portrait through the battle-UI lookup,
// and a cast plays on the portrait, flies its bullets from it and ends with the portrait resting.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "battle/view/monster/MonsterPlayControl.h"
#include "battle/view/monster/ZarnBattleAniControl.h"
#include "main/ScreensTestSupport.h"
#include "platform/anim/SkeletonAnimation.h"

namespace {

class BattleMonsterTest : public screenstest::ScreensFixture {
protected:
    BattleMonsterTest() { BattleManager::SetPlayedAtTheWindow(true); }  // the test clicks and chooses the moves
    // The portrait's animation now (its first graphic's track 0).
    static std::string Portrait(const MonsterPlayControl& monster) {
        if (monster.Graphics().empty() || !monster.Graphics().front().Get()) return "(none)";
        const auto entry = monster.Graphics().front().Get()->state().GetCurrent(0);
        return entry ? entry->animationName() : std::string();
    }
    // Live scene roots of that name.
    std::vector<platform::GameObject*> Roots(const std::string& name) {
        std::vector<platform::GameObject*> found;
        for (const auto& root : engine_.scenes().activeScene().roots())
            if (root && !root->IsDestroyed() && root->name() == name) found.push_back(root.get());
        return found;
    }
};

TEST_F(BattleMonsterTest, TheFirstLevelsMonsterShowsBesideTheDisplayAndItsCastStartsAtThePortrait) {
    // Level 1 with goals it cannot reach soon, so the monster strikes (every second move).
    auto level = nlohmann::json::parse(battletest::FixtureLevel("quick_win.json"));
    level["mission"] = {1, 200};
    level["missionLimit"] = {0, 30, 1000, 3000, 6000};
    BattleManager::InjectDebugLevelInfo(0, 1, level.dump());
    StartGame();
    Step(2);
    Click("StartMenu/Play");
    Step(3);

    LuaBattleActions& actions = BattleManager::getInstance()->GetLuaBattleActions();
    platform::GameObject* npc = actions.GetBattleUITransform("Top/TopPanel/npc");
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(actions.GetBattleUITransform("Top/StepPanel"), nullptr);
    const auto* monster = npc->GetComponentInChildren<MonsterPlayControl>();
    ASSERT_NE(monster, nullptr);
    ASSERT_FALSE(monster->Graphics().empty());
    EXPECT_EQ(Portrait(*monster), "bide");
    platform::GameObject* mascot = actions.GetBattleUITransform("Top/TopPanel/mascot");
    ASSERT_NE(mascot, nullptr);
    ASSERT_NE(mascot->GetComponent<ZarnBattleAniControl>(), nullptr);
    EXPECT_TRUE(mascot->GetComponent<ZarnBattleAniControl>()->new_plan);
    // The portrait stands right of the board, in the display's column, which gave it room.
    const platform::Vector3 at = npc->transform().position();
    EXPECT_GT(at.x, 3.2f);

    auto* director = MatchThree::GameDirector::getInstance();
    for (int frame = 0; frame < 3000 && !Logged("[battle] the monster casts (1)"); ++frame) {
        if (BattleManager::getInstance()->isStateWaitSwap() && director->isCurrrentSwapPiecesEnable()) director->operateWithAI();
        Step();
    }
    ASSERT_TRUE(Logged("[battle] the monster casts (1)"));
    EXPECT_EQ(Portrait(*monster), "attack");
    // The cast effect shows beside the portrait; the bullets leave from there.
    bool castSeen = false, bulletsSeen = false;
    for (int frame = 0; frame < 120 && !bulletsSeen; ++frame) {
        Step();
        for (platform::GameObject* cast : Roots("fx_monster_play")) {
            castSeen = true;
            EXPECT_NEAR(cast->transform().position().x, at.x - 2.0f, 1e-3f);  // the steal's offset
            EXPECT_NEAR(cast->transform().position().y, at.y - 1.1f, 1e-3f);
        }
        bulletsSeen = !Roots("fx_monster_play_bullet").empty();
    }
    EXPECT_TRUE(castSeen);
    EXPECT_TRUE(bulletsSeen);
    Step(120);
    EXPECT_EQ(Portrait(*monster), "bide");  // the hit step rests the portrait
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

}  // namespace
