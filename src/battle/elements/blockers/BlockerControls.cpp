/*
 * Draws the sprite blockers on pooled objects and answers hits on them. create spawns an object
 * and dresses it for the item's level. A later hit reaches clear, which finds the object by the
 * item's id in the battle's element map, dresses it again or removes it, then plays particles and
 * a sound at the place it had. The kinds steer this through small overrides for sprite name,
 * particles and removal. The ice box takes a path of its own, because it hangs under its piece's
 * object and has its own rules for sprite and sound.
 */
#include "battle/elements/blockers/BlockerControls.h"

#include <string>

#include "app/resources/ResourceMgr.h"
#include "app/resources/SpriteMgr.h"
#include "app/root/GameApp.h"
#include "battle/view/flight/MissionFlight.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleSounds.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/LuaBattleActions.h"
#include "battle/view/effects/FrameAniManager.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/kinds/ItemFence.h"
#include "engine/elements/kinds/ItemIceBox.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "engine/turn/GameDirector.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/SpriteRenderer.h"

using namespace MatchThree;

namespace {

constexpr int32_t kNightmareBattle = 2;

void playParticle(platform::Vector3 at, ParticalType type) {
    ParticleManager::getInstance()->PlayParticles(at.x, at.y, at.z, static_cast<int32_t>(type));
}

// The two steps belong together: an object that went back to the pool but stayed in the element
// map could still be found by the next hit on its id. Without a battle there is no map to update.
void giveBack(platform::GameObject* object) {
    BattlePoolManager::getInstance().despawnObject(object);
    if (BattleManager* battle = BattleManager::getInstance()) battle->removeElementObject(object);
}

// Hard-stone flight: the stand-in shrinks over 40 frames while, after 10 frames, it flies.
constexpr float kShakeScale = 0.8f;
// Frame counts become seconds through unitTime (0.016): 40 frames are 0.64 s of shrinking, 10
// frames are 0.16 s of waiting.
constexpr int32_t kShrinkFrames = 40;
constexpr int32_t kFlightWaitFrames = 10;

}  // namespace

// ---- shared --------------------------------------------------------------------------------

SpriteBlockerView::SpriteBlockerView(ElementViewKind kind, int32_t sound, bool keepsLevels)
    : ElementSpriteView({kind}), kind(kind), sound(sound), keepsLevels(keepsLevels) {}

// Appends the level to the prefix, so snow at level 3 asks for "element_snow3". Kinds with one
// picture override this and return the prefix alone.
std::string SpriteBlockerView::spriteName(int32_t level) const { return kind.spritePrefix + std::to_string(level); }

// The base create is not virtual, so this one runs only when called through a blocker type. The
// caller still has to parent and place the object and enter it in the element map.
platform::GameObject* SpriteBlockerView::create(const std::shared_ptr<ItemBase>& item) {
    if (!item) return nullptr;
    platform::GameObject* object = BattlePoolManager::getInstance().spawnSpriteElement();
    if (object) viewObject(object, item->ItemLevel());
    return object;
}

void SpriteBlockerView::viewObject(platform::GameObject* object, int32_t level) {
    if (!object) return;
    object->SetName(kind.name);
    const std::string sprite = spriteName(level);
    if (SpriteMgr::Instance().GetSpriteAtlasName(sprite)) BattleUtils::SetSprite(object, sprite);
    BattleUtils::SetSpriteSortingOrder(object, kind.order);
    // Remembers what the object shows now, because at the next hit the item already carries its
    // new level. Snow dressed at 4 and then hit down to 0 can still be cleared as level 4.
    if (keepsLevels) curLevels[object] = level;
}

// Kinds that keep no levels get 0 here, which their clearParticles ignore.
int32_t SpriteBlockerView::lastLevel(const platform::GameObject* object) const {
    const auto found = curLevels.find(object);
    return found == curLevels.end() ? 0 : found->second;
}

