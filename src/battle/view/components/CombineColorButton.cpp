#include "battle/view/components/CombineColorButton.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/SceneFields.h"
#include "platform/core/Time.h"

void CombineColorButton::ReadFields(const nlohmann::json& fields) {
    Button::ReadFields(fields);
    useChildGraphics = platform::readSceneField(fields, "useChildGraphics", useChildGraphics);
    combineGraphicPaths = platform::readSceneField(fields, "combineGraphics", combineGraphicPaths);
}

void CombineColorButton::Awake() {
    Button::Awake();
    combineGraphics.clear();
    for (const auto& path : combineGraphicPaths)
        if (platform::GameObject* part = gameObject()->FindChild(path))
            if (auto* graphic = part->GetComponent<platform::Graphic>()) combineGraphics.emplace_back(graphic);
    UpdateCombineGraphics();
}

void CombineColorButton::UpdateCombineGraphics() {
    if (!useChildGraphics) return;
    combineGraphics.clear();
    for (auto* graphic : gameObject()->GetComponentsInChildren<platform::Graphic>(true)) combineGraphics.emplace_back(graphic);
}

void CombineColorButton::OnEnable() {
    Button::OnEnable();
    DoStateTransition(currentState(), true);
}

void CombineColorButton::LateUpdate() {
    Button::LateUpdate();
    // The toolkit re-aims the tint every frame; a state change shows here.
    if (const State state = currentState(); state != shownState) DoStateTransition(state, false);
    const float dt = time().unscaledDeltaTime();
    for (auto& fade : fades) {
        platform::Graphic* graphic = fade.graphic.Get();
        if (!graphic) continue;
        fade.elapsed += dt;
        const float t = std::min(1.0f, fade.elapsed / fade.duration);
        const auto mix = [t](float a, float b) { return a + (b - a) * t; };
        graphic->SetTint({mix(fade.from.r, fade.to.r), mix(fade.from.g, fade.to.g), mix(fade.from.b, fade.to.b), mix(fade.from.a, fade.to.a)});
    }
    std::erase_if(fades, [](const Fade& fade) { return !fade.graphic || fade.elapsed >= fade.duration; });
}

void CombineColorButton::DoStateTransition(State state, bool instant) {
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
    const platform::Graphic* own = targetGraphic();
    const float duration = instant ? 0.0f : colors().fadeDuration;
    for (const auto& listed : combineGraphics) {
        platform::Graphic* graphic = listed.Get();
        if (!graphic || graphic == own || !graphic->gameObject()->activeInHierarchy()) continue;
        std::erase_if(fades, [graphic](const Fade& fade) { return fade.graphic.Get() == graphic; });
        if (duration <= 0.0f)
            graphic->SetTint(color);
        else
            fades.push_back({listed, graphic->tint(), color, 0.0f, duration});
    }
}
