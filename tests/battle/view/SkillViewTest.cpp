// The monster skill views on the real engine: a level skill launched after one move of the
// engine's move chooser, its cast stepped on the deterministic clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/lua/bindings/AppBindings.h"
#include "battle/elements/ElementControl.h"
#include "battle/view/BattleCommon.h"
#include "battle/view/BattleTestSupport.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/SkillControllers.h"
#include "battle/view/monster/MonsterPlayControl.h"
#include "engine/elements/kinds/ItemChocolate.h"
#include "engine/elements/kinds/ItemColourStone.h"
#include "engine/elements/kinds/ItemEgg.h"
#include "engine/elements/kinds/ItemFence.h"
#include "engine/elements/kinds/ItemHardStone.h"
#include "engine/elements/kinds/ItemHoney.h"
#include "engine/elements/kinds/ItemIceBrick.h"
#include "engine/elements/kinds/ItemJam.h"
#include "engine/elements/kinds/ItemLamp.h"
#include "engine/elements/kinds/ItemMushroom.h"
#include "engine/elements/kinds/ItemSnowCake.h"
#include "engine/elements/kinds/ItemVine.h"
#include "engine/elements/skills/SkillHandlerBase.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchItem.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/ProgressMessages.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/lua/LuaState.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/ui/UIBindings.h"

namespace {

using namespace MatchThree;

// Every element a level skill acts on, on a board the chooser can play: lamps, mushrooms (two more
// grown ones, at (3, 1) and (6, 7), keep them from being collected at once), a hard stone and an ice brick in row 1, snow, honey and an egg in row 3, jam in the bottom left corner,
// a collectable at (4, 4) over exits along the bottom row, and a fence on the left edge of (7, 5).
constexpr const char* kSkillLevel = R"({
  "eVersion": 3, "column": 9, "row": 9, "colorEnable": [1, 1, 1, 1, 1, 0, 0],
  "element": [
    [[19,0],[19,0],[19,0],[19,0],[19,0],[19,0],[19,0],[19,0],[19,0]],
    [[50,1],[],[52,1],[52,2],[43,1],[],[36,1],[],[50,1]],
    [[],[],[],[],[],[],[],[],[]],
    [[15,1],[],[40,1],[],[25,3],[],[],[],[15,1]],
    [[34,1],[34,1],[],[],[17,0],[],[],[],[]],
    [[34,1],[],[],[],[],[],[],[49,1,3],[]],
    [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[52,2],[],[]],
    [[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1]]
  ],
  "color": [
    [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],
    [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],
    [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],
    [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],
    [0,0,0,0,0,0,0,0,8,0,0,0,0,0,0,0,0,0],
    [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],
    [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],
    [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],
    [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]
  ],
  "eggNum": 3,
  "mission": [1, 50, 25, 12, 7, 1], "missionLimit": [0, 30, 2000, 5000, 9000]
})";

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSlack = 3 * kFrame;  // a step may land a frame or two either side of its time
const platform::Vector3 kPortraitAt{2.0f, 6.0f, 0.0f};

// A target as the skill message named it when it arrived.
struct Target {
    uint64_t id = 0;
    int32_t column = -1, row = -1;
    std::shared_ptr<BlockBase> element;
};

struct Launch {
    bool success = false;
    std::vector<Target> targets;
};

using Extract = std::function<Launch(const MsgBase&)>;

template <typename Msg, typename List>
Extract targetsOf(List Msg::*list) {
    return [list](const MsgBase& base) {
        const auto& msg = static_cast<const Msg&>(base);
        Launch launch{msg.success, {}};
        for (const auto& element : msg.*list)
            if (element) launch.targets.push_back({element->ObjUUID(), element->Column, element->Row, element});
        return launch;
    };
}

Launch swapTargets(const MsgBase& base) {
    const auto& msg = static_cast<const MsgSkillCollectionSwap&>(base);
    Launch launch{msg.success, {}};
    for (const auto& pair : msg.swapPiecesInfoList) {
        launch.targets.push_back({pair.piecesAID, pair.piecesAPos.column, pair.piecesAPos.row, nullptr});
        launch.targets.push_back({pair.piecesBID, pair.piecesBPos.column, pair.piecesBPos.row, nullptr});
    }
    return launch;
}

