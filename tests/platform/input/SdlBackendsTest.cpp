/*
 * Drives the SDL render and input back ends through Renderer and Input, using events made by hand.
 * The render back end supplies the window and the input back end is attached to that same window,
 * so the renderer comes first and, as an earlier local, is destroyed last. Mouse events go onto
 * SDL's global queue and are read back as mouse and touch state after a step. The scancode mapping
 * is checked without a window.
 */
#include "platform/input/Input.h"
#include "platform/input/sdl/SdlInputBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/sdl/SdlRenderBackend.h"

#include "platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The window back ends on SDL's dummy video driver, which needs no display.
class SdlBackendsTest : public ::testing::Test {
protected:
    // SDL picks its video driver when video is initialised, so the hint has to be set before a
    // test body creates a window.
    SdlBackendsTest() { SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy"); }
};

void pushMouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    event.button.which = 0;
    SDL_PushEvent(&event);
}

TEST_F(SdlBackendsTest, WindowPresentsAFrameAndMouseEventsBecomeTouchZeroFromTheBottomLeft) {
    auto backend = std::make_unique<SdlRenderBackend>("test", 320, 240);
    // Fetched before the back end is moved into the renderer, after which `backend` is null.
    SDL_Window* window = backend->window();
    Renderer renderer(std::move(backend));
    EXPECT_EQ(renderer.screenSize(), (Vector2{320.0f, 240.0f}));
    renderer.beginFrame();
    renderer.addCamera(CameraView{});
    SpriteDraw draw;
    draw.sprite = testing::solidSprite("red", 10, 10, {1.0f, 0.0f, 0.0f, 1.0f});
    renderer.draw(draw);
    EXPECT_EQ(renderer.endFrame().commands.size(), 1u);

    Input input(std::make_unique<SdlInputBackend>(window));
    // A new window queues events of its own; they are gathered and thrown away so that the step
    // sees just the one pushed below.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // SDL counts rows from the top, Input from the bottom: row 39 of 240 becomes 240 - 1 - 39 =
    // 200.
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 10, 39);
    input.step();
    EXPECT_EQ(input.screenWidth(), 320);
    EXPECT_EQ(input.safeArea(), (Rect{0, 0, 320, 240}));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).fingerId, 0);
    EXPECT_EQ(input.getTouch(0).position, (Vector2{10.0f, 200.0f}));
    EXPECT_TRUE(input.getMouseButtonDown(MouseButton::Left));

    SDL_Event touchMouse{};
    touchMouse.type = SDL_MOUSEBUTTONUP;
    touchMouse.button.button = SDL_BUTTON_LEFT;
    touchMouse.button.which = SDL_TOUCH_MOUSEID;  // synthesised from a finger: dropped
    SDL_PushEvent(&touchMouse);
    // Had the event been taken, the button would read as up and the touch as Ended.
    input.step();
    EXPECT_TRUE(input.getMouseButton(MouseButton::Left));
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(SdlBackendsTest, ScancodesMapToKeys) {
    EXPECT_EQ(SdlInputBackend::keyFromScancode(SDL_SCANCODE_A), Key::A);
    EXPECT_EQ(SdlInputBackend::keyFromScancode(SDL_SCANCODE_Z), Key::Z);
    // SDL's scancodes place 0 after 9, so the digits can't be mapped as one plain run starting at
    // 0; both ends are checked.
    EXPECT_EQ(SdlInputBackend::keyFromScancode(SDL_SCANCODE_0), Key::Alpha0);
    EXPECT_EQ(SdlInputBackend::keyFromScancode(SDL_SCANCODE_9), Key::Alpha9);
    EXPECT_EQ(SdlInputBackend::keyFromScancode(SDL_SCANCODE_F12), Key::F12);
    EXPECT_EQ(SdlInputBackend::keyFromScancode(SDL_SCANCODE_LALT), Key::LeftAlt);
    EXPECT_EQ(SdlInputBackend::keyFromScancode(SDL_SCANCODE_CAPSLOCK), Key::None);
}

}  // namespace
}  // namespace platform
