#pragma once
// Where video frames come from: a decoder of local files, or a stand-in for headless runs.

#include <cstdint>
#include <optional>
#include <string>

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

class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;

    // Opens the source; on failure answers nullopt and puts the reason into error.
    virtual std::optional<VideoInfo> open(const std::string& url, std::string& error) = 0;
    // Puts the frame shown at `seconds` into target (sized width x height) and answers its index;
    // nullopt with a reason when decoding failed.
    virtual std::optional<int64_t> frameAt(double seconds, Texture& target, std::string& error) = 0;
    virtual void close() = 0;
};

}  // namespace platform