// The item arrives with the level the hit left. That level decides between removal and redressing,
// while the removal particles depend on the level shown before.
void SpriteBlockerView::clear(const ItemBase& item) {
    BattleManager* battle = BattleManager::getInstance();
    platform::GameObject* object = battle ? battle->getElementObject(item.ObjUUID()) : nullptr;
    if (!object) return;  // a hit on an element whose object is already gone
    const int32_t level = item.ItemLevel();
    // Read before the removal, since remove hands the object back to the pool and the particles
    // are played only after that.
    const platform::Vector3 at = object->transform().localPosition();
    Particles particles;
    // True at any level for fences and a bear's ice, so those two never reach the redressing
    // branch.
    if (removedBy(level)) {
        particles = clearParticles(lastLevel(object));
        remove(object, item);
    } else {
        // Chosen from the new level, unlike the removal particles.
        particles = hitParticles(level);
        viewObject(object, level);
    }
    for (const ParticalType particle : particles) playParticle(at, particle);
    BattleSounds::Play(sound);
}

// The plain removal, with no animation. The hard stone and the bear's ice replace it to show
// something first.
void SpriteBlockerView::remove(platform::GameObject* object, const ItemBase&) { giveBack(object); }

// ---- kinds ---------------------------------------------------------------------------------

ElementIceCakeControl::ElementIceCakeControl()
    : SpriteBlockerControl({ItemType_IceCake, "IceCake", "element_ice_cake", BattleOrderInLayer::IceCake}, 38) {}

// Keeps levels, because clearParticles needs the one shown before the removal.
ElementSnowControl::ElementSnowControl() : SpriteBlockerControl({ItemType_Snow, "Snow", "element_snow", BattleOrderInLayer::Snow}, 84, true) {}

// Goes by the level left after the hit: from 3 to 2 plays the middle burst, from 5 to 4 the top
// one, and a hit that leaves 5 or more plays none.
SpriteBlockerView::Particles ElementSnowControl::hitParticles(int32_t level) const {
    if (level <= 2) return {ParticalType::Snow_middle};
    if (level <= 4) return {ParticalType::Snow_top};
    return {};
}

// Snow last shown at 4 or 5 bursts low and top together when a hit removes it. From any other
// level, such as 1, only the low burst plays.
SpriteBlockerView::Particles ElementSnowControl::clearParticles(int32_t lastLevel) const {
    if (lastLevel == 4 || lastLevel == 5) return {ParticalType::Snow_low, ParticalType::Snow_top};
    return {ParticalType::Snow_low};
}

// The wood box sorts with snow.
ElementWoodBoxControl::ElementWoodBoxControl()
    : SpriteBlockerControl({ItemType_WoodBox, "WoodBox", "element_woodbox", BattleOrderInLayer::Snow}, 436, true) {}

// A hit that leaves 5 or more is silent in particles; from 5 to 4 and below there is one burst.
SpriteBlockerView::Particles ElementWoodBoxControl::hitParticles(int32_t level) const {
    if (level <= 4) return {ParticalType::WoodBox};
    return {};
}

// The same burst is listed twice on purpose of the loop in clear, which plays each entry: a box
// last shown at 4 or 5 gets two at one spot. The level is recorded although the picture never
// changes.
SpriteBlockerView::Particles ElementWoodBoxControl::clearParticles(int32_t lastLevel) const {
    if (lastLevel == 4 || lastLevel == 5) return {ParticalType::WoodBox, ParticalType::WoodBox};
    return {ParticalType::WoodBox};
}

ElementIceBrickControl::ElementIceBrickControl()
    : SpriteBlockerControl({ItemType_IceBrick, "IceBrick", "element_icebrick", BattleOrderInLayer::IceBrick}, 66, true) {}

// Each hit shows something: levels 1 and 2 left give the low burst, 3 and up the top one.
SpriteBlockerView::Particles ElementIceBrickControl::hitParticles(int32_t level) const {
    return {level < 3 ? ParticalType::Icebrick_low : ParticalType::Icebrick_top};
}

