/*
 * Decides which pooled objects a battle needs, loads their templates and tracks each instance
 * while it is out. PreparePool turns the level's element counts into a key table, CreatePool
 * registers a template for each entry that preloads, and the spawn methods then look keys up in
 * that table. The calls must come in that order. CreatePool does nothing while a pool is bound, so
 * destoryPool has to run before the table of another battle can be loaded. Each spawn stores a new
 * serial for the instance, which lets a caller find out later whether it still holds the same use
 * of it.
 */
#include "battle/view/pool/BattlePoolManager.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <map>
#include <nlohmann/json.hpp>

#include "app/resources/ResourceMgr.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "battle/elements/ElementProperty.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/GameScene.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/elements/kinds/ElementEnums.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "engine/foundation/OrderedMap.h"
#include "engine/turn/GameDirector.h"

using namespace MatchThree;

namespace {

// These orders go to the root mesh renderer of a template; kBackGround is what a key gets when its
// add call names no order.
constexpr int32_t kBackGround = -400;
constexpr int32_t kEffectChocolate = -331;
constexpr int32_t kEffectQiziLight = -87;
constexpr int32_t kEgg = -277;
constexpr int32_t kLevelTypeFull = 12;
// Objects of one template whose orders are fixed; templates are outside input.
constexpr std::size_t kMaxTemplateObjects = 4096;

// The keys and counts a level's elements ask for, then those of every battle.
class TableBuilder {
public:
    // Keeps references only, so the table and the element counts must outlive the builder.
    TableBuilder(BattlePool::PoolEntity& table, const OrderedMap<MyElement, int32_t>& elements) : table(table), elements(elements) {}

