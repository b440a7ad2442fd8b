/*
 * Declares the main pass row, which keeps handles to its scene parts plus the data and cell it
 * currently stands for. Setup replaces that data whenever the row is given a level, and the
 * status, reward and progress setters then adjust the parts. The handles are filled in Awake, so
 * they are empty before it.
 */
#pragma once
// The main row of a pass level: the free reward, the pass reward (locked until the pass is
// held) and the key progress towards the level. Its parts are children named after the fields.

#include <memory>

#include "platform/core/Object.h"
#include "ui/lists/pass/PassItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/controls/Button.h"
#include "platform/tween/Tween.h"
#include "platform/render/Sprite.h"


namespace RazezevPassScroll {

class PassItemMain : public PassItem {
public:
    template <typename T>
    using Ref = platform::ObjectRef<T>;
    using Object = platform::GameObject;

    // Free reward parts; a tap on them is raised as slot 1.
    Ref<Object> FreeTagCanClaim, FreeTagClaimed, FreeItemSlot, FreeItemInfiniteSymbol;
    Ref<platform::Image> FreeBoxImage, FreeItemIconImage;
    Ref<platform::Text> FreeItemAmountText, FreeItemAmountInfiniteText;
    Ref<platform::Button> FreeClaimButton, FreeSelectButton;

    // Pass reward parts, raised as slot 2. PassTagLock covers them until the pass is active.
    Ref<Object> PassTagCanClaim, PassTagClaimed, PassItemSlot, PassTagLock, PassItemExclusiveIcon, PassItemInfiniteSymbol;
    Ref<platform::Image> PassBoxImage, PassItemIconImage;
    Ref<platform::Text> PassItemAmountText, PassItemAmountInfiniteText;
    Ref<platform::Button> PassClaimButton, PassSelectButton;

    // Progress parts. The complete and uncomplete tags are switched as opposites by
    // UpdateProgressTag.
    Ref<Object> ProgressTagComplete, ProgressTagUnComplete, ProgressTagFree;
    Ref<platform::Text> ProgressCompleteLevelText, ProgressUnCompleteLevelText;
    Ref<platform::RectTransform> ProgressBarMask;
    Ref<platform::Button> ProgressUnCompleteButton;

    // Sample images whose sprites are copied to a reward box, for box ids 1 to 4.
    Ref<platform::Image> box1Image, box2Image, box3Image, box4Image;
    // The lock-opening skeleton copied over the pass lock when the pass is unlocked.
    Ref<Object> unlockAnimation;

    // The bar's height at full progress, measured by the first Setup and 0 until then.
    float maxKeyProgressBarLength = 0.0f;
    // A copy of the data from the last Setup; its unlockKeyAmount is the total that SetProgress
    // divides by.
    PassCellData curPassCellData;
    // The cell that receives the row's taps; while it is empty, taps are dropped.
    Ref<PassCell> curPassCell;

    void Reset() override;
    void Setup(const PassCellData& passCellData, PassCell* passCell) override;
    void UnlockPass() override;

    void SetFreeClaimStatus(bool isClaimed, bool canClaim);
    void SetPassClaimStatus(bool isClaimed, bool canClaim, bool isActivated);
    void PlayItemCanClaim(bool isActivated);
    void PlayFreeClaimed();
    void PlayPassClaimed();
    void SetFreeRewardItem(std::shared_ptr<const platform::Sprite> iconSprite, const std::string& amountStr, bool isInfiniteProp,
                           bool isInfiniteEnergy);
    void SetPassRewardItem(std::shared_ptr<const platform::Sprite> iconSprite, const std::string& amountStr, bool isInfiniteProp,
                           bool isInfiniteEnergy, bool isExclusiveItem);
    void UpdateProgressTag(bool isCompleted, bool isDefaultUnlock);
    // Both ends are key counts and the duration is in seconds; a duration near 0 sets the bar at
    // once.
    void SetProgress(float from, float to, float duration);
    // Takes a fraction from 0 to 1; values outside are treated as the nearer end.
    void SetProgressValue(float value);
    // The bar's height now.
    float progressHeight() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetBarHeight(float height);
    void ShowBox(platform::Image* box, int32_t boxId) const;
    // The running bar animation, killed before a new one starts and when the row is destroyed.
    std::shared_ptr<platform::Tween> progress_;
    // Set by the first Setup so the full height is never taken from a bar already resized.
    bool measured_ = false;
};

}  // namespace RazezevPassScroll
