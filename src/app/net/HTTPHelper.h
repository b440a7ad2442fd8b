#pragma once
// Static shorthands over the request framework: logged-only GET and POST, a game post whose reply
// is dropped, HEAD, a download to a file, and byte counts as short text.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class HTTPRequest;
class HTTPResponse;

class HTTPHelper {
public:
    static constexpr std::array<const char*, 6> SizeSymbols = {"B", "K", "M", "GB", "TB", "PB"};

    static std::shared_ptr<HTTPRequest> GenericGet(const std::string& url);
    static std::shared_ptr<HTTPRequest> GenericPost(const std::string& url, const std::string& body);
    // Nothing happens (and null comes back) when url or data is null or empty.
    static std::shared_ptr<HTTPRequest> Post(const std::optional<std::string>& url, const std::optional<std::string>& data);
    static std::shared_ptr<HTTPRequest> Head(const std::string& url,
                                             std::function<void(const std::shared_ptr<HTTPResponse>&)> onResponse);
    static std::shared_ptr<HTTPRequest> Download(const std::string& remoteUrl, const std::string& targetPath);
    static std::string HumanReadableFilesize(double size, bool appendSizeSymbol);
};
