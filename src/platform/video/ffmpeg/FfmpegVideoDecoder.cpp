/*
 * Decodes one local file with FFmpeg, turning its pictures into RGBA pixels and its sound into
 * 16-bit stereo. open sets up the demuxer and codec and measures the video; frameAt then turns a
 * time into a frame index and reaches it by decoding on with decodeNext or by jumping with
 * seekBefore first. These share current_, the index of the last decoded frame or -1 when none is
 * known, and ended_, set once the decoder is drained. decodeSound works on contexts of its own and
 * takes only the path and track count from open. close resets the shared state, so a decoder can
 * be opened again.
 */
#include "platform/video/ffmpeg/FfmpegVideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/Texture.h"

namespace platform {

namespace {

constexpr int64_t kFarJumpFrames = 90;  // further ahead than this, seeking beats decoding
// The step doubles on each further try, so eight tries go back 0, 16, 32 and so on up to 1024
// frames.
constexpr int64_t kSeekBackFrames = 16;  // the first step back when a seek lands past its frame
constexpr double kMaxLengthSeconds = 24.0 * 3600.0;

std::string Describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The local path of an address, or nullopt for any other protocol.
std::optional<std::string> LocalPath(const std::string& url) {
    constexpr std::string_view file = "file://";
    if (url.compare(0, file.size(), file) == 0) return url.substr(file.size());
    if (url.find("://") != std::string::npos) return std::nullopt;
    return url;
}

// The whitelist also covers addresses that a playlist or container names inside itself, so opening
// a local file cannot lead to the network. The dictionary is freed here because FFmpeg leaves the
// entries it did not use in it. On failure avformat_open_input leaves the format null, so callers
// have nothing to release.
int OpenLocal(AVFormatContext** format, const std::string& path) {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int result = avformat_open_input(format, path.c_str(), nullptr, &options);
    av_dict_free(&options);
    return result;
}

// What decoding the sound holds, freed whatever way it ends.
struct SoundDecoding {
    // The null defaults matter: FFmpeg's free functions accept null, so a return at any step
    // releases just what was made until then.
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    ~SoundDecoding() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        swr_free(&resampler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

// The sound is converted to this one format whatever the file holds, so every block can be
// appended to the same vector.
constexpr int kSoundFrequency = 44100;
constexpr int kSoundChannels = 2;

}  // namespace

FfmpegVideoDecoder::~FfmpegVideoDecoder() { close(); }

// Opens the file a second time, so reading the sound does not move the read position of the
// pictures.
std::optional<VideoSound> FfmpegVideoDecoder::decodeSound(uint64_t maxBytes, const std::function<bool()>& stopped, std::string& error) {
    // Leaves error untouched, which tells a video without sound from one whose sound failed.
    if (path_.empty() || info_.audioTrackCount == 0) return std::nullopt;
    SoundDecoding d;
    const auto fail = [&](const std::string& why, int code) -> std::optional<VideoSound> {
        error = why + ": " + Describe(code);
        return std::nullopt;
    };
    int result = OpenLocal(&d.format, path_);
    if (result < 0) return fail("cannot open the sound of " + path_, result);
    if ((result = avformat_find_stream_info(d.format, nullptr)) < 0) return fail("unreadable sound", result);
    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) return fail("no sound stream in " + path_, stream);
    d.codec = avcodec_alloc_context3(decoder);
    if (!d.codec || (result = avcodec_parameters_to_context(d.codec, d.format->streams[stream]->codecpar)) < 0 ||
        (result = avcodec_open2(d.codec, decoder, nullptr)) < 0)
        return fail("cannot decode the sound of " + path_, result);
    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, kSoundChannels);
    result = swr_alloc_set_opts2(&d.resampler, &stereo, AV_SAMPLE_FMT_S16, kSoundFrequency, &d.codec->ch_layout, d.codec->sample_fmt,
                                 d.codec->sample_rate, 0, nullptr);
    if (result < 0 || (result = swr_init(d.resampler)) < 0) return fail("cannot convert the sound of " + path_, result);
    d.frame = av_frame_alloc();
    d.packet = av_packet_alloc();
    if (!d.frame || !d.packet) return fail("out of memory", AVERROR(ENOMEM));

