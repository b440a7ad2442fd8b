#pragma once
// The panels that show one chat message each: member events, text messages (the player's and
// other members'), energy requests, join applications and clan gifts. Widgets are pooled and
// move between the chat list's items; each kind renders its record type and resets itself when
// it goes back to its pool. Parts are found by path below the widget, so pooled copies find
// their own.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "clan/proto/MsgRecords.h"
#include "clan/views/ViewParts.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Animator;
class CanvasGroup;
class Tween;
}

namespace ClanScroll {

class WidgetItem;

enum class MsgWidgetType : int32_t {
    None = 0,
    Notify = 1,
    TextFromOther = 2,
    TextFromMe = 3,
    RequestFromOther = 4,
    RequestFromMe = 5,
    JoinApply = 6,
    ClanGift = 7,
};

class MsgWidget : public platform::Component {
public:
    static constexpr float DefaultUpdateInterval = 30.0f;

    platform::ObjectRef<WidgetItem> linkWidgetItem;
    bool isFadeInAfterEnabled = false;
    MsgWidgetType WidgetType = MsgWidgetType::None;
    float UpdateInterval = DefaultUpdateInterval;

    virtual void Render(const std::shared_ptr<Clan::MsgBase>&) {}
    virtual void Reset() {}
    virtual bool CanUpdate() const { return false; }
    virtual void UpdateWidget() {}
    virtual void FitContentHeight() {}
    virtual void OnLink(WidgetItem* item) { linkWidgetItem = item; }
    virtual void OnUnlink();

    float height() const;
    void SetHeight(float height);
    // The widget's animator trigger and state that fade it in, and the state's closing event.
    static constexpr const char* FadeInTrigger = "fadein";
    static constexpr const char* FadeInState = "fadein";
    static constexpr const char* FadeInCompleteEvent = "OnFadeInComplate";

    // On a widget with an animator: hidden now, faded in when it is next enabled.
    void FadeInAfterEnabled();
    // Fades in now when the widget is enabled, else when it next is.
    void FadeIn();
    void OnFadeInComplate();
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnEnable() override;
    // Carries the fade-in state's alpha keys over to the pop group while the fade plays.
    void LateUpdate() override;
    // Reports a tap of a widget button to the chat list's script: (click name, two parameters).
    void ReportClick(const std::string& button, const std::string& parameter1, std::optional<platform::Vector3> parameter2) const;
    // Replaces the button's tap actions by one, which gets the button object's name.
    void ArmButton(std::string_view button, std::function<void(MsgWidget&, const std::string&)> action);
    void DisarmButton(std::string_view button);

    PartPaths paths;

private:
    void StartFadeIn();
    void SetGroupAlpha(float alpha);

    platform::ObjectRef<platform::Animator> animator_;
    platform::ObjectRef<platform::CanvasGroup> popGroup_;
};

// What a widget kind adds for its record type: render it, forget it.
template <typename T>
class IMsgWidgetRender {
public:
    virtual ~IMsgWidgetRender() = default;
    virtual void RenderMsg(const std::shared_ptr<T>& msg) = 0;
    virtual void ResetMsg() = 0;
};

// A widget kind of one record type: Render passes the message on as that type.
template <typename T>
class TypedMsgWidget : public MsgWidget, public IMsgWidgetRender<T> {
public:
    void Render(const std::shared_ptr<Clan::MsgBase>& msg) override {
        if (auto typed = std::dynamic_pointer_cast<T>(msg)) this->RenderMsg(typed);
    }
    void Reset() override { this->ResetMsg(); }
};

class MsgNotifyWidget : public TypedMsgWidget<Clan::MsgMemberEventData> {
public:
    static constexpr float fixMsgContentBottomHeight = 30.0f;
    std::string curLabel;
    float standardContentHeight = 0.0f;

    MsgNotifyWidget() { WidgetType = MsgWidgetType::Notify; }
    void RenderMsg(const std::shared_ptr<Clan::MsgMemberEventData>& msg) override;
    void ResetMsg() override;
    void FitContentHeight() override;

protected:
    void Awake() override;
};

class MsgTextWidget : public TypedMsgWidget<Clan::MsgChatData> {
public:
    static constexpr float fixMsgContentBottomHeight = 15.0f;
    static constexpr const char* DefaultAvatar = "0";
    bool isFromMe = false;
    float standardWidgetContentHeight = 0.0f;
    float msgTopContentHeight = 0.0f;
    std::shared_ptr<Clan::MsgChatData> curMsg;

    void RenderMsg(const std::shared_ptr<Clan::MsgChatData>& msg) override;
    void ResetMsg() override;
    void FitContentHeight() override;
    bool CanUpdate() const override { return curMsg != nullptr; }
    void UpdateWidget() override;
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
};

class MsgRequestWidget : public TypedMsgWidget<Clan::MsgEnergyRequestData> {
public:
    static constexpr const char* DefaultAvatar = "0";
    static constexpr float NewHelpFillSeconds = 0.5f;
    bool isFromMe = false;

    MsgRequestWidget() = default;
    MsgRequestWidget(const MsgRequestWidget& other) : TypedMsgWidget(other), isFromMe(other.isFromMe) {}
    void RenderMsg(const std::shared_ptr<Clan::MsgEnergyRequestData>& msg) override;
    void ResetMsg() override;
    // Fills the bar to count of max, over the duration (at once within 0.0001 of zero).
    void UpdateProgressBar(int32_t count, int32_t max, float duration);
    float barWidth() const;
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetBarWidth(float width);
    float FullWidth() const;
    void StopBarTween();

    std::shared_ptr<platform::Tween> barTween_;
};

class MsgJoinApplyWidget : public TypedMsgWidget<Clan::MsgClanJoinApplyData> {
public:
    MsgJoinApplyWidget() { WidgetType = MsgWidgetType::JoinApply; }
    void RenderMsg(const std::shared_ptr<Clan::MsgClanJoinApplyData>& msg) override;
    void ResetMsg() override;
    // Whether the buttons were armed at the last render (the player may answer).
    bool armed() const { return armed_; }

private:
    bool armed_ = false;
};

class MsgClanGiftWidget : public TypedMsgWidget<Clan::MsgClanGiftData> {
public:
    static constexpr const char* GoldIconTextHolder = "<quad material=1 size=44 width=1.4/>";
    static constexpr const char* GoldAmountTextHtmlFormat = "<color=#FFE21D><size=52>{0}</size></color>";
    static constexpr float GiftUpdateInterval = 0.5f;
    std::shared_ptr<Clan::MsgClanGiftData> curMsgData;

    MsgClanGiftWidget() {
        WidgetType = MsgWidgetType::ClanGift;
        UpdateInterval = GiftUpdateInterval;
    }
    void RenderMsg(const std::shared_ptr<Clan::MsgClanGiftData>& msg) override;
    void ResetMsg() override;
    bool CanUpdate() const override { return curMsgData != nullptr; }
    void UpdateWidget() override;
    // The gold amount of an award text "kind=amount"; 0 for any other form.
    static int64_t GoldAmountOf(const std::string& award);

private:
    void ShowClaimState(bool claimed);
};

// A localised text of the main script, formatted with the arguments ("{0}", "{1}"); a text the
// script does not know reads "id arg1 arg2".
std::string LocalizedText(const std::string& id, const std::vector<std::string>& arguments = {});

}  // namespace ClanScroll
