#pragma once
// The records of the effect timeline: every special effect that unfolds over time is one record
// with its own countdown and phase counters. The match control's timeline list owns them; the
// creator may still adjust a record right after queuing it (match id, skip list, view ids, step
// gap) and keeps no reference afterwards.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/MatchEnums.h"
#include "engine/foundation/MatchInfoDef.h"
#include "engine/foundation/MatchRecords.h"
#include "engine/foundation/OrderedMap.h"

namespace MatchThree {

class ItemJellyBomb;
class ItemJellyCake;
class ItemMagicStone;
class Pieces;

// The kind of a timeline record; one handler per kind.
enum DelayMatchTypeEnum : int32_t {
    DelayMatch_None = 0,
    DelayMatch_Single = 1,
    DelayMatch_Fish = 2,
    DelayMatch_FishRound = 3,
    DelayMatch_Vertical = 4,
    DelayMatch_Horizontal = 5,
    DelayMatch_Bomb = 6,
    DelayMatch_LineWithLine = 7,
    DelayMatch_BombWithLine = 8,
    DelayMatch_BombWithBomb = 9,
    DelayMatch_FishWithLine = 10,
    DelayMatch_FishWithFish = 11,
    DelayMatch_FishWithBomb = 12,
    DelayMatch_Color = 13,
    DelayMatch_ColorWithNormalEffect = 14,
    DelayMatch_ColorWithColor = 15,
    DelayMatch_JellyCakeBomb = 16,
    DelayMatch_JellyBombBomb = 17,
    DelayMatch_BalloonBomb = 18,
    DelayMatch_MagicStone = 19,
    DelayMatch_BombProp = 20,
    DelayMatch_RandomMatchProp = 21,
    DelayMatch_Drill = 22,
};

class MatchEffectDelay {
public:
    using InfoPtr = std::shared_ptr<MatchInfoDef>;

    MatchEffectDelay(int32_t column, int32_t row, float timeSet, DelayMatchTypeEnum type);
    virtual ~MatchEffectDelay() = default;
    MatchEffectDelay(const MatchEffectDelay&) = delete;
    MatchEffectDelay& operator=(const MatchEffectDelay&) = delete;

    int32_t OriginalColumn;
    int32_t OriginalRow;
    DelayMatchTypeEnum DelayMatchType;
    // Seconds until the record's next step.
    float DelayTime;
    // Set by the last step; the pass then removes the record.
    bool MatchComplete = false;
    // The hit description of every strike of the record.
    InfoPtr matchInfo;
    // Cells a line reaches without striking them.
    std::vector<CoordinateInt> needSkipPosList;

    void refreshMatchUUID();
    uint64_t getMatchUUID() const { return matchInfo->matchUUID; }
    void setMatchUUID(uint64_t uuid) { matchInfo->matchUUID = uuid; }
    std::vector<CoordinateInt>& getNeedSkipPosList() { return needSkipPosList; }
    void addNeedSkipPos(const CoordinateInt& skipPos) { needSkipPosList.push_back(skipPos); }
    void addNeedSkipPos(const std::vector<CoordinateInt>& skipPosList, bool reset);

    // Counts the wait down; true when the record's next step is due (the overshoot is dropped).
    bool countDown(float dTime);
};

// A delayed strike of one cell (magic box targets).
class SingleMatchDelay : public MatchEffectDelay {
public:
    SingleMatchDelay(int32_t column, int32_t row, float timeSet);

    // The piece drop-locked for the strike; 0 for none.
    uint64_t TargetPiecesID = 0;
};

// The flight of one or more fish to their targets.
class FishMatchDelay : public MatchEffectDelay {
public:
    explicit FishMatchDelay(float flyTime);

    std::vector<FishFlyInfo> FishFlyList;

    void increaseFishFly(PiecesType piecesType, FishMixType fishMixType, int32_t startColumn, int32_t startRow,
                         int32_t targetColumn, int32_t targetRow, bool attachJam);
};

// The strike of a fish's neighbour cells.
class FishRoundMatchDelay : public MatchEffectDelay {
public:
    FishRoundMatchDelay(int32_t column, int32_t row, MatchThree::FishMixType fishMixType);

    std::vector<CoordinateInt> matchPosList;
    MatchThree::FishMixType FishMixType;
    int32_t matchStep = 0;
};

// A horizontal line: two halves running outward from the origin.
class HorizontalMatchDelay : public MatchEffectDelay {
public:
    HorizontalMatchDelay(int32_t column, int32_t row, float timeSet);

    int32_t MatchProcessTag = 0;
    int32_t MatchTimes = 0;
    uint64_t LeftUUID;
    uint64_t RightUUID;
    bool LeftComplete = false;
    bool RightComplete = false;
    bool OriginalPosUnlock = false;
    float GapTimeEachSpread;
    InfoPtr matchInfoRight;
    std::vector<CoordinateInt> leftLockDropList;
    std::vector<CoordinateInt> rightLockDropList;

