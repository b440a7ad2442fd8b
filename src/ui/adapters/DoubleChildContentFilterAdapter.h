#pragma once
// Makes a vertical layout rebuild once its content has settled: with the default counter the
// layout group is switched off in the third frame and back on in the fourth.

#include "platform/core/Component.h"

class DoubleChildContentFilterAdapter : public platform::Component {
public:
    int32_t refreshCounter = 4;  // frames left until the rebuild is done

    // Fields: "refreshCounter".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Update() override;

private:
    void ToggleLayout();
};
