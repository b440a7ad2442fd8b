/*
 * Builds the app root and answers app-wide queries about device, network and settings. Init
 * creates the root object with its managers and then the file system, InitGameResource mounts
 * content into that file system, and StartGame loads the sprite map and runs the script; the
 * launch routine calls them in this order. The file system and the process settings are static,
 * while the managers are references held by the instance. Device and input calls do nothing or
 * give a fallback value when there is no engine or service.
 */
#include "app/root/GameApp.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <array>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <fmt/format.h>

#include "app/net/GameResMgr.h"
#include "app/resources/FileSystem.h"
#include "app/resources/SpriteMgr.h"
#include "app/root/AppConst.h"
#include "app/root/Log.h"
#include "app/util/Util.h"
#include "platform/core/Engine.h"
#include "platform/device/DeviceUtilities.h"
#include "platform/input/Input.h"
#include "platform/storage/Paths.h"
#include "app/storage/PlayerPrefs.h"
#include "platform/tween/EngineTweens.h"

namespace {

// The start-scene objects that live as long as the app, in the order they are kept.
constexpr std::array<const char*, 7> kKeptStartObjects = {"UICamera", "Canvas",   "CanvasTop", "EventSystem",
                                                          "AudioRoot", "SpawnPool", "launcher"};
constexpr int32_t kTweenCapacity = 200;
constexpr int32_t kSequenceCapacity = 100;

// Settings behind the static accessors, kept outside GameApp so that they can be set before an
// instance exists.
struct ProcessSettings {
    int32_t targetFrameRate = AppConst::GameFrameRate;
    std::string serverUrl;
    GameApp::IdentifierHooks identifierHooks;
};

ProcessSettings& Settings() {
    static ProcessSettings settings;
    return settings;
}

// The result can be null, so each caller tests it and picks its own fallback.
platform::DeviceUtilities* Device() {
    platform::Engine* engine = platform::Engine::Current();
    return engine ? engine->service<platform::DeviceUtilities>() : nullptr;
}

platform::Input* CurrentInput() {
    platform::Engine* engine = platform::Engine::Current();
    return engine ? platform::Input::Of(*engine) : nullptr;
}

// Adds a component that a higher layer registers by name; logs when nobody registered it.
platform::Component* AddRegistered(platform::GameObject& root, const char* typeName) {
    platform::Component* component = root.AddComponent(typeName);
    if (!component) Log::LogError(fmt::format("[launch] no component type registered as {0}", typeName));
    return component;
}

}  // namespace

// The lock covers creating and fetching the instance, not what callers do with it afterwards.
GameApp& GameApp::App() {
    static std::mutex lock;
    static std::unique_ptr<GameApp> instance;
    std::lock_guard guard(lock);
    if (!instance) instance = std::make_unique<GameApp>();
    return *instance;
}

void GameApp::Init() {
    platform::Engine* engine = platform::Engine::Current();
    // Checked before anything is created, so a failed call leaves no half-built root behind.
    if (!engine) throw std::logic_error("GameApp::Init needs a running engine");

    platform::GameObject* root = platform::GameObject::Create("GameApp");
    platform::GameObject::DontDestroyOnLoad(root);
    gameRoot_ = root;
    KeepStartSceneObjects();
    // Managers come before SetUpFileSystem, which connects the resource manager; if that did not
    // exist yet, the connection would be silently skipped.
    AddManagers(*root);

    if (platform::DeviceUtilities* device = Device()) device->setKeepScreenAwake(true);
    SetMultiTouchEnable(false);
    // This overwrites a rate set before Init, so another rate has to be set after it.
    SetTargetFrameRate(AppConst::GameFrameRate);
    platform::tweenManagerOf(*engine).setCapacity(kTweenCapacity, kSequenceCapacity);
    SetUpFileSystem(*engine);
    LogEnvironment(*engine);
    InitResourceUpdate();
}

