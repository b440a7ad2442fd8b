/*
 * Spreads a button's state colour to a list of further graphics. ReadFields stores the settings,
 * Awake turns them into the list, and from then on Update compares the current state with the last
 * one shown and starts cross-fades when they differ. OnEnable applies the colour at once.
 */
#include "battle/view/components/CombineColorButton.h"

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/SceneFields.h"

void CombineColorButton::ReadFields(const nlohmann::json& fields) {
    Button::ReadFields(fields);
    // The current value is passed as the fallback for a field the scene leaves out.
    useChildGraphics = platform::readSceneField(fields, "useChildGraphics", useChildGraphics);
    combineGraphicPaths = platform::readSceneField(fields, "combineGraphics", combineGraphicPaths);
}

void CombineColorButton::Awake() {
    Button::Awake();
    combineGraphics.clear();
    // A path that finds no object, or an object without a graphic, is skipped.
    for (const auto& path : combineGraphicPaths)
        if (platform::GameObject* part = gameObject()->FindChild(path))
            if (auto* graphic = part->GetComponent<platform::Graphic>()) combineGraphics.emplace_back(graphic);
    // With useChildGraphics on, this replaces the list just built, so the paths count only when it
    // is off.
    UpdateCombineGraphics();
}

void CombineColorButton::UpdateCombineGraphics() {
    if (!useChildGraphics) return;
    // The list is a snapshot: graphics added below the button later need another call.
    combineGraphics.clear();
    for (auto* graphic : gameObject()->GetComponentsInChildren<platform::Graphic>(true)) combineGraphics.emplace_back(graphic);
}

void CombineColorButton::OnEnable() {
    Button::OnEnable();
    DoStateTransition(currentState(), true);
}

void CombineColorButton::Update() {
    Button::Update();
    // A state change (a pointer event, the interactable switch) starts the cross-fades here, so
    // the tweens take their first step in this frame.
    if (const State state = currentState(); state != shownState) DoStateTransition(state, false);
}

void CombineColorButton::DoStateTransition(State state, bool instant) {
    // Recorded before the early return, so an inactive or untinted button doesn't try the same
    // state again every frame.
    shownState = state;
    if (!gameObject()->activeInHierarchy() || transition() != Transition::ColorTint) return;
    const ColorBlock block = colors();
    platform::Color color{0.0f, 0.0f, 0.0f, 1.0f};
    switch (state) {
        case State::Normal: color = block.normalColor; break;
        case State::Highlighted: color = block.highlightedColor; break;
        case State::Pressed: color = block.pressedColor; break;
        case State::Disabled: color = block.disabledColor; break;
    }
    StartCombineColorTween(color, instant);
}

void CombineColorButton::StartCombineColorTween(platform::Color color, bool instant) {
    // The button's own target is left to the base class and skipped in the loop.
    const platform::Graphic* own = targetGraphic();
    const float duration = instant ? 0.0f : colors().fadeDuration;
    for (const auto& listed : combineGraphics) {
        platform::Graphic* graphic = listed.Get();
        if (graphic && graphic != own && graphic->gameObject()->activeInHierarchy()) graphic->CrossFadeColor(color, duration, true, true);
    }
}
