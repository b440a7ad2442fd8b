#pragma once
// Fits a canvas scaler to the screen's aspect: a taller screen matches the reference width and
// grows the reference height, a wider one matches the height and grows the width. It fits again
// whenever the screen size changes.

#include "platform/core/Component.h"
#include "platform/core/Vector.h"

class ScreenAdapterCanvas : public platform::Component {
public:
    void Adapt();

protected:
    void Awake() override;
    void Start() override { Adapt(); }
    void Update() override;

private:
    platform::Vector2 reference_;  // the scaler's reference resolution before fitting
    platform::Vector2 adaptedScreen_;
};
