// Boosters: the names scripts hand over become special-piece counts in three ordered lists that
// the engine drains while it waits for a swap; steps and double fish act at once; machine
// boosters fly to their panel.

#include <algorithm>
#include <utility>

#include "app/audio/AudioManager.h"
#include "app/root/GameApp.h"
#include "battle/view/BattleCommon.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleTweens.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/effects/FrameAniManager.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/effects/SkeletonAniManager.h"
#include "battle/view/pieces/PiecesObjectControl.h"
#include "battle/view/pool/PoolKeys.h"
#include "battle/view/props/PropUseControl.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/turn/GameDirector.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

using namespace MatchThree;
using platform::GameObject;
using GameObjectRef = platform::ObjectRef<GameObject>;

namespace {

// Shared by the three ways of placing pieces, so they sound alike.
constexpr int32_t kSoundBeforeLevel = 104;

// The steps a step booster adds; 0 for any other name.
int32_t StepsOf(const std::string& name) {
    // The numbers in the names do not follow the step counts: Prop_11 gives the most, 5. Callers
    // use the 0 as the test for "not a step booster".
    if (name == "Prop_14") return 2;
    if (name == "Prop_15") return 3;
    if (name == "Prop_16") return 4;
    if (name == "Prop_11") return 5;
    return 0;
}

// A line piece of a random direction, from the platform's random numbers (never the board's).
PiecesEffectType RandomLine() {
    platform::Engine* engine = platform::Engine::Current();
    const int32_t draw = engine ? engine->random().Range(0, 100) : 0;
    // A draw of 51 or more is horizontal and 50 or less vertical. Without an engine the draw is 0,
    // so the line is vertical.
    return draw > 50 ? PiecesEffect_Horizontal : PiecesEffect_Vertical;
}

// The special kinds a booster name gives before the level (machine: only the last four).
std::vector<PiecesEffectType> KindsOf(const std::string& name, bool machine) {
    // The only name that gives two kinds. From a machine it falls through to the empty list, which
    // makes hanldeMachineBoosterBeforeLevel throw it at a panel.
    if (name == "Prop_1" && !machine) return {PiecesEffect_Bomb, RandomLine()};
    if (name == "Prop_2") return {PiecesEffect_Color};
    if (name == "Prop_8") return {PiecesEffect_Bomb};
    if (name == "Prop_9") return {RandomLine()};
    if (name == "Prop_10") return {PiecesEffect_Fish};
    return {};
}

void PlaySound(int32_t id) {
    if (AudioManager* audio = GameApp::App().AudioMgr()) audio->PlaySFX(id, 0.0f, -1.0f, false);
}

void PlaySound(const std::string& name, float volume) {
    if (AudioManager* audio = GameApp::App().AudioMgr()) audio->PlaySFX(name, 0.0f, volume, false);
}

void DoubleFish() {
    if (GameDirector* director = GameDirector::getInstanceIfExists()) director->useDoubleFishProp();
    SkeletonAniManager::getInstance()->PlayDoubleFish();
    PlaySound("sfx_doublefish_in", 1.0f);
}

// Null when there is no battle manager or its root is gone. CopyUnderRoot then leaves the copy
// without this parent.
GameObject* ElementRoot() {
    BattleManager* battle = BattleManager::getInstance();
    return battle ? battle->ElementRootObject.Get() : nullptr;
}

// A one-off copy of the template under the element root, destroyed after lifetime seconds.
GameObject* CopyUnderRoot(const std::string& name, float lifetime) {
    GameObject* object = BattleUtils::InstantiateTemplate(name);
    if (!object) return nullptr;
    if (GameObject* root = ElementRoot()) object->SetParent(root, false);
    const GameObjectRef ref(object);
    BattleManager::DelayedCall(lifetime, [ref] { platform::Object::Destroy(ref.Get()); }, nullptr);
    return object;
}

GameObject* UIObject(const std::string& path) {
    BattleManager* battle = BattleManager::getInstance();
    return battle ? battle->GetLuaBattleActions().GetBattleUITransform(path) : nullptr;
}

// The piece's new look, and the drop-water sign it may carry collected.
void Reskin(const std::shared_ptr<Pieces>& pieces) {
    BattleManager* battle = BattleManager::getInstance();
    GameObject* object = battle ? battle->getElementObject(pieces->ObjUUID()) : nullptr;
    // Reskin runs after a delay or a flight, and the piece's object may be gone by then; there is
    // then nothing to collect or redraw.
    if (!object) return;
    // Collected before the update below, while the object's property still has the state from
    // before the change.
    battle->TryCollectPiece(object, pieces);
    PiecesObjectControl::getInstance()->updatePiecesPropertyAndSprite(object, pieces);
}

platform::Vector3 PositionOf(const std::shared_ptr<Pieces>& pieces) {
    BattleManager* battle = BattleManager::getInstance();
    const GameObject* object = battle ? battle->getElementObject(pieces->ObjUUID()) : nullptr;
    // A piece without an object is placed at the world origin, so effects for it still play, but
    // there.
    return object ? object->transform().position() : platform::Vector3{};
}

// Counts the kinds into the insertion-ordered list: a new kind enters with 1; a kind seen again
// gets one more from the machine, and 2 before the level (where each name comes once, so a kind
// comes at most twice).
void AddKinds(PropUseControl::EffectCountList& counts, const std::vector<PiecesEffectType>& kinds, bool machine) {
    for (const PiecesEffectType kind : kinds) {
        // Before the level, Prop_1 with a horizontal line followed by Prop_8 gives Bomb 2,
        // Horizontal 1: the second Bomb raises the first entry and does not move it. The order
        // matters, because Drain takes from the front.
        auto found = std::find_if(counts.begin(), counts.end(), [kind](const auto& pair) { return pair.first == kind; });
        if (found == counts.end()) counts.emplace_back(kind, 1);
        else found->second = machine ? found->second + 1 : 2;
    }
}

// Takes the first `placed` units off the list, in order, as the engine does when it places them.
void Drain(PropUseControl::EffectCountList& list, std::size_t placed) {
    // With Bomb 2, Fish 1 and placed 2, the Bomb entry reaches 0 and is erased, leaving Fish 1.
    // With placed 5 the list runs empty after three units and the loop stops there.
    while (placed > 0 && !list.empty()) {
        if (--list.front().second <= 0) list.erase(list.begin());
        --placed;
    }
}

}  // namespace

