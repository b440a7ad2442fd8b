/*
 * Resizes an element through its local scale, by the ratio of a target's rectangle to its own.
 * Awake resolves the path that ReadFields stored, and Start then runs Fit, which asks Factor for
 * one ratio per enabled direction.
 */
#include "ui/adapters/UIScaler.h"

#include <cmath>

#include "platform/core/SceneFields.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/SceneRef.h"

void UIScaler::Awake() {
    if (!targetPath_.empty()) targetParent = FindSceneComponent<platform::RectTransform>(*this, targetPath_);
}

// A target of 300 against an own size of 200 gives 1.5. A target of 100 gives 0.5, or 1 when only
// increases are allowed.
float UIScaler::Factor(float target, float own) const {
    // An element without a size (or a target without one) cannot be matched: no change.
    if (!(own > 0.0f) || !std::isfinite(target / own)) return 1.0f;
    const float f = target / own;
    return fitOnlyTheScaleIncrease && f <= 1.0f ? 1.0f : f;
}

void UIScaler::Fit() {
    auto* own = GetComponent<platform::RectTransform>();
    platform::RectTransform* target = targetParent.Get();
    if (!target && own) target = own->parentRect();
    if (!target || !own) return;
    // Layout has to be settled first, or the rectangles read below could hold sizes from before
    // it. The factors multiply the scale the element already has, so a further call to Fit builds
    // on the previous result.
    platform::Canvas::ForceUpdateCanvases(engine());
    platform::Vector3 scale = transform().localScale();
    const auto multiply = [&scale](float f) { scale = {scale.x * f, scale.y * f, scale.z * f}; };
    if (fitParentHeight) multiply(Factor(target->rect().height, own->rect().height));
    if (fitParentWidth) multiply(Factor(target->rect().width, own->rect().width));
    transform().SetLocalScale(scale);
}

void UIScaler::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    targetPath_ = platform::readSceneField(fields, "targetParent", targetPath_);
    fitOnlyTheScaleIncrease = platform::readSceneField(fields, "fitOnlyTheScaleIncrease", fitOnlyTheScaleIncrease);
    fitParentHeight = platform::readSceneField(fields, "fitParentHeight", fitParentHeight);
    fitParentWidth = platform::readSceneField(fields, "fitParentWidth", fitParentWidth);
}
