// The battle controller's script operations for props and boosters, which the prop view runs,
// and the collection of a re-skinned piece's drop-water sign.

#include "battle/view/BattleManager.h"
#include "battle/elements/ElementProperty.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/pool/PoolKeys.h"
#include "battle/view/props/PropUseControl.h"
#include "engine/turn/GameDirector.h"
#include "platform/core/GameObject.h"

void BattleManager::clickUseProp(int32_t propID, bool showmask) { PropUseControl::getInstance()->clickUseProp(propID, showmask); }

void BattleManager::cancelPropUse() { PropUseControl::getInstance()->cancelPropUse(); }

// Uses currentInstance and accepts null, so a query made while there is no prop control answers 0.
int32_t BattleManager::propUsesInFlight(int32_t propID) const {
    const auto props = PropUseControl::currentInstance();
    return props ? props->UsesInFlight(propID) : 0;
}

void BattleManager::handlePropUsedHighPriority(const std::map<int32_t, std::string>& usedPropList) {
    PropUseControl::getInstance()->handlePropUsedHighPriority(usedPropList);
}

void BattleManager::handleMachineBoosterBeforeLevel(const std::map<int32_t, std::string>& usedPropList) {
    PropUseControl::getInstance()->hanldeMachineBoosterBeforeLevel(usedPropList);
}

void BattleManager::handlePropUsedBeforeLevel(const std::map<int32_t, std::string>& usedPropList, bool, bool isLevelAdBox) {
    PropUseControl::getInstance()->handlePropUsedBeforeLevel(usedPropList, isLevelAdBox);
}

void BattleManager::handlePropUsedEveryStep() { PropUseControl::getInstance()->handlePropUsedEveryStep(); }

// Tells whether the prop control took the cell; without a control there is nothing to release and
// the answer is false.
bool BattleManager::offerCellToProp(int32_t column, int32_t row) {
    const auto props = PropUseControl::currentInstance();
    if (!props) return false;
    const MatchThree::GameDirector* director = MatchThree::GameDirector::getInstanceIfExists();
    const bool onBoard = director && director->isValidColumnRow(column, row);
    // A cell off the board, or any cell while there is no director, is still passed on, as -1, -1.
    // Both indices change together: a valid column with an invalid row also arrives as -1, -1.
    return props->tryReleasePropAtColumnRow(onBoard ? column : -1, onBoard ? row : -1);
}

// Works from the object alone; the piece argument is not read. A null object, one without an
// ElementProperty or one without the sign leaves before anything is shown, so callers may pass
// every re-skinned piece.
void BattleManager::TryCollectPiece(platform::GameObject* piecesObject, const std::shared_ptr<MatchThree::Pieces>&) {
    auto* property = piecesObject ? piecesObject->GetComponent<ElementProperty>() : nullptr;
    if (!property || !property->HasDropWater()) return;
    GetLuaBattleActions().ShowCollectingDropWater(1);
    property->ClearDropWaterSign();
    // The particles start at the object's position at this moment and do not follow it afterwards.
    const platform::Vector3 at = piecesObject->transform().position();
    ParticleManager::getInstance()->PlayParticles(at.x, at.y, at.z, static_cast<int32_t>(ParticalType::DropWater));
}
