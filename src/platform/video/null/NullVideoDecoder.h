#pragma once
// The decoder of runs without video support: it opens what it was told to pretend (a size,
// length and frame rate; by default nothing, which fails), paints frames a flat grey and
// counts the calls.

#include "platform/video/VideoDecoder.h"

namespace platform {

class NullVideoDecoder final : public VideoDecoder {
public:
    NullVideoDecoder() = default;
    explicit NullVideoDecoder(VideoInfo pretended) : pretended_(pretended) {}

    std::optional<VideoInfo> open(const std::string& url, std::string& error) override;
    std::optional<int64_t> frameAt(double seconds, Texture& target, std::string& error) override;
    void close() override { ++closes; }

    int opens = 0;
    int frames = 0;
    int closes = 0;

private:
    std::optional<VideoInfo> pretended_;
};

}  // namespace platform
