/*
 * Opens the ranking lists to Lua and makes their components known by name. One function binds the
 * row data, the two kinds of list and their items under dotted script names; the other enters the
 * component classes in the registry. A script gets a list from an object through Of, hands it
 * rows, and hears of clicks through Lua functions wrapped in ScriptCallback. The names are plain
 * strings, so the compiler does not notice when a script uses one that has changed.
 */
#include "ui/lists/rank/RankBindings.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/lua/ClassBinder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/controls/Button.h"
#include "ui/ScriptCallback.h"
#include "ui/lists/rank/ItemCard.h"
#include "ui/lists/rank/MedalScrollRect.h"
#include "ui/lists/rank/RankCardScrollView.h"
#include "ui/lists/rank/RankImages.h"

using TournamentScroll::MedalRankingCardItem;
using TournamentScroll::MedalScrollRect;
using TournamentScroll::RankingItemData;
using TournamentScroll::RankingNewItemData;
using TournamentScroll::Medal::ItemCard;
using TournamentScroll::Medal::RankCardScrollView;

namespace {

// Each instantiation is an ordinary function whose address can be bound as the static Of of a list
// class. A null object gives null, so a script can pass on the result of a failed lookup and test
// once.
template <typename T>
T* componentOf(platform::GameObject* object) {
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

void RegisterRankBindings(platform::LuaState& lua) {
    platform::ClassBinder<RankingNewItemData>(lua, "TournamentScroll.RankingNewItemData")
        .constructor<>()
        .staticFunction("ReadList", &RankingNewItemData::ReadList)
        .property("ranking", &RankingNewItemData::ranking)
        .property("nickName", &RankingNewItemData::nickName)
        .property("avatar", &RankingNewItemData::avatar)
        .property("userTag", &RankingNewItemData::userTag)
        .property("clanId", &RankingNewItemData::clanId)
        .property("clanIconId", &RankingNewItemData::clanIconId)
        .property("clanName", &RankingNewItemData::clanName)
        .property("score", &RankingNewItemData::score)
        .property("hasBox", &RankingNewItemData::hasBox)
        .property("isSelf", &RankingNewItemData::isSelf);
    // These are the rows that MedalScrollRect takes. They offer the same properties as the type
    // above except clanId and clanIconId, which are not bound here.
    platform::ClassBinder<RankingItemData>(lua, "TournamentScroll.RankingItemData")
        .constructor<>()
        .staticFunction("ReadList", &RankingItemData::ReadList)
        .property("ranking", &RankingItemData::ranking)
        .property("nickName", &RankingItemData::nickName)
        .property("avatar", &RankingItemData::avatar)
        .property("userTag", &RankingItemData::userTag)
        .property("clanName", &RankingItemData::clanName)
        .property("score", &RankingItemData::score)
        .property("hasBox", &RankingItemData::hasBox)
        .property("isSelf", &RankingItemData::isSelf);
    // The properties rankList and showMaxCount are bound with a getter alone, so a script can read
    // but not assign them; IsRewardView has a setter as well.
    platform::ClassBinder<RankCardScrollView>(lua, "TournamentScroll.Medal.RankCardScrollView")
        .base<platform::Component>()
        .staticFunction("Of", &componentOf<RankCardScrollView>)
        .method("UpdateData", &RankCardScrollView::UpdateData)
        .method("ScrollTo", [](RankCardScrollView& v, int32_t index, float duration, float alignment) {
            v.ScrollTo(index, duration, alignment);
        })
        .method("AddRank", &RankCardScrollView::AddRank)
        .method("RemoveRank", &RankCardScrollView::RemoveRank)
        .method("SetSelfCard", &RankCardScrollView::SetSelfCard)
        .method("CloseSelfCard", &RankCardScrollView::CloseSelfCard)
        .property("rankList", [](const RankCardScrollView& v) { return v.rankList; })
        .property("selfCard", &RankCardScrollView::selfCard)
        .property("showMaxCount", [](const RankCardScrollView& v) { return v.showMaxCount; })
        .property("IsRewardView", [](const RankCardScrollView& v) { return v.IsRewardView; },
                  [](RankCardScrollView& v, bool reward) { v.IsRewardView = reward; })
        .property("Boxes", &RankCardScrollView::Boxes)
        .setter("OnBoxClickListener", [](RankCardScrollView& v, platform::LuaFunction f) {
            // The view's own method takes this listener, as it does the player icon's.
            // OnSelfBoxClickListener is a plain member and is assigned directly.
            v.SetOnBoxClickListener(ScriptCallback<int32_t, platform::GameObject*>(f));
        })
        .setter("OnPlayerIconListener", [](RankCardScrollView& v, platform::LuaFunction f) {
            v.SetOnPlayerIconListener(ScriptCallback<const std::string&>(f));
        })
        .setter("OnSelfBoxClickListener", [](RankCardScrollView& v, platform::LuaFunction f) {
            v.OnSelfBoxClickListener = ScriptCallback<int32_t, platform::GameObject*>(f);
        });
    // The base named here is Component, although the class derives from ScrollViewCell, so this
    // binding does not offer scripts the cell's own members. The clanId property has no setter.
    platform::ClassBinder<ItemCard>(lua, "TournamentScroll.Medal.ItemCard")
        .base<platform::Component>()
        .property("clanId", [](const ItemCard& c) { return c.clanId; })
        .property("playerName", &ItemCard::playerName)
        .property("clanName", &ItemCard::clanName)
        .method("OpenBubble", &ItemCard::OpenBubble)
        .method("CloseBubble", &ItemCard::CloseBubble);
    // Scripts call UpdateRankingItems before staging zones or moving a row, as those steps measure
    // the rows present. ScrollTo counts from 0, the zone and move calls from 1. The rankings read
    // back can differ from those passed in: promotion to place 20 in 12 rows reads 12, and
    // demotion from place 9 reads 8.
    platform::ClassBinder<MedalScrollRect>(lua, "TournamentScroll.MedalScrollRect")
        .base<platform::Component>()
        .staticFunction("Of", &componentOf<MedalScrollRect>)
        .method("UpdateRankingItems", &MedalScrollRect::UpdateRankingItems)
        .method("ScrollTo", &MedalScrollRect::ScrollTo)
        .method("ScrollToBottom", &MedalScrollRect::ScrollToBottom)
        .method("SetStagePromoteZone", &MedalScrollRect::SetStagePromoteZone)
        .method("SetStageDemoteZone", &MedalScrollRect::SetStageDemoteZone)
        .method("MoveItemTo", &MedalScrollRect::MoveItemTo)
        .property("PromoteItemRanking", &MedalScrollRect::PromoteItemRanking)
        .property("DemoteItemRanking", &MedalScrollRect::DemoteItemRanking)
        .property("PromoteZoneMinHeight", &MedalScrollRect::PromoteZoneMinHeight)
        .property("DemoteZoneMinHeight", &MedalScrollRect::DemoteZoneMinHeight)
        .property("PromoteZoneHeightOffset", &MedalScrollRect::PromoteZoneHeightOffset)
        .property("DemoteZoneHeightOffset", &MedalScrollRect::DemoteZoneHeightOffset)
        .setter("OnBoxClickListener", [](MedalScrollRect& m, platform::LuaFunction f) {
            // The types must fit the member's signature: the ranking, then x, y and z of the
            // preview position as separate numbers. Setting a listener replaces the previous one,
            // and the list lets go of it when it is destroyed.
            m.OnBoxClickListener = ScriptCallback<int32_t, float, float, float>(f);
        });
    // CurItemRanking reads -1 while the item holds no row, so scripts should test it before using
    // it as a place.
    platform::ClassBinder<MedalRankingCardItem>(lua, "TournamentScroll.MedalRankingCardItem")
        .base<platform::Component>()
        .property("CurItemRanking", &MedalRankingCardItem::CurItemRanking)
        .property("rankNumText", &MedalRankingCardItem::rankNumText)
        .property("playerNameText", &MedalRankingCardItem::playerNameText);
}

void RegisterRankComponents() {
    // The registered names carry no namespace, unlike the script names above, so classes from both
    // namespaces share one set of names. TempRankMedal and TemplateRankMedal are two different
    // classes, as are TempBox and TemplateRankBox.
    auto& registry = platform::ComponentRegistry::Instance();
    registry.Register<RankCardScrollView>("RankCardScrollView");
    registry.Register<ItemCard>("ItemCard");
    registry.Register<TournamentScroll::Medal::TempRankMedal>("TempRankMedal");
    registry.Register<TournamentScroll::Medal::TempBox>("TempBox");
    registry.Register<MedalScrollRect>("MedalScrollRect");
    registry.Register<MedalRankingCardItem>("MedalRankingCardItem");
    registry.Register<TournamentScroll::TemplateRankMedal>("TemplateRankMedal");
    registry.Register<TournamentScroll::TemplateRankBox>("TemplateRankBox");
}
