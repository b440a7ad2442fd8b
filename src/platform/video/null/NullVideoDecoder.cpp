#include "platform/video/null/NullVideoDecoder.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Texture.h"

namespace platform {

std::optional<VideoInfo> NullVideoDecoder::open(const std::string&, std::string& error) {
    ++opens;
    if (!pretended_) error = "no video decoder";
    return pretended_;
}

std::optional<int64_t> NullVideoDecoder::frameAt(double seconds, Texture& target, std::string&) {
    ++frames;
    target.fill(Color{0.5f, 0.5f, 0.5f, 1.0f});
    const auto last = static_cast<int64_t>(pretended_ && pretended_->frameCount > 0 ? pretended_->frameCount - 1 : 0);
    const double rate = pretended_ ? pretended_->frameRate : 0.0;
    const double position = std::isfinite(seconds) ? std::floor(seconds * rate) : 0.0;
    return static_cast<int64_t>(std::clamp(position, 0.0, static_cast<double>(last)));
}

}  // namespace platform