    VideoSound sound{kSoundFrequency, kSoundChannels, {}};
    // A limit of 64 MiB gives 33,554,432 samples, about 380 seconds of stereo.
    const std::size_t maxSamples = maxBytes / sizeof(int16_t);
    // Converts what the frame holds (or, without one, what the resampler still keeps).
    const auto convert = [&](const AVFrame* frame) {
        const int in = frame ? frame->nb_samples : 0;
        // An upper bound per channel that includes what the resampler still holds. The vector
        // grows to that bound and is then cut to what was really made: 1024 samples at 48 kHz
        // become about 941 at 44.1 kHz. A failed conversion counts as 0 and adds nothing.
        const int room = swr_get_out_samples(d.resampler, in);
        if (room <= 0) return;
        const std::size_t at = sound.samples.size();
        sound.samples.resize(at + static_cast<std::size_t>(room) * kSoundChannels);
        auto* out = reinterpret_cast<uint8_t*>(sound.samples.data() + at);
        const int made = swr_convert(d.resampler, &out, room, frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, in);
        sound.samples.resize(at + static_cast<std::size_t>(std::max(made, 0)) * kSoundChannels);
    };
    bool draining = false;
    // Takes frames from the codec until it asks for input, then feeds it one packet; this order
    // keeps its input from filling up.
    while (sound.samples.size() < maxSamples) {
        // Asked on every pass, so a stop waits for one frame or packet at most, not for the whole
        // track.
        if (stopped && stopped()) return std::nullopt;
        result = avcodec_receive_frame(d.codec, d.frame);
        if (result == 0) {
            convert(d.frame);
            continue;
        }
        if (result == AVERROR_EOF) break;
        if (result != AVERROR(EAGAIN)) return fail("sound decoding failed", result);
        // Once drained there is no more input to give, so without this the loop could spin for
        // ever.
        if (draining) break;
        // Any read failure counts as the end of the file, so the sound decoded so far is kept.
        if (av_read_frame(d.format, d.packet) < 0) {
            avcodec_send_packet(d.codec, nullptr);  // the frames still inside the decoder
            draining = true;
            continue;
        }
        if (d.packet->stream_index == stream) avcodec_send_packet(d.codec, d.packet);
        // Each read hands over a reference, also for packets of other streams, which would pile up
        // without this.
        av_packet_unref(d.packet);
    }
    // Rate conversion holds back a few samples that come out only when asked for without input.
    convert(nullptr);
    // The last block can pass the limit. The cut rounds down to whole stereo pairs: a limit of 7
    // samples keeps 6.
    if (sound.samples.size() > maxSamples) sound.samples.resize(maxSamples - maxSamples % kSoundChannels);
    return sound;
}

// May be called at any point, also twice or half way through open, since the free functions accept
// null. They reset the pointers they are given by address; sws_freeContext takes a plain pointer,
// so scaler_ is cleared by hand.
void FfmpegVideoDecoder::close() {
    sws_freeContext(scaler_);
    scaler_ = nullptr;
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
    stream_ = -1;
    current_ = -1;
    ended_ = false;
    path_.clear();
}

std::optional<VideoInfo> FfmpegVideoDecoder::open(const std::string& url, std::string& error) {
    close();
    const auto path = LocalPath(url);
    if (!path || path->empty()) {
        error = "only local video files can be played: " + url;
        return std::nullopt;
    }
    int result = OpenLocal(&format_, *path);
    if (result < 0) {
        error = "cannot open " + *path + ": " + Describe(result);
        return std::nullopt;
    }
    // Closes what was opened so far, so a failed open leaves no half-ready decoder behind.
    const auto fail = [&](const std::string& why) -> std::optional<VideoInfo> {
        error = why;
        close();
        return std::nullopt;
    };
    if ((result = avformat_find_stream_info(format_, nullptr)) < 0) return fail("unreadable video: " + Describe(result));
    const AVCodec* decoder = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream_ < 0 || !decoder) return fail("no video stream in " + *path);
    AVStream* stream = format_->streams[stream_];
    codec_ = avcodec_alloc_context3(decoder);
    if (!codec_ || avcodec_parameters_to_context(codec_, stream->codecpar) < 0 || avcodec_open2(codec_, decoder, nullptr) < 0)
        return fail("cannot decode the video stream of " + *path);
    if (codec_->width <= 0 || codec_->height <= 0 || codec_->width > MaxSide || codec_->height > MaxSide)
        return fail("unsupported picture size in " + *path);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!frame_ || !packet_) return fail("out of memory");

    timeBase_ = av_q2d(stream->time_base);
    // Streams need not start at 0. The start is subtracted when a timestamp becomes an index and
    // added again when seeking, so that the first frame has index 0.
    startTime_ = stream->start_time != AV_NOPTS_VALUE ? static_cast<double>(stream->start_time) * timeBase_ : 0.0;
    const AVRational rate = av_guess_frame_rate(format_, stream, nullptr);
    info_ = VideoInfo{};
    info_.width = codec_->width;
    info_.height = codec_->height;
    // A missing rate or one above 1000 becomes 25, so later divisions by the rate are sound.
    info_.frameRate = rate.num > 0 && rate.den > 0 && av_q2d(rate) <= 1000.0 ? av_q2d(rate) : 25.0;
    // The stream's duration counts in its own time base, the container's in AV_TIME_BASE units.
    // With neither, the length stays 0.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        info_.length = static_cast<double>(stream->duration) * timeBase_;
    else if (format_->duration > 0)
        info_.length = static_cast<double>(format_->duration) / AV_TIME_BASE;
    // A length no real clip has (a broken header) is refused rather than trusted.
    if (!std::isfinite(info_.length) || info_.length < 0.0 || info_.length > kMaxLengthSeconds)
        return fail("unsupported length in " + *path);
    // Many containers state no frame count; then it is estimated: 10 s at 29.97 frames per second
    // gives 299.7, rounded to 300.
    info_.frameCount = stream->nb_frames > 0 ? static_cast<uint64_t>(stream->nb_frames)
                                             : static_cast<uint64_t>(std::llround(info_.length * info_.frameRate));
    for (unsigned i = 0; i < format_->nb_streams; ++i)
        if (format_->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) ++info_.audioTrackCount;
    // Set only once everything has succeeded; decodeSound takes an empty path as nothing open.
    path_ = *path;
    return info_;
}

