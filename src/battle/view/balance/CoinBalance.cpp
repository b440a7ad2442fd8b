/*
 * Adds up the bonus gold and decides for each coin whether it flies or is just reported.
 * BalanceMessage turns a message into coin origins, and BalanceSpecial adds the gold per origin.
 * Gold is counted when the special fires, while the counters hear of a pooled coin when it lands.
 * During a skip, messages arrive while set_is_skip_balance is still stepping the engine, and the
 * flag it raised sends them down the path without coins.
 */
#include "battle/view/balance/CoinBalance.h"

#include <fmt/format.h>

#include <utility>

#include "app/root/Log.h"
#include "battle/view/BattleCommon.h"
#include "battle/view/BattleManager.h"
#include "battle/view/balance/CoinFlight.h"
#include "battle/view/flight/NightmareFlyAniamtion.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/EffectMessages.h"
#include "engine/foundation/messages/ProgressMessages.h"
#include "engine/turn/GameDirector.h"
#include "platform/core/GameObject.h"

using namespace MatchThree;

// Either callback may be empty; both are tested before use.
CoinBalance::CoinBalance(CoinsChanged coinsChanged_, CoinDrawer coinDrawer_)
    : coinsChanged(std::move(coinsChanged_)), coinDrawer(std::move(coinDrawer_)) {}

void CoinBalance::create_coinis_to_balance(platform::Vector3 position) {
    // A custom drawer takes over the whole flight, so nothing from here calls CoinLanded for its
    // coin.
    if (coinDrawer) {
        coinDrawer(position);
        return;
    }
    // The weak pointer is tested before this is touched, as the flight may outlast the balance.
    // The target is read at launch, so moving it later does not redirect coins already in the air.
    CoinFlight::Fly(position, coins_target, [this, alive = std::weak_ptr<int>(lifetime)] { return !alive.expired() && CoinLanded(); });
}

void CoinBalance::set_is_mission_clear(bool status) {
    // Stored before the early return, so counting can stop and resume after the win is paid. With
    // win_gold at 50, the calls true, false, true add 50 in all.
    is_mission_clear = status;
    // One win pays once, however often the completion is reported.
    if (!status || winPaid) return;
    winPaid = true;
    totol_gold += win_gold;
    if (coinsChanged) coinsChanged();
}

// Counts whether or not the missions are complete, and does not call coinsChanged.
void CoinBalance::add_gold(PiecesEffectType type) {
    switch (type) {
        case PiecesEffect_Fish:
        case PiecesEffect_Vertical:
        case PiecesEffect_Horizontal: totol_gold += 1; break;
        case PiecesEffect_Bomb: totol_gold += 2; break;
        default: break;
    }
}

int32_t CoinBalance::GoldOf(MsgDispatchType type) const {
    switch (type) {
        case Msg_FishStartFly:
        case Msg_HorizontalMatch:
        case Msg_VerticalMatch: return 1;
        case Msg_BombMatch: return 2;
        case Msg_ColorMatch: return quanxiao_gold;
        default: return 0;
    }
}

// With the missions complete, three fish add 3 gold and send three coins; in the fast-forward they
// add the same 3 and call coinsChanged three times. Before completion nothing is added or drawn.
bool CoinBalance::BalanceSpecial(MsgDispatchType type, const std::vector<platform::Vector3>& coinOrigins) {
    for (const platform::Vector3& origin : coinOrigins) {
        // Added before coinsChanged runs, so a listener that reads the total sees this coin.
        if (is_mission_clear) totol_gold += GoldOf(type);
        if (is_skip_balance) {
            if (coinsChanged) coinsChanged();
        } else if (is_mission_clear) {
            create_coinis_to_balance(origin);
        }
    }
    return is_skip_balance;
}

namespace {

// The cell point of a message of a line or bomb special.
template <typename M>
std::vector<platform::Vector3> centreOf(const MsgBase& msg) {
    const auto& special = static_cast<const M&>(msg);
    return {BattleCoordinate::GetPosition(special.centerColumn, special.centerRow)};
}

}  // namespace

