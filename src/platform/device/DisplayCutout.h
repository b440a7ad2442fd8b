#pragma once

namespace platform {

// What the phone's activity tells of its screen beyond the safe area: the Android API level, and
// whether the screen has a notch that older levels do not report in the safe area.
class DisplayCutout {
public:
    virtual ~DisplayCutout() = default;
    virtual int GetAndroidVersion() = 0;
    virtual bool HasNotchInScreen() = 0;
};

// The desktop stand-in: no Android level (0) and no notch, unless a test sets them.
class DesktopDisplayCutout final : public DisplayCutout {
public:
    int GetAndroidVersion() override { return apiLevel; }
    bool HasNotchInScreen() override { return notch; }

    int apiLevel = 0;
    bool notch = false;
};

}  // namespace platform
