#pragma once
// A button whose state colours tint not only its own graphic but every graphic below it (or the
// ones its scene names), so a button made of several images and labels dims and lights as one.

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/controls/Button.h"

class CombineColorButton : public platform::Button {
public:
    // With useChildGraphics: every graphic of the object and its descendants, inactive ones too.
    void UpdateCombineGraphics();
    // Cross-fades the tint of each listed graphic (not the button's own target, only those
    // active in the hierarchy) to the colour, over the fade duration of unscaled time or at once.
    void StartCombineColorTween(platform::Color color, bool instant);

    bool useChildGraphics = true;
    std::vector<platform::ObjectRef<platform::Graphic>> combineGraphics;

    // Fields: "useChildGraphics", and "combineGraphics": paths below the button's object of the
    // graphics to tint when useChildGraphics is off.
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    // The button's own state change, then its colour to the listed graphics.
    void DoStateTransition(State state, bool instant);

    std::vector<std::string> combineGraphicPaths;
    State shownState = State::Normal;
};
