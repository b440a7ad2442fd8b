#pragma once
// Messages about specials: single effects, their combinations, the cells they reach and the
// lines they stop. Match ids (the *_id fields) are those of MatchUUIDCreator.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/MatchRecords.h"
#include "engine/foundation/messages/MsgBase.h"
#include "engine/foundation/messages/MsgPayloads.h"

namespace MatchThree {

// The fish that take off and the cells hit around their start.
class MsgFishStartFly : public MsgBase {
public:
    MsgFishStartFly(std::vector<FishFlyInfo> _fishList, std::vector<CoordinateInt> _fishRoundMatchPosList)
        : MsgBase(Msg_FishStartFly), fishList(std::move(_fishList)), fishRoundMatchPosList(std::move(_fishRoundMatchPosList)) {}

    std::vector<FishFlyInfo> fishList;
    std::vector<CoordinateInt> fishRoundMatchPosList;
};

class MsgHorizontalMatch : public MsgBase {
public:
    MsgHorizontalMatch(int32_t _centerColumn, int32_t _centerRow, MatchWayEnum _matchWay)
        : MsgBase(Msg_HorizontalMatch), centerColumn(_centerColumn), centerRow(_centerRow), matchWay(_matchWay) {}

    // The cell the line starts from.
    int32_t centerColumn;
    int32_t centerRow;
    MatchWayEnum matchWay;
    uint64_t left_id = 0;
    uint64_t right_id = 0;
};

class MsgVerticalMatch : public MsgBase {
public:
    MsgVerticalMatch(int32_t _centerColumn, int32_t _centerRow, MatchWayEnum _matchWay)
        : MsgBase(Msg_VerticalMatch), centerColumn(_centerColumn), centerRow(_centerRow), matchWay(_matchWay) {}

    int32_t centerColumn;
    int32_t centerRow;
    MatchWayEnum matchWay;
    uint64_t top_id = 0;
    uint64_t bottom_id = 0;
};

class MsgBombMatch : public MsgBase {
public:
    MsgBombMatch(int32_t _centerColumn, int32_t _centerRow, std::vector<CoordinateInt> _bombMatchList)
        : MsgBase(Msg_BombMatch), centerColumn(_centerColumn), centerRow(_centerRow), bombMatchList(std::move(_bombMatchList)) {}

    int32_t centerColumn;
    int32_t centerRow;
    // The cells the bomb hits.
    std::vector<CoordinateInt> bombMatchList;
};

class MsgColorMatch : public MsgBase {
public:
    MsgColorMatch(std::shared_ptr<Pieces> _colorPieces, std::vector<RecordColorMatch> _willMatchRecordList)
        : MsgBase(Msg_ColorMatch), colorPieces(std::move(_colorPieces)), willMatchRecordList(std::move(_willMatchRecordList)) {}

    std::shared_ptr<Pieces> colorPieces;
    // The colour it removes.
    PiecesType targetPiecesType = PiecesType_None;
    // Its targets in strike order.
    std::vector<RecordColorMatch> willMatchRecordList;
};

// One target of a colour bomb is hit now.
class MsgColorMatchInProcess : public MsgBase {
public:
    MsgColorMatchInProcess(std::shared_ptr<Pieces> _pieces, bool _beCovered)
        : MsgBase(Msg_ColorMatchInProcess), pieces(std::move(_pieces)), beCovered(_beCovered) {}

    std::shared_ptr<Pieces> pieces;
    // A top-layer element that is not being matched covers it.
    bool beCovered;
    uint64_t colorPiecesID = 0;
    bool isTheLastOne = false;
};

// Ids of the targets still idle on the board when the colour effect strikes them.
class MsgColorMatchEnd : public MsgBase {
public:
    explicit MsgColorMatchEnd(std::vector<uint64_t> _targetPiecesIDList = {})
        : MsgBase(Msg_ColorMatchEnd), targetPiecesIDList(std::move(_targetPiecesIDList)) {}