// ---- lists -----------------------------------------------------------------------------------

void PropUseControl::handleClearAllPropsList() {
    // The handlers index propList without checking its size, so this must have made the three
    // lists before any booster is handed over.
    propList.assign(3, EffectCountList{});
    prop_before_level_index = 0;
}

void PropUseControl::handlePropUsedHighPriority(const BoosterMap& usedPropList) {
    for (const auto& [key, name] : usedPropList) actAtOnce(name);
}

// Handles the names that need no place on the board and ignores the others. No name here also
// gives a kind in KindsOf, so a booster is not applied twice by handlePropUsedBeforeLevel.
void PropUseControl::actAtOnce(const std::string& name) {
    if (name == "Prop_3") DoubleFish();
    else if (const int32_t steps = StepsOf(name)) handleAddStep(steps);
}

void PropUseControl::handlePropUsedBeforeLevel(const BoosterMap& usedPropList, bool isLevelAdBox) {
    EffectCountList counts;
    for (const auto& [key, name] : usedPropList) {
        actAtOnce(name);
        AddKinds(counts, KindsOf(name, false), false);
    }
    EffectCountList& list = propList[isLevelAdBox ? level_adbox : buff_and_before_level];
    // Appended without merging: a kind still waiting from an earlier call stays a separate entry,
    // so Bomb 1 followed by a new Bomb 1 gives two entries, not Bomb 2.
    list.insert(list.end(), counts.begin(), counts.end());
    handlePropUsedEveryStep();
}

void PropUseControl::hanldeMachineBoosterBeforeLevel(const BoosterMap& usedPropList) {
    EffectCountList counts;
    for (const auto& [key, name] : usedPropList) {
        const auto kinds = KindsOf(name, true);
        if (kinds.empty()) BoosterThrow(name);  // steps, coin bonuses and the rest fly to their panel
        AddKinds(counts, kinds, true);
    }
    // When every name went to a panel there is nothing to place, so neither the sound nor a new
    // round of placing starts here.
    if (counts.empty()) return;
    PlaySound(kSoundBeforeLevel);
    EffectCountList& list = propList[machines_booster];
    list.insert(list.end(), counts.begin(), counts.end());
    handlePropUsedEveryStep();
}

void PropUseControl::handlePropUsedEveryStep() {
    for (std::size_t index = 0; index < propList.size(); ++index) {
        if (propList[index].empty()) continue;
        // Set before the throw, because randomChangeToEffect picks its animation by this index and
        // the engine may report during the call. Only the first list that is not empty is handled;
        // later ones wait for the next call.
        prop_before_level_index = static_cast<int32_t>(index);
        CheckToThrowEffectPieces(propList[index]);
        return;
    }
}

