#pragma once
// The view record on the shared sprite object that pieces and sprite-drawn elements are drawn
// on: what piece the object shows, and the child objects that belong to it (signs drawn over a
// piece). The piece side writes the piece fields; the sprite-drawn elements leave them alone.

#include <cstdint>
#include <vector>

#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/MatchEnums.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
}  // namespace platform

class ElementProperty final : public platform::Component {
public:
    MatchThree::PiecesType PiecesType = MatchThree::PiecesType_None;
    MatchThree::PiecesEffectType EffectType = MatchThree::PiecesEffect_None;
    int32_t Level = 0;
    MatchThree::FishMixType FishMixType = MatchThree::FishMix_None;
    uint64_t ObjUUID = 0;

    bool HasAttachNodes() const { return !attachNodes.empty(); }
    // A destroyed sign counts as none.
    bool HasDropWater() const { return dropWaterSign.IsAlive(); }
    void AddAttachNode(platform::GameObject* node);
    void AddDropWaterSign(platform::GameObject* sign);
    void ClearDropWaterSign();
    void ClearAttachNodes();
    // Nodes without a sprite renderer are skipped.
    void SetAttchNodeOrder(int32_t order);
    const std::vector<platform::ObjectRef<platform::GameObject>>& AttachNodes() const { return attachNodes; }

private:
    void RemoveAttachNode(platform::GameObject* node);

    std::vector<platform::ObjectRef<platform::GameObject>> attachNodes;
    platform::ObjectRef<platform::GameObject> dropWaterSign;
};
