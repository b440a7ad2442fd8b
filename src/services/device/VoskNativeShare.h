#pragma once

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

#include <functional>
#include <string>

// Shares a text, a link and a picture of the current frame through the device's share sheet,
// and reports whether the player shared or cancelled. The picture is a PNG written to
// "<data folder>/ScreenShot/" once the frame has been drawn.
class VoskNativeShare : public platform::Component {
public:
    using OnShareSuccess = std::function<void(const std::string& result)>;
    using OnShareCancel = std::function<void(const std::string& result)>;

    static VoskNativeShare* GetInstance();
    // A callback left empty keeps the one given before.
    static void ShareWithNative(OnShareSuccess success, OnShareCancel cancel, const std::string& shareDefaultText,
                                const std::string& shareDefaultUrl);
    // The picture argument is not used: the share shows the current frame.
    void NativeShare(const std::string& text, const std::string& picture, const std::string& Url);

    // The device's answer.
    void OnNativeShareSuccess(const std::string& result);
    void OnNativeShareCancel(const std::string& result);

    // The screenshot folder, once a share made it.
    const std::string& Path() const { return path; }
    // The picture of the latest share; empty when none could be written.
    const std::string& LastScreenshot() const { return lastScreenshot_; }

protected:
    void OnDestroy() override;

private:
    platform::Routine ShareAtEndOfFrame(std::string text, std::string url);
    std::string WriteScreenshot();

    OnShareSuccess onShareSuccess;
    OnShareCancel onShareCancel;
    std::string path;
    std::string lastScreenshot_;
};
