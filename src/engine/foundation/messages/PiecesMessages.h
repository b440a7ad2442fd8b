#pragma once
// Messages about pieces: swaps, chains, drops, single matches, board-wide changes of pieces
// and the swap hints.
//
// Lists are the message's own: constructors take them by value, so a poster that hands its
// working list over moves it in. Receivers copy what they keep from the reused instances.

#include <memory>
#include <vector>

#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/messages/MsgBase.h"
#include "engine/foundation/messages/MsgPayloads.h"

namespace MatchThree {

class MsgSwapPieces : public MsgBase {
public:
    MsgSwapPieces(std::shared_ptr<Pieces> _piecesA, std::shared_ptr<Pieces> _piecesB, CoordinateInt _posA,
                  CoordinateInt _posB)
        : MsgBase(Msg_SwapPieces), piecesA(std::move(_piecesA)), piecesB(std::move(_piecesB)), posA(_posA), posB(_posB) {}

    std::shared_ptr<Pieces> piecesA;
    // None for a move into an empty cell.
    std::shared_ptr<Pieces> piecesB;
    CoordinateInt posA;
    CoordinateInt posB;
    bool swapBack = false;
    bool swapWithEmptyTile = false;
    bool forceSwap = false;
    bool samePiecesType = false;
};

// Reused through ObjectCache: the chains matched in one pass.
class MsgPiecesNormalMatch : public MsgBase {
public:
    MsgPiecesNormalMatch() : MsgBase(Msg_NormalMatchChain) {}

    std::vector<std::shared_ptr<MatchChain>> normalMatchList;

    void Reset() override { normalMatchList.clear(); }
};

// Reused through ObjectCache: the pieces that start to move.
class MsgPiecesDrop : public MsgBase {
public:
    MsgPiecesDrop() : MsgBase(Msg_PiecesDrop) {}

    std::vector<std::shared_ptr<Pieces>> piecesDropList;

    void Reset() override { piecesDropList.clear(); }
};

// A piece starts its match, with the cause.
class MsgPiecesMatch : public MsgBase {
public:
    MsgPiecesMatch() : MsgBase(Msg_PiecesMatch) {}
    MsgPiecesMatch(std::shared_ptr<Pieces> _matchedPieces, MatchTypeEnum _matchType, MatchWayEnum _matchWay)
        : MsgBase(Msg_PiecesMatch), matchedPieces(std::move(_matchedPieces)), matchType(_matchType), matchWay(_matchWay) {}

    std::shared_ptr<Pieces> matchedPieces;
    MatchTypeEnum matchType = MatchType_None;
    MatchWayEnum matchWay = MatchWay_None;

    void Reset() override {
        matchedPieces.reset();
        matchType = MatchType_None;
        matchWay = MatchWay_None;
    }
};

// The piece a leftover step turns into a special.
class MsgStepToEffect : public MsgBase {
public:
    explicit MsgStepToEffect(std::shared_ptr<Pieces> _toPieces)
        : MsgBase(Msg_StepToEffect), toPieces(std::move(_toPieces)) {}

    std::shared_ptr<Pieces> toPieces;
};

// Chameleon pieces that changed colour.
class MsgChameleonEffect : public MsgBase {
public:
    explicit MsgChameleonEffect(std::vector<std::shared_ptr<Pieces>> _chameleonList = {})
        : MsgBase(Msg_ChameleonEffect), chameleonList(std::move(_chameleonList)) {}

    std::vector<std::shared_ptr<Pieces>> chameleonList;
};

class MsgShuffle : public MsgBase {
public:
    explicit MsgShuffle(std::vector<std::shared_ptr<Pieces>> _shuffleList = {}, bool _useItem = false)
        : MsgBase(Msg_Shuffle), shuffleList(std::move(_shuffleList)), useItem(_useItem) {}

    // Every piece that took part, also those that landed on their own cell.
    std::vector<std::shared_ptr<Pieces>> shuffleList;
    // A shuffle prop caused it.
    bool useItem;
};

// Pieces made special.
class MsgRandomChangeToEffectPieces : public MsgBase {
public:
    explicit MsgRandomChangeToEffectPieces(std::vector<std::shared_ptr<Pieces>> _effectPiecesList = {})
        : MsgBase(Msg_RandomChangeToEffectPieces), effectPiecesList(std::move(_effectPiecesList)) {}

    std::vector<std::shared_ptr<Pieces>> effectPiecesList;
};

// A piece whose swap is blocked, and the direction it tried.
class MsgPiecesSwapBeObstruct : public MsgBase {
public:
    MsgPiecesSwapBeObstruct(std::shared_ptr<Pieces> _targetPieces, CoordinateInt _moveDirection)
        : MsgBase(Msg_PiecesSwapBeObstruct), targetPieces(std::move(_targetPieces)), moveDirection(_moveDirection) {}

    std::shared_ptr<Pieces> targetPieces;
    CoordinateInt moveDirection;
};

// The hinted swap and the chain it makes (none when it makes none).
class MsgSwapTipsInfo : public MsgBase {
public:
    MsgSwapTipsInfo(std::shared_ptr<MatchSwap> _matchSwap, std::shared_ptr<MatchChain> _matchChain)
        : MsgBase(Msg_SwapTipsInfo), matchSwap(std::move(_matchSwap)), matchChain(std::move(_matchChain)) {}

    std::shared_ptr<MatchSwap> matchSwap;
    std::shared_ptr<MatchChain> matchChain;
};

// Reused through ObjectCache: one tile of a flow hint and the piece on it.
class MsgMoveLineTipsInfo : public MsgBase {
public:
    MsgMoveLineTipsInfo() : MsgBase(Msg_MoveLineTipsInfo) {}

    std::shared_ptr<MatchTile> matchTile;
    std::shared_ptr<Pieces> pieces;
};

}  // namespace MatchThree
