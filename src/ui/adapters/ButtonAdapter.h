#pragma once
// Picks a wider background sprite at start for a button whose label is long: a two-size button
// takes "common_title_bg1" above LimitToChangeTo1 pixels; a three-size one takes it above
// LimitToChangeTo1 and "common_title_bg2" between the two limits.

#include "ui/adapters/LabelBackgroundAdapter.h"

class ButtonAdapter : public LabelBackgroundAdapter {
public:
    int32_t LimitToChangeTo1 = 331;
    int32_t LimitToChangeTo2 = 214;
    int32_t defaultButtonLevel = 2;

    std::string BackgroundFor(int32_t width) const override;

    // Fields: those of the label adapters, plus "LimitToChangeTo1", "LimitToChangeTo2",
    // "defaultButtonLevel".
    void ReadFields(const nlohmann::json& fields) override;
};
