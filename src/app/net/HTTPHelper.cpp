/*
 * Builds HTTPRequest objects for common calls and starts them through Send, which passes them to
 * HTTPManager. The pointer that comes back may belong to a request that is still queued, and it is
 * null when the manager is not set up. Each request built here carries a callback that logs its
 * failure or abort through LogOutcome.
 */
#include "app/net/HTTPHelper.h"

#include <cmath>

#include <fmt/format.h>

#include "app/net/HTTPRequest.h"
#include "app/net/Http.h"
#include "app/root/Log.h"

namespace {

// Logs how a request ended; the body of a failure is not logged (it may carry personal data).
void LogOutcome(const std::shared_ptr<HTTPRequest>& request, const std::shared_ptr<HTTPResponse>& response,
                bool download) {
    // Tested first because Abort clears the response: the null check below would otherwise end the
    // function without a log line.
    if (request->State == HTTPRequestStates::Aborted) {
        Log::LogWarning("[HTTP] Request Aborted!");
        return;
    }
    if (!response || response->IsSuccess) return;
    if (download)
        Log::LogWarning(fmt::format("[HTTP] Request downloaded Successfully, but there has an error. Status Code: {0}",
                                    response->ResponseCode()));
    else
        Log::LogWarning(fmt::format("[HTTP] Request finished Successfully, but there has an error. Status Code: {0}-{1}",
                                    response->ResponseCode(), response->Message.value_or("")));
}

// No body and an empty body differ: StartOrdinary sets nothing for nullopt, but sets an empty body
// for an empty text.
std::shared_ptr<HTTPRequest> LoggedRequest(const std::string& url, HTTPMethods method, std::optional<std::string> body) {
    auto request = std::make_shared<HTTPRequest>(
        url, method, std::move(body), std::string(),
        [](const std::shared_ptr<HTTPRequest>& r, const std::shared_ptr<HTTPResponse>& response) { LogOutcome(r, response, false); });
    return request;
}

}  // namespace

std::shared_ptr<HTTPRequest> HTTPHelper::GenericGet(const std::string& url) {
    return LoggedRequest(url, HTTPMethods::Get, std::nullopt)->Send();
}

std::shared_ptr<HTTPRequest> HTTPHelper::GenericPost(const std::string& url, const std::string& body) {
    return LoggedRequest(url, HTTPMethods::Post, body)->Send();
}

std::shared_ptr<HTTPRequest> HTTPHelper::Post(const std::optional<std::string>& url, const std::optional<std::string>& data) {
    if (!url || url->empty() || !data || data->empty()) return nullptr;
    auto request = std::make_shared<HTTPRequest>(
        *url, HTTPMethods::Post, Http::Envelope(*data), std::string(),
        [](const std::shared_ptr<HTTPRequest>& r, const std::shared_ptr<HTTPResponse>& response) {
            LogOutcome(r, response, false);
            if (response && response->IsSuccess) Http::DecodeReply(response->DataAsText().value_or(""));
        });
    request->SetRequestHeader("Content-Type", "application/json");
    request->TimeOut = 30;
    return request->Send();
}

std::shared_ptr<HTTPRequest> HTTPHelper::Head(const std::string& url,
                                              std::function<void(const std::shared_ptr<HTTPResponse>&)> onResponse) {
    auto request = std::make_shared<HTTPRequest>(
        url, HTTPMethods::Head,
        [onResponse](const std::shared_ptr<HTTPRequest>& r, const std::shared_ptr<HTTPResponse>& response) {
            LogOutcome(r, response, false);
            // The response is null after an abort, so onResponse must check it.
            if (onResponse) onResponse(response);
        });
    // Asks for the uncompressed form, so that a Content-Length in the reply gives the real size.
    request->SetRequestHeader("Accept-Encoding", "identity");
    return request->Send();
}

std::shared_ptr<HTTPRequest> HTTPHelper::Download(const std::string& remoteUrl, const std::string& targetPath) {
    auto request = std::make_shared<HTTPRequest>(
        remoteUrl, targetPath,
        [](const std::shared_ptr<HTTPRequest>& r, const std::shared_ptr<HTTPResponse>& response) { LogOutcome(r, response, true); });
    // HandleProgress reads this member at each poll, so a caller may replace the empty function on
    // the returned request.
    request->OnProgress = [](const std::shared_ptr<HTTPRequest>&, float, uint64_t) {};
    return request->Send();
}

// Divides by 1024 until the value is below 1024; the number of steps picks the unit. 1536 becomes
// 1.5 after one step and rounds to 2 (K), while 1572864 becomes 1.5 after two steps and keeps its
// decimals (M).
std::string HTTPHelper::HumanReadableFilesize(double size, bool appendSizeSymbol) {
    std::size_t i = 0;
    while (size >= 1024.0) {
        size *= 1.0 / 1024.0;
        ++i;
    }
    const double scale = i >= 2 ? 100.0 : 1.0;
    const double rounded = std::nearbyint(size * scale) / scale;  // the default rounding mode rounds half to even
    // From 1024 PB on, i is past the table's end and the number gets no unit.
    const char* symbol = appendSizeSymbol && i < SizeSymbols.size() ? SizeSymbols[i] : "";
    return fmt::format("{0}{1}", rounded, symbol);
}
