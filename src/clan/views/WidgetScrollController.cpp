/*
 * Shows the clan chat as a recycling list in which each row borrows a widget suited to its message
 * from a pool for that kind. Awake prepares the list, the row factory and the pools;
 * InitChatScroll then loads the history and subscribes to chat events, which insert messages at
 * index 0 or redraw a row. Binding a row returns its old widget, takes another, renders it and
 * gives the row the widget's height. Dispose unsubscribes, empties the list and recycles or
 * destroys the widgets.
 */
#include "clan/views/WidgetScrollController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "clan/ClanGlobal.h"
#include "clan/chat/Chat.h"
#include "clan/model/Clan.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFields.h"
#include "platform/core/Time.h"
#include "platform/tween/EngineTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/lists/CellFactory.h"

namespace ClanScroll {

namespace {

const char* TypeName(Clan::ChatMsgType type) {
    switch (type) {
        case Clan::ChatMsgType::None: return "None";
        case Clan::ChatMsgType::MsgText: return "MsgText";
        case Clan::ChatMsgType::MsgEnergyRequest: return "MsgEnergyRequest";
        case Clan::ChatMsgType::MsgJoinRequest: return "MsgJoinRequest";
        case Clan::ChatMsgType::MsgMemberJoinEvent: return "MsgMemberJoinEvent";
        case Clan::ChatMsgType::MsgMemberQuitEvent: return "MsgMemberQuitEvent";
        case Clan::ChatMsgType::MsgMemberKickEvent: return "MsgMemberKickEvent";
        case Clan::ChatMsgType::MsgLeaderChangeEvent: return "MsgLeaderChangeEvent";
        case Clan::ChatMsgType::MsgClanGift: return "MsgClanGift";
    }
    return "unknown";
}

std::shared_ptr<Clan::MsgBase> MsgOf(const std::any& record) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The record
    // must hold exactly a shared pointer to MsgBase; one to a derived type would not match.
    const auto* msg = std::any_cast<std::shared_ptr<Clan::MsgBase>>(&record);
    return msg ? *msg : nullptr;
}

WidgetScrollController::WidgetTemplateItem TemplateItemOf(const nlohmann::json& entry) {
    WidgetScrollController::WidgetTemplateItem item;
    if (!entry.is_object()) throw platform::SceneError("a widget template entry must be {\"widgetType\": n, \"widget\": path}");
    // A missing type reads as 0 and a missing path as empty; an entry that is not an object
    // throws, which stops the scene fields from being read further.
    item.widgetType = static_cast<MsgWidgetType>(platform::readSceneField<int32_t>(entry, "widgetType", 0));
    item.widget = platform::readSceneField<std::string>(entry, "widget", "");
    return item;
}

}  // namespace

// ---- items

MsgWidgetType WidgetItem::GetWidgetType(const Clan::MsgBase& msg) {
    const auto clan = Clan::ClanGlobal::GetClan();
    // Without a clan nobody counts as the local player, so texts and energy requests take the
    // FromOther widgets.
    const bool fromMe = clan && clan->IsMe(msg.from_id);
    switch (msg.MsgType) {
        case Clan::ChatMsgType::MsgText: return fromMe ? MsgWidgetType::TextFromMe : MsgWidgetType::TextFromOther;
        case Clan::ChatMsgType::MsgEnergyRequest: return fromMe ? MsgWidgetType::RequestFromMe : MsgWidgetType::RequestFromOther;
        case Clan::ChatMsgType::MsgJoinRequest: return MsgWidgetType::JoinApply;
        case Clan::ChatMsgType::MsgMemberJoinEvent:
        case Clan::ChatMsgType::MsgMemberQuitEvent:
        case Clan::ChatMsgType::MsgMemberKickEvent:
        case Clan::ChatMsgType::MsgLeaderChangeEvent: return MsgWidgetType::Notify;
        case Clan::ChatMsgType::MsgClanGift: return MsgWidgetType::ClanGift;
        default: return MsgWidgetType::None;
    }
}

