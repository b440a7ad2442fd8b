#pragma once
// The curtain: a cloth over a rectangle of cells with a bomb counting the matched pieces of its
// colour that fly into it. When the count reaches zero the bomb goes off, the cloth rolls up and
// the engine is told the cells are free; the object goes back when the clear is over.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/elements/ElementItem.h"
#include "battle/elements/curtains/ComponentControl.h"
#include "engine/foundation/BoardEnums.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace MatchThree {
class ItemBase;
class ItemCurtain;
}  // namespace MatchThree

namespace platform {
class GameObject;
class SkeletonPlayer;
}  // namespace platform

namespace ElementItem {

class Curtain final : public IElementItem<Curtain, MatchThree::ItemBase> {
public:
    // The opening after the last piece, in seconds from its landing: the bomb goes off, the cloth
    // starts to roll up (it takes kRollSecondsPerRow a row), the object is cleared.
    static constexpr float kBombTime = 0.5f;
    static constexpr float kRollStart = 0.83f;
    static constexpr float kRollSecondsPerRow = 0.05f;
    static constexpr float kClearAfterRoll = 1.93f;
    // Rolled up, the cloth keeps this height.
    static constexpr float kRolledHeight = 0.4f;

    void SetSortingOrder(int32_t sortingOrder) override;
    void SetupItem(platform::GameObject* itemObject, const std::shared_ptr<MatchThree::ItemBase>& item, ClearCallback onItemClear) override;
    // One landed piece (the item is not used).
    void OnItemMatch(const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel) override;
    void Reset() override;

    platform::GameObject* GetScoreSlot() const;
    MatchThree::PiecesType GetCollectPiecesType() const { return collectPiecesType; }
    const platform::EaseCurve& GetCurve() const { return curve; }
    int32_t LeftCollectTargetAmount() const { return leftCollectTargetAmount; }
    // The body drawn for the curtain's height; null when the template has none for it.
    platform::SkeletonPlayer* BodySkeleton() const;
    static std::string SkinFor(MatchThree::PiecesType colour);

    // Fields: the child paths "rootChild", "cloth", "top", "bombsRoot", "scoreText", "fx", "fxFollow",
    // "headFx", "scoreFx", "readyExplosionFx", "gearClearFx", "chainFat", "chainThin", and the
    // lists "bombSkeletons" (one body per height from 2 up) and "gearParticles".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;

private:
    void SetChildOffset(float x, float y);
    void SetupBombBody(const MatchThree::ItemCurtain& curtain);
    void SetBodyBoneFollower();
    void SetupBombEffectShap(const MatchThree::ItemCurtain& curtain, float w, float h);
    void showScore() const;
    void open();
    platform::GameObject* part(const std::string& key) const;

    std::unordered_map<std::string, std::string> paths;
    std::vector<std::string> bombSkeletonPaths;
    std::vector<std::string> gearParticlePaths;
    std::unordered_map<std::string, platform::ObjectRef<platform::GameObject>> parts;
    std::vector<platform::ObjectRef<platform::SkeletonPlayer>> bombSkeletons;
    platform::ObjectRef<platform::SkeletonPlayer> bodySkeleton;
    platform::EaseCurve curve;
    ClearCallback onItemClear;
    MatchThree::PiecesType collectPiecesType = MatchThree::PiecesType_None;
    int32_t leftCollectTargetAmount = 0;
    uint64_t curtainUUID = 0;
    int32_t sortingOrder = 0;
};

}  // namespace ElementItem

class ElementCurtainControl final : public CollectorControl<ElementCurtainControl, ElementItem::Curtain> {
public:
    static constexpr const char* kKindName = "curtain";

    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
    uint64_t GetCurtainUUID(const ElementItem::Curtain* curtain) const { return uuidOf(curtain); }
    void RemoveCurtain(uint64_t id) { components.erase(id); }
    void ClearCurtains() { components.clear(); }
    // Tells the engine that the curtain has opened.
    static void CallDirector(uint64_t curtainId);
};
