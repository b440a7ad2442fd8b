/*
 * Turns back-end events into the input state the game reads during a frame. step() clears the
 * marks that last one frame, applies the events held over and then the new ones, and reads the
 * screen again. An event that would hide a change already made in this frame is deferred, so a
 * press and release arriving together show up in two successive frames. Later events of the same
 * button, key or finger wait behind it.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {

constexpr int32_t MouseFinger = 0;

bool hasEnded(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

// What an event acts on: once one event of a target waits for the next frame, the later
// events of that target wait too, so their order is kept.
std::optional<int64_t> targetOf(const InputEvent& event) {
    using Type = InputEvent::Type;
    // The offsets keep the kinds apart: key value 1 gives 2'000'001 and finger 1 gives 3'000'001.
    switch (event.type) {
        case Type::MouseDown:
        case Type::MouseUp: return 1'000'000 + static_cast<int64_t>(event.button);
        case Type::KeyDown:
        case Type::KeyUp: return 2'000'000 + static_cast<int64_t>(event.key);
        case Type::TouchDown:
        case Type::TouchMove:
        case Type::TouchUp:
        case Type::TouchCancel: return 3'000'000 + static_cast<int64_t>(event.fingerId);
        // Mouse moves, wheel, text and quit have no target; apply() answers Applied for them, so
        // they are not held back.
        default: return std::nullopt;
    }
}

}  // namespace

Input::Input(std::unique_ptr<InputBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) {
        throw std::invalid_argument("input needs a back end");
    }
    // Read here so that the screen is known before the first step().
    screen_ = backend_->screen();
}

Input* Input::Install(Engine& engine, std::unique_ptr<InputBackend> backend) {
    Input* input = engine.addService(std::make_shared<Input>(std::move(backend)));
    // The hook holds a plain pointer, so it must not run once the service is gone.
    engine.addHook(FramePhase::Input, [input](const Time&) { input->step(); });
    return input;
}

Input* Input::Of(const Engine& engine) {
    return engine.service<Input>();
}

// The index is a place in this frame's list, not a finger id. The reference points into that list,
// so do not keep it past the next step().
const Touch& Input::getTouch(int32_t index) const {
    if (index < 0 || index >= touchCount()) {
        throw std::out_of_range("touch index " + std::to_string(index) + " is out of range");
    }
    return touches_[static_cast<size_t>(index)];
}

bool Input::anyKey() const {
    const auto held = [](const Switch& s) { return s.held; };
    return std::any_of(keys_.begin(), keys_.end(), held) || std::any_of(buttons_.begin(), buttons_.end(), held);
}

bool Input::anyKeyDown() const {
    const auto down = [](const Switch& s) { return s.down; };
    return std::any_of(keys_.begin(), keys_.end(), down) || std::any_of(buttons_.begin(), buttons_.end(), down);
}

void Input::startFrame() {
    for (auto& s : buttons_) {
        s.down = s.up = false;
    }
    for (auto& s : keys_) {
        s.down = s.up = false;
    }
    // A finished touch stays visible for the frame in which it ended. It must go before the loop
    // below, which would otherwise turn it back into a stationary one.
    std::erase_if(touches_, hasEnded);
    for (auto& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
    wheel_ = {};
    inputString_.clear();
}

void Input::step() {
    ++frames_;
    startFrame();
    std::vector<InputEvent> events;
    // Held events are put in first, and collect() has to append for them to stay ahead of newer
    // ones. The swap also empties deferred_ for refilling below.
    events.swap(deferred_);
    backend_->collect(events);
    std::set<int64_t> waiting;
    for (const auto& event : events) {
        const auto target = targetOf(event);
        // Take down, up, down of one finger in a frame: the up waits because the touch has just
        // begun. Applied now, the second down would be dropped as a repeat, so it waits too; the
        // three show in three successive frames.
        if (target && waiting.count(*target)) {
            deferred_.push_back(event);
        } else if (apply(event) == Outcome::Deferred) {
            deferred_.push_back(event);
            if (target) {
                waiting.insert(*target);
            }
        }
    }
    screen_ = backend_->screen();
}

Input::Outcome Input::apply(const InputEvent& event) {
    using Type = InputEvent::Type;
    const bool mouseTouch = simulateTouchWithMouse_ && event.button == MouseButton::Left;
    switch (event.type) {
        case Type::MouseMove:
            mousePosition_ = event.position;
            if (simulateTouchWithMouse_ && getMouseButton(MouseButton::Left)) {
                touchMove(MouseFinger, event.position);
            }
            return Outcome::Applied;
        case Type::MouseDown: {
            const Outcome outcome = press(buttons_[index(event.button)]);
            // Position and simulated touch change only with an applied press, so a deferred event
            // has left no trace and can be applied whole next frame.
            if (outcome == Outcome::Applied) {
                mousePosition_ = event.position;
                if (mouseTouch) {
                    touchDown(MouseFinger, event.position);
                }
            }
            return outcome;
        }
        case Type::MouseUp: {
            // Read before release() clears it; a button-up without a press must not end a touch.
            const bool wasHeld = getMouseButton(event.button);
            const Outcome outcome = release(buttons_[index(event.button)]);
            if (outcome == Outcome::Applied) {
                mousePosition_ = event.position;
                if (mouseTouch && wasHeld) {
                    touchEnd(MouseFinger, event.position, TouchPhase::Ended);
                }
            }
            return outcome;
        }
        case Type::Wheel: wheel_ = wheel_ + event.wheel; return Outcome::Applied;
        // A key without a mapping is consumed without effect.
        case Type::KeyDown: return event.key == Key::None ? Outcome::Applied : press(keys_[index(event.key)]);
        case Type::KeyUp: return event.key == Key::None ? Outcome::Applied : release(keys_[index(event.key)]);
        case Type::TouchDown: return touchDown(event.fingerId, event.position);
        case Type::TouchMove: return touchMove(event.fingerId, event.position);
        case Type::TouchUp: return touchEnd(event.fingerId, event.position, TouchPhase::Ended);
        case Type::TouchCancel: return touchEnd(event.fingerId, event.position, TouchPhase::Canceled);
        case Type::Text: inputString_ += event.text; return Outcome::Applied;
        case Type::Quit: quitRequested_ = true; return Outcome::Applied;
    }
    return Outcome::Applied;
}

Input::Outcome Input::press(Switch& target) {
    // One change per switch and frame. A repeated press of a key held since an earlier frame is
    // applied without effect, so it does not set down again.
    if (target.down || target.up) {
        return Outcome::Deferred;
    }
    if (!target.held) {
        target.held = target.down = true;
    }
    return Outcome::Applied;
}

Input::Outcome Input::release(Switch& target) {
    // Checking down is enough: while up is set the switch is no longer held, so a second release
    // does nothing.
    if (target.down) {
        return Outcome::Deferred;
    }
    if (target.held) {
        target.held = false;
        target.up = true;
    }
    return Outcome::Applied;
}

// The pointer is valid until touches_ next grows or shrinks.
Touch* Input::findTouch(int32_t finger) {
    const auto it = std::find_if(touches_.begin(), touches_.end(), [finger](const Touch& t) { return t.fingerId == finger; });
    return it == touches_.end() ? nullptr : &*it;
}

Input::Outcome Input::touchDown(int32_t finger, Vector2 position) {
    if (ignoredFingers_.count(finger)) {
        return Outcome::Applied;
    }
    if (Touch* existing = findTouch(finger)) {
        // A finger that lifted in this frame is still listed, so its new touch waits until
        // startFrame() removes the old one. A repeated down of a live touch is dropped.
        return hasEnded(*existing) ? Outcome::Deferred : Outcome::Applied;
    }
    const bool anotherDown = std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) { return !hasEnded(t); });
    if (!multiTouchEnabled_ && anotherDown) {
        // Remembered until this finger lifts or is canceled, so its moves do nothing and it does
        // not become a touch when the first finger leaves.
        ignoredFingers_.insert(finger);
        return Outcome::Applied;
    }
    touches_.push_back(Touch{finger, position, {}, TouchPhase::Began});
    return Outcome::Applied;
}

Input::Outcome Input::touchMove(int32_t finger, Vector2 position) {
    Touch* touch = ignoredFingers_.count(finger) ? nullptr : findTouch(finger);
    if (!touch || touch->position == position) {
        return Outcome::Applied;
    }
    if (hasEnded(*touch)) {
        return Outcome::Deferred;
    }
    // A touch that began in this frame stays Began with zero delta and just takes the new
    // position. In later frames the steps add up: x going from 12 to 15 to 19 gives a delta of 7.
    if (touch->phase != TouchPhase::Began) {
        touch->phase = TouchPhase::Moved;
        touch->deltaPosition = touch->deltaPosition + (position - touch->position);
    }
    touch->position = position;
    return Outcome::Applied;
}

Input::Outcome Input::touchEnd(int32_t finger, Vector2 position, TouchPhase phase) {
    // The end of an ignored finger is swallowed, and its id may start a real touch next time.
    if (ignoredFingers_.erase(finger) > 0) {
        return Outcome::Applied;
    }
    Touch* touch = findTouch(finger);
    if (!touch || hasEnded(*touch)) {
        return Outcome::Applied;
    }
    // The beginning must be seen for one frame before the end replaces it.
    if (touch->phase == TouchPhase::Began) {
        return Outcome::Deferred;
    }
    // The last stretch of travel counts too, so a lift away from the last known position is not
    // lost.
    touch->deltaPosition = touch->deltaPosition + (position - touch->position);
    touch->position = position;
    touch->phase = phase;
    return Outcome::Applied;
}

}  // namespace platform
