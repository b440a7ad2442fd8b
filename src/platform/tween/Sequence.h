#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween. Nested tweens start when
// the timeline reaches them (so they read their start values then) and are driven by the sequence
// only: their own time-scale setting is ignored, and an endless nested tween plays once.
// With the Incremental loop type a sequence loops as with Restart.

#include "platform/tween/Tween.h"

#include <memory>
#include <vector>

namespace platform {

class Sequence final : public Tween {
public:
    Sequence();
    // Children outliving their sequence (through other handles) are left inert.
    ~Sequence() override;

    // Tweens go in before they start playing, and into one sequence only (std::logic_error else).
    // Adds the tween at the end of the timeline.
    Sequence& append(std::shared_ptr<Tween> tween);
    // Moves everything later by the tween's length and puts the tween at the start.
    Sequence& prepend(std::shared_ptr<Tween> tween);
    // Adds the tween at the given time; the timeline grows when it ends later.
    Sequence& insert(float atTime, std::shared_ptr<Tween> tween);
    // Adds the tween at the time of the element added last (to play alongside it).
    Sequence& join(std::shared_ptr<Tween> tween);
    Sequence& appendInterval(float seconds);
    Sequence& prependInterval(float seconds);
    Sequence& appendCallback(Callback callback);
    Sequence& insertCallback(float atTime, Callback callback);

    std::size_t size() const { return items_.size(); }

protected:
    void render(double linearProgress, int32_t loopIndex) override;
    void rewind() override;
    void beginNextLoop() override { rewind(); }
    void releaseChildren() override;

private:
    struct Item {
        double start;
        std::shared_ptr<Tween> tween;  // or
        Callback callback;
        double end() const;
    };

    void adopt(const std::shared_ptr<Tween>& tween);
    void place(Item item);
    void grow(double end);
    void moveForward(double to);
    void moveBackward(double to);

    std::vector<Item> items_;
    double lastPlacedAt_ = 0.0;
    // Timeline position last shown; fresh while nothing at that position was passed yet.
    double position_ = 0.0;
    bool fresh_ = true;
};

}  // namespace platform