std::string WidgetItem::GetFormattedMsgElapsedSeconds(int64_t ts) {
    const auto clan = Clan::ClanGlobal::GetClan();
    if (!clan) return "";
    // ts is in milliseconds and the clan works in seconds. An elapsed time of 7500 s gives m = 125
    // and h = 2.08, so the hour text gets 2. Units are always rounded down, and a negative result,
    // from a timestamp ahead of the clan's clock, falls under the first case and reads as now.
    const double e = clan->GetElapsedSeconds(static_cast<double>(ts) / 1000.0);
    if (e < 60.0) return LocalizedText("team_message_now");
    const double m = e / 60.0;
    if (m < 60.0) return LocalizedText("team_message_time", {fmt::format("{0}", std::floor(m))});
    const double h = m / 60.0;
    if (h < 24.0) return LocalizedText("team_time_hour", {fmt::format("{0}", std::floor(h))});
    return LocalizedText("team_time_day", {fmt::format("{0}", std::floor(h / 24.0))});
}

// Drops only the row's references; the widget is not handed back to a pool here. With curMsgData
// cleared, binding the same message again renders it afresh.
void WidgetItem::ForgetWidget() {
    curMsgData = nullptr;
    curMsgWidget = nullptr;
    elpasedSecondsSinceLastItemUpdate = 0.0f;
}

void WidgetItem::ApplyWidget(const Clan::MsgBase& msg) {
    WidgetScrollController* owner = controller.Get();
    if (!owner) return;
    // The old widget goes back before the new one is requested. The pool hands out the last
    // returned widget first, so a row that keeps its kind usually gets the same object again
    // without a copy being made.
    if (MsgWidget* current = curMsgWidget.Get()) owner->Pool().Recycle(current);
    MsgWidget* widget = owner->Pool().GetWidget(GetWidgetType(msg));
    if (!widget) {
        // A kind without a widget (an unknown or unsupported message): the row stays empty.
        Log::LogError(std::string("[chat] could not found the msg widget, msg type: ") + TypeName(msg.MsgType));
        return;
    }
    widget->gameObject()->SetParent(gameObject(), false);
    platform::RectOf(*widget->gameObject()).SetAnchoredPosition({0.0f, 0.0f});
    curMsgWidget = widget;
    // Linked last, when the widget already sits under this row and the row already refers to it.
    widget->OnLink(this);
}

void WidgetItem::UpdateItemData(const std::any& data) {
    WidgetScrollController* owner = controller.Get();
    const auto msg = MsgOf(data);
    if (!msg) return;
    gameObject()->SetActive(true);
    // The same message object is not rendered twice; a change inside it shows only through Rebind.
    // The row is activated before this test, so a hidden row reappears even when its message is
    // unchanged.
    if (msg == curMsgData) return;
    ApplyWidget(*msg);
    curMsgData = msg;
    if (MsgWidget* widget = curMsgWidget.Get()) {
        widget->Render(msg);
        // The order matters: the content must be rendered before its height can be fitted, and the
        // fitted height is what the row takes below. The row's width is left as it was.
        widget->FitContentHeight();
        if (owner && owner->TakeFadeIn(msg)) widget->FadeIn();
        platform::RectTransform& rect = platform::RectOf(*gameObject());
        rect.SetSizeDelta({rect.sizeDelta().x, widget->height()});
    }
    // Zero makes the next Update start a new interval for the new content.
    elpasedSecondsSinceLastItemUpdate = 0.0f;
}

void WidgetItem::Rebind() {
    // The local copy keeps the message while curMsgData is cleared, which is what gets it past the
    // same-message test in UpdateItemData. An empty row passes a null message and stays as it is.
    const auto msg = curMsgData;
    curMsgData = nullptr;
    UpdateItemData(std::any(msg));
}

void WidgetItem::Update() {
    MsgWidget* widget = curMsgWidget.Get();
    if (!widget || !widget->CanUpdate()) return;
    // Unscaled time: real seconds in the game, the stepped clock in tests.
    const auto now = static_cast<float>(time().unscaledTime());
    // Despite its name the field holds the time of the last refresh, with about zero meaning not
    // started. With an interval of 1, a first Update at 10.0 only stores 10.0, and the first
    // refresh comes once the clock has passed 11.0.
    if (std::abs(elpasedSecondsSinceLastItemUpdate) < 1e-6f) {
        elpasedSecondsSinceLastItemUpdate = now;
    } else if (now - elpasedSecondsSinceLastItemUpdate > widget->UpdateInterval) {
        elpasedSecondsSinceLastItemUpdate = now;
        widget->UpdateWidget();  // last: a gift that expired removes its own row
    }
}

// ---- pools

