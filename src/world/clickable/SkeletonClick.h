#pragma once

#include "platform/anim/SkeletonAnimation.h"
#include "world/clickable/ObjectClickable.h"

#include <string>

// A clickable whose tint is a skeletal animation's colour: the skeleton on its mesh slot, else
// the first one among its children.
class SkeletonClick final : public ObjectClickable {
public:
    platform::SkeletonAnimation* mesh() const { return mesh_.Get(); }

    void SetColor(platform::Color color) override;
    platform::Color GetColor() const override;
    bool IsEnable() const override;

    // Fields: those of every clickable, "meshSlot" (a link), "activeClickOnAwake".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;

private:
    std::string meshSlot;
    bool activeClickOnAwake = false;
    platform::ObjectRef<platform::SkeletonAnimation> mesh_;
};
