#pragma once
// The end-of-level bonus: once the missions are complete the left-over steps become specials
// that fire one after another, each earning gold and flying a coin to the coin counter. Scripts
// may skip the bonus; the engine is then run to its game over within the call while the bus
// passes only the messages the balance needs, and the gold comes out the same, without coins.
// The match view owns one per battle and hands it the specials as they fire.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/messages/MsgBase.h"
#include "platform/core/Vector.h"

class BattleManager;

class CoinBalance {
public:
    // The script's coin counters changed.
    using CoinsChanged = std::function<void()>;
    // Draws one coin from this world position to coins_target in place of the pooled coin.
    using CoinDrawer = std::function<void(platform::Vector3 from)>;

    // Bound of the fast-forward: the engine is stepped for at most this many simulated seconds
    // and this many steps (whichever comes first). An engine waiting for a view callback that
    // the filtered views no longer give would otherwise keep the call from ever returning.
    static constexpr float kFastForwardMaxSeconds = 600.0f;
    static constexpr int32_t kFastForwardMaxSteps = 100000;

    explicit CoinBalance(CoinsChanged coinsChanged, CoinDrawer coinDrawer = {});

    // The missions are complete (or not): the win gold is added the first time they are.
    void set_is_mission_clear(bool status);
    // Gold of a special fired outside the bonus messages: 1 for fish and lines, 2 for a bomb.
    void add_gold(MatchThree::PiecesEffectType type);
    void set_win_gold(int32_t num) { win_gold = num; }
    void set_quanxiao_gold(int32_t num) { quanxiao_gold = num; }
    int32_t get_total_gold() const { return totol_gold; }
    void set_conis_target(platform::Vector3 position) { coins_target = position; }
    void set_bonus_coins(int32_t num) { bonus_coins = num; }
    int32_t get_bonus_coins() const { return bonus_coins; }
    // One coin flight from a world position to the counter (scripts call it too).
    void create_coinis_to_balance(platform::Vector3 position);
    // At the battle's game over the balance stops counting.
    void gameOver() { is_mission_clear = false; }

    // The balance step of a fired special of message type 7 to 11, with one coin origin per coin
    // it earns (one per fish of a take-off, else one): while the missions are complete each coin
    // adds its gold once; during the fast-forward the scripts hear of each coin and nothing is
    // drawn, otherwise each coin flies. True when the caller must stop there (fast-forward), so
    // its animation is not drawn.
    bool BalanceSpecial(MatchThree::MsgDispatchType type, const std::vector<platform::Vector3>& coinOrigins);
    // The balance's part of the match view's messages, run first in its handler: the missions'
    // completion starts the balance, a fired special (types 7 to 11) runs its balance step from
    // its cell point (a colour bomb from its object, each fish from its start cell), and a mission
    // update flies the nightmare trails. True when the handler must stop there (fast-forward).
    bool BalanceMessage(BattleManager& battle, MatchThree::MsgDispatchType type, const MatchThree::MsgBase& msg);
    // The gold one coin of that special is worth.
    int32_t GoldOf(MatchThree::MsgDispatchType type) const;
    // A coin reached the counter: true when it is to go back to the pool (and the scripts were
    // told); a coin landing during the fast-forward stays until the battle's objects go back.
    bool CoinLanded();

    // Starts the fast-forward once: the battle's views go silent, the bus passes only the list
    // below, and the engine is stepped with frameTime until the battle is over or the bound is
    // reached, in which case the battle ends with a won game over (logged) so the script can go on.
    void set_is_skip_balance(BattleManager& battle, float frameTime);
    // The message kinds the bus still delivers during the fast-forward, in this order.
    static const std::vector<MatchThree::MsgDispatchType>& FastForwardMessages();
    // Calls step until isOver answers true or the bound is reached; true when it ended over.
    static bool RunFastForward(const std::function<bool()>& isOver, const std::function<void()>& step, float frameTime);

    bool is_mission_clear = false;
    bool is_skip_balance = false;
    int32_t totol_gold = 0;
    int32_t win_gold = 50;
    int32_t quanxiao_gold = 4;
    int32_t bonus_coins = 0;
    platform::Vector3 coins_target;

private:
    CoinsChanged coinsChanged;
    CoinDrawer coinDrawer;
    bool winPaid = false;
    // Lets a coin still in flight when the balance is gone land without reaching it.
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};
