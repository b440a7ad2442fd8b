#pragma once
// A sound ready to play: its name, its length and what the back end keeps for it: the decoded
// samples, or for a streamed clip (music) the file it decodes from while it plays.

#include <memory>
#include <string>

namespace platform {

class SoundClip {
public:
    SoundClip(std::string name, float lengthSeconds, std::shared_ptr<void> backendData = {}, bool streamed = false)
        : name_(std::move(name)), length_(lengthSeconds), backendData_(std::move(backendData)), streamed_(streamed) {}

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool streamed() const { return streamed_; }
    // The back end's decoded data; empty once released.
    const std::shared_ptr<void>& backendData() const { return backendData_; }
    void releaseBackendData() { backendData_.reset(); }

private:
    std::string name_;
    float length_;
    std::shared_ptr<void> backendData_;
    bool streamed_ = false;
};

}  // namespace platform
