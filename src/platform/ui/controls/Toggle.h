#pragma once

#include "platform/core/Object.h"
#include "platform/ui/controls/Selectable.h"
#include "platform/ui/events/UIAction.h"

#include <vector>
#include "platform/ui/Graphic.h"

namespace platform {

class ToggleGroup;

// A switch flipped by a click; its graphic (the check mark) is shown while it is on. In a group
// at most one toggle is on, and the group decides whether the last one may be switched off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    UIAction<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    void SetGraphic(Graphic* graphic);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const { return group_.Get(); }

    void OnPointerClick(PointerEventData&) override;

protected:
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    ObjectRef<Graphic> graphic_;
    ObjectRef<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    // Switches every other toggle off.
    void NotifyToggleOn(Toggle* toggle);
    bool AnyTogglesOn() const;

private:
    std::vector<ObjectRef<Toggle>> toggles_;
};

}  // namespace platform