// There is no upper bound here, so a brick last shown at 6 still plays both bursts, while snow at
// 6 would play only the low one.
SpriteBlockerView::Particles ElementIceBrickControl::clearParticles(int32_t lastLevel) const {
    if (lastLevel > 3) return {ParticalType::Icebrick_low, ParticalType::Icebrick_top};
    return {ParticalType::Icebrick_low};
}

ElementHardStoneControl::ElementHardStoneControl()
    : SpriteBlockerControl({ItemType_HardStone, "HardStone", "element_hardrock", BattleOrderInLayer::HardStone}, 80) {}

void ElementHardStoneControl::remove(platform::GameObject* object, const ItemBase&) {
    BattleManager* battle = BattleManager::getInstance();
    const GameDirector* director = GameDirector::getInstanceIfExists();
    if (!battle || !director || !director->getMissionProgress().contains(Mission_HardStone) || battle->m_battleType == kNightmareBattle) {
        // Without the mission nothing flies; in a nightmare battle the mission record's trail reports.
        giveBack(object);
        return;
    }
    const platform::Vector3 target = battle->GetLuaBattleActions().GetMissionTargetPosition(Mission_HardStone);
    platform::Vector3 from = object->transform().position();
    platform::GameObject* shake = BattlePoolManager::getInstance().spwanFrame(static_cast<int32_t>(FrameType::hardrock_shake));
    giveBack(object);
    if (!shake) {  // the stand-in is missing: the unit still counts
        battle->ReportMission(Mission_HardStone, 1);
        return;
    }
    shake->transform().SetPosition(from);
    if (auto* sprite = shake->GetComponentInChildren<platform::SpriteRenderer>())
        sprite->SetSortingOrder(static_cast<int32_t>(BattleOrderInLayer::Coins_Fly));
    from.z = 0.0f;
    const MissionFlight::Shrink shrink{kShakeScale, 0.0f, kShrinkFrames * unitTime};
    // The callback captures nothing and looks the battle up again, since the battle may be over by
    // the landing. Release runs whether or not there is a battle to count the stone.
    MissionFlight::Fly(shake, {from, target, kFlightWaitFrames * unitTime, fly_time, shrink}, [](const SpawnedRef& landed) {
        if (BattleManager* current = BattleManager::getInstance()) current->ReportMission(Mission_HardStone, 1);
        landed.Release();
    });
}

ElementFenceControl::ElementFenceControl() : SpriteBlockerControl({ItemType_Fence, "Fence", "element_fence_", BattleOrderInLayer::Fence}, 63) {}

// An item that is null or no fence gives null before anything is taken from the pool. A fence is
// dressed by its direction, not by its level.
platform::GameObject* ElementFenceControl::create(const std::shared_ptr<ItemBase>& item) {
    const auto* fence = dynamic_cast<const ItemFence*>(item.get());
    platform::GameObject* object = fence ? BattlePoolManager::getInstance().spawnSpriteElement() : nullptr;
    if (object) viewObject(object, fence->DirectionType);
    return object;
}

// Opposite sides share a picture: (1, 0) and (-1, 0) use "element_fence_right", (0, 1) and (0, -1)
// use "element_fence_down". Any other side leaves the bare prefix, which changes the look only if
// the atlas has such a sprite.
void ElementFenceControl::viewObject(platform::GameObject* object, CoordinateInt side) {
    if (!object) return;
    const bool across = side == CoordinateInt(1, 0) || side == CoordinateInt(-1, 0);
    const bool along = side == CoordinateInt(0, -1) || side == CoordinateInt(0, 1);
    object->SetName(kind.name);
    const std::string sprite = std::string(kind.spritePrefix) + (across ? "right" : along ? "down" : "");
    if (SpriteMgr::Instance().GetSpriteAtlasName(sprite)) BattleUtils::SetSprite(object, sprite);
    BattleUtils::SetSpriteSortingOrder(object, kind.order);
}