// Hears the skill message (after the skill view, which is on the bus before it) and the mission
// updates without records.
class SkillProbe : public MsgDispatchDelegate {
public:
    SkillProbe(MsgDispatchType watched, Extract extract, const int* frame) : watched(watched), extract(std::move(extract)), frame(frame) {
        MsgDispatch::getInstance().registMsgReceive(this);
    }
    void receiveMsg(MsgDispatchType type, const std::shared_ptr<MsgBase>& msg) override {
        if (type == Msg_RestoreFreezeEgg) {
            const auto& eggs = static_cast<const MsgRestoreFreezeEgg&>(*msg).restoreEggList;
            restores.push_back({*frame, eggs.empty() ? -1 : eggs.front()->FreezeRound});
            return;
        }
        if (type == Msg_MissionUpdate) {
            const auto* update = dynamic_cast<const MsgMissionUpdate*>(msg.get());
            if (update && update->recordList.empty()) emptyUpdates.push_back(*frame);
            return;
        }
        if (type != watched || arrivedFrame >= 0) return;
        arrivedFrame = *frame;
        launch = extract(*msg);
        const BattleManager* battle = BattleManager::getInstance();
        for (const Target& target : launch.targets)
            objectsAtArrival.emplace_back(battle ? battle->getElementObject(target.id) : nullptr);
    }

    MsgDispatchType watched;
    Extract extract;
    const int* frame;
    int arrivedFrame = -1;
    Launch launch;
    // The targets' objects as the message arrives (the probe hears it before the skill view).
    std::vector<platform::ObjectRef<platform::GameObject>> objectsAtArrival;
    std::vector<int> emptyUpdates;  // frames
    struct Restore {
        int frame;
        int32_t firstFreezeRound;
    };
    std::vector<Restore> restores;
};

// What the hit step leaves: every target drawn as its view draws it now (under the element root
// at its place), its object still mapped, its object gone, each pair's objects exchanged, or a
// freeze overlay on every target.
enum class Outcome { Drawn, Kept, Removed, Swapped, Frozen };
// When the empty mission update is posted.
enum class Update { None, AtStart, AtHit };

struct SkillCase {
    const char* name;
    int32_t skill;
    int32_t count;
    std::vector<std::string> params;
    MsgDispatchType message;
    Extract extract;
    // The three waits of the cast: to the cast effect, to the bullets, to the hit.
    float castWait, bulletWait, hitWait;
    Update update;
    Outcome outcome;
    // Readies the board before the move.
    void (*prepare)(BattleManager&) = nullptr;
};

void PrintTo(const SkillCase& kind, std::ostream* out) { *out << kind.name; }

std::string SpriteOf(const platform::GameObject* object) {
    const auto* renderer = object ? object->GetComponent<platform::SpriteRenderer>() : nullptr;
    return renderer && renderer->sprite() ? renderer->sprite()->name() : std::string();
}

bool Near(platform::Vector3 a, platform::Vector3 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; }

class SkillViewTest : public battletest::BattleFixture {
protected:
    SkillViewTest() {
        RegisterAppBindings(lua_);
        platform::RegisterUIBindings(lua_);
        RegisterBattleBindings(lua_);
    }
    // The battle leaves before the script that holds it goes, so no controller outlives it.
    ~SkillViewTest() override {
        probe_.reset();
        ExitCurrentBattle();
    }

    // Enters the level through a script that counts the cast animations and misses it is asked
    // for and answers the portrait node.
    BattleManager& Enter(const std::string& level, uint64_t seed = 3) {
        BattleManager::InjectDebugLevelInfo(0, 1, level);
        // The portrait as the battle screen has it: a monster of two skeletal graphics.
        platform::GameObject* portrait = platform::GameObject::Create("TestPortrait");
        portrait->transform().SetPosition(kPortraitAt);
        for (const char* part : {"head", "body"}) {
            platform::GameObject* graphic = platform::GameObject::Create(part, portrait);
            graphic->AddComponent<platform::MeshRenderer>();
            graphic->AddComponent<platform::SkeletonGraphic>()->SetSkeletonData(nullptr);
        }
        portrait->AddComponent<MonsterPlayControl>();
        portrait_ = platform::ObjectRef<platform::GameObject>(portrait);
        Run(R"(
            casts, misses = 0, 0
            battle = BattleManager()
            battle:RegisterActionHandler(LuaActionType.PlayMonsterSkill, function() casts = casts + 1 end)
            battle:RegisterActionHandler(LuaActionType.PlaySkillMiss, function() misses = misses + 1 end)
            battle:RegisterActionHandler(LuaActionType.GetBattleUITransform, function(action, path)
                if path == "Top/TopPanel/npc" then return GameObject.Find("TestPortrait") end
                return nil
            end)
            battle:readyBattle(1, 0, BattleType.normal)
            battle:intoBattle(1, 0, 0, 0, )" + std::to_string(seed) + R"()
            battle:StartBattle()
        )");
        return *BattleManager::getInstance();
    }
    void Run(const std::string& code) { ASSERT_TRUE(lua_.tryRun(code)) << code; }
    int Global(const std::string& name) const { return lua_.getGlobal<int>(name); }
    // Both graphics of the portrait loop "bide".
    void ExpectPortraitResting() const {
        const auto graphics = portrait_->GetComponentsInChildren<platform::SkeletonGraphic>();
        ASSERT_EQ(graphics.size(), 2u);
        for (platform::SkeletonGraphic* graphic : graphics) {
            const auto resting = graphic->state().GetCurrent(0);
            ASSERT_NE(resting, nullptr);
            EXPECT_EQ(resting->animationName(), "bide");
            EXPECT_TRUE(resting->loop());
        }
    }

