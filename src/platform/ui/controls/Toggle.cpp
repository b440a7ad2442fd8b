/*
 * Switches a two-state control and keeps the toggles of a group exclusive. A click or setter runs
 * through Set, which may be refused by the group, then stores the state, lets the group switch the
 * others off, updates the graphic and calls listeners. Toggle and group refer to each other, so
 * joining and leaving must go through SetGroup.
 */
#include "platform/ui/controls/Toggle.h"

#include "platform/ui/Graphic.h"

#include <algorithm>

namespace platform {

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) {
        old->Unregister(this);
    }
    group_ = group;
    if (group) {
        group->Register(this);
        // A toggle that joins while on wins: the members already on are switched off.
        if (isOn_) {
            group->NotifyToggleOn(this);
        }
    }
}

void Toggle::OnDestroy() {
    if (ToggleGroup* group = group_.Get()) {
        group->Unregister(this);
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* graphic = graphic_.Get()) {
        graphic->SetEnabled(isOn_);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) {
        return;
    }
    ToggleGroup* group = group_.Get();
    // Only a notifying switch-off is refused; SetIsOnWithoutNotify(false) can leave the group with
    // none on.
    if (!on && group && !group->allowSwitchOff && notify) {
        return;  // the group keeps one toggle on
    }
    // Stored before the group is told, so listeners of the toggles being switched off already see
    // this one on.
    isOn_ = on;
    if (on && group) {
        group->NotifyToggleOn(this);
    }
    ShowGraphic();
    if (notify) {
        onValueChanged.Invoke(isOn_);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable() && isActiveAndEnabled()) {
        SetIsOn(!isOn_);
    }
}

void ToggleGroup::Register(Toggle* toggle) {
    // Removing first keeps a toggle from being listed twice.
    Unregister(toggle);
    toggles_.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    // Entries whose toggle is gone are dropped along the way.
    std::erase_if(toggles_, [toggle](const ObjectRef<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    // Iterates over a copy, since listeners called by SetIsOn may register or unregister toggles.
    const auto toggles = toggles_;
    for (const auto& other : toggles) {
        if (Toggle* t = other.Get(); t && t != toggle && t->isOn()) {
            const bool allowed = allowSwitchOff;
            allowSwitchOff = true;  // switching the others off is always allowed
            t->SetIsOn(false);
            allowSwitchOff = allowed;
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const ObjectRef<Toggle>& t) { return t && t->isOn(); });
}

}  // namespace platform
