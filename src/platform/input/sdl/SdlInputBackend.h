#pragma once

#include "platform/input/InputBackend.h"

#include <cstdint>
#include <map>
#include <optional>

struct SDL_Window;
union SDL_Event;

namespace platform {

// Reads SDL's event queue for one window. Mouse positions are flipped to the bottom-left origin;
// real touch fingers get ids from 1 up (0 is the mouse when it stands in for a touch), and the
// mouse events SDL synthesises from touches are dropped.
class SdlInputBackend : public InputBackend {
public:
    explicit SdlInputBackend(SDL_Window* window);  // not owned; must outlive the back end
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    void collect(std::vector<InputEvent>& events) override;
    ScreenInfo screen() const override;

    static Key keyFromScancode(int32_t scancode);

private:
    void translate(const SDL_Event& event, std::vector<InputEvent>& events);
    Vector2 mousePoint(int32_t x, int32_t y) const;
    Vector2 fingerPoint(float x, float y) const;
    int32_t fingerId(int64_t sdlFinger, bool released);

    SDL_Window* window_;
    std::map<int64_t, int32_t> fingers_;
};

}  // namespace platform