// The hot update's stored versions; the preference store is the data folder's.
void GameApp::InitResourceUpdate() {
    if (!platform::Paths::hasCurrent()) return;
    const std::filesystem::path data = platform::Paths::current().dataDir();
    std::error_code missing;
    // The error_code overload turns a file system error into false. The throwing one would escape,
    // as this line stands outside the try block.
    if (!std::filesystem::is_directory(data, missing)) return;
    try {
        // One store for the whole app: a second connection to the same file would keep its own
        // copy of the keys and write over the other's on save.
        if (!Util::Preferences()) {
            // The closure holds its own copy of the store handle and gives out that same one on
            // each request.
            if (auto store = PlayerPrefs::Store()) Util::SetPreferenceSource([store] { return store; });
        }
        GameResMgr::Instance().Initialize(data, GameResMgr::DefaultAppVersion);
    } catch (const std::exception& error) {
        // The error ends here, so Init still returns normally and the launch goes on.
        Log::LogError(std::string("[res_up] cannot read the stored resource versions: ") + error.what());
    }
}

// A function-local static is built on first use, so code that runs during static initialisation
// can already ask for it.
static std::shared_ptr<FileSystem>& FileSystemHolder() {
    static std::shared_ptr<FileSystem> fs = std::make_shared<FileSystem>();
    return fs;
}

// The reference does not keep the file system alive: after SetFs or another Init it may dangle.
// Code that holds on to it across frames takes SharedFs instead.
FileSystem& GameApp::Fs() { return *FileSystemHolder(); }

std::shared_ptr<FileSystem> GameApp::SharedFs() { return FileSystemHolder(); }

void GameApp::SetFs(std::shared_ptr<FileSystem> fs) {
    if (!fs) return;
    FileSystemHolder() = std::move(fs);
    // The holder is replaced first, so that the manager is connected to the new file system.
    // Before Init there is no manager, and only the holder changes.
    if (ResourceMgr* resources = ResMgr()) resources->Connect(FileSystemHolder());
}

// The packaged files are the engine's resource folder; the persistent ones the data folder. Each
// Init starts from a fresh file system, so a second Init (scripts may call it) mounts no list
// twice; managers of the first Init keep the one they share.
void GameApp::SetUpFileSystem(platform::Engine& engine) {
    FileSystemHolder() = std::make_shared<FileSystem>();
    FileSystem& fs = Fs();
    fs.Init();
    const std::string package = engine.options().resourceRoot.string();
    fs.SetupPath(FileSystem::LocPath::Loc_StreamingAssets, package);
    if (platform::Paths::hasCurrent())
        fs.SetupPath(FileSystem::LocPath::Loc_Persistent, platform::Paths::current().dataDir().string());
    // With a resource root of /game/res this adds /game/res/bundles for files ending in .bundle.
    fs.AddPath(package + "/" + std::string(AppConst::ResBundlesDirName), std::string(AppConst::AssetBundleExtName));
    if (ResourceMgr* resources = ResMgr()) resources->Connect(FileSystemHolder());
}

void GameApp::InitGameResource() {
    // The manifest's package folder ("patches") is joined to the root: the root is the data folder.
    if (platform::Paths::hasCurrent() && GameResMgr::Instance().IsPatchesResAvailable()) {
        // If the installed folder is /data/patches, the root passed is /data and the list is
        // /data/patches/res_manifest.
        const std::filesystem::path patches = GameResMgr::Instance().InstalledPatchDir();
        Fs().AddPatchResList(patches.parent_path().string(), (patches / "res_manifest").string());
    }
    if (AssetBundleManager* bundles = AssetBundleMgr()) bundles->Initialize(std::string(AppConst::ResBundlesDirName));
    Fs().AddBundleResList(std::string(AppConst::LuaScriptAssetBundleName));
    Fs().AddBundleResList(std::string(AppConst::DataResAssetBundleName));
    if (DLCManager* packs = DLCManager::Instance()) packs->SetupAllDLCPacks();
}

