#pragma once
// The effect timeline of the match control: the per-frame pass over its list of effect records
// (MatchControl::_effectMatchDelayList), one handler per record kind, and the entry points
// through which board elements start timed effects. The timeline keeps no state of its own: the
// records and the lists it works on belong to the match control, so a timeline is made on the
// spot for the control it serves.
//
// Shared rules: a record performs at most one step per frame (a colour strike may run through
// all its targets), each wait replaces the countdown, and every hold a record or its creator
// takes is given back by the record's last phase.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/MsgBase.h"
#include "engine/turn/MatchEffectDelay.h"

namespace MatchThree {

class BlockBase;
class ItemMagicStone;
class ItemRocketShell;
class MatchControl;
class MatchDataPool;
class MatchInfoDef;
class MatchSwap;
class Pieces;

class MatchEffectTimeline {
public:
    using InfoPtr = std::shared_ptr<MatchInfoDef>;

    explicit MatchEffectTimeline(MatchControl& control);

    // Advances every record once; records appended during the pass run in the same pass.
    void updateEffectDelayMatch(float dTime);

    // ---- effect starts: each builds its record, takes the holds the record gives back, queues it
    // and posts the start message ----
    void effectFishPiecesMatch(PiecesType piecesType, int32_t column, int32_t row, uint64_t piecesID);
    std::shared_ptr<FishRoundMatchDelay> fishRoundMatch(int32_t column, int32_t row, FishMixType fishMixType);
    std::shared_ptr<FishMatchDelay> strikeFishFly(std::vector<FishFlyInfo>& fishFlyList,
                                                  const std::shared_ptr<FishRoundMatchDelay>& fishRoundMatchDelay);
    std::shared_ptr<VerticalMatchDelay> effectVerticalPiecesMatch(int32_t column, int32_t row, EffectSwapEnum effectSwapType,
                                                                  MatchWayEnum matchWay);
    std::shared_ptr<HorizontalMatchDelay> effectHorizontalPiecesMatch(int32_t column, int32_t row,
                                                                      EffectSwapEnum effectSwapType, MatchWayEnum matchWay);
    // Jam at a line's origin arms both halves.
    void handleHorVerMatchStart(int32_t column, int32_t row, MatchEffectDelay& matchDelay, MatchWayEnum matchWay);
    std::shared_ptr<BombMatchDelay> effectBombPiecesMatch(int32_t column, int32_t row);
    std::shared_ptr<ColorMatchDelay> effectColorPiecesMatch(const std::shared_ptr<Pieces>& colorPieces, PiecesType piecesType);
    std::shared_ptr<BombPropMatchDelay> effectBombPropMatch(int32_t column, int32_t row);
    std::shared_ptr<BalloonMatchDelay> createBalloonBombMatch(const std::shared_ptr<Pieces>& balloonPieces, float delayTime);
    // The combined effect of a swap of two specials; `first` and `second` are the combination's
    // pieces in the order of its routine, the swap's moved piece is the centre. `jamArmed`: the
    // combination spread jam, which arms bomb plus bomb and the colour-bomb pairs.
    void startSwapCombination(EffectSwapEnum effectSwapType, const MatchSwap& swap, const std::shared_ptr<Pieces>& first,
                              const std::shared_ptr<Pieces>& second, bool jamArmed);
    // Waves of a bomb in wave mode: the tuned range (or the two rings around the centre) by
    // distance from the centre; cells off the zone, under a curtain, without a tile or skipped
    // are left out, empty waves dropped.
    std::vector<std::vector<CoordinateInt>> bombWaves(int32_t column, int32_t row, const std::vector<int32_t>& range,
                                                      const CoordinateInt* skipped) const;

    // ---- element entry points ----
    void checkMagicStoneShowMagic(const std::shared_ptr<ItemMagicStone>& magicStone);
    // (cell, piece id or 0) per target: one delayed single strike each.
    void eleStrikeMatch_MagicBox(const std::vector<std::pair<CoordinateInt, uint64_t>>& targetPosList);
    void eleStrikeMatch_RocketShell(const std::shared_ptr<ItemRocketShell>& rocketShell);

    // ---- single effects ----
    void handleSingleDelayMatch(SingleMatchDelay& matchDelay, float dTime);
    void handleFishDelayMatch(FishMatchDelay& matchDelay, float dTime);
    void handleFishRoundDelayMatch(FishRoundMatchDelay& matchDelay, float dTime);
    void handleHorizontalDelayMatch(HorizontalMatchDelay& matchDelay, float dTime);
    void handleVerticalDelayMatch(VerticalMatchDelay& matchDelay, float dTime);
    void handleBombDelayMatch(BombMatchDelay& matchDelay, float dTime);
    void handleBombPropDelayMatch(BombPropMatchDelay& matchDelay, float dTime);
    void handleColorDelayMatch(ColorMatchDelay& matchDelay, float dTime);
    void handleRandomMatchPropDelayMatch(RandomPropMatchDelay& matchDelay, float dTime);

