/*
 * Turns raw touches or mouse input into one set of gesture events: one finger, two fingers and
 * multi-touch. Each Update reads a single input path, compares it with the state kept from earlier
 * frames and raises the matching events. Start resets that state and opens processing; until then
 * Update does nothing unless the flag was set elsewhere. The mouse path imitates fingers, with the
 * left button as one finger and the wheel as a pinch.
 */
#include "world/touch/TouchManager.h"

#include "app/root/ScreenPointHelper.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

using platform::Touch;
using platform::TouchPhase;
using platform::Vector2;

// Each thread has its own reference, so IsInited answers for the manager that woke on the calling
// thread.
thread_local platform::ObjectRef<TouchManager> TouchManager::instance;

void TouchManager::TouchEvent::Add(TouchEventHandler handler, HandlerKey key) {
    keys_.emplace_back(key, event_.Add(std::move(handler)));
}

// Searches from the newest entry back and removes one registration per call. After adding A, B, A,
// removing A takes away the last one and leaves the first connected.
void TouchManager::TouchEvent::Remove(HandlerKey key) {
    for (auto it = keys_.rbegin(); it != keys_.rend(); ++it) {
        if (it->first == key) {
            event_.Remove(it->second);
            // A reverse iterator's base lies one element past the one it refers to, so it is
            // advanced once to erase the matching entry.
            keys_.erase(std::next(it).base());
            return;
        }
    }
}

void TouchManager::TouchEvent::Raise(Vector2 touchedPos, float twoMvDis) const { event_.Invoke(touchedPos, twoMvDis); }

void TouchManager::Awake() {
    instance = this;
}

bool TouchManager::IsInited() {
    const TouchManager* live = instance.Get();
    return live && live->isInited;
}

platform::Input* TouchManager::InputOf() const {
    return platform::Input::Of(engine());
}

void TouchManager::Start() {
    touchStartPos = {};
    getTwoTouch = false;
    isMouseDown = false;
    twoTouchMidPos = {};
    isInited = true;
    processTouch = true;
}

void TouchManager::OnDestroy() {
    for (TouchEvent* event : {&OneTouchBeginHandler, &OneTouchMovedHandler, &OneTouchEndedHandler, &TwoTouchBeginHandler,
                              &TwoTouchMovedHandler, &TwoTouchEndHandler, &MultiTouchBeginHandler}) {
        event->Clear();
    }
}

TouchManager::TouchEvent* TouchManager::EventOf(TouchType type) {
    switch (type) {
        case TouchType::OneTouchBegin: return &OneTouchBeginHandler;
        case TouchType::OneTouchMove: return &OneTouchMovedHandler;
        case TouchType::OneTouchEnd: return &OneTouchEndedHandler;
        case TouchType::TwoTouchBegin: return &TwoTouchBeginHandler;
        case TouchType::TwoTouchMoved: return &TwoTouchMovedHandler;
        case TouchType::TwoTouchEnd: return &TwoTouchEndHandler;
        case TouchType::MultiTouchBegin: return &MultiTouchBeginHandler;
    }
    return nullptr;
}

void TouchManager::RaiseEvent(int32_t touchType, Vector2 touchedPos, float twoMvDis) {
    // The range is tested before the cast because the result of EventOf is used without a null
    // test. A further touch type needs a case there and a higher bound here.
    if (touchType < 0 || touchType > 6) {
        return;
    }
    EventOf(static_cast<TouchType>(touchType))->Raise(touchedPos, twoMvDis);
}

int32_t TouchManager::GetTouchCount() const {
    const platform::Input* input = InputOf();
    return input ? input->touchCount() : 0;
}

// Stands in for a second finger when only a mouse is at hand: the pointer while left Alt and the
// left button are held, otherwise the middle of the screen. The frame of the press also resets the
// stored finger distance, which the touch path shares.
Vector2 TouchManager::GetSecondFingerPosition() {
    const platform::Input* input = InputOf();
    if (!input) {
        return {};
    }
    using platform::Key;
    using platform::MouseButton;
    if (input->getKey(Key::LeftAlt)) {
        if (input->getMouseButtonDown(MouseButton::Left)) {
            disBtwTouch = 0.0f;
        }
        if (input->getMouseButton(MouseButton::Left)) {
            return input->mousePosition();
        }
    }
    return {static_cast<float>(input->screenWidth() / 2), static_cast<float>(input->screenHeight() / 2)};
}

bool TouchManager::IsTouchDown(const Touch& touch) {
    return touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary;
}

