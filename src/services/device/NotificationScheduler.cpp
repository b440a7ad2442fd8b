/*
 * Hands notification requests to the device service, which is looked up anew for each call and may
 * be absent, and forwards the engine's pause signal to the subscribers of OnGamePause.
 */
#include "services/device/NotificationScheduler.h"

#include "app/root/Log.h"
#include "platform/core/Engine.h"

platform::LocalNotifications* NotificationScheduler::Notifications() const {
    return engine().service<platform::LocalNotifications>();
}

void NotificationScheduler::RegisterAndroidNotificationChannel(const std::string& channelId, const std::string& channelName,
                                                               const std::string& description) {
    if (auto* notifications = Notifications())
        notifications->RegisterChannel(channelId, channelName, description, kDefaultImportance);
}

void NotificationScheduler::ScheduleLocalNotification(int32_t delaySeconds, const std::string& title,
                                                      const std::string& body, const std::string& channelId, bool) {
    // Refused before the service is looked up, so the warning appears even on devices without
    // notifications.
    if (delaySeconds <= 0) {
        Log::LogWarning("schedule local notification delay is invalid, skip it.");
        return;
    }
    // The relative delay becomes a point in time: 60 means now() + 60 s, taken from the
    // replaceable clock.
    if (auto* notifications = Notifications())
        notifications->Schedule(title, body, now() + std::chrono::seconds(delaySeconds), channelId);
}

void NotificationScheduler::ClearAllLocalNotifications() {
    if (auto* notifications = Notifications()) notifications->CancelAll();
}

void NotificationScheduler::OnApplicationPause(bool paused) { OnGamePause.Invoke(paused); }

// Dropping the subscribers releases whatever their callbacks captured.
void NotificationScheduler::OnDestroy() { OnGamePause = {}; }
