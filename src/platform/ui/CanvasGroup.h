#pragma once

#include "platform/core/Component.h"

namespace platform {

// Fades a UI subtree and switches its pointer handling: alpha multiplies every graphic below,
// interactable false disables the selectables below, blocksRaycasts false lets the pointer pass
// through the whole subtree to what lies behind it.
class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha) { SetPlacement(alpha_, alpha); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { SetPlacement(interactable_, interactable); }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { SetPlacement(blocksRaycasts_, blocks); }
    // The groups above this one have no effect below it.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { SetPlacement(ignoreParentGroups_, ignore); }

    // Fields: "alpha", "interactable", "blocksRaycasts", "ignoreParentGroups".
    void ReadFields(const nlohmann::json& fields) override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace platform
