/*
 * Encodes a clip frame by frame through FFmpeg and writes it to a file. WriteClip opens the
 * container and its encoders, writes the header, sends each picture with its share of silence,
 * flushes the encoders and closes with the trailer; that order is what the library requires.
 * GreyOf and RgbOf give the tests the values to expect, and a failed step checked by Check ends in
 * an exception.
 */
#pragma once
// Writes the short test videos at test time with the same libraries that decode them: an AVI
// of losslessly coded frames whose grey level tells the frame index (index * 8, wrapping at 256),
// with or without a silent audio track.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace videotest {

// Tests fill this by position, so the order of the fields matters. Width and height should be
// even, because the colour planes have half the size each way.
struct ClipShape {
    int width = 32;
    int height = 24;
    int frameRate = 10;
    int frames = 20;
    bool withAudio = false;
    // MPEG-4 with a key frame every 12 frames and two B-frames between references, in a
    // MP4 file (frames decode out of their shown order); otherwise lossless intra frames.
    bool withBFrames = false;
};

// The level repeats every 32 frames: frame 31 gives 248 and frame 32 gives 0 again.
inline int GreyOf(int64_t frame) { return static_cast<int>((frame * 8) % 256); }
// What a video level becomes in RGB (video levels run from 16 to 235).
inline int RgbOf(int level) { return std::clamp((level - 16) * 255 / 219, 0, 255); }

inline void Check(int result, const char* what) {
    // FFmpeg reports errors as negative numbers; zero and positive results are successes.
    if (result < 0) throw std::runtime_error(std::string("test clip: ") + what + " failed");
}

inline void WriteClip(const std::filesystem::path& file, const ClipShape& shape) {
    AVFormatContext* format = nullptr;
    // The container is chosen by name here, not by the file's extension.
    Check(avformat_alloc_output_context2(&format, nullptr, shape.withBFrames ? "mp4" : "avi", file.c_str()), "output");
    const AVCodec* videoCodec = avcodec_find_encoder(shape.withBFrames ? AV_CODEC_ID_MPEG4 : AV_CODEC_ID_FFV1);
    if (!videoCodec) throw std::runtime_error("test clip: no video encoder");
    AVStream* videoStream = avformat_new_stream(format, nullptr);
    AVCodecContext* video = avcodec_alloc_context3(videoCodec);
    video->width = shape.width;
    video->height = shape.height;
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame, so a frame's index can serve directly as its timestamp.
    video->time_base = AVRational{1, shape.frameRate};
    video->framerate = AVRational{shape.frameRate, 1};
    video->gop_size = 1;
    if (shape.withBFrames) {
        video->gop_size = 12;
        video->max_b_frames = 2;
        // Asks for a fixed quantiser, here 2, which is fine enough to keep the grey levels close
        // after lossy coding.
        video->flags |= AV_CODEC_FLAG_QSCALE;
        video->global_quality = FF_QP2LAMBDA * 2;
    }
    Check(avcodec_open2(video, videoCodec, nullptr), "video encoder");
    // Copied after the encoder is opened, since opening can fill in data that the container needs.
    Check(avcodec_parameters_from_context(videoStream->codecpar, video), "video parameters");
    videoStream->time_base = video->time_base;

    AVCodecContext* audio = nullptr;
    AVStream* audioStream = nullptr;
    if (shape.withAudio) {
        const AVCodec* audioCodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        audioStream = avformat_new_stream(format, nullptr);
        audio = avcodec_alloc_context3(audioCodec);
        audio->sample_fmt = AV_SAMPLE_FMT_S16;
        audio->sample_rate = 8000;
        av_channel_layout_default(&audio->ch_layout, 1);
        audio->time_base = AVRational{1, 8000};
        Check(avcodec_open2(audio, audioCodec, nullptr), "audio encoder");
        Check(avcodec_parameters_from_context(audioStream->codecpar, audio), "audio parameters");
        audioStream->time_base = audio->time_base;
    }

    Check(avio_open(&format->pb, file.c_str(), AVIO_FLAG_WRITE), "file");
    Check(avformat_write_header(format, nullptr), "header");
    AVPacket* packet = av_packet_alloc();
    // Takes out whatever packets are ready, which may be none while the encoder holds frames back
    // for B-frames. Timestamps are converted because writing the header may change the stream's
    // time base. The write takes over the packet's data and leaves the packet empty for the next
    // round.
    const auto drain = [&](AVCodecContext* codec, AVStream* stream) {
        while (avcodec_receive_packet(codec, packet) == 0) {
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            Check(av_interleaved_write_frame(format, packet), "write");
        }
    };
    AVFrame* frame = av_frame_alloc();
    frame->format = video->pix_fmt;
    frame->width = shape.width;
    frame->height = shape.height;
    // The format and size must be set before this, as they determine the buffer.
    Check(av_frame_get_buffer(frame, 0), "frame");
    AVFrame* sound = nullptr;
    // 8000 / 10 = 800 samples for each picture. A frame rate that divides 8000 keeps sound and
    // picture equally long.
    const int samplesPerFrame = 8000 / shape.frameRate;
    if (audio) {
        sound = av_frame_alloc();
        sound->format = audio->sample_fmt;
        sound->nb_samples = samplesPerFrame;
        sound->sample_rate = audio->sample_rate;
        av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
        Check(av_frame_get_buffer(sound, 0), "sound");
    }
    for (int i = 0; i < shape.frames; ++i) {
        // The encoder may still refer to the previous picture's buffer; this makes a copy in that
        // case, so that filling the frame does not alter it.
        Check(av_frame_make_writable(frame), "writable");
        // Rows are linesize bytes apart, which can be more than the width.
        for (int y = 0; y < shape.height; ++y) std::memset(frame->data[0] + y * frame->linesize[0], GreyOf(i), shape.width);
        // 128 is the neutral value of both colour planes, which leaves a pure grey.
        for (int plane = 1; plane < 3; ++plane)
            for (int y = 0; y < shape.height / 2; ++y) std::memset(frame->data[plane] + y * frame->linesize[plane], 128, shape.width / 2);
        frame->pts = i;
        Check(avcodec_send_frame(video, frame), "encode");
        drain(video, videoStream);
        if (audio) {
            Check(av_frame_make_writable(sound), "writable sound");
            // Two bytes for each 16-bit mono sample.
            std::memset(sound->data[0], 0, static_cast<std::size_t>(samplesPerFrame) * 2);
            // Audio time is counted in samples: picture 3 starts at 2400.
            sound->pts = static_cast<int64_t>(i) * samplesPerFrame;
            Check(avcodec_send_frame(audio, sound), "encode sound");
            drain(audio, audioStream);
        }
    }
    // A null frame tells the encoder that no more follow, and the drain then collects the frames
    // still held back.
    avcodec_send_frame(video, nullptr);
    drain(video, videoStream);
    if (audio) {
        avcodec_send_frame(audio, nullptr);
        drain(audio, audioStream);
    }
    // Completes the file, so it comes after the last packet and before the file is closed.
    Check(av_write_trailer(format), "trailer");
    av_frame_free(&frame);
    // Without audio this and the audio encoder are null, which the free functions accept.
    av_frame_free(&sound);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    // The file handle belongs to the format context, so it is closed before the context is freed.
    avio_closep(&format->pb);
    avformat_free_context(format);
}

}  // namespace videotest
