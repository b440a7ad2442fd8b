#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "battle/view/BattleTestSupport.h"
#include "battle/view/balance/CoinBalance.h"
#include "engine/foundation/MsgDispatch.h"

namespace {

using namespace MatchThree;
using platform::Vector3;

// A balance whose script calls and coin flights are counted.
struct CountedBalance {
    CountedBalance() : balance([this] { ++coinsChanged; }, [this](Vector3 from) { coinsFrom.push_back(from); }) {}

    // The bonus of the worked example: two lines, a bomb and a take-off of two fish.
    void FireExampleBonus() {
        balance.BalanceSpecial(Msg_HorizontalMatch, {{1, 1}});
        balance.BalanceSpecial(Msg_VerticalMatch, {{2, 2}});
        balance.BalanceSpecial(Msg_BombMatch, {{3, 3}});
        balance.BalanceSpecial(Msg_FishStartFly, {{4, 4}, {5, 5}});
    }

    int coinsChanged = 0;
    std::vector<Vector3> coinsFrom;
    CoinBalance balance;
};

TEST(CoinBalanceTest, TheBonusOfTwoLinesABombAndTwoFishEarnsTheirGoldAndFiveCoins) {
    CountedBalance counted;
    counted.balance.set_is_mission_clear(true);
    counted.FireExampleBonus();
    // Each fish of the take-off adds its one gold once: 50 + 1 + 1 + 2 + 2.
    EXPECT_EQ(counted.balance.get_total_gold(), 56);
    ASSERT_EQ(counted.coinsFrom.size(), 5u);
    EXPECT_EQ(counted.coinsFrom[3], (Vector3{4, 4}));
    EXPECT_EQ(counted.coinsFrom[4], (Vector3{5, 5}));
    EXPECT_EQ(counted.coinsChanged, 1);  // the win gold; the coins tell the scripts when they land

    // A landing coin only tells the scripts: its gold was counted when it took off.
    EXPECT_TRUE(counted.balance.CoinLanded());
    EXPECT_EQ(counted.coinsChanged, 2);
    EXPECT_EQ(counted.balance.get_total_gold(), 56);
}

TEST(CoinBalanceTest, SkippingTheSameBonusGivesTheSameTotalWithoutCoins) {
    CountedBalance counted;
    counted.balance.set_is_mission_clear(true);
    counted.balance.is_skip_balance = true;
    EXPECT_TRUE(counted.balance.BalanceSpecial(Msg_BombMatch, {{3, 3}}));  // the caller draws nothing
    counted.balance.BalanceSpecial(Msg_HorizontalMatch, {{1, 1}});
    counted.balance.BalanceSpecial(Msg_VerticalMatch, {{2, 2}});
    counted.balance.BalanceSpecial(Msg_FishStartFly, {{4, 4}, {5, 5}});
    EXPECT_EQ(counted.balance.get_total_gold(), 56);
    EXPECT_TRUE(counted.coinsFrom.empty());
    EXPECT_EQ(counted.coinsChanged, 1 + 5);  // after every counted coin
    // A coin that was already flying stays at the counter.
    EXPECT_FALSE(counted.balance.CoinLanded());
    EXPECT_EQ(counted.coinsChanged, 6);
}

TEST(CoinBalanceTest, GoldByKindAndMissionState) {
    CountedBalance counted;
    // Before the missions are complete nothing is counted or drawn.
    EXPECT_FALSE(counted.balance.BalanceSpecial(Msg_ColorMatch, {{0, 0}}));
    EXPECT_EQ(counted.balance.get_total_gold(), 0);
    EXPECT_TRUE(counted.coinsFrom.empty());

    counted.balance.set_win_gold(0);
    counted.balance.set_is_mission_clear(true);
    counted.balance.BalanceSpecial(Msg_ColorMatch, {{0, 0}});
    EXPECT_EQ(counted.balance.get_total_gold(), 4);
    counted.balance.set_quanxiao_gold(7);
    counted.balance.is_skip_balance = true;
    counted.balance.BalanceSpecial(Msg_ColorMatch, {{0, 0}});
    EXPECT_EQ(counted.balance.get_total_gold(), 11);

    struct Case {
        PiecesEffectType type;
        int gold;
    };
    const Case cases[] = {{PiecesEffect_Fish, 1}, {PiecesEffect_Vertical, 1}, {PiecesEffect_Horizontal, 1},
                          {PiecesEffect_Bomb, 2}, {PiecesEffect_Color, 0},    {PiecesEffect_None, 0}};
    for (const Case& c : cases) {
        CoinBalance balance({}, {});
        balance.add_gold(c.type);
        EXPECT_EQ(balance.get_total_gold(), c.gold) << static_cast<int>(c.type);
    }
}

TEST(CoinBalanceTest, OneWinPaysItsGoldOnceHoweverOftenItIsReported) {
    CountedBalance counted;
    counted.balance.set_is_mission_clear(false);
    EXPECT_EQ(counted.balance.get_total_gold(), 0);
    counted.balance.set_is_mission_clear(true);
    counted.balance.set_is_mission_clear(true);
    counted.balance.set_is_mission_clear(false);
    counted.balance.set_is_mission_clear(true);
    EXPECT_EQ(counted.balance.get_total_gold(), 50);  // the win gold
    EXPECT_EQ(counted.coinsChanged, 1);
}

TEST(CoinBalanceTest, TheFastForwardStopsAtGameOverOrAtItsBound) {
    int steps = 0;
    EXPECT_TRUE(CoinBalance::RunFastForward([&] { return steps == 5; }, [&] { ++steps; }, 1.0f / 60.0f));
    EXPECT_EQ(steps, 5);

    // An engine that never ends: stopped by simulated seconds, or by steps when no time passes.
    steps = 0;
    EXPECT_FALSE(CoinBalance::RunFastForward([] { return false; }, [&] { ++steps; }, 1.0f));
    EXPECT_EQ(steps, static_cast<int>(CoinBalance::kFastForwardMaxSeconds));
    steps = 0;
    EXPECT_FALSE(CoinBalance::RunFastForward([] { return false; }, [&] { ++steps; }, 0.0f));
    EXPECT_EQ(steps, CoinBalance::kFastForwardMaxSteps);

    EXPECT_EQ(CoinBalance::FastForwardMessages(),
              (std::vector<MsgDispatchType>{Msg_BombMatch, Msg_VerticalMatch, Msg_HorizontalMatch, Msg_ColorMatch, Msg_FishStartFly,
                                            Msg_GameOver, Msg_CustomMarkCollect, Msg_StatisticUpdate, Msg_MissionUpdate}));
}

// A stand-in for the match view on the bus: it hands the balance every message.
class BalanceReceiver : public MsgDispatchDelegate {
public:
    BalanceReceiver() { MsgDispatch::getInstance().registMsgReceive(this); }
    ~BalanceReceiver() override { MsgDispatch::getInstance().removeMsgReceive(this); }
    void receiveMsg(MsgDispatchType type, const std::shared_ptr<MsgBase>& msg) override {
        received.push_back(type);
        if (msg) counted.balance.BalanceMessage(*BattleManager::getInstance(), type, *msg);
    }
    CountedBalance counted;
    std::vector<MsgDispatchType> received;
};

class CoinBalanceBattleTest : public battletest::BattleFixture {
protected:
    struct Outcome {
        int gold = 0;
        std::size_t coins = 0;
        std::size_t coinsAfterSkip = 0;
        std::vector<MsgDispatchType> receivedAfterSkip;
    };
    // Plays a short level that the chooser wins with moves to spare; with skip, the bonus is
    // fast-forwarded as soon as the missions are complete.
    Outcome Play(bool skip) {
        auto level = nlohmann::json::parse(battletest::FixtureLevel("quick_win.json"));
        level["missionLimit"][1] = 6;  // moves to spare: a bonus of fish and bombs
        BattleManager::InjectDebugLevelInfo(0, 1, level.dump());
        auto battle = NewBattle();
        battle->readyBattle(1, 0, 1);
        battle->intoBattle(1, 0, 0, 0, 3);
        BalanceReceiver receiver;
        battle->StartBattle();
        Outcome outcome;
        for (int frame = 0; frame < 20000 && battle->BattleStatus != BattleStatus_GameOver; ++frame) {
            if (skip && receiver.counted.balance.is_mission_clear) {
                outcome.coinsAfterSkip = receiver.counted.coinsFrom.size();
                const std::size_t before = receiver.received.size();
                receiver.counted.balance.set_is_skip_balance(*battle, 1.0f / 60.0f);
                outcome.receivedAfterSkip.assign(receiver.received.begin() + static_cast<std::ptrdiff_t>(before), receiver.received.end());
                outcome.coinsAfterSkip = receiver.counted.coinsFrom.size() - outcome.coinsAfterSkip;
                EXPECT_TRUE(battle->IsSkipBalance);
                EXPECT_EQ(battle->BattleStatus, BattleStatus_GameOver);  // within the one call
                break;
            }
            auto* director = GameDirector::getInstance();
            if (battle->isStateWaitSwap() && director->isCurrrentSwapPiecesEnable()) director->operateWithAI();
            Step();
        }
        EXPECT_EQ(battle->BattleStatus, BattleStatus_GameOver);
        outcome.gold = receiver.counted.balance.get_total_gold();
        outcome.coins = receiver.counted.coinsFrom.size();
        battle->gameOver();
        battle->gameExit();
        GameDirector::getInstance()->exitGame();
        return outcome;
    }
};

TEST_F(CoinBalanceBattleTest, ASkippedBonusEndsTheBattleInTheCallWithTheGoldOfTheWatchedOne) {
    const Outcome watched = Play(false);
    const Outcome skipped = Play(true);
    EXPECT_GT(watched.gold, 50);  // the bonus fired specials
    EXPECT_EQ(skipped.gold, watched.gold);
    EXPECT_EQ(skipped.coinsAfterSkip, 0u);
    EXPECT_GT(watched.coins, skipped.coins);
    const auto& allowed = CoinBalance::FastForwardMessages();
    for (MsgDispatchType type : skipped.receivedAfterSkip)
        EXPECT_TRUE(std::find(allowed.begin(), allowed.end(), type) != allowed.end() || type > 98) << type;
}

// Skipping while the engine waits for a swap: no game over ever comes, so the bound ends the call
// and marks the battle over.
TEST_F(CoinBalanceBattleTest, AFastForwardThatNeverReachesGameOverStopsAtItsBound) {
    auto battle = NewBattle();
    battle->readyBattle(1, 0, 1);
    battle->intoBattle(1, 0, 0, 0, 3);
    battle->StartBattle();
    Step(120);
    ASSERT_TRUE(battle->isStateWaitSwap());
    CountedBalance counted;
    counted.balance.set_is_skip_balance(*battle, 1.0f / 60.0f);
    EXPECT_EQ(battle->BattleStatus, BattleStatus_GameOver);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("fast-forward"), std::string::npos);
    // A second start runs no second loop and logs nothing more.
    counted.balance.set_is_skip_balance(*battle, 1.0f / 60.0f);
    EXPECT_EQ(ErrorLines().size(), 1u);
    battle->gameOver();
    battle->gameExit();
}

}  // namespace