    InfoPtr& getLeftMatchInfo() { return matchInfo; }
    InfoPtr& getRightMatchInfo() { return matchInfoRight; }
    std::vector<CoordinateInt>& getLeftLockDropList() { return leftLockDropList; }
    std::vector<CoordinateInt>& getRightLockDropList() { return rightLockDropList; }
    void setMatchType(MatchTypeEnum matchType);
    void setEliminateMatchID(uint64_t matchID);
};

// A vertical line: the bottom and top halves running outward from the origin.
class VerticalMatchDelay : public MatchEffectDelay {
public:
    VerticalMatchDelay(int32_t column, int32_t row, float timeSet);

    int32_t MatchProcessTag = 0;
    int32_t MatchTimes = 0;
    uint64_t TopUUID;
    uint64_t BottomUUID;
    bool TopComplete = false;
    bool BottomComplete = false;
    bool OriginalPosUnlock = false;
    float GapTimeEachSpread;
    std::vector<CoordinateInt> topLockDropList;
    std::vector<CoordinateInt> bottomLockDropList;
    InfoPtr matchInfoBottom;

    InfoPtr& getTopMatchInfo() { return matchInfo; }
    InfoPtr& getBottomMatchInfo() { return matchInfoBottom; }
    std::vector<CoordinateInt>& getTopLockDropList() { return topLockDropList; }
    std::vector<CoordinateInt>& getBottomLockDropList() { return bottomLockDropList; }
    void setMatchType(MatchTypeEnum matchType);
    void setEliminateMatchID(uint64_t matchID);
};

// A bomb: its cells at once (mode 1) or wave by wave (mode 0), then the release.
class BombMatchDelay : public MatchEffectDelay {
public:
    BombMatchDelay(int32_t column, int32_t row, float timeSet);

    int32_t MatchTimes = 0;
    int32_t MatchProcessTag = 0;
    std::vector<CoordinateInt> bombMatchList;
    std::vector<std::vector<CoordinateInt>> bombMatchOneByOneList;
};

// A colour bomb striking the pieces of one colour one after another.
class ColorMatchDelay : public MatchEffectDelay {
public:
    ColorMatchDelay(int32_t column, int32_t row, MatchThree::PiecesType piecesType, uint64_t colorPiecesID,
                    std::vector<RecordColorMatch> willMatchRecordList, float timeSet);

    MatchThree::PiecesType PiecesType;
    uint64_t ColorPiecesID;
    std::vector<RecordColorMatch> willMatchRecordList;
    int32_t matchStep = 0;
    int32_t checkIndex = 0;
};

// The bomb prop: as the bomb, with its own settings and a message per strike step.
class BombPropMatchDelay : public MatchEffectDelay {
public:
    BombPropMatchDelay(int32_t column, int32_t row, float timeSet);

    int32_t MatchTimes = 0;
    int32_t MatchProcessTag = 0;
    std::vector<CoordinateInt> bombMatchList;
    std::vector<std::vector<CoordinateInt>> bombPropMatchOneByOneList;
};

// The random-hit prop: its chosen cells struck together.
class RandomPropMatchDelay : public MatchEffectDelay {
public:
    explicit RandomPropMatchDelay(std::vector<CoordinateInt> randomMatchPosList);

    std::vector<CoordinateInt> randomMatchPosList;
};

class LineWithLineMatchDelay : public MatchEffectDelay {
public:
    LineWithLineMatchDelay(int32_t centerColumn, int32_t centerRow, int32_t otherColumn, int32_t otherRow);

    int32_t OtherColumn;
    int32_t OtherRow;
    int32_t MatchStep = 0;
    uint64_t left_id;
    uint64_t right_id;
    uint64_t top_id;
    uint64_t bottom_id;
};

class BombWithLineMatchDelay : public MatchEffectDelay {
public:
    BombWithLineMatchDelay(int32_t centerColumn, int32_t centerRow, int32_t otherColumn, int32_t otherRow);

    int32_t OtherColumn;
    int32_t OtherRow;
    int32_t MatchStep = 0;
    // Countdown of the one-time jam spread over the block.
    float centerRoundMatchRemainTime;
    // The 3x3 block around the centre, set by the creator.
    std::vector<CoordinateInt> centerRoundPosList;
    uint64_t left_1_id;
    uint64_t left_2_id;
    uint64_t left_3_id;
    uint64_t right_1_id;
    uint64_t right_2_id;
    uint64_t right_3_id;
    uint64_t top_1_id;
    uint64_t top_2_id;
    uint64_t top_3_id;
    uint64_t bottom_1_id;
    uint64_t bottom_2_id;
    uint64_t bottom_3_id;
};

class BombWithBombMatchDelay : public MatchEffectDelay {
public:
    BombWithBombMatchDelay(int32_t centerColumn, int32_t centerRow, int32_t otherColumn, int32_t otherRow,
                           float timeSet);

