/*
 * Serves the current time from an NTPDate child once it has answered, and from the system clock
 * until then. Init subscribes to the child before Start sends the first query, and Update sends
 * further ones after failures. isRequesting keeps a single query in flight, while isTimeAvailable
 * ends the retries and switches the clock.
 */
#include "app/net/ServerTimeManager.h"

#include <chrono>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "app/net/Http.h"
#include "app/root/Log.h"
#include "platform/core/Time.h"

void ServerTimeManager::Init() {
    platform::GameObject* child = platform::GameObject::Create("NtpDate", gameObject());
    NTPDate* ntp = child->AddComponent<NTPDate>();
    ntpDate = ntp;
    // The events may fire after this manager is gone, so the handlers go through a checked
    // reference instead of a raw this.
    const platform::ObjectRef<ServerTimeManager> self(this);
    ntp->OnTimeInitialized.Add(MakeDelegate<void()>([self] {
        if (ServerTimeManager* live = self.Get()) live->OnTimeRequestSuccess();
    }));
    ntp->OnTimeRequestError.Add(MakeDelegate<void()>([self] {
        if (ServerTimeManager* live = self.Get()) live->OnTimeRequestFailed();
    }));
}

void ServerTimeManager::Start() { ReqestServerTime(); }

void ServerTimeManager::Update() { UpdateSyncWithServer(); }

UtilDateTime ServerTimeManager::CurrentTime() const {
    if (isTimeAvailable)
        if (const NTPDate* ntp = ntpDate.Get()) return ntp->Date();
    return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
}

int64_t ServerTimeManager::TimeStampOf(UtilDateTime time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

// Counts days in UTC: 5 March 2024, 23:59 UTC, gives "20240305".
std::string ServerTimeManager::DayNumberOf(UtilDateTime time) {
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(time)};
    return fmt::format("{:04}{:02}{:02}", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                       static_cast<unsigned>(day.day()));
}

int64_t ServerTimeManager::CurrrentTimeStamp() const { return TimeStampOf(CurrentTime()); }

std::string ServerTimeManager::DayNumber() const { return DayNumberOf(CurrentTime()); }

void ServerTimeManager::ReqestServerTime() {
    if (isRequesting) return;
    NTPDate* ntp = ntpDate.Get();
    if (!ntp) return;
    // Set before the call, so that an answer arriving inside it can clear the flag.
    isRequesting = true;
    ntp->RefreshNetworkTimeAsync();
}

void ServerTimeManager::UpdateSyncWithServer() {
    if (isTimeAvailable || isRequesting) return;
    // The countdown starts at zero and is set to 5 seconds by a failure. While the device is
    // offline it stays run down, so the query goes out on the first reachable frame.
    if (syncTimeCutDown > 0.0f) {
        syncTimeCutDown -= time().deltaTime();
        return;
    }
    if (Http::IsReachable()) ReqestServerTime();
}

void ServerTimeManager::OnTimeRequestSuccess() {
    // Must come before CurrentTime() below, or the log would show the device's clock.
    isTimeAvailable = true;
    isRequesting = false;
    const auto now = std::chrono::floor<std::chrono::milliseconds>(CurrentTime());
    Log::LogInfo(fmt::format("ServerTime sync success, ts:{0} date:{1:%Y-%m-%d %H:%M:%S}", CurrrentTimeStamp(), now));
}

void ServerTimeManager::OnTimeRequestFailed() {
    isRequesting = false;
    syncTimeCutDown = static_cast<float>(syncInterval);
    Log::LogInfo("ServerTime OnTimeRequestFailed");
}
