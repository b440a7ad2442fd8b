#pragma once

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

#include <memory>

namespace platform {

// A sprite stretched over the rectangle (simple), drawn as nine slices that keep its borders
// (sliced), or partly shown by a fill amount (filled: horizontal, vertical or radial from the top).
// Without a sprite the rectangle is filled with the colour.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 clockwise, 1 counter-clockwise.
    struct Border {
        float left = 0.0f;
        float bottom = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        friend bool operator==(const Border&, const Border&) = default;
    };

    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { ChangeMeshSetting(sprite_, std::move(sprite)); }
    // Drawn instead of the sprite while set (a temporary look that keeps the sprite).
    const std::shared_ptr<const Sprite>& overrideSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }
    void SetOverrideSprite(std::shared_ptr<const Sprite> sprite) { ChangeMeshSetting(overrideSprite_, std::move(sprite)); }
    Type type() const { return type_; }
    void SetType(Type type) { ChangeMeshSetting(type_, type); }
    // Slice borders in sprite pixels.
    Border border() const { return border_; }
    void SetBorder(Border border) { ChangeMeshSetting(border_, border); }
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool fill) { ChangeMeshSetting(fillCenter_, fill); }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { ChangeMeshSetting(fillMethod_, method); }
    int32_t fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int32_t origin) { ChangeMeshSetting(fillOrigin_, origin); }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    // The rectangle takes the sprite's size in pixels.
    void SetNativeSize();

    // Fields: those of every graphic, plus "sprite" (name, through the render system), "type"
    // ("Simple", "Sliced", "Filled"), "border" ([l, b, r, t]), "fillMethod" ("Horizontal",
    // "Vertical", "Radial360"), "fillOrigin", "fillAmount", "fillCenter".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void PopulateMesh(UIMesh& mesh, const Rect& rect) override;

private:
    struct UvArea {
        Vector2 min;  // top-left
        Vector2 max;  // bottom-right
        Vector2 at(const Rect& rect, Vector2 p) const;
    };
    UvArea SpriteUv() const;
    void AddSliced(UIMesh& mesh, const Rect& rect) const;
    void AddFilled(UIMesh& mesh, const Rect& rect) const;
    void AddRadial(UIMesh& mesh, const Rect& rect) const;

    std::shared_ptr<const Sprite> sprite_;
    std::shared_ptr<const Sprite> overrideSprite_;
    std::string pendingSpriteName_;
    Type type_ = Type::Simple;
    Border border_;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int32_t fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
};

}  // namespace platform
