/*
 * Times the first flow light of a chain: Start turns the paths from the scene fields into
 * references, and Update calls Flow on the front entry whenever TurnInterval has passed.
 */
#include "ui/tags/StarFlowLightSequence.h"

#include "platform/core/SceneFields.h"
#include "platform/core/Time.h"
#include "ui/SceneRef.h"

void StarFlowLightSequence::Start() {
    for (const std::string& path : paths_) FlowLights.emplace_back(FindSceneComponent<StarSetFlowLightMaterial>(*this, path));
}

void StarFlowLightSequence::Update() {
    if (FlowLights.empty()) return;
    elapsed_ += time().deltaTime();
    if (elapsed_ < TurnInterval) return;
    if (StarSetFlowLightMaterial* first = FlowLights.front().Get()) first->Flow();
    // The wait restarts from zero even when the front reference is empty, and time beyond
    // TurnInterval is not carried over.
    elapsed_ = 0.0f;
}

void StarFlowLightSequence::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    TurnInterval = platform::readSceneField(fields, "TurnInterval", TurnInterval);
    if (const auto it = fields.find("FlowLights"); it != fields.end() && it->is_array())
        for (const auto& path : *it)
            if (path.is_string()) paths_.push_back(path.get<std::string>());
}
