/*
 * Answers what a piece is and may do from its kind, effect and states, and applies the changes
 * that must keep these in step. The kind decides the element type and whether an effect or a level
 * may be set; the effect decides which match type the piece gives when struck. Construction and
 * reset both run through init, so the fields set there start the same in a pooled piece as in a
 * new one.
 */
#include "engine/foundation/Pieces.h"

#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchUUIDCreator.h"

namespace MatchThree {

namespace {

// Relies on the colours A to F lying together in the enum; the balloon is left out, though
// isCouldNormalMatchType accepts it.
bool isColourKind(PiecesType type) { return type >= PiecesType_A && type <= PiecesType_F; }

}  // namespace

Pieces::Pieces() {
    init();
    BlockType = Block_Pieces;
}

MyElement Pieces::ElementType() const {
    switch (PiecesType) {
        case PiecesType_CollectA: return Ele_CollectA;
        case PiecesType_CollectB: return Ele_CollectB;
        case PiecesType_Liquorice: return Ele_Liquorice;
        case PiecesType_Walnut: return Ele_Waltnut;
        case PiecesType_Shell: return Ele_Shell;
        case PiecesType_Coin: return Ele_Coin;
        default: return Ele_None;
    }
}

void Pieces::init() {
    PiecesType = PiecesType_None;
    NormalMatchEnable = true;
    CombineFirst = false;
    MovedOverJust = false;
    BeInSwapping = false;
    BeInCombining = false;
    CombineRemainTime = 0.0f;
    MirroringPieces.reset();
    ChainMatchBeResist = false;
    MatchCompleteMission = false;
    MatchCompleteSkillCollect = false;
    CompleteElementCollectType = Ele_None;
    CompleteElementCollectID = 0;
    BeColorEffectHit = false;
    effectType = PiecesEffect_None;
    dropLockedTimes = 0;
    // WillBeCollect, the swap and effect-match locks and the colour history survive a reset.
}

void Pieces::reset() {
    BlockBase::reset();
    init();
    // The base reset clears the object kind; a reused piece is still a piece.
    BlockType = Block_Pieces;
}

void Pieces::setUUID() { ObjUUID(MatchUUIDCreator::getInstance().getUUID()); }

void Pieces::changePiecesEffect(PiecesEffectType newEffect) {
    // The kinds listed here can carry no effect: whatever is asked for, they end with none and
    // keep their kind.
    switch (PiecesType) {
        case PiecesType_CollectA:
        case PiecesType_CollectB:
        case PiecesType_Liquorice:
        case PiecesType_Walnut:
        case PiecesType_Shell:
        case PiecesType_Coin:
            effectType = PiecesEffect_None;
            return;
        default: break;
    }
    effectType = newEffect;
    // With the setting at 2, an A piece given a bomb ends as PiecesType_None; with other values it
    // stays A. The colour effect strips the kind in either case, and a later change of effect does
    // not bring it back.
    const bool everySpecialLosesColour = MatchConfig::Cof_EffectWithColor == 2;
    if (newEffect == PiecesEffect_Color || (everySpecialLosesColour && isLineFishOrBomb(newEffect)))
        PiecesType = PiecesType_None;
}

// Other kinds, coins among them, ignore the level.
void Pieces::changePiecesLevel(int32_t level) {
    if (PiecesType == PiecesType_Liquorice || PiecesType == PiecesType_Walnut || PiecesType == PiecesType_Shell)
        ItemLevel(level);
}

MatchTypeEnum Pieces::getMatchTypeWhenStriked() const {
    switch (effectType) {
        case PiecesEffect_Fish: return MatchType_Fish;
        case PiecesEffect_Vertical: return MatchType_Vertical;
        case PiecesEffect_Horizontal: return MatchType_Horizontal;
        case PiecesEffect_Bomb: return MatchType_Bomb;
        case PiecesEffect_Color: return MatchType_Color;
        default: return MatchType_None;
    }
}

// With the combine step switched off the piece is not flagged here, so couldMatchByEffect is not
// held back by it.
void Pieces::piecesIntoCombining() {
    if (!MatchConfig::Cof_NeedCombineProcess) return;
    BeInCombining = true;
    CombineRemainTime = MatchConfig::Cof_PiecesCombineTime;
}

float Pieces::piecesMatchNeedTime() const { return MatchConfig::Cof_PiecesMatchNeedTime; }

bool Pieces::isBaseColorTypePieces() const { return isColourKind(PiecesType); }

bool Pieces::isNormalOrColorPieces() const { return isCouldNormalMatchType() || effectType == PiecesEffect_Color; }

bool Pieces::isNormalEffectPieces() const { return isLineFishOrBomb(effectType); }

bool Pieces::couldBeCombine() const {
    return effectType == PiecesEffect_None || effectType == PiecesEffect_Chameleon;
}

bool Pieces::isCollectionTypePieces() const {
    return PiecesType == PiecesType_CollectA || PiecesType == PiecesType_CollectB;
}

bool Pieces::isObstaclePieces() const {
    return PiecesType == PiecesType_Liquorice || PiecesType == PiecesType_Walnut || PiecesType == PiecesType_Shell;
}

// Shells are obstacles too but no target here, and a piece whose match state is set is passed
// over.
bool Pieces::isFishFirstMatchTarget() const {
    return (PiecesType == PiecesType_Liquorice || PiecesType == PiecesType_Walnut) && isMatchStateNone();
}

bool Pieces::couldMatchByEffect() const { return !isCollectionTypePieces() && !BeInCombining && !BeInSwapping; }

// A bomb or line match gives false even for a shell or coin: only the colour match counts, and
// only while the piece is at rest.
bool Pieces::needEffectRoundMatch(MatchTypeEnum matchType) const {
    return matchType == MatchType_Color && (PiecesType == PiecesType_Shell || PiecesType == PiecesType_Coin) &&
           MatchState == MatchState_None && DropState == DropState_None && !BeInSwapping;
}

}  // namespace MatchThree
