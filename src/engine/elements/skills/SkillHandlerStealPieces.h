#pragma once
// The skills that work against the player's missions: stealing pieces of the colours that open
// missions still need, wiping the jam off one 2x2 block (and off the jam mission's count), and
// pushing collectables back up the paths on which pieces fall.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/elements/skills/SkillHandlerAffectItem.h"
#include "engine/foundation/MatchVec2.h"
#include "engine/foundation/messages/MsgPayloads.h"

namespace MatchThree {

class ItemJam;

class SkillHandlerStealPieces : public SkillHandlerAffectItem {
public:
    SkillHandlerStealPieces(std::shared_ptr<MatchDataPool> level, int32_t fixedHandleStep, int32_t maxAffectCount)
        : SkillHandlerAffectItem(SkillType_Steal_Pieces, std::move(level), fixedHandleStep, maxAffectCount) {}

    bool skillHandle(float& needTime) override;
    void stealPieces(std::vector<std::shared_ptr<Pieces>>& stealPiecesList);
    std::shared_ptr<Pieces> randomEnablePieces(std::vector<std::shared_ptr<Pieces>>& forChoiceList);
};

class SkillHandlerJam : public SkillHandlerBase {
public:
    static constexpr int32_t WipeOFF_Width = 2;
    // Draws of the block search before it settles on the first qualifying block in scan order.
    static constexpr int32_t MaxBlockDraws = 1000;

    SkillHandlerJam(std::shared_ptr<MatchDataPool> level, int32_t fixedHandleStep)
        : SkillHandlerBase(SkillType_WipeOff_Jam, std::move(level), fixedHandleStep) {}

    bool skillHandle(float& needTime) override;
    // Fills the list with the jam of the chosen block and yields the board point of its anchor.
    void jamWipeOff(std::vector<std::shared_ptr<ItemJam>>& jamWipeOffList, MatchVec2& centerPos);

private:
    void collectBlockJam(const CoordinateInt& anchor, std::vector<std::shared_ptr<ItemJam>>& jamList);
};

class SkillHandlerSwapCollection : public SkillHandlerAffectItem {
public:
    SkillHandlerSwapCollection(std::shared_ptr<MatchDataPool> level, int32_t fixedHandleStep, int32_t maxAffectCount,
                               int32_t distance)
        : SkillHandlerAffectItem(SkillType_Swap_Collection, std::move(level), fixedHandleStep, maxAffectCount),
          distance(distance) {}

    bool skillHandle(float& needTime) override;
    // Fills swapCollecttionList and performs the swaps.
    void swapCollecttion();

    int32_t distance;
    std::vector<std::shared_ptr<Pieces>> enableSwapCollectPiecesList;
    std::vector<SwapPiecesInfo> swapCollecttionList;
    std::vector<std::vector<CoordinateInt>> moveLineList;

private:
    void chooseSwapTargets(const std::shared_ptr<Pieces>& collectable);
    bool isSwapTarget(const CoordinateInt& cell);
};

}  // namespace MatchThree