ElementBearBottomIceControl::ElementBearBottomIceControl()
    : SpriteBlockerControl({ItemType_BearBottomIce, "BearBottomIce", "element_ice_bear", BattleOrderInLayer::BearBottomIce}, 41) {}

void ElementBearBottomIceControl::remove(platform::GameObject* object, const ItemBase&) {
    // Play takes the object itself, so it has to come before the object is given back.
    FrameAniManager::getInstance()->Play(object, static_cast<int32_t>(FrameType::penguin));
    giveBack(object);
}

// ---- ice box -------------------------------------------------------------------------------

platform::GameObject* ElementIceBoxControl::create(const std::shared_ptr<ItemBase>& item) {
    if (!item) return nullptr;
    platform::GameObject* object = BattlePoolManager::getInstance().spawnSpriteElement();
    BattleManager* battle = BattleManager::getInstance();
    if (!object) return nullptr;
    object->SetName("IceBox");
    SetItemLevel(object, item->ItemLevel());
    const auto* box = dynamic_cast<const ItemIceBox*>(item.get());
    // The piece attached to the box comes first; the piece in the box's own cell is the fallback.
    std::shared_ptr<Pieces> pieces = box ? box->AttachPieces : nullptr;
    if (!pieces)
        if (const auto* director = GameDirector::getInstanceIfExists()) pieces = director->piecesAtColumnRow(item->Column, item->Row);
    // Without its piece's object the box stays where the pool put it.
    if (platform::GameObject* holder = pieces && battle ? battle->getElementObject(pieces->ObjUUID()) : nullptr) {
        object->SetParent(holder, false);
        // Zero offset from the parent puts the box right on its piece, and it then moves along
        // with it.
        object->transform().SetLocalPosition({});
    }
    return object;
}

// receiveMsg lets a hit through only while a battle is listening, so the instance is there. A box
// without an object is skipped.
void ElementIceBoxControl::hit(const std::shared_ptr<ItemBase>& item) {
    if (platform::GameObject* object = BattleManager::getInstance()->getElementObject(item->ObjUUID())) OnItemMatch(object, *item, item->ItemLevel());
}

// The particles play at each hit and come first, while the object still has its place on the
// board.
void ElementIceBoxControl::OnItemMatch(platform::GameObject* object, const ItemBase& item, int32_t curLevel) {
    playParticle(object->transform().position(), ParticalType::IceBox);
    if (curLevel <= 0) {
        BattleSounds::Play(kSound);
        BattlePoolManager::getInstance().despawnObject(object);
        if (BattleManager* battle = BattleManager::getInstance()) battle->removeElementObject(item.ObjUUID());
        return;
    }
    SetItemLevel(object, curLevel);
    // Sound comes only with the last two steps: a hit from 3 to 2 changes the picture silently,
    // while 2 to 1 and 1 to 0 are heard.
    if (curLevel == 1) BattleSounds::Play(kSound);
}

// Other levels leave the present picture alone, so no sprite without art is requested.
void ElementIceBoxControl::SetItemLevel(platform::GameObject* object, int32_t level) {
    if (level == 1 || level == 2) SetItem(object, level);
}

void ElementIceBoxControl::SetItem(platform::GameObject* object, int32_t level) {
    auto* renderer = object ? object->GetComponent<platform::SpriteRenderer>() : nullptr;
    if (!renderer) return;
    ResourceMgr* resources = GameApp::App().ResMgr();
    const auto sprite = resources ? resources->GetSprite("element_icebox_" + std::to_string(level)) : nullptr;
    // A missing sprite empties the renderer, whereas the other blockers keep their old look.
    renderer->SetSprite(sprite ? sprite->sprite() : nullptr);
    renderer->SetSortingOrder(static_cast<int32_t>(BattleOrderInLayer::IceBox));
}