    // An absent element counts as 0, so a count may be asked for without testing has first.
    int32_t count(MyElement element) const {
        const int32_t* n = elements.get(element);
        return n ? *n : 0;
    }
    bool has(MyElement element) const { return elements.contains(element); }
    // PoolEntity::Add throws for a key that is already listed, so a key that several elements can
    // ask for needs one shared condition or addTo.
    void add(int32_t key, int32_t preload, int32_t order = kBackGround) { table.Add(key, preload, order); }
    void addEach(std::initializer_list<int32_t> keys, int32_t preload, int32_t order = kBackGround) {
        for (int32_t key : keys) add(key, preload, order);
    }
    void addIfAbsent(int32_t key, int32_t preload) {
        if (!table.ContainsKey(key)) add(key, preload);
    }
    // Adds to the count of a key the table may hold already.
    void addTo(int32_t key, int32_t preload) {
        // The stored entry is changed in place and keeps its sorting order. With 3 lumps and 4
        // nets key 90 ends at 7; with nets alone it is added with 4.
        BattlePool::SpawnEntity* entry = nullptr;
        if (table.TryGetValue(key, entry))
            entry->PreloadCount += preload;
        else
            add(key, preload);
    }

private:
    BattlePool::PoolEntity& table;
    const OrderedMap<MyElement, int32_t>& elements;
};

// Each element present adds its own keys. Where a floor is used, a few elements still get a
// reserve: 3 fences preload 10 instances, 14 fences preload 14. Elsewhere the count is used as it
// is, or a fixed number replaces it.
void AddElementKeys(TableBuilder& t) {
    const auto atLeast = [](int32_t n, int32_t floor) { return std::max(n, floor); };
    if (t.has(Ele_Vine)) t.add(105, atLeast(t.count(Ele_Vine), 10));
    if (t.has(Ele_Mushroom)) t.add(64, t.count(Ele_Mushroom));
    if (t.has(Ele_ChocMachine)) t.add(97, t.count(Ele_ChocMachine));
    if (t.has(Ele_JellyCake)) t.addEach({36, 110}, t.count(Ele_JellyCake));
    // One condition covers both elements, because a level that has both would otherwise add keys
    // 3, 92 and 93 twice and throw.
    if (t.has(Ele_Chocolate) || t.has(Ele_ChocMachine)) {
        t.add(3, 2);
        t.addEach({92, 93}, 2, kEffectChocolate);
    }
    if (t.has(Ele_Fence)) t.add(4, atLeast(t.count(Ele_Fence), 10));
    if (t.has(Ele_Honey)) t.add(5, atLeast(t.count(Ele_Honey), 30));
    // The number applies to each key, not to the group: 4 gifts preload 10 instances of all six
    // keys, 60 in total.
    if (t.has(Ele_Gift)) t.addEach({6, 7, 8, 9, 10, 11}, atLeast(t.count(Ele_Gift), 10));
    if (t.has(Ele_HardStone)) t.addEach({12, 84}, atLeast(t.count(Ele_HardStone), 10));
    if (t.has(Ele_IceBrick)) t.addEach({13, 14}, atLeast(t.count(Ele_IceBrick), 10));
    if (t.has(Ele_Ice)) t.add(15, atLeast(t.count(Ele_Ice), 10));
    if (t.has(Ele_Jam)) t.add(82, 50);
    if (t.has(Ele_Snow)) t.addEach({17, 18, 19}, atLeast(t.count(Ele_Snow), 10));
    if (t.has(Ele_WoodBox)) t.add(20, atLeast(t.count(Ele_WoodBox), 10));
    if (t.has(Ele_Waltnut)) t.add(22, t.count(Ele_Waltnut));
    if (t.has(Ele_WhiteChoc)) {
        t.add(21, 50);
        t.addEach({94, 95, 39}, 50, kEffectChocolate);
    }
    if (t.has(Ele_Liquorice)) t.addEach({24, 25, 26}, atLeast(t.count(Ele_Liquorice), 10));
    if (t.has(Ele_BearBottomIce)) t.add(75, t.count(Ele_BearBottomIce));
    if (t.has(Ele_CollectOut)) t.add(78, t.count(Ele_CollectOut));
    if (t.has(Ele_Lamp)) t.add(62, t.count(Ele_Lamp));
    // Either end brings in both keys. With 2 entrances and no exit, key 43 is listed with 0, so it
    // is never loaded and spawning it gives null.
    if (t.has(Ele_Transmit_In) || t.has(Ele_Transmit_Out)) {
        t.add(42, t.count(Ele_Transmit_In));
        t.add(43, t.count(Ele_Transmit_Out));
    }
    if (t.has(Ele_Egg)) {
        const int32_t n = t.count(Ele_Egg);
        t.add(96, n, kEgg);
        t.addEach({46, 47, 48, 50}, n);
        // Key 49 is needed four times per egg: 3 eggs preload 12 of it but 3 of each other egg
        // key.
        t.add(49, 4 * n);
    }
    if (t.has(Ele_FruitDish)) t.add(63, t.count(Ele_FruitDish));
    if (t.has(Ele_IceBox)) t.add(56, t.count(Ele_IceBox));
    if (t.has(Ele_CatNest)) {
        const int32_t n = t.count(Ele_CatNest);
        t.add(98, n);
        // Half the count rounded up: 4 nests give 2, 5 nests give 3.
        t.add(85, (n + 1) / 2);
    }
    if (t.has(Ele_BlackCandy)) t.add(99, t.count(Ele_BlackCandy));
    if (t.has(Ele_PoppingCandy)) t.addEach({100, 86}, t.count(Ele_PoppingCandy));
    if (t.has(Ele_MailBox)) t.addEach({101, 87}, t.count(Ele_MailBox));
    if (t.has(Ele_Shell)) t.addEach({102, 88}, t.count(Ele_Shell));
    if (t.has(Ele_SafeBox)) t.add(103, t.count(Ele_SafeBox));
    if (t.has(Ele_Curtain)) t.add(104, t.count(Ele_Curtain));
    if (t.has(Ele_Potion)) t.add(106, t.count(Ele_Potion));
    if (t.has(Ele_Marshmallow_Lump)) t.add(90, t.count(Ele_Marshmallow_Lump));
    // The net is drawn from the lump's template (key 90); key 91 has no asset, so a level with
    // nets would otherwise fail to ready.
    if (t.has(Ele_Marshmallow_Net)) t.addTo(90, t.count(Ele_Marshmallow_Net));
    if (t.has(Ele_CollectionCreator)) t.add(107, t.count(Ele_CollectionCreator));
    if (t.has(Ele_Drill)) t.add(108, t.count(Ele_Drill));
    if (t.has(Ele_ColourStone)) t.add(109, t.count(Ele_ColourStone));
    if (t.has(Ele_CupHolder)) t.add(65, t.count(Ele_CupHolder));
    if (t.has(Ele_Bowling)) t.add(111, t.count(Ele_Bowling));
}

// Adds fixed counts that do not depend on the level's elements, except for coins. These keys must
// stay distinct from those of AddElementKeys, since a repeated key throws and the battle gets an
// empty table.
void AddBattleKeys(TableBuilder& t, int32_t battleType, int32_t levelType) {
    constexpr std::pair<int32_t, int32_t> kEveryBattle[] = {
        {59, 100}, {60, 15}, {61, 20}, {81, 10}, {83, 10}, {1, 10}, {2, 1}, {67, 15}, {70, 5}, {71, 20}, {72, 1},
        {76, 10}, {77, 5}, {80, 20}, {44, 10}, {45, 20}, {23, 10}, {68, 10}};
    for (const auto& [key, count] : kEveryBattle) t.add(key, count);
    t.addEach({27, 28, 29, 30, 31, 32, 33}, 20);
    t.add(34, 20, kEffectQiziLight);
    constexpr std::pair<int32_t, int32_t> kEveryBattleTail[] = {{37, 20}, {38, 20}, {40, 20}, {41, 20}, {51, 15},
                                                                {57, 3},  {79, 5},  {52, 5}};
    for (const auto& [key, count] : kEveryBattleTail) t.add(key, count);

    // Coin pieces and their burst: every level whose pieces or missions hold coins, the full
    // board and the coin bonus.
    if (levelType == kLevelTypeFull || battleType == 3) {
        // The fixed 100 replaces the coin count here, even if the level lists more coins.
        t.addEach({74, 55}, 100);
    } else if (t.has(Ele_Coin)) {
        // 4 coins preload 10 of each key and 25 coins preload 25. A level that reaches neither
        // branch has no coin keys at all, so spawning one returns null.
        t.addEach({74, 55}, std::max(t.count(Ele_Coin), 10));
    }
    if (battleType == 2) t.addEach({53, 54}, 15);
}

// Writes the sorting order into the template so every instance carries it: into every renderer
// of the tree for the keys whose effects draw as one, else into the root's mesh renderer.
void FixSortingOrders(int32_t key, int32_t entryOrder, nlohmann::json& description) {
    // For these keys the order here wins over the one in the table: key 70 is added with the
    // default -400, yet its renderers get -73.
    static const std::map<int32_t, int32_t> kWholeTree = {{49, -120}, {70, -73}, {71, -74}, {78, -118}, {82, -394}};
    const auto setOrder = [](nlohmann::json& object, int32_t order, bool meshOnly) {
        auto components = object.find("components");
        // An object without a component array is skipped, since a node of the tree may carry no
        // components.
        if (components == object.end() || !components->is_array()) return;
        for (auto& component : *components) {
            const std::string type = component.value("type", "");
            const bool renderer = type == "MeshRenderer" || (!meshOnly && (type == "SpriteRenderer" || type == "TextRenderer"));
            // Indexing creates the fields object when the component has none, so the order is
            // written even where the template left it out.
            if (renderer) component["fields"]["sortingOrder"] = order;
        }
    };
    const auto whole = kWholeTree.find(key);
    if (whole == kWholeTree.end()) {
        // Children keep their own orders here, and so do sprite and text renderers on the root.
        setOrder(description, entryOrder, true);
        return;
    }
    // An explicit stack walks the tree, so deep nesting does not use up the call stack. The stored
    // pointers stay valid because only components are edited and no children array is resized.
    // Objects past the visit limit keep their orders.
    std::vector<nlohmann::json*> open{&description};
    for (std::size_t visited = 0; !open.empty() && visited < kMaxTemplateObjects; ++visited) {
        nlohmann::json* object = open.back();
        open.pop_back();
        setOrder(*object, whole->second, false);
        if (auto children = object->find("children"); children != object->end() && children->is_array())
            for (auto& child : *children) open.push_back(&child);
    }
}

}  // namespace

