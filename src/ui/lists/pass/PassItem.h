#pragma once
// The base of the three contents a pass cell can show (main level row, tickets row, bonus row).

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Geometry.h"
#include "ui/lists/pass/PassCellData.h"

namespace RazezevPassScroll {

class PassCell;

class PassItem : public platform::Component {
public:
    virtual void Reset() {}
    virtual void Setup(const PassCellData& /*passCellData*/, PassCell* /*passCell*/) {}
    virtual void UnlockPass() {}

    // The height of the item's rectangle.
    float Height() const;
    platform::Vector3 ItemPosition() const;

protected:
    // The part of the item of that name below it (its scene references are named after the parts).
    platform::GameObject* Part(const std::string& name) const;
    template <typename T>
    T* PartOf(const std::string& name) const {
        platform::GameObject* part = Part(name);
        return part ? part->GetComponent<T>() : nullptr;
    }
    // Makes a copy of the lock-opening animation beside the lock at its world position and plays
    // "in" once; the copy goes when it completes. False (and no copy) when it cannot play.
    bool PlayUnlock(platform::GameObject* animationTemplate, platform::GameObject* lockTag);
};

// Raises a select or claim event of the cell's controller from a reward button.
void RaiseItemEvent(PassCell* cell, bool claim, int32_t levelIndex, int32_t itemIndex, const platform::GameObject* at);

}  // namespace RazezevPassScroll