bool TouchManager::IsTouchEnd(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

void TouchManager::Update() {
    if (!processTouch) {
        return;
    }
    const platform::Input* input = InputOf();
    if (!input) {
        return;
    }
    if (inputPath_ == InputPath::Touch) {
        GetTouchEvent(*input);
    } else {
        GetMouseEvent(*input);
    }
}

void TouchManager::EndTwoTouch() {
    // The state is cleared before the event is raised, so a handler already finds the gesture
    // over.
    getTwoTouch = false;
    twoTouchMidPos = {};
    TwoTouchEndHandler.Raise({}, 0.0f);
}

void TouchManager::GetTouchEvent(const platform::Input& input) {
    const int32_t n = input.touchCount();
    // Falling to one finger or none ends the pinch and uses up this frame; the remaining finger is
    // looked at from the next frame on.
    if (n <= 1 && getTwoTouch) {
        EndTwoTouch();
        return;
    }
    if (n >= 2) {
        for (int32_t i = 0; i < n; ++i) {
            const TouchPhase phase = input.getTouch(i).phase;
            // One finger that is new or resting is enough, and the break limits this to one event
            // a frame. Resting fingers can raise it again on later frames.
            if (phase == TouchPhase::Began || phase == TouchPhase::Stationary) {
                MultiTouchBeginHandler.Raise({}, 0.0f);
                break;
            }
        }
    }
    if (n == 1) {
        const Touch t = input.getTouch(0);
        if (t.phase == TouchPhase::Began) {
            OneTouchBeginHandler.Raise(t.position, 0.0f);
            currentOneTouch = t;
        } else if (t.phase == TouchPhase::Moved && t.fingerId == currentOneTouch.fingerId) {
            currentOneTouch = t;
            OneTouchMovedHandler.Raise(t.position, 0.0f);
        } else if (IsTouchEnd(t) && t.fingerId == currentOneTouch.fingerId) {
            OneTouchEndedHandler.Raise(t.position, 0.0f);
        }
        return;
    }
    if (n != 2) {
        return;
    }
    const Touch t0 = input.getTouch(0);
    const Touch t1 = input.getTouch(1);
    // A new finger restarts the pinch, so its first distance is not compared with an older one.
    if (t0.phase == TouchPhase::Began || t1.phase == TouchPhase::Began) {
        getTwoTouch = false;
        disBtwTouch = 0.0f;
        twoTouchMidPos = {};
        TwoTouchBeginHandler.Raise({}, 0.0f);
    }
    const float d = ScreenPointHelper::GetGenScreenDis(t0.position, t1.position);
    if (IsTouchDown(t0) || IsTouchDown(t1)) {
        // The first frame only stores the distance, later ones report the difference. Distances of
        // 100, 130 and 120 raise nothing, then 30, then -10; an unchanged distance raises nothing.
        if (getTwoTouch) {
            const float change = d - disBtwTouch;
            if (change != 0.0f) {
                TwoTouchMovedHandler.Raise({}, change);
            }
        } else {
            getTwoTouch = true;
            twoTouchMidPos = {(t0.position.x + t1.position.x) * 0.5f, (t0.position.y + t1.position.y) * 0.5f};
        }
        disBtwTouch = d;
        return;
    }
    // Reached when both fingers lift in the same frame. Clearing getTwoTouch here keeps the next
    // frame, with no touches left, from ending the pinch a second time.
    EndTwoTouch();
}

void TouchManager::GetMouseEvent(const platform::Input& input) {
    using platform::MouseButton;
    const float wheel = input.mouseScrollWheel();
    const Vector2 pointer = input.mousePosition();
    if (wheel != 0.0f) {
        TwoTouchMovedHandler.Raise({}, wheel);
        twoTouchMidPos = pointer;
        hasMouseWheeled = true;
    } else if (isMouseDown && hasMouseWheeled) {
        hasMouseWheeled = false;
        TwoTouchEndHandler.Raise({}, 0.0f);
    }
    if (input.getMouseButtonDown(MouseButton::Left)) {
        touchStartPos = pointer;
        OneTouchBeginHandler.Raise(pointer, 0.0f);
        isMouseDown = true;
    } else if (input.getMouseButtonUp(MouseButton::Left)) {
        touchStartPos = pointer;
        OneTouchEndedHandler.Raise(pointer, 0.0f);
        isMouseDown = false;
    } else if (input.getMouseButton(MouseButton::Left) && isMouseDown) {
        const Vector2 moved = pointer - touchStartPos;
        // Compares squared lengths, so the limit is a move of 0.00001. Smaller moves leave
        // touchStartPos alone and add up until they pass it. With a press at x 10 and steps to 14
        // and 20, the moved events carry 10 and then 14.
        if (moved.x * moved.x + moved.y * moved.y >= 1e-10f) {
            // The moved event carries the previous mouse step's position, not the pointer's.
            OneTouchMovedHandler.Raise(touchStartPos, 0.0f);
            touchStartPos = pointer;
        }
    }
}