BattlePoolManager& BattlePoolManager::getInstance() {
    static BattlePoolManager instance;
    return instance;
}

void BattlePoolManager::PreparePool(const std::string& levelInfo, int32_t battleType, int32_t levelType) {
    OrderedMap<MyElement, int32_t> elements;
    GameDirector::getInstance()->loadElementTypeWithData(levelInfo, elements);
    // The current table is replaced by an empty one before any key is added. The new one is built
    // in a local and moved in at the end, so a throw on the way cannot leave a half-filled table
    // current.
    poolEntity = std::make_unique<BattlePool::PoolEntity>();
    BattlePool::PoolEntity table;
    TableBuilder builder(table, elements);
    AddElementKeys(builder);
    AddBattleKeys(builder, battleType, levelType);
    *poolEntity = std::move(table);
}

std::vector<std::string> BattlePoolManager::GetAllPoolAssets() const {
    std::vector<std::string> assets;
    if (!poolEntity) return assets;
    // Uses the same test as CreatePool, so the list names the assets that CreatePool will try to
    // load.
    for (const auto& [key, entry] : *poolEntity)
        if (entry.PreloadCount > 0) assets.push_back(entry.AssetName());
    return assets;
}

void BattlePoolManager::CreatePool() {
    if (battlePool) return;
    GameScene* scene = GameScene::Current();
    platform::GameObject* holder = scene ? scene->gameObject()->FindChild("SpawnPool_Battle") : nullptr;
    if (!holder) {
        Log::LogError("[battle] the battle scene has no GameScene/SpawnPool_Battle");
        return;
    }
    battlePool = platform::ObjectRef<platform::ObjectPool>(platform::ObjectPool::Bind(holder));
    ResourceMgr* resources = GameApp::App().ResMgr();
    // The pool is already bound at this point, so a call made before PreparePool leaves it without
    // templates, and a later call returns at the top.
    if (!poolEntity || !resources) return;
    std::vector<std::string> missing;
    for (auto& [key, entry] : *poolEntity) {
        if (entry.PreloadCount <= 0) continue;
        const auto loaded = resources->LoadTemplate(entry.AssetName(), entry.AssetName(), false);
        if (!loaded) {
            // A missing template does not stop the others. Its entry stays without one, so
            // spawning that key returns null, and all missing names go into one error line.
            missing.push_back(entry.AssetName());
            continue;
        }
        // Works on a local copy, so the order changes do not reach the template that the resource
        // manager returned.
        nlohmann::json description = loaded->description();
        FixSortingOrders(key, entry.SortingOrder, description);
        auto fixed = std::make_shared<const platform::Template>(entry.AssetName(), std::move(description));
        // The count is capped for the pool only; the entry keeps the number asked for. Registering
        // comes before SetTemplate, which moves the pointer away.
        battlePool->Register(fixed, std::min(entry.PreloadCount, platform::ObjectPool::kMaxPreload));
        entry.SetTemplate(std::move(fixed));
    }
    if (!missing.empty()) Log::LogError(fmt::format("[battle] pool templates not found: {0}", fmt::join(missing, ", ")));
}

