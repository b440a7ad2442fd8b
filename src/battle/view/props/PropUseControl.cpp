// Arming, the mask, releasing and charging props.

#include "battle/view/props/PropUseControl.h"

#include <cmath>

#include <fmt/format.h>

#include "app/audio/AudioManager.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "battle/view/BattleManager.h"
#include "battle/view/props/PropMask.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/turn/GameDirector.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/Camera.h"

using namespace MatchThree;

PropUseControl::PropUseControl() = default;

PropUseControl::~PropUseControl() = default;

void PropUseControl::init() {
    BattleController::init();
    // Looked up once; without the object fxCamera stays empty and releaseHolds skips it.
    if (platform::GameObject* camera = platform::GameObject::Find("FxCamera"))
        fxCamera = platform::ObjectRef<platform::Camera>(camera->GetComponent<platform::Camera>());
    handleClearAllPropsList();
}

void PropUseControl::gameExit() {
    releaseHolds();
    clippingNode.reset();
    BattleController::gameExit();
}

void PropUseControl::receiveMsg(MsgDispatchType msg, const std::shared_ptr<MsgBase>& msgData) {
    if (msg != Msg_RandomChangeToEffectPieces) return;
    // A null message or one of another type under this id is dropped.
    if (const auto* change = dynamic_cast<const MsgRandomChangeToEffectPieces*>(msgData.get())) randomChangeToEffect(*change);
}

// ---- arming ----------------------------------------------------------------------------------

void PropUseControl::clickUseProp(int32_t propID, bool showmask) {
    BattleManager* battle = BattleManager::getInstance();
    if (battle) battle->clearHint();
    // Two tests, because a prop armed with showmask false has no mask to go by. A tap on a
    // different prop also only disarms: with 4 armed, tapping 7 leaves nothing armed, and a second
    // tap is needed to arm 7. Ids must be above 0 to count as armed.
    if ((clippingNode && clippingNode->IsShown()) || mUsingPropID > 0) {
        cancelPropUse();
        return;
    }
    if (battle) battle->usingProp = true;
    if (showmask) showMask(propID);
    mUsingPropID = propID;
    if (battle) battle->hideSeletedTagSprite();
}

void PropUseControl::showMask(int32_t propID) {
    // Made at the first arming and reused until gameExit. If Create fails, the prop is still
    // armed, just without dimming, and the next arming tries again.
    if (!clippingNode) clippingNode = PropMask::Create();
    if (!clippingNode) return;
    // Rounded up so a window is never smaller than its tile: a tile 0.725 wide gives 72.5 and so a
    // window of 73.
    const platform::Vector2 windowSize{std::ceil(MatchConfig::Cof_TileWidth * 100.0f), std::ceil(MatchConfig::Cof_TileHeight * 100.0f)};
    std::vector<platform::Vector3> centres;
    if (const GameDirector* director = GameDirector::getInstanceIfExists())
        for (int32_t row = 0; row < MatchDataPool::TotalNumRows; ++row)
            for (int32_t column = 0; column < MatchDataPool::TotalNumColumns; ++column)
                if (director->tilesExistAtColumnRow(column, row)) {
                    const MatchVec2 centre = director->pointForColumnRow(column, row);
                    centres.push_back({centre.x, centre.y, 0.0f});
                }
    clippingNode->Show(centres, windowSize);
    // Comes after Show, which has turned the node on. Without a battle manager the button's window
    // keeps its former place.
    if (BattleManager* battle = BattleManager::getInstance()) {
        const LuaBattleActions& actions = battle->GetLuaBattleActions();
        const platform::Vector2 position = actions.GetPropButtonPosition(propID);
        clippingNode->PlaceButtonWindow({position.x, position.y, 0.0f}, actions.GetPropButtonSize(propID));
    }
}

void PropUseControl::cancelPropUse() {
    if (clippingNode && clippingNode->IsShown()) clippingNode->Hide();
    // -1 fails the "above 0" test in clickUseProp and matches no case in IsPropEnableAtColumnRow,
    // so a touch after this releases nothing.
    mUsingPropID = -1;
    if (BattleManager* battle = BattleManager::getInstance()) battle->usingProp = false;
}

// ---- releasing -------------------------------------------------------------------------------

bool PropUseControl::IsPropEnableAtColumnRow(int32_t propId, int32_t column, int32_t row) const {
    // Turns away the (-1, -1) of a touch off the board before the engine is asked about it.
    if (column < 0 || row < 0) return false;
    const GameDirector* director = GameDirector::getInstanceIfExists();
    if (!director) return false;
    switch (propId) {
        case PropId_Hammer:
        case PropId_RandomEliminate: return director->checkUseHammerEnable(column, row);
        case PropId_Across: return director->checkUseCrossMatchEnable(column, row);
        case PropId_Bomb: return director->checkBombPropEnableAtColumnRow(column, row);
        default: return false;
    }
}

