/*
 * Builds sequences of tweens, intervals and callbacks and checks the order and time at which their
 * parts run, loop, reverse and die. The fixture's move() makes a linear tween on a named float in
 * values and mark() makes a callback; both write to the events log with the fixture's clock, now.
 * A test composes a sequence, advances it with step() and compares the log and the channels with
 * the expected timeline. Frames last 1/64 s, so the element times are hit exactly and logged times
 * can be compared for equality.
 */
#include "TweenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <string>
#include <utility>
#include <vector>

using namespace platform;
using tweentest::kDt;
using tweentest::run;

namespace {

// A manager with named float channels and a log of (event, time) taken from a stepped clock.
class SequenceFixture : public ::testing::Test {
protected:
    std::shared_ptr<ValueTween<float>> move(const std::string& channel, float to, float duration, bool relative = false) {
        // operator[] creates a new channel at 0, and std::map never moves its elements, so this
        // pointer stays valid in the lambdas while other channels are added.
        float* value = &values[channel];
        auto tween = tweens.to<float>([value] { return *value; }, [value](const float& v) { *value = v; }, to, duration);
        tween->setRelative(relative).setEase(Ease::Linear);
        tween->onComplete([this, channel] { log(channel + " done"); });
        return tween;
    }
    Tween::Callback mark(const std::string& name) {
        return [this, name] { log(name); };
    }
    void log(const std::string& event) { events.emplace_back(event, now); }
    void step(float seconds) {
        for (float t = 0.0f; t < seconds - kDt / 2.0f; t += kDt) {
            // The clock goes first, so a callback run by this update logs the time at the end of
            // its frame.
            now += kDt;
            tweens.update(kDt, kDt);
        }
    }

    using Events = std::vector<std::pair<std::string, float>>;
    TweenManager tweens;
    std::map<std::string, float> values;
    Events events;
    float now = 0.0f;
};

TEST_F(SequenceFixture, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
    auto sequence = tweens.sequence();
    sequence->append(move("x", 1.0f, 0.5f));      // 0 .. 0.5
    sequence->join(move("y", 1.0f, 0.25f));       // 0 .. 0.25
    sequence->appendInterval(0.25f);              // 0.5 .. 0.75
    sequence->appendCallback(mark("callback"));  // 0.75
    // Insertion takes an absolute time: z runs from 0.25 to 0.5 beside x and does not delay what
    // is appended later.
    sequence->insert(0.25f, move("z", 1.0f, 0.25f));
    sequence->insertCallback(0.125f, mark("early"));
    sequence->append(move("w", 1.0f, 0.25f));  // 0.75 .. 1
    sequence->onComplete(mark("sequence done"));
    EXPECT_EQ(sequence->duration(), 1.0f);

    step(0.375f);
    EXPECT_FLOAT_EQ(values["x"], 0.75f);
    EXPECT_FLOAT_EQ(values["z"], 0.5f);
    EXPECT_EQ(values.count("w"), 1u);
    EXPECT_EQ(values["w"], 0.0f);  // not reached yet
    step(1.0f);
    const Events expected{{"early", 0.125f}, {"y done", 0.25f}, {"x done", 0.5f}, {"z done", 0.5f},
                          {"callback", 0.75f}, {"w done", 1.0f}, {"sequence done", 1.0f}};
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(sequence->isActive());
}

TEST_F(SequenceFixture, NestedTweensReadTheirStartWhenReachedEvenInOneBigStep) {
    values["y"] = 5.0f;
    auto sequence = tweens.sequence();
    sequence->appendInterval(0.0625f);
    sequence->append(move("y", -0.5f, 0.25f, true));
    sequence->append(move("y", 0.5f, 0.25f, true));
    sequence->append(move("y", 1.0f, 0.25f, true));
    values["y"] = 7.0f;  // before the sequence starts: the first move starts from here
    // One update crosses the interval and all three moves. Each starts from where the one before
    // it ended: 7 - 0.5 = 6.5, then 7, then 8. Starts read at creation would have ended at 5 + 1 =
    // 6.
    tweens.update(10.0f, 10.0f);
    EXPECT_FLOAT_EQ(values["y"], 8.0f);
}

TEST_F(SequenceFixture, PrependPutsElementsFirst) {
    auto sequence = tweens.sequence();
    sequence->append(move("x", 1.0f, 0.25f));
    sequence->prepend(move("y", 1.0f, 0.25f));
    // Prepending shifts what is already there: y moves to 0.25 .. 0.5 and x to 0.5 .. 0.75. The
    // callback at 0 still waits for the first frame, so it is logged at kDt.
    sequence->prependInterval(0.25f);
    sequence->insertCallback(0.0f, mark("start"));
    step(1.0f);
    const Events expected{{"start", kDt}, {"y done", 0.5f}, {"x done", 0.75f}};
    EXPECT_EQ(events, expected);
}

TEST_F(SequenceFixture, RestartLoopsPutChildrenBackAndReplayCallbacks) {
    values["s"] = 1.0f;
    auto sequence = tweens.sequence();
    sequence->appendCallback(mark("loop"));
    sequence->append(move("s", 0.9f, 0.125f));
    sequence->append(move("s", 1.1f, 0.25f));
    sequence->append(move("s", 1.0f, 0.25f));
    sequence->setLoops(3).setAutoKill(false).setId(11);
    sequence->onComplete(mark("sequence done"));
    // One loop lasts 0.625 s, so this stops 0.0625 s into the second, halfway through the move
    // from 1 to 0.9.
    step(0.625f + 0.0625f);  // into the second loop
    EXPECT_NEAR(values["s"], 0.95f, 1e-5f);
    step(2.0f);
    std::vector<float> loopTimes;
    for (const auto& [name, time] : events) {
        if (name == "loop") loopTimes.push_back(time);
    }
    // The frame that ends a loop also begins the next one.
    EXPECT_EQ(loopTimes, (std::vector<float>{kDt, 0.625f, 1.25f}));
    EXPECT_EQ(events.back(), (Events::value_type{"sequence done", 1.875f}));
    EXPECT_FLOAT_EQ(values["s"], 1.0f);
    EXPECT_EQ(tweens.countById(11), 1);  // kept alive

    events.clear();
    values["s"] = 3.0f;
    sequence->restart();  // children go back to the values they started from
    EXPECT_FLOAT_EQ(values["s"], 1.0f);
    step(2.0f);
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const auto& e) { return e.first == "loop"; }), 3);
    EXPECT_EQ(tweens.kill(11), 1);
}

