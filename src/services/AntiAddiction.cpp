/*
 * Routes the game's real-name, login, play-time and payment calls to one anti-addiction SDK and
 * brings its answers back to the callers. Apart from Init, nothing reaches the SDK until it has
 * answered true; before that, requests fail at once and queries give fixed fallbacks. A request
 * stores its callback under a fresh id, and the JSON text handed to OnAntiAddictionResult finds
 * that callback by the id and uses it up. The desktop implementation takes the same path by
 * sending its own JSON through sendResult.
 */
#include "services/AntiAddiction.h"

#include "services/MatchCNAntiAddictionLogin.h"

#include "app/root/Log.h"

#include <charconv>
#include <string>
#include <nlohmann/json.hpp>

namespace AASystem {

void AntiAddictionDesktop::Init(std::function<void(bool)> answered) {
    pendingInit_ = std::move(answered);
    if (!holdInit) AnswerInit(true);
}

void AntiAddictionDesktop::AnswerInit(bool ready) {
    // Taken out of the member before the call, so a second AnswerInit finds nothing to call.
    auto answered = std::move(pendingInit_);
    pendingInit_ = nullptr;
    if (answered) answered(ready);
    // Comes after the answer: the facade turns ready inside answered, and a form shown earlier
    // could not register through it.
    if (ready && askRealName) ShowNativeRegisterUI();
}

void AntiAddictionDesktop::RegistAntiAddiction(int requestId, const std::string& userName, const std::string& userIDCard) {
    lastRequestId = requestId;
    if (!sendResult || !askRealName) return;
    const bool valid = MatchCNAntiAddictionLogin::CheckName(userName) && MatchCNAntiAddictionLogin::CheckIDCard(userIDCard);
    // Cleared before the result goes out, so a callback that asks for the user status already
    // reads verified.
    if (valid) askRealName = false;  // the player is verified from now on
    // The id travels as text because OnAntiAddictionResult accepts only a string there; request 3
    // with a good name and number gives callbackId "3", result "true", code 0.
    sendResult(nlohmann::json{{"callbackId", std::to_string(requestId)},
                              {"result", valid ? "true" : "false"},
                              {"code", valid ? 0 : 1},
                              {"msg", valid ? "" : "姓名和身份证号码不正确"}}
                   .dump());
}

void AntiAddictionDesktop::ShowNativeRegisterUI() {
    Log::LogInfo("[AT] the desktop stand-in asks for the player's real name");
    if (showRegisterForm) showRegisterForm();
    else MatchCNAntiAddictionLogin::Open();
}

AntiAddiction::AntiAddiction(std::unique_ptr<IAntiAddiction> implementation) : sdkImpl_(std::move(implementation)) {}

namespace {
std::shared_ptr<AntiAddiction>& Installed() {
    static std::shared_ptr<AntiAddiction> facade;
    return facade;
}
}  // namespace

void AntiAddiction::Install(std::shared_ptr<AntiAddiction> facade) { Installed() = std::move(facade); }

AntiAddiction* AntiAddiction::Instance() { return Installed().get(); }

void AntiAddiction::Init(const std::string&, bool, OnAntiAddictionResultCallback initCallback) {
    // A repeated Init returns without running its callback. The flag below is set before the SDK
    // call because the desktop can answer inside it.
    if (initStarted_ || !sdkImpl_) return;
    initStarted_ = true;
    sdkImpl_->Init([this, initCallback](bool ready) {
        isReady_ = ready;
        if (initCallback) initCallback(ready, 0, ready ? std::string() : std::string("anti-addiction SDK not ready"));
    });
}

void AntiAddiction::ShowNativeRegisterUI() {
    if (auto* sdk = Ready()) sdk->ShowNativeRegisterUI();
}

void AntiAddiction::RegistAntiAddiction(const std::string& userName, const std::string& userIDCard,
                                        OnAntiAddictionResultCallback callback) {
    if (userName.empty() || userIDCard.empty()) {
        if (callback) callback(false, 0, "姓名和身份证号码不正确");
        return;
    }
    SendRequest(std::move(callback), [&](IAntiAddiction& sdk, int id) { sdk.RegistAntiAddiction(id, userName, userIDCard); });
}

void AntiAddiction::Login(const std::string& userId, OnAntiAddictionResultCallback callback) {
    SendRequest(std::move(callback), [&](IAntiAddiction& sdk, int id) { sdk.Login(id, userId); });
}

void AntiAddiction::SendRequest(OnAntiAddictionResultCallback callback,
                                const std::function<void(IAntiAddiction&, int)>& send) {
    auto* sdk = Ready();
    if (!sdk) {
        if (callback) callback(false, 0, "anti-addiction SDK not ready");
        return;
    }
    // Ids count up from 1, which keeps them apart from ForceQuitCallbackId, -1.
    int id = GetUniqueRequestId();
    // Stored before sending: the desktop can deliver its result inside send, and the lookup must
    // already find the callback.
    if (callback) callbacks_[id] = std::move(callback);
    send(*sdk, id);
}

void AntiAddiction::Logout() {
    if (auto* sdk = Ready(); sdk && sdk->IsLogin()) sdk->Logout();
}

void AntiAddiction::ReportPayment(std::int64_t priceByCent) {
    if (auto* sdk = Ready(); sdk && sdk->IsLogin()) sdk->ReportPayment(priceByCent);
}

void AntiAddiction::ReportPlayTime(std::int64_t totalPlaySeconds) {
    if (auto* sdk = Ready(); sdk && sdk->IsLogin()) sdk->ReportPlayTime(totalPlaySeconds);
}

bool AntiAddiction::CheckPay(std::int64_t priceByCent) {
    // No answer from the SDK about this player means no payment.
    auto* sdk = Ready();
    return sdk && sdk->IsLogin() && sdk->CheckPay(priceByCent);
}

bool AntiAddiction::IsEnabled() { return Ready() && Ready()->IsEnabled(); }
bool AntiAddiction::IsLogin() { return Ready() && Ready()->IsLogin(); }
bool AntiAddiction::CanPlay() { return Ready() && Ready()->CanPlay(); }
// Until the SDK is ready the player reads as a verified adult with an empty id and zero amounts;
// IsInitialized tells these fallbacks from real answers.
QVAAUSERTYPE AntiAddiction::GetUserType() { return Ready() ? Ready()->UserType() : QVAAUSERTYPE::QVAAUSER_ADULT; }
QVAAUSERSTATUS AntiAddiction::GetUserStatus() {
    return Ready() ? Ready()->UserStatus() : QVAAUSERSTATUS::QVAAUSER_VERIFIED;
}
std::string AntiAddiction::GetUserId() { return Ready() ? Ready()->UserId() : std::string(); }
std::int64_t AntiAddiction::GetLeftPlayTime() { return Ready() ? Ready()->LeftPlayTime() : 0; }
std::int64_t AntiAddiction::GetLeftPaymentByCent() { return Ready() ? Ready()->LeftPaymentByCent() : 0; }
std::int64_t AntiAddiction::GetMaxPlayTime() { return Ready() ? Ready()->MaxPlayTime() : 0; }
std::int64_t AntiAddiction::GetMaxPaymentByCent() { return Ready() ? Ready()->MaxPaymentByCent() : 0; }
std::int64_t AntiAddiction::GetSinglePaymentByCent() { return Ready() ? Ready()->SinglePaymentByCent() : 0; }

void AntiAddiction::OnAntiAddictionResult(const std::string& resultStr) {
    auto fail = [&](const std::string& error) {
        Log::LogError("AT result exception: " + error + ", raw result: " + resultStr.substr(0, 256));
    };
    if (resultStr.size() > kMaxResultBytes) return fail("result too large");
    // With exceptions off, broken JSON yields a discarded value, which the is_object test below
    // turns away.
    nlohmann::json record = nlohmann::json::parse(resultStr, nullptr, false);
    if (!record.is_object() || !record.contains("callbackId") || !record["callbackId"].is_string())
        return fail("not a result record");
    const std::string idText = record["callbackId"].get<std::string>();
    int id = 0;
    // from_chars stops at the first character that does not fit, so "3x" reads as 3 and only the
    // end test refuses it; "-1" is accepted, as the force-quit id needs.
    auto [end, error] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    if (error != std::errc() || end != idText.data() + idText.size()) return fail("callbackId is not a number");
    if (id == ForceQuitCallbackId) {
        if (OnForceQuit) OnForceQuit();
        return;
    }
    auto found = callbacks_.find(id);
    // An id without an entry was already answered, had no callback or was never issued.
    if (found == callbacks_.end()) return;
    // Moved out and erased before it runs, so it fires at most once and may itself send new
    // requests.
    OnAntiAddictionResultCallback callback = std::move(found->second);
    callbacks_.erase(found);
    bool success = record.value("result", std::string()) == "true";
    int code = record.contains("code") && record["code"].is_number_integer() ? record["code"].get<int>() : 0;
    std::string message = record.contains("msg") && record["msg"].is_string() ? record["msg"].get<std::string>() : "";
    if (callback) callback(success, code, message);
}

} // namespace AASystem
