#pragma once
// Scales an element at start so that its height and/or width matches its parent's (or another
// element's).

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class RectTransform;
}

class UIScaler : public platform::Component {
public:
    platform::ObjectRef<platform::RectTransform> targetParent;  // empty: the element's own parent
    bool fitOnlyTheScaleIncrease = false;
    bool fitParentHeight = false;
    bool fitParentWidth = false;

    void Fit();

    // Fields: "targetParent" (object path), the three flags.
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override { Fit(); }

private:
    float Factor(float target, float own) const;

    std::string targetPath_;
};
