// The director's props aimed at the board and the prop hint. A prop is accepted only while the
// game waits for a swap; its target is stored in the match control's elimination control, which
// fires it when the Matching state resumes. Props consume no step.

#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchItem.h"
#include "engine/turn/EliminatePropUseControl.h"
#include "engine/turn/GameDirector.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/PropHintControl.h"

namespace MatchThree {

// Null when there is no match control or it hands back no prop control. The target checks below
// test for that, so a use method may dereference propControl() again once its check has passed.
EliminatePropUseControl* GameDirector::propControl() const {
    return _matchControler ? _matchControler->getEliminatePropUseControl() : nullptr;
}

bool GameDirector::checkUseHammerEnable(int32_t column, int32_t row) const {
    const auto* props = propControl();
    return props && props->checkEffectEnableAtColumnRow(column, row);
}

// Cross and bomb props share the hammer's cell test, so a change to that test changes which cells
// take all three.
bool GameDirector::checkUseCrossMatchEnable(int32_t column, int32_t row) const { return checkUseHammerEnable(column, row); }

bool GameDirector::checkBombPropEnableAtColumnRow(int32_t column, int32_t row) const {
    return checkUseHammerEnable(column, row);
}

bool GameDirector::checkUseHorPropEnableAtRow(int32_t row) const {
    const auto* props = propControl();
    return props && props->checkHorPropEnalbeAtRow(row);
}

bool GameDirector::checkUseVerPropEnableAtColumn(int32_t column) const {
    const auto* props = propControl();
    return props && props->checkVerPropEnalbeAtColumn(column);
}

// Looks up the piece without using the prop. Null means the cell is refused, its item reports
// isHaveNeedEffectMatchItem, or the lookup itself gave null.
GameDirector::PiecesPtr GameDirector::checkHammerItemMatchPieces(int32_t column, int32_t row) const {
    if (!checkUseHammerEnable(column, row)) return nullptr;
    const auto cell = itemsAtColumnRow(column, row);
    if (cell && cell->isHaveNeedEffectMatchItem()) return nullptr;
    return piecesAtColumnRow(column, row);
}

// The caller works out targetPasses first, so the target check runs in every state. A refusal
// posts nothing and starts no wait. On true the wait has already begun while the target is not yet
// stored, so the caller must store it straight away.
bool GameDirector::acceptAimedProp(bool targetPasses, float wait) {
    if (m_MatchState != GameState_WaitSwap || !targetPasses) return false;
    postPlainMessage(Msg_ChessBoardWillChange);
    waitThenMatching(wait);
    return true;
}

// The target is stored only after acceptance, so a refused tap leaves the prop control untouched.
// The other four aimed props follow the same pattern, each with its own check and wait time.
void GameDirector::useHammerItem(int32_t column, int32_t row) {
    if (acceptAimedProp(checkUseHammerEnable(column, row), MatchConfig::Cof_UsePropSingleMatchWaitTime))
        propControl()->useHammerMatchAtColumnRow(column, row);
}

void GameDirector::useCrossMatchItem(int32_t column, int32_t row) {
    if (acceptAimedProp(checkUseCrossMatchEnable(column, row), MatchConfig::Cof_UsePropCrossMatchWaitTime))
        propControl()->useCrossMatchAtColumnRow(column, row);
}

void GameDirector::useBombPropAtColumnRow(int32_t column, int32_t row) {
    if (acceptAimedProp(checkBombPropEnableAtColumnRow(column, row), MatchConfig::Cof_UsePropBombMatchWaitTime))
        propControl()->useBombPropAtColumnRow(column, row);
}

void GameDirector::useHorPropAtRow(int32_t row) {
    if (acceptAimedProp(checkUseHorPropEnableAtRow(row), MatchConfig::Cof_UsePropHorMatchWaitTime))
        propControl()->useHorPropAtRow(row);
}

void GameDirector::useVerPropAtColumn(int32_t column) {
    if (acceptAimedProp(checkUseVerPropEnableAtColumn(column), MatchConfig::Cof_UsePropVerMatchWaitTime))
        propControl()->useVerPropAtColumn(column);
}

// There is no target to check, so the control itself is tested here in place of acceptAimedProp.
// Matching is entered at once, without a wait, and before the prop control picks its cells. An
// empty optional means the prop was refused, which differs from an accepted use that returns an
// empty list.
std::optional<std::vector<CoordinateInt>> GameDirector::useRandomMatchProp() {
    if (m_MatchState != GameState_WaitSwap || !propControl()) return std::nullopt;
    postPlainMessage(Msg_ChessBoardWillChange);
    MatchState(GameState_Matching);
    return propControl()->useRandomMatchProp();
}

// Gives 0 when there is no hint control.
int32_t GameDirector::findPosToCompleteMission() { return _propHintControl ? _propHintControl->findPosToCompleteMission() : 0; }

}  // namespace MatchThree
