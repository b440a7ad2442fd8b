#pragma once
// The app-wide event hub on the app root. Handlers register per event group and event id;
// messages are queued and delivered in the hub's next frame update, or delivered at once.
// A class-wide language-switch event tells the localised texts and images to refresh.

#include <any>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/root/Delegate.h"
#include "app/root/ProtocolConst.h"
#include "platform/core/Component.h"

// A table payload from a script: its entries in the order the script environment walked them.
// Keys and values are payloads of the same kinds (nested tables included).
struct EventTable {
    std::vector<std::pair<std::any, std::any>> entries;
};

class EventManager : public platform::Component {
public:
    using EventTpye = ProtocolConst::EventTpye;
    // A handler of (event id, payload).
    using EventControl = Delegate<void(int32_t, const std::any&)>;
    using LanguageSwitchAction = Delegate<void()>;

    // Adds the handler to the handlers of (group, id); handlers run in the order they were added.
    void RegisterEventControl(EventTpye group, int32_t id, EventControl handler);
    // Removes the handler from (group, id); the key stays even when no handler is left.
    void RemoveEventControl(EventTpye group, int32_t id, const EventControl& handler);
    // Queues the message for the next frame update of the hub.
    void SendMessage(EventTpye group, int32_t id, std::any payload);
    // Calls the handlers of (group, id) now; nothing when there are none.
    void SendMessageImmediately(EventTpye group, int32_t id, const std::any& payload);

    // Raises OnLanguageSwitch.
    void LanguageSwitch();
    static void AddOnLanguageSwitch(LanguageSwitchAction action);
    static void RemoveOnLanguageSwitch(const LanguageSwitchAction& action);

protected:
    // Delivers the queues, group by group in the order the groups' queues were created. A message
    // queued by a handler for a group not visited yet (or being visited, or new) arrives in this
    // frame; for a group already visited, in the next.
    void Update() override;

private:
    using Handlers = MulticastDelegate<void(int32_t, const std::any&)>;
    using Queue = std::deque<std::pair<int32_t, std::any>>;

    static MulticastDelegate<void()>& OnLanguageSwitch();

    std::vector<std::pair<EventTpye, Queue>> queues_;
    std::unordered_map<EventTpye, std::unordered_map<int32_t, Handlers>> handlers_;
};
