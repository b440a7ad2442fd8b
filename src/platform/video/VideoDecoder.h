#pragma once
// Where video frames and sound come from: a decoder of local files, or a stand-in for headless
// runs. After open, the player calls the decoder from its decoding thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Texture;

struct VideoInfo {
    int32_t width = 0;
    int32_t height = 0;
    double length = 0.0;     // seconds
    double frameRate = 0.0;  // frames per second
    uint64_t frameCount = 0;
    uint16_t audioTrackCount = 0;
};

// A video's sound: 16-bit samples interleaved by channel.
struct VideoSound {
    int32_t frequency = 0;
    int32_t channels = 0;
    std::vector<int16_t> samples;
};

class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;

    // Opens the source; on failure answers nullopt and puts the reason into error.
    virtual std::optional<VideoInfo> open(const std::string& url, std::string& error) = 0;
    // Puts the frame shown at `seconds` into target (sized width x height) and answers its index;
    // nullopt with a reason when decoding failed.
    virtual std::optional<int64_t> frameAt(double seconds, Texture& target, std::string& error) = 0;
    virtual void close() = 0;
    // The first audio track decoded whole, cut at maxBytes of samples; nullopt (with a reason
    // when it failed) for a video without sound, or once stopped answers true.
    virtual std::optional<VideoSound> decodeSound(uint64_t /*maxBytes*/, const std::function<bool()>& /*stopped*/,
                                                  std::string& /*error*/) {
        return std::nullopt;
    }
};

}  // namespace platform
