#pragma once

#include "platform/input/InputBackend.h"

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

class Engine;

// The input state of one frame, built at the start of the frame from the back end's events.
// A press and a release of the same finger, button or key within one frame are spread over two
// frames (down in this one, up in the next), so no tap is lost between two reads.
// With mouse touch simulation on (the desktop default), the left button is touch 0.
class Input {
public:
    explicit Input(std::unique_ptr<InputBackend> backend);

    // Adds the input to the engine as a service and steps it in the input phase, first in
    // every frame.
    static Input* Install(Engine& engine, std::unique_ptr<InputBackend> backend);
    static Input* Of(const Engine& engine);

    // Called once at the start of every frame.
    void step();

    // Touches of this frame, in the order the fingers went down; ended and cancelled touches
    // are reported in the frame they end.
    int32_t touchCount() const { return static_cast<int32_t>(touches_.size()); }
    // Throws std::out_of_range for an index outside 0..touchCount()-1.
    const Touch& getTouch(int32_t index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    // With multi-touch off only the first finger on the screen is reported.
    bool multiTouchEnabled() const { return multiTouchEnabled_; }
    void setMultiTouchEnabled(bool enabled) { multiTouchEnabled_ = enabled; }
    bool simulateTouchWithMouse() const { return simulateTouchWithMouse_; }
    void setSimulateTouchWithMouse(bool enabled) { simulateTouchWithMouse_ = enabled; }

    Vector2 mousePosition() const { return mousePosition_; }
    // Wheel notches this frame.
    Vector2 mouseScrollDelta() const { return wheel_; }
    // The "Mouse ScrollWheel" axis: a tenth per notch, positive away from the user.
    float mouseScrollWheel() const { return wheel_.y * 0.1f; }
    bool getMouseButton(MouseButton button) const { return buttons_[index(button)].held; }
    bool getMouseButtonDown(MouseButton button) const { return buttons_[index(button)].down; }
    bool getMouseButtonUp(MouseButton button) const { return buttons_[index(button)].up; }

    bool getKey(Key key) const { return keys_[index(key)].held; }
    bool getKeyDown(Key key) const { return keys_[index(key)].down; }
    bool getKeyUp(Key key) const { return keys_[index(key)].up; }
    // Any key or mouse button held / pressed in this frame.
    bool anyKey() const;
    bool anyKeyDown() const;
    // Text typed in this frame (UTF-8).
    const std::string& inputString() const { return inputString_; }

    const ScreenInfo& screen() const { return screen_; }
    int32_t screenWidth() const { return screen_.width; }
    int32_t screenHeight() const { return screen_.height; }
    Rect safeArea() const { return screen_.safeArea; }

    // The window was asked to close.
    bool quitRequested() const { return quitRequested_; }
    int64_t frameCount() const { return frames_; }
    InputBackend& backend() { return *backend_; }

private:
    struct Switch {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    // Whether an event was applied now or must wait for the next frame.
    enum class Outcome { Applied, Deferred };

    static size_t index(MouseButton button) { return static_cast<size_t>(button); }
    static size_t index(Key key) { return static_cast<size_t>(key); }

    void startFrame();
    Outcome apply(const InputEvent& event);
    Outcome press(Switch& target);
    Outcome release(Switch& target);
    Outcome touchDown(int32_t finger, Vector2 position);
    Outcome touchMove(int32_t finger, Vector2 position);
    Outcome touchEnd(int32_t finger, Vector2 position, TouchPhase phase);
    Touch* findTouch(int32_t finger);

    std::unique_ptr<InputBackend> backend_;
    std::vector<InputEvent> deferred_;
    std::vector<Touch> touches_;
    std::set<int32_t> ignoredFingers_;  // fingers refused while multi-touch is off
    std::array<Switch, MouseButtonCount> buttons_{};
    std::array<Switch, KeyCount> keys_{};
    Vector2 mousePosition_;
    Vector2 wheel_;
    std::string inputString_;
    ScreenInfo screen_;
    bool multiTouchEnabled_ = true;
    bool simulateTouchWithMouse_ = true;
    bool quitRequested_ = false;
    int64_t frames_ = 0;
};

}  // namespace platform
