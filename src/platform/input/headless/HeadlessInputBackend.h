#pragma once

#include "platform/input/InputBackend.h"

#include <cstdint>
#include <vector>

namespace platform {

// Input for tests and headless runs: events queued here are delivered at the next Input::step,
// in the order they were queued. Positions are screen pixels from the bottom-left corner.
class HeadlessInputBackend : public InputBackend {
public:
    explicit HeadlessInputBackend(int32_t width = 1280, int32_t height = 720);

    void queue(InputEvent event);
    void touchDown(int32_t finger, Vector2 position);
    void touchMove(int32_t finger, Vector2 position);
    void touchUp(int32_t finger, Vector2 position);
    void touchCancel(int32_t finger, Vector2 position);
    void mouseMove(Vector2 position);
    void mouseDown(MouseButton button, Vector2 position);
    void mouseUp(MouseButton button, Vector2 position);
    void wheel(float notches);
    void keyDown(Key key);
    void keyUp(Key key);
    void typeText(const std::string& text);
    void requestQuit();

    // Resizes the screen; the safe area follows unless set afterwards.
    void setScreenSize(int32_t width, int32_t height);
    void setSafeArea(Rect area);
    void setDpi(float dpi) { screen_.dpi = dpi; }

    void collect(std::vector<InputEvent>& events) override;
    ScreenInfo screen() const override { return screen_; }

private:
    void queueAt(InputEvent::Type type, Vector2 position, int32_t finger = 0, MouseButton button = MouseButton::Left);
    void queueKey(InputEvent::Type type, Key key);

    std::vector<InputEvent> pending_;
    ScreenInfo screen_;
};

}  // namespace platform
