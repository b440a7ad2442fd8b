/*
 * Turns each call to the game servers into a coroutine that sends one platform web request and
 * reports the outcome through a callback. The public calls pass AnsweredAtOnce first, which
 * settles a missing argument or a lost connection before any request is built; the rest go through
 * ResolveUrl to RequestRoutine, which the Http singleton runs. GamePost is a layer over Post that
 * wraps the data with Envelope and puts DecodeReply between the reply and the caller.
 */
#include "app/net/Http.h"

#include <exception>
#include <memory>

#include <fmt/format.h>

#include "app/net/HTTPManager.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "app/util/Util.h"
#include "platform/net/http/WebRequest.h"

namespace {

// A function-local static is built on first use, so the check can be set even during another
// file's static initialisation.
std::function<bool()>& ReachabilityCheck() {
    static std::function<bool()> check;
    return check;
}

// Accepts an empty callback, and stops a std::exception thrown by the callback from unwinding into
// the routine or into the code that made the call.
void Answer(const Http::HttpResponseCallback& callback, Http::HttpResultCode code, const std::string& text,
            const char* area) {
    if (!callback) return;
    try {
        callback(code, text);
    } catch (const std::exception& error) {
        Log::LogError(fmt::format("[Http] {0} callback exception: {1}", area, error.what()));
    }
}

// The results given inside the call: a missing argument, or no network connection.
bool AnsweredAtOnce(bool argumentsGiven, const char* area, const Http::HttpResponseCallback& callback) {
    // Made a string so that the comparison below looks at characters; two const char pointers
    // would be compared by address.
    const std::string call = area;
    if (!argumentsGiven) {
        Answer(callback, Http::HttpResultCode::InternalError,
               call == "post" ? "[Http] post url or data is null!" : "[Http] get url is null!", area);
        return true;
    }
    // Arguments are checked before the network, so a missing url gives InternalError even when
    // offline.
    if (!Http::IsReachable()) {
        Answer(callback, Http::HttpResultCode::NoInternet, "[Http] " + call + " internet unreachable", area);
        return true;
    }
    return false;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

const char* Http::ResultCodeName(HttpResultCode code) {
    switch (code) {
        case HttpResultCode::Success: return "Success";
        case HttpResultCode::Canceled: return "Canceled";
        case HttpResultCode::Failed: return "Failed";
        case HttpResultCode::NoInternet: return "NoInternet";
        case HttpResultCode::InternalError: return "InternalError";
    }
    // Reached by a number cast to the enum that has no enumerator, such as 3.
    return "Unknown";
}

void Http::SetReachabilityCheck(std::function<bool()> check) { ReachabilityCheck() = std::move(check); }

bool Http::IsReachable() {
    if (ReachabilityCheck()) return ReachabilityCheck()();
    return GameApp::App().HasInternetConnection();
}

void Http::UseServer(const std::string& baseUrl) {
    GameApp::SetServerUrl(baseUrl);
    Log::LogInfo("[Http] game servers at " + AddressForLog(baseUrl));
}

std::string Http::AddressForLog(const std::string& url) {
    std::string shown = url.substr(0, url.find_first_of("?#"));
    const auto scheme = shown.find("://");
    const auto hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const auto at = shown.find('@', hostStart);
    // An @ after the first slash belongs to the path and stays. Without a path the slash search
    // gives npos, larger than any position, so the test still holds.
    if (at != std::string::npos && at < shown.find('/', hostStart)) shown.erase(hostStart, at + 1 - hostStart);
    return shown;
}

// Joins with a single slash: base "b/" with "/x" loses one and "b" with "x" gains one, both giving
// "b/x". With no base chosen the path comes back unchanged.
std::string Http::ResolveUrl(const std::string& urlOrPath) {
    if (StartsWith(urlOrPath, "http://") || StartsWith(urlOrPath, "https://")) return urlOrPath;
    const std::string& base = GameApp::ServerUrl();
    if (base.empty()) return urlOrPath;
    const bool baseSlash = base.back() == '/';
    const bool pathSlash = !urlOrPath.empty() && urlOrPath.front() == '/';
    if (baseSlash && pathSlash) return base + urlOrPath.substr(1);
    if (!baseSlash && !pathSlash) return base + "/" + urlOrPath;
    return base + urlOrPath;
}

std::string Http::Envelope(const std::string& data) {
    // The encoded text is inserted without JSON escaping, so the encoder's output must hold no
    // quotes or backslashes.
    return "{\"payload\":\"" + Util::GZipCompressString(data) + "\"}";
}

std::pair<Http::HttpResultCode, std::string> Http::DecodeReply(const std::string& reply) {
    std::string unquoted;
    unquoted.reserve(reply.size());
    // Quotes go wherever they stand, so a reply sent as a JSON string decodes like a bare one.
    for (char c : reply)
        if (c != '"') unquoted.push_back(c);
    std::optional<std::string> decoded = Util::TryGZipDecompressString(unquoted);
    if (!decoded) return {HttpResultCode::Failed, std::string()};
    return {HttpResultCode::Success, std::move(*decoded)};
}

void Http::GamePost(const std::optional<std::string>& url, const std::optional<std::string>& data, int32_t timeout,
                    HttpResponseCallback callback) {
    // Must come before *data is read below. Post repeats the check, and an answer it gives then
    // passes through the lambda.
    if (AnsweredAtOnce(url && data, "post", callback)) return;
    Post(url, Envelope(*data), timeout, [callback](HttpResultCode code, const std::string& text) {
        // A failure carries an error message rather than an encoded reply, so it skips the
        // decoding.
        if (code != HttpResultCode::Success) {
            Answer(callback, code, text, "post");
            return;
        }
        const auto [decodedCode, decoded] = DecodeReply(text);
        Answer(callback, decodedCode, decoded, "post");
    });
}

void Http::Post(const std::optional<std::string>& url, const std::optional<std::string>& data, int32_t timeout,
                HttpResponseCallback callback) {
    if (AnsweredAtOnce(url && data, "post", callback)) return;
    if (Http* host = Instance())
        host->StartRoutine(RequestRoutine(ResolveUrl(*url), "POST", *data, timeout, std::move(callback), "post"));
}

void Http::Get(const std::optional<std::string>& url, HttpResponseCallback callback) {
    GetWithTimeOut(url, GetTimeOut, std::move(callback));
}

void Http::GetFile(const std::optional<std::string>& url, HttpResponseCallback callback) {
    GetWithTimeOut(url, GetFileTimeOut, std::move(callback));
}

void Http::GetWithTimeOut(const std::optional<std::string>& url, int32_t timeout, HttpResponseCallback callback) {
    if (AnsweredAtOnce(url.has_value(), "get", callback)) return;
    if (Http* host = Instance())
        host->StartRoutine(RequestRoutine(ResolveUrl(*url), "GET", std::nullopt, timeout, std::move(callback), "get"));
}

// The strings and the callback are taken by value because the coroutine frame outlives the
// caller's arguments; area is kept as a bare pointer, so it must be a literal or live as long.
platform::Routine Http::RequestRoutine(std::string url, std::string method, std::optional<std::string> body,
                                       int32_t timeout, HttpResponseCallback callback, const char* area) {
    auto request = std::make_shared<platform::WebRequest>(HTTPManager::Pool(), url, method);
    // An empty text still counts as a body; only nullopt, which GET passes, leaves the body and
    // content type unset.
    if (body) {
        request->SetBody(platform::Bytes(body->begin(), body->end()));
        request->SetRequestHeader("Content-Type", "application/json");
    }
    request->SetTimeoutSeconds(timeout);
    request->Send();
    // The frame holds the request; the wait only looks at it.
    const platform::WebRequest* pending = request.get();
    co_await platform::WaitUntil{[pending] { return pending->isDone(); }};
    if (request->result() == platform::WebRequestResult::Success) {
        Answer(callback, HttpResultCode::Success, platform::asText(request->body()), area);
    } else {
        Answer(callback, HttpResultCode::Failed, request->error(), area);
        // The missing body marks a GET here; a failed post is reported through its callback alone.
        if (!body) Log::LogError("[Http] get response error: " + request->error());
    }
}
