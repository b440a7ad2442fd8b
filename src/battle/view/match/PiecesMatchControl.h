#pragma once
// The match view: turns the engine's match messages into what the player sees when pieces are
// cleared (each piece's clearing, chains gathering into the special they make, mission flights,
// beams, blasts, board shakes, combinations and the fish take-off), and runs the end-of-level
// balance through its CoinBalance. The engine does not wait for any of it: every animation is
// fire-and-forget and gives back the objects it took.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "battle/view/BattleManagerBase.h"
#include "battle/view/balance/CoinBalance.h"
#include "engine/elements/kinds/ElementEnums.h"
#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/MatchEnums.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace MatchThree {
class MatchChain;
class Pieces;
struct FishFlyInfo;
}  // namespace MatchThree

namespace platform {
class GameObject;
}  // namespace platform

class BattleManager;
class ChessBoardShake;

class PiecesMatchControl final : public BattleController<PiecesMatchControl> {
public:
    using PiecesPtr = std::shared_ptr<MatchThree::Pieces>;
    // An element that collects cleared pieces (a drill, a curtain) takes their objects over:
    // (element id, id of the piece whose object it takes, part of a combination, running number).
    using PiecesCollector = std::function<void(uint64_t elementId, uint64_t piecesId, bool combine, int32_t num)>;

    PiecesMatchControl();

    void receiveMsg(MatchThree::MsgDispatchType type, const std::shared_ptr<MatchThree::MsgBase>& msg) override;
    void gameOver() override { balance.gameOver(); }

    // The view that takes a kind's collected pieces (drills and curtains by default); without one,
    // such a piece clears like any other.
    void SetPiecesCollector(MatchThree::MyElement kind, PiecesCollector collector);

    CoinBalance& Balance() { return balance; }
    const CoinBalance& Balance() const { return balance; }
    // The fast-forward of the bonus, stepping the engine with the current frame's time.
    void set_is_skip_balance();

    // The clearing of one piece; delay holds back its mission flight, num orders it.
    void piecesMatchCommonAnimate(const PiecesPtr& pieces, float delay, int32_t num);
    void handleChainMatchShowAnimate(const MatchThree::MatchChain& chain);
    void ShakeChessboard(int32_t column, int32_t row, float shakeRange);

    // How many messages of each type this view has handled (for checking that a battle's
    // messages all reached it).
    const std::map<MatchThree::MsgDispatchType, int32_t>& HandledMessages() const { return handled; }

    // ---- the tables and curves of the animations ----
    // The way of a mission copy from a combination: beside its start, a bend past the middle, the
    // target. h is half a tile.
    static std::array<platform::Vector3, 3> CalculateTargetElementAnimatePaths(platform::Vector3 from, platform::Vector3 to,
                                                                               platform::Vector2 h);
    // The diagonal a shake at the cell pushes the board to (its quadrant against 5).
    static MatchThree::CoordinateInt GetPieceCoordinateInChessBoard(int32_t column, int32_t row);
    // The cascade sound of a chain: "sfx_gem_1" to "sfx_gem_8", the last one from bonus 8 on.
    static int32_t CascadeSound(int32_t matchBouns);
    // Particle keys of a colour's clearing and of its gift; none for other kinds.
    static std::optional<int32_t> ColourParticle(MatchThree::PiecesType type);
    static std::optional<int32_t> GiftParticle(MatchThree::PiecesType type);
    // The sprite of a flying fish.
    static const char* FishSprite(MatchThree::FishMixType mixType, bool attachJam);

    float fly_time = 0.8f;
    float unitTime = 0.016f;

private:
    void handleNormalMatchChain(const MatchThree::MsgBase& msg);
    void handleSpecial(MatchThree::MsgDispatchType type, const MatchThree::MsgBase& msg);
    void handleCombination(MatchThree::MsgDispatchType type, const MatchThree::MsgBase& msg);
    void handleFishStartFly(const MatchThree::MsgBase& msg);
    void flyFish(const MatchThree::FishFlyInfo& fish, int32_t index, int32_t count);
    void handleColorWithColorMatch(const PiecesPtr& piecesA, const PiecesPtr& piecesB);
    void combineIntoSpecial(const MatchThree::MatchChain& chain);
    void flyCombineCopy(platform::Vector3 from, MatchThree::PiecesType type, int32_t index);

    // The clearing steps of piecesMatchCommonAnimate.
    void flyCollectable(platform::GameObject* object, const PiecesPtr& pieces);
    void flyToMission(platform::GameObject* object, const PiecesPtr& pieces, MatchThree::MissionTypeEnum mission,
                      platform::Vector3 target, float delay, int32_t num);
    // The flight of a cleared object to its mission icon after delay: it shrinks on the way, rises
    // to orderAbove (when given) after 0.4 s and reports one unit on arrival.
    void flyToIcon(platform::GameObject* object, const PiecesPtr& pieces, MatchThree::MissionTypeEnum mission, platform::Vector3 target,
                   float delay, std::optional<int32_t> orderAbove);
    void clearGift(platform::GameObject* object, const PiecesPtr& pieces);
    void clearPlain(platform::GameObject* object, const PiecesPtr& pieces, int32_t num);
    // A coin or shell piece's item hears of its hit, with the level left.
    void matchItem(platform::GameObject* object, const PiecesPtr& pieces, int32_t level);
    bool collect(const PiecesPtr& pieces, uint64_t piecesId, bool combine, int32_t num);
    // The mission icon of a mission; none without a mission or without the script's answer.
    std::optional<platform::Vector3> missionTarget(MatchThree::MissionTypeEnum mission) const;

    CoinBalance balance;
    platform::ObjectRef<ChessBoardShake> chessBoardShake;
    std::map<MatchThree::MyElement, PiecesCollector> collectors;
    std::map<MatchThree::MsgDispatchType, int32_t> handled;
};
