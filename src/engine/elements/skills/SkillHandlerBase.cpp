/*
 * Keeps the charge of a skill and gives handlers their shared tools for choosing targets and
 * reporting. The charge type set by the constructor decides which counters matter: consumeStep
 * counts moves down, completeCollect counts pieces up. Derived handlers call the base skillHandle
 * first, which tests the charge and resets it, and then do their own work. SkillTieredPick and the
 * two static scans share one notion of a used entry, defined by the small overloads at the top.
 */
#include "engine/elements/skills/SkillHandlerBase.h"

#include <algorithm>

#include "engine/elements/controls/ElementRecordView.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/Pieces.h"
#include "engine/turn/MatchChain.h"

namespace MatchThree {

namespace {

// One coordinate at -1 is enough to make a cell unusable; markUsed sets both.
bool isUsable(const CoordinateInt& cell) { return cell.column != -1 && cell.row != -1; }
bool isUsable(const std::shared_ptr<Pieces>& pieces) { return pieces != nullptr; }
void markUsed(CoordinateInt& cell) { cell = CoordinateInt(-1, -1); }
void markUsed(std::shared_ptr<Pieces>& pieces) { pieces.reset(); }

template <typename Entry>
int32_t scanUsable(const std::vector<Entry>& list) {
    return rotatingScanOver(list, [](const Entry& entry) { return isUsable(entry); });
}

}  // namespace

// The countdown starts full, so the first launch also waits for fixedHandleStep moves.
SkillHandlerBase::SkillHandlerBase(SkillTypeEnum _skillType, std::shared_ptr<MatchDataPool> _level, int32_t _fixedHandleStep)
    : level(std::move(_level)),
      skillType(_skillType),
      skillChargeType(SkillChargeType_ConsumeStep),
      fixedHandleStep(_fixedHandleStep),
      remainHandleStep(_fixedHandleStep) {}

SkillHandlerBase::SkillHandlerBase(SkillTypeEnum _skillType, std::shared_ptr<MatchDataPool> _level,
                                   PiecesType _fixedCollectPiecesType, int32_t _fixedCollectPiecesCount)
    : level(std::move(_level)),
      skillType(_skillType),
      skillChargeType(SkillChargeType_CollectPieces),
      fixedCollectPiecesCount(_fixedCollectPiecesCount),
      fixedCollectPiecesType(_fixedCollectPiecesType) {}

// With fixedHandleStep 3, three moves bring the countdown from 3 to 0 and the launch sets it back
// to 3. Moves spent beyond that are dropped: a countdown at -1 also returns to 3, not 2.
bool SkillHandlerBase::skillHandle(float& /*needTime*/) {
    switch (skillChargeType) {
        case SkillChargeType_CollectPieces:
            if (hadCollectPiecesCount < fixedCollectPiecesCount) return false;
            hadCollectPiecesCount = 0;
            return true;
        case SkillChargeType_ConsumeStep:
            if (remainHandleStep > 0) return false;
            remainHandleStep = fixedHandleStep;
            return true;
        default: return false;
    }
}

bool SkillHandlerBase::skillRestore(float& /*needTime*/) { return false; }

bool SkillHandlerBase::consumeStep() {
    if (skillChargeType != SkillChargeType_ConsumeStep) return false;
    --remainHandleStep;
    return true;
}

// The two charge types run in opposite directions. With 5 moves fixed and 2 remaining the result
// is 3/5 = 0.6 and rises; with 10 pieces fixed and 4 collected it is 6/10 = 0.6 and falls.
float SkillHandlerBase::getSkillProgress() const {
    switch (skillChargeType) {
        case SkillChargeType_ConsumeStep:
            // Without moves to count the skill launches at every check: always charged.
            if (fixedHandleStep <= 0) return 1.0f;
            return static_cast<float>(fixedHandleStep - remainHandleStep) / static_cast<float>(fixedHandleStep);
        case SkillChargeType_CollectPieces:
            // Without pieces to count the skill launches at every check: nothing left to collect.
            if (fixedCollectPiecesCount <= 0) return 0.0f;
            return static_cast<float>(fixedCollectPiecesCount - hadCollectPiecesCount) /
                   static_cast<float>(fixedCollectPiecesCount);
        default: return 0.0f;
    }
}

// True means the piece is of the kind this skill collects, even when the count is already full and
// stays unchanged. Gift pieces are refused whatever their colour.
bool SkillHandlerBase::completeCollect(const std::shared_ptr<Pieces>& pieces) {
    if (!pieces || skillChargeType != SkillChargeType_CollectPieces || pieces->PiecesType != fixedCollectPiecesType ||
        pieces->EffectType() == PiecesEffect_Gift)
        return false;
    if (hadCollectPiecesCount < fixedCollectPiecesCount) ++hadCollectPiecesCount;
    return true;
}

void SkillHandlerBase::completeCollectWithChain(MatchChain& chain) {
    // Pieces whose match was resisted add no charge.
    for (const auto& pieces : chain.getPiecesList())
        if (pieces && !pieces->ChainMatchBeResist) completeCollect(pieces);
}

void SkillHandlerBase::setCollectProgress(int32_t count) {
    if (skillChargeType != SkillChargeType_CollectPieces) return;
    hadCollectPiecesCount = std::min(count, fixedCollectPiecesCount);
}

int32_t SkillHandlerBase::randomGetPos(const std::vector<CoordinateInt>& forChoiceList) { return scanUsable(forChoiceList); }

int32_t SkillHandlerBase::randomGetPieces(const std::vector<std::shared_ptr<Pieces>>& forChoiceList) {
    return scanUsable(forChoiceList);
}

float SkillHandlerBase::launchTime(bool changedSomething, float ownTime) {
    return changedSomething ? ownTime : MatchConfig::Cof_Time_Skill_Failed;
}

void SkillHandlerBase::postMessage(MsgDispatchType type, const std::shared_ptr<MsgBase>& message) {
    MsgDispatch::getInstance().postMsg(type, message);
}

// Lower tiers serve only when the higher ones are spent: with tiers {a} and {b, c}, the first pick
// gives a, the second finds the first tier used up, erases it and picks from the next. erase
// returns the following tier, so the loop must not advance as well.
template <typename Entry>
bool SkillTieredPick<Entry>::pick(Entry& picked) {
    for (auto tier = tiers_.begin(); tier != tiers_.end();) {
        if (tier->empty()) {
            ++tier;
            continue;
        }
        const int32_t index = scanUsable(*tier);
        if (index < 0) {
            tier = tiers_.erase(tier);
            continue;
        }
        Entry& entry = (*tier)[static_cast<std::size_t>(index)];
        // The copy must come before markUsed, which overwrites the entry.
        picked = entry;
        markUsed(entry);
        return true;
    }
    return false;
}

// The body of pick is visible only here, so another entry type needs its own line below, plus
// isUsable and markUsed overloads.
template class SkillTieredPick<CoordinateInt>;
template class SkillTieredPick<std::shared_ptr<Pieces>>;

}  // namespace MatchThree
