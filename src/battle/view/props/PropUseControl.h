#pragma once
// The prop view: arms, shows and releases the player's battle props, and places the boosters
// the player takes into a level.
//
// Props: a script arms one by id (its button was tapped); the board is dimmed with a window over
// every cell and over the button, and the next touch that ends on an allowed cell releases it
// there: touch is locked, the prop's animation plays and, when it hits, the engine's entry for the
// prop is called. The script is told of the use (and lowers the prop's count) only when the engine
// takes it; a use the engine refuses costs nothing and the log says why. Until its strike, a
// released prop counts as in flight, so the script does not let a player arm more uses than the
// count holds. The touch lock and the lowered music of an animation end with it, or with the
// battle when it is left first.
//
// Boosters: their names become counts of special-piece kinds kept in three ordered lists
// (machine, before-level, advertisement box); the engine places them while it waits for a swap
// and reports the changed pieces, which are animated in the style of the list thrown last.
// Step and double-fish boosters act at once.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/view/BattleManagerBase.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/BoardEnums.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace MatchThree {
class GameDirector;
class MsgRandomChangeToEffectPieces;
class Pieces;
}  // namespace MatchThree

namespace platform {
class Camera;
class GameObject;
class TrackEntry;
struct TimedEvent;
}  // namespace platform

class PropMask;

enum PropId : int32_t {
    PropId_Hammer = 4,
    PropId_RandomEliminate = 5,
    PropId_Across = 6,
    PropId_Bomb = 7,
};

class PropUseControl final : public BattleController<PropUseControl> {
public:
    enum proptype : int32_t {
        machines_booster = 0,
        buff_and_before_level = 1,
        level_adbox = 2,
    };
    using EffectCountList = std::vector<std::pair<MatchThree::PiecesEffectType, int32_t>>;
    using BoosterMap = std::map<int32_t, std::string>;

    PropUseControl();
    ~PropUseControl() override;

    void gameOver() override {}
    void gameExit() override;
    void receiveMsg(MatchThree::MsgDispatchType msg, const std::shared_ptr<MatchThree::MsgBase>& msgData) override;

    // ---- props ----
    // Arms the prop, or disarms when a prop is armed or the mask is shown.
    void clickUseProp(int32_t propID, bool showmask);
    void cancelPropUse();
    // The touched cell ((-1, -1) off the board) while a prop is armed; true when it was released.
    bool tryReleasePropAtColumnRow(int32_t column, int32_t row);
    bool IsPropEnableAtColumnRow(int32_t propId, int32_t column, int32_t row) const;
    void SetTouchable(bool canAcceptTouchEvent);
    void usePropSuccess(int32_t propID);
    // The animations alone, without a cell test, a lock or a report up front.
    void releaseHammerProp(int32_t column, int32_t row) { playHammerAni(column, row); }
    void releaseCrossMatchProp(int32_t column, int32_t row) { playAcrossAni(column, row); }
    void releaseBombProp(int32_t column, int32_t row) { playBombAni(column, row); }
    std::optional<std::vector<MatchThree::CoordinateInt>> releaseRandomMatchProp();
    // The rockets over the engine's cells: nothing at all for none (a refusal) or an empty list.
    void playElimateAni(const std::optional<std::vector<MatchThree::CoordinateInt>>& list);
    int32_t UsingPropID() const { return mUsingPropID; }
    // Released uses of the prop whose strike is still to come.
    int32_t UsesInFlight(int32_t propId) const;
    const PropMask* Mask() const { return clippingNode.get(); }

    // ---- boosters ----
    void handleClearAllPropsList();
    void ClearPropIndex() { prop_before_level_index = 0; }
    void handlePropUsedHighPriority(const BoosterMap& usedPropList);
    void handlePropUsedBeforeLevel(const BoosterMap& usedPropList, bool isLevelAdBox);
    void hanldeMachineBoosterBeforeLevel(const BoosterMap& usedPropList);
    void handlePropUsedEveryStep();
    void CheckToThrowEffectPieces(EffectCountList& list);
    // The script's cell for the kind; none (logged) when its numbers are not a cell.
    std::optional<MatchThree::CoordinateInt> GetFixedColumnAndRow(MatchThree::PiecesEffectType type) const;
    void randomChangeToEffect(const MatchThree::MsgRandomChangeToEffectPieces& msg);
    void BoosterThrow(const std::string& type);
    void handleAddStep(int32_t stepToAdd);
    const std::vector<EffectCountList>& PropLists() const { return propList; }
    int32_t PropBeforeLevelIndex() const { return prop_before_level_index; }

private:
    friend class BattleController<PropUseControl>;
    void init() override;

    // Prop animations.
    void playHammerAni(int32_t column, int32_t row);
    void playHammerAttackAni(platform::Vector3 target, platform::Vector3 start, int32_t column, int32_t row);
    void playHammerEffect(platform::GameObject* stone, platform::Vector3 target, int32_t column, int32_t row);
    void playAcrossAni(int32_t column, int32_t row);
    void HandleEvent(platform::TrackEntry& entry, const platform::TimedEvent& event);
    void playBombAni(int32_t column, int32_t row);
    void dropRocket(MatchThree::CoordinateInt cell, platform::ObjectRef<platform::GameObject> overlay);
    // Calls the engine's entry for an aimed prop when the engine still takes it there; charges
    // the prop then, logs the refusal otherwise.
    void strikeWithProp(int32_t propID, int32_t column, int32_t row, const std::function<void(MatchThree::GameDirector&)>& entry);
    void showMask(int32_t propID);
    // The holds of a prop animation: touch off (counted, for overlapping animations) and the
    // music lowered; releaseHolds ends whatever is still held.
    void lockTouch();
    void unlockTouch();
    void lowerMusic();
    void restoreMusic();
    void releaseHolds();

    // Booster helpers.
    // The boosters that act at once: double fish and steps.
    void actAtOnce(const std::string& name);
    void animateMachineThrow(const std::vector<std::shared_ptr<MatchThree::Pieces>>& pieces);
    // The machine's throw: "booster_appear" at once, "fx_skill_start" 0.3 s later and, 1 s after
    // that, one bullet to each target (where it is then) in 0.6 s; onArrival(i) when the bullet
    // to target i lands.
    void startMachineThrow(std::vector<platform::ObjectRef<platform::GameObject>> targets, std::function<void(std::size_t)> onArrival);

    std::unique_ptr<PropMask> clippingNode;
    int32_t mUsingPropID = -1;
    std::map<int32_t, int32_t> usesInFlight;
    int32_t touchLocks = 0;
    bool musicLowered = false;
    platform::ObjectRef<platform::Camera> fxCamera;
    int32_t across_column = 0;
    int32_t across_row = 0;
    platform::Vector3 across_posV3;

    std::vector<EffectCountList> propList;
    int32_t prop_before_level_index = 0;
    // The list a fixed-cell throw handed to the engine, drained when the engine reports what it
    // placed (the engine's fixed-cell entry works on a copy).
    EffectCountList* fixedThrowList = nullptr;
};
