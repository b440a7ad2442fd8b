/*
 * Drives the flow light shader from a timer: Awake creates the material and sets its fixed values,
 * and Update writes the sweep time into it while started_ is set. Flow only raises that flag, so
 * calling it in the middle of a sweep does not restart the timer. The update that finds the timer
 * past LoopTime puts the material back to idle and drops the flag.
 */
#include "ui/tags/StarSetFlowLightMaterial.h"

#include "platform/core/SceneFields.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"
#include "ui/SceneRef.h"

void StarSetFlowLightMaterial::Awake() {
    if (auto* image = GetComponent<platform::Image>()) {
        // Each component makes its own material, so its sweep time and colour stay separate from
        // those of other flow lights. Without an image material_ stays null, but the timer still
        // runs and can start the successor.
        material_ = std::make_shared<platform::Material>("UIFlowLight", kShader);
        image->SetCustomMaterial(material_);
        interval_ = TimeInterval;
        material_->SetFloat("_Work", 0.0f);
        material_->SetColor("_FlashColor", FlashColor);
        material_->SetFloat("_Angle", Angle);
        material_->SetFloat("_Width", Width);
        material_->SetFloat("_LoopTime", LoopTime);
        material_->SetFloat("_Interval", interval_);
        material_->SetFloat("_StartTime", -1.0f);
    }
    started_ = true;  // every flow light sweeps once right after its creation
}

void StarSetFlowLightMaterial::Start() {
    // Resolved at start, when every object loaded with this one exists.
    if (!nextPath_.empty()) NextFlow = FindSceneComponent<StarSetFlowLightMaterial>(*this, nextPath_);
}

void StarSetFlowLightMaterial::Update() {
    if (!started_) return;
    elapsed_ += time().deltaTime();
    if (elapsed_ >= 0.0f && elapsed_ <= LoopTime) {
        sweep_ = elapsed_;
        if (material_) {
            material_->SetFloat("_Work", 1.0f);
            material_->SetFloat("_StartTime", sweep_);
        }
    } else {
        elapsed_ = 0.0f;
        sweep_ = 0.0f;
        if (material_) {
            material_->SetFloat("_Work", 0.0f);
            material_->SetFloat("_StartTime", -1.0f);
        }
        started_ = false;
    }
    StarSetFlowLightMaterial* next = NextFlow.Get();
    // With the defaults the threshold is 0.75 - 0.7 = 0.05 seconds, so the successor starts early
    // and the two sweeps overlap. A successor that is already sweeping is left alone.
    if (elapsed_ > LoopTime - OffsetTime && next && !next->IsStarted()) next->Flow();
}

void StarSetFlowLightMaterial::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    LoopTime = platform::readSceneField(fields, "LoopTime", LoopTime);
    TimeInterval = platform::readSceneField(fields, "TimeInterval", TimeInterval);
    Width = platform::readSceneField(fields, "Width", Width);
    Angle = platform::readSceneField(fields, "Angle", Angle);
    OffsetTime = platform::readSceneField(fields, "OffsetTime", OffsetTime);
    nextPath_ = platform::readSceneField(fields, "NextFlow", nextPath_);
    if (const auto it = fields.find("FlashColor"); it != fields.end() && it->is_array() && it->size() == 4)
        FlashColor = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
}
