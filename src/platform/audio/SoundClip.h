#pragma once
// A decoded sound ready to play: its name, its length and what the back end keeps for it.

#include <memory>
#include <string>

namespace platform {

class SoundClip {
public:
    SoundClip(std::string name, float lengthSeconds, std::shared_ptr<void> backendData = {})
        : name_(std::move(name)), length_(lengthSeconds), backendData_(std::move(backendData)) {}

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    // The back end's decoded data; empty once released.
    const std::shared_ptr<void>& backendData() const { return backendData_; }
    void releaseBackendData() { backendData_.reset(); }

private:
    std::string name_;
    float length_;
    std::shared_ptr<void> backendData_;
};

}  // namespace platform
