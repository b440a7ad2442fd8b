#pragma once
// An effect a script plays: hidden until played, and when every animator, particle system and
// delayed part it had at its first start is done, it hides again and calls the script back with
// its own object.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/lua/LuaFunction.h"

namespace platform {
class Animator;
class ParticleSystem;
}  // namespace platform

class Delay;

class EffectBase : public platform::Component {
public:
    void Init(const platform::LuaFunction& callback) { _callBack = callback; }
    void Play();

    bool isPlaying = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { _callBack.release(); }

private:
    bool isDone() const;
    void end();

    std::vector<platform::ObjectRef<platform::ParticleSystem>> _particle;
    std::vector<platform::ObjectRef<platform::Animator>> _animator;
    std::vector<platform::ObjectRef<Delay>> _delay;
    platform::LuaFunction _callBack;
};
