#pragma once
// The decoder on the FFmpeg libraries: local files only (a "file://" address or a path; no
// network protocol is allowed), the best video stream, frames scaled to RGBA. Frames are found
// by decoding forward from the last one, or from the key frame before a backward or far jump.
// The sound is read through a second opening of the same file, as 16-bit stereo at 44.1 kHz.

#include "platform/video/VideoDecoder.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace platform {

class FfmpegVideoDecoder final : public VideoDecoder {
public:
    // Larger pictures are refused.
    static constexpr int32_t MaxSide = 8192;

    FfmpegVideoDecoder() = default;
    ~FfmpegVideoDecoder() override;
    FfmpegVideoDecoder(const FfmpegVideoDecoder&) = delete;
    FfmpegVideoDecoder& operator=(const FfmpegVideoDecoder&) = delete;

    std::optional<VideoInfo> open(const std::string& url, std::string& error) override;
    std::optional<int64_t> frameAt(double seconds, Texture& target, std::string& error) override;
    void close() override;
    std::optional<VideoSound> decodeSound(uint64_t maxBytes, const std::function<bool()>& stopped, std::string& error) override;

private:
    // Decodes the next frame into frame_; false at the end of the stream or on failure.
    bool decodeNext(std::string& error);
    bool seekBefore(int64_t frameIndex, std::string& error);
    int64_t indexOfDecoded() const;
    void convertInto(Texture& target);

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    int stream_ = -1;
    double timeBase_ = 0.0;
    double startTime_ = 0.0;
    VideoInfo info_;
    std::string path_;
    int64_t current_ = -1;  // index of the frame in frame_
    bool ended_ = false;
};

}  // namespace platform
