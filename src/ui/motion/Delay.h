#pragma once
// Holds its object back for a moment: when it starts it hides its object, and after delayTime
// seconds it shows it again and marks itself played (for good: a reused object stays played).
// Effect players wait for every Delay of an effect before they end it.

#include "platform/core/Component.h"

class Delay : public platform::Component {
public:
    float delayTime = 1.0f;
    bool isPlayed = false;

    // Fields: "delayTime" (seconds).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Start() override;
};