void PropUseControl::CheckToThrowEffectPieces(EffectCountList& list) {
    if (list.empty()) return;
    GameDirector* director = GameDirector::getInstanceIfExists();
    BattleManager* battle = BattleManager::getInstance();
    // The list is left untouched here, so its boosters wait for a later call.
    if (!director || !battle) return;
    if (!battle->NeedShowfixedPosChangeToEffectPieces()) {
        // Random places need no bookkeeping here, so fixedThrowList is not set on this path.
        director->randomChangeToEffectPieces(list, {});
        return;
    }
    std::vector<CoordinateInt> cells;
    for (const auto& [kind, count] : list) {
        // One cell is asked for per entry, not per unit: Bomb 2 adds at most one cell. An entry
        // without a valid cell, or whose cell holds no piece, adds none, so cells can be shorter
        // than the list.
        const std::optional<CoordinateInt> cell = GetFixedColumnAndRow(kind);
        if (cell && director->piecesAtColumnRow(cell->column, cell->row)) cells.push_back(*cell);
    }
    // The engine places a copy of the list; its report drains this one.
    EffectCountList* const outer = std::exchange(fixedThrowList, &list);
    director->fixedPosChangeToEffectPieces(list, cells);
    // Restores the earlier value. If no report came during the call, this also keeps a later,
    // unrelated report from draining the list; if a report led to a nested throw, each level puts
    // back its own value.
    fixedThrowList = outer;
}

std::optional<CoordinateInt> PropUseControl::GetFixedColumnAndRow(PiecesEffectType type) const {
    BattleManager* battle = BattleManager::getInstance();
    const platform::Vector2 cell = battle ? battle->GetLuaBattleActions().GetFixedPosChangeToEffect(type) : platform::Vector2{};
    const auto column = BattleCoordinate::ScriptCellIndex(cell.x, "the script's fixed column for a booster");
    const auto row = BattleCoordinate::ScriptCellIndex(cell.y, "the script's fixed row for a booster");
    // Both indices must be usable. The caller passes over a kind without a cell, and the kind
    // stays in its list.
    if (!column || !row) return std::nullopt;
    return CoordinateInt(*column, *row);
}

// ---- the engine's report -----------------------------------------------------------------------

void PropUseControl::randomChangeToEffect(const MsgRandomChangeToEffectPieces& msg) {
    const std::vector<std::shared_ptr<Pieces>> pieces = msg.effectPiecesList;
    // The pointer is cleared as it is read, so one fixed throw is drained by one report. This
    // comes before the check at the end, which needs the list's new length.
    if (EffectCountList* thrown = std::exchange(fixedThrowList, nullptr)) Drain(*thrown, pieces.size());
    switch (prop_before_level_index) {
        case machines_booster:
            animateMachineThrow(pieces);
            break;
        case buff_and_before_level:
            for (const auto& piece : pieces) {
                PlaySound(kSoundBeforeLevel);
                const platform::Vector3 at = PositionOf(piece);
                // The frame animation starts now at the piece's present position, and the new look
                // follows 0.8 s later. The default case instead waits first and asks for the
                // position after the delay.
                FrameAniManager::getInstance()->Play(at.x, at.y, at.z, static_cast<int32_t>(FrameType::prop_throw));
                BattleManager::DelayedCall(0.8f, [piece] { Reskin(piece); }, nullptr);
            }
            break;
        default:
            for (const auto& piece : pieces)
                BattleManager::DelayedCall(0.8f, [piece] {
                    PlaySound(kSoundBeforeLevel);
                    const platform::Vector3 at = PositionOf(piece);
                    ParticleManager::getInstance()->PlayParticles(at.x, at.y, at.z, static_cast<int32_t>(ParticalType::prop_throw_box));
                    Reskin(piece);
                }, nullptr);
            break;
    }
    const auto index = static_cast<std::size_t>(prop_before_level_index);
    // Goes on to the next list only when this one is used up; units left over wait for another
    // call. A negative index becomes a huge number in the cast and fails the range test.
    if (index < propList.size() && propList[index].empty()) handlePropUsedEveryStep();
}

// ---- throws ------------------------------------------------------------------------------------

