/*
 * Hides its object at the start and shows it again after delayTime seconds, then sets isPlayed so
 * that others can tell the wait is over.
 */
#include "battle/view/effects/Delay.h"

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/tween/EngineTweens.h"

void Delay::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    if (const auto it = fields.find("delayTime"); it != fields.end() && it->is_number()) delayTime = it->get<float>();
}

void Delay::Start() {
    platform::GameObject* object = gameObject();
    object->SetActive(false);
    // The tween ends with the object, so a destroyed effect is never shown again.
    const platform::ObjectRef<Delay> self(this);
    // The wait runs in the tween manager and not in this component, whose object is inactive
    // meanwhile.
    platform::tweenManagerOf(engine())
        .delayedCall(delayTime, [self] {
            if (Delay* delay = self.Get()) {
                delay->gameObject()->SetActive(true);
                delay->isPlayed = true;
            }
        }, false)
        ->setTarget(object, platform::aliveWhile(*object));
}
