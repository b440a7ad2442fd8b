/*
 * Drives one level row of the pass track: binds its scene parts by name, shows the free and pass
 * rewards with their claim state, and draws the key progress bar. Awake finds the parts and Start
 * connects the buttons; Setup then stores the row's data and cell, which the button listeners and
 * the progress methods read later. Setup has to run before the progress calls, because it measures
 * the full bar height and supplies the key total they divide by. Claim state, reward pictures and
 * progress are set by separate calls after Setup, since Setup first resets the tags.
 */
#include "ui/lists/pass/PassItemMain.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/tween/EngineTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/controls/Button.h"
#include "ui/lists/pass/PassCell.h"

namespace RazezevPassScroll {

namespace {

// Progress below this many seconds is shown at once.
constexpr float kInstant = 0.0001f;

// A part that was not found is skipped, so a row lacking some children still works.
void Show(platform::GameObject* part, bool shown) {
    if (part) part->SetActive(shown);
}

template <typename T>
void Show(const platform::ObjectRef<T>& part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}

// A GameObject handle is switched directly, while the template above goes through gameObject().
// For these handles the compiler prefers this plain overload.
void Show(const platform::ObjectRef<platform::GameObject>& part, bool shown) {
    Show(part.Get(), shown);
}

void SetText(const platform::ObjectRef<platform::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

// Does nothing when the object is missing or carries no Animator.
void PlayIn(platform::GameObject* object) {
    if (auto* animator = object ? object->GetComponent<platform::Animator>() : nullptr) animator->Play("in");
}

}  // namespace

// Each string must equal the child's name in the scene; renaming a child leaves its handle empty,
// and the null checks in the other methods then skip that part.
void PassItemMain::Awake() {
    const auto part = [this](const char* name) { return Part(name); };
    FreeTagCanClaim = part("FreeTagCanClaim");
    FreeTagClaimed = part("FreeTagClaimed");
    FreeItemSlot = part("FreeItemSlot");
    FreeItemInfiniteSymbol = part("FreeItemInfiniteSymbol");
    FreeBoxImage = PartOf<platform::Image>("FreeBoxImage");
    FreeItemIconImage = PartOf<platform::Image>("FreeItemIconImage");
    FreeItemAmountText = PartOf<platform::Text>("FreeItemAmountText");
    FreeItemAmountInfiniteText = PartOf<platform::Text>("FreeItemAmountInfiniteText");
    FreeClaimButton = PartOf<platform::Button>("FreeClaimButton");
    FreeSelectButton = PartOf<platform::Button>("FreeSelectButton");
    PassTagCanClaim = part("PassTagCanClaim");
    PassTagClaimed = part("PassTagClaimed");
    PassItemSlot = part("PassItemSlot");
    PassTagLock = part("PassTagLock");
    PassItemExclusiveIcon = part("PassItemExclusiveIcon");
    PassItemInfiniteSymbol = part("PassItemInfiniteSymbol");
    PassBoxImage = PartOf<platform::Image>("PassBoxImage");
    PassItemIconImage = PartOf<platform::Image>("PassItemIconImage");
    PassItemAmountText = PartOf<platform::Text>("PassItemAmountText");
    PassItemAmountInfiniteText = PartOf<platform::Text>("PassItemAmountInfiniteText");
    PassClaimButton = PartOf<platform::Button>("PassClaimButton");
    PassSelectButton = PartOf<platform::Button>("PassSelectButton");
    ProgressTagComplete = part("ProgressTagComplete");
    ProgressTagUnComplete = part("ProgressTagUnComplete");
    ProgressTagFree = part("ProgressTagFree");
    ProgressCompleteLevelText = PartOf<platform::Text>("ProgressCompleteLevelText");
    ProgressUnCompleteLevelText = PartOf<platform::Text>("ProgressUnCompleteLevelText");
    ProgressBarMask = PartOf<platform::RectTransform>("ProgressBarMask");
    ProgressUnCompleteButton = PartOf<platform::Button>("ProgressUnCompleteButton");
    box1Image = PartOf<platform::Image>("box1Image");
    box2Image = PartOf<platform::Image>("box2Image");
    box3Image = PartOf<platform::Image>("box3Image");
    box4Image = PartOf<platform::Image>("box4Image");
    unlockAnimation = part("unlockAnimation");
}

void PassItemMain::Start() {
    // The listener reads the cell and level at the moment of the tap, so it is added once and
    // still reports the right level after Setup gives the row new data. The slot is fixed here: 1
    // for the free reward, 2 for the pass reward. The object passed along is the item slot, not
    // the button.
    const auto connect = [this](platform::Button* button, bool claim, int32_t slot, platform::GameObject* at) {
        if (!button) return;
        const platform::ObjectRef<platform::GameObject> where(at);
        button->onClick.AddListener([this, claim, slot, where] {
            if (PassCell* cell = curPassCell.Get()) RaiseItemEvent(cell, claim, curPassCellData.levelIndex, slot, where.Get());
        });
    };
    connect(FreeSelectButton.Get(), false, 1, FreeItemSlot.Get());
    connect(FreeClaimButton.Get(), true, 1, FreeItemSlot.Get());
    connect(PassSelectButton.Get(), false, 2, PassItemSlot.Get());
    connect(PassClaimButton.Get(), true, 2, PassItemSlot.Get());
    if (platform::Button* progress = ProgressUnCompleteButton.Get()) {
        // Slot 0 marks a tap on the progress marker rather than on a reward. The level comes from
        // the cell here, not from the stored data.
        progress->onClick.AddListener([this, progress] {
            if (PassCell* cell = curPassCell.Get()) RaiseItemEvent(cell, false, cell->LevelIndex(), 0, progress->gameObject());
        });
    }
}

void PassItemMain::OnDestroy() {
    // The tween's callback captures this row, so it must not outlive it.
    if (progress_) progress_->kill();
}

// Returns the tags to the locked, unclaimed look, so nothing from the row's previous level stays
// visible. The progress bar's height is left alone.
void PassItemMain::Reset() {
    Show(FreeTagCanClaim, false);
    Show(FreeTagClaimed, false);
    Show(FreeClaimButton, false);
    Show(PassTagCanClaim, false);
    Show(PassTagClaimed, false);
    Show(PassItemExclusiveIcon, false);
    Show(ProgressTagComplete, false);
    Show(ProgressTagFree, false);
    Show(PassTagLock, true);
}

void PassItemMain::ShowBox(platform::Image* box, int32_t boxId) const {
    if (!box) return;
    const platform::Image* looks[] = {box1Image.Get(), box2Image.Get(), box3Image.Get(), box4Image.Get()};
    // Box ids start at 1 and the array at 0, so id 3 takes looks[2], the sprite of box3Image.
    // Another id, or a missing sample image, clears the sprite.
    if (boxId >= 1 && boxId <= 4 && looks[boxId - 1]) {
        box->SetSprite(looks[boxId - 1]->sprite());
    } else {
        box->SetSprite(nullptr);
    }
}

void PassItemMain::Setup(const PassCellData& passCellData, PassCell* passCell) {
    // The full height is read once, before progress has resized the bar. Measuring again on a
    // reused row would take a half-filled bar, say 100 of 200, as the new maximum.
    if (!measured_) {
        measured_ = true;
        maxKeyProgressBarLength = progressHeight();
    }
    Reset();
    // A box id of -1 means the reward is a plain item, so the item slot shows in place of the box.
    // The two are never shown together.
    Show(FreeBoxImage, passCellData.freeBoxId != -1);
    Show(FreeItemSlot, passCellData.freeBoxId == -1);
    Show(PassBoxImage, passCellData.passBoxId != -1);
    Show(PassItemSlot, passCellData.passBoxId == -1);
    if (passCellData.freeBoxId != -1) ShowBox(FreeBoxImage.Get(), passCellData.freeBoxId);
    if (passCellData.passBoxId != -1) ShowBox(PassBoxImage.Get(), passCellData.passBoxId);
    if (passCellData.unlockKeyAmount != 0) {
        // The label is one below the level index: levelIndex 5 shows "4".
        const std::string level = std::to_string(passCellData.levelIndex - 1);
        SetText(ProgressCompleteLevelText, level);
        SetText(ProgressUnCompleteLevelText, level);
    } else {
        // A row that needs no keys shows the free tag instead of a level number.
        Show(ProgressTagFree, true);
        Show(ProgressUnCompleteLevelText, false);
    }
    curPassCellData = passCellData;
    curPassCell = passCell;
}

void PassItemMain::UnlockPass() {
    PlayUnlock(unlockAnimation.Get(), PassTagLock.Get());
}

// The claimable tag follows canClaim alone, but the button also needs the reward to be unclaimed:
// with both flags true, both tags show and the button is hidden.
void PassItemMain::SetFreeClaimStatus(bool isClaimed, bool canClaim) {
    Show(FreeTagCanClaim, canClaim);
    Show(FreeTagClaimed, isClaimed);
    Show(FreeClaimButton, canClaim && !isClaimed);
}

// Without the pass only the lock shows, whatever the claim flags say.
void PassItemMain::SetPassClaimStatus(bool isClaimed, bool canClaim, bool isActivated) {
    Show(PassTagCanClaim, canClaim && isActivated);
    Show(PassTagClaimed, isActivated && isClaimed);
    Show(PassTagLock, !isActivated);
    Show(PassClaimButton, canClaim && isActivated && !isClaimed);
}

// The pass button plays its entrance only when the pass is held; whether a button is currently
// shown is not checked here.
void PassItemMain::PlayItemCanClaim(bool isActivated) {
    if (FreeClaimButton) PlayIn(FreeClaimButton->gameObject());
    if (isActivated && PassClaimButton) PlayIn(PassClaimButton->gameObject());
}

void PassItemMain::PlayFreeClaimed() {
    PlayIn(FreeTagClaimed.Get());
}

void PassItemMain::PlayPassClaimed() {
    PlayIn(PassTagClaimed.Get());
}

void PassItemMain::SetFreeRewardItem(std::shared_ptr<const platform::Sprite> iconSprite, const std::string& amountStr,
                                     bool isInfiniteProp, bool isInfiniteEnergy) {
    if (FreeItemIconImage) FreeItemIconImage->SetSprite(std::move(iconSprite));
    // Both labels get the same text and isInfiniteEnergy picks the one that is visible.
    SetText(FreeItemAmountText, amountStr);
    SetText(FreeItemAmountInfiniteText, amountStr);
    Show(FreeItemInfiniteSymbol, isInfiniteProp);
    Show(FreeItemAmountText, !isInfiniteEnergy);
    Show(FreeItemAmountInfiniteText, isInfiniteEnergy);
}

void PassItemMain::SetPassRewardItem(std::shared_ptr<const platform::Sprite> iconSprite, const std::string& amountStr,
                                     bool isInfiniteProp, bool isInfiniteEnergy, bool isExclusiveItem) {
    // An exclusive reward shows just its own icon; the sprite, the amount and the infinite flags
    // are ignored.
    if (isExclusiveItem) {
        Show(PassItemExclusiveIcon, true);
        Show(PassItemIconImage, false);
        Show(PassItemAmountText, false);
        Show(PassItemAmountInfiniteText, false);
        Show(PassItemInfiniteSymbol, false);
        return;
    }
    Show(PassItemExclusiveIcon, false);
    // Brings back the icon that an earlier exclusive reward may have hidden on this row.
    Show(PassItemIconImage, true);
    if (PassItemIconImage) PassItemIconImage->SetSprite(std::move(iconSprite));
    SetText(PassItemAmountText, amountStr);
    SetText(PassItemAmountInfiniteText, amountStr);
    Show(PassItemInfiniteSymbol, isInfiniteProp);
    Show(PassItemAmountText, !isInfiniteEnergy);
    Show(PassItemAmountInfiniteText, isInfiniteEnergy);
}

void PassItemMain::UpdateProgressTag(bool isCompleted, bool isDefaultUnlock) {
    Show(ProgressUnCompleteLevelText, !isCompleted);
    Show(ProgressTagUnComplete, !isCompleted);
    Show(ProgressTagComplete, isCompleted);
    // A level unlocked by default has no number to show, so its completed label stays hidden.
    Show(ProgressCompleteLevelText, isCompleted && !isDefaultUnlock);
}

float PassItemMain::progressHeight() const {
    const platform::RectTransform* bar = ProgressBarMask.Get();
    return bar ? bar->size().y : 0.0f;
}

void PassItemMain::SetBarHeight(float height) {
    if (platform::RectTransform* bar = ProgressBarMask.Get()) bar->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Vertical, height);
}

void PassItemMain::SetProgress(float from, float to, float duration) {
    const auto total = static_cast<float>(curPassCellData.unlockKeyAmount);
    // The tag is decided at once from the target, before any animation ends. With a total of 0, a
    // target of 0 already counts as complete.
    UpdateProgressTag(to >= total, total == 0.0f);
    // Only one tween may write the bar height at a time.
    if (progress_) progress_->kill();
    // Zero keys means a full bar, and returning here also avoids dividing by zero below.
    if (total == 0.0f) {
        SetBarHeight(maxKeyProgressBarLength);
        return;
    }
    // Extra keys must not stretch the bar past its full height. With a total of 20 and a full
    // height of 200, a target of 5 gives 50 and a target of 30 is cut to 20, giving 200.
    to = std::min(to, total);
    if (std::abs(duration) < kInstant) {
        SetBarHeight(to / total * maxKeyProgressBarLength);
        return;
    }
    progress_ = platform::tweenManagerOf(engine()).value(from, to, duration, [this, total](float v) {
        SetBarHeight(v / total * maxKeyProgressBarLength);
    });
    progress_->setTarget(this, platform::aliveWhile(*this));
}

// Takes a fraction of the level, not a key count. The two ends go through SetProgress, which also
// stops a running tween; a value between them sets the height directly, so 0.25 of a full height
// of 200 gives 50.
void PassItemMain::SetProgressValue(float value) {
    const auto total = static_cast<float>(curPassCellData.unlockKeyAmount);
    if (value <= 0.0f) {
        SetProgress(0.0f, 0.0f, 0.0f);
    } else if (value >= 1.0f) {
        SetProgress(total, total, 0.0f);
    } else {
        UpdateProgressTag(false, total == 0.0f);
        SetBarHeight(value * maxKeyProgressBarLength);
    }
}

}  // namespace RazezevPassScroll