int64_t FfmpegVideoDecoder::indexOfDecoded() const {
    const int64_t pts = frame_->best_effort_timestamp != AV_NOPTS_VALUE ? frame_->best_effort_timestamp : frame_->pts;
    if (pts == AV_NOPTS_VALUE) return current_ + 1;
    return std::llround((static_cast<double>(pts) * timeBase_ - startTime_) * info_.frameRate);
}

// Answers true with a new frame in frame_ and its index in current_. False with an empty error
// means the stream ended; false with a text means decoding failed.
bool FfmpegVideoDecoder::decodeNext(std::string& error) {
    // Bounded: a stream that never yields a frame ends the search.
    for (int reads = 0; reads < 100000; ++reads) {
        const int received = avcodec_receive_frame(codec_, frame_);
        if (received == 0) {
            current_ = indexOfDecoded();
            return true;
        }
        if (received == AVERROR_EOF) {
            ended_ = true;
            return false;
        }
        if (received != AVERROR(EAGAIN)) {
            error = "video decoding failed: " + Describe(received);
            return false;
        }
        const int read = av_read_frame(format_, packet_);
        if (read < 0) {
            // After the empty packet the codec hands out its remaining frames and then
            // AVERROR_EOF, which ends the loop above.
            avcodec_send_packet(codec_, nullptr);  // drain the frames still inside the decoder
            continue;
        }
        if (packet_->stream_index == stream_) avcodec_send_packet(codec_, packet_);
        av_packet_unref(packet_);
    }
    error = "video stream yields no frames";
    return false;
}

