/*
 * Fills pooled chat panels from message records and blanks them again for the next use. Render
 * casts the record to the widget's own type and passes it to RenderMsg; a record of another type
 * is ignored. Awake must come first, because it measures the standard heights that
 * FitContentHeight and ResetMsg rely on and finds the animator the fades need. A tap runs the
 * action set by ArmButton, which calls ReportClick, and that reaches the script listener through
 * the linked item and its controller. An unlinked widget therefore reports nothing.
 */
#include "clan/views/MsgWidgets.h"

#include <charconv>

#include <fmt/args.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "app/lua/LuaMananger.h"
#include "app/root/GameApp.h"
#include "clan/ClanGlobal.h"
#include "clan/chat/Chat.h"
#include "clan/model/Clan.h"
#include "clan/views/WidgetScrollController.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneFields.h"
#include "platform/tween/EngineTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextGenerator.h"
#include "platform/ui/controls/Button.h"
#include "ui/tags/PassUserTagEffect.h"
#include "ui/tags/UIShiny.h"
#include "ui/tags/UserTag.h"

namespace ClanScroll {

namespace {

// Callers pass an empty avatar when they know none, which gives icon_head_0.
std::string HeadSprite(const std::string& avatar) { return "icon_head_" + (avatar.empty() ? std::string("0") : avatar); }

// Another player's text inserted into the game's own markup: its '<' cannot open a tag.
std::string Inserted(const std::string& text) {
    // The byte limit is given for the raw text, before escaping makes it longer.
    return platform::TextGenerator::EscapeRichText(ShownText(text, MaxShownNameBytes, false));
}

}  // namespace

// Without arguments the text is returned unformatted, so any braces in it stay as they are.
std::string LocalizedText(const std::string& id, const std::vector<std::string>& arguments) {
    const LuaMananger* scripts = GameApp::App().LuaMgr();
    // With no script manager the id stands in for its text, and the comparison below then treats
    // it as an unknown text.
    const std::string format = scripts ? scripts->getLocalizeText(id) : id;
    if (arguments.empty()) return format;
    // A text the scripts do not have still shows its arguments.
    if (format == id) return fmt::format("{0} {1}", id, fmt::join(arguments, " "));
    // The number of arguments is known only at run time, hence the dynamic store. A text "{0}
    // joined" with the argument Ann becomes "Ann joined".
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const auto& argument : arguments) store.push_back(argument);
    // A translation with broken braces, or one that asks for {2} when two arguments were given,
    // makes fmt throw. The raw text is then shown instead of losing the message. Surplus arguments
    // do no harm.
    try {
        return fmt::vformat(format, store);
    } catch (const fmt::format_error&) {
        return format;
    }
}

// ---- base

void MsgWidget::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    paths.Read(fields);
    UpdateInterval = platform::readSceneField(fields, "UpdateInterval", UpdateInterval);
}

float MsgWidget::height() const { return platform::RectOf(*gameObject()).size().y; }

// Only the y part changes; the width is written back as it was.
void MsgWidget::SetHeight(float height) {
    platform::RectTransform& rect = platform::RectOf(*gameObject());
    rect.SetSizeDelta({rect.sizeDelta().x, height});
}

// Both the animator and the canvas group are optional. Without an animator no fade starts, and
// without a group the alpha calls do nothing.
void MsgWidget::Awake() {
    animator_ = GetComponent<platform::Animator>();
    popGroup_ = GetComponent<platform::CanvasGroup>();
    if (platform::Animator* animator = animator_.Get()) {
        // The animator runs only while a fade plays: a long chat keeps its widgets still.
        animator->SetEnabled(false);
        // The listener goes through an ObjectRef that it checks on each event, rather than through
        // a bare this pointer.
        const platform::ObjectRef<MsgWidget> self(this);
        animator->AddEventListener(this, [self](const std::string& name) {
            if (MsgWidget* widget = self.Get(); widget && name == FadeInCompleteEvent) widget->OnFadeInComplate();
        });
    }
}

void MsgWidget::SetGroupAlpha(float alpha) {
    if (platform::CanvasGroup* group = popGroup_.Get()) group->SetAlpha(alpha);
}