    std::vector<uint64_t> targetPiecesIDList;
};

class MsgLineWithLineMatch : public MsgBase {
public:
    MsgLineWithLineMatch(std::shared_ptr<Pieces> _piecesA, std::shared_ptr<Pieces> _piecesB, int32_t _centerColumn,
                         int32_t _centerRow)
        : MsgBase(Msg_LineWithLineMatch), piecesA(std::move(_piecesA)), piecesB(std::move(_piecesB)),
          centerColumn(_centerColumn), centerRow(_centerRow) {}

    std::shared_ptr<Pieces> piecesA;
    std::shared_ptr<Pieces> piecesB;
    int32_t centerColumn;
    int32_t centerRow;
    uint64_t left_id = 0;
    uint64_t right_id = 0;
    uint64_t top_id = 0;
    uint64_t bottom_id = 0;
};

// matchStep of the fish combinations: 1 when the combination starts, 2 when its delayed part
// fires.
class MsgFishWithLineMatch : public MsgBase {
public:
    MsgFishWithLineMatch(std::shared_ptr<Pieces> _fishPieces, std::shared_ptr<Pieces> _linePieces, int32_t _matchStep)
        : MsgBase(Msg_FishWithLineMatch), fishPieces(std::move(_fishPieces)), linePieces(std::move(_linePieces)),
          matchStep(_matchStep) {}

    std::shared_ptr<Pieces> fishPieces;
    std::shared_ptr<Pieces> linePieces;
    int32_t matchStep;
};

class MsgFishWithFishMatch : public MsgBase {
public:
    MsgFishWithFishMatch(std::shared_ptr<Pieces> _fishPiecesA, std::shared_ptr<Pieces> _fishPiecesB, int32_t _matchStep)
        : MsgBase(Msg_FishWithFishMatch), fishPiecesA(std::move(_fishPiecesA)), fishPiecesB(std::move(_fishPiecesB)),
          matchStep(_matchStep) {}

    std::shared_ptr<Pieces> fishPiecesA;
    std::shared_ptr<Pieces> fishPiecesB;
    int32_t matchStep;
};

class MsgFishWithBombMatch : public MsgBase {
public:
    MsgFishWithBombMatch(std::shared_ptr<Pieces> _fishPieces, std::shared_ptr<Pieces> _bombPieces, int32_t _matchStep)
        : MsgBase(Msg_FishWithBombMatch), fishPieces(std::move(_fishPieces)), bombPieces(std::move(_bombPieces)),
          matchStep(_matchStep) {}

    std::shared_ptr<Pieces> fishPieces;
    std::shared_ptr<Pieces> bombPieces;
    int32_t matchStep;
};

// The centre cell is that of centerPieces, taken when the message is built.
class MsgBombWithLineMatch : public MsgBase {
public:
    MsgBombWithLineMatch(std::shared_ptr<Pieces> _bombPieces, std::shared_ptr<Pieces> _linePieces,
                         std::shared_ptr<Pieces> _centerPieces);

    std::shared_ptr<Pieces> bombPieces;
    std::shared_ptr<Pieces> linePieces;
    std::shared_ptr<Pieces> centerPieces;
    int32_t centerColumn = -1;
    int32_t centerRow = -1;
    // Match ids of the twelve half-lines of the combination's three rows and three columns.
    uint64_t left_1_id = 0;
    uint64_t left_2_id = 0;
    uint64_t left_3_id = 0;
    uint64_t right_1_id = 0;
    uint64_t right_2_id = 0;
    uint64_t right_3_id = 0;
    uint64_t top_1_id = 0;
    uint64_t top_2_id = 0;
    uint64_t top_3_id = 0;
    uint64_t bottom_1_id = 0;
    uint64_t bottom_2_id = 0;
    uint64_t bottom_3_id = 0;
};

class MsgBombWithBombMatch : public MsgBase {
public:
    MsgBombWithBombMatch(std::shared_ptr<Pieces> _piecesA, std::shared_ptr<Pieces> _piecesB, int32_t _centerColumn,
                         int32_t _centerRow, std::vector<CoordinateInt> _bombMatchList)
        : MsgBase(Msg_BombWithBombMatch), piecesA(std::move(_piecesA)), piecesB(std::move(_piecesB)),
          centerColumn(_centerColumn), centerRow(_centerRow), bombMatchList(std::move(_bombMatchList)) {}