    // Adds the skill (launched after every roundStep moves) and lets the chooser move until it
    // launches.
    SkillProbe& Launch(BattleManager& battle, int32_t skill, int32_t count, const std::vector<std::string>& params,
                       MsgDispatchType message, Extract extract, int32_t roundStep = 1) {
        probe_ = std::make_unique<SkillProbe>(message, std::move(extract), &frame_);
        battle.increaseSkill(skill, roundStep, count, params);
        PlayUntil(battle, [this] { return probe_->arrivedFrame >= 0; });
        EXPECT_GE(probe_->arrivedFrame, 0) << "the skill never launched";
        return *probe_;
    }
    // The chooser moves whenever the board waits, until done() (at most 2400 frames).
    template <typename Done>
    void PlayUntil(BattleManager& battle, Done done) {
        for (int i = 0; i < 2400 && !done(); ++i) {
            auto* director = GameDirector::getInstance();
            if (battle.isStateWaitSwap() && director->isCurrrentSwapPiecesEnable()) director->operateWithAI();
            Tick();
        }
    }
    void Tick() {
        Step();
        ++frame_;
    }
    // Steps until that long after the skill message arrived.
    void StepToCastTime(float seconds) {
        while (static_cast<float>(frame_ - probe_->arrivedFrame) * kFrame < seconds) Tick();
    }
    float CastTime(int frame) const { return static_cast<float>(frame - probe_->arrivedFrame) * kFrame; }

    // The live scene roots of that name.
    std::vector<platform::GameObject*> Roots(const std::string& name) {
        std::vector<platform::GameObject*> found;
        for (const auto& root : engine_.scenes().activeScene().roots())
            if (root && !root->IsDestroyed() && root->name() == name) found.push_back(root.get());
        return found;
    }
    // Every point has one object of that name on it.
    void ExpectOnePerPoint(const std::string& name, const std::vector<platform::Vector3>& points) {
        auto objects = Roots(name);
        EXPECT_EQ(objects.size(), points.size()) << name;
        for (const platform::Vector3& point : points) {
            const auto at = std::find_if(objects.begin(), objects.end(), [&](auto* o) { return Near(o->transform().position(), point); });
            if (at == objects.end()) {
                ADD_FAILURE() << name << " missing at " << point.x << "," << point.y;
                continue;
            }
            objects.erase(at);
        }
    }
    // What the creation road draws for the element now: the look its object must have.
    static std::string LookNow(const std::shared_ptr<BlockBase>& element) {
        platform::GameObject* reference = ElementControl::getInstance()->createElement(element);
        const std::string sprite = SpriteOf(reference);
        if (reference) BattlePoolManager::getInstance().despawnObject(reference);
        return sprite;
    }
    // Every object the element root holds that is out of the pool is in the element map: nothing a
    // skill took from the pool or gave back is left on the board unmapped.
    static void ExpectNoUnmappedObjects(BattleManager& battle) {
        std::vector<const platform::GameObject*> mapped;
        for (const uint64_t id : battle.elementObjectIds()) mapped.push_back(battle.getElementObject(id));
        const platform::GameObject* root = battle.ElementRootObject.Get();
        ASSERT_NE(root, nullptr);
        for (std::size_t i = 0; i < root->childCount(); ++i) {
            const platform::GameObject* object = root->GetChild(i);
            if (BattlePoolManager::getInstance().SpawnSerial(object) == 0) continue;
            EXPECT_NE(std::find(mapped.begin(), mapped.end(), object), mapped.end()) << "unmapped on the board: " << object->name();
        }
    }
    // After the battle's game over every pooled instance is back and none was lost.
    static void ExpectPoolBackToItsPreloads(BattleManager& battle) {
        battle.gameOver();
        platform::GameObject* holder = platform::GameObject::Find("GameScene/SpawnPool_Battle");
        const auto* pool = holder ? holder->GetComponent<platform::ObjectPool>() : nullptr;
        const auto* entity = BattlePoolManager::getInstance().Entity();
        ASSERT_TRUE(pool && entity);
        for (const auto& [key, entry] : *entity) {
            if (entry.PreloadCount <= 0) continue;
            EXPECT_EQ(pool->SpawnedCount(entry.AssetName()), 0) << entry.AssetName();
            EXPECT_GE(pool->FreeCount(entry.AssetName()), entry.PreloadCount) << entry.AssetName();
        }
    }
    static std::vector<platform::Vector3> PointsOf(const std::vector<Target>& targets) {
        std::vector<platform::Vector3> points;
        for (const Target& target : targets) points.push_back(BattleCoordinate::GetPosition(target.column, target.row));
        return points;
    }

