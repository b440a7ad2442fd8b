/*
 * Builds input events from plain calls and holds them in pending_ until collect hands them over.
 * Each helper fills one InputEvent and passes it through queue, so the list keeps call order
 * across touches, mouse, keys and text. The screen state is kept apart from that list: changing it
 * queues no event and shows at the next call to screen().
 */
#include "platform/input/headless/HeadlessInputBackend.h"

#include <stdexcept>

namespace platform {

HeadlessInputBackend::HeadlessInputBackend(int32_t width, int32_t height) {
    setScreenSize(width, height);
}

void HeadlessInputBackend::queue(InputEvent event) {
    pending_.push_back(std::move(event));
}

// Fields that a caller leaves out keep their defaults, so a touch event carries the left button
// and a mouse event finger 0.
void HeadlessInputBackend::queueAt(InputEvent::Type type, Vector2 position, int32_t finger, MouseButton button) {
    InputEvent event;
    event.type = type;
    event.position = position;
    event.fingerId = finger;
    event.button = button;
    queue(std::move(event));
}

void HeadlessInputBackend::queueKey(InputEvent::Type type, Key key) {
    InputEvent event;
    event.type = type;
    event.key = key;
    queue(std::move(event));
}

void HeadlessInputBackend::touchDown(int32_t finger, Vector2 position) { queueAt(InputEvent::Type::TouchDown, position, finger); }
void HeadlessInputBackend::touchMove(int32_t finger, Vector2 position) { queueAt(InputEvent::Type::TouchMove, position, finger); }
void HeadlessInputBackend::touchUp(int32_t finger, Vector2 position) { queueAt(InputEvent::Type::TouchUp, position, finger); }
void HeadlessInputBackend::touchCancel(int32_t finger, Vector2 position) {
    queueAt(InputEvent::Type::TouchCancel, position, finger);
}
void HeadlessInputBackend::mouseMove(Vector2 position) { queueAt(InputEvent::Type::MouseMove, position); }
void HeadlessInputBackend::mouseDown(MouseButton button, Vector2 position) {
    queueAt(InputEvent::Type::MouseDown, position, 0, button);
}
void HeadlessInputBackend::mouseUp(MouseButton button, Vector2 position) {
    queueAt(InputEvent::Type::MouseUp, position, 0, button);
}
void HeadlessInputBackend::keyDown(Key key) { queueKey(InputEvent::Type::KeyDown, key); }
void HeadlessInputBackend::keyUp(Key key) { queueKey(InputEvent::Type::KeyUp, key); }

void HeadlessInputBackend::wheel(float notches) {
    InputEvent event;
    event.type = InputEvent::Type::Wheel;
    event.wheel = {0.0f, notches};
    queue(std::move(event));
}

void HeadlessInputBackend::typeText(const std::string& text) {
    InputEvent event;
    event.type = InputEvent::Type::Text;
    event.text = text;
    queue(std::move(event));
}

void HeadlessInputBackend::requestQuit() {
    InputEvent event;
    event.type = InputEvent::Type::Quit;
    queue(std::move(event));
}

// The check comes before any write, so a refused size leaves the old screen intact. A resize
// replaces a safe area set earlier: 1280 by 720 gives {0, 0, 1280, 720}.
void HeadlessInputBackend::setScreenSize(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("screen size must be positive");
    }
    screen_.width = width;
    screen_.height = height;
    screen_.safeArea = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
}

void HeadlessInputBackend::setSafeArea(Rect area) {
    screen_.safeArea = area;
}

// Appends behind whatever the caller's list already holds. Moving leaves emptied elements in
// pending_, so without the clear they would be delivered again at the next call.
void HeadlessInputBackend::collect(std::vector<InputEvent>& events) {
    events.insert(events.end(), std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
    pending_.clear();
}

}  // namespace platform