void MsgWidget::FadeInAfterEnabled() {
    // This check must come before the hiding: a widget with no animator would have nothing to
    // bring its alpha back from 0.
    if (!animator_) return;
    SetGroupAlpha(0.0f);
    isFadeInAfterEnabled = true;
}

// The flag set here is what carries a fade over to OnEnable when the widget is not enabled yet.
void MsgWidget::FadeIn() {
    FadeInAfterEnabled();
    if (isActiveAndEnabled()) StartFadeIn();
}

void MsgWidget::StartFadeIn() {
    platform::Animator* animator = animator_.Get();
    if (!isFadeInAfterEnabled || !animator || !animator->gameObject()->activeInHierarchy()) return;
    // Awake left the animator switched off, so it is enabled before it gets the trigger.
    animator->SetEnabled(true);
    animator->SetTrigger(FadeInTrigger);
}

// Runs from the animation's closing event. Clearing the flag stops LateUpdate from writing the
// alpha, the explicit 1 leaves the widget fully visible whatever the last key was, and the
// animator goes back to rest.
void MsgWidget::OnFadeInComplate() {
    isFadeInAfterEnabled = false;
    SetGroupAlpha(1.0f);
    if (platform::Animator* animator = animator_.Get()) animator->SetEnabled(false);
}

void MsgWidget::OnEnable() { StartFadeIn(); }

// Does nothing unless a fade is pending and the animator has really entered the fade-in state.
void MsgWidget::LateUpdate() {
    const platform::Animator* animator = animator_.Get();
    if (!isFadeInAfterEnabled || !animator || !animator->IsName(FadeInState) || !animator->controller()) return;
    // normalizedTime is a fraction of the state, while the curve is read in the units of its
    // length. With a length of 0.5, a normalized time of 0.5 reads the curve at 0.25; a time of
    // 1.3 is cut to 1 and reads the end at 0.5.
    if (const platform::AnimatorState* state = animator->controller()->FindState(FadeInState); state && !state->alpha.empty())
        SetGroupAlpha(state->alpha.Evaluate(std::min(animator->normalizedTime(), 1.0f) * state->length));
}

// The item is told to forget the widget while the link still leads to it. The rest undoes a fade
// in progress, so the widget does not enter its next use half transparent.
void MsgWidget::OnUnlink() {
    if (WidgetItem* item = linkWidgetItem.Get()) item->ForgetWidget();
    linkWidgetItem = nullptr;
    isFadeInAfterEnabled = false;
    SetGroupAlpha(1.0f);
    // A fade cut short starts again from its beginning next time.
    if (platform::Animator* animator = animator_.Get()) {
        // The state is put back before the animator is switched off in the next step.
        if (animator->controller() && animator->IsName(FadeInState)) animator->Play(animator->controller()->defaultState());
        animator->SetEnabled(false);
    }
}

// Each link on the way to the controller may be missing, and the tap is then dropped.
void MsgWidget::ReportClick(const std::string& button, const std::string& parameter1,
                            std::optional<platform::Vector3> parameter2) const {
    WidgetItem* item = linkWidgetItem.Get();
    WidgetScrollController* controller = item ? item->controller.Get() : nullptr;
    if (controller) CallScript(controller->OnWidgetClickListener, button, parameter1, parameter2);
}

void MsgWidget::ArmButton(std::string_view button, std::function<void(MsgWidget&, const std::string&)> action) {
    auto* target = paths.Get<platform::Button>(*this, button);
    if (!target) return;
    // Widgets are rendered again and again, so without this one tap would also report the messages
    // shown earlier.
    target->onClick.RemoveAllListeners();
    const platform::ObjectRef<MsgWidget> self(this);
    // The click name scripts hear is the button object's own name.
    target->onClick.AddListener([self, action = std::move(action), clickName = target->gameObject()->name()] {
        if (MsgWidget* widget = self.Get()) action(*widget, clickName);
    });
}

void MsgWidget::DisarmButton(std::string_view button) {
    if (auto* target = paths.Get<platform::Button>(*this, button)) target->onClick.RemoveAllListeners();
}

// ---- member events

void MsgNotifyWidget::Awake() {
    MsgWidget::Awake();
    // Measured before any message has stretched the widget. It is both the least height for
    // FitContentHeight and the value ResetMsg returns to.
    standardContentHeight = height();
}

