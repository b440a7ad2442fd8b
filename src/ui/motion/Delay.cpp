#include "ui/motion/Delay.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/root/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneFields.h"
#include "platform/tween/EngineTweens.h"

void Delay::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    delayTime = platform::readSceneField(fields, "delayTime", delayTime);
}

void Delay::Start() {
    platform::GameObject* object = gameObject();
    object->SetActive(false);
    // A time that never passes (NaN) or lies in the past would keep the part hidden, or its
    // effect unfinished, for ever: such a delay shows the part at the next update.
    float wait = delayTime;
    if (!(wait >= 0.0f)) {
        Log::LogWarning("[Delay] delayTime " + std::to_string(delayTime) + " on " + object->name() + " is not a time; showing at once");
        wait = 0.0f;
    }
    // The tween ends with the object, so a destroyed effect is never shown again.
    const platform::ObjectRef<Delay> self(this);
    platform::tweenManagerOf(engine())
        .delayedCall(wait, [self] {
            if (Delay* delay = self.Get()) {
                delay->gameObject()->SetActive(true);
                delay->isPlayed = true;
            }
        }, false)
        ->setTarget(object, platform::aliveWhile(*object));
}
