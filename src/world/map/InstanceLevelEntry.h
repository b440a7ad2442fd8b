#pragma once
// The button of one level on an event map: a normal or key look and a level number with shadow
// labels; hidden once the level is cleared. It takes clicks while the level is playable.

#include <cstdint>
#include <vector>

#include "platform/render/Geometry.h"
#include "world/map/LevelButtonBase.h"

namespace platform {
class SpriteRenderer;
class TextRenderer;
class WorldHitArea;
}  // namespace platform

namespace Instances::Boxroom {

class InstanceLevelEntry : public InfinityLevel::LevelButtonBase {
public:
    enum class LevelEntryStatus : int32_t { Locked = 0, Playing = 1, Clear = 2, InValid = 3 };

    platform::ObjectRef<platform::GameObject> normalLook, keyLook;
    platform::ObjectRef<platform::TextRenderer> levelIdMesh;
    std::vector<platform::ObjectRef<platform::TextRenderer>> levelIdShadowMeshes;
    platform::ObjectRef<platform::WorldHitArea> collider;
    mutable platform::ObjectRef<platform::SpriteRenderer> keySprite, normalSprite;  // found on first use
    platform::Color normalShadowColor;
    platform::Color keyShadowColor;
    int32_t levelId = 1;
    LevelEntryStatus status = LevelEntryStatus::InValid;
    bool isKeyEntry = false;

    // An out-of-range status is refused with a warning (the button shows InValid).
    void SetLevelEntryInfo(int32_t levelId, int32_t statusIntValue, bool isKeyEntry);
    int32_t LevelId() const { return levelId; }
    int32_t LevelStatusValue() const { return static_cast<int32_t>(status); }
    platform::Vector2 Size();

    void SetColor(platform::Color color) override;
    platform::Color GetColor() const override;
    bool IsEnable() const override { return status == LevelEntryStatus::Playing; }

protected:
    // Finds the looks ("normal", "key"), the id label ("id") and its shadows (the labels below
    // "shadows") when they are not set, then refreshes.
    void Awake() override;

private:
    void Refresh();
    platform::SpriteRenderer* Sprite() const;
};

}  // namespace Instances::Boxroom
