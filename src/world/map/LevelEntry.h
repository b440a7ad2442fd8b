#pragma once
// The button of one level on the tower map: a locked, playable or cleared look, each in a normal
// and a hard variant, an optional gift and the level number. Scripts fill it with
// SetLevelEntryInfo; it takes clicks while playable or while a gift waits.

#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Vector.h"
#include "world/map/LevelButtonBase.h"

namespace platform {
class SpriteRenderer;
class TextRenderer;
class WorldHitArea;
}  // namespace platform

namespace InfinityLevel {

// One level's data as scripts build it.
struct LevelEntryInfo {
    int32_t levelId = 0;
    int32_t statusIntValue = 0;
    int32_t levelDifficultyIntValue = 0;
    bool hasGift = false;
};

class LevelEntry : public LevelButtonBase {
public:
    enum class LevelEntryStatus : int32_t { Locked = 0, Playing = 1, Clear = 2, InValid = 3 };
    enum class LevelDifficulty : int32_t { Normal = 0, Hard = 1, Count = 2 };

    platform::ObjectRef<platform::GameObject> lockedLook, playLook, clearLook, giftLook;
    platform::ObjectRef<platform::TextRenderer> textLevelId;
    platform::ObjectRef<platform::GameObject> LevelIdSlot, LevelIdRoot;
    std::array<platform::ObjectRef<platform::GameObject>, 2> lockedVariants, playVariants, clearVariants;
    std::array<platform::ObjectRef<platform::SpriteRenderer>, 2> playSprites;
    platform::ObjectRef<platform::SpriteRenderer> giftSprite;
    platform::ObjectRef<platform::WorldHitArea> collider;

    int32_t levelId = 1;
    LevelEntryStatus status = LevelEntryStatus::InValid;
    LevelDifficulty levelDifficulty = LevelDifficulty::Normal;
    bool hasGift = false;

    // Out-of-range status or difficulty values are refused with a warning (the button shows
    // InValid, Normal).
    void SetLevelEntryInfo(const LevelEntryInfo& info);
    int32_t LevelId() const { return levelId; }
    int32_t LevelStatusValue() const { return static_cast<int32_t>(status); }
    bool HasGift() const { return hasGift; }
    // Where the gift look sits in the world (the button's own position without one).
    platform::Vector3 GiftAnchor() const;
    platform::Vector2 Size() const;

    void SetColor(platform::Color color) override;
    platform::Color GetColor() const override;
    bool IsEnable() const override;

    // Fields: "LevelIdSlot", "LevelIdRoot" (paths below the button).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;

private:
    void FindParts();
    void Refresh();
    platform::SpriteRenderer* TintedSprite() const;

    std::string slotPath_, rootPath_;
};

// The collider size of a button: the hit area's size at the object's world scale, or zero.
platform::Vector2 HitAreaSize(const platform::WorldHitArea* area);

}  // namespace InfinityLevel