bool PropUseControl::tryReleasePropAtColumnRow(int32_t column, int32_t row) {
    // A refused cell leaves the prop armed and the mask up, so the player can aim again.
    if (!IsPropEnableAtColumnRow(mUsingPropID, column, row)) return false;
    switch (mUsingPropID) {
        case PropId_Hammer:
            // The lock and the count are taken before the animation starts, because its strike
            // lowers the count again in strikeWithProp. The Across and Bomb cases keep the same
            // order.
            lockTouch();
            ++usesInFlight[PropId_Hammer];
            playHammerAni(column, row);
            break;
        // This prop has no strike to wait for: the engine picks its cells right here, so it is
        // charged at once and needs neither a touch lock nor an in-flight count.
        case PropId_RandomEliminate: {
            const auto cells = releaseRandomMatchProp();
            // Two ways to fail: no value when the engine refuses or there is no director, and an
            // empty list when it finds no target. Neither is charged.
            if (cells && !cells->empty()) {
                usePropSuccess(PropId_RandomEliminate);
            } else {
                Log::LogError(fmt::format("[battle] prop {0} not used at ({1}, {2}): {3}", static_cast<int32_t>(PropId_RandomEliminate),
                                          column, row, cells ? "the board has no target for it" : "the board is not waiting for a move"));
            }
            playElimateAni(cells);
            break;
        }
        case PropId_Across:
            lockTouch();
            ++usesInFlight[PropId_Across];
            playAcrossAni(column, row);
            break;
        case PropId_Bomb:
            lockTouch();
            ++usesInFlight[PropId_Bomb];
            playBombAni(column, row);
            break;
        default: return false;
    }
    // The aimed props are charged when they strike (strikeWithProp).
    cancelPropUse();
    // Also true for a random prop that was not charged: the touch is used up and the prop disarmed
    // all the same.
    return true;
}

std::optional<std::vector<CoordinateInt>> PropUseControl::releaseRandomMatchProp() {
    GameDirector* director = GameDirector::getInstanceIfExists();
    return director ? director->useRandomMatchProp() : std::nullopt;
}

int32_t PropUseControl::UsesInFlight(int32_t propId) const {
    // Uses find rather than the index operator, so asking about a prop adds no zero entry to the
    // map.
    const auto found = usesInFlight.find(propId);
    return found == usesInFlight.end() ? 0 : found->second;
}

void PropUseControl::strikeWithProp(int32_t propID, int32_t column, int32_t row, const std::function<void(GameDirector&)>& entry) {
    // The use stops being in flight whatever the engine answers. Two hammers go from 2 to 1, then
    // the entry is erased. A strike without a count, from releaseHammerProp and its like or after
    // releaseHolds cleared the map, finds nothing to lower.
    if (auto found = usesInFlight.find(propID); found != usesInFlight.end() && --found->second <= 0) usesInFlight.erase(found);
    GameDirector* director = GameDirector::getInstanceIfExists();
    if (!director) return;
    // The engine's entries take an aimed prop only while it waits for a swap and the cell still
    // allows it; they say nothing when they refuse, so the same test decides the charge.
    const char* refusal = nullptr;
    if (director->MatchState() != GameState_WaitSwap)
        refusal = "the board is not waiting for a move";
    else if (!IsPropEnableAtColumnRow(propID, column, row))
        refusal = "the cell no longer takes it";
    entry(*director);
    if (refusal) {
        Log::LogError(fmt::format("[battle] prop {0} not used at ({1}, {2}): {3}", propID, column, row, refusal));
        return;
    }
    usePropSuccess(propID);
}

void PropUseControl::lockTouch() {
    // Only the first lock switches touch off and only the last unlock switches it on: two
    // overlapping animations count 1, 2, 1, 0, with touch off throughout.
    if (touchLocks++ == 0) SetTouchable(false);
}

void PropUseControl::unlockTouch() {
    // An unlock arriving after releaseHolds has zeroed the count must not take it to -1; the next
    // lockTouch would then not see 0 and would leave touch on.
    if (touchLocks <= 0) return;
    if (--touchLocks == 0) SetTouchable(true);
}

void PropUseControl::lowerMusic() {
    AudioManager* audio = GameApp::App().AudioMgr();
    if (musicLowered || !audio) return;
    musicLowered = true;
    // MusicVolume serves as the full level both here and in restoreMusic: at 0.5 the music drops
    // to 0.3 and later returns to 0.5.
    audio->ChangeMusicVolumeTo(0.6f * audio->MusicVolume());
}

void PropUseControl::restoreMusic() {
    if (!musicLowered) return;
    musicLowered = false;
    if (AudioManager* audio = GameApp::App().AudioMgr()) audio->ChangeMusicVolumeTo(audio->MusicVolume());
}

void PropUseControl::releaseHolds() {
    if (touchLocks > 0) {
        // Drops all locks in one step, however many animations were running, so touch is switched
        // on just once.
        touchLocks = 0;
        SetTouchable(true);
    }
    restoreMusic();
    if (fxCamera) fxCamera->SetEnabled(false);
    usesInFlight.clear();
}

void PropUseControl::SetTouchable(bool canAcceptTouchEvent) {
    if (BattleManager* battle = BattleManager::getInstance()) battle->SetTouchEventEnable(canAcceptTouchEvent);
}

void PropUseControl::usePropSuccess(int32_t propID) {
    if (BattleManager* battle = BattleManager::getInstance()) battle->GetLuaBattleActions().UsePropSuccess(propID);
}
