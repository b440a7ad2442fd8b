#pragma once

#include "platform/device/CallRecorder.h"
#include "platform/device/LocalNotifications.h"

#include <vector>

namespace platform {

// The desktop stand-in: keeps the channels and the pending notifications, as the phone's
// notification list would show them, for tests and the game to list.
class DesktopLocalNotifications final : public LocalNotifications {
public:
    struct Channel {
        std::string id;
        std::string name;
        std::string description;
        int importance = 0;
    };
    struct Notification {
        std::string title;
        std::string body;
        Clock::time_point fireTime;
        std::string channelId;
    };

    void RegisterChannel(const std::string& channelId, const std::string& channelName, const std::string& description,
                         int importance) override;
    void Schedule(const std::string& title, const std::string& body, Clock::time_point fireTime,
                  const std::string& channelId) override;
    void CancelAll() override;

    const std::vector<Channel>& channels() const { return channels_; }
    const std::vector<Notification>& scheduled() const { return scheduled_; }
    const CallRecorder& recorder() const { return recorder_; }

private:
    std::vector<Channel> channels_;
    std::vector<Notification> scheduled_;
    CallRecorder recorder_;
};

}  // namespace platform
