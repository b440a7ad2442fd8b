/*
 * Turns chosen pieces into effect pieces when a collect-charged skill launches. skillHandle runs
 * the base test, selectAndChange gathers candidates and changes the picked ones, and post reports
 * them through the message type of the concrete skill. The candidate and selection lists are
 * members that serve one launch at a time, so they are emptied before it ends.
 */
#include "engine/elements/skills/SkillHandlerCreateEffect.h"

#include "engine/elements/controls/ElementRecordView.h"
#include "engine/elements/skills/SkillBoardScan.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/SkillMessages.h"

namespace MatchThree {

void SkillHandlerCreateEffect::selectAndChange() {
    const int32_t wanted = piecesPerLaunch();
    auto& fixedCells = level->skillLaunchAtFixedPos;
    // Cells queued on the level replace the board scan and skip its tests. With five queued and
    // three wanted, the first three are removed and two wait for a later launch. A cell without a
    // piece is used up too, and no scan makes up for it.
    if (!fixedCells.empty()) {
        const auto taken = std::min<std::size_t>(fixedCells.size(), static_cast<std::size_t>(wanted));
        for (std::size_t i = 0; i < taken; ++i)
            if (auto pieces = level->getPiecesWithPos(fixedCells[i].column, fixedCells[i].row))
                sameColorNormalPiecesPosList.push_back(std::move(pieces));
        fixedCells.erase(fixedCells.begin(), fixedCells.begin() + static_cast<std::ptrdiff_t>(taken));
    } else {
        forEachMatchZoneCell([this](int32_t column, int32_t row) {
            auto pieces = level->getPiecesWithPos(column, row);
            if (!pieces || !pieces->isBaseColorTypePieces()) return;
            // A chameleon piece counts as normal here, so its effect may be replaced.
            if (pieces->EffectType() != PiecesEffect_None && pieces->EffectType() != PiecesEffect_Chameleon) return;
            const MatchItem* stack = cellItems(*level, column, row);
            // Pieces under a curtain or a Top element are left out; a cell without a stack is
            // accepted.
            if (!level->isMatchValidAtColumnRow(column, row) || (stack && stack->isHaveTopOrderItem())) return;
            (pieces->PiecesType == FixedCollectPiecesType() ? sameColorNormalPiecesPosList : differentColorNormalPiecesPosList)
                .push_back(std::move(pieces));
        });
    }
    // The order sets the preference: other colours are used only once pieces of the collected
    // colour run out.
    totalEnablePiecesList = {sameColorNormalPiecesPosList, differentColorNormalPiecesPosList};
    skillSelectedPiecesList.clear();
    SkillTieredPick<std::shared_ptr<Pieces>> tiers(std::move(totalEnablePiecesList));
    std::shared_ptr<Pieces> pieces;
    // The size test comes first, so no candidate is used up once enough are chosen. The size
    // before each push is also the choice number: 0 for the first piece, then 1, 2 and so on.
    while (static_cast<int32_t>(skillSelectedPiecesList.size()) < wanted && tiers.pick(pieces)) {
        pieces->changePiecesEffect(effectForChoice(static_cast<int32_t>(skillSelectedPiecesList.size())));
        skillSelectedPiecesList.push_back(std::move(pieces));
    }
    // Leftover candidates would otherwise join the next launch's lists and keep their pieces alive
    // until then.
    sameColorNormalPiecesPosList.clear();
    differentColorNormalPiecesPosList.clear();
    totalEnablePiecesList.clear();
}

bool SkillHandlerCreateEffect::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) return false;
    selectAndChange();
    post(needTime);
    skillSelectedPiecesList.clear();
    return true;
}

template <typename Message>
void SkillHandlerCreateEffect::postChanged(float& needTime) {
    const auto message = std::make_shared<Message>();
    // The message must receive the selection here, before skillHandle clears it.
    message->changeToEffectPiecesList = skillSelectedPiecesList;
    postLaunch(messageType(), message, message->changeToEffectPiecesList, ownLaunchTime(), needTime);
}

// A member template cannot be virtual, so each skill names its message type in its own post.
void SkillHandlerCreateHorVerEffect::post(float& needTime) { postChanged<MsgSkillCreateHorVerEffect>(needTime); }
void SkillHandlerCreateBombEffect::post(float& needTime) { postChanged<MsgSkillCreateBombEffect>(needTime); }
void SkillHandlerCreateColorEffect::post(float& needTime) { postChanged<MsgSkillCreateColorEffect>(needTime); }
void SkillHandlerCreateFishEffect::post(float& needTime) { postChanged<MsgSkillCreateFishEffect>(needTime); }
void SkillHandlerCreateBombLineEffect::post(float& needTime) { postChanged<MsgSkillCreateBombLineEffect>(needTime); }

float SkillHandlerCreateHorVerEffect::ownLaunchTime() const { return MatchConfig::Cof_Time_Skill_CreateHorVerEffect; }
float SkillHandlerCreateBombEffect::ownLaunchTime() const { return MatchConfig::Cof_Time_Skill_CreateBombEffect; }
float SkillHandlerCreateColorEffect::ownLaunchTime() const { return MatchConfig::Cof_Time_Skill_CreateColorEffect; }
float SkillHandlerCreateFishEffect::ownLaunchTime() const { return MatchConfig::Cof_Time_Skill_CreateFishEffect; }
float SkillHandlerCreateBombLineEffect::ownLaunchTime() const { return MatchConfig::Cof_Time_Skill_CreateBombLineEffect; }

// The first piece becomes the bomb and each later one a line, with its direction drawn separately:
// a draw of 49 gives horizontal, 50 vertical.
PiecesEffectType SkillHandlerCreateBombLineEffect::effectForChoice(int32_t choice) const {
    if (choice == 0) return PiecesEffect_Bomb;
    return MatchDataPool::RandomInt(0, 100) < 50 ? PiecesEffect_Horizontal : PiecesEffect_Vertical;
}

}  // namespace MatchThree
