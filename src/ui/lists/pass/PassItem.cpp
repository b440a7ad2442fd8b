/*
 * Gives the pass items their common helpers: measuring, finding parts by name, playing the unlock
 * animation and sending reward events to the cell.
 */
#include "ui/lists/pass/PassItem.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "ui/SceneRef.h"
#include "ui/lists/pass/PassCell.h"

namespace RazezevPassScroll {

float PassItem::Height() const {
    return platform::RectOf(*gameObject()).size().y;
}

platform::Vector3 PassItem::ItemPosition() const {
    return transform().position();
}

platform::GameObject* PassItem::Part(const std::string& path) const {
    return FindDescendant(*gameObject(), path);
}

// The template itself is never played: a copy is made under the lock's parent, so hiding the lock
// does not hide the animation.
bool PassItem::PlayUnlock(platform::GameObject* animationTemplate, platform::GameObject* lockTag) {
    if (!animationTemplate || !lockTag) return false;
    platform::GameObject* copy = engine().scenes().Copy(*animationTemplate, lockTag->parent());
    if (!copy) return false;
    copy->transform().SetPosition(lockTag->transform().position());
    copy->SetActive(true);
    auto* skeleton = copy->GetComponent<platform::SkeletonPlayer>();
    if (skeleton) skeleton->Initialize();
    // The skeleton can be judged only after Initialize, and a copy that cannot play is destroyed
    // at once so that none stays in the scene.
    if (!skeleton || !skeleton->valid()) {
        platform::Object::Destroy(copy);
        return false;
    }
    auto entry = skeleton->state().SetAnimation(0, "in", false);
    // The handler holds a testable reference, so it does nothing if the copy has already been
    // destroyed by other means.
    const platform::ObjectRef<platform::GameObject> ref(copy);
    // The handler goes with the entry, which the copy's destruction ends.
    entry->Complete.Add(copy, [ref](platform::TrackEntry&) {
        if (platform::GameObject* gone = ref.Get()) platform::Object::Destroy(gone);
    });
    return true;
}

void RaiseItemEvent(PassCell* cell, bool claim, int32_t levelIndex, int32_t itemIndex, const platform::GameObject* at) {
    if (!cell) return;
    // Without an object to point at, the event is still sent, with a zero position.
    const platform::Vector3 position = at ? at->transform().position() : platform::Vector3{};
    if (claim) {
        cell->InvokeCellItemClaim(levelIndex, itemIndex, position);
    } else {
        cell->InvokeCellItemSelect(levelIndex, itemIndex, position);
    }
}

}  // namespace RazezevPassScroll