// The key must be listed and its template loaded; the other spawn methods all pass through here
// and share these null cases.
platform::GameObject* BattlePoolManager::spawn(int32_t key) {
    BattlePool::SpawnEntity* entry = nullptr;
    if (!battlePool || !poolEntity || !poolEntity->TryGetValue(key, entry) || !entry->Template()) return nullptr;
    platform::GameObject* instance = battlePool->Spawn(entry->AssetName());
    if (!instance) return nullptr;
    // A returned instance can still carry the scale of its last use.
    instance->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    BattleUtils::ClipToBoard(instance, false);  // a piece given back while it fell in was clipped
    // A reused instance gets a new number: out as 7, given back, then out again as 12, it no
    // longer matches a caller that kept 7.
    spawnSerials[instance->instanceId()] = nextSerial++;
    return instance;
}

platform::GameObject* BattlePoolManager::spawnSpriteElement() {
    platform::GameObject* instance = spawn(static_cast<int32_t>(FrameType::SpriteElement));
    if (!instance) return nullptr;
    // Off by default, so a plain piece shows a still sprite; updatePiecesSprite turns it on for
    // effects with an idle state.
    if (auto* animator = instance->GetComponent<platform::Animator>()) animator->SetEnabled(false);
    // Signs drawn over the piece this object showed last time go with that use.
    if (auto* property = instance->GetComponent<ElementProperty>()) property->ClearAttachNodes();
    return instance;
}

