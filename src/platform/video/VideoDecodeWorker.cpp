/*
 * Decodes a video's pictures ahead of time on a thread of its own and hands them over through a
 * short queue. Run fills queue_ up to kQueuedPictures and ShowUpTo empties it, while pixel buffers
 * circulate between the queue, the shown texture and spare_. mutex_ guards this shared state and
 * changed_ wakes either side; the decoding itself runs unlocked. The sound is decoded on the same
 * thread, when no picture is wanted.
 */
#include "platform/video/VideoDecodeWorker.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/render/Texture.h"

namespace platform {

namespace {

// The longest the main thread waits for a picture that is due: a decoder this slow has stalled.
constexpr auto kLongestWait = std::chrono::seconds(5);

}  // namespace

// Run can start before the constructor returns, so thread_ has to be initialized after the members
// Run uses. Without an audio track the byte count becomes 0, which keeps Run from decoding sound.
VideoDecodeWorker::VideoDecodeWorker(VideoDecoder& decoder, const VideoInfo& info, uint64_t soundBytes)
    : decoder_(decoder),
      info_(info),
      last_(info.frameCount > 0 ? static_cast<int64_t>(info.frameCount) - 1 : 0),
      soundBytes_(info.audioTrackCount > 0 ? soundBytes : 0),
      thread_([this] { Run(); }) {}

VideoDecodeWorker::~VideoDecodeWorker() {
    {
        // Setting the flag under the lock keeps the worker from missing the wake-up between
        // testing its condition and going to sleep.
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();  // the sound's decoding stops at its next packet
}

void VideoDecodeWorker::SeekTo(int64_t index) {
    {
        const std::lock_guard lock(mutex_);
        for (Picture& picture : queue_) spare_.push_back(std::move(picture.pixels));
        queue_.clear();
        next_ = std::clamp<int64_t>(index, 0, last_);
        // Lets Run recognize a picture whose decoding began before the seek and discard it.
        ++generation_;
    }
    changed_.notify_all();
}

// Call with mutex_ held. It is also true when a failure or the end means that no further picture
// will come, so ShowUpTo does not wait in vain.
bool VideoDecodeWorker::DecodedThrough(int64_t index) const { return failed_ || next_ > index || next_ > last_; }

std::optional<int64_t> VideoDecodeWorker::ShowUpTo(int64_t index, Texture& texture) {
    std::unique_lock lock(mutex_);
    std::optional<Picture> due;
    const auto takeDue = [&] {
        // Keeps only the newest due picture: with 3, 4 and 5 queued and index 4, the buffer of 3
        // becomes spare, 4 is shown and 5 stays.
        while (!queue_.empty() && queue_.front().index <= index) {
            if (due) spare_.push_back(std::move(due->pixels));
            due = std::move(queue_.front());
            queue_.pop_front();
        }
    };
    takeDue();
    // Waits until the picture at the index is decoded (taking what comes meanwhile, which makes
    // room for it), unless the decoder has stalled.
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    while (!DecodedThrough(index)) {
        // Taking pictures made room, so a worker asleep on a full queue must be woken before this
        // thread waits.
        changed_.notify_all();
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) break;
        takeDue();
    }
    takeDue();
    if (!due) return std::nullopt;
    // Swapped rather than copied; the texture's previous pixels become a spare buffer.
    std::swap(texture.bytes(), due->pixels);
    spare_.push_back(std::move(due->pixels));
    lock.unlock();
    changed_.notify_all();
    return due->index;
}

std::optional<std::string> VideoDecodeWorker::TakeError() {
    const std::lock_guard lock(mutex_);
    return std::exchange(error_, std::nullopt);
}

std::optional<VideoSound> VideoDecodeWorker::TakeSound() {
    const std::lock_guard lock(mutex_);
    return std::exchange(sound_, std::nullopt);
}

void VideoDecodeWorker::Run() {
    Texture scratch("video:decoding", info_.width, info_.height);
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [&] { return stop_ || (!failed_ && queue_.size() < kQueuedPictures && next_ <= last_) || soundBytes_ > 0; });
        if (stop_) return;
        if (!failed_ && queue_.size() < kQueuedPictures && next_ <= last_) {
            const int64_t wanted = next_;
            const uint64_t generation = generation_;
            if (scratch.bytes().empty()) {
                if (!spare_.empty()) {
                    scratch.bytes() = std::move(spare_.back());
                    spare_.pop_back();
                }
                // Four bytes per pixel, so 640 by 360 needs 921600; a spare buffer may have
                // another size.
                scratch.bytes().resize(static_cast<std::size_t>(info_.width) * static_cast<std::size_t>(info_.height) * 4);
            }
            lock.unlock();
            std::string error;
            // Picture 45 at a rate of 30 is asked for at 1.5.
            const auto shown = decoder_.frameAt(info_.frameRate > 0.0 ? static_cast<double>(wanted) / info_.frameRate : 0.0, scratch, error);
            lock.lock();
            if (generation != generation_) continue;  // a seek came meanwhile
            if (!shown) {
                failed_ = true;
                error_ = error;
            } else {
                queue_.push_back({*shown, std::move(scratch.bytes())});
                // A moved-from buffer is not sure to be empty, and the test before the next decode
                // relies on that.
                scratch.bytes().clear();
                // A stream that ends early answers its last frame again: decoding is done.
                next_ = *shown >= wanted ? *shown + 1 : last_ + 1;
            }
            changed_.notify_all();
            continue;
        }
        // The pictures are ahead: the sound now, once.
        const uint64_t bytes = std::exchange(soundBytes_, 0);
        lock.unlock();
        std::string error;
        // This runs without the mutex, so stop_ is read atomically. No pictures are decoded
        // meanwhile, but queued ones can still be shown.
        auto sound = decoder_.decodeSound(bytes, [this] { return stop_.load(std::memory_order_relaxed); }, error);
        lock.lock();
        sound_ = std::move(sound);
        if (!sound_ && !error.empty()) error_ = error;
    }
}

}  // namespace platform
