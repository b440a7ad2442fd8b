/*
 * Keeps notification channels and scheduled notifications in two in-memory lists, without ever
 * firing anything.
 */
#include "platform/device/DesktopLocalNotifications.h"

#include <algorithm>

namespace platform {

void DesktopLocalNotifications::RegisterChannel(const std::string& channelId, const std::string& channelName,
                                                const std::string& description, int importance) {
    recorder_.record("RegisterChannel");
    // Registering an id again updates that channel.
    std::erase_if(channels_, [&](const Channel& channel) { return channel.id == channelId; });
    // An updated channel moves to the end: registering a, b, a leaves b, a.
    channels_.push_back({channelId, channelName, description, importance});
}

void DesktopLocalNotifications::Schedule(const std::string& title, const std::string& body, Clock::time_point fireTime,
                                         const std::string& channelId) {
    recorder_.record("Schedule");
    // Kept in call order, not by fire time, and the channel id is not checked against the
    // registered ones. An entry stays after its time has passed, until CancelAll.
    scheduled_.push_back({title, body, fireTime, channelId});
}

void DesktopLocalNotifications::CancelAll() {
    recorder_.record("CancelAll");
    scheduled_.clear();
}

}  // namespace platform
