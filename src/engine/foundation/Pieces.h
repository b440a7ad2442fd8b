#pragma once
// A movable piece: a colour (or a non-colour kind such as a collectable or an obstacle) with an
// optional special effect, its per-piece locks and the flags of its last chain match.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/BlockBase.h"

namespace MatchThree {

struct CombiningTag;
struct CombineFirstTag;

class Pieces : public BlockBase {
private:
    // Declared first, as the fields below that the per-frame scans read: they lie next to the
    // block's states those scans read with them (see BlockBase).
    //
    // Read by the final-matching scan, which also tells by its own count that no effect changed.
    WatchedState<PiecesEffectType, AlsoCounts<AutoMatchKind, EffectKind>> effectType{PiecesEffect_None};
    // Watched, as the drop walks read it.
    WatchedState<int32_t> dropLockedTimes{0};
    int32_t beSwapLockedTimes = 0;
    int32_t beEffectMatchLockedTimes = 0;

public:
    Pieces();

    // This field, NormalMatchEnable, BeInSwapping, BeInCombining and MatchState make the key the
    // chain pass reads a cell by. The kind is the one of them a new piece is given before it
    // reaches the board: its writes count for the chain pass once the pass has read the piece.
    SeenWatchedState<MatchThree::PiecesType, ChainKeyKind> PiecesType{PiecesType_None};
    WatchedState<bool, AlsoCounts<ChainKeyKind>> NormalMatchEnable{true};
    // Moved by the player's swap: the chain logic prefers it as the place of the special. Counted:
    // the per-frame reset is skipped while no piece of the thread has it.
    CountedState<bool, false, CombineFirstTag> CombineFirst;
    bool MovedOverJust = false;
    WatchedState<bool, AlsoCounts<ChainKeyKind>> BeInSwapping{false};
    // Counted: the combine-timer walk is skipped while no piece of the thread is combining.
    CountedState<bool, false, CombiningTag, AlsoCounts<ChainKeyKind>> BeInCombining;
    float CombineRemainTime = 0.0f;
    // On the copy that shows a piece leaving through a portal: the real piece.
    std::shared_ptr<Pieces> MirroringPieces;
    bool ChainMatchBeResist = false;
    bool MatchCompleteMission = false;
    bool MatchCompleteSkillCollect = false;
    MyElement CompleteElementCollectType = Ele_None;
    uint64_t CompleteElementCollectID = 0;
    bool BeColorEffectHit = false;
    bool WillBeCollect = false;
    // Colour history of a chameleon piece.
    std::vector<MatchThree::PiecesType> chameleonTypeList;

    // A piece's element type follows from its kind; the stored one is not consulted.
    MyElement ElementType() const override;
    using BlockBase::ElementType;
    void reset() override;
    void init();
    void setUUID();

    PiecesEffectType EffectType() const { return effectType; }
    PiecesEffectType getEffectType() const { return effectType; }
    void changePiecesEffect(PiecesEffectType newEffect);
    void changePiecesLevel(int32_t level);
    MatchTypeEnum getMatchTypeWhenStriked() const;
    void piecesIntoCombining();
    float piecesMatchNeedTime() const;

    // Lock counters: no count is clamped; a lock is on while its count is above 0.
    void increaseDropLock(int32_t addTimes) { dropLockedTimes = dropLockedTimes + addTimes; }
    void decreaseDropLock(int32_t subTimes) { dropLockedTimes = dropLockedTimes - subTimes; }
    void increaseSwapLock() { ++beSwapLockedTimes; }
    void decreaseSwapLock() { --beSwapLockedTimes; }
    void increaseBeEffectMatchLock() { ++beEffectMatchLockedTimes; }
    void decreaseBeEffectMatchLock() { --beEffectMatchLockedTimes; }
    bool isMoveLocked() const { return dropLockedTimes > 0; }
    bool isSwapLocked() const { return beSwapLockedTimes > 0; }
    bool isBeEffectMatchLocked() const { return beEffectMatchLockedTimes > 0; }

    bool isBaseColorTypePieces() const;
    bool isCouldNormalMatchType() const {
        return (PiecesType >= PiecesType_A && PiecesType <= PiecesType_F) || PiecesType == PiecesType_Balloon;
    }
    bool isNormalOrColorPieces() const;
    bool isEffectNone() const { return effectType == PiecesEffect_None; }
    bool isNormalEffectPieces() const;
    // Effects Fish, Vertical, Horizontal and Bomb.
    static bool isLineFishOrBomb(PiecesEffectType effect) {
        return effect == PiecesEffect_Fish || effect == PiecesEffect_Vertical || effect == PiecesEffect_Horizontal ||
               effect == PiecesEffect_Bomb;
    }
    // Lines, fish, bombs and colour bombs fire by themselves when swapped or tapped.
    bool couldSwapMatchDirectly() const { return isLineFishOrBomb(effectType) || effectType == PiecesEffect_Color; }
    bool couldBeCombine() const;
    bool isCollectionTypePieces() const;
    bool isObstaclePieces() const;
    bool isBreakJamSpread() const { return isObstaclePieces(); }
    bool isFishFirstMatchTarget() const;
    bool couldMatchByEffect() const;
    bool needEffectRoundMatch(MatchTypeEnum matchType) const;

};

}  // namespace MatchThree