// Frame 50 at 25 frames per second with a start of 0.04 s is 2.04 s, or 183600 in units of
// 1/90000. The backward flag picks a key frame at or before that point, so the caller still has to
// decode forward.
bool FfmpegVideoDecoder::seekBefore(int64_t frameIndex, std::string& error) {
    const double seconds = static_cast<double>(frameIndex) / info_.frameRate + startTime_;
    const auto timestamp = static_cast<int64_t>(seconds / timeBase_);
    const int result = av_seek_frame(format_, stream_, timestamp, AVSEEK_FLAG_BACKWARD);
    if (result < 0) {
        error = "video seek failed: " + Describe(result);
        return false;
    }
    // Drops frames of the old position and ends draining, so the codec takes packets again.
    avcodec_flush_buffers(codec_);
    // The position is unknown until the next frame is decoded.
    current_ = -1;
    ended_ = false;
    return true;
}

std::optional<int64_t> FfmpegVideoDecoder::frameAt(double seconds, Texture& target, std::string& error) {
    if (!codec_) {
        error = "no video open";
        return std::nullopt;
    }
    const int64_t last = info_.frameCount > 0 ? static_cast<int64_t>(info_.frameCount) - 1 : 0;
    const double position = std::isfinite(seconds) ? std::floor(seconds * info_.frameRate + 1e-6) : 0.0;
    const auto wanted = static_cast<int64_t>(std::clamp(position, 0.0, static_cast<double>(last)));
    // The frame decoded last is answered at once, and nothing is written into target.
    if (wanted == current_) return current_;
    error.clear();  // decodeNext leaves it empty when the stream merely ended
    // From frame 10, frame 100 is reached by decoding on, while 101 or 9 needs a seek. A freshly
    // opened stream stands at its start and is decoded from there without one; a stream that ended
    // with no known frame has to seek.
    if ((wanted < current_ || wanted > current_ + kFarJumpFrames || current_ < 0) && (current_ >= 0 || ended_)) {
        // The container finds a key frame by its decoding time; with reordered (B) frames that
        // key frame can show after the asked one. Seek further back until the first frame
        // decoded is not past it, then decode up to it.
        for (int64_t back = 0, attempt = 0; attempt < 8; ++attempt, back = back == 0 ? kSeekBackFrames : back * 2) {
            // For frame 20 the tries start at 20, then 4, then 0.
            const int64_t from = std::max<int64_t>(0, wanted - back);
            if (!seekBefore(from, error)) return std::nullopt;
            if (!decodeNext(error)) {
                if (!error.empty()) return std::nullopt;
                break;
            }
            // At 0 there is nothing earlier to try, so the frame found is accepted even if it lies
            // past the wanted one.
            if (current_ <= wanted || from == 0) break;
        }
    }
    bool decoded = current_ >= 0;
    // Frames build on earlier ones, so those in between are decoded but not converted. Where the
    // stream skips an index, the next one is answered: 6 for a wanted 5 if 4 is followed by 6.
    while (current_ < wanted && !ended_) {
        if (!decodeNext(error)) {
            if (!error.empty()) return std::nullopt;
            break;
        }
        decoded = true;
    }
    if (!decoded) {
        error = "no frame at " + std::to_string(seconds) + " s";
        return std::nullopt;
    }
    convertInto(target);
    return current_;
}

void FfmpegVideoDecoder::convertInto(Texture& target) {
    // Reuses the scaler while sizes and pixel format stay the same and rebuilds it when the stream
    // changes them. The output has the target's size, whatever the frame's.
    scaler_ = sws_getCachedContext(scaler_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format),
                                   target.width(), target.height(), AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) return;
    uint8_t* planes[4] = {target.bytes().data(), nullptr, nullptr, nullptr};
    // Rows are packed at four bytes a pixel, so a width of 640 gives 2560 bytes; the target's
    // buffer must hold that many for each row of its height.
    int strides[4] = {target.width() * 4, 0, 0, 0};
    sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides);
}

}  // namespace platform