void PropUseControl::startMachineThrow(std::vector<GameObjectRef> targets, std::function<void(std::size_t)> onArrival) {
    // Timed from here: booster_appear at once, fx_skill_start at 0.3 s, the bullets at 1.3 s and
    // their arrival at about 1.9 s. onArrival gets the position of the target in the list, one
    // call per bullet that completes its flight.
    PlaySound("sfx_skill_throw", -1.0f);
    CopyUnderRoot("booster_appear", 1.2f);
    BattleManager::DelayedCall(0.3f, [targets = std::move(targets), onArrival = std::move(onArrival)] {
        CopyUnderRoot("fx_skill_start", 1.2f);
        BattleManager::DelayedCall(1.0f, [targets, onArrival] {
            for (std::size_t i = 0; i < targets.size(); ++i) {
                // A target that is gone (no step panel in the script's screen) is the world origin.
                const GameObject* target = targets[i].Get();
                const platform::Vector3 end = target ? target->transform().position() : platform::Vector3{};
                // Its 0.8 s lifetime is longer than the 0.6 s flight, so the bullet still exists
                // when it arrives.
                GameObject* bullet = CopyUnderRoot("fx_questmachine_part_bullet", 0.8f);
                if (!bullet) {
                    // Without a bullet the arrival is reported at once, so the new look or the
                    // steps do not depend on the template.
                    onArrival(i);
                    continue;
                }
                BattleTweens::Make([&](platform::TweenManager& tweens) {
                    auto flight = platform::moveTo(tweens, bullet->transform(), end, 0.6f);
                    flight->onComplete([onArrival, i] { onArrival(i); });
                    return flight;
                });
            }
        }, nullptr);
    }, nullptr);
}

void PropUseControl::animateMachineThrow(const std::vector<std::shared_ptr<Pieces>>& pieces) {
    std::vector<GameObjectRef> targets;
    BattleManager* battle = BattleManager::getInstance();
    // A piece without an object still gets an entry, an empty one, because the arrival index is
    // used to look up the same piece below.
    for (const auto& piece : pieces) targets.emplace_back(battle ? battle->getElementObject(piece->ObjUUID()) : nullptr);
    startMachineThrow(std::move(targets), [pieces](std::size_t i) {
        // The position is read on arrival, so the effect appears where the piece is then, even if
        // it moved during the flight.
        if (GameObject* shift = CopyUnderRoot("eff_shapeshifting", 0.5f)) shift->transform().SetPosition(PositionOf(pieces[i]));
        Reskin(pieces[i]);
    });
}

void PropUseControl::BoosterThrow(const std::string& type) {
    const bool gold = type.find("gold_mulitple") != std::string::npos;
    const GameObjectRef panel(UIObject(gold ? "Top/ad_extra_coin" : "Top/StepPanel"));
    const std::shared_ptr<PropUseControl> self = currentInstance();
    // There is a single target, so the arrival index carries nothing and is ignored. An empty
    // panel reference does not stop the throw: steps are still added on arrival.
    startMachineThrow({panel}, [self, type, gold, panel](std::size_t) {
        if (const int32_t steps = StepsOf(type)) {
            if (self) self->handleAddStep(steps);
            return;
        }
        GameObject* coinPanel = panel.Get();
        if (!gold || !coinPanel) return;
        auto* group = coinPanel->GetComponent<platform::CanvasGroup>();
        // Made transparent before the panel is activated, so it does not flash at full strength
        // before the fade. Without a CanvasGroup the panel simply appears.
        if (group) group->SetAlpha(0.0f);
        if (GameObject* label = coinPanel->FindChild("value/Text"))
            if (auto* text = label->GetComponent<platform::Text>()) {
                if (type == "gold_mulitple2") text->SetText("+200%");
                else if (type == "gold_mulitple4") text->SetText("+400%");
            }
        coinPanel->SetActive(true);
        if (!group) return;
        // The fade runs for 0.5 s and checks this reference at each update, since the panel can be
        // destroyed in the meantime.
        const platform::ObjectRef<platform::CanvasGroup> fading(group);
        BattleTweens::Make([&](platform::TweenManager& tweens) {
            return tweens.value(0.0f, 1.0f, 0.5f, [fading](float alpha) {
                if (platform::CanvasGroup* g = fading.Get()) g->SetAlpha(alpha);
            });
        });
    });
}

void PropUseControl::handleAddStep(int32_t stepToAdd) {
    // The engine gets the steps before the animation starts, so the count does not depend on the
    // panel; without one the animation plays at the world origin.
    if (GameDirector* director = GameDirector::getInstanceIfExists()) director->increaseStep(stepToAdd);
    const GameObject* panel = UIObject("Top/StepPanel");
    const platform::Vector3 at = panel ? panel->transform().position() : platform::Vector3{};
    FrameAniManager::getInstance()->PlayAddStep(at.x, at.y, at.z, stepToAdd);
}
