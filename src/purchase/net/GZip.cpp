/*
 * Hands text to the shared Util codec and returns its result unchanged, except that empty text
 * never reaches the compressor.
 */
#include "purchase/net/GZip.h"

#include "app/util/Util.h"

namespace brivane::common::iap {

std::string GZip::GZipCompressString(const std::string& text) {
    if (text.empty()) return {};
    return Util::GZipCompressString(text);
}

std::optional<std::string> GZip::GZipDecompressString(const std::string& text) {
    return Util::TryGZipDecompressString(text);
}

}  // namespace brivane::common::iap
