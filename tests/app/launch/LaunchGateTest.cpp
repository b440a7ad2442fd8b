#include "app/launch/LaunchGate.h"

#include "app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An identifier answer that comes after the gate gave up and was dropped reaches nothing.
TEST(LaunchGateLifetimeTest, AnAnswerAfterTheGateIsGoneIsDropped) {
    apptest::LogCapture log;
    std::function<void(const std::string&)> pending;
    LaunchGate::Hooks hooks;
    hooks.isAgreePolicy = [] { return true; };
    hooks.requestIdentifier = [&](std::function<void(const std::string&)> done) { pending = std::move(done); };
    hooks.initSdks = [] {};
    hooks.fallbackIdentifier = [] { return std::string("generated"); };
    auto gate = std::make_unique<LaunchGate>(hooks);
    for (int frame = 0; frame < 6 * 60 && gate->stage() != LaunchGate::Stage::Done; ++frame) gate->Step(1.0f / 60.0f);
    ASSERT_EQ(gate->stage(), LaunchGate::Stage::Done);
    EXPECT_EQ(gate->identifier(), "generated");
    gate.reset();
    ASSERT_TRUE(pending);
    pending("late-id");  // must not touch the freed gate
}

}  // namespace
