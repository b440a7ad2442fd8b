/*
 * Turns card records into the visible join, member and rank cards and carries taps back to the
 * screen. A cell unwraps its record from the list's std::any, draws it into parts looked up by
 * name, and reports through the functions in the shared CardScrollContext. The member card also
 * runs a pop-up: a tap opens or closes it and its two buttons call the kick or transfer function.
 * Opening stores the member's id in the context and closing empties it, which is how a tap knows
 * what to do. Start finds the pop-up's animator; without one the pop-up appears and hides with no
 * animation.
 */
#include "clan/views/ClanCardCells.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/audio/AudioManager.h"
#include "app/root/GameApp.h"
#include "clan/ClanGlobal.h"
#include "clan/model/Clan.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneFields.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/controls/Button.h"
#include "ui/tags/PassUserTagEffect.h"
#include "ui/tags/UIShiny.h"
#include "ui/tags/UserTag.h"

namespace ClanScroll {

namespace {

constexpr int32_t kDefaultMemberLimit = 30;

// Sets both parts on each call, so a cell reused for another record loses the look of the previous
// one.
void ShowSelfBackground(const platform::Component& cell, const PartPaths& paths, bool isSelf) {
    paths.Show(cell, "normalCardBackgroud", !isSelf);
    paths.Show(cell, "selfCardbackgroud", isSelf);
}

}  // namespace

// A count of 12 with a limit of 30 gives "<color=#B24808>12</color>/30", so the result has to go
// through SetMarkupText, as both callers do.
std::string MemberCountText(int32_t count, int32_t limit) {
    return fmt::format("<color=#B24808>{0}</color>/{1}", count, limit);
}

// The limit comes from the player's own clan, whichever clan a row shows: if that clan allows 50,
// another clan with 20 members reads 20/50.
int32_t ShownMemberLimit() {
    const auto clan = Clan::ClanGlobal::GetClan();
    if (Clan::ClanGlobal::IsUserLogin && clan && clan->GetClanStatus()) return clan->GetClanStatus()->maxMemberCount;
    return kDefaultMemberLimit;
}

void CardCell::UpdatePosition(float, float viewportPosition) {
    // A card's rectangle places it; the depth goes back to 0.
    platform::RectTransform& rect = platform::RectOf(*gameObject());
    rect.SetAnchoredPosition({rect.anchoredPosition().x, viewportPosition});
    // Read after the anchored position is set, because that call moves the transform; an earlier
    // reading would put the card back at its old place.
    const platform::Vector3 at = transform().localPosition();
    transform().SetLocalPosition({at.x, at.y, 0.0f});
}

void CardCell::ReadFields(const nlohmann::json& fields) {
    ScrollViewCell::ReadFields(fields);
    paths.Read(fields);
}

// std::any_cast matches the exact stored type, so the list must store shared_ptr<ICardData>, not a
// pointer to the derived record. The dynamic cast then picks the record kind. Either mismatch
// gives null, and the UpdateContent methods then leave the card as it was.
template <typename T>
std::shared_ptr<T> CardCell::CardOf(const std::any& item) {
    const auto* card = std::any_cast<std::shared_ptr<ICardData>>(&item);
    return card ? std::dynamic_pointer_cast<T>(*card) : nullptr;
}

// The handler is a plain function pointer, so it cannot capture; it casts the CardCell back to the
// class whose Start passed it. Listeners are added and not replaced, so a second call for the same
// button would run the handler twice per click.
void CardCell::ListenTo(std::string_view button, void (*handler)(CardCell&)) {
    auto* target = paths.Get<platform::Button>(*this, button);
    if (!target) return;
    // The listener holds a reference that can turn null instead of this, so a click after the cell
    // is gone does nothing.
    const platform::ObjectRef<CardCell> self(this);
    target->onClick.AddListener([self, handler] {
        if (CardCell* cell = self.Get()) handler(*cell);
    });
}

// ---- join card

void ClanJoinCardCell::Start() {
    // The id is read at the click, not here, so one listener serves each record the cell is bound
    // to later.
    ListenTo("btnSelect", [](CardCell& cell) {
        auto& self = static_cast<ClanJoinCardCell&>(cell);
        if (CardScrollContext* context = self.Context()) CallScript(context->OnSelect, self.clanId);
    });
    ListenTo("btnJoin", [](CardCell& cell) {
        auto& self = static_cast<ClanJoinCardCell&>(cell);
        if (CardScrollContext* context = self.Context()) CallScript(context->OnJoin, self.clanId, self.gameObject());
    });
}

void ClanJoinCardCell::UpdateContent(const std::any& item) {
    if (auto data = CardOf<ClanJoinCardData>(item)) Render(data);
}

void ClanJoinCardCell::Render(const std::shared_ptr<ClanJoinCardData>& data) {
    // Shares the list's record instead of copying it, so a change made through SetWaiting is still
    // there when the record is bound again.
    cardData = data;
    clanId = data->clanId;
    SetSpriteOf(paths.Get<platform::Image>(*this, "badgeImage"), fmt::format("icon_badge_{0}", data->badgeIndex), false);
    SetPlainText(paths.Get<platform::Text>(*this, "nameText"), data->name);
    SetMarkupText(paths.Get<platform::Text>(*this, "memberCountText"), MemberCountText(data->memberCount, data->memberMaxCount));
    // Not waiting shows only btnJoin, closed and waiting shows only btnWaiting, and open and
    // waiting shows both.
    paths.Show(*this, "btnWaiting", data->isWaiting);
    // An open clan keeps its join button even while an application waits.
    paths.Show(*this, "btnJoin", data->isOpen || !data->isWaiting);
}

void ClanJoinCardCell::SetWaiting(bool waiting) {
    if (!cardData) return;
    cardData->isWaiting = waiting;
    Render(cardData);
}

// ---- member card

void ClanMemberCardCell::ReadFields(const nlohmann::json& fields) {
    CardCell::ReadFields(fields);
    // When this is false OpenPop returns at once, so the card offers no kick or transfer.
    isMyClanMember = platform::readSceneField(fields, "isMyClanMember", isMyClanMember);
}

void ClanMemberCardCell::Start() {
    ListenTo("btnSelect", [](CardCell& cell) { static_cast<ClanMemberCardCell&>(cell).OnCardTapped(); });
    platform::GameObject* pop = paths.Object(*this, "memberPop");
    popAnimator_ = pop ? pop->GetComponent<platform::Animator>() : nullptr;
    if (platform::Animator* animator = popAnimator_.Get()) {
        // The "out" state ends by hiding the pop-up; the listener goes with the cell.
        const platform::ObjectRef<ClanMemberCardCell> self(this);
        // ClosePop leaves the pop-up active while "out" plays, so this event does the actual
        // hiding; other event names are ignored.
        animator->AddEventListener(this, [self](const std::string& name) {
            ClanMemberCardCell* cell = self.Get();
            if (cell && name == PopHiddenEvent) cell->paths.Show(*cell, "memberPop", false);
        });
    }
}

// The tests run left to right, each guarding the next. On false ClosePop hides the pop-up itself,
// while OpenPop can ignore the result because the pop-up is already showing.
bool ClanMemberCardCell::PlayPop(const char* state) const {
    platform::Animator* animator = popAnimator_.Get();
    const platform::GameObject* pop = paths.Object(*this, "memberPop");
    if (!animator || !pop || !pop->activeSelf() || !animator->controller() || !animator->controller()->FindState(state)) return false;
    animator->Play(state);
    return true;
}

void ClanMemberCardCell::OnEnable() {
    CardScrollContext* context = Context();
    // A listener id of 0 means not subscribed. The test prevents a second subscription, and a cell
    // without a context tries again the next time it is enabled.
    if (!context || emptyAreaListener_ != 0) return;
    const platform::ObjectRef<ClanMemberCardCell> self(this);
    emptyAreaListener_ = context->OnEmptyAreaPressed.AddListener([self] {
        if (ClanMemberCardCell* cell = self.Get()) cell->OnEmptyAreaPressed();
    });
    // Remembers the context that was subscribed to, so OnDisable removes the listener from that
    // one; the weak pointer does not keep it alive.
    listenedContext_ = this->context();
}

void ClanMemberCardCell::OnDisable() {
    if (const auto context = listenedContext_.lock(); context && emptyAreaListener_ != 0)
        static_cast<CardScrollContext&>(*context).OnEmptyAreaPressed.RemoveListener(emptyAreaListener_);
    emptyAreaListener_ = 0;
    // Closes without animation, so hiding does not depend on the "hide" event arriving.
    ClosePop(false);
}

void ClanMemberCardCell::UpdateContent(const std::any& item) {
    if (auto data = CardOf<MemberCardData>(item)) Render(data);
}

void ClanMemberCardCell::Render(const std::shared_ptr<MemberCardData>& data) {
    // Must be set before the btnSelect line below, since MayActOnMember asks about memberId and
    // would otherwise answer for the previous member.
    memberId = data->memberId;
    memberName = data->name;
    ShowSelfBackground(*this, paths, data->isSelf);
    platform::Vector3 unusedScale;
    ShowRankBadge(*this, paths, data->rank, false, false, unusedScale);
    // An avatar "7" gives icon_head_7 and an empty one icon_head_0. The parentheses are needed
    // because + binds tighter than the conditional.
    SetSpriteOf(paths.Get<platform::Image>(*this, "headImage"), "icon_head_" + (data->avatar.empty() ? "0" : data->avatar), true);
    SetPlainText(paths.Get<platform::Text>(*this, "playerNameText"), data->name);
    if (auto* effect = paths.Get<PassUserTagEffect>(*this, "passUserTagEffect")) effect->SetVisible(UserTag::IsPassUser(data->userTag));
    paths.Show(*this, "leaderMark", data->isLeader);
    SetMarkupText(paths.Get<platform::Text>(*this, "helpText"), std::to_string(data->weeklyHelpCount));
    SetMarkupText(paths.Get<platform::Text>(*this, "levelsText"), std::to_string(data->levelCount));
    if (auto* select = paths.Get<platform::Button>(*this, "btnSelect")) select->SetInteractable(MayActOnMember());
}

bool ClanMemberCardCell::MayActOnMember() const {
    const CardScrollContext* context = Context();
    return context && CallScript(context->OnSelect, memberId);
}

// A pop-up playing "out" is still active but counts as closed, so an empty-area press does not
// start its closing again.
bool ClanMemberCardCell::IsPopOpen() const {
    const platform::GameObject* pop = paths.Object(*this, "memberPop");
    const platform::Animator* animator = popAnimator_.Get();
    return pop && pop->activeSelf() && !(animator && animator->IsName(PopOutState));
}

void ClanMemberCardCell::OnCardTapped() {
    CardScrollContext* context = Context();
    // Asks the predicate again, as its answer may have changed since Render set the button.
    if (!context || !MayActOnMember()) return;
    // An optional without a value differs from any string, so for member "a" the stored values
    // none, "" and "b" open the pop-up and "a" closes it.
    if (context->PopMemberId != memberId)
        OpenPop(true);
    else
        ClosePop(true);
}

void ClanMemberCardCell::OpenPop(bool withAnimation) {
    if (!isMyClanMember) return;
    platform::GameObject* pop = paths.Object(*this, "memberPop");
    CardScrollContext* context = Context();
    if (!pop || !context) return;
    if (AudioManager* audio = GameApp::App().AudioMgr()) audio->PlaySFX("sfx_bubble_pop_open", 0.0f, -1.0f, false);
    // Near the bottom of the view the pop-up opens upwards; its buttons turn back to read upright.
    const float turn = isInBottomViewArea ? 180.0f : 0.0f;
    if (platform::GameObject* slot = paths.Object(*this, "popPosSlot")) pop->transform().SetPosition(slot->transform().position());
    pop->transform().SetLocalRotation(turn);
    // Has to come before PlayPop, which refuses an inactive pop-up.
    pop->SetActive(true);
    const platform::ObjectRef<ClanMemberCardCell> self(this);
    for (const char* name : {"btnKickout", "btnTransfer"}) {
        auto* button = paths.Get<platform::Button>(*this, name);
        if (!button) continue;
        button->transform().SetLocalRotation(turn);
        // Each opening adds a listener, so old ones go first; otherwise one click could act
        // several times.
        button->onClick.RemoveAllListeners();
        // Going through string_view compares the text, not the pointers. The result is captured by
        // value, so the listener does not need the loop variable.
        const bool kick = std::string_view(name) == "btnKickout";
        button->onClick.AddListener([self, kick] {
            ClanMemberCardCell* cell = self.Get();
            if (!cell) return;
            if (kick)
                cell->Kick();
            else
                cell->Transfer();
        });
    }
    context->PopMemberId = memberId;
    if (withAnimation) PlayPop(PopInState);
}

void ClanMemberCardCell::ClosePop(bool withAnimation) {
    // Removed before "out" plays, so a click during the animation cannot kick or transfer again.
    for (const char* name : {"btnKickout", "btnTransfer"})
        if (auto* button = paths.Get<platform::Button>(*this, name)) button->onClick.RemoveAllListeners();
    if (CardScrollContext* context = Context()) context->PopMemberId = std::string();
    // Without an "out" to play the pop-up hides at once.
    if (!withAnimation || !PlayPop(PopOutState)) paths.Show(*this, "memberPop", false);
}

void ClanMemberCardCell::Kick() {
    // Copied because the callback may rebind this cell, which would change the members while the
    // callee still holds references to them.
    const std::string id = memberId, name = memberName;
    if (CardScrollContext* context = Context()) CallScript(context->OnMemberKick, id, name);
    ClosePop(true);
}

void ClanMemberCardCell::Transfer() {
    const std::string id = memberId, name = memberName;
    if (CardScrollContext* context = Context()) CallScript(context->OnMemberTransfer, id, name);
    ClosePop(true);
}

void ClanMemberCardCell::OnEmptyAreaPressed() {
    // Every open pop-up closes (not only the first card's that hears the press), so a pop-up
    // opened over another card's never stays open.
    if (IsPopOpen()) ClosePop(true);
}

void ClanMemberCardCell::UpdatePosition(float position, float viewportPosition) {
    // Compares with the old place, so it must run before the base call moves the card. A move from
    // 100 to 160 closes an open pop-up; one of exactly 50 does not.
    if (std::abs(viewportPosition - platform::RectOf(*gameObject()).anchoredPosition().y) > ScrollCloseDistance) OnEmptyAreaPressed();
    // OpenPop reads this to choose the direction, so a card at -20 opens its pop-up turned by 180
    // degrees.
    isInBottomViewArea = viewportPosition < 0.0f;
    CardCell::UpdatePosition(position, viewportPosition);
}

// ---- rank card

void ClanRankCardCell::Start() {
    ListenTo("btnSelect", [](CardCell& cell) {
        auto& self = static_cast<ClanRankCardCell&>(cell);
        if (CardScrollContext* context = self.Context()) CallScript(context->OnSelect, self.clanId);
    });
}

void ClanRankCardCell::UpdateContent(const std::any& item) {
    if (auto data = CardOf<ClanRankCardData>(item)) Render(*data);
}

void ClanRankCardCell::Render(const ClanRankCardData& data) {
    clanId = data.clanId;
    // The values follow the field order of ClanRow; swapping memberCount and levels would still
    // compile. The last one turns on the cap, so the own clan appended with rank 101 reads "100+".
    ShowClanRow(*this, paths, {data.rank, data.badgeIndex, data.name, data.memberCount, data.levels, data.isSelf, true},
                rawRankNumScale);
}

// The caller keeps rawScale between calls, one for each row object, as ClanRankCardCell does with
// its rawRankNumScale.
void ShowClanRow(const platform::Component& cell, const PartPaths& paths, const ClanRow& row, platform::Vector3& rawScale) {
    ShowSelfBackground(cell, paths, row.isSelf);
    ShowRankBadge(cell, paths, row.rank, row.capAt100, true, rawScale);
    SetSpriteOf(paths.Get<platform::Image>(cell, "badgeImage"), fmt::format("icon_badge_{0}", row.badgeIndex), true);
    SetPlainText(paths.Get<platform::Text>(cell, "clanNameText"), row.name);
    SetMarkupText(paths.Get<platform::Text>(cell, "levelsText"), std::to_string(row.levels));
    SetMarkupText(paths.Get<platform::Text>(cell, "memberCountText"), MemberCountText(row.memberCount, ShownMemberLimit()));
}

}  // namespace ClanScroll
