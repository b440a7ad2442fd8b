#pragma once
// Decodes a video off the main thread: a thread of its own runs the decoder ahead of the play
// position into a bounded queue of pictures, and decodes the sound once the queue is full. The
// main thread takes the newest picture due and swaps its pixels into the shown texture, so a
// frame costs one swap however many pictures it skipped. When nothing due is decoded yet (a
// start or a seek), the main thread waits for it, a bounded time, so what a frame shows follows
// the play time exactly.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/video/VideoDecoder.h"

namespace platform {

class Texture;

class VideoDecodeWorker {
public:
    // Pictures decoded ahead of the one shown.
    static constexpr std::size_t kQueuedPictures = 4;

    // Starts decoding pictures from the first one; with soundBytes above 0, also the sound, cut
    // at that many bytes. The decoder is opened and is the worker's until it is destroyed.
    VideoDecodeWorker(VideoDecoder& decoder, const VideoInfo& info, uint64_t soundBytes);
    ~VideoDecodeWorker();
    VideoDecodeWorker(const VideoDecodeWorker&) = delete;
    VideoDecodeWorker& operator=(const VideoDecodeWorker&) = delete;

    // Pictures from the one shown at that index on: what was decoded ahead is dropped.
    void SeekTo(int64_t index);
    // Swaps the newest decoded picture at or before the index into the texture (its old pixels
    // go back to the worker) and answers its index; nullopt when none is due. Older pictures are
    // dropped.
    std::optional<int64_t> ShowUpTo(int64_t index, Texture& texture);
    // The decoding failure, once; nullopt while all is well.
    std::optional<std::string> TakeError();
    // The decoded sound, once; nullopt before it is ready and for a video without sound.
    std::optional<VideoSound> TakeSound();

private:
    struct Picture {
        int64_t index = 0;
        std::vector<uint8_t> pixels;
    };
    void Run();
    bool DecodedThrough(int64_t index) const;

    VideoDecoder& decoder_;
    const VideoInfo info_;
    const int64_t last_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Picture> queue_;
    std::vector<std::vector<uint8_t>> spare_;  // pixel buffers to decode into again
    int64_t next_ = 0;           // the next index to decode
    uint64_t generation_ = 0;    // counts seeks: a picture decoded before one is dropped
    uint64_t soundBytes_ = 0;    // 0 once the sound is decoded (or not wanted)
    std::optional<VideoSound> sound_;
    std::optional<std::string> error_;
    bool failed_ = false;
    std::atomic<bool> stop_ = false;  // read without the lock while the sound decodes
    std::thread thread_;
};

}  // namespace platform
