#pragma once
// The one app-wide source of pointer gestures: once per frame it reads the platform's touches
// (on a phone) or the mouse (on the desktop) and raises one-finger begin / moved / ended,
// two-finger begin / moved / end and multi-touch begin. Positions are screen pixels from the
// bottom-left corner; consumers convert them themselves.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/input/InputTypes.h"

namespace platform {
class Input;
}  // namespace platform

// Who added a touch handler, so the same caller can take it out again: the object and an
// operation tag of its choice.
struct TouchHandlerKey {
    const void* target = nullptr;
    const void* operation = nullptr;
    friend bool operator==(const TouchHandlerKey&, const TouchHandlerKey&) = default;
};

class TouchManager final : public platform::Component {
public:
    // (touchedPos: screen pixels, twoMvDis)
    using TouchEventHandler = std::function<void(platform::Vector2 touchedPos, float twoMvDis)>;

    using HandlerKey = TouchHandlerKey;

    // A multicast event: handlers run in the order they were added; one added twice runs twice.
    class TouchEvent {
    public:
        void Add(TouchEventHandler handler, HandlerKey key = {});
        // Takes out the last registration with the key; an unknown key changes nothing.
        void Remove(HandlerKey key);
        void Clear() {
            event_.Clear();
            keys_.clear();
        }
        size_t count() const { return event_.size(); }
        // A handler added by a handler waits for the next raise; a removed one is not called again.
        void Raise(platform::Vector2 touchedPos, float twoMvDis) const;

    private:
        platform::Event<platform::Vector2, float> event_;
        std::vector<std::pair<HandlerKey, platform::Event<platform::Vector2, float>::ListenerId>> keys_;
    };

    enum class TouchType : int32_t {
        OneTouchBegin = 0,
        OneTouchMove = 1,
        OneTouchEnd = 2,
        TwoTouchBegin = 3,
        TwoTouchMoved = 4,
        TwoTouchEnd = 5,
        MultiTouchBegin = 6,
    };

    // Which input feeds the frame update: the touch list on a phone, the mouse elsewhere.
    enum class InputPath { Touch, Mouse };

    TouchEvent OneTouchBeginHandler;
    TouchEvent OneTouchMovedHandler;
    TouchEvent OneTouchEndedHandler;
    TouchEvent TwoTouchBeginHandler;
    TouchEvent TwoTouchMovedHandler;
    TouchEvent TwoTouchEndHandler;
    TouchEvent MultiTouchBeginHandler;

    // The live instance; null before it was created and once it was destroyed.
    static TouchManager* GetInstance() { return instance.Get(); }
    static bool IsInited();

    bool TouchProcess() const { return processTouch; }
    void SetTouchProcess(bool process) { processTouch = process; }
    platform::Vector2 GetMidPointOfTwoTouch() const { return twoTouchMidPos; }
    int32_t GetTouchCount() const;
    platform::Vector2 GetSecondFingerPosition();
    void RaiseEvent(int32_t touchType, platform::Vector2 touchedPos, float twoMvDis);

    // The desktop runs the mouse path; a phone build (or a test of it) the touch path.
    InputPath inputPath() const { return inputPath_; }
    void SetInputPath(InputPath path) { inputPath_ = path; }

    TouchEvent* EventOf(TouchType type);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void GetTouchEvent(const platform::Input& input);
    void GetMouseEvent(const platform::Input& input);
    void EndTwoTouch();
    static bool IsTouchDown(const platform::Touch& touch);
    static bool IsTouchEnd(const platform::Touch& touch);
    platform::Input* InputOf() const;

    // Set at creation and never cleared; a weak reference, so a destroyed manager answers null.
    static thread_local platform::ObjectRef<TouchManager> instance;

    bool isInited = false;
    bool processTouch = true;
    platform::Vector2 touchStartPos;
    bool getTwoTouch = false;
    float disBtwTouch = 0.0f;
    bool isMouseDown = false;
    platform::Vector2 twoTouchMidPos;
    platform::Touch currentOneTouch;
    bool hasMouseWheeled = false;
    InputPath inputPath_ = InputPath::Mouse;
};
