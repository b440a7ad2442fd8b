#pragma once
// Tweens that drive one value through a getter and a setter. T needs T + T, T - T and T * float
// (floats, vectors and colours all qualify).
//   ValueTween: from the value at its start to an end value (or from a given value to the current
//               one with from()); relative end values are offsets from the start.
//   JumpTween:  a ValueTween plus a number of arcs, each rising by the jump offset and back.
// With the Incremental loop type each loop adds the whole change again.

#include "platform/tween/Tween.h"

#include <cmath>
#include <functional>
#include <utility>

namespace platform {

template <typename T>
class PropertyTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    // The end value (or path) is an offset from the value the tween starts from.
    PropertyTween& setRelative(bool relative = true) {
        relative_ = relative;
        return *this;
    }

protected:
    PropertyTween(Getter getter, Setter setter, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)) {}

    virtual T valueAt(float easedProgress) const = 0;
    // What one loop adds under the Incremental loop type.
    virtual T loopChange() const = 0;

    void render(double linearProgress, int32_t loopIndex) final {
        T value = valueAt(easedAt(static_cast<float>(linearProgress)));
        if (loopType() == LoopType::Incremental && loopIndex > 0) value = value + loopChange() * static_cast<float>(loopIndex);
        setter_(value);
    }

    Getter getter_;
    Setter setter_;
    bool relative_ = false;
};

template <typename T>
class ValueTween : public PropertyTween<T> {
public:
    using typename PropertyTween<T>::Getter;
    using typename PropertyTween<T>::Setter;

    ValueTween(Getter getter, Setter setter, T endValue, float duration)
        : PropertyTween<T>(std::move(getter), std::move(setter), duration), input_(endValue), start_(endValue), end_(endValue) {}

    // Turns the tween around: it goes from the given value (an offset from the current value when
    // relative) to the current value. The target jumps to the start value at once.
    ValueTween& from(bool relative = false) {
        end_ = this->getter_();
        start_ = relative ? end_ + input_ : input_;
        fromSet_ = true;
        this->setter_(start_);
        return *this;
    }

    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

protected:
    void startup() override {
        if (fromSet_) return;
        start_ = this->getter_();
        end_ = this->relative_ ? start_ + input_ : input_;
    }
    T valueAt(float easedProgress) const override { return start_ + (end_ - start_) * easedProgress; }
    T loopChange() const override { return end_ - start_; }

private:
    T input_;
    T start_;
    T end_;
    bool fromSet_ = false;
};

template <typename T>
class JumpTween final : public ValueTween<T> {
public:
    using typename PropertyTween<T>::Getter;
    using typename PropertyTween<T>::Setter;

    // jumpOffset: the peak of every arc above the straight line (for example up times the height).
    JumpTween(Getter getter, Setter setter, T endValue, T jumpOffset, int32_t jumps, float duration)
        : ValueTween<T>(std::move(getter), std::move(setter), endValue, duration),
          jumpOffset_(jumpOffset), jumps_(jumps < 1 ? 1 : jumps) {}

protected:
    T valueAt(float easedProgress) const override {
        const T line = ValueTween<T>::valueAt(easedProgress);
        if (easedProgress <= 0.0f || easedProgress >= 1.0f) return line;
        const float arcs = easedProgress * static_cast<float>(jumps_);
        const float inArc = arcs - std::floor(arcs);
        return line + jumpOffset_ * (4.0f * inArc * (1.0f - inArc));
    }

private:
    T jumpOffset_;
    int32_t jumps_;
};

}  // namespace platform
