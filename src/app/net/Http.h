#pragma once
// The entry point for calls to the game servers: game posts (the JSON text in a compressed
// envelope, the reply decoded), plain posts and GETs. Each call runs as a routine on the "Http"
// object over the following frames and calls its callback exactly once on the main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/root/SingletonComponent.h"
#include "platform/routine/Routine.h"

class Http : public SingletonComponent<Http> {
public:
    enum class HttpResultCode : int32_t { Success = 0, Canceled = 1, Failed = 2, NoInternet = 4, InternalError = 5 };
    using HttpResponseCallback = std::function<void(HttpResultCode code, const std::string& response)>;

    static constexpr int32_t GetTimeOut = 15;
    static constexpr int32_t GetFileTimeOut = 30;

    static void GamePost(const std::optional<std::string>& url, const std::optional<std::string>& data, int32_t timeout,
                         HttpResponseCallback callback);
    static void Post(const std::optional<std::string>& url, const std::optional<std::string>& data, int32_t timeout,
                     HttpResponseCallback callback);
    static void Get(const std::optional<std::string>& url, HttpResponseCallback callback);
    static void GetFile(const std::optional<std::string>& url, HttpResponseCallback callback);

    // The game-post envelope of a request text: {"payload":"<encoded text>"}.
    static std::string Envelope(const std::string& data);
    // A game-post reply as the caller sees it: quotes dropped, then decoded. A reply that does
    // not decode is a failure with the empty text.
    static std::pair<HttpResultCode, std::string> DecodeReply(const std::string& reply);

    // Chooses the base address of the game servers (the command line's --server) and logs it
    // once, without credentials, query or fragment.
    static void UseServer(const std::string& baseUrl);
    static std::string AddressForLog(const std::string& url);
    // An address of the game servers: an absolute http(s) address as it is, else the path joined
    // to the base address chosen at start-up.
    static std::string ResolveUrl(const std::string& urlOrPath);

    // Whether the device has a network connection (the app root asks the device by default).
    static void SetReachabilityCheck(std::function<bool()> check);
    static bool IsReachable();

    static const char* ResultCodeName(HttpResultCode code);

private:
    static void GetWithTimeOut(const std::optional<std::string>& url, int32_t timeout, HttpResponseCallback callback);
    static platform::Routine RequestRoutine(std::string url, std::string method, std::optional<std::string> body,
                                            int32_t timeout, HttpResponseCallback callback, const char* area);
};
