#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

enum class QVAAUSERTYPE { QVAAUSER_ADULT = 0, QVAAUSER_UNDER_18 = 1, QVAAUSER_UNDER_16 = 2, QVAAUSER_UNDER_8 = 3, QVAAUser_ANOYMOUS = 4 };
enum class QVAAUSERSTATUS { QVAAUSER_VERIFIED = 0, QVAAUSER_VERIFYING = 1, QVAAUSER_VERIFIED_FAILED = 2, QVAAUSER_NOT_VERIFIED = 3 };

namespace AASystem {

// The anti-addiction SDK as the game sees it. Init answers once, when the SDK is ready (or
// failed); results of requests come back as JSON texts to AntiAddiction::OnAntiAddictionResult.
class IAntiAddiction {
public:
    virtual ~IAntiAddiction() = default;
    virtual bool IsEnabled() = 0;
    virtual bool IsLogin() = 0;
    virtual bool CanPlay() = 0;
    virtual QVAAUSERTYPE UserType() = 0;
    virtual QVAAUSERSTATUS UserStatus() = 0;
    virtual std::string UserId() = 0;
    virtual std::int64_t LeftPlayTime() = 0;
    virtual std::int64_t LeftPaymentByCent() = 0;
    virtual std::int64_t MaxPlayTime() = 0;
    virtual std::int64_t MaxPaymentByCent() = 0;
    virtual std::int64_t SinglePaymentByCent() = 0;
    virtual void Init(std::function<void(bool ready)> answered) = 0;
    virtual void ShowNativeRegisterUI() = 0;
    virtual void RegistAntiAddiction(int requestId, const std::string& userName, const std::string& userIDCard) = 0;
    virtual void Login(int requestId, const std::string& userId) = 0;
    virtual void Logout() = 0;
    virtual void ReportPayment(std::int64_t priceByCent) = 0;
    virtual void ReportPlayTime(std::int64_t totalPlaySeconds) = 0;
    virtual bool CheckPay(std::int64_t priceByCent) = 0;
};

// The desktop stand-in: an adult, verified, logged-in player without limits. Its Init answer
// can be held back by tests; its requests get no result unless a test sends one or results
// have somewhere to go (sendResult). Told to ask for the real name (askRealName), it knows no
// verified player and shows the real-name form once Init has answered, as the phone's SDK
// shows its own; a registration whose name and number pass the form's checks then verifies the
// player, and any other is refused.
class AntiAddictionDesktop final : public IAntiAddiction {
public:
    bool IsEnabled() override { return true; }
    bool IsLogin() override { return true; }
    bool CanPlay() override { return true; }
    QVAAUSERTYPE UserType() override { return QVAAUSERTYPE::QVAAUSER_ADULT; }
    QVAAUSERSTATUS UserStatus() override {
        return askRealName ? QVAAUSERSTATUS::QVAAUSER_NOT_VERIFIED : QVAAUSERSTATUS::QVAAUSER_VERIFIED;
    }
    std::string UserId() override { return {}; }
    std::int64_t LeftPlayTime() override { return 86400; }
    std::int64_t LeftPaymentByCent() override { return 1000000; }
    std::int64_t MaxPlayTime() override { return 86400; }
    std::int64_t MaxPaymentByCent() override { return 1000000; }
    std::int64_t SinglePaymentByCent() override { return 1000000; }
    void Init(std::function<void(bool)> answered) override;
    void ShowNativeRegisterUI() override;
    void RegistAntiAddiction(int requestId, const std::string& userName, const std::string& userIDCard) override;
    void Login(int requestId, const std::string&) override { lastRequestId = requestId; }
    void Logout() override {}
    void ReportPayment(std::int64_t) override {}
    void ReportPlayTime(std::int64_t) override {}
    bool CheckPay(std::int64_t) override { return true; }

    // For tests: hold the Init answer, then give it.
    bool holdInit = false;
    bool askRealName = false;
    // What shows the real-name form (the form's template by default).
    std::function<void()> showRegisterForm;
    // Where results go, as the phone's SDK sends them (a facade's OnAntiAddictionResult).
    std::function<void(const std::string& resultStr)> sendResult;
    void AnswerInit(bool ready);
    int lastRequestId = 0;

private:
    std::function<void(bool)> pendingInit_;
};

// The facade scripts call. It reports Init as done only once the SDK answered; until then, and
// whenever the SDK does not know the player, the payment check refuses.
class AntiAddiction {
public:
    using OnAntiAddictionResultCallback = std::function<void(bool success, int code, const std::string& message)>;
    static constexpr int ForceQuitCallbackId = -1;
    static constexpr std::size_t kMaxResultBytes = 16 * 1024;

    explicit AntiAddiction(std::unique_ptr<IAntiAddiction> implementation);

    // The facade scripts and the real-name form reach: one a run, installed by the launch
    // before the first scene and removed with it; null when none is installed.
    static void Install(std::shared_ptr<AntiAddiction> facade);
    static AntiAddiction* Instance();

    // Once: asks the SDK to start; initCallback runs when it answered, with its answer.
    void Init(const std::string& userId, bool isAutoLoginAfterInit, OnAntiAddictionResultCallback initCallback);
    bool IsInitialized() const { return isReady_; }

    void ShowNativeRegisterUI();
    void RegistAntiAddiction(const std::string& userName, const std::string& userIDCard, OnAntiAddictionResultCallback callback);
    void Login(const std::string& userId, OnAntiAddictionResultCallback callback);
    void Logout();
    void ReportPayment(std::int64_t priceByCent);
    void ReportPlayTime(std::int64_t totalPlaySeconds);
    bool CheckPay(std::int64_t priceByCent);

    bool IsEnabled();
    bool IsLogin();
    bool CanPlay();
    QVAAUSERTYPE GetUserType();
    QVAAUSERSTATUS GetUserStatus();
    std::string GetUserId();
    std::int64_t GetLeftPlayTime();
    std::int64_t GetLeftPaymentByCent();
    std::int64_t GetMaxPlayTime();
    std::int64_t GetMaxPaymentByCent();
    std::int64_t GetSinglePaymentByCent();
    int GetUniqueRequestId() { return ++requestId_; }
    static bool IsEditor() { return false; }

    // A result text of the SDK: {"callbackId":"3","result":"true","code":0,"msg":"..."}.
    void OnAntiAddictionResult(const std::string& resultStr);
    std::function<void()> OnForceQuit;
    std::size_t PendingCount() const { return callbacks_.size(); }

private:
    IAntiAddiction* Ready() { return isReady_ ? sdkImpl_.get() : nullptr; }
    // Stores the callback under a new request id and sends the request; answers at once, as a
    // failure, while the SDK is not ready.
    void SendRequest(OnAntiAddictionResultCallback callback, const std::function<void(IAntiAddiction&, int)>& send);

    std::unique_ptr<IAntiAddiction> sdkImpl_;
    int requestId_ = 0;
    std::map<int, OnAntiAddictionResultCallback> callbacks_;
    bool initStarted_ = false;
    bool isReady_ = false;
};

} // namespace AASystem
