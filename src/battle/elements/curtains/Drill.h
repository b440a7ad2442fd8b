#pragma once
// The drill: two cells that count the matched pieces of its colour flying into it and then shoot
// off the board along its direction. The engine holds its strike until the drill starts moving.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "battle/elements/ElementItem.h"
#include "battle/elements/curtains/ComponentControl.h"
#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/CoordinateInt.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/tween/Ease.h"

namespace MatchThree {
class ItemBase;
}  // namespace MatchThree

namespace platform {
class GameObject;
class SkeletonPlayer;
}  // namespace platform

namespace ElementItem {

class Drill final : public IElementItem<Drill, MatchThree::ItemBase> {
public:
    // After the last piece lands: the drill squeezes, starts (the engine's strike) and flies.
    static constexpr float kSqueezeTime = 0.3f;
    static constexpr float kReleaseTime = 0.1f;
    static constexpr float kStrikeTime = kSqueezeTime + kReleaseTime;
    static constexpr float kFlightTime = 1.152f;
    static constexpr float kFlightLength = 18.0f * 1.16f;
    // Sorting order while it strikes, above every board layer.
    static constexpr int32_t kStrikeOrder = 10;

    void SetSortingOrder(int32_t sortingOrder) override;
    void SetupItem(platform::GameObject* itemObject, const std::shared_ptr<MatchThree::ItemBase>& item, ClearCallback onItemClear) override;
    // One landed piece (the item is not used).
    void OnItemMatch(const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel) override;
    void Reset() override;

    platform::GameObject* GetScoreSlot() const { return drillScoreText.Get(); }
    MatchThree::PiecesType GetCollectPiecesType() const { return collectPiecesType; }
    const platform::EaseCurve& GetCurve() const { return curve; }
    void SetupUUID(uint64_t id) { drillUUID = id; }
    int32_t LeftCollectTargetAmount() const { return leftCollectTargetAmount; }
    platform::Vector2 Direction() const { return direction; }
    // Character size of the score text: smaller for two digits.
    static float ScoreCharacterSize(int32_t count) { return count < 10 ? 0.1f : 0.07f; }
    static std::string SkinFor(MatchThree::PiecesType colour);

    // Fields: the child paths "rootChild", "drill", "scoreSort", "scoreText", "fxSort", "moveFx",
    // "scoreFx".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;

private:
    void SetDrillBody(int32_t count);
    void SetDirectionAndTextPosition(MatchThree::CoordinateInt itemDirection);
    void strike();
    platform::SkeletonPlayer* skeleton() const;

    std::unordered_map<std::string, std::string> paths;
    platform::ObjectRef<platform::GameObject> rootChild, drillSkeleton, drillScoreSort, drillScoreText, drillFxSort, drillMoveFx, scoreFx;
    platform::EaseCurve curve;
    ClearCallback onItemClear;
    platform::Vector2 direction;
    MatchThree::PiecesType collectPiecesType = MatchThree::PiecesType_None;
    int32_t leftCollectTargetAmount = 0;
    uint64_t drillUUID = 0;
};

}  // namespace ElementItem

class ElementDrillControl final : public CollectorControl<ElementDrillControl, ElementItem::Drill> {
public:
    static constexpr const char* kKindName = "Drill";

    // The drill's real cell only; its other cell has no object.
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
    uint64_t GetDrillUUID(const ElementItem::Drill* drill) const { return uuidOf(drill); }
    void RemoveDrill(uint64_t id) { components.erase(id); }
    // A landed piece tells the drill its id first: the engine call of its strike needs it.
    void arrived(ElementItem::Drill& drill) { drill.SetupUUID(GetDrillUUID(&drill)); }
    // Tells the engine that the drill starts its strike.
    static void CallDirector(uint64_t drillId);
};
