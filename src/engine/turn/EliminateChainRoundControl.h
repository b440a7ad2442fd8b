#pragma once
// Neighbour hits: the cells beside an ordinary chain, and the cells beside the plain pieces an
// effect hit, take a hit of their own when what stands there reacts to it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/MatchRecords.h"
#include "engine/turn/MatchChain.h"
#include "engine/turn/ScratchVector.h"

namespace MatchThree {

class BlockBase;
class MatchDataPool;
class Pieces;

class EliminateChainRoundControl {
public:
    explicit EliminateChainRoundControl(std::shared_ptr<MatchDataPool> _level) : level(std::move(_level)) {}

    void handleChainRoundEliminate(const std::vector<CreateRoundMatch>& createRoundMatchList);
    void getHandleRoundMatchWithCreate(const std::vector<CreateRoundMatch>& createRoundMatchList,
                                       std::vector<HandleRoundMatch>& handleRoundMatchList);
    std::shared_ptr<BlockBase> fixedPosHappenChainRoundEliminate(const HandleRoundMatch& handleRound, uint64_t matchID);
    static bool checkRoundMatchContainPos(const std::vector<CreateRoundMatch>& list, const CoordinateInt& pos);
    static bool checkRoundMatchContainPos(const std::vector<HandleRoundMatch>& list, const CoordinateInt& pos);
    static bool isPiecesByChainRoundEliminate(const std::shared_ptr<Pieces>& pieces);

    std::shared_ptr<MatchDataPool> level;

private:
    // Working lists of every chain's neighbour pass.
    ScratchVector<HandleRoundMatch> handleScratch;
    ScratchVector<CoordinateInt> neighbourScratch;
};

class EliminateEffectRoundControl {
public:
    explicit EliminateEffectRoundControl(std::shared_ptr<MatchDataPool> _level) : level(std::move(_level)) {}

    // Applies and then empties the records. Most Matching frames have none, and ask only that here.
    void handleEffectRoundEliminate(std::vector<EffectRoundRecord>& effectRoundRecordList) {
        if (!effectRoundRecordList.empty()) applyRecords(effectRoundRecordList);
    }
    std::shared_ptr<BlockBase> fixedPosHappenEffectRoundEliminate(int32_t column, int32_t row, MatchTypeEnum matchType,
                                                                  PiecesType piecesType);

    std::shared_ptr<MatchDataPool> level;
    std::vector<CoordinateInt> tempCoordinateList;

private:
    void applyRecords(std::vector<EffectRoundRecord>& effectRoundRecordList);

    // The working list of the frame's neighbour cells.
    ScratchVector<EffectRoundRecord> entryScratch;
};

}  // namespace MatchThree
