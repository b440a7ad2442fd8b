#include "LaunchServices.h"

#include "app/launch/GameChannel.h"
#include "app/launch/Launcher.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "app/util/Util.h"
#include "platform/storage/sqlite/SqlitePreferenceStore.h"
#include "purchase/store/LocalData.h"
#include "services/login/SNSManager.h"
#include "ui/privacy/PrivacyContentPopup.h"

namespace {

// The desktop has no store app or browser hand-off of its own: the address is logged.
void LogUrl(const std::string& url) { Log::LogInfo("[launch] open in the browser: " + url); }

// The logins live on the app root, which a reload can replace: looked up at every read.
const SNS::SNSManager* ActiveLogins() { return dynamic_cast<const SNS::SNSManager*>(GameApp::App().SnsMgr()); }

}  // namespace

LaunchServices::LaunchServices(const std::filesystem::path& dataDir, platform::DeviceUtilities& device, BuildSettings settings)
    : device_(device), settings_(std::move(settings)), consent_(dataDir), provider_(dataDir) {
    auto desktop = std::make_unique<AASystem::AntiAddictionDesktop>();
    antiAddictionDesktop_ = desktop.get();
    antiAddiction_ = std::make_shared<AASystem::AntiAddiction>(std::move(desktop));
    // The stand-in answers as the phone's SDK does: with a result text to the facade.
    antiAddictionDesktop_->sendResult = [facade = std::weak_ptr<AASystem::AntiAddiction>(antiAddiction_)](const std::string& result) {
        if (auto live = facade.lock()) live->OnAntiAddictionResult(result);
    };
}

LaunchServices::~LaunchServices() {
    if (AASystem::AntiAddiction::Instance() == antiAddiction_.get()) AASystem::AntiAddiction::Install(nullptr);
}

platform::PreferenceStore& LaunchServices::Preferences() {
    if (!preferences_) preferences_ = Util::Preferences();
    // Without a data folder the app has no store: the answers then last for this run only.
    if (!preferences_) preferences_ = std::make_shared<platform::SqlitePreferenceStore>(":memory:");
    return *preferences_;
}

GameSdk& LaunchServices::Sdk() {
    if (!sdk_) sdk_ = std::make_unique<GameSdk>(consent_, Preferences(), sdks_, settings_);
    return *sdk_;
}

AdsIdentifierHelper& LaunchServices::Identifiers() {
    if (!identifiers_) identifiers_ = std::make_unique<AdsIdentifierHelper>(Preferences(), provider_, device_);
    return *identifiers_;
}

void LaunchServices::Install() {
    GameChannel::SetUrlOpener(LogUrl);
    AASystem::AntiAddiction::Install(antiAddiction_);

    LaunchGate::Hooks gate;
    gate.isAgreePolicy = [this] { return Sdk().IsAgreePolicy(); };
    gate.showConsent = [] {
        if (AndroidCN::PrivacyContentPopup* popup = AndroidCN::PrivacyContentPopup::Create()) popup->Open();
    };
    gate.requestIdentifier = [this](std::function<void(const std::string&)> done) {
        Identifiers().RequestIndentifier(std::move(done));
    };
    gate.initSdks = [this] { Sdk().InitSdks(); };
    gate.fallbackIdentifier = [this] { return Identifiers().GenCustomIdentifier(); };
    Launcher::SetGateHooks(std::move(gate));

    AndroidCN::PrivacyHooks privacy;
    privacy.agree = [this] { Sdk().SetAgreePolicy(); };
    privacy.openUrl = LogUrl;
    privacy.termsOfServiceUrl = settings_.Get("privacy.terms_url");
    privacy.privacyPolicyUrl = settings_.Get("privacy.policy_url");
    AndroidCN::PrivacyPanel::SetHooks(std::move(privacy));

    GameApp::IdentifierHooks identifiers;
    identifiers.GenSimulateAnonymousIdentifier = [this] { return Identifiers().GenSimulateAnonymousIdentifier(); };
    identifiers.SetAdvertisingId = [this](const std::string& id) { Identifiers().SetAdvertisingId(id); };
    identifiers.ResetStoredIndentifier = [this] { Identifiers().ResetStoredIndentifier(); };
    GameApp::SetIdentifierHooks(std::move(identifiers));

    // Purchase requests name the player's active social login.
    billing::LocalData::SetSocialLogin({
        [] { return ActiveLogins() ? ActiveLogins()->GetCurrentSocialType() : std::string(); },
        [] { return ActiveLogins() ? ActiveLogins()->GetCurrentSocialId() : std::string(); },
        [] { return ActiveLogins() ? ActiveLogins()->GetCurrentSocialToken() : std::string(); },
    });
}