template <typename T>
T* WidgetPool<T>::Get() {
    T* widget = nullptr;
    // Idle widgets may have been destroyed meanwhile; their references read null and are dropped
    // until a live one turns up or the stack is empty.
    while (!widget && !unuseStack.empty()) {
        widget = unuseStack.back().Get();
        unuseStack.pop_back();
    }
    if (!widget) {
        const platform::GameObject* original = template_.Get();
        platform::GameObject* copy = original ? original->engine().scenes().Copy(*original, nullptr) : nullptr;
        widget = copy ? copy->GetComponent<T>() : nullptr;
        // Without a template, or when its copy lacks the expected component, the caller gets null
        // and nothing is recorded as in use.
        if (!widget) return nullptr;
    }
    if (onUse) onUse(*widget);
    use.emplace_back(widget);
    return widget;
}

template <typename T>
void WidgetPool<T>::Recycle(T* widget) {
    if (!widget) return;
    if (onRecycle) onRecycle(*widget);
    unuseStack.emplace_back(widget);
    // References to destroyed widgets are swept out of the use list along with this one.
    std::erase_if(use, [widget](const platform::ObjectRef<T>& w) { return w.Get() == widget || !w; });
}

template <typename T>
void WidgetPool<T>::RecycleAllUse() {
    // Does not call Recycle for each widget, because that erases from the list being walked; the
    // list is emptied in one go afterwards.
    for (const auto& ref : use) {
        if (T* widget = ref.Get()) {
            if (onRecycle) onRecycle(*widget);
            unuseStack.push_back(ref);
        }
    }
    use.clear();
}

// Destroys idle and used widgets alike without running onRecycle, so they are neither unlinked nor
// reset first. The template stays set, and Get can make new copies.
template <typename T>
void WidgetPool<T>::Clear() {
    for (auto* list : {&unuseStack, &use})
        for (const auto& ref : *list)
            if (T* widget = ref.Get()) platform::Object::Destroy(widget->gameObject());
    unuseStack.clear();
    use.clear();
}

void MsgWidgetsPool::AddWidget(MsgWidgetType type, platform::GameObject* widgetTemplate) {
    // Replacing a kind's template must not blank the rows on screen. Widgets in use move to
    // retired_ and stay visible; the use list is emptied before Clear so that only the idle ones
    // are destroyed.
    if (const auto old = widgets.find(type); old != widgets.end()) {
        for (const auto& ref : old->second->use)
            if (ref) retired_.push_back(ref);
        old->second->use.clear();
        old->second->Clear();
    }
    auto made = std::make_shared<WidgetPool<MsgWidget>>();
    made->template_ = widgetTemplate;
    made->onUse = [](MsgWidget& widget) { widget.gameObject()->SetActive(true); };
    // parentRoot is captured by value here, so it has to be set before the first AddWidget. A
    // recycled widget is not deactivated; it moves under that root and leaves its row.
    made->onRecycle = [root = parentRoot](MsgWidget& widget) {
        widget.OnUnlink();
        widget.Reset();
        if (platform::GameObject* parent = root.Get()) widget.gameObject()->SetParent(parent, false);
    };
    widgets[type] = std::move(made);
}

MsgWidget* MsgWidgetsPool::GetWidget(MsgWidgetType type) {
    const auto it = widgets.find(type);
    return it == widgets.end() ? nullptr : it->second->Get();
}

// Takes the place of recycling for widgets of a replaced template: they are unlinked and reset in
// the same way, then destroyed.
void MsgWidgetsPool::Retire(MsgWidget& widget) {
    widget.OnUnlink();
    widget.Reset();
    platform::Object::Destroy(widget.gameObject());
}

void MsgWidgetsPool::Recycle(MsgWidget* widget) {
    if (!widget) return;
    // Retired widgets are checked first. They carry the same WidgetType as their successors, so
    // the lookup below would put an old-looking widget into the new pool.
    if (const auto it = std::find_if(retired_.begin(), retired_.end(), [widget](const auto& ref) { return ref.Get() == widget; });
        it != retired_.end()) {
        retired_.erase(it);
        Retire(*widget);
        return;
    }
    // The pool is found by the widget's own WidgetType, so a template must carry the type it was
    // added under or its copies would not return to the pool they came from.
    if (const auto it = widgets.find(widget->WidgetType); it != widgets.end()) it->second->Recycle(widget);
}