TEST_F(SequenceFixture, YoyoPlaysBackwardsThroughCallbacks) {
    auto sequence = tweens.sequence();
    sequence->append(move("x", 1.0f, 0.5f));
    sequence->insertCallback(0.25f, mark("middle"));
    sequence->setLoops(2, LoopType::Yoyo);
    // Having turned at 0.5 s, x is halfway back at 0.75 s, where the callback is passed a second
    // time. The completion of x itself is logged on the forward pass only.
    step(0.75f);
    EXPECT_FLOAT_EQ(values["x"], 0.5f);
    step(1.0f);
    EXPECT_FLOAT_EQ(values["x"], 0.0f);
    const Events expected{{"middle", 0.25f}, {"x done", 0.5f}, {"middle", 0.75f}};
    EXPECT_EQ(events, expected);
}

TEST_F(SequenceFixture, KillWithoutCompletionStopsEverythingInside) {
    auto sequence = tweens.sequence();
    auto inner = move("x", 1.0f, 0.5f);
    sequence->append(inner).appendCallback(mark("end"));
    sequence->setId(4);
    step(0.25f);
    EXPECT_EQ(tweens.kill(4), 1);
    EXPECT_FALSE(inner->isActive());
    step(1.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(values["x"], 0.5f);
}

TEST_F(SequenceFixture, KillWithCompletionRunsWhatIsLeft) {
    auto sequence = tweens.sequence();
    sequence->append(move("x", 1.0f, 0.5f)).appendCallback(mark("end")).append(move("y", 2.0f, 0.5f));
    // The address serves only as a tag. The kill below reports 1, the sequence itself, and
    // finishes the rest in order without advancing the clock, so all three events carry 0.25.
    sequence->setTarget(&values);
    step(0.25f);
    EXPECT_EQ(tweens.killTarget(&values, true), 1);
    const Events expected{{"x done", 0.25f}, {"end", 0.25f}, {"y done", 0.25f}};
    EXPECT_EQ(events, expected);
    EXPECT_FLOAT_EQ(values["y"], 2.0f);
}

TEST_F(SequenceFixture, NestedTweensLeaveTheManagerAndCannotBeReused) {
    auto sequence = tweens.sequence();
    auto inner = move("x", 1.0f, 0.5f);
    inner->setId(9);
    sequence->append(inner);
    EXPECT_TRUE(inner->isSequenced());
    EXPECT_EQ(tweens.countById(9), 0);  // controlled through its sequence only
    EXPECT_THROW(tweens.sequence()->append(inner), std::logic_error);
    auto outer = tweens.sequence();
    // With sequence now inside outer, appending outer to it would close a cycle, so that is
    // refused.
    outer->append(sequence);
    EXPECT_THROW(sequence->append(outer), std::logic_error);
    auto playing = move("y", 1.0f, 1.0f);
    tweens.update(kDt, kDt);
    EXPECT_THROW(outer->append(playing), std::logic_error);
    // The refused appends leave the first nesting intact: x still reaches 1 through outer.
    step(0.5f);
    EXPECT_FLOAT_EQ(values["x"], 1.0f);
}

}  // namespace