    platform::LuaState lua_;
    platform::ObjectRef<platform::GameObject> portrait_;
    std::unique_ptr<SkillProbe> probe_;
    int frame_ = 0;
};

// Where an element's object sits: its cell point, a fence half a tile toward its edge.
platform::Vector3 PlaceOf(const Target& target) {
    platform::Vector3 at = BattleCoordinate::GetPosition(target.column, target.row);
    if (const auto* fence = dynamic_cast<const ItemFence*>(target.element.get())) {
        at.x += static_cast<float>(fence->DirectionType.column) * MatchConfig::Cof_TileWidth / 2;
        at.y += static_cast<float>(fence->DirectionType.row) * MatchConfig::Cof_TileHeight / 2;
    }
    return at;
}

// The lamps were hit a moment ago: they stay unlit for the skill to light rather than lighting
// themselves at the end of the turn.
void HoldTheLampsUnlit(BattleManager&) {
    for (const auto& block : *GameDirector::getInstance()->getLevel()->getElementList(Ele_Lamp))
        if (auto lamp = std::dynamic_pointer_cast<ItemLamp>(block)) lamp->RecoverCountDown = 100;
}

// The first move takes a level off the grown mushrooms; grown higher they stay grown, so the small
// one is not collected with them before the skill can raise it.
void GrowTheMushrooms(BattleManager&) {
    for (const auto& mushroom : *GameDirector::getInstance()->getLevel()->getElementList(Ele_Mushroom))
        if (mushroom->ItemLevel() > 1) mushroom->ItemLevel(5);
}

// The fence of (7, 5) broken: off its cell and its object given back, so the skill can rebuild it.
void BreakTheFence(BattleManager& battle) {
    const auto cell = GameDirector::getInstance()->itemsAtColumnRow(7, 5);
    ASSERT_NE(cell, nullptr);
    for (const auto& item : cell->getWholeItems()) {
        if (!item || item->ItemType != ItemType_Fence) continue;
        if (platform::GameObject* object = battle.getElementObject(item->ObjUUID())) {
            BattlePoolManager::getInstance().despawnObject(object);
            battle.removeElementObject(object);
        }
        cell->removeItem(item);
        return;
    }
    FAIL() << "no fence at (7, 5)";
}

}  // namespace

class SkillCastTest : public SkillViewTest, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(SkillCastTest, TheCastFliesToTheEngineTargetsAndBringsTheirViewsUpToDate) {
    const SkillCase& kind = GetParam();
    BattleManager& battle = Enter(kSkillLevel);
    if (kind.prepare) kind.prepare(battle);
    SkillProbe& probe = Launch(battle, kind.skill, kind.count, kind.params, kind.message, kind.extract);
    ASSERT_GE(probe.arrivedFrame, 0);
    ASSERT_TRUE(probe.launch.success);
    ASSERT_FALSE(probe.launch.targets.empty());
    EXPECT_EQ(Global("casts"), 1);
    const std::vector<Target> targets = probe.launch.targets;
    const std::vector<platform::Vector3> points = PointsOf(targets);
    const float bulletsAt = kind.castWait + kind.bulletWait;
    const float hitAt = bulletsAt + kind.hitWait;

    StepToCastTime(kind.castWait - kSlack);
    EXPECT_TRUE(Roots(SkillCast::kCastEffect).empty());
    StepToCastTime(kind.castWait + kSlack);
    EXPECT_EQ(Roots(SkillCast::kCastEffect).size(), 1u);
    EXPECT_TRUE(Roots(SkillCast::kBullet).empty());

    // The bullets land on the target cells as the hit effects appear (the colour stone's and the
    // chocolate's a little before).
    StepToCastTime(hitAt - kSlack);
    EXPECT_TRUE(Roots(SkillCast::kHitEffect).empty());
    // What the skill takes stands until the hit. Stolen pieces are always drawn when they are
    // taken; the jam of a wiped block need not be (jam spread in the same turn).
    std::vector<platform::GameObject*> taken;
    for (const auto& object : probe.objectsAtArrival)
        if (object) taken.push_back(object.Get());
    if (kind.outcome == Outcome::Removed) {
        if (kind.skill == SkillType_Steal_Pieces) {
            EXPECT_EQ(taken.size(), targets.size());
        }
        for (const platform::GameObject* object : taken)
            EXPECT_NE(BattlePoolManager::getInstance().SpawnSerial(object), 0u) << "still standing before the hit";
    }
    if (kind.outcome == Outcome::Frozen) {
        EXPECT_TRUE(Roots(SkillEggControl::kFreezeOverlay).empty());
    }
    StepToCastTime(hitAt + kSlack);
    ExpectOnePerPoint(SkillCast::kBullet, points);
    ExpectOnePerPoint(SkillCast::kHitEffect, points);