void MsgWidgetsPool::RecycleAll() {
    for (auto& [type, p] : widgets) p->RecycleAllUse();
    // The exchange empties retired_ before the first widget is retired, so the loop walks its own
    // copy of the list.
    for (const auto& ref : std::exchange(retired_, {}))
        if (MsgWidget* widget = ref.Get()) Retire(*widget);
}

// The pools go together with their templates: GetWidget returns null for every kind until
// AddWidget is called again. RecycleAll, in contrast, keeps them ready for use.
void MsgWidgetsPool::Clear() {
    for (auto& [type, p] : widgets) p->Clear();
    widgets.clear();
    for (const auto& ref : std::exchange(retired_, {}))
        if (MsgWidget* widget = ref.Get()) platform::Object::Destroy(widget->gameObject());
}

std::size_t MsgWidgetsPool::createdCount() const {
    // Widgets of replaced templates still count while they wait in retired_.
    std::size_t count = retired_.size();
    for (const auto& [type, p] : widgets) count += p->createdCount();
    return count;
}

// ---- controller

void WidgetScrollController::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    // A given list replaces the earlier one as a whole; without the field the earlier entries
    // stay.
    if (const auto it = fields.find("msgWidgetTemplates"); it != fields.end()) {
        if (!it->is_array()) throw platform::SceneError("field \"msgWidgetTemplates\" must be a list");
        msgWidgetTemplates.clear();
        for (const auto& entry : *it) msgWidgetTemplates.push_back(TemplateItemOf(entry));
    }
    if (const auto it = fields.find("clanChristmasPassGift"); it != fields.end()) clanChristmasPassGift = TemplateItemOf(*it);
    if (const auto it = fields.find("clanNewYearPassGift"); it != fields.end()) clanNewYearPassGift = TemplateItemOf(*it);
    widgetPoolRoot_ = platform::readSceneField(fields, "widgetPoolRoot", widgetPoolRoot_);
    content_ = platform::readSceneField(fields, "content", content_);
    itemTemplate_ = platform::readSceneField(fields, "itemTemplate", itemTemplate_);
    poolSize_ = platform::readSceneField(fields, "poolSize", poolSize_);
}

void WidgetScrollController::Awake() {
    auto* scroll = GetComponent<platform::ScrollRect>();
    if (!scroll) scroll = gameObject()->AddComponent<platform::ScrollRect>();
    // A content object already set on the scroll rect takes precedence over the path field.
    if (platform::GameObject* content = content_.empty() ? nullptr : gameObject()->FindChild(content_); content && !scroll->content())
        scroll->SetContent(&platform::RectOf(*content));
    auto* view = GetComponent<platform::RecyclingListView>();
    if (!view) view = gameObject()->AddComponent<platform::RecyclingListView>();
    list_ = view;
    view->poolSize = poolSize_;
    if (platform::GameObject* item = itemTemplate_.empty() ? nullptr : gameObject()->FindChild(itemTemplate_)) {
        item->SetActive(false);
        // The factory keeps a reference, not a raw pointer, since the list may hold it longer than
        // this controller lives. Each copied row needs its controller set here: ApplyWidget does
        // nothing without one.
        const platform::ObjectRef<WidgetScrollController> self(this);
        view->SetCellFactory([self, copies = platform::CopiesOf(item)](platform::GameObject& parent) {
            platform::GameObject* made = copies(parent);
            if (auto* widgetItem = made ? made->GetComponent<WidgetItem>() : nullptr) widgetItem->controller = self;
            return made;
        });
    }
    // Must come before the AddWidget calls below, which copy this root into their recycle
    // callbacks. An empty path makes the controller's own object the root.
    pool.parentRoot = widgetPoolRoot_.empty() ? gameObject() : gameObject()->FindChild(widgetPoolRoot_);
    for (const WidgetTemplateItem& entry : msgWidgetTemplates) {
        platform::GameObject* widget = gameObject()->FindChild(entry.widget);
        // A kind whose template is not found gets no pool, so its messages leave their rows
        // without a new widget and log an error.
        if (!widget) continue;
        widget->SetActive(false);
        pool.AddWidget(entry.widgetType, widget);
    }
    // The seasonal gifts are only hidden here; one gets a pool when ChangeGiftSkin is called with
    // it.
    for (const WidgetTemplateItem* gift : {&clanChristmasPassGift, &clanNewYearPassGift})
        if (platform::GameObject* widget = gift->widget.empty() ? nullptr : gameObject()->FindChild(gift->widget)) widget->SetActive(false);
}

