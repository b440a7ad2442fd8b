#pragma once
// Gives a title the long background "common_title_bg1" at start when its label is wider than
// LimitToChange pixels (measured like a button's label).

#include "ui/adapters/LabelBackgroundAdapter.h"

class TitleAdapter : public LabelBackgroundAdapter {
public:
    int32_t LimitToChange = 354;

    std::string BackgroundFor(int32_t width) const override { return width > LimitToChange ? kLongBackground : ""; }

    // Fields: those of the label adapters, plus "LimitToChange".
    void ReadFields(const nlohmann::json& fields) override;
};
