#pragma once
// The clan chat list: the chat history newest first, on the item-recycling list. A few items
// are bound to the rows in view; each shows its message through a widget of the message's kind,
// taken from per-kind pools, so a long chat keeps about a screenful of widget objects. The list
// follows the chat model's events and reports taps on widget buttons to one script function.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clan/proto/MsgRecords.h"
#include "clan/views/MsgWidgets.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/events/UIAction.h"
#include "platform/ui/lists/RecyclingListView.h"

namespace ClanScroll {

class WidgetScrollController;

// One item object of the chat list: shows its message through a pooled widget.
class WidgetItem : public platform::RecyclingListItem {
public:
    platform::ObjectRef<WidgetScrollController> controller;
    platform::ObjectRef<MsgWidget> curMsgWidget;
    std::shared_ptr<Clan::MsgBase> curMsgData;
    float elpasedSecondsSinceLastItemUpdate = 0.0f;

    void UpdateItemData(const std::any& data) override;
    void Hide() override {}
    // The widget returned to its pool: the item shows nothing until it is bound again.
    void ForgetWidget();
    // Shows the message anew (its record changed in place).
    void Rebind();

    static MsgWidgetType GetWidgetType(const Clan::MsgBase& msg);
    // "team_message_now", or minutes, hours or days ago of a time stamp in milliseconds; empty
    // without a clan model.
    static std::string GetFormattedMsgElapsedSeconds(int64_t ts);

protected:
    void Update() override;

private:
    void ApplyWidget(const Clan::MsgBase& msg);
};

// Free widgets of one template and the ones handed out.
template <typename T>
class WidgetPool {
public:
    platform::ObjectRef<platform::GameObject> template_;
    std::vector<platform::ObjectRef<T>> use;
    std::vector<platform::ObjectRef<T>> unuseStack;
    std::function<void(T&)> onUse;
    std::function<void(T&)> onRecycle;

    T* Get();
    void Recycle(T* widget);
    void RecycleAllUse();
    void Clear();
    std::size_t createdCount() const { return use.size() + unuseStack.size(); }
};

class MsgWidgetsPool {
public:
    platform::ObjectRef<platform::GameObject> parentRoot;
    std::map<MsgWidgetType, std::shared_ptr<WidgetPool<MsgWidget>>> widgets;

    // A pool for the kind; one that replaces another (a swapped gift skin) drops the old one's
    // free widgets, and its widgets in use stay on their items until they come back.
    void AddWidget(MsgWidgetType type, platform::GameObject* widgetTemplate);
    MsgWidget* GetWidget(MsgWidgetType type);
    void Recycle(MsgWidget* widget);
    void RecycleAll();
    void Clear();
    // Widget objects made so far, free or in use.
    std::size_t createdCount() const;

private:
    // A widget of a replaced pool came back: it shows the old template, so it goes.
    static void Retire(MsgWidget& widget);

    std::vector<platform::ObjectRef<MsgWidget>> retired_;
};

class WidgetScrollController : public platform::Component, public platform::IPointerDownHandler {
public:
    struct WidgetTemplateItem {
        MsgWidgetType widgetType = MsgWidgetType::None;
        std::string widget;  // the template's path below the controller
    };
    using ClickListener = std::function<void(const std::string&, const std::string&, std::optional<platform::Vector3>)>;
    // A new message scrolls the list to it while the reader is at most this many items away.
    static constexpr int32_t FollowNewestWithinItems = 5;
    static constexpr float NewMsgScrollSeconds = 0.5f;

    std::vector<WidgetTemplateItem> msgWidgetTemplates;
    WidgetTemplateItem clanChristmasPassGift;
    WidgetTemplateItem clanNewYearPassGift;
    ClickListener OnWidgetClickListener;
    std::function<void()> OnNewMsg;
    platform::UIAction<> onEmptyAreaPressed;
    std::shared_ptr<Clan::MsgBase> ShowPopMsg;

    WidgetScrollController() = default;
    WidgetScrollController(const WidgetScrollController&) = delete;

    MsgWidgetsPool& Pool() { return pool; }
    platform::RecyclingListView* list() const { return list_.Get(); }

    void InitChatScroll();
    void Dispose(bool isDispose);
    void ScrollToLatestItem(float duration);
    void UpdateAllChatItems();
    void AddChatItem(const std::shared_ptr<Clan::MsgBase>& msg);
    void AddUniqueEnergyRequestItem(const std::shared_ptr<Clan::MsgBase>& msg);
    void UpdateEnergyRequestItem(const std::shared_ptr<Clan::MsgBase>& msg);
    void UpdateClanGiftItem(const std::shared_ptr<Clan::MsgBase>& msg) { RebindItemOf(msg); }
    void RemoveChatItem(const std::shared_ptr<Clan::MsgBase>& msg);
    void RemoveChatItemAt(int32_t index);
    void ChangeClanGiftChristmasSkin() { ChangeGiftSkin(clanChristmasPassGift); }
    void ChangeClanGiftNewYearSkin() { ChangeGiftSkin(clanNewYearPassGift); }
    uint64_t AddEmptyPressListener(std::function<void()> action) { return onEmptyAreaPressed.AddListener(std::move(action)); }
    void RemoveEmptyPressListener(uint64_t id) { onEmptyAreaPressed.RemoveListener(id); }
    uint64_t AddScollListener(std::function<void(float, float)> action);
    void RemoveScollListener(uint64_t id);
    void OnPointerDown(platform::PointerEventData& data) override;

    // Whether the message is the newest added one, still to fade in; it fades in once.
    bool TakeFadeIn(const std::shared_ptr<Clan::MsgBase>& msg) {
        if (!msg || msg != fadeInMsg_) return false;
        fadeInMsg_ = nullptr;
        return true;
    }
    // The item objects of the list's content, in child order.
    std::vector<WidgetItem*> Items() const;
    // Fields: "msgWidgetTemplates" ([{"widgetType": n, "widget": path}]), "clanChristmasPassGift" and
    // "clanNewYearPassGift" (one such entry), "widgetPoolRoot", "content" (the scroll rect's
    // content), "itemTemplate" (the item object's path), "poolSize" (item objects at most).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RebindItemOf(const std::shared_ptr<Clan::MsgBase>& msg);
    void ChangeGiftSkin(const WidgetTemplateItem& item);
    void Subscribe(bool subscribe);

    MsgWidgetsPool pool;
    platform::ObjectRef<platform::RecyclingListView> list_;
    std::string widgetPoolRoot_;
    std::string content_;
    std::string itemTemplate_;
    int32_t poolSize_ = 12;
    std::shared_ptr<platform::Tween> scrollTween_;
    std::shared_ptr<Clan::MsgBase> fadeInMsg_;
};

}  // namespace ClanScroll