    switch (kind.outcome) {
        case Outcome::Drawn:
            for (const Target& target : targets) {
                platform::GameObject* object = battle.getElementObject(target.id);
                ASSERT_NE(object, nullptr) << target.column << "," << target.row;
                EXPECT_EQ(object->parent(), battle.ElementRootObject.Get());
                EXPECT_TRUE(Near(object->transform().localPosition(), PlaceOf(target))) << target.column << "," << target.row;
                EXPECT_EQ(SpriteOf(object), LookNow(target.element)) << target.column << "," << target.row;
            }
            break;
        case Outcome::Kept:
            for (const Target& target : targets) EXPECT_NE(battle.getElementObject(target.id), nullptr);
            break;
        case Outcome::Removed:
            for (const Target& target : targets) EXPECT_EQ(battle.getElementObject(target.id), nullptr);
            for (const platform::GameObject* object : taken)
                EXPECT_EQ(BattlePoolManager::getInstance().SpawnSerial(object), 0u) << "back in the pool at the hit";
            break;
        case Outcome::Swapped:
            for (std::size_t i = 0; i + 1 < targets.size(); i += 2) {
                const platform::GameObject* a = battle.getElementObject(targets[i].id);
                const platform::GameObject* b = battle.getElementObject(targets[i + 1].id);
                ASSERT_TRUE(a && b);
                EXPECT_TRUE(Near(a->transform().position(), points[i + 1]));
                EXPECT_TRUE(Near(b->transform().position(), points[i]));
            }
            break;
        case Outcome::Frozen:
            ExpectOnePerPoint(SkillEggControl::kFreezeOverlay, points);
            for (platform::GameObject* overlay : Roots(SkillEggControl::kFreezeOverlay)) {
                EXPECT_EQ(overlay->GetComponent<platform::MeshRenderer>()->sortingOrder(), static_cast<int32_t>(BattleOrderInLayer::Egg_Freeze));
                EXPECT_EQ(overlay->GetComponent<platform::SkeletonPlayer>()->state().GetCurrent(0), nullptr);
            }
            break;
    }
    // The portrait rests again, on every graphic.
    ExpectPortraitResting();

    std::vector<float> updates;
    for (const int frame : probe.emptyUpdates) updates.push_back(CastTime(frame));
    if (kind.update == Update::None) {
        EXPECT_TRUE(updates.empty());
    } else if (kind.update == Update::AtStart) {
        EXPECT_EQ(updates, std::vector<float>{0.0f});
    } else {
        ASSERT_EQ(updates.size(), 1u);
        EXPECT_NEAR(updates.front(), hitAt, kSlack);
    }

