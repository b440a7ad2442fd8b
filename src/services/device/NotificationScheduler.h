#pragma once

#include "app/root/Delegate.h"
#include "platform/core/Component.h"
#include "platform/device/LocalNotifications.h"

#include <cstdint>
#include <functional>
#include <string>

// Local notifications of the game, and the pause event scripts schedule their reminders on.
// Where the device has no local notifications, registering, scheduling and cancelling do nothing.
class NotificationScheduler : public platform::Component {
public:
    static constexpr const char* DefaultChannelId = "default_channel_id";
    static constexpr const char* DefaultChannelDescription = "Default notification";
    static constexpr int kDefaultImportance = 3;

    using Clock = platform::LocalNotifications::Clock;

    // Subscribers hear true when the app is paused, false when it resumes.
    MulticastDelegate<void(bool)> OnGamePause;

    void RegisterAndroidNotificationChannel(const std::string& channelId, const std::string& channelName,
                                            const std::string& description);
    // Fires once after delaySeconds (a repeat is not supported); a delay of 0 or less is refused.
    void ScheduleLocalNotification(int32_t delaySeconds, const std::string& title, const std::string& body,
                                   const std::string& channelId, bool repeat);
    void ClearAllLocalNotifications();

    // The local time notifications count from (tests set their own).
    std::function<Clock::time_point()> now = [] { return Clock::now(); };

protected:
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    platform::LocalNotifications* Notifications() const;
};