void WidgetScrollController::OnDestroy() { Dispose(true); }

std::vector<WidgetItem*> WidgetScrollController::Items() const {
    std::vector<WidgetItem*> items;
    const platform::RecyclingListView* view = list_.Get();
    const platform::RectTransform* content = view ? view->content() : nullptr;
    if (!content) return items;
    const platform::GameObject* parent = content->gameObject();
    // Walks the direct children of the content, so rows come in child order, and children without
    // a WidgetItem are passed over.
    for (std::size_t i = 0; i < parent->childCount(); ++i)
        if (auto* item = parent->GetChild(i)->GetComponent<WidgetItem>()) items.push_back(item);
    return items;
}

void WidgetScrollController::Subscribe(bool subscribe) {
    const auto chat = Clan::ClanGlobal::GetChat();
    if (!chat) return;
    const platform::ObjectRef<WidgetScrollController> self(this);
    // Each chat event is a single slot: subscribing replaces the handler that was there, and
    // unsubscribing stores null. The handlers hold a reference to the controller and do nothing
    // once it is gone or the message is null.
    auto to = [self, subscribe](void (WidgetScrollController::*operation)(const std::shared_ptr<Clan::MsgBase>&)) -> Clan::ChatEvent {
        if (!subscribe) return nullptr;
        return [self, operation](const std::shared_ptr<Clan::MsgBase>& msg) {
            if (WidgetScrollController* controller = self.Get(); controller && msg) (controller->*operation)(msg);
        };
    };
    for (Clan::ChatEvent* event : {&chat->OnMsg, &chat->OnMemberJoin, &chat->OnMemberKickout, &chat->OnMemberQuit,
                                   &chat->OnLeaderChange, &chat->OnMsgJoinApply, &chat->OnMsgNewClanGift})
        *event = to(&WidgetScrollController::AddChatItem);
    chat->OnMsgEnergyRequest = to(&WidgetScrollController::AddUniqueEnergyRequestItem);
    chat->OnMsgEnergyHelp = to(&WidgetScrollController::UpdateEnergyRequestItem);
    chat->OnMsgUpdate = subscribe ? std::function<void()>([self] {
        if (WidgetScrollController* controller = self.Get()) controller->UpdateAllChatItems();
    })
                                  : nullptr;
}

void WidgetScrollController::InitChatScroll() {
    // The history is loaded first, so the handlers start out with a filled list.
    UpdateAllChatItems();
    Subscribe(true);
}

// With false the pools and templates survive and InitChatScroll can be called again; with true, as
// on destruction, the widgets are destroyed. Both drop the click and new-message callbacks, which
// must then be set again.
void WidgetScrollController::Dispose(bool isDispose) {
    Subscribe(false);
    OnWidgetClickListener = nullptr;
    OnNewMsg = nullptr;
    if (scrollTween_ && scrollTween_->isActive()) scrollTween_->kill();
    scrollTween_ = nullptr;
    fadeInMsg_ = nullptr;
    if (platform::RecyclingListView* view = list_.Get()) view->Clear();
    if (isDispose)
        pool.Clear();
    else
        pool.RecycleAll();
}

void WidgetScrollController::UpdateAllChatItems() {
    // Widgets leave their rows before the list is cleared and refilled, so the new rows can draw
    // on them instead of making copies.
    pool.RecycleAll();
    platform::RecyclingListView* view = list_.Get();
    if (!view) return;
    std::vector<std::any> records;
    if (const auto chat = Clan::ClanGlobal::GetChat())
        for (auto& msg : chat->GetAllHistorys(true)) records.emplace_back(std::move(msg));
    view->Clear();
    view->SetItems(std::move(records));
}

void WidgetScrollController::AddChatItem(const std::shared_ptr<Clan::MsgBase>& msg) {
    platform::RecyclingListView* view = list_.Get();
    if (!view || !msg) return;
    // The widget that comes to show the new message fades in.
    fadeInMsg_ = msg;
    view->Insert(0, msg);
    CallScript(OnNewMsg);
    // Follows the new message only when the reader is near the newest end; someone reading further
    // back is not pulled away.
    if (view->FirstVisibleIndex() <= FollowNewestWithinItems) ScrollToLatestItem(NewMsgScrollSeconds);
}