platform::Routine GameApp::InitGameResourceAsync() {
    if (AssetBundleManager* bundles = AssetBundleMgr()) {
        // The host runs the nested routine while this one polls its handle once a frame. Without a
        // bundle manager or a host the step is skipped.
        if (::GlobalTaskHost* host = GlobalTaskHost()) {
            const auto handle = host->StartRoutine(bundles->InitializeAsync(std::string(AppConst::ResBundlesDirName)));
            while (handle.IsRunning()) co_await platform::NextFrame{};
        }
    }
    // The routine owns a share across its suspensions, so both bundles go into the same live file
    // system even if SetFs replaces the current one meanwhile.
    const std::shared_ptr<FileSystem> fs = SharedFs();
    for (const std::string_view bundle : {AppConst::LuaScriptAssetBundleName, AppConst::DataResAssetBundleName}) {
        // The flag is shared with the callback, so a callback that comes after the routine is gone
        // still writes to valid memory. Waiting on it inside the loop mounts the bundles strictly
        // one after the other.
        auto done = std::make_shared<bool>(false);
        fs->AddBundleResListAsync(std::string(bundle), [done] { *done = true; });
        while (!*done) co_await platform::NextFrame{};
    }
    if (DLCManager* packs = DLCManager::Instance()) packs->SetupAllDLCPacks();
}

float GameApp::GetCanvasScaleFactor() const {
    const platform::GameObject* canvas = platform::GameObject::Find("Canvas");
    // Only x is read, so the result describes the whole canvas when it is scaled evenly.
    return canvas ? canvas->transform().localScale().x : 1.0f;
}

void GameApp::StartGame() {
    SpriteMgr::Instance().LoadAtlasSpritesMap("sprites_map.txt");
    if (LuaMananger* lua = LuaMgr()) lua->RunLua();
}

// A missing object is logged and the loop goes on, so one absent name does not cost the others
// their protection.
void GameApp::KeepStartSceneObjects() {
    for (const char* name : kKeptStartObjects) {
        if (platform::GameObject* object = platform::GameObject::Find(name))
            platform::GameObject::DontDestroyOnLoad(object);
        else
            Log::LogError(std::string("Can not found non-destroy object: ") + name);
    }
}

// Components of higher layers are added by registered name, which spares this code their types. A
// name that nobody registered leaves a null reference, so users of SnsMgr, TouchMgr and
// DirtyWordsMgr must test for it.
void GameApp::AddManagers(platform::GameObject& root) {
    globalTaskHost_ = root.AddComponent<::GlobalTaskHost>();
    emg_ = root.AddComponent<EventManager>();
    luaMgr_ = root.AddComponent<LuaMananger>();
    snsMgr_ = AddRegistered(root, ServiceComponentNames::SNSManager);
    assetBundleMgr_ = root.AddComponent<AssetBundleManager>();
    resMgr_ = root.AddComponent<ResourceMgr>();
    touchMgr_ = AddRegistered(root, ServiceComponentNames::TouchManager);
    // Taken from its own accessor instead of being added to this root.
    audioMgr_ = AudioManager::Instance();
    dirtyWordsMgr_ = AddRegistered(root, ServiceComponentNames::DirtyWordsManager);
    root.AddComponent<HTTPComponent>();
    root.AddComponent<DownloadMgr>();
    root.AddComponent<DLCManager>();
    AddRegistered(root, ServiceComponentNames::AndroidBack);
}

void GameApp::LogEnvironment(platform::Engine& engine) {
    // Without an input service the log line shows the default values of ScreenInfo.
    platform::ScreenInfo screen;
    if (const platform::Input* input = platform::Input::Of(engine)) screen = input->screen();
    const platform::Rect& area = screen.safeArea;
    const std::string safeArea =
        fmt::format("(x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f})", area.x, area.y, area.width, area.height);
    const std::string resolution = fmt::format("{} x {} @ {}Hz", screen.width, screen.height, screen.refreshRate);
    Log::LogInfo(fmt::format("App Env={0} Country={1} SafeArea={2} Resolution={3}", "release", CountryCode(), safeArea,
                             resolution));
}

