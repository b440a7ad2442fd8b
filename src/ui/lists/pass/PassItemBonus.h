#pragma once
// The bonus row of the pass track: a coin bonus with its own horizontal progress and lock.

#include <memory>

#include "platform/core/Object.h"
#include "ui/lists/pass/PassItem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/tween/Tween.h"


namespace RazezevPassScroll {

class PassItemBonus : public PassItem {
public:
    platform::ObjectRef<platform::GameObject> BonusTagLock, BonusLockedDesc, BonusUnLockedDesc, BonusCoinIcon;
    platform::ObjectRef<platform::RectTransform> BonusProgressMask, BonusProgressBar;
    platform::ObjectRef<platform::Text> BonusProgressText;
    platform::ObjectRef<platform::GameObject> unlockAnimation;
    float maxBonusProgressBarLength = 0.0f;

    void Setup(const PassCellData& passCellData, PassCell* passCell) override;
    void UnlockPass() override;
    void SetStatus(bool isActivated);
    // A maximum of 0 or less shows an empty bar (there is nothing to collect).
    void SetProgress(float from, float to, float maxCoinAmount, float duration);
    platform::GameObject* BonusCoinTarget() const { return BonusCoinIcon.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Show(float value, float maxCoinAmount, bool roundUp);
    std::shared_ptr<platform::Tween> progress_;
    bool measured_ = false;
};

}  // namespace RazezevPassScroll
