#pragma once
// Mail box: a skeletal box that stays open on the board; each hit sends one letter (the "tuxin"
// animation, queued behind one still playing), its "start" event flies the letter to the mail
// mission icon, and the engine closes the box when the mail mission is met.

#include <cstdint>
#include <memory>
#include <string>

#include "battle/elements/ElementItem.h"
#include "battle/elements/ElementComponentControl.h"
#include "battle/view/pool/PoolKeys.h"

namespace platform {
class TrackEntry;
struct TimedEvent;
}  // namespace platform

namespace ElementItem {

class Mailbox final : public IElementItem<Mailbox, MatchThree::ItemBase> {
public:
    static constexpr SkeletonType PoolKey = SkeletonType::MailBox;
    static constexpr const char* SpawnLetterAnimation = "tuxin";
    // Seconds the collect effect plays on its own before its flight.
    static constexpr float kLetterLeadTime = 0.5f;
    static constexpr float kFlightDelay = 0.3f;

    void SetSortingOrder(int32_t sortingOrder) override;
    void SetupItem(platform::GameObject* itemObject, const std::shared_ptr<MatchThree::ItemBase>& item, ClearCallback onItemClear) override;
    // Every hit sends a letter; a mail box never loses a level.
    void OnItemMatch(const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel) override;
    void Reset() override;
    void GetLetter();
    void CloseMailBox();
    void OnCollectLetterEvent(platform::TrackEntry& entry, const platform::TimedEvent& event);
    void PerformMissionCollect();

private:
    ClearCallback onItemClear;
    uint64_t letterListener = 0;
};

}  // namespace ElementItem

class ElementMailboxControl final : public ElementComponentControl<ElementMailboxControl, ElementItem::Mailbox, MatchThree::ItemType_MailBox,
                                                                   ElementParts::kSkeletonElementOrder> {
public:
    ElementMailboxControl();

private:
    void closed(const MatchThree::MsgMailBoxClose& close);
};
