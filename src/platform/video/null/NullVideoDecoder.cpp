/*
 * Answers open and frame requests from the pretended video alone and never looks at the url.
 */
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
    // With nothing pretended, last and rate are both 0, so the answer is frame 0. For 10 frames at
    // 5 per second, 3.0 seconds gives 15, clamped to 9.
    const auto last = static_cast<int64_t>(pretended_ && pretended_->frameCount > 0 ? pretended_->frameCount - 1 : 0);
    const double rate = pretended_ ? pretended_->frameRate : 0.0;
    return std::clamp(static_cast<int64_t>(std::floor(seconds * rate)), int64_t{0}, last);
}

}  // namespace platform