const std::string& GameApp::CountryCode() {
    // Empty means not asked yet. Init reads the code for its log line, so a SetCountryCode before
    // Init keeps the device from being asked at all.
    if (countryCode_.empty()) {
        // Asked once: a device with no region answers as a missing bridge does.
        platform::DeviceUtilities* device = Device();
        countryCode_ = device ? device->countryCode() : std::string();
        // The fallback is stored like a real answer; otherwise each read would ask the device
        // again.
        if (countryCode_.empty()) countryCode_ = "unkown";
    }
    return countryCode_;
}

void GameApp::SetCountryCode(const std::string& code) {
    if (!code.empty()) countryCode_ = code;
}

int32_t GameApp::ResVersion() const { return AppConst::DEFAULT_RES_VERSION; }

// Looks only at the local network interfaces and contacts no server: true means that one of them
// is up with an IP address, not that the internet answers.
bool GameApp::HasInternetConnection() const {
    ifaddrs* interfaces = nullptr;
    // On failure no list was allocated, so there is nothing to free.
    if (::getifaddrs(&interfaces) != 0) return false;
    bool reachable = false;
    for (const ifaddrs* entry = interfaces; entry && !reachable; entry = entry->ifa_next) {
        const bool up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
        const bool loopback = entry->ifa_flags & IFF_LOOPBACK;
        // An interface can have several entries, one per address, and ifa_addr may be null. On
        // Linux an Ethernet card's link-layer entry fails this test, while its AF_INET entry
        // passes.
        const bool addressed =
            entry->ifa_addr && (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
        reachable = up && !loopback && addressed;
    }
    ::freeifaddrs(interfaces);
    return reachable;
}

void GameApp::QuitGame() {
    if (platform::Engine* engine = platform::Engine::Current()) engine->quit();
}

void GameApp::ChangeDeviceAnonymousId() {
    const IdentifierHooks& hooks = Settings().identifierHooks;
    // Without a generator the current identifier stays as it is. The setter is optional: if it is
    // unset, the new value is kept only in AdsIdentifier.
    if (!hooks.GenSimulateAnonymousIdentifier) return;
    AdsIdentifier = hooks.GenSimulateAnonymousIdentifier();
    if (hooks.SetAdvertisingId) hooks.SetAdvertisingId(AdsIdentifier);
}

void GameApp::ResetDeviceIndentifier() {
    if (const auto& reset = Settings().identifierHooks.ResetStoredIndentifier) reset();
}

// Replaces the whole set, so an operation left empty in the new set is switched off.
void GameApp::SetIdentifierHooks(IdentifierHooks hooks) { Settings().identifierHooks = std::move(hooks); }

void GameApp::SetMultiTouchEnable(bool enable) {
    if (platform::Input* input = CurrentInput()) input->setMultiTouchEnabled(enable);
}

// Only stores the number; whoever paces the frames has to read it through TargetFrameRate.
void GameApp::SetTargetFrameRate(int32_t fps) { Settings().targetFrameRate = fps; }

int32_t GameApp::TargetFrameRate() { return Settings().targetFrameRate; }

std::string GameApp::GetCurrentPlatformString() { return "none"; }

std::string GameApp::GetApplicationIdentifier() { return "com.zarn.match3"; }

int64_t GameApp::GetSystemUpSeconds() {
    platform::DeviceUtilities* device = Device();
    // Integer division drops the rest: 61999 ms gives 61 s.
    return device ? device->elapsedRealtimeMilliseconds() / 1000 : 0;
}

int64_t GameApp::GetAvailableSpace() {
    platform::DeviceUtilities* device = Device();
    // 0 can mean a full disk as well as no device service.
    return device ? device->freeDiskMegabytes() : 0;
}

void GameApp::InstallApk(const std::string& path) {
    if (platform::DeviceUtilities* device = Device()) device->installPackage(path);
}

void GameApp::SetServerUrl(std::string url) { Settings().serverUrl = std::move(url); }

// The reference is to the setting itself, so a later SetServerUrl changes what it reads; copy it
// to keep a value.
const std::string& GameApp::ServerUrl() { return Settings().serverUrl; }
