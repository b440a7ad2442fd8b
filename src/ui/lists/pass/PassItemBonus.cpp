/*
 * Drives the bonus row: its lock, its descriptions and a coin progress bar drawn by resizing a
 * mask. Awake finds the parts by name, and Setup has to measure the bar before progress is shown,
 * since the mask's width is a share of that length. SetProgress either draws the end value at once
 * or runs a tween that calls Show at each step.
 */
#include "ui/lists/pass/PassItemBonus.h"

#include <cmath>

#include <fmt/format.h>

#include "app/root/Log.h"
#include "platform/core/GameObject.h"
#include "platform/tween/EngineTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace RazezevPassScroll {

namespace {

constexpr float kInstant = 0.0001f;

}  // namespace

void PassItemBonus::Awake() {
    BonusTagLock = Part("BonusTagLock");
    BonusLockedDesc = Part("BonusLockedDesc");
    BonusUnLockedDesc = Part("BonusUnLockedDesc");
    BonusCoinIcon = Part("BonusCoinIcon");
    BonusProgressMask = PartOf<platform::RectTransform>("BonusProgressMask");
    BonusProgressBar = PartOf<platform::RectTransform>("BonusProgressBar");
    BonusProgressText = PartOf<platform::Text>("BonusProgressText");
    unlockAnimation = Part("unlockAnimation");
}

void PassItemBonus::OnDestroy() {
    if (progress_) progress_->kill();
}

void PassItemBonus::Setup(const PassCellData&, PassCell*) {
    // The full length is taken once, from the first Setup that finds the bar, and later calls keep
    // it.
    if (!measured_ && BonusProgressBar) {
        measured_ = true;
        maxBonusProgressBarLength = BonusProgressBar->size().x;
    }
}

void PassItemBonus::UnlockPass() {
    if (!PlayUnlock(unlockAnimation.Get(), BonusTagLock.Get())) {
        Log::LogError(fmt::format("pass unlock ex:{0}", "the lock-opening animation cannot play"));
    }
}

void PassItemBonus::SetStatus(bool isActivated) {
    if (BonusTagLock) BonusTagLock->SetActive(!isActivated);
    if (BonusLockedDesc) BonusLockedDesc->SetActive(!isActivated);
    if (BonusUnLockedDesc) BonusUnLockedDesc->SetActive(isActivated);
}

void PassItemBonus::Show(float value, float maxCoinAmount, bool roundUp) {
    // Only the text is rounded: 12.5 of 50 shows 13, while a bar 200 long gets a mask 50 wide. A
    // maximum of 0 or less gives an empty bar instead of a division by zero.
    const float shown = roundUp ? std::ceil(value) : value;
    if (BonusProgressText) BonusProgressText->SetText(fmt::format("{0}/{1}", shown, maxCoinAmount));
    const float ratio = maxCoinAmount > 0.0f ? value / maxCoinAmount : 0.0f;
    if (platform::RectTransform* mask = BonusProgressMask.Get()) {
        mask->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Horizontal, maxBonusProgressBarLength * ratio);
    }
}

void PassItemBonus::SetProgress(float from, float to, float maxCoinAmount, float duration) {
    // The running tween is stopped first, even for an instant change, or its next step would
    // overwrite the new value.
    if (progress_) progress_->kill();
    if (std::abs(duration) < kInstant) {
        Show(to, maxCoinAmount, false);
        return;
    }
    progress_ = platform::tweenManagerOf(engine()).value(from, to, duration, [this, maxCoinAmount](float v) {
        Show(v, maxCoinAmount, true);
    });
    progress_->setTarget(this, platform::aliveWhile(*this));
}

}  // namespace RazezevPassScroll