platform::GameObject* BattlePoolManager::spawnSpriteFish() { return spawn(static_cast<int32_t>(FrameType::SpriteFish)); }

platform::GameObject* BattlePoolManager::spwanPartical(int32_t particalType) { return spawn(particalType); }

platform::GameObject* BattlePoolManager::spwanFrame() {
    platform::GameObject* instance = spawn(static_cast<int32_t>(FrameType::Break));
    // Set here because the resets in spawn itself cover only the scale and the board clip.
    if (instance) instance->transform().SetLocalRotation(0.0f);
    return instance;
}

platform::GameObject* BattlePoolManager::spwanFrame(int32_t type) { return spawn(type); }

platform::GameObject* BattlePoolManager::spawnSkeleton(int32_t type) { return spawn(type); }

platform::GameObject* BattlePoolManager::spwanFruitDish() { return spawn(static_cast<int32_t>(FrameType::FruitDish)); }

platform::GameObject* BattlePoolManager::spawnLamp() { return spawn(static_cast<int32_t>(FrameType::Lamp)); }

void BattlePoolManager::despawnObject(platform::GameObject* instance) {
    platform::ObjectPool* pool = battlePool.Get();
    if (!pool || !instance) return;
    // Dropped before the instance goes back, so from here on SpawnSerial gives 0 for it until its
    // next spawn.
    spawnSerials.erase(instance->instanceId());
    pool->Despawn(instance, pool->gameObject());
}

void BattlePoolManager::despawnAll() {
    spawnSerials.clear();
    if (platform::ObjectPool* pool = battlePool.Get()) pool->DespawnAll();
}

// Templates are released and the pool emptied while the references to them still exist; only then
// are those reset. nextSerial keeps counting, so a serial kept from an earlier battle cannot match
// a new spawn.
void BattlePoolManager::destoryPool() {
    if (poolEntity)
        for (auto& [key, entry] : *poolEntity) entry.ReleaseRef();
    // The component stays on the scene object, empty, so a battle readied in the same frame
    // binds it again.
    if (platform::ObjectPool* pool = battlePool.Get()) pool->DestroyPool();
    battlePool.Reset();
    poolEntity.reset();
    spawnSerials.clear();
}

uint64_t BattlePoolManager::SpawnSerial(const platform::GameObject* instance) const {
    // Every despawn goes through this class and drops the serial, so the table alone says
    // whether the instance is out: no walk over the pool's objects.
    if (!instance || !battlePool) return 0;
    const auto found = spawnSerials.find(instance->instanceId());
    return found == spawnSerials.end() ? 0 : found->second;
}

bool BattlePoolManager::IsSpawnOf(const platform::GameObject* instance, uint64_t serial) const {
    // The test for 0 matters because SpawnSerial also returns 0 for an instance that is not out,
    // and the two would compare equal.
    return serial != 0 && SpawnSerial(instance) == serial;
}
