#pragma once
// Gives a title the long background "common_title_bg1" at start when its label is wider than
// LimitToChange pixels (measured like a button's label).

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Text;
}

class TitleAdapter : public platform::Component {
public:
    platform::ObjectRef<platform::Text> text;
    bool useAdapter = true;
    int32_t LimitToChange = 354;

    void Adapt();

    // Fields: "text" (object path of the label), "useAdapter", "LimitToChange".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override { Adapt(); }

private:
    std::string textPath_;
};
