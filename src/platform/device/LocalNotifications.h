#pragma once

#include <chrono>
#include <string>

namespace platform {

// The phone's local notifications: channels, notifications scheduled for a time, cancelling.
class LocalNotifications {
public:
    using Clock = std::chrono::system_clock;

    virtual ~LocalNotifications() = default;
    virtual void RegisterChannel(const std::string& channelId, const std::string& channelName,
                                 const std::string& description, int importance) = 0;
    virtual void Schedule(const std::string& title, const std::string& body, Clock::time_point fireTime,
                          const std::string& channelId) = 0;
    // Cancels every scheduled and shown notification of the app.
    virtual void CancelAll() = 0;
};

}  // namespace platform