    // ---- combinations and element effects ----
    void handleLineWithLineDelayMatch(LineWithLineMatchDelay& matchDelay, float dTime);
    void handleBombWithLineDelayMatch(BombWithLineMatchDelay& matchDelay, float dTime);
    void handleBombWithBombDelayMatch(BombWithBombMatchDelay& matchDelay, float dTime);
    void handleFishWithLineDelayMatch(FishWithLineMatchDelay& matchDelay, float dTime);
    void handleFishWithFishDelayMatch(FishWithFishMatchDelay& matchDelay, float dTime);
    void handleFishWithBombDelayMatch(FishWithBombMatchDelay& matchDelay, float dTime);
    void handleColorWithNormalEffectDelayMatch(ColorWithNormalEffectDelay& matchDelay, float dTime);
    void handleColorWithColorDelayMatch(ColorWithColorMatchDelay& matchDelay, float dTime);
    void handleBalloonMatchDelayMatch(BalloonMatchDelay& matchDelay, float dTime);
    void handleJellyCakeBombDelayMatch(JellyCakeBombMatchDelay& matchDelay, float dTime);
    void handleJellyBombBombDelayMatch(JellyBombBombMatchDelay& matchDelay, float dTime);
    void handleMagicStoneBombDelayMatch(MagicStoneMatchDelay& matchDelay, float dTime);

    // The cells of the square ring at distance d around a two-cell block, side A or side B, in
    // strike order (colour bomb plus colour bomb).
    static std::vector<CoordinateInt> colorWithColorRingCells(const ColorWithColorMatchDelay& matchDelay, int32_t d,
                                                              bool sideA);
    // The quarter ring at distance d of one corner of a 2x2 item, in strike order.
    static std::vector<CoordinateInt> jellyQuarterRingCells(const CoordinateInt& corner, const CoordinateInt& spread,
                                                            int32_t d);

private:
    void advance(MatchEffectDelay& matchDelay, float dTime);

    // ---- shared services ----
    bool inMatchZone(int32_t column, int32_t row) const;
    void holdFill(int32_t column, int32_t row);
    void releaseFill(int32_t column, int32_t row);
    void releaseFill(const std::vector<CoordinateInt>& cells);
    void releaseSingleMatch(int32_t column, int32_t row);
    std::shared_ptr<BlockBase> strike(const InfoPtr& matchInfo, int32_t column, int32_t row, bool ignoreDrop = true);
    void hitFence(const InfoPtr& matchInfo, int32_t column, int32_t row, const CoordinateInt& side);
    void hitFourFences(const InfoPtr& matchInfo, int32_t column, int32_t row);
    void highLight(int32_t column, int32_t row, MatchTypeEnum matchType);

    // One half of a line: where it runs and what it carries.
    struct LineHalf;
    // One outward step of a line half; true when the half ends here.
    bool spreadLineHalf(LineHalf& half, int32_t column, int32_t row, const std::vector<CoordinateInt>& skipList);
    // The phases shared by both line kinds: strike outward, then release outward.
    template <typename Line>
    void runLine(Line& d, float dTime, LineHalf& first, LineHalf& second, float releaseWait, bool releaseAllAtOnce);
    // The strike and release phases shared by the bomb, the bomb prop and bomb plus bomb.
    struct BombPhases {
        MatchEffectDelay& record;
        int32_t& matchTimes;
        int32_t& processTag;
        const std::vector<CoordinateInt>& cells;
        const std::vector<std::vector<CoordinateInt>>& waves;
        // 1 strikes every cell at once; any other mode walks the waves.
        int32_t mode;
        MatchTypeEnum highLightType;
        float waveGap;
        float endWait;
        bool postPropMessage;
        // Cells held by the creator besides the struck ones.
        std::vector<CoordinateInt> creatorHolds;
    };
    void runBombPhases(const BombPhases& phases);
    bool cellHoldsJam(int32_t column, int32_t row) const;
    // Posts the message of one colour target, then moves on; true when the record waits
    // `eachWait` before the next target, false when it goes on in the same frame or is done.
    template <typename Msg>
    static bool postColorTargetAndMoveOn(MsgDispatchType type, const std::shared_ptr<Pieces>& pieces, bool flag,
                                         uint64_t colorPiecesID, int32_t& checkIndex, int32_t count, float eachWait,
                                         float& delayTime);
    // Locks a colour target until the colour effect releases it.
    static void lockColorTarget(Pieces& pieces);
    // Launches the fish of a fish combination around its centre.
    void launchComboFish(const MatchEffectDelay& matchDelay, std::vector<FishFlyInfo> fishList, FishMixType ringMix);
    // One ring of a jelly explosion; true when every corner is complete.
    bool jellySquareStep(JellySquareBombMatchDelay& matchDelay, MyElement sparedElement);

    MatchControl& control;
    MatchDataPool& level;
};

template <typename Msg>
bool MatchEffectTimeline::postColorTargetAndMoveOn(MsgDispatchType type, const std::shared_ptr<Pieces>& pieces, bool flag,
                                                   uint64_t colorPiecesID, int32_t& checkIndex, int32_t count,
                                                   float eachWait, float& delayTime) {
    if (pieces) {
        auto msg = std::make_shared<Msg>(pieces, flag);
        msg->colorPiecesID = colorPiecesID;
        msg->isTheLastOne = checkIndex == count - 1;
        MsgDispatch::getInstance().postMsg(type, msg);
    }
    checkIndex += 1;
    if (checkIndex >= count || eachWait <= 0.001f) return false;
    delayTime = eachWait;
    return true;
}

}  // namespace MatchThree