    // Bullets 0.5 s after landing and hit effects 1 s after appearing are gone; so is the cast effect.
    StepToCastTime(hitAt + SkillCast::kHitEffectLife + 0.5f);
    EXPECT_TRUE(Roots(SkillCast::kBullet).empty());
    EXPECT_TRUE(Roots(SkillCast::kHitEffect).empty());
    EXPECT_TRUE(Roots(SkillCast::kCastEffect).empty());
    EXPECT_EQ(Global("misses"), 0);
    ExpectNoUnmappedObjects(battle);
    ExpectPoolBackToItsPreloads(battle);
    if (kind.outcome == Outcome::Frozen) {
        EXPECT_TRUE(Roots(SkillEggControl::kFreezeOverlay).empty()) << "game over clears the overlays";
    }
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

INSTANTIATE_TEST_SUITE_P(
    EveryLevelSkill, SkillCastTest,
    ::testing::Values(
        SkillCase{"Vine", SkillType_Create_Vine, 2, {}, Msg_SkillVineHandle, targetsOf(&MsgSkillVineHandle::createdVineList), 0.72f, 0.1f, 0.7f, Update::None, Outcome::Drawn},
        SkillCase{"Snow", SkillType_Upgrade_Snow, 3, {"1"}, Msg_SkillSnowUpgradeHandle, targetsOf(&MsgSkillSnowUpgrade::upgradeSnowList), 0.62f, 0.1f, 0.7f, Update::AtStart, Outcome::Drawn},
        SkillCase{"IceBrick", SkillType_Upgrade_IceBrick, 2, {"1"}, Msg_SkillIceBrickUpgradeHandle, targetsOf(&MsgSkillIceBrickUpgrade::upgradeIceBrickList), 0.45f, 0.1f, 0.7f, Update::AtStart, Outcome::Drawn},
        SkillCase{"Chocolate", SkillType_Create_Chocolate, 2, {}, Msg_SkillChocolateCreateHandle, targetsOf(&MsgSkillChocolateCreate::createdChocoalteList), 1.0f, 1.0f, 1.0f, Update::AtHit, Outcome::Drawn},
        SkillCase{"ColourStone", SkillType_Create_ColourStone, 2, {}, Msg_SkillColourStoneCreatedHandle, targetsOf(&MsgSkillColourStoneCreate::createdColourStoneList), 0.5f, 0.1f, 0.8f, Update::None, Outcome::Drawn},
        SkillCase{"Mushroom", SkillType_Upgrade_Mushroom, 1, {}, Msg_SkillMushroomUpgradeHandle, targetsOf(&MsgSkillMushroomUpgrade::upgradeMushroomList), 0.6f, 0.1f, 0.7f, Update::None, Outcome::Kept, GrowTheMushrooms},
        SkillCase{"HardStone", SkillType_Upgrade_HardStone, 1, {}, Msg_SkillHardStoneUpgradeHandle, targetsOf(&MsgSkillHardStoneUpgrade::upgradeHardStoneList), 0.4f, 0.1f, 0.7f, Update::None, Outcome::Drawn},
        SkillCase{"Honey", SkillType_Upgrade_Honey, 2, {"1"}, Msg_SkillHoneyUpgradeHandle, targetsOf(&MsgSkillHoneyUpgrade::upgradeHoneyList), 0.5f, 0.1f, 0.7f, Update::AtStart, Outcome::Drawn},
        SkillCase{"Steal", SkillType_Steal_Pieces, 2, {}, Msg_SkillStealPieces, targetsOf(&MsgSkillStealPieces::stealPiecesList), 0.77f, 0.1f, 0.7f, Update::AtStart, Outcome::Removed},
        SkillCase{"Fence", SkillType_Repair_Fence, 1, {}, Msg_SkillRepairFence, targetsOf(&MsgSkillRepairFence::repairedFenceList), 0.45f, 0.1f, 0.7f, Update::None, Outcome::Drawn, BreakTheFence},
        SkillCase{"Egg", SkillType_Freeze_Egg, 1, {"0"}, Msg_SkillFreezeEgg, targetsOf(&MsgSkillFreezeEgg::freezeEggList), 0.6f, 0.1f, 0.7f, Update::None, Outcome::Frozen},
        SkillCase{"Lamp", SkillType_Upgrade_Lamp, 2, {}, Msg_SkillLampUpgradeHandle, targetsOf(&MsgSkillLampUpgrade::upgradeLampList), 0.75f, 0.1f, 0.7f, Update::AtStart, Outcome::Drawn, HoldTheLampsUnlit},
        SkillCase{"Jam", SkillType_WipeOff_Jam, 0, {}, Msg_SkillJamWipeOffHandle, targetsOf(&MsgSkillJamWipeOff::jamWipeOffList), 0.7f, 0.1f, 0.7f, Update::AtStart, Outcome::Removed},
        SkillCase{"CollectionSwap", SkillType_Swap_Collection, 1, {"2"}, Msg_SkillCollectionSwap, swapTargets, 0.77f, 0.1f, 0.7f, Update::AtStart, Outcome::Swapped}),
    [](const ::testing::TestParamInfo<SkillCase>& info) { return std::string(info.param.name); });

TEST_F(SkillViewTest, TheLampCastRunsOnItsTimeline) {
    BattleManager& battle = Enter(kSkillLevel);
    HoldTheLampsUnlit(battle);
    SkillProbe& probe = Launch(battle, SkillType_Upgrade_Lamp, 2, {}, Msg_SkillLampUpgradeHandle, targetsOf(&MsgSkillLampUpgrade::upgradeLampList));
    ASSERT_TRUE(probe.launch.success);
    ASSERT_FALSE(probe.launch.targets.empty());
    const std::vector<platform::Vector3> points = PointsOf(probe.launch.targets);
    const platform::Vector3 start{kPortraitAt.x - 1.85f, kPortraitAt.y - 1.05f, 0.0f};
    std::vector<platform::GameObject*> lamps;
    for (const Target& lamp : probe.launch.targets) {
        lamps.push_back(battle.getElementObject(lamp.id));
        ASSERT_NE(lamps.back(), nullptr);
    }

    // 0 s: the script's cast animation and one empty mission update.
    EXPECT_EQ(Global("casts"), 1);
    EXPECT_EQ(probe.emptyUpdates, std::vector<int>{probe.arrivedFrame});
    // 0.75 s: the cast effect beside the portrait.
    StepToCastTime(0.75f - kSlack);
    EXPECT_TRUE(Roots(SkillCast::kCastEffect).empty());
    StepToCastTime(0.75f + kSlack);
    ExpectOnePerPoint(SkillCast::kCastEffect, {start});
    // 0.85 s: one bullet per lamp leaves from there, slowly at first.
    StepToCastTime(0.85f - kSlack);
    EXPECT_TRUE(Roots(SkillCast::kBullet).empty());
    StepToCastTime(0.85f + kSlack);
    for (const platform::GameObject* bullet : Roots(SkillCast::kBullet)) {
        const platform::Vector3 at = bullet->transform().position();
        EXPECT_LT(std::hypot(at.x - start.x, at.y - start.y), 0.1f);
    }
    EXPECT_EQ(Roots(SkillCast::kBullet).size(), points.size());
    // 1.55 s: the bullets land, the hit effects show, the lamps light and the portrait rests.
    StepToCastTime(1.55f - kSlack);
    EXPECT_TRUE(Roots(SkillCast::kHitEffect).empty());
    for (std::size_t i = 0; i < lamps.size(); ++i) EXPECT_NE(SpriteOf(lamps[i]), LookNow(probe.launch.targets[i].element));
    StepToCastTime(1.55f + kSlack);
    ExpectOnePerPoint(SkillCast::kBullet, points);
    ExpectOnePerPoint(SkillCast::kHitEffect, points);
    for (std::size_t i = 0; i < lamps.size(); ++i) {
        EXPECT_EQ(battle.getElementObject(probe.launch.targets[i].id), lamps[i]) << "re-drawn, not replaced";
        EXPECT_EQ(SpriteOf(lamps[i]), LookNow(probe.launch.targets[i].element));
    }
    ExpectPortraitResting();
    // 2.05 s the bullets go, 2.55 s the hit effects.
    StepToCastTime(2.05f - kSlack);
    EXPECT_EQ(Roots(SkillCast::kBullet).size(), points.size());
    StepToCastTime(2.05f + kSlack);
    EXPECT_TRUE(Roots(SkillCast::kBullet).empty());
    EXPECT_EQ(Roots(SkillCast::kHitEffect).size(), points.size());
    StepToCastTime(2.55f + kSlack);
    EXPECT_TRUE(Roots(SkillCast::kHitEffect).empty());
    EXPECT_EQ(probe.emptyUpdates.size(), 1u);
    EXPECT_EQ(Global("misses"), 0);
}

// Lit lamps leave the lamp skill nothing to light: it misses.
TEST_F(SkillViewTest, ASkillWithoutTargetsOnlyMissesAfterItsDelay) {
    BattleManager& battle = Enter(kSkillLevel);
    SkillProbe& probe = Launch(battle, SkillType_Upgrade_Lamp, 2, {}, Msg_SkillLampUpgradeHandle, targetsOf(&MsgSkillLampUpgrade::upgradeLampList));
    ASSERT_FALSE(probe.launch.success);
    EXPECT_EQ(Global("casts"), 1);
    StepToCastTime(0.75f - kSlack);
    EXPECT_EQ(Global("misses"), 0);
    StepToCastTime(0.75f + kSlack);
    EXPECT_EQ(Global("misses"), 1);
    for (int i = 0; i < 150; ++i) {
        Tick();
        for (const char* effect : {SkillCast::kCastEffect, SkillCast::kBullet, SkillCast::kHitEffect})
            ASSERT_TRUE(Roots(effect).empty()) << effect;
    }
    EXPECT_TRUE(probe.emptyUpdates.empty());
}

TEST_F(SkillViewTest, DuringTheEndOfLevelFastForwardASkillShowsNothing) {
    BattleManager& battle = Enter(kSkillLevel);
    HoldTheLampsUnlit(battle);
    battle.IsSkipBalance = true;
    SkillProbe& probe = Launch(battle, SkillType_Upgrade_Lamp, 2, {}, Msg_SkillLampUpgradeHandle, targetsOf(&MsgSkillLampUpgrade::upgradeLampList));
    ASSERT_TRUE(probe.launch.success);
    const platform::GameObject* lamp = battle.getElementObject(probe.launch.targets.front().id);
    const std::string look = SpriteOf(lamp);
    StepToCastTime(2.0f);
    EXPECT_EQ(Global("casts"), 0);
    for (const char* effect : {SkillCast::kCastEffect, SkillCast::kBullet, SkillCast::kHitEffect}) EXPECT_TRUE(Roots(effect).empty()) << effect;
    EXPECT_EQ(SpriteOf(lamp), look);
    EXPECT_TRUE(probe.emptyUpdates.empty());
}

// Frozen for two turns: the thaw of the launching turn leaves the egg frozen, the next one closes
// the overlay.
TEST_F(SkillViewTest, TheFreezeOverlaysCloseWhenNoEggIsFrozenAnyMore) {
    BattleManager& battle = Enter(kSkillLevel);
    SkillProbe& probe = Launch(battle, SkillType_Freeze_Egg, 1, {"1"}, Msg_SkillFreezeEgg, targetsOf(&MsgSkillFreezeEgg::freezeEggList), 2);
    ASSERT_TRUE(probe.launch.success);
    StepToCastTime(1.4f + kSlack);
    ASSERT_EQ(probe.restores.size(), 1u);
    EXPECT_EQ(probe.restores.front().firstFreezeRound, 1);
    auto overlays = Roots(SkillEggControl::kFreezeOverlay);
    ASSERT_EQ(overlays.size(), 1u);
    const platform::ObjectRef<platform::GameObject> overlay(overlays.front());
    EXPECT_EQ(overlay->GetComponent<platform::MeshRenderer>()->sortingOrder(), static_cast<int32_t>(BattleOrderInLayer::Egg_Freeze));
    EXPECT_EQ(SkillEggControl::currentInstance()->overlayCount(), 1u);

    PlayUntil(battle, [&] { return probe.restores.size() == 2; });
    ASSERT_EQ(probe.restores.size(), 2u);
    EXPECT_EQ(probe.restores.back().firstFreezeRound, 0);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->GetComponent<platform::MeshRenderer>()->sortingOrder(), static_cast<int32_t>(BattleOrderInLayer::Effect_Egg));
    const auto closing = overlay->GetComponent<platform::SkeletonPlayer>()->state().GetCurrent(0);
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->animationName(), SkillEggControl::kCloseAnimation);
    EXPECT_FALSE(closing->loop());
    EXPECT_EQ(SkillEggControl::currentInstance()->overlayCount(), 0u);
    for (int i = 0; i < 90 && overlay; ++i) Tick();
    EXPECT_FALSE(overlay) << "gone once close_over completed";
}

