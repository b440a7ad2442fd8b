/*
 * Ties each sign to its level by its place in a list: level n is entry n - 1 in signLinks, signs
 * and followers alike. The lists fill in stages, links from the fields, signs in Awake and
 * followers in Init, so sign calls have nothing to act on before that. Scene objects are held by
 * ObjectRef, so a lost sign leaves an empty place and the others keep theirs. SpriteBuilding
 * shares the clickable base but none of the building machinery.
 */
#pragma once
// The totem: a building with a row of signs (gems) that sit on bones of its skeleton, the
// activation animation of one sign with its effects, the upgrade and collect effects, and a
// floating text tip.

#include "platform/anim/BoneFollower.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/components/TextRenderer.h"
#include "world/town/Building.h"

#include <functional>
#include <string>
#include <vector>

class Totem final : public Building {
public:
    static constexpr const char* SIGN_ACTIVE_NAME = "jh";
    // Loops after SIGN_ACTIVE_NAME has played once.
    static constexpr const char* SIGN_ACTIVED_NAME = "breath";
    static constexpr const char* SIGN_UNLOCK_NAME = "unlock";
    static constexpr const char* SIGN_PROMOTE_FX_NAME = "fx_totem_gem_promote";
    // Completed with the layer number, so layer 2 loads "fx_totem_gem_loop_2".
    static constexpr const char* SIGN_BREATH_FX_PREFIX = "fx_totem_gem_loop_";
    static constexpr const char* TOTEM_COLLECT_BLAST_FX_NAME = "fx_totem_collect_blast";
    static constexpr const char* TOTEM_UPGRADE_SMOKE_FX_NAME = "fx_totem_smoke";
    static constexpr const char* kTipTemplateName = "building_tip";
    static constexpr const char* kPromoteSound = "sfx_relic_up";

    void PlayTargetLevelSignActiveAnimation(int32_t targetLevel, std::function<void()> onComplete);
    void PlaySignPromoteFX(platform::SkeletonAnimation* sign, int32_t signLevelLayer, float duration);
    void PlaySignBreathFX(platform::SkeletonAnimation* sign, int32_t signLevelLayer, float delay);
    void PlayTotemUpgradeFx(platform::Vector3 position, float delay);
    void PlayTotemCollectFx(float boomDelay);
    void ShowTip(platform::Camera* mainTownCamera, const std::string& text);
    platform::GameObject* CollectableSlot() const { return colllectableSlot.Get(); }
    bool IsSignUnlocked(int32_t) const { return true; }
    static int32_t GetMeshLevelLayer(int32_t buildingLevel);
    static int32_t GetSignLevelLayer(int32_t signIndex);
    void SetBoneFollowerEnable(bool enable);
    void UpdateBoneFollowerOnce();
    void LoadBuildingTip();
    void TipFade();
    std::size_t signCount() const { return signs.size(); }
    // Counts from zero, unlike PlayTargetLevelSignActiveAnimation. Null means either an index past
    // the end or a sign that is missing.
    platform::SkeletonAnimation* sign(std::size_t index) const { return index < signs.size() ? signs[index].Get() : nullptr; }
    bool tipShowing() const { return totem_tip_show; }
    platform::GameObject* tip() const { return totem_tip.Get(); }

    // Fields: those of every building, "signs" (links), "colllectableSlot" (a link).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Init() override;
    void SetAnimationEnable(bool enable) override;

private:
    platform::GameObject* EffectParent() const;

    std::vector<std::string> signLinks;
    std::string collectableLink;
    std::vector<platform::ObjectRef<platform::SkeletonAnimation>> signs;
    platform::ObjectRef<platform::GameObject> colllectableSlot;
    std::vector<platform::ObjectRef<platform::BoneFollower>> followers;
    // Empty until LoadBuildingTip runs, which ShowTip does on first use; later tips reuse the same
    // object.
    platform::ObjectRef<platform::GameObject> totem_tip;
    // Set by ShowTip and cleared when the tip's rise completes.
    bool totem_tip_show = false;
    std::vector<platform::ObjectRef<platform::TextRenderer>> texts;
    std::vector<platform::ObjectRef<platform::SpriteRenderer>> tipBackgrouds;
};

// A clickable drawn by one sprite on its own object.
class SpriteBuilding final : public ObjectClickable {
public:
    void SetClickable(bool active) { SetActive(active); }

    void SetColor(platform::Color color) override;
    platform::Color GetColor() const override;
    bool IsEnable() const override;

protected:
    void Awake() override;

private:
    // Found in Awake; without it SetColor does nothing and GetColor returns a default colour.
    platform::ObjectRef<platform::SpriteRenderer> sprite;
};
