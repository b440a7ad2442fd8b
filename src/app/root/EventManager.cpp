/*
 * Keeps handlers by group and id, and one message queue per group. Update drains the queues
 * through the same call that immediate sends use, while the language switch is a single static
 * list shared by all hubs.
 */
#include "app/root/EventManager.h"

#include <algorithm>

void EventManager::RegisterEventControl(EventTpye group, int32_t id, EventControl handler) {
    handlers_[group][id].Add(std::move(handler));
}

void EventManager::RemoveEventControl(EventTpye group, int32_t id, const EventControl& handler) {
    auto byGroup = handlers_.find(group);
    if (byGroup == handlers_.end()) return;
    auto byId = byGroup->second.find(id);
    if (byId != byGroup->second.end()) byId->second.Remove(handler);
}

void EventManager::SendMessage(EventTpye group, int32_t id, std::any payload) {
    auto queue = std::find_if(queues_.begin(), queues_.end(), [group](const auto& entry) { return entry.first == group; });
    // Queues are created on a group's first message and stay when empty, so the delivery order
    // between groups is fixed from then on.
    if (queue == queues_.end()) {
        queues_.emplace_back(group, Queue{});
        queue = std::prev(queues_.end());
    }
    queue->second.emplace_back(id, std::move(payload));
}

void EventManager::SendMessageImmediately(EventTpye group, int32_t id, const std::any& payload) {
    auto byGroup = handlers_.find(group);
    if (byGroup == handlers_.end()) return;
    auto byId = byGroup->second.find(id);
    if (byId == byGroup->second.end()) return;
    // Handlers may register others during this call: entries are not erased, and a rehash of the
    // map leaves them at their address.
    byId->second.Invoke(id, payload);
}

void EventManager::Update() {
    // By index: handlers may queue messages and so create queues while this runs.
    for (std::size_t group = 0; group < queues_.size(); ++group) {
        while (!queues_[group].second.empty()) {
            // Moved out and popped before the call, because a handler may make queues_ grow, which
            // would leave a reference into it dangling.
            auto message = std::move(queues_[group].second.front());
            queues_[group].second.pop_front();
            SendMessageImmediately(queues_[group].first, message.first, message.second);
        }
    }
}

void EventManager::LanguageSwitch() { OnLanguageSwitch().Invoke(); }

void EventManager::AddOnLanguageSwitch(LanguageSwitchAction action) { OnLanguageSwitch().Add(std::move(action)); }

void EventManager::RemoveOnLanguageSwitch(const LanguageSwitchAction& action) { OnLanguageSwitch().Remove(action); }

MulticastDelegate<void()>& EventManager::OnLanguageSwitch() {
    static MulticastDelegate<void()> event;
    return event;
}
