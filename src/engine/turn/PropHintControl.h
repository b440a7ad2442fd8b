#pragma once
// The prop hint: can every open mission be completed by single hits on at most HintMaxNum cells,
// and on how many? It only reads the board (the colour finder draws once from the board stream).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/elements/kinds/ElementEnums.h"
#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/MatchEnums.h"
#include "engine/foundation/OrderedMap.h"

namespace MatchThree {

class BlockBase;
class MatchDataPool;

class PropHintControl {
public:
    explicit PropHintControl(std::shared_ptr<MatchDataPool> level);

    // The number of cells whose single hits complete every open mission; 0 for no hint.
    int32_t findPosToCompleteMission();

    std::shared_ptr<MatchDataPool> level;
    // The encoded cells found for the mission examined last.
    std::vector<int32_t> completeMissionNeedMatchList;
    std::vector<MissionTypeEnum> onlyExistOnePosTipsMissionList;
    std::vector<MissionTypeEnum> onlyExistOneTypeTipsMissionList;
    OrderedMap<MissionTypeEnum, int32_t> notCompleteMissionList;
    int32_t HintMaxNum = 4;

private:
    bool runFinder(MissionTypeEnum mission, int32_t need, std::vector<int32_t>& list);

    bool findPosToCompleteMissionNormalPieces(PiecesType piecesType, std::vector<int32_t>& list, int32_t leastNum);
    bool findPosToCompleteMissionCollect(std::vector<int32_t>& list);
    bool findPosToCompleteMissionIceHint(std::vector<int32_t>& list);
    bool findPosToCompleteMiddleOrderEleMissionHint(MyElement eleType, std::vector<int32_t>& list, int32_t skipLevel);
    bool findPosToCompleteMissionChocolate(std::vector<int32_t>& list);
    bool findPosToCompleteMissionBearBottomIce(std::vector<int32_t>& list);
    bool findPosToCompleteMissionMarshmallow(std::vector<int32_t>& list);
    bool findPosToCompleteMissionHoneyBear(std::vector<int32_t>& list);
    bool findPosToCompleteMissionHardStone(std::vector<int32_t>& list);
    bool findPosToCompleteMissionLiquorice(std::vector<int32_t>& list, int32_t leastNum);
    bool findPosToCompleteMissionWalnut(std::vector<int32_t>& list, int32_t leastNum);
    bool findPosToCompleteMissionLamp(std::vector<int32_t>& list);
    bool findPosToCompleteMissionFruit(std::vector<int32_t>& list);

    // The shared element pattern: every element of the kind at level 1 or less without a top
    // item; an element at skipLevel is passed over; obstacle or collectable pieces on the cell
    // fail when failOnBlockedPieces.
    bool findLowLevelElements(MyElement eleType, std::vector<int32_t>& list, int32_t skipLevel, bool failOnBlockedPieces);
    // The counted pattern: succeed once `leastNum` qualifying elements were added.
    template <typename Qualifies>
    bool findCountedElements(MyElement eleType, std::vector<int32_t>& list, int32_t leastNum, Qualifies qualifies);
    bool hasTopItem(int32_t column, int32_t row) const;
    // An obstacle or collectable piece stands on the cell.
    bool holdsBlockedPieces(int32_t column, int32_t row) const;
    const std::vector<std::shared_ptr<BlockBase>>& elementsOf(MyElement eleType) const;
};

}  // namespace MatchThree
