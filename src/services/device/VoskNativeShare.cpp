/*
 * Runs a share from request to answer through one shared component. ShareWithNative stores the
 * callbacks and starts a routine; at the end of the frame the routine writes a screenshot and
 * passes text, link and picture path to the device. The answer comes back through the receiver
 * that GetInstance registers, and ends in the stored success or cancel callback.
 */
#include "services/device/VoskNativeShare.h"

#include "app/root/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/NativeShare.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/storage/Paths.h"

#include <filesystem>

namespace {

platform::ObjectRef<VoskNativeShare>& TheInstance() {
    static platform::ObjectRef<VoskNativeShare> instance;
    return instance;
}

}  // namespace

VoskNativeShare* VoskNativeShare::GetInstance() {
    // Once the remembered reference yields null, the code below finds or makes another instance
    // and registers the receiver again.
    if (VoskNativeShare* share = TheInstance().Get()) return share;
    platform::GameObject* object = platform::GameObject::Find("VoskNativeShare");
    VoskNativeShare* share = object ? object->GetComponent<VoskNativeShare>() : nullptr;
    // Also reached when an object of that name exists without this component; a second object is
    // then created.
    if (!share) share = platform::GameObject::Create("VoskNativeShare")->AddComponent<VoskNativeShare>();
    TheInstance() = share;
    // The device answers to the object of that name.
    if (auto* device = share->engine().service<platform::NativeShare>())
        device->SetResultReceiver([](bool shared, const std::string& result) {
            // Nothing is captured: the answer goes to the instance present when it arrives. One
            // created just for this has no callbacks, so the answer is only logged.
            if (VoskNativeShare* current = GetInstance()) {
                if (shared) current->OnNativeShareSuccess(result);
                else current->OnNativeShareCancel(result);
            }
        });
    return share;
}

void VoskNativeShare::ShareWithNative(OnShareSuccess success, OnShareCancel cancel, const std::string& shareDefaultText,
                                      const std::string& shareDefaultUrl) {
    VoskNativeShare* share = GetInstance();
    if (success) share->onShareSuccess = std::move(success);
    if (cancel) share->onShareCancel = std::move(cancel);
    Log::LogDebug("[share] text: " + shareDefaultText + " url: " + shareDefaultUrl);
    share->StartRoutine(share->ShareAtEndOfFrame(shareDefaultText, shareDefaultUrl));
}

// The texts are taken by value because the routine outlives the caller's strings: it resumes after
// ShareWithNative has returned.
platform::Routine VoskNativeShare::ShareAtEndOfFrame(std::string text, std::string url) {
    co_await platform::EndOfFrame{};
    NativeShare(text, {}, url);
}

void VoskNativeShare::NativeShare(const std::string& text, const std::string&, const std::string& Url) {
    const std::string picture = WriteScreenshot();
    // The share goes ahead even if the screenshot failed; the picture path is then empty.
    if (auto* device = engine().service<platform::NativeShare>()) device->ShareMsg("activityTitle", text, Url, picture);
}

std::string VoskNativeShare::WriteScreenshot() {
    // Cleared first, so that each early return below leaves no path of an older share behind.
    lastScreenshot_.clear();
    if (!platform::Paths::hasCurrent()) return {};
    const std::filesystem::path folder = platform::Paths::current().dataDir() / "ScreenShot";
    std::error_code error;
    // With an error code this call reports failure without throwing, and a folder that already
    // exists is no error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        Log::LogWarning("[share] cannot make the screenshot folder: " + error.message());
        return {};
    }
    path = folder.string() + "/";
    platform::RenderSystem* render = platform::RenderSystem::Of(engine());
    if (!render) return {};
    // The frame number keeps pictures of different frames in a run apart: frame 1234 gives
    // "share_1234.png".
    const std::filesystem::path file = folder / ("share_" + std::to_string(time().frameCount()) + ".png");
    try {
        render->renderer().saveScreenshot(file.string());
    } catch (const std::exception& failure) {
        Log::LogWarning(std::string("[share] no screenshot: ") + failure.what());
        return {};
    }
    // Recorded only after the save returned without throwing.
    lastScreenshot_ = file.string();
    return lastScreenshot_;
}

void VoskNativeShare::OnNativeShareSuccess(const std::string& result) {
    Log::LogDebug("[share] shared: " + result);
    // The callback stays stored after the call and also serves later shares that bring none of
    // their own.
    if (onShareSuccess) onShareSuccess(result);
}

void VoskNativeShare::OnNativeShareCancel(const std::string& result) {
    Log::LogDebug("[share] cancelled: " + result);
    if (onShareCancel) onShareCancel(result);
}

void VoskNativeShare::OnDestroy() {
    onShareSuccess = nullptr;
    onShareCancel = nullptr;
}
