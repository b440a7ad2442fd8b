/*
 * Drives a group of skeletal graphics as one figure. Awake gathers them from the object and its
 * children, and the play and fade calls go through forEachGraphic, so all parts get the same
 * change. Animations share track 0, where a new one replaces what is running, while colours change
 * through tweens on the mesh renderers.
 */
#include "battle/view/monster/MonsterPlayControl.h"

#include <nlohmann/json.hpp>

#include "battle/view/BattleTweens.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/components/MeshRenderer.h"

void MonsterPlayControl::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    if (const auto it = fields.find("animation"); it != fields.end() && it->is_string()) _animation = it->get<std::string>();
}

void MonsterPlayControl::Awake() {
    for (auto* graphic : gameObject()->GetComponentsInChildren<platform::SkeletonGraphic>())
        graphics.emplace_back(graphic);
}

void MonsterPlayControl::OnEnable() {
    if (!_animation.empty()) PlayLoop(_animation);
}

// References are checked at every call, so a graphic that is gone or not valid is passed over and
// the others still play.
template <typename F>
void MonsterPlayControl::forEachGraphic(F&& action) {
    for (const auto& ref : graphics)
        if (platform::SkeletonGraphic* graphic = ref.Get(); graphic && graphic->valid()) action(*graphic);
}

void MonsterPlayControl::PlayLoop(const std::string& name) {
    forEachGraphic([&](platform::SkeletonGraphic& graphic) { graphic.state().SetAnimation(0, name, true); });
}

void MonsterPlayControl::Play(const std::string& name) {
    forEachGraphic([&](platform::SkeletonGraphic& graphic) { graphic.state().SetAnimation(0, name, false); });
}

void MonsterPlayControl::LoopAfterPlay(const std::string& name) {
    forEachGraphic([&](platform::SkeletonGraphic& graphic) {
        graphic.state().SetAnimation(0, name, false);
        graphic.state().AddAnimation(0, "breath1", true, 0.0f);
    });
}

void MonsterPlayControl::LoopAfterPlayNpc(const std::string& name) {
    forEachGraphic([&](platform::SkeletonGraphic& graphic) {
        graphic.state().SetAnimation(0, name, false);
        graphic.state().AddAnimation(0, "bide", true, 0.0f);
    });
}

namespace {

// Tweens the colour of the graphic's renderer from where it is to the end colour.
void tweenColor(platform::SkeletonGraphic& graphic, platform::Color end, float time) {
    auto* renderer = graphic.GetComponent<platform::MeshRenderer>();
    if (!renderer) return;
    // The tween outlives this call, so it holds a reference and checks it at each step instead of
    // keeping the raw pointer.
    const platform::ObjectRef<platform::MeshRenderer> target(renderer);
    const platform::Color start = renderer->color();
    BattleTweens::Make([&](platform::TweenManager& tweens) {
        // t runs from 0 to 1 and blends each channel from the start colour: alpha going from 1 to
        // 0.4 stands at 0.7 when t is 0.5.
        auto tween = tweens.value(0.0f, 1.0f, time, [target, start, end](float t) {
            if (platform::MeshRenderer* mesh = target.Get())
                mesh->SetColor({start.r + (end.r - start.r) * t, start.g + (end.g - start.g) * t, start.b + (end.b - start.b) * t,
                                start.a + (end.a - start.a) * t});
        });
        tween->setTarget(renderer, platform::aliveWhile(*renderer));
        return tween;
    });
}

}  // namespace

void MonsterPlayControl::Fade(float alpha, float time) {
    forEachGraphic([&](platform::SkeletonGraphic& graphic) {
        // Starting from the current colour leaves red, green and blue as they are. The default
        // colour is never shown, because tweenColor returns early without a renderer.
        platform::Color end = graphic.GetComponent<platform::MeshRenderer>() ? graphic.GetComponent<platform::MeshRenderer>()->color() : platform::Color{};
        end.a = alpha;
        tweenColor(graphic, end, time);
    });
}

void MonsterPlayControl::FadeColor(float value, float time) {
    // One value makes a grey: 0.5 gives 0.5, 0.5, 0.5 with alpha 1, so a portrait faded out
    // earlier also turns opaque again.
    color[0] = color[1] = color[2] = value;
    color[3] = 1.0f;
    forEachGraphic([&](platform::SkeletonGraphic& graphic) { tweenColor(graphic, {color[0], color[1], color[2], color[3]}, time); });
}
