/*
 * Turns SDL's queued events into InputEvents. collect polls the queue and passes each event to
 * translate, which either appends one InputEvent or drops the event. On the way, positions are
 * converted with the window's current size, scancodes are mapped to Key, and SDL's finger ids are
 * swapped for small ones. The fingers_ map is the state that lasts between calls: it ties a
 * finger's down, move and up events to the same id.
 */
#include "platform/input/sdl/SdlInputBackend.h"

#include <SDL.h>

#include <set>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

// Events read per frame at most, so a flooding source cannot stall the frame.
constexpr int32_t MaxEventsPerFrame = 4096;

// Buttons without a MouseButton, such as the side buttons, give nullopt, and translate then drops
// the event.
std::optional<MouseButton> buttonOf(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        default: return std::nullopt;
    }
}

}  // namespace

// Both checks throw before construction completes, so the destructor does not run and
// SDL_QuitSubSystem is called only after a successful start.
SdlInputBackend::SdlInputBackend(SDL_Window* window) : window_(window) {
    if (!window_) {
        throw std::invalid_argument("SDL input needs a window");
    }
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("cannot start SDL events: ") + SDL_GetError());
    }
}

// SDL counts subsystem starts, so this gives back one start and events keep running for other
// users of them.
SdlInputBackend::~SdlInputBackend() {
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The range checks rely on SDL and Key listing letters, digits 1 to 9 and F1 to F12 in the same
// unbroken order. SDL_SCANCODE_C lies 2 after SDL_SCANCODE_A, so it becomes Key::A + 2, which is
// Key::C. Reordering Key inside one of these runs would break the mapping.
Key SdlInputBackend::keyFromScancode(int32_t scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int32_t>(Key::A) + (scancode - SDL_SCANCODE_A));
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int32_t>(Key::Alpha1) + (scancode - SDL_SCANCODE_1));
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return static_cast<Key>(static_cast<int32_t>(Key::F1) + (scancode - SDL_SCANCODE_F1));
    }
    switch (scancode) {
        // Zero stands apart because SDL places it after 9, while Key has Alpha0 before Alpha1.
        case SDL_SCANCODE_0: return Key::Alpha0;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        case SDL_SCANCODE_LEFT: return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return Key::RightArrow;
        case SDL_SCANCODE_UP: return Key::UpArrow;
        case SDL_SCANCODE_DOWN: return Key::DownArrow;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        default: return Key::None;
    }
}

// Asks SDL afresh on each call, so a resized window or a move to another display shows without any
// event being handled.
ScreenInfo SdlInputBackend::screen() const {
    ScreenInfo info;
    SDL_GetWindowSize(window_, &info.width, &info.height);
    info.safeArea = {0.0f, 0.0f, static_cast<float>(info.width), static_cast<float>(info.height)};
    SDL_DisplayMode mode;
    // A failed query or a rate of 0, which SDL uses for unknown, leaves the default of 60.
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0) {
        info.refreshRate = mode.refresh_rate;
    }
    float diagonal = 0.0f;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &diagonal, nullptr, nullptr) == 0) {
        info.dpi = diagonal;
    }
    return info;
}

// SDL counts rows from the top, starting at 0. In a window 720 high, y 0 becomes 719 and y 719
// becomes 0.
Vector2 SdlInputBackend::mousePoint(int32_t x, int32_t y) const {
    int height = 0;
    SDL_GetWindowSize(window_, nullptr, &height);
    return {static_cast<float>(x), static_cast<float>(height - 1 - y)};
}

// SDL gives finger positions as fractions of the window from the top-left corner. In a 1280 by 720
// window, (0.5, 0.25) becomes (640, 540).
Vector2 SdlInputBackend::fingerPoint(float x, float y) const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {x * static_cast<float>(width), (1.0f - y) * static_cast<float>(height)};
}

// Looks up the small id of an SDL finger, or assigns the lowest free one from 1 up. With ids 1 and
// 3 in use, a new finger gets 2. A move or release of a finger not yet known also gets an id this
// way.
int32_t SdlInputBackend::fingerId(int64_t sdlFinger, bool released) {
    auto it = fingers_.find(sdlFinger);
    if (it == fingers_.end()) {
        std::set<int32_t> used;
        for (const auto& [sdl, id] : fingers_) {
            used.insert(id);
        }
        int32_t id = 1;
        while (used.count(id)) {
            ++id;
        }
        it = fingers_.emplace(sdlFinger, id).first;
    }
    // Copied out first, because erasing the entry invalidates the iterator. Once erased, the id is
    // free for the next finger.
    const int32_t id = it->second;
    if (released) {
        fingers_.erase(it);
    }
    return id;
}

// A case that returns drops its event; one that breaks reaches the push_back at the end.
void SdlInputBackend::translate(const SDL_Event& e, std::vector<InputEvent>& events) {
    InputEvent event;
    switch (e.type) {
        case SDL_QUIT: event.type = InputEvent::Type::Quit; break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) {
                return;
            }
            event.type = InputEvent::Type::MouseMove;
            event.position = mousePoint(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const auto button = buttonOf(e.button.button);
            if (e.button.which == SDL_TOUCH_MOUSEID || !button) {
                return;
            }
            event.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
            event.button = *button;
            event.position = mousePoint(e.button.x, e.button.y);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) {
                return;
            }
            // With flipped ("natural") scrolling SDL reports the opposite sign, so -1 restores the
            // usual direction. The precise values keep fractions of a notch.
            const float direction = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            event.type = InputEvent::Type::Wheel;
            event.wheel = {e.wheel.preciseX * direction, e.wheel.preciseY * direction};
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat sends further key-down events while a key is held; dropping them leaves
            // one KeyDown per press.
            if (e.key.repeat) {
                return;
            }
            event.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            event.key = keyFromScancode(e.key.keysym.scancode);
            if (event.key == Key::None) {
                return;
            }
            break;
        case SDL_TEXTINPUT:
            event.type = InputEvent::Type::Text;
            event.text = e.text.text;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            event.type = e.type == SDL_FINGERDOWN   ? InputEvent::Type::TouchDown
                         : e.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                                  : InputEvent::Type::TouchMove;
            // Only the up event frees the id, and it still carries that id itself.
            event.fingerId = fingerId(e.tfinger.fingerId, e.type == SDL_FINGERUP);
            event.position = fingerPoint(e.tfinger.x, e.tfinger.y);
            break;
        default: return;
    }
    events.push_back(std::move(event));
}

void SdlInputBackend::collect(std::vector<InputEvent>& events) {
    SDL_Event event;
    // The limit is tested before polling, so no event is taken from the queue and then lost.
    // Whatever remains waits for the next call. Dropped events count towards the limit too.
    for (int32_t read = 0; read < MaxEventsPerFrame && SDL_PollEvent(&event); ++read) {
        translate(event, events);
    }
}

}  // namespace platform
