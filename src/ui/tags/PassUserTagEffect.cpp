/*
 * Switches a name label and a head frame between their normal look and a special one. Awake
 * records the label's colour and mesh effects first, because that record is what RemoveLook
 * restores. ApplyLook creates its effects the first time and afterwards only re-enables them, so
 * toggling is cheap; DestroyEffect is the full teardown, after which ApplyLook builds again. The
 * label and the frame are each optional, and isEffectOn_ tells SetVisible which look is current.
 */
#include "ui/tags/PassUserTagEffect.h"

#include "app/resources/AssetObjects.h"
#include "app/resources/ResourceMgr.h"
#include "app/root/GameApp.h"
#include "platform/core/SceneFields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/SceneRef.h"
#include "ui/tags/UIShiny.h"

platform::GameObject* PassUserTagEffect::NameObject() const {
    const platform::Text* label = nameText.Get();
    return label ? label->gameObject() : nullptr;
}

void PassUserTagEffect::Awake() {
    if (!namePath_.empty()) nameText = FindSceneComponent<platform::Text>(*this, namePath_);
    if (!framePath_.empty()) headFrameImage = FindSceneComponent<platform::Image>(*this, framePath_);
    // This must come before ApplyLook, which recolours the label and adds components that would
    // otherwise be recorded as part of the normal look.
    if (const platform::Text* label = nameText.Get()) {
        nameNormalColor_ = label->color();
        for (platform::MeshModifier* effect : label->gameObject()->GetComponents<platform::MeshModifier>())
            nameNormalMeshEffects_.emplace_back(effect);
    }
    if (applyEffectAtCreation) ApplyLook();
}

// Only the effect returned by GetComponent is considered for reuse. On a label with none, the
// Shadow request adds one; the Outline request then finds that Shadow, sees a different style and
// adds a second component.
platform::ShadowEffect* PassUserTagEffect::TakeShadow(platform::GameObject& on, platform::ShadowEffect::Style style) {
    auto* first = on.GetComponent<platform::ShadowEffect>();
    if (first && first->style == style) return first;
    auto* added = on.AddComponent<platform::ShadowEffect>();
    added->style = style;
    return added;
}

void PassUserTagEffect::ApplyLook() {
    if (platform::Text* label = nameText.Get()) {
        platform::GameObject& object = *label->gameObject();
        // Settings are written only while the reference is empty, so a changed nameShinyLoopDelay
        // has no effect until DestroyEffect has cleared it. The shadow and outline blocks work the
        // same way.
        if (!effectShiny_) {
            UIShiny* shiny = object.GetComponent<UIShiny>();
            if (!shiny) shiny = object.AddComponent<UIShiny>();
            shiny->loop = true;
            shiny->loopDelay = nameShinyLoopDelay;
            effectShiny_ = shiny;
        }
        if (!effectShadow_) {
            platform::ShadowEffect* shadow = TakeShadow(object, platform::ShadowEffect::Style::Shadow);
            shadow->effectDistance = s_nameShadowDistance;
            shadow->effectColor = s_nameShadowColor;
            effectShadow_ = shadow;
        }
        if (!effectOutline_) {
            platform::ShadowEffect* outline = TakeShadow(object, platform::ShadowEffect::Style::Outline);
            outline->effectDistance = s_nameOutlineDistance;
            outline->effectColor = s_nameShadowColor;
            effectOutline_ = outline;
        }
        effectShiny_->SetEnabled(true);
        effectShadow_->SetEnabled(true);
        effectOutline_->SetEnabled(true);
        effectShiny_->Play();
        label->SetColor(s_namePassColor);
    }
    // Runs even without a label, when the list is simply empty. Each reference is checked because
    // a recorded effect may have been destroyed since.
    for (const auto& effect : nameNormalMeshEffects_)
        if (platform::MeshModifier* modifier = effect.Get()) modifier->SetEnabled(false);
    if (platform::Image* frame = headFrameImage.Get()) {
        frame->gameObject()->SetActive(true);
        ResourceMgr* resources = GameApp::App().ResMgr();
        // Without a resource manager or sprite, null is passed as the override and the frame
        // object is still shown.
        const auto sprite = resources ? resources->GetSprite(kHeadFrameSprite) : nullptr;
        frame->SetOverrideSprite(sprite ? sprite->sprite() : nullptr);
    }
    isEffectOn_ = true;
}

// The colour goes back to the one read in Awake, so a colour given to the label later is lost.
void PassUserTagEffect::RemoveLook() {
    if (UIShiny* shiny = effectShiny_.Get()) shiny->SetEnabled(false);
    if (platform::ShadowEffect* shadow = effectShadow_.Get()) shadow->SetEnabled(false);
    if (platform::ShadowEffect* outline = effectOutline_.Get()) outline->SetEnabled(false);
    if (platform::Text* label = nameText.Get()) label->SetColor(nameNormalColor_);
    for (const auto& effect : nameNormalMeshEffects_)
        if (platform::MeshModifier* modifier = effect.Get()) modifier->SetEnabled(true);
    if (platform::Image* frame = headFrameImage.Get()) frame->gameObject()->SetActive(false);
    isEffectOn_ = false;
}

// Asking for the current look does nothing, so repeated calls do not restart the shine.
void PassUserTagEffect::SetVisible(bool visible) {
    if (visible == isEffectOn_) return;
    if (visible)
        ApplyLook();
    else
        RemoveLook();
}

// The normal look is restored first, while the references still lead to the effects. The casts
// give the three pointers one common type for the loop.
void PassUserTagEffect::DestroyEffect() {
    RemoveLook();
    for (auto* effect : {static_cast<platform::Component*>(effectShiny_.Get()), static_cast<platform::Component*>(effectShadow_.Get()),
                         static_cast<platform::Component*>(effectOutline_.Get())})
        if (effect) platform::Object::Destroy(effect);
    // Emptied so that the next ApplyLook takes its creation branches again.
    effectShiny_.Reset();
    effectShadow_.Reset();
    effectOutline_.Reset();
}

// The two paths are resolved in Awake, so reading them afterwards does not change the label or
// frame in use.
void PassUserTagEffect::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    namePath_ = platform::readSceneField(fields, "nameText", namePath_);
    framePath_ = platform::readSceneField(fields, "headFrameImage", framePath_);
    applyEffectAtCreation = platform::readSceneField(fields, "applyEffectAtCreation", applyEffectAtCreation);
}
