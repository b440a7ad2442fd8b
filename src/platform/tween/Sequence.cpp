/*
 * Keeps child tweens and callbacks in a list sorted by start time and plays them by moving one
 * timeline position forward or backward. Building calls go through adopt, which claims a tween,
 * and place, which sorts the element in and lengthens the timeline. While playing, render turns
 * progress into a position and sends each child that is reached to its own local time, and
 * callbacks fire as the position crosses them. The position last shown decides what counts as
 * crossed, so it is updated only after the elements have been visited.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace platform {

namespace {

// Time slack for comparing timeline positions, so a step that lands on an element's time by a
// different sum of frame times still reaches it.
constexpr double kSlack = 1e-7;

}  // namespace

Sequence::Sequence() : Tween(0.0) { setEase(Ease::Linear); }

Sequence::~Sequence() {
    for (const Item& item : items_) {
        if (!item.tween) continue;
        // Other handles may keep the child alive, so its pointer to this sequence must not stay
        // behind.
        item.tween->parent_ = nullptr;
        item.tween->active_ = false;
        item.tween->playing_ = false;
    }
}

double Sequence::Item::end() const { return tween ? start + tween->fullDuration() : start; }

Sequence& Sequence::append(std::shared_ptr<Tween> tween) {
    return insert(static_cast<float>(durationExact()), std::move(tween));
}

Sequence& Sequence::prepend(std::shared_ptr<Tween> tween) {
    adopt(tween);
    // Read after adopt, which cuts an endless tween to one loop. Prepending 1.5 seconds moves
    // elements at 0 and 2 to 1.5 and 3.5.
    const double length = tween->fullDuration();
    for (Item& item : items_) item.start += length;
    setDurationExact(durationExact() + length);
    place(Item{0.0, std::move(tween), {}});
    return *this;
}

Sequence& Sequence::insert(float atTime, std::shared_ptr<Tween> tween) {
    adopt(tween);
    place(Item{std::max(0.0, static_cast<double>(atTime)), std::move(tween), {}});
    return *this;
}

Sequence& Sequence::join(std::shared_ptr<Tween> tween) {
    return insert(static_cast<float>(lastPlacedAt_), std::move(tween));
}

Sequence& Sequence::appendInterval(float seconds) {
    // A join that follows plays alongside the interval, from its start, not after it.
    lastPlacedAt_ = durationExact();
    grow(durationExact() + std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::prependInterval(float seconds) {
    const double length = std::max(0.0f, seconds);
    for (Item& item : items_) item.start += length;
    setDurationExact(durationExact() + length);
    lastPlacedAt_ = 0.0;
    return *this;
}

Sequence& Sequence::appendCallback(Callback callback) {
    return insertCallback(static_cast<float>(durationExact()), std::move(callback));
}

Sequence& Sequence::insertCallback(float atTime, Callback callback) {
    place(Item{std::max(0.0, static_cast<double>(atTime)), nullptr, std::move(callback)});
    return *this;
}

void Sequence::adopt(const std::shared_ptr<Tween>& tween) {
    if (!tween) throw std::invalid_argument("sequence: null tween");
    if (!tween->isActive() || tween->isSequenced() || tween->started_) {
        throw std::logic_error("sequence: tween is killed, nested already or playing on its own");
    }
    // Walking up the parents also catches indirect cycles: if a is nested in b, a.append(b) finds
    // b on the way up and throws.
    for (const Tween* t = this; t != nullptr; t = t->parent_) {
        if (t == tween.get()) throw std::logic_error("sequence: a sequence cannot contain itself");
    }
    tween->parent_ = this;
    if (tween->loops_ == kInfiniteLoops) tween->loops_ = 1;
}

void Sequence::place(Item item) {
    lastPlacedAt_ = item.start;
    grow(item.end());
    // Stable by time: elements at one time keep the order they were added in.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](double start, const Item& other) { return start < other.start; });
    items_.insert(at, std::move(item));
}

void Sequence::grow(double end) { setDurationExact(std::max(durationExact(), end)); }

void Sequence::render(double linearProgress, int32_t /*loopIndex*/) {
    // Linear progress stays in double, because a float's rounding can exceed kSlack once the
    // timeline lasts several seconds.
    const double eased = easesLinearly() ? linearProgress : static_cast<double>(easedAt(static_cast<float>(linearProgress)));
    const double to = eased * durationExact();
    // An unchanged position counts as forward, so the first render at 0 can fire callbacks placed
    // at 0.
    if (to >= position_) {
        moveForward(to);
    } else {
        moveBackward(to);
    }
}

// Elements are visited by index: a callback may kill the sequence, but may not reshape it.
void Sequence::moveForward(double to) {
    for (std::size_t i = 0; i < items_.size() && isActive(); ++i) {
        const Item& item = items_[i];
        if (item.start > to + kSlack) break;
        if (item.tween) {
            const double length = item.tween->fullDuration();
            // A child from 1 to 3 gets local time 1.5 at position 2.5. Within the slack of its end
            // it gets its exact length, so that rounding cannot leave it unfinished.
            const double local = to + kSlack >= item.end() ? length : std::max(0.0, to - item.start);
            item.tween->goTo(local);
        } else if (fresh_ || item.start > position_ + kSlack) {
            // A callback at 2 fires on the step from 1.5 to 2 and not again on the step from 2 to
            // 2.5. The fresh flag lets one at the starting position fire too.
            fire(item.callback);
        }
    }
    position_ = to;
    fresh_ = false;
}

void Sequence::moveBackward(double to) {
    for (std::size_t i = items_.size(); i-- > 0 && isActive();) {
        const Item& item = items_[i];
        if (item.start >= position_ + kSlack) continue;
        if (item.tween) {
            if (item.tween->started_) item.tween->goTo(std::clamp(to - item.start, 0.0, item.tween->fullDuration()));
        } else if (item.start + kSlack >= to && item.start + kSlack < position_) {
            // Going back from 3 to 1 fires callbacks at 2 and 1 but not at 3, where the move
            // began.
            fire(item.callback);
        }
    }
    position_ = to;
}

// Children are reset last to first, so when two drive the same value the earlier one is put back
// last. Callbacks do not fire here, and setting fresh again lets those at 0 fire in the next loop.
void Sequence::rewind() {
    for (std::size_t i = items_.size(); i-- > 0;) {
        const Item& item = items_[i];
        if (item.tween && item.tween->started_) item.tween->goTo(0.0);
    }
    position_ = 0.0;
    fresh_ = true;
}

void Sequence::releaseChildren() {
    for (const Item& item : items_) {
        if (item.tween) item.tween->kill();
    }
}

}  // namespace platform