void MsgNotifyWidget::RenderMsg(const std::shared_ptr<Clan::MsgMemberEventData>& msg) {
    // This call may settle the record's type, so it has to come before the switch that reads it.
    msg->AdjustMsgType();
    const char* label = nullptr;
    const char* textId = nullptr;
    switch (msg->MsgType) {
        case Clan::ChatMsgType::MsgMemberJoinEvent: label = "labelJoin", textId = "team_member_join"; break;
        case Clan::ChatMsgType::MsgMemberQuitEvent: label = "labelQuit", textId = "team_member_quit"; break;
        case Clan::ChatMsgType::MsgMemberKickEvent: label = "labelKick", textId = "team_member_kick"; break;
        case Clan::ChatMsgType::MsgLeaderChangeEvent: label = "labelLeaderChange", textId = "team_leader_change"; break;
        // A record of any other type changes nothing on the widget.
        default: return;
    }
    // Only the chosen label is switched on. The other three are expected to be hidden already,
    // which ResetMsg does.
    paths.Show(*this, label, true);
    // The game's text with the member's name in it: the name is escaped, the rest may be markup.
    SetMarkupText(paths.Get<platform::Text>(*this, label), LocalizedText(textId, {Inserted(msg->from_name)}));
    curLabel = label;
}

// Needs the text set by RenderMsg. The height only grows: with a standard of 80, a text of 70 plus
// the margin of 30 gives 100, while a text of 40 would need 70 and leaves the widget at 80.
void MsgNotifyWidget::FitContentHeight() {
    const auto* text = curLabel.empty() ? nullptr : paths.Get<platform::Text>(*this, curLabel);
    if (!text) return;
    const float h = text->preferredHeight() + fixMsgContentBottomHeight;
    if (h > standardContentHeight) SetHeight(h);
}

void MsgNotifyWidget::ResetMsg() {
    for (const char* label : {"labelJoin", "labelQuit", "labelKick", "labelLeaderChange"}) paths.Show(*this, label, false);
    SetHeight(standardContentHeight);
}

// ---- text messages

void MsgTextWidget::ReadFields(const nlohmann::json& fields) {
    MsgWidget::ReadFields(fields);
    isFromMe = platform::readSceneField(fields, "isFromMe", isFromMe);
    WidgetType = isFromMe ? MsgWidgetType::TextFromMe : MsgWidgetType::TextFromOther;
}

void MsgTextWidget::Awake() {
    MsgWidget::Awake();
    // Worked out again from isFromMe, so a flag changed after the fields were read still counts.
    WidgetType = isFromMe ? MsgWidgetType::TextFromMe : MsgWidgetType::TextFromOther;
    standardWidgetContentHeight = height();
    platform::GameObject* top = paths.Object(*this, "msgTop");
    // A layout without the top part simply adds nothing to the fitted height.
    msgTopContentHeight = top ? platform::RectOf(*top).size().y : 0.0f;
}

// The current member record is preferred over the message's own avatar and name, so a changed
// profile shows on old messages too. The message's copy serves for senders who are no longer in
// the clan.
void MsgTextWidget::RenderMsg(const std::shared_ptr<Clan::MsgChatData>& msg) {
    const auto clan = Clan::ClanGlobal::GetClan();
    const auto member = clan ? clan->GetMember(msg->from_id) : nullptr;
    SetSpriteOf(paths.Get<platform::Image>(*this, "headImage"), HeadSprite(member ? member->avatar : msg->avatar), false);
    if (auto* effect = paths.Get<PassUserTagEffect>(*this, "passUserTagEffect")) effect->SetVisible(member && member->IsPassUser());
    SetPlainText(paths.Get<platform::Text>(*this, "msgContentText"), msg->content, MaxShownTextBytes, true);
    if (!isFromMe) SetPlainText(paths.Get<platform::Text>(*this, "nameFromText"), member ? member->name : msg->from_name);
    // Set before UpdateWidget, which reads it for the elapsed time. It also makes CanUpdate true.
    curMsg = msg;
    UpdateWidget();
}

