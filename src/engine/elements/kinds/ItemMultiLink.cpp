/*
 * Lets several cells act as one element. Each linked cell points to a reality object, and level
 * and state queries go there unless a subclass overrides them. The reality lists the linked cells
 * through weak pointers, which allIntoMatching uses to move the group together.
 */
#include "engine/elements/kinds/ItemMultiLink.h"

#include <algorithm>

#include "engine/foundation/MatchInfoDef.h"

namespace MatchThree {

ItemMultiLink::ItemMultiLink(ItemTypeEnum itemType, int32_t level) : ItemBase(itemType, level) {
    IsMultiLinkItem = true;
}

// Leaves the reality's list alone; addLinkedObject has to be called separately for group calls to
// reach this cell.
void ItemMultiLink::joinElement(MyElement element, std::shared_ptr<ItemMultiLink> reality,
                                SquareCornerTypeEnum cornerType) {
    ElementType(element);
    OrderType(OrderType_Pieces);
    IsOccupyTerrain = true;
    RealityObject = std::move(reality);
    CornerType = cornerType;
}

// Level 3 hit for 5 is clamped to 0 and the whole group starts matching; hit for 1 it stays at 2
// and recovers.
void ItemMultiLink::wearSharedLevel(int32_t decreaseLevel) {
    ItemLevel(std::max(0, ItemLevel() - decreaseLevel));
    if (ItemLevel() > 0)
        itemIntoMatchRecover();
    else
        allIntoMatching();
}

bool ItemMultiLink::acceptMatchID(const std::shared_ptr<MatchInfoDef>& matchInfo) {
    const uint64_t matchID = matchInfo ? matchInfo->matchUUID : 0;
    // Without match info, or with ID 0, the hit is accepted and not recorded, so it can repeat. A
    // nonzero ID is accepted once by this object.
    if (matchID == 0) return true;
    if (checkBrokenIDRepeat(matchID)) return false;
    recordBrokenID(matchID);
    return true;
}

void ItemMultiLink::addLinkedObject(const std::shared_ptr<ItemMultiLink>& obj) { linkedList.push_back(obj); }

std::vector<std::shared_ptr<ItemMultiLink>> ItemMultiLink::ownLinkedObjects() const {
    std::vector<std::shared_ptr<ItemMultiLink>> result;
    result.reserve(linkedList.size());
    // Links are weak because linked cells own their reality; strong links back would keep both
    // alive. Expired ones are skipped.
    for (const auto& link : linkedList)
        if (auto obj = link.lock()) result.push_back(std::move(obj));
    return result;
}

std::vector<std::shared_ptr<ItemMultiLink>> ItemMultiLink::ownAllObjects() const {
    // With no links the result is empty and leaves out even this object.
    if (linkedList.empty()) return {};
    std::vector<std::shared_ptr<ItemMultiLink>> result;
    // shared_from_this needs an object already owned by a shared_ptr, so this cannot run from a
    // constructor.
    result.push_back(std::const_pointer_cast<ItemMultiLink>(
        std::static_pointer_cast<const ItemMultiLink>(shared_from_this())));
    for (auto& obj : ownLinkedObjects()) result.push_back(std::move(obj));
    return result;
}

std::vector<std::shared_ptr<ItemMultiLink>> ItemMultiLink::getLinkedObject() const {
    return realityAs<ItemMultiLink>().ownLinkedObjects();
}

std::vector<std::shared_ptr<ItemMultiLink>> ItemMultiLink::getAllObject() const { return realityAs<ItemMultiLink>().ownAllObjects(); }

int32_t ItemMultiLink::ItemLevel() const {
    return RealityObject ? RealityObject->ItemLevel() : ItemBase::ItemLevel();
}

void ItemMultiLink::ItemLevel(int32_t value) {
    if (RealityObject)
        RealityObject->ItemLevel(value);
    else
        ItemBase::ItemLevel(value);
}

bool ItemMultiLink::isMatchStateNone() const {
    return RealityObject ? RealityObject->isMatchStateNone() : ItemBase::isMatchStateNone();
}

bool ItemMultiLink::isMatchRecoverStateNone() const {
    return RealityObject ? RealityObject->isMatchRecoverStateNone() : ItemBase::isMatchRecoverStateNone();
}

// After this, allIntoMatching finds no cells through this object.
void ItemMultiLink::onDelete() {
    linkedList.clear();
}

void ItemMultiLink::allIntoMatching() {
    // A linked cell passes the call on; the reality then marks itself and its live links with one
    // common process time.
    if (RealityObject) RealityObject->allIntoMatching();
    const float processTime = itemMatchProcessTime();
    for (const auto& obj : ownAllObjects()) {
        obj->MatchState = MatchState_Matching;
        obj->MatchProcessTime = processTime;
    }
}

}  // namespace MatchThree
