#pragma once
// Routines: C++20 coroutines that resume on later frames, hosted on a component.
//
//   platform::Routine Blink(SpriteThing* s) {
//       while (true) {
//           s->Toggle();
//           co_await platform::WaitForSeconds{0.5f};
//       }
//   }
//   component->StartRoutine(Blink(sprite));
//
// A routine runs at once up to its first wait. Every wait resumes in the routine phase of a
// later frame, except EndOfFrame, which resumes after the render phase of the current frame.
// Awaiting another Routine runs it inside this one; the outer one resumes as soon as it ends.

#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

namespace platform {

// Resumes once the scaled clock has advanced by the given seconds (never before the next frame).
struct WaitForSeconds {
    float seconds = 0.0f;
};
// Same on the unscaled clock: unaffected by the time scale.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};
// Resumes in the next frame's routine phase.
struct NextFrame {};
// Resumes after the render phase of this frame.
struct EndOfFrame {};
// Resumes in the first routine phase (from the next frame on) where the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
};

class Routine {
public:
    // What a suspended routine waits for; the scheduler reads it after each resume.
    using Wait = std::variant<NextFrame, EndOfFrame, WaitForSeconds, WaitForSecondsRealtime, WaitUntil>;

    struct promise_type {
        Wait wait;
        std::coroutine_handle<promise_type> child;  // a routine awaited by this one, to run next
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        template <typename W>
            requires std::is_constructible_v<Wait, W>
        std::suspend_always await_transform(W w) {
            wait = std::move(w);
            return {};
        }
        std::suspend_always await_transform(Routine nested) {
            child = nested.release();
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine frame over to its runner.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

}  // namespace platform
