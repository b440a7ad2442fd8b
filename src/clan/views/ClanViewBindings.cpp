/*
 * Makes the clan lists available to templates and to Lua scripts. RegisterClanViewTypes enters the
 * components in the registry by name and hands RegisterClanViewBindings to LuaMananger; that
 * function then exposes the card lists, the chat list and the leaderboards to the Lua state it is
 * given. A script gets from a game object to a view through the static Of and goes on with the
 * bound methods, setters and properties. The quoted names are what scripts and templates refer to,
 * so renaming one breaks them without a compile error.
 */
#include "clan/views/ClanViewBindings.h"

#include "app/lua/LuaMananger.h"
#include "clan/views/CardScrollRect.h"
#include "clan/views/ClanCardCells.h"
#include "clan/views/LeaderboardScrollRect.h"
#include "clan/views/WidgetScrollController.h"
#include "platform/anim/AnimComponentTypes.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"

namespace ClanScroll {

namespace {

using platform::ClassBinder;
using platform::GameObject;

// Each bound class uses its own instance of this as its static Of. A null object and an object
// without the component both give null, so a script has to test the result.
template <typename T>
T* Of(GameObject* object) {
    return object ? object->GetComponent<T>() : nullptr;
}

void BindCards(platform::LuaState& lua) {
    // The listener entries are setters without getters: a script can assign a function but not
    // read it back. The function lands in the context the view shares with its cells, so a new one
    // replaces the old for all cards at once, with no need to bind them again.
    ClassBinder<CardScrollRect>(lua, "ClanScroll.CardScrollRect")
        .base<platform::Component>()
        .staticFunction("Of", &Of<CardScrollRect>)
        .setter("OnSelectListener", [](CardScrollRect& v, std::function<bool(const std::string&)> f) { v.OnSelectListener(std::move(f)); })
        .setter("OnJoinListener", [](CardScrollRect& v, std::function<void(const std::string&, GameObject*)> f) {
            v.OnJoinListener(std::move(f));
        })
        .setter("OnMemberKickListener", [](CardScrollRect& v, std::function<void(const std::string&, const std::string&)> f) {
            // The card passes the member's id first and the name second. Both are strings, so a
            // script that swaps them gets no type error; the transfer listener below uses the same
            // order.
            v.OnMemberKickListener(std::move(f));
        })
        .setter("OnMemberTransferListener", [](CardScrollRect& v, std::function<void(const std::string&, const std::string&)> f) {
            v.OnMemberTransferListener(std::move(f));
        })
        .method("GetItemCount", &CardScrollRect::GetItemCount)
        .method("RequestClanRecommentList", &CardScrollRect::RequestClanRecommentList)
        .method("SearchClan", &CardScrollRect::SearchClan)
        .method("UpdateClanJoinCardWaiting", &CardScrollRect::UpdateClanJoinCardWaiting)
        .method("RequestClanRanking", &CardScrollRect::RequestClanRanking)
        .method("UpdateMemberList", &CardScrollRect::UpdateMemberList)
        .method("UpdateVisitClanMemberList", &CardScrollRect::UpdateVisitClanMemberList)
        .method("CellObject", [](const CardScrollRect& v, int32_t index) -> GameObject* {
            // Searches the cells, not the records, because cells are reused for different rows.
            // With 40 records and rows 3 to 9 on screen, index 20 gives null. A cell that is not
            // visible is skipped even if its Index matches, so a script does not receive a card
            // the player cannot see.
            for (const auto& cell : v.cells())
                if (cell && cell->Index == index && cell->IsVisible()) return cell->gameObject();
            return nullptr;
        })
        .property("PopMemberId", [](const CardScrollRect& v) { return v.Context().PopMemberId; });
    // A script can pass the object from OnJoin or CellObject to Of and call SetWaiting on just
    // that card. Of gives null when the list's template holds another kind of cell.
    ClassBinder<ClanJoinCardCell>(lua, "ClanScroll.ClanJoinCardCell")
        .base<platform::Component>()
        .staticFunction("Of", &Of<ClanJoinCardCell>)
        .method("SetWaiting", &ClanJoinCardCell::SetWaiting)
        .property("clanId", [](const ClanJoinCardCell& c) { return c.clanId; });
}

void BindChat(platform::LuaState& lua) {
    // The values are listed by hand, so a new message kind stays unknown to scripts until it gets
    // a line here.
    platform::EnumBinder<MsgWidgetType>(lua, "ClanScroll.MsgWidgetType")
        .value("None", MsgWidgetType::None)
        .value("Notify", MsgWidgetType::Notify)
        .value("TextFromOther", MsgWidgetType::TextFromOther)
        .value("TextFromMe", MsgWidgetType::TextFromMe)
        .value("RequestFromOther", MsgWidgetType::RequestFromOther)
        .value("RequestFromMe", MsgWidgetType::RequestFromMe)
        .value("JoinApply", MsgWidgetType::JoinApply)
        .value("ClanGift", MsgWidgetType::ClanGift);
    // GetItemCount answers 0 while the controller has no list, so a script may ask at that stage.
    // ShowPopMsg, OnWidgetClickListener and OnNewMsg have both a getter and a setter, so a script
    // can read the current value before replacing it, unlike the listeners of the card list.
    ClassBinder<WidgetScrollController>(lua, "ClanScroll.WidgetScrollController")
        .base<platform::Component>()
        .staticFunction("Of", &Of<WidgetScrollController>)
        .method("InitChatScroll", &WidgetScrollController::InitChatScroll)
        .method("UpdateAllChatItems", &WidgetScrollController::UpdateAllChatItems)
        .method("Dispose", &WidgetScrollController::Dispose)
        .method("ScrollToLatestItem", &WidgetScrollController::ScrollToLatestItem)
        .method("UpdateClanGiftItem", &WidgetScrollController::UpdateClanGiftItem)
        .method("RemoveChatItem", &WidgetScrollController::RemoveChatItem)
        .method("ChangeClanGiftChristmasSkin", &WidgetScrollController::ChangeClanGiftChristmasSkin)
        .method("ChangeClanGiftNewYearSkin", &WidgetScrollController::ChangeClanGiftNewYearSkin)
        .method("AddEmptyPressListener", &WidgetScrollController::AddEmptyPressListener)
        .method("RemoveEmptyPressListener", &WidgetScrollController::RemoveEmptyPressListener)
        .method("AddScollListener", &WidgetScrollController::AddScollListener)
        .method("RemoveScollListener", &WidgetScrollController::RemoveScollListener)
        .method("GetItemCount", [](const WidgetScrollController& c) { return c.list() ? c.list()->count() : 0; })
        .property("ShowPopMsg", [](const WidgetScrollController& c) { return c.ShowPopMsg; },
                  [](WidgetScrollController& c, std::shared_ptr<Clan::MsgBase> m) { c.ShowPopMsg = std::move(m); })
        .property("OnWidgetClickListener", [](const WidgetScrollController& c) { return c.OnWidgetClickListener; },
                  [](WidgetScrollController& c, WidgetScrollController::ClickListener f) { c.OnWidgetClickListener = std::move(f); })
        .property("OnNewMsg", [](const WidgetScrollController& c) { return c.OnNewMsg; },
                  [](WidgetScrollController& c, std::function<void()> f) { c.OnNewMsg = std::move(f); });
}

void BindLeaderboards(platform::LuaState& lua) {
    using namespace LeaderboardScroll;
    // The two loading flags are bound with a getter alone, so scripts can check whether a board is
    // still loading but cannot change that state.
    ClassBinder<LeaderboardScrollRect>(lua, "LeaderboardScroll.LeaderboardScrollRect")
        .base<platform::Component>()
        .staticFunction("Of", &Of<LeaderboardScrollRect>)
        .setter("OnSelectListener", [](LeaderboardScrollRect& v, std::function<void(const std::string&, GameObject*)> f) {
            // This listener also receives a game object and returns nothing, whereas the card
            // list's OnSelectListener takes only an id and returns a bool. A script function
            // written for one does not fit the other unchanged.
            v.OnSelectListener(std::move(f));
        })
        .method("GetItemCount", &LeaderboardScrollRect::GetItemCount)
        .method("ShowClanLeaderboard", &LeaderboardScrollRect::ShowClanLeaderboard)
        .method("ShowPlayerLeaderboard", &LeaderboardScrollRect::ShowPlayerLeaderboard)
        .method("UpdateFriendsLeaderboard", &LeaderboardScrollRect::UpdateFriendsLeaderboard)
        .method("SetClanLeaderboardDirty", &LeaderboardScrollRect::SetClanLeaderboardDirty)
        .property("isWaitClanLeaderboardLoading", [](const LeaderboardScrollRect& v) { return v.isWaitClanLeaderboardLoading; })
        .property("isWaitPlayerLeaderboardLoading", [](const LeaderboardScrollRect& v) { return v.isWaitPlayerLeaderboardLoading; });
}

}  // namespace

// Has no guard against repeated calls, because the bindings go into the given Lua state and
// another state needs its own run.
void RegisterClanViewBindings(platform::LuaState& lua) {
    BindCards(lua);
    BindChat(lua);
    BindLeaderboards(lua);
}

// Has to run before anything looks these component names up in the registry. Calling it again is
// harmless to the list below, which is guarded by a static.
void RegisterClanViewTypes() {
    // The pop-ups and chat widgets of the clan templates animate.
    platform::RegisterAnimComponentTypes();
    // The lambda runs on the first call only, and the language makes other threads wait until it
    // has finished. Without the static, each call would register the types and add the binding
    // function again.
    static const bool registered = [] {
        auto& types = platform::ComponentRegistry::Instance();
        // Type and name are written separately, so a wrong pairing still compiles and would attach
        // a different component to the name. A new cell or widget class needs its own line here
        // before a template can name it.
        types.Register<TemplateRankMedal>("ClanScroll.TemplateRankMedal");
        types.Register<CardScrollRect>("ClanScroll.CardScrollRect");
        types.Register<ClanJoinCardCell>("ClanScroll.ClanJoinCardCell");
        types.Register<ClanMemberCardCell>("ClanScroll.ClanMemberCardCell");
        types.Register<ClanRankCardCell>("ClanScroll.ClanRankCardCell");
        types.Register<WidgetScrollController>("ClanScroll.WidgetScrollController");
        // The chat widgets get registry names only; BindChat exposes their controller to scripts,
        // not the widgets themselves.
        types.Register<WidgetItem>("ClanScroll.WidgetItem");
        types.Register<MsgNotifyWidget>("ClanScroll.MsgNotifyWidget");
        types.Register<MsgTextWidget>("ClanScroll.MsgTextWidget");
        types.Register<MsgRequestWidget>("ClanScroll.MsgRequestWidget");
        types.Register<MsgJoinApplyWidget>("ClanScroll.MsgJoinApplyWidget");
        types.Register<MsgClanGiftWidget>("ClanScroll.MsgClanGiftWidget");
        // The leaderboard types carry their own namespace in the name, matching the class name
        // used in BindLeaderboards.
        types.Register<LeaderboardScroll::LeaderboardScrollRect>("LeaderboardScroll.LeaderboardScrollRect");
        types.Register<LeaderboardScroll::ClanLeaderboardCell>("LeaderboardScroll.ClanLeaderboardCell");
        types.Register<LeaderboardScroll::PlayerLeaderboardCell>("LeaderboardScroll.PlayerLeaderboardCell");
        // Passes the function instead of calling it, since no Lua state is at hand here. Being
        // inside the guarded lambda, it is added once.
        LuaMananger::AddBindings(&RegisterClanViewBindings);
        return true;
    }();
    (void)registered;
}

}  // namespace ClanScroll