// The age is worked out anew from the message's ts on each call, so repeated calls keep the label
// current.
void MsgTextWidget::UpdateWidget() {
    if (curMsg) SetMarkupText(paths.Get<platform::Text>(*this, "timeElpaseText"), WidgetItem::GetFormattedMsgElapsedSeconds(curMsg->ts));
}

void MsgTextWidget::FitContentHeight() {
    const auto* content = paths.Get<platform::Text>(*this, "msgContentText");
    if (!content) return;
    // The text shares the widget with the top part. A text of 60 under a top of 40 with the margin
    // of 15 needs 115, which replaces a standard height of 100.
    const float h = content->preferredHeight() + msgTopContentHeight + fixMsgContentBottomHeight;
    if (h > standardWidgetContentHeight) SetHeight(h);
}

void MsgTextWidget::ResetMsg() {
    if (auto* head = paths.Get<platform::Image>(*this, "headImage")) head->SetOverrideSprite(nullptr);
    for (const char* label : {"nameFromText", "timeElpaseText", "msgContentText"})
        if (auto* text = paths.Get<platform::Text>(*this, label)) text->SetText("");
    // FitContentHeight never shrinks the widget, so a long message's height has to be taken back
    // here.
    SetHeight(standardWidgetContentHeight);
    curMsg = nullptr;
}

// ---- energy requests

void MsgRequestWidget::ReadFields(const nlohmann::json& fields) {
    MsgWidget::ReadFields(fields);
    isFromMe = platform::readSceneField(fields, "isFromMe", isFromMe);
    WidgetType = isFromMe ? MsgWidgetType::RequestFromMe : MsgWidgetType::RequestFromOther;
}

void MsgRequestWidget::Awake() {
    MsgWidget::Awake();
    WidgetType = isFromMe ? MsgWidgetType::RequestFromMe : MsgWidgetType::RequestFromOther;
}

void MsgRequestWidget::OnDestroy() { StopBarTween(); }

void MsgRequestWidget::RenderMsg(const std::shared_ptr<Clan::MsgEnergyRequestData>& msg) {
    const auto clan = Clan::ClanGlobal::GetClan();
    const auto member = clan ? clan->GetMember(msg->from_id) : nullptr;
    // A requester who is not in the member list gets the fallback picture, while the pass look
    // below depends on the tag in the message alone.
    SetSpriteOf(paths.Get<platform::Image>(*this, "headImage"), HeadSprite(member ? member->avatar : ""), false);
    const bool pass = UserTag::IsPassUser(msg->user_tag);
    if (auto* effect = paths.Get<PassUserTagEffect>(*this, "passUserTagEffect")) effect->SetVisible(pass);
    // Both sets of parts are switched on every render, because a pooled widget may still carry the
    // look of its last request.
    for (const char* part : {"passUserTopBg", "passUserTopLabel", "passUserProgressBarBg"}) paths.Show(*this, part, pass);
    for (const char* part : {"normalTopLabel", "normalProgressBarBg"}) paths.Show(*this, part, !pass);
    if (!isFromMe) {
        SetPlainText(paths.Get<platform::Text>(*this, "nameFromText"), member ? member->name : msg->from_name);
        // If the clan or the player's own record is not available, the player counts as not having
        // helped.
        const bool helped = clan && clan->Me() && msg->HasHelpedByMember(clan->Me()->id);
        const bool full = msg->count == msg->max_count;
        paths.Show(*this, "btnSend", !full && !helped);
        paths.Show(*this, "btnSentGray", helped);
        paths.Show(*this, "btnFullGray", full);
        if (!full && !helped) {
            // The handler keeps only a copy of the id, not the whole message.
            const std::string requester = msg->from_id;
            ArmButton("btnSend", [requester](MsgWidget& widget, const std::string& clickName) {
                auto& self = static_cast<MsgRequestWidget&>(widget);
                self.ReportClick(clickName, requester, std::nullopt);
                // The buttons change with the tap itself and not on an answer, so a second tap
                // finds no send button.
                self.paths.Show(self, "btnSend", false);
                self.paths.Show(self, "btnSentGray", true);
            });
        }
    }
    UpdateProgressBar(msg->count, msg->max_count, msg->IsNewHelp ? NewHelpFillSeconds : 0.0f);
    // The mark is used up on the shared record, so showing the same message again after scrolling
    // does not replay the fill.
    msg->IsNewHelp = false;
}