// A raised ice brick or honey above the highest drawn level keeps its picture and is complained about.
TEST_F(SkillViewTest, IceBrickAndHoneyAboveLevelFiveKeepTheirPicture) {
    BattleManager& battle = Enter(kSkillLevel);
    battle.increaseSkill(SkillType_Upgrade_IceBrick, 99, 1, {"1"});
    battle.increaseSkill(SkillType_Upgrade_Honey, 99, 1, {"1"});
    probe_ = std::make_unique<SkillProbe>(Msg_SkillIceBrickUpgradeHandle, targetsOf(&MsgSkillIceBrickUpgrade::upgradeIceBrickList), &frame_);
    auto brick = std::dynamic_pointer_cast<ItemIceBrick>(GameDirector::getInstance()->itemsAtColumnRow(6, 1)->getFixedTypeItem(Ele_IceBrick));
    auto honey = std::dynamic_pointer_cast<ItemHoney>(GameDirector::getInstance()->itemsAtColumnRow(2, 3)->getFixedTypeItem(Ele_Honey));
    ASSERT_TRUE(brick && honey);
    const platform::GameObject* brickObject = battle.getElementObject(brick->ObjUUID());
    const platform::GameObject* honeyObject = battle.getElementObject(honey->ObjUUID());
    const std::string brickLook = SpriteOf(brickObject), honeyLook = SpriteOf(honeyObject);
    brick->ItemLevel(7);
    honey->ItemLevel(6);
    auto brickMsg = std::make_shared<MsgSkillIceBrickUpgrade>();
    brickMsg->upgradeIceBrickList.push_back(brick);
    auto honeyMsg = std::make_shared<MsgSkillHoneyUpgrade>();
    honeyMsg->upgradeHoneyList.push_back(honey);
    MsgDispatch::getInstance().postMsg(Msg_SkillIceBrickUpgradeHandle, brickMsg);
    MsgDispatch::getInstance().postMsg(Msg_SkillHoneyUpgradeHandle, honeyMsg);
    log_.clear();
    StepToCastTime(0.5f + 0.1f + 0.7f + kSlack);  // the ice brick's and the honey's hit
    EXPECT_EQ(SpriteOf(brickObject), brickLook);
    EXPECT_EQ(SpriteOf(honeyObject), honeyLook);
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find("非法冰砖等级itemlevel：6"), std::string::npos);
    EXPECT_EQ(std::count_if(log_.lines().begin(), log_.lines().end(), [](const auto& line) {
                  return line.first == Log::Channel::Warning && line.second.find("非法蜂蜜等级！！！") != std::string::npos;
              }), 1);
}

// A skill that makes specials is charged by collected pieces; through the battle it takes the
// colour and the count, and the pieces it changes take their new look.
TEST_F(SkillViewTest, ASpecialMakingSkillAddedThroughTheBattleLaunchesAndItsPiecesShowTheirNewLook) {
    BattleManager& battle = Enter(kSkillLevel);
    SkillProbe& probe = Launch(battle, SkillType_Create_BombEffect, 0, {}, Msg_SkillCreateBombEffect,
                               targetsOf(&MsgSkillCreateBombEffect::changeToEffectPiecesList), PiecesType_A);
    ASSERT_TRUE(probe.launch.success);
    ASSERT_FALSE(probe.launch.targets.empty());
    StepToCastTime(0.1f);
    for (const Target& target : probe.launch.targets) {
        const platform::GameObject* object = battle.getElementObject(target.id);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(SpriteOf(object), LookNow(target.element));
    }
    EXPECT_EQ(Global("casts"), 0) << "no monster casts these";
}