void WidgetScrollController::AddUniqueEnergyRequestItem(const std::shared_ptr<Clan::MsgBase>& msg) {
    platform::RecyclingListView* view = list_.Get();
    if (!view || !msg) return;
    // Keeps one energy request per sender: the earlier one is removed and the new one goes in at
    // the top. The loop stops right after the removal, as the indices behind it have shifted.
    for (int32_t i = 0; i < view->count(); ++i) {
        const auto shown = MsgOf(view->Get(i));
        if (shown && shown->MsgType == Clan::ChatMsgType::MsgEnergyRequest && shown->from_id == msg->from_id) {
            RemoveChatItemAt(i);
            break;
        }
    }
    AddChatItem(msg);
}

void WidgetScrollController::RebindItemOf(const std::shared_ptr<Clan::MsgBase>& msg) {
    for (WidgetItem* item : Items()) {
        // Matches the message object itself, not IsSame. Only existing rows are searched; a
        // message without a row is rendered when one is bound to it.
        if (item->curMsgData == msg) {
            item->Rebind();
            return;
        }
    }
}

void WidgetScrollController::UpdateEnergyRequestItem(const std::shared_ptr<Clan::MsgBase>& msg) { RebindItemOf(msg); }

void WidgetScrollController::RemoveChatItem(const std::shared_ptr<Clan::MsgBase>& msg) {
    platform::RecyclingListView* view = list_.Get();
    if (!view || !msg) return;
    for (int32_t i = 0; i < view->count(); ++i) {
        const auto shown = MsgOf(view->Get(i));
        // Compares with IsSame, so the caller may pass a different object that stands for the same
        // message. Only the first match is removed.
        if (shown && shown->IsSame(*msg)) {
            RemoveChatItemAt(i);
            return;
        }
    }
}

void WidgetScrollController::RemoveChatItemAt(int32_t index) {
    platform::RecyclingListView* view = list_.Get();
    // -1 means no such item and is ignored; other indices are passed on unchecked. The last
    // remaining item is removed by clearing the list.
    if (!view || index == -1) return;
    if (view->count() == 1)
        view->Clear();
    else
        view->Remove(index);
}

void WidgetScrollController::ScrollToLatestItem(float duration) {
    platform::RecyclingListView* view = list_.Get();
    if (!view) return;
    // Two running tweens would both write the scroll position, so the earlier one is stopped even
    // when the new move is an instant jump.
    if (scrollTween_ && scrollTween_->isActive()) scrollTween_->kill();
    scrollTween_ = nullptr;
    if (duration <= 0.0f) {
        view->SetScrollPosition(0.0f);
        return;
    }
    const platform::ObjectRef<platform::RecyclingListView> target(view);
    scrollTween_ = platform::tweenManagerOf(engine()).value(view->scrollPosition(), 0.0f, duration, [target](float offset) {
        // The tween may outlast the list, so each step looks it up again. It runs from the present
        // position to 0, where the newest item sits.
        if (platform::RecyclingListView* list = target.Get()) list->SetScrollPosition(offset);
    });
}

void WidgetScrollController::ChangeGiftSkin(const WidgetTemplateItem& item) {
    // Entries of other kinds or without a path are ignored, and a path that finds nothing keeps
    // the present skin. Rows already showing a gift keep their old widget until they are bound
    // again.
    if (item.widgetType != MsgWidgetType::ClanGift || item.widget.empty()) return;
    if (platform::GameObject* widget = gameObject()->FindChild(item.widget)) pool.AddWidget(MsgWidgetType::ClanGift, widget);
}

uint64_t WidgetScrollController::AddScollListener(std::function<void(float, float)> action) {
    platform::RecyclingListView* view = list_.Get();
    // Returns 0 when nothing was registered; otherwise the id is what RemoveScollListener needs.
    if (!view || !action) return 0;
    // The callback takes x and y, and x is always 0 here. CallScript logs its exceptions, so a
    // failing listener does not interrupt the scrolling.
    return view->onScroll.AddListener([action = std::move(action)](float offset) { CallScript(action, 0.0f, offset); });
}

void WidgetScrollController::RemoveScollListener(uint64_t id) {
    if (platform::RecyclingListView* view = list_.Get()) view->onScroll.RemoveListener(id);
}

void WidgetScrollController::OnPointerDown(platform::PointerEventData& data) {
    if (data.pointerId >= -1) onEmptyAreaPressed.Invoke();
}

}  // namespace ClanScroll