// The casts below are unchecked: the type must belong to the message's real class.
bool CoinBalance::BalanceMessage(BattleManager& battle, MsgDispatchType type, const MsgBase& msg) {
    switch (type) {
        case Msg_AllComplete: set_is_mission_clear(true); return false;
        case Msg_MissionUpdate: NightmareFlyAniamtion::PlayMissionFlights(battle, static_cast<const MsgMissionUpdate&>(msg)); return false;
        case Msg_HorizontalMatch: return BalanceSpecial(type, centreOf<MsgHorizontalMatch>(msg));
        case Msg_VerticalMatch: return BalanceSpecial(type, centreOf<MsgVerticalMatch>(msg));
        case Msg_BombMatch: return BalanceSpecial(type, centreOf<MsgBombMatch>(msg));
        case Msg_ColorMatch: {
            const Pieces* bomb = static_cast<const MsgColorMatch&>(msg).colorPieces.get();
            const platform::GameObject* object = bomb ? battle.getElementObject(bomb->ObjUUID()) : nullptr;
            // Without its object the coin leaves from the bomb's cell.
            const platform::Vector3 from = object ? object->transform().position()
                                                  : (bomb ? BattleCoordinate::GetPosition(bomb->Column, bomb->Row) : platform::Vector3{});
            return BalanceSpecial(type, {from});
        }
        case Msg_FishStartFly: {
            std::vector<platform::Vector3> starts;
            // One origin per fish is what makes the gold grow with the number of fish.
            for (const FishFlyInfo& fish : static_cast<const MsgFishStartFly&>(msg).fishList)
                starts.push_back(BattleCoordinate::GetPosition(fish.startColumn, fish.startRow));
            return BalanceSpecial(type, starts);
        }
        default: return false;
    }
}

bool CoinBalance::CoinLanded() {
    // A coin launched before the skip can still land here; its gold was added at launch, so
    // nothing is lost.
    if (is_skip_balance) return false;
    if (coinsChanged) coinsChanged();
    return true;
}

const std::vector<MsgDispatchType>& CoinBalance::FastForwardMessages() {
    static const std::vector<MsgDispatchType> list{Msg_BombMatch,    Msg_VerticalMatch,     Msg_HorizontalMatch,
                                                   Msg_ColorMatch,   Msg_FishStartFly,      Msg_GameOver,
                                                   Msg_CustomMarkCollect, Msg_StatisticUpdate, Msg_MissionUpdate};
    return list;
}

// Over is tested before the bound, so a finished battle takes no step and one that ends on the
// last allowed step still counts. At 0.02 s a frame the time bound comes first, after about 30000
// steps; at 0.001 s the step bound does, after about 100 s. A frame time of 0 leaves just the step
// bound.
bool CoinBalance::RunFastForward(const std::function<bool()>& isOver, const std::function<void()>& step, float frameTime) {
    float simulated = 0.0f;
    for (int32_t steps = 0; !isOver(); ++steps) {
        if (steps >= kFastForwardMaxSteps || simulated >= kFastForwardMaxSeconds) return false;
        step();
        simulated += frameTime;
    }
    return true;
}

void CoinBalance::set_is_skip_balance(BattleManager& battle, float frameTime) {
    if (is_skip_balance) return;
    // Both flags and the dispatch limit must be in place before the first step, because the
    // messages of the loop are handled inside it.
    is_skip_balance = true;
    battle.IsSkipBalance = true;
    GameDirector* director = GameDirector::getInstanceIfExists();
    if (!director) return;
    director->setMsgDispatchLimit(FastForwardMessages());
    const bool over = RunFastForward([&battle] { return battle.BattleStatus == BattleStatus_GameOver; },
                                     [director, frameTime] { director->matchGameLoop(frameTime); }, frameTime);
    if (!over) {
        Log::LogError(fmt::format("[battle] the bonus fast-forward did not reach game over within {0} s; the battle ends here",
                                  kFastForwardMaxSeconds));
        // The missions were complete when the bonus began: the script shows a won result.
        battle.endWithGameOver(true);
    }
}
