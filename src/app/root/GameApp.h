#pragma once
// The app root: the scene object "GameApp" that carries the app-wide managers, the start-scene
// objects kept alive across scene loads, and the screen, input and frame-rate settings.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/root/EventManager.h"
#include "app/root/GlobalTaskHost.h"
#include "app/root/StandInManagers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace platform {
class Engine;
}  // namespace platform

class GameApp {
public:
    // What the platform-services layer lends the app root for the device identifier; filled in
    // by that layer at start-up. Unset operations do nothing.
    struct IdentifierHooks {
        std::function<std::string()> GenSimulateAnonymousIdentifier;
        std::function<void(const std::string&)> SetAdvertisingId;
        std::function<void()> ResetStoredIndentifier;
    };

    // The one instance of the game, created on first use; safe from any thread.
    static GameApp& App();

    // The game uses App(); tests make instances of their own.
    GameApp() = default;
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // The virtual file system, created with the class's static state. Whoever uses it shares it
    // (SharedFs), so a script that sets another one, or a second Init, frees nothing in use.
    static FileSystem& Fs();
    static std::shared_ptr<FileSystem> SharedFs();
    // Puts another file system in place (scripts set GameApp.Fs); null is ignored. The app's
    // resource manager loads through the new one from then on.
    void SetFs(std::shared_ptr<FileSystem> fs);

    // Builds the root and its managers in the running engine (Engine::Current()).
    void Init();
    // Mounts the game resources: the installed patches, the packaged bundles, then the enabled packs.
    void InitGameResource();
    // The same over several frames, for scripts: the routine to run (on the GlobalTaskHost).
    platform::Routine InitGameResourceAsync();
    // Loads the sprite list, then runs the main script.
    void StartGame();

    platform::GameObject* GameRoot() const { return gameRoot_.Get(); }
    EventManager* Emg() const { return emg_.Get(); }
    LuaMananger* LuaMgr() const { return luaMgr_.Get(); }
    ::GlobalTaskHost* GlobalTaskHost() const { return globalTaskHost_.Get(); }
    platform::Component* SnsMgr() const { return snsMgr_.Get(); }
    AssetBundleManager* AssetBundleMgr() const { return assetBundleMgr_.Get(); }
    ResourceMgr* ResMgr() const { return resMgr_.Get(); }
    platform::Component* TouchMgr() const { return touchMgr_.Get(); }
    AudioManager* AudioMgr() const { return audioMgr_.Get(); }
    platform::Component* DirtyWordsMgr() const { return dirtyWordsMgr_.Get(); }

    // The device's advertising identifier (never logged) and the push-service player id.
    std::string AdsIdentifier;
    std::string OneSignalId;

    // The device's country code, asked of the device on the first read ("unkown" when there is
    // no device bridge). Setting an empty code keeps the current one.
    const std::string& CountryCode();
    void SetCountryCode(const std::string& code);

    // The resource version of the hot update; the built-in version until hot update exists.
    int32_t ResVersion() const;

    // The scale factor of the UI canvas: the scale of the scene object "Canvas"; 1 without one.
    float GetCanvasScaleFactor() const;

    bool HasInternetConnection() const;
    void QuitGame();
    // Desktop loads have no background priority; kept as a setting for the resource loader.
    void SetHighBGLoadingPriority(bool enable) { highBackgroundLoadingPriority_ = enable; }
    bool HighBGLoadingPriority() const { return highBackgroundLoadingPriority_; }

    void ChangeDeviceAnonymousId();
    void ResetDeviceIndentifier();
    static void SetIdentifierHooks(IdentifierHooks hooks);

    static void SetMultiTouchEnable(bool enable);
    // The frame rate the game loop aims at.
    static void SetTargetFrameRate(int32_t fps);
    static int32_t TargetFrameRate();
    static std::string GetCurrentPlatformString();
    static std::string GetApplicationIdentifier();
    static int64_t GetSystemUpSeconds();
    // Free space of the data folder's storage in whole megabytes.
    static int64_t GetAvailableSpace();
    static void InstallApk(const std::string& path);
    static bool IsDevelopMode() { return false; }
    static bool IsEditorMode() { return false; }

    // The base address of the game servers chosen at start-up; empty: the release defaults.
    static void SetServerUrl(std::string url);
    static const std::string& ServerUrl();

private:
    void KeepStartSceneObjects();
    void AddManagers(platform::GameObject& root);
    void LogEnvironment(platform::Engine& engine);
    void SetUpFileSystem(platform::Engine& engine);
    void InitResourceUpdate();

    platform::ObjectRef<platform::GameObject> gameRoot_;
    platform::ObjectRef<EventManager> emg_;
    platform::ObjectRef<LuaMananger> luaMgr_;
    platform::ObjectRef<::GlobalTaskHost> globalTaskHost_;
    platform::ObjectRef<platform::Component> snsMgr_;
    platform::ObjectRef<AssetBundleManager> assetBundleMgr_;
    platform::ObjectRef<ResourceMgr> resMgr_;
    platform::ObjectRef<platform::Component> touchMgr_;
    platform::ObjectRef<AudioManager> audioMgr_;
    platform::ObjectRef<platform::Component> dirtyWordsMgr_;
    std::string countryCode_;
    bool highBackgroundLoadingPriority_ = false;
};
