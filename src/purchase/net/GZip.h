#pragma once
// The body codec of the order-server protocols: UTF-8, gzip, Base64, then '+' -> '.',
// '/' -> '{', '=' -> '}'. The same transform as the app host's post-body codec, which it uses.

#include <optional>
#include <string>

namespace brivane::common::iap {

class GZip {
public:
    // The empty text for the empty text.
    static std::string GZipCompressString(const std::string& text);
    // Nothing when the text is not the codec's output (or unpacks past the cap).
    static std::optional<std::string> GZipDecompressString(const std::string& text);
};

}  // namespace brivane::common::iap