    std::vector<CoordinateInt> bombMatchList;
    std::vector<std::vector<CoordinateInt>> bombWithBombMatchOneByOneList;
    CoordinateInt otherPos;
    int32_t MatchTimes = 0;
    int32_t MatchProcessTag = 0;
};

class FishWithLineMatchDelay : public MatchEffectDelay {
public:
    FishWithLineMatchDelay(std::shared_ptr<Pieces> fishPieces, std::shared_ptr<Pieces> linePieces,
                           int32_t centerColumn, int32_t centerRow);

    std::shared_ptr<Pieces> fishPieces;
    std::shared_ptr<Pieces> linePieces;
};

class FishWithFishMatchDelay : public MatchEffectDelay {
public:
    FishWithFishMatchDelay(std::shared_ptr<Pieces> fishPiecesA, std::shared_ptr<Pieces> fishPiecesB,
                           int32_t centerColumn, int32_t centerRow);

    std::shared_ptr<Pieces> fishPiecesA;
    std::shared_ptr<Pieces> fishPiecesB;
};

class FishWithBombMatchDelay : public MatchEffectDelay {
public:
    FishWithBombMatchDelay(std::shared_ptr<Pieces> fishPieces, std::shared_ptr<Pieces> bombPieces,
                           int32_t centerColumn, int32_t centerRow);

    std::shared_ptr<Pieces> fishPieces;
    std::shared_ptr<Pieces> bombPieces;
};

// A colour bomb with a special: the targets take the special's effect one by one.
class ColorWithNormalEffectDelay : public MatchEffectDelay {
public:
    ColorWithNormalEffectDelay(EffectSwapEnum effectSwapType, uint64_t colorPiecesID,
                               std::vector<std::shared_ptr<Pieces>> piecesRecrodList, PiecesType aimPiecesType);

    EffectSwapEnum EffectSwapType;
    uint64_t ColorPiecesID;
    std::vector<std::shared_ptr<Pieces>> piecesRecrodList;
    PiecesType aimPiecesType;
    int32_t matchStep = 0;
    int32_t checkIndex = 0;
};

// Two colour bombs: square rings growing around the two cells.
class ColorWithColorMatchDelay : public MatchEffectDelay {
public:
    ColorWithColorMatchDelay(int32_t columnA, int32_t rowA, int32_t columnB, int32_t rowB, float timeSet);

    int32_t columnA;
    int32_t rowA;
    int32_t columnB;
    int32_t rowB;
    int32_t MatchTimes = 0;
    bool completeA = false;
    bool completeB = false;
    bool horizontalRelation;
};

class BalloonMatchDelay : public MatchEffectDelay {
public:
    BalloonMatchDelay(int32_t column, int32_t row, float posX, float posY, float timeSet);

    int32_t column;
    int32_t row;
    float posX;
    float posY;
    // The piece drop-locked until the blast; 0 for none.
    uint64_t lockDropPiecesID = 0;
    int32_t MatchProcessTag = 0;
};

// The four corners of a 2x2 item exploding in quarter rings; shared by the jelly cake and bomb.
class JellySquareBombMatchDelay : public MatchEffectDelay {
public:
    OrderedMap<SquareCornerTypeEnum, CoordinateInt> cornerPosList;
    OrderedMap<SquareCornerTypeEnum, bool> completeList;
    OrderedMap<SquareCornerTypeEnum, CoordinateInt> spreadBaseList;
    int32_t MatchTimes = 0;

protected:
    // (column, row) is the item's left-top cell.
    JellySquareBombMatchDelay(int32_t column, int32_t row, float timeSet, DelayMatchTypeEnum type,
                              MatchTypeEnum matchType);
};

class JellyCakeBombMatchDelay : public JellySquareBombMatchDelay {
public:
    JellyCakeBombMatchDelay(int32_t column, int32_t row, std::shared_ptr<ItemJellyCake> jellyCake, float timeSet);

    std::shared_ptr<ItemJellyCake> JellyCake;
};

class JellyBombBombMatchDelay : public JellySquareBombMatchDelay {
public:
    JellyBombBombMatchDelay(int32_t column, int32_t row, std::shared_ptr<ItemJellyBomb> jellyBomb, float timeSet);

    std::shared_ptr<ItemJellyBomb> JellyBomb;
};

class MagicStoneMatchDelay : public MatchEffectDelay {
public:
    MagicStoneMatchDelay(int32_t column, int32_t row, std::shared_ptr<ItemMagicStone> magicStone, float durationTime,
                         float timeSet);

    std::shared_ptr<ItemMagicStone> magicStone;
    bool BombComplete = false;
    // Countdown of the whole show.
    float DurationTime;
    std::vector<CoordinateInt> willMatchList;
};

// A drill striking along its direction; lives in the drill control's own list.
class DrillMatchDelay : public MatchEffectDelay {
public:
    DrillMatchDelay(int32_t column, int32_t row, const CoordinateInt& moveDirection, float timeSet);

    CoordinateInt MoveDirection;
    int32_t MatchProcessTag = 0;
    int32_t MatchTimes = 0;
    std::vector<CoordinateInt> lockDropList;
};

}  // namespace MatchThree