float MsgRequestWidget::FullWidth() const {
    platform::GameObject* full = paths.Object(*this, "barFull");
    return full ? platform::RectOf(*full).size().x : 0.0f;
}

// Reads the size delta, the same value SetBarWidth writes, so a running tween's position can be
// picked up from it.
float MsgRequestWidget::barWidth() const {
    platform::GameObject* bar = paths.Object(*this, "bar");
    return bar ? platform::RectOf(*bar).sizeDelta().x : 0.0f;
}

void MsgRequestWidget::SetBarWidth(float width) {
    platform::GameObject* bar = paths.Object(*this, "bar");
    if (!bar) return;
    platform::RectTransform& rect = platform::RectOf(*bar);
    rect.SetSizeDelta({width, rect.sizeDelta().y});
}

void MsgRequestWidget::StopBarTween() {
    if (barTween_ && barTween_->isActive()) barTween_->kill();
    barTween_ = nullptr;
}

// A fill with a duration runs from the previous count to the new one. With 3 of 5 and a full width
// of 200, the bar grows from 80 to 120.
void MsgRequestWidget::UpdateProgressBar(int32_t count, int32_t max, float duration) {
    SetMarkupText(paths.Get<platform::Text>(*this, "progressValueText"), fmt::format("{0}/{1}", count, max));
    // A server's count over a zero or negative maximum fills nothing rather than dividing by it.
    auto widthOf = [this, max](double n) {
        // The count arrives as a double, so the division keeps its fraction. A count above the
        // maximum, such as 7 of 5, is held at the full width.
        return max > 0 ? static_cast<float>(std::clamp(n / max, 0.0, 1.0) * FullWidth()) : 0.0f;
    };
    const float target = widthOf(count);
    if (std::abs(duration) <= 0.0001f) {
        StopBarTween();
        SetBarWidth(target);
        return;
    }
    // Must be read before StopBarTween drops the tween. A bar still moving goes on from its
    // present width instead of jumping back.
    const bool playing = barTween_ && barTween_->isPlaying();
    const float from = playing ? barWidth() : widthOf(std::max(count - 1, 0));
    StopBarTween();
    SetBarWidth(from);
    const platform::ObjectRef<MsgRequestWidget> self(this);
    barTween_ = platform::tweenManagerOf(engine()).value(from, target, duration, [self](float width) {
        if (MsgRequestWidget* widget = self.Get()) widget->SetBarWidth(width);
    });
}

void MsgRequestWidget::ResetMsg() {
    if (auto* head = paths.Get<platform::Image>(*this, "headImage")) head->SetOverrideSprite(nullptr);
    if (auto* name = paths.Get<platform::Text>(*this, "nameFromText")) name->SetText("");
    DisarmButton("btnSend");
    // The tween stops before the width is cleared, otherwise its next step would widen the bar
    // again.
    StopBarTween();
    SetBarWidth(0.0f);
}

// ---- join applications

void MsgJoinApplyWidget::RenderMsg(const std::shared_ptr<Clan::MsgClanJoinApplyData>& msg) {
    const auto clan = Clan::ClanGlobal::GetClan();
    // Without clan data the buttons are armed. With it, the player's own record must exist and be
    // the leader's.
    armed_ = !clan || (clan->Me() && clan->Me()->IsLeader());
    if (!armed_) {
        // Reaching this branch means the clan exists, so it can be used here without another
        // check.
        Log::LogWarning(fmt::format("[chat] clan {0}: a {1} was processed without the permission to answer it", clan->CurClanId(),
                                    "MsgJoinRequest"));
        return;
    }
    SetMarkupText(paths.Get<platform::Text>(*this, "labelApplyText"),
                  LocalizedText("team_join_apply", {Inserted(msg->name), std::to_string(msg->lv)}));
    const std::string requestId = msg->request_id;
    // Both buttons send the same request id; the script tells them apart by the click name.
    for (const char* button : {"btnAccept", "btnReject"})
        ArmButton(button, [requestId](MsgWidget& widget, const std::string& clickName) {
            static_cast<MsgJoinApplyWidget&>(widget).ReportClick(clickName, requestId, std::nullopt);
        });
}

