/*
 * Declares a component that gives a name label and a head frame image a second look which can be
 * switched on and off. References to the label and image sit beside the paths read from the scene
 * fields. The normal colour and mesh effects stand for the label's ordinary state, while one shine
 * and two shadow references stand for the pass look. The shadow and the outline share the class
 * ShadowEffect and are told apart by its Style.
 */
#pragma once
// The look of a pass holder's name: gold text with a moving shine, a dark-orange shadow and
// outline, and the pass head frame. List cells switch it with SetVisible(UserTag::IsPassUser(tag)).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Geometry.h"
#include "platform/ui/ShadowEffect.h"

namespace platform {
class Image;
class MeshModifier;
class Text;
}  // namespace platform
class UIShiny;

class PassUserTagEffect : public platform::Component {
public:
    // Channels run from 0 to 1, so this is the byte colour 255, 226, 29 divided by 255; the shadow
    // colour below is 171, 64, 17 in the same way.
    static constexpr platform::Color s_namePassColor{1.0f, 0.8862745f, 0.1137255f, 1.0f};
    static constexpr platform::Color s_nameShadowColor{0.6705883f, 0.2509804f, 0.0666667f, 1.0f};
    static constexpr platform::Vector2 s_nameShadowDistance{0.0f, -3.0f};
    static constexpr platform::Vector2 s_nameOutlineDistance{2.0f, 2.0f};
    // As the loopDelay of a UIShiny with its default duration of 1 second, this gives one shine
    // every 2 seconds.
    static constexpr float nameShinyLoopDelay = 1.0f;
    static constexpr const char* kHeadFrameSprite = "up_head_frame_pass";

    platform::ObjectRef<platform::Text> nameText;
    platform::ObjectRef<platform::Image> headFrameImage;
    bool applyEffectAtCreation = false;

    void SetVisible(bool visible);
    void DestroyEffect();
    bool isEffectOn() const { return isEffectOn_; }
    platform::GameObject* NameObject() const;
    UIShiny* effectShiny() const { return effectShiny_.Get(); }
    platform::ShadowEffect* effectShadow() const { return effectShadow_.Get(); }
    platform::ShadowEffect* effectOutline() const { return effectOutline_.Get(); }

    // Fields: "nameText", "headFrameImage" (object paths), "applyEffectAtCreation".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;

private:
    void ApplyLook();
    void RemoveLook();
    platform::ShadowEffect* TakeShadow(platform::GameObject& on, platform::ShadowEffect::Style style);

    std::string namePath_;
    std::string framePath_;
    bool isEffectOn_ = false;
    platform::Color nameNormalColor_{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<platform::ObjectRef<platform::MeshModifier>> nameNormalMeshEffects_;
    platform::ObjectRef<UIShiny> effectShiny_;
    platform::ObjectRef<platform::ShadowEffect> effectShadow_;
    platform::ObjectRef<platform::ShadowEffect> effectOutline_;
};
