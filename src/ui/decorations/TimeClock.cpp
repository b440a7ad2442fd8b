/*
 * Drives an icon's animation from a linked text label. Awake resolves the label and the animator,
 * and Update picks one of two modes on its first run: tick when the text changes, or tick on a
 * timer. Both modes go through Tick, which steps round the list of states.
 */
#include "ui/decorations/TimeClock.h"

#include <algorithm>
#include <cctype>

#include "platform/anim/Animator.h"
#include "platform/core/SceneFields.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "ui/SceneRef.h"

std::string TimeClock::LinkedText() const {
    const platform::Text* label = linkText.Get();
    return label ? label->text() : std::string();
}

void TimeClock::Awake() {
    if (!textPath_.empty()) linkText = FindSceneComponent<platform::Text>(*this, textPath_);
    animator_ = GetComponent<platform::Animator>();
    // Without a live label the clock never starts, as nothing else switches it on.
    enabled_ = linkText.IsAlive();
    // Remembered here so that the text present at creation does not count as a change.
    lastText_ = LinkedText();
}

void TimeClock::Tick() {
    if (circleAnimations.empty()) return;
    // The list is public and may have become shorter since the last tick, so the index is brought
    // back into range before use.
    tickIndex_ %= circleAnimations.size();
    if (platform::Animator* animator = animator_.Get()) animator->Play(circleAnimations[tickIndex_], 0.0f);
    tickIndex_ = (tickIndex_ + 1) % circleAnimations.size();
}

void TimeClock::Update() {
    if (!enabled_) return;
    const std::string text = LinkedText();
    // Decided once from the first text seen: "01:30" ticks by change and "2 days" by time. Later
    // texts do not alter the mode, and an empty text counts as digits.
    if (!modeDecided_) {
        // Words (any character but a digit or a colon) make the clock tick by time.
        mixed_ = std::any_of(text.begin(), text.end(), [](char c) { return !std::isdigit(static_cast<unsigned char>(c)) && c != ':'; });
        modeDecided_ = true;
    }
    if (!mixed_) {
        if (text != lastText_) {
            lastText_ = text;
            Tick();
        }
        return;
    }
    nextTick_ -= time().unscaledDeltaTime();
    if (nextTick_ <= 0.0f) {
        Tick();
        // The timer starts at zero, so the first tick comes at once. It is reset to a full second,
        // so one long frame gives a single tick.
        nextTick_ = 1.0f;
    }
}

void TimeClock::SetFinish() {
    enabled_ = false;
    if (platform::Animator* animator = animator_.Get()) animator->Play(kIdleState, 0.0f);
}

void TimeClock::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    textPath_ = platform::readSceneField(fields, "linkText", textPath_);
    circleAnimations = platform::readSceneField(fields, "circleAnimations", circleAnimations);
}