void MsgJoinApplyWidget::ResetMsg() {
    // The label goes back to the same text with an empty name and level 1.
    SetMarkupText(paths.Get<platform::Text>(*this, "labelApplyText"), LocalizedText("team_join_apply", {"", "1"}));
    DisarmButton("btnAccept");
    DisarmButton("btnReject");
    armed_ = false;
}

// ---- clan gifts

int64_t MsgClanGiftWidget::GoldAmountOf(const std::string& award) {
    // The amount is what follows the first equals sign, and it must be a whole number to its end.
    // "gold=500" gives 500, while "gold=5x", "gold=" and "gold=1=2" give 0, as does a number too
    // large for 64 bits.
    const auto split = award.find('=');
    if (split == std::string::npos) return 0;
    const std::string_view amount = std::string_view(award).substr(split + 1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(amount.data(), amount.data() + amount.size(), value);
    return error == std::errc() && end == amount.data() + amount.size() ? value : 0;
}

void MsgClanGiftWidget::ShowClaimState(bool claimed) {
    paths.Show(*this, "btnClaim", !claimed);
    paths.Show(*this, "tagClaimed", claimed);
    paths.Show(*this, "descClaimed", claimed);
    platform::GameObject* canClaim = paths.Object(*this, "descCanClaimText");
    // Read before the part is switched below. The text is built only when the part turns from
    // hidden to shown, so repeated calls do not format it again.
    const bool wasShown = canClaim && canClaim->activeSelf();
    paths.Show(*this, "descCanClaimText", !claimed);
    // The amount comes from curMsgData, so that has to be set before this method is called.
    if (claimed || !canClaim || wasShown || !curMsgData) return;
    const std::string amount = fmt::format(fmt::runtime(GoldAmountTextHtmlFormat), GoldAmountOf(curMsgData->award));
    SetMarkupText(canClaim->GetComponent<platform::Text>(), LocalizedText("team_gift_can_claim", {GoldIconTextHolder, amount}));
}

void MsgClanGiftWidget::RenderMsg(const std::shared_ptr<Clan::MsgClanGiftData>& msg) {
    curMsgData = msg;
    SetPlainText(paths.Get<platform::Text>(*this, "playerNameText"), msg->from_name);
    // A claimed gift returns before arming, so the handler of an earlier gift must go first.
    DisarmButton("btnClaim");
    ShowClaimState(msg->is_claimed);
    if (msg->is_claimed) return;
    ArmButton("btnClaim", [](MsgWidget& widget, const std::string& clickName) {
        auto& self = static_cast<MsgClanGiftWidget&>(widget);
        // The gift is looked up at the time of the tap; after a reset there is none and the tap
        // does nothing.
        if (!self.curMsgData) return;
        const platform::GameObject* button = self.paths.Object(self, "btnClaim");
        // The button's position goes along as the second parameter.
        self.ReportClick(clickName, self.curMsgData->box_id, button->transform().position());
        self.ShowClaimState(true);
    });
}

// Takes an expired gift out of both the chat history and the list, and does nothing while the gift
// still runs.
void MsgClanGiftWidget::UpdateWidget() {
    const auto clan = Clan::ClanGlobal::GetClan();
    if (!clan || !curMsgData || !clan->IsClanGiftExpired(curMsgData)) return;
    // This copy keeps the record alive, because removing the list item can reset this widget and
    // clear curMsgData during the call.
    const auto gift = curMsgData;
    if (const auto chat = Clan::ClanGlobal::GetChat()) chat->RemoveHistory(gift);
    WidgetItem* item = linkWidgetItem.Get();
    if (WidgetScrollController* controller = item ? item->controller.Get() : nullptr) controller->RemoveChatItem(gift);
}

void MsgClanGiftWidget::ResetMsg() {
    // Hiding the claim text here is also what makes ShowClaimState write it afresh for the next
    // gift.
    for (const char* part : {"btnClaim", "tagClaimed", "descClaimed", "descCanClaimText"}) paths.Show(*this, part, false);
    curMsgData = nullptr;
}

}  // namespace ClanScroll