    std::shared_ptr<Pieces> piecesA;
    std::shared_ptr<Pieces> piecesB;
    int32_t centerColumn;
    int32_t centerRow;
    // The cells hit.
    std::vector<CoordinateInt> bombMatchList;
};

// A colour bomb swapped with another special: the pieces of one colour take that special.
class MsgColorWithNormalEffectMatch : public MsgBase {
public:
    MsgColorWithNormalEffectMatch(std::shared_ptr<Pieces> _colorPieces, std::shared_ptr<Pieces> _effectPieces,
                                  std::vector<std::shared_ptr<Pieces>> _piecesRecordList)
        : MsgBase(Msg_ColorWithNormalEffectMatch), colorPieces(std::move(_colorPieces)),
          effectPieces(std::move(_effectPieces)), piecesRecordList(std::move(_piecesRecordList)) {}

    std::shared_ptr<Pieces> colorPieces;
    std::shared_ptr<Pieces> effectPieces;
    PiecesType targetPiecesType = PiecesType_None;
    std::vector<std::shared_ptr<Pieces>> piecesRecordList;
};

class MsgColorWithNormalEffectMatchInProcess : public MsgBase {
public:
    MsgColorWithNormalEffectMatchInProcess(std::shared_ptr<Pieces> _pieces, bool _willAutoMatch)
        : MsgBase(Msg_ColorWithNormalEffectMatchInProcess), pieces(std::move(_pieces)), willAutoMatch(_willAutoMatch) {}

    std::shared_ptr<Pieces> pieces;
    // The piece fires by itself.
    bool willAutoMatch;
    uint64_t colorPiecesID = 0;
    bool isTheLastOne = false;
};

class MsgColorWithColorMatch : public MsgBase {
public:
    MsgColorWithColorMatch(std::shared_ptr<Pieces> _piecesA, std::shared_ptr<Pieces> _piecesB)
        : MsgBase(Msg_ColorWithColorMatch), piecesA(std::move(_piecesA)), piecesB(std::move(_piecesB)) {}

    std::shared_ptr<Pieces> piecesA;
    std::shared_ptr<Pieces> piecesB;
};

// The cells the bomb prop hits.
class MsgBombPropMatch : public MsgBase {
public:
    explicit MsgBombPropMatch(std::vector<CoordinateInt> _bombPropMatchPosList = {})
        : MsgBase(Msg_BombPropMatch), bombPropMatchPosList(std::move(_bombPropMatchPosList)) {}

    std::vector<CoordinateInt> bombPropMatchPosList;
};

// World position of an exploding balloon.
class MsgBalloonBombMatch : public MsgBase {
public:
    MsgBalloonBombMatch(float _posX, float _posY) : MsgBase(Msg_BalloonBombMatch), posX(_posX), posY(_posY) {}

    float posX;
    float posY;
};

// Reused through ObjectCache: a cell an effect reaches.
class MsgMatchPosHighLight : public MsgBase {
public:
    MsgMatchPosHighLight() : MsgBase(Msg_MatchPosHighLight) {}

    int32_t column = -1;
    int32_t row = -1;
    MatchTypeEnum matchType = MatchType_None;

    void setData(int32_t _column, int32_t _row, MatchTypeEnum _matchType) {
        column = _column;
        row = _row;
        matchType = _matchType;
    }
};

// Never posted; the centre cell is not kept.
class MsgShockBombMatch : public MsgBase {
public:
    MsgShockBombMatch(int32_t /*centerColumn*/, int32_t /*centerRow*/) : MsgBase(Msg_ShockByBombMatch) {}

    std::vector<CoordinateInt> matchPosList;
};

// A half-line stopped early at a cell.
class MsgLineMatchBroken : public MsgBase {
public:
    MsgLineMatchBroken(uint64_t _matchId, int32_t _column, int32_t _row)
        : MsgBase(Msg_LineMatchBroken), matchId(_matchId), column(_column), row(_row) {}

    uint64_t matchId;
    int32_t column;
    int32_t row;
};

}  // namespace MatchThree
