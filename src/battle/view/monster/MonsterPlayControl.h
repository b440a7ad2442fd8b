#pragma once
// The level monster's portrait in the battle's top panel: plays named animations on every
// skeletal UI graphic of the portrait at once, and its scene-set loop whenever it is enabled.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class SkeletonGraphic;
}  // namespace platform

class MonsterPlayControl : public platform::Component {
public:
    void PlayLoop(const std::string& name);
    void Play(const std::string& name);
    // name once, then "breath1" looping.
    void LoopAfterPlay(const std::string& name);
    // name once, then the resting loop "bide".
    void LoopAfterPlayNpc(const std::string& name);
    void Fade(float alpha, float time);
    void FadeColor(float value, float time);

    const std::vector<platform::ObjectRef<platform::SkeletonGraphic>>& Graphics() const { return graphics; }

    // Fields: "animation", the loop started whenever the portrait is enabled (empty: none).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    template <typename F>
    void forEachGraphic(F&& action);

    std::vector<platform::ObjectRef<platform::SkeletonGraphic>> graphics;
    std::string _animation;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
