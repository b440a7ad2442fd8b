/*
 * Loads a canvas group's settings from JSON, handing each present value to the reader as the
 * fallback.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/render/components/FieldReaders.h"

namespace platform {

void CanvasGroup::ReadFields(const nlohmann::json& fields) {
    alpha_ = readField(fields, "alpha", alpha_);
    interactable_ = readField(fields, "interactable", interactable_);
    blocksRaycasts_ = readField(fields, "blocksRaycasts", blocksRaycasts_);
    ignoreParentGroups_ = readField(fields, "ignoreParentGroups", ignoreParentGroups_);
    // The fields are assigned past their setters, so the change is reported here.
    PlacementChanged();
}

}  // namespace platform
