#pragma once
// The server clock: one network-time query at start, a retry 5 seconds after a failure while the
// device is online, and the device's UTC clock until the first answer.

#include <cstdint>
#include <string>

#include "app/net/NTPDate.h"
#include "app/root/SingletonComponent.h"
#include "platform/core/Object.h"

class ServerTimeManager : public SingletonComponent<ServerTimeManager> {
public:
    static constexpr int32_t syncInterval = 5;

    UtilDateTime CurrentTime() const;
    int64_t CurrrentTimeStamp() const;
    std::string DayNumber() const;
    bool IsTimeAvailable() const { return isTimeAvailable; }
    void SetIsTimeAvailable(bool value) { isTimeAvailable = value; }
    void ReqestServerTime();

    NTPDate* Ntp() const { return ntpDate.Get(); }
    float SyncTimeCutDown() const { return syncTimeCutDown; }

    static int64_t TimeStampOf(UtilDateTime time);
    static std::string DayNumberOf(UtilDateTime time);

protected:
    void Init() override;
    void Start() override;
    void Update() override;

private:
    void UpdateSyncWithServer();
    void OnTimeRequestSuccess();
    void OnTimeRequestFailed();

    float syncTimeCutDown = 0.0f;
    bool isRequesting = false;
    platform::ObjectRef<NTPDate> ntpDate;
    bool isTimeAvailable = false;
};
