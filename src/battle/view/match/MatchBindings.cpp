#include "battle/view/match/MatchBindings.h"

#include "app/lua/LuaMananger.h"
#include "battle/view/match/PiecesMatchControl.h"
#include "platform/lua/ClassBinder.h"

void RegisterMatchBindings(platform::LuaState& lua) {
    platform::ClassBinder<PiecesMatchControl>(lua, "PiecesMatchControl")
        .stillThere([](const PiecesMatchControl* view) { return PiecesMatchControl::currentInstance().get() == view; })
        .staticFunction("getInstance", [] { return PiecesMatchControl::currentInstance().get(); })
        .method("set_is_mission_clear", [](PiecesMatchControl& v, bool status) { v.Balance().set_is_mission_clear(status); })
        .method("set_is_skip_balance", [](PiecesMatchControl& v) { v.set_is_skip_balance(); })
        .method("create_coinis_to_balance", [](PiecesMatchControl& v, platform::Vector3 p) { v.Balance().create_coinis_to_balance(p); })
        .method("add_gold", [](PiecesMatchControl& v, int32_t type) { v.Balance().add_gold(static_cast<MatchThree::PiecesEffectType>(type)); })
        .method("set_win_gold", [](PiecesMatchControl& v, int32_t num) { v.Balance().set_win_gold(num); })
        .method("set_quanxiao_gold", [](PiecesMatchControl& v, int32_t num) { v.Balance().set_quanxiao_gold(num); })
        .method("get_total_gold", [](const PiecesMatchControl& v) { return v.Balance().get_total_gold(); })
        .method("set_conis_target", [](PiecesMatchControl& v, platform::Vector3 p) { v.Balance().set_conis_target(p); })
        .method("set_bonus_coins", [](PiecesMatchControl& v, int32_t num) { v.Balance().set_bonus_coins(num); })
        .method("get_bonus_coins", [](const PiecesMatchControl& v) { return v.Balance().get_bonus_coins(); })
        .property("is_mission_clear", [](const PiecesMatchControl& v) { return v.Balance().is_mission_clear; })
        .property("is_skip_balance", [](const PiecesMatchControl& v) { return v.Balance().is_skip_balance; });
}

void RegisterMatch() {
    static const bool registered = [] {
        LuaMananger::AddBindings(RegisterMatchBindings);
        return true;
    }();
    (void)registered;
}
