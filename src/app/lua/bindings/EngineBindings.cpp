/*
 * Exposes the match-three engine to Lua: tuning settings, board values, battle-state statics,
 * control handles and the game director. Each group has its own registration function, and
 * RegisterEngineBindings runs them in turn. The two Stack specialisations at the top convert
 * ordered maps and pairs wherever a bound field, argument or result has such a type. Many entries
 * bind a member directly; a lambda stands in where the script form differs, as for a read-only
 * value, one chosen overload or an out-parameter handed back as a result. Nothing is stored here:
 * calls act on the engine's own statics and objects.
 */
#include "app/lua/bindings/AppBindings.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/elements/controls/BlackCandyControl.h"
#include "engine/elements/controls/CustomMarkControl.h"
#include "engine/elements/controls/DrillControl.h"
#include "engine/elements/controls/ItemFenceControl.h"
#include "engine/elements/controls/JellyBombControl.h"
#include "engine/elements/controls/JellyCakeControl.h"
#include "engine/elements/controls/MailBoxControl.h"
#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/kinds/ItemBlackCandy.h"
#include "engine/elements/kinds/ItemCupHolder.h"
#include "engine/elements/kinds/ItemTransBoard.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchItem.h"
#include "engine/foundation/MatchVec2.h"
#include "engine/foundation/OrderedMap.h"
#include "engine/foundation/Pieces.h"
#include "engine/turn/GameDirector.h"
#include "engine/turn/MatchChain.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/MissionControl.h"
#include "engine/turn/ScoreControl.h"
#include "engine/turn/SwapTipsControl.h"
#include "engine/turn/TaskControl.h"
#include "engine/turn/TileControl.h"
#include "engine/turn/TimeControl.h"
#include "engine/turn/MatchSwap.h"
#include "platform/lua/ClassBinder.h"

// Ordered settings tables go to scripts as a list of {key, value} pairs in their order, which is
// part of the data; a list written back replaces the table in its own order.
template <typename K, typename V, typename H>
struct platform::Stack<OrderedMap<K, V, H>> {
    // Leaves exactly one new value on the Lua stack, the outer list. A map holding 7 then 3 as
    // keys, with values 20 and 50, becomes {{7, 20}, {3, 50}}. Using the keys as Lua table keys
    // would lose that order, since Lua's traversal order for a table is unspecified. An empty map
    // gives an empty table, not nil.
    static void push(lua_State* L, const OrderedMap<K, V, H>& map) {
        // The size only reserves array slots in advance; the list would still grow correctly
        // without it.
        lua_createtable(L, static_cast<int>(map.size()), 0);
        // Lua lists start at 1, so the counter does too. It advances only when a finished pair is
        // stored, which leaves no gaps in the list.
        lua_Integer i = 1;
        for (const auto& [key, value] : map) {
            // From here the new pair table sits above the outer list. Each lua_rawseti pops the
            // value it stores, so after slots 1 and 2 are set the pair is on top again, and the
            // last lua_rawseti of the loop moves it into the list. Every pass therefore ends with
            // only the outer list on the stack.
            lua_createtable(L, 2, 0);
            Stack<K>::push(L, key);
            // The key was just pushed at -1, so the pair table is at -2. This holds only if
            // Stack<K>::push adds exactly one value; the same goes for the value below.
            lua_rawseti(L, -2, 1);
            Stack<V>::push(L, value);
            lua_rawseti(L, -2, 2);
            lua_rawseti(L, -2, i++);
        }
    }
    // Reads the list form that push writes, in list order, and builds a new map that shares
    // nothing with the Lua table. A plain table such as {a = 1} has no list part, so it gives an
    // empty map and no error. Anything that is not a table is reported as a type error.
    static OrderedMap<K, V, H> get(lua_State* L, int index) {
        if (!lua_istable(L, index)) lua_detail::throwTypeError(L, index, "list of {key, value} pairs");
        // A negative index counts from the top of the stack, and the loop pushes values. With
        // three values on the stack, -1 means slot 3 now but another value after the next push;
        // the absolute index 3 stays correct.
        index = lua_absindex(L, index);
        OrderedMap<K, V, H> map;
        // The raw length ignores any __len metamethod. The list must have no nil gaps, because Lua
        // may then report the length of only a part of it.
        const lua_Unsigned n = lua_rawlen(L, index);
        for (lua_Unsigned i = 1; i <= n; ++i) {
            lua_rawgeti(L, index, static_cast<lua_Integer>(i));
            // One malformed entry rejects the whole list. The map is still a local at this point,
            // so the caller never sees a half-read table.
            if (!lua_istable(L, -1)) lua_detail::throwTypeError(L, -1, "{key, value} pair");
            lua_rawgeti(L, -1, 1);
            // The index changes from -1 to -2 because the key now lies on top of the pair. After
            // this line the pair is at -3, the key at -2 and the value at -1, which is what the
            // next line reads.
            lua_rawgeti(L, -2, 2);
            // C++ does not fix the order in which the two arguments are evaluated, so both
            // conversions must leave the stack as they found it, as the two get functions here do.
            // A repeated key goes through insert_or_assign and is not treated as an error.
            map.insert_or_assign(Stack<K>::get(L, -2), Stack<V>::get(L, -1));
            // Removes the value, the key and the pair. Without it the stack would grow by three
            // per entry, and seven entries would need 21 slots, more than the 20 that Lua
            // guarantees a C function by default.
            lua_pop(L, 3);
        }
        return map;
    }
};

// A pair goes to scripts as {first, second}, the form of the (kind, count) lists of specials and
// profit items.
template <typename A, typename B>
struct platform::Stack<std::pair<A, B>> {
    // Builds the same two-slot table as one entry of the ordered map above, so a pair (4, 2)
    // reaches a script as {4, 2}. The table is a copy: changing it in Lua has no effect on the C++
    // pair until a script passes it back.
    static void push(lua_State* L, const std::pair<A, B>& pair) {
        lua_createtable(L, 2, 0);
        Stack<A>::push(L, pair.first);
        // The table is at -2 while the pushed member is at -1, and storing the member pops it. The
        // second member can therefore use the same index.
        lua_rawseti(L, -2, 1);
        Stack<B>::push(L, pair.second);
        lua_rawseti(L, -2, 2);
    }
    // Only slots 1 and 2 are read. Further slots are ignored, and a missing one arrives as nil,
    // which the element's own conversion then has to accept or reject.
    static std::pair<A, B> get(lua_State* L, int index) {
        if (!lua_istable(L, index)) lua_detail::throwTypeError(L, index, "{first, second} pair");
        // Needed before the first push: if the table was passed as -1, that index would name the
        // first element by the time the second is fetched.
        index = lua_absindex(L, index);
        lua_rawgeti(L, index, 1);
        lua_rawgeti(L, index, 2);
        // Braces make C++ convert the first member before the second. Both are converted while
        // still on the stack, where Lua's garbage collector cannot reclaim them, and only then
        // popped.
        std::pair<A, B> pair{Stack<A>::get(L, -2), Stack<B>::get(L, -1)};
        lua_pop(L, 2);
        return pair;
    }
};

namespace {

using namespace MatchThree;

// Produces one link of a ClassBinder chain, so it starts with a dot and ends without a semicolon.
// M3_SETTING(Cof_RowNum) becomes .staticField("Cof_RowNum", ...) with a getter for
// MatchConfig::Cof_RowNum. The getter must return auto&: plain auto would hand out a copy, and a
// write from a script could not reach the setting itself.
#define M3_SETTING(name) .staticField(#name, []() -> auto& { return MatchConfig::name; })

// The script name of a setting is its C++ identifier, so renaming a member of MatchConfig also
// renames it for scripts. A new setting needs one more M3_SETTING in the chain, and its type needs
// a Stack conversion. Settings held as ordered maps are read as a fresh Lua list, so editing that
// list changes nothing until the script assigns the whole list back to the field.
void RegisterMatchConfig(platform::LuaState& lua) {
    // The lambda around Cof_SetConfigData fixes its script form: one resource name in, nothing
    // out. The ratio setter and the three parse helpers are bound directly and keep their C++
    // signatures. ResourceRoot has a getter and no setter, unlike the settings that follow it.
    platform::ClassBinder<MatchConfig>(lua, "MatchConfig")
        .constructor<>()
        .staticFunction("Cof_SetConfigData", [](const std::string& resourceName) { MatchConfig::Cof_SetConfigData(resourceName); })
        .staticFunction("Cof_SetEffectCreateRatio", &MatchConfig::Cof_SetEffectCreateRatio)
        .staticFunction("intParse", &MatchConfig::intParse)
        .staticFunction("floatParse", &MatchConfig::floatParse)
        .staticFunction("boolParse", &MatchConfig::boolParse)
        // Read-only: the root confines the tuning files that scripts may name.
        .staticProperty("ResourceRoot", []() { return MatchConfig::ResourceRoot; })
            M3_SETTING(Cof_DropModel) M3_SETTING(Cof_SwapInMatching) M3_SETTING(Cof_EffectWithColor)
            M3_SETTING(Cof_MatchSquare) M3_SETTING(Cof_MustSolutionGameStart)
            M3_SETTING(Cof_MaxColorWhenComplete) M3_SETTING(Cof_NormalMatchWaitDrop)
            M3_SETTING(Cof_ColorEffectMatchCombineEnable) M3_SETTING(Cof_ColorEffectMatchForbidTargetBeMatch)
            M3_SETTING(Cof_ColorWithNormalEffectBreakWithTopEle) M3_SETTING(Cof_FenceMatchEnable)
            M3_SETTING(Cof_FenceBreakNormalRoundMatch) M3_SETTING(Cof_BlackCandyMatchMode)
            M3_SETTING(Cof_HoneyBearClearWhenComplete) M3_SETTING(Cof_IceBearCollectImmediately)
            M3_SETTING(Cof_JellyBombTriggerImmediately) M3_SETTING(Cof_MushroomCollectImmediately)
            M3_SETTING(Cof_SwapWithEmptyPosEnable) M3_SETTING(Cof_EggBroodImmediately)
            M3_SETTING(Cof_ObstacleControl) M3_SETTING(Cof_ChameleonType)
            M3_SETTING(Cof_VerticalMatchUnlockType) M3_SETTING(Cof_BombMatchHandleType)
            M3_SETTING(Cof_BombPropMatchHandleType) M3_SETTING(Cof_BombWithBombHandleType)
            M3_SETTING(Cof_ColorWithColorMatchModel) M3_SETTING(Cof_CrossMatchBreakEnable)
            M3_SETTING(Cof_NeedCombineProcess) M3_SETTING(Cof_EnhanceColourEffectRoundMatch)
            M3_SETTING(Cof_StepToEffectHorizontal) M3_SETTING(Cof_StepToEffectVertical)
            M3_SETTING(Cof_StepToEffectBomb) M3_SETTING(Cof_StepToEffectFish) M3_SETTING(Cof_TileWidth)
            M3_SETTING(Cof_TileHeight) M3_SETTING(Cof_ColumnNum) M3_SETTING(Cof_RowNum)
            M3_SETTING(Cof_SlantDropSpeed) M3_SETTING(Cof_SlantDropGapWithNeighbor)
            M3_SETTING(Cof_TransDropSpeedStart) M3_SETTING(Cof_VerticalDropSpeedStart)
            M3_SETTING(Cof_VerticalDropSpeedUp) M3_SETTING(Cof_VerticalDropMaxSpeed)
            M3_SETTING(Cof_CompleteMissionDefault) M3_SETTING(Cof_AutoMatchTimeGap)
            M3_SETTING(Cof_Time_StepToEffectOverWait) M3_SETTING(Cof_Time_DropOverDelay)
            M3_SETTING(Cof_Time_DelayIntoAllComplete) M3_SETTING(Cof_Time_HoneyAutoMatchDelay)
            M3_SETTING(Cof_SwapPiecesTime) M3_SETTING(Cof_SwapBackPiecesTime) M3_SETTING(Cof_ForceSwapTime)
            M3_SETTING(Cof_ShuffleWaitTime) M3_SETTING(Cof_UseItemShuffleWaitTime)
            M3_SETTING(Cof_RandomChangeToEffectWaitTime) M3_SETTING(Cof_PiecesMatchNeedTime)
            M3_SETTING(Cof_PiecesCombineTime) M3_SETTING(Cof_FishRoundWaitTime)
            M3_SETTING(Cof_FishRoundLockFillTime) M3_SETTING(Cof_FishFlyWaitTime)
            M3_SETTING(Cof_HorizontalMatchWaitTime_1) M3_SETTING(Cof_HorizontalMatchWaitTime_2)
            M3_SETTING(Cof_HorizontalMatchGapTime) M3_SETTING(Cof_VerticalMatchWaitTime_1)
            M3_SETTING(Cof_VerticalMatchWaitTime_2) M3_SETTING(Cof_VerticalMatchGapTime)
            M3_SETTING(Cof_BombMatchWaitTime_1) M3_SETTING(Cof_BombMatchWaitTime_2)
            M3_SETTING(Cof_BombMatchGapTime) M3_SETTING(Cof_BombPropMatchWaitTime_1)
            M3_SETTING(Cof_BombPropMatchWaitTime_2) M3_SETTING(Cof_BombPropMatchGapTime)
            M3_SETTING(Cof_LineWithLineWaitTime_1) M3_SETTING(Cof_BombWithLineCenterBombWaitTime)
            M3_SETTING(Cof_BombWithLineWaitTime_1) M3_SETTING(Cof_BombWithLineWaitTime_2)
            M3_SETTING(Cof_BombWithBombWaitTime_1) M3_SETTING(Cof_BombWithBombWaitTime_2)
            M3_SETTING(Cof_BombWithBombGapTime) M3_SETTING(Cof_FishWithLineWaitTime_1)
            M3_SETTING(Cof_FishWithFishWaitTime_1) M3_SETTING(Cof_FishWithBombWaitTime_1)
            M3_SETTING(Cof_FishWithFishFlyTime) M3_SETTING(Cof_EffectColorWithEffectEachWaitTime)
            M3_SETTING(Cof_EffectColorWithEffectWaitTime_1) M3_SETTING(Cof_EffectColorWithEffectWaitTime_2)
            M3_SETTING(Cof_ColorEffectMatchEachWaitTime) M3_SETTING(Cof_ColorEffectMatchWaitTime_1)
            M3_SETTING(Cof_ColorEffectMatchWaitTime_2) M3_SETTING(Cof_ColorWithColorMatchGapTime)
            M3_SETTING(Cof_ColorWithColorMatchWaitTime) M3_SETTING(Cof_ColorWithColorMatchTime)
            M3_SETTING(Cof_UsePropRandomMatchWaitTime) M3_SETTING(Cof_UsePropCrossMatchWaitTime)
            M3_SETTING(Cof_UsePropBombMatchWaitTime) M3_SETTING(Cof_UsePropSingleMatchWaitTime)
            M3_SETTING(Cof_UsePropHorMatchWaitTime) M3_SETTING(Cof_UsePropVerMatchWaitTime)
            M3_SETTING(Cof_ShowAllCompleteTime) M3_SETTING(Cof_StepToEffectGapTime)
            M3_SETTING(Cof_StepToEffectFlyTime) M3_SETTING(Cof_MoveLineTipsGapTime)
            M3_SETTING(Cof_FlyJumpWaitTime) M3_SETTING(Cof_Time_FlyBreakDown)
            M3_SETTING(Cof_TransBoardWaitTime) M3_SETTING(Cof_JellyCakeBombMatchWaitTime)
            M3_SETTING(Cof_JellyCakeBombMatchGapTime) M3_SETTING(Cof_MagicStoneMatchWaitTime)
            M3_SETTING(Cof_MagicStoneBombGapTime) M3_SETTING(Cof_MagicBoxWaitStrikeTime)
            M3_SETTING(Cof_MagicBoxHandleMatchTime) M3_SETTING(Cof_MagicBoxRecoverTime)
            M3_SETTING(Cof_BalloonCombineToStartTime) M3_SETTING(Cof_BalloonStartToBombTime)
            M3_SETTING(Cof_BalloonBombToEndTime) M3_SETTING(Cof_EggBroodWaitTime)
            M3_SETTING(Cof_RocketShellWaitLuanchTime) M3_SETTING(Cof_RocketShellRecoverTime)
            M3_SETTING(Cof_RocketGapTimeEachSpread) M3_SETTING(Cof_MatchTime_ItemIceCake)
            M3_SETTING(Cof_MatchTime_ItemSnowCake) M3_SETTING(Cof_MatchTime_ItemLamp)
            M3_SETTING(Cof_MatchTime_ItemChocolate) M3_SETTING(Cof_MatchTime_ItemColourStone)
            M3_SETTING(Cof_MatchTime_ItemIceBrick) M3_SETTING(Cof_MatchTime_ItemBlackCandy)
            M3_SETTING(Cof_MatchTime_ItemBlackCandyGap) M3_SETTING(Cof_MatchTime_ItemHardStone)
            M3_SETTING(Cof_MatchTime_ItemVine) M3_SETTING(Cof_MatchTime_ItemHoney)
            M3_SETTING(Cof_MatchTime_ItemFly) M3_SETTING(Cof_MatchTime_ItemMarshmallow_Lump)
            M3_SETTING(Cof_MatchTime_ItemMarshmallow_Net) M3_SETTING(Cof_MatchTime_ItemFence)
            M3_SETTING(Cof_MatchTime_ItemFruitDish) M3_SETTING(Cof_MatchTime_ItemMushroom)
            M3_SETTING(Cof_MatchTime_ItemIceBox) M3_SETTING(Cof_MatchTime_ItemBearBottomIce)
            M3_SETTING(Cof_MatchTime_ItemSafeBox) M3_SETTING(Cof_MatchTime_ItemCatNest)
            M3_SETTING(Cof_MatchTime_ItemCat) M3_SETTING(Cof_MatchTime_ItemMailBox)
            M3_SETTING(Cof_MatchTime_ItemCurtain) M3_SETTING(Cof_MatchTime_ItemPotion)
            M3_SETTING(Cof_MatchTime_ItemCollectionCreate) M3_SETTING(Cof_MatchTime_ItemDrill)
            M3_SETTING(Cof_MatchTime_ItemPoppingCandy) M3_SETTING(Cof_MatchTime_ItemCupHolder)
            M3_SETTING(Cof_MatchTime_ItemBowlingBox) M3_SETTING(Cof_MatchTime_ItemBowlingDoor)
            M3_SETTING(Cof_Time_CatHide) M3_SETTING(Cof_Time_CatAppear)
            M3_SETTING(Cof_Time_MailBox_DelayClose) M3_SETTING(Cof_MatchRecoverTime_Walnut)
            M3_SETTING(Cof_MatchRecoverTime_Egg) M3_SETTING(Cof_MatchRecoverTime_RocketShell)
            M3_SETTING(Cof_MatchRecoverTime_PoppingCandy) M3_SETTING(Cof_MatchRecoverTime_MagicStone)
            M3_SETTING(Cof_MatchRecoverTime_MagicBox) M3_SETTING(Cof_MatchRecoverTime_JellyCake)
            M3_SETTING(Cof_MatchRecoverTime_FruitDish) M3_SETTING(Cof_MatchRecoverTime_JellyBomb)
            M3_SETTING(Cof_Time_PiecesChangeColor) M3_SETTING(Cof_Time_ChocolateSpread)
            M3_SETTING(Cof_Time_ChocolateGrow) M3_SETTING(Cof_Time_MarshmallowSpread)
            M3_SETTING(Cof_Time_LampAutoUpgrade) M3_SETTING(Cof_Time_CollectionCreateFly)
            M3_SETTING(Cof_Time_DrillWaitStrike) M3_SETTING(Cof_Time_DrillStrikeInterval)
            M3_SETTING(Cof_Time_Skill_Failed) M3_SETTING(Cof_Time_Skill_VineCreate)
            M3_SETTING(Cof_Time_Skill_SnowCakeUpgrade) M3_SETTING(Cof_Time_Skill_IceBrickUpgrade)
            M3_SETTING(Cof_Time_Skill_ChocolateCreate) M3_SETTING(Cof_Time_Skill_ColourStoneCreate)
            M3_SETTING(Cof_Time_Skill_HoneyUpgrade) M3_SETTING(Cof_Time_Skill_MushroomUpgrade)
            M3_SETTING(Cof_Time_Skill_HardStoneUpgrade) M3_SETTING(Cof_Time_Skill_CollectionSwap)
            M3_SETTING(Cof_Time_Skill_StealPieces) M3_SETTING(Cof_Time_Skill_RepairFence)
            M3_SETTING(Cof_Time_Skill_FreezeEgg) M3_SETTING(Cof_Time_Skill_RestoreEgg)
            M3_SETTING(Cof_Time_Skill_LampUpgrade) M3_SETTING(Cof_Time_Skill_WipeOffJam)
            M3_SETTING(Cof_Time_Skill_CreateHorVerEffect) M3_SETTING(Cof_Time_Skill_CreateBombEffect)
            M3_SETTING(Cof_Time_Skill_CreateColorEffect) M3_SETTING(Cof_Time_Skill_CreateBombLineEffect)
            M3_SETTING(Cof_Time_Skill_CreateFishEffect) M3_SETTING(Cof_Time_Skill_DelayWaitGameOver)
            M3_SETTING(Cof_Score_ItemSnowCake) M3_SETTING(Cof_Score_ItemHardStone)
            M3_SETTING(Cof_Score_ItemLamp) M3_SETTING(Cof_Score_ItemVine) M3_SETTING(Cof_Score_ItemIceBrick)
            M3_SETTING(Cof_Score_ItemChocolate) M3_SETTING(Cof_Score_ItemFly) M3_SETTING(Cof_Score_ItemIceBox)
            M3_SETTING(Cof_Score_ItemIceCake) M3_SETTING(Cof_Score_ItemEgg)
            M3_SETTING(Cof_Score_ItemColourStone) M3_SETTING(Cof_Score_ItemBearBottomIce)
            M3_SETTING(Cof_Score_BearInHoney) M3_SETTING(Cof_Score_ItemJellyCake)
            M3_SETTING(Cof_Score_ItemMagicBox) M3_SETTING(Cof_Score_ItemMarshmallow)
            M3_SETTING(Cof_Score_ItemMailBox) M3_SETTING(Cof_Score_ItemSafeBox)
            M3_SETTING(Cof_Score_ItemPotion) M3_SETTING(Cof_Score_ItemCatNest) M3_SETTING(Cof_Score_ItemCat)
            M3_SETTING(Cof_Score_ItemCollectionCreate) M3_SETTING(Cof_Score_ItemCupHolder)
            M3_SETTING(Cof_Score_ItemBowling) M3_SETTING(Cof_ExcludePiecesType)
            M3_SETTING(Cof_Match_Bomb_Range) M3_SETTING(Cof_Match_BombWithBomb_Range)
            M3_SETTING(Cof_CompleteMissionDelayTimeInfo) M3_SETTING(Cof_StepToEffectWeight);
}

#undef M3_SETTING

// Base classes are registered ahead of the classes that name them in base<>: BlockBase first, then
// Pieces and ItemBase, then the three item kinds. Keep to that order when adding an element class.
// Only MatchVec2 and CoordinateInt get a constructor, so through these bindings scripts can build
// those two, while blocks, cells, chains and swaps have to come from the engine.
void RegisterBoardValues(platform::LuaState& lua) {
    // Lua names are case-sensitive, so v.x is the data member while v:X() calls the method. The
    // lambda for set pins the form that takes two floats, and it takes the vector by reference so
    // that the change lands in the object the script holds.
    platform::ClassBinder<MatchVec2>(lua, "MatchThree.MatchVec2")
        .constructor<float, float>()
        .property("x", &MatchVec2::x)
        .property("y", &MatchVec2::y)
        .method("X", &MatchVec2::X)
        .method("Y", &MatchVec2::Y)
        .method("set", [](MatchVec2& v, float x, float y) { v.set(x, y); })
        .method("add", &MatchVec2::add)
        .method("subtract", &MatchVec2::subtract)
        .method("negate", &MatchVec2::negate)
        .method("scale", &MatchVec2::scale)
        .method("distance", &MatchVec2::distance)
        .method("Equals", &MatchVec2::Equals);
    // The lambda for equal selects the form that compares with another CoordinateInt, so scripts
    // pass a coordinate object here and not separate numbers. Both sides are taken by const
    // reference and stay unchanged.
    platform::ClassBinder<CoordinateInt>(lua, "MatchThree.CoordinateInt")
        .constructor<int32_t, int32_t>()
        .property("column", &CoordinateInt::column)
        .property("row", &CoordinateInt::row)
        .method("equal", [](const CoordinateInt& c, const CoordinateInt& other) { return c.equal(other); });
    // Holds what every bound element shares: its place on the board and its block type. Pieces and
    // the item classes reach these properties through base<BlockBase>() and so do not bind them
    // again.
    platform::ClassBinder<BlockBase>(lua, "MatchThree.BlockBase")
        .property("Column", &BlockBase::Column)
        .property("Row", &BlockBase::Row)
        .property("BlockType", &BlockBase::BlockType);
    // The getter casts the stored member to the PiecesType enum and the setter takes the same
    // enum, so scripts see one type in both directions however the member is stored.
    platform::ClassBinder<Pieces>(lua, "MatchThree.Pieces")
        .base<BlockBase>()
        .property("PiecesType", [](const Pieces& p) { return static_cast<PiecesType>(p.PiecesType); },
                  [](Pieces& p, PiecesType type) { p.PiecesType = type; })
        .method("getEffectType", &Pieces::getEffectType);
    // ElementType and ItemLevel are methods, so scripts call item:ElementType() and do not read a
    // field. The const reference in each lambda limits it to the reading form, and no setter is
    // bound for either.
    platform::ClassBinder<ItemBase>(lua, "MatchThree.ItemBase")
        .base<BlockBase>()
        .method("ElementType", [](const ItemBase& item) { return item.ElementType(); })
        .method("ItemLevel", [](const ItemBase& item) { return item.ItemLevel(); });
    // Each item kind lists BlockBase as well as ItemBase, although ItemBase already names
    // BlockBase; follow the same pattern for a new kind. The item kinds add no members of their
    // own. ItemTransBoard and ItemCupHolder are the element types that getTransBoardList and
    // getAllCupHolders return from the director.
    platform::ClassBinder<ItemTransBoard>(lua, "MatchThree.ItemTransBoard").base<BlockBase>().base<ItemBase>();
    platform::ClassBinder<ItemBlackCandy>(lua, "MatchThree.ItemBlackCandy").base<BlockBase>().base<ItemBase>();
    platform::ClassBinder<ItemCupHolder>(lua, "MatchThree.ItemCupHolder").base<BlockBase>().base<ItemBase>();
    // The three order getters are wrapped in lambdas that take the cell by const reference, which
    // selects the const form of each. A script can therefore look up what lies in a cell, but
    // these bindings offer no call to put an element in or take one out.
    platform::ClassBinder<MatchItem>(lua, "MatchThree.MatchItem")
        .method("getBottomOrderItem", [](const MatchItem& cell) { return cell.getBottomOrderItem(); })
        .method("getPiecesOrderItem", [](const MatchItem& cell) { return cell.getPiecesOrderItem(); })
        .method("getTopOrderItem", [](const MatchItem& cell) { return cell.getTopOrderItem(); })
        .method("getFixedTypeItem", &MatchItem::getFixedTypeItem)
        .method("isHaveFixedItem", &MatchItem::isHaveFixedItem);
    // getPiecesPosList is called on a const chain and the lambda's deduced return type is a value,
    // so a script works on its own copy of the result and cannot reorder or shorten the chain's
    // list.
    platform::ClassBinder<MatchChain>(lua, "MatchThree.MatchChain")
        .property("ChainType", &MatchChain::ChainType)
        .property("ChainPiecesType", &MatchChain::ChainPiecesType)
        .property("CreateEffectType", &MatchChain::CreateEffectType)
        .method("getPiecesPosList", [](const MatchChain& chain) { return chain.getPiecesPosList(); });
    // No constructor is bound, so a script cannot make a swap from nothing. It can pass one it was
    // given back to the director's getMatchChainOfSwap, which takes it by non-const reference and
    // so may change it.
    platform::ClassBinder<MatchSwap>(lua, "MatchThree.MatchSwap")
        .property("PiecesA", &MatchSwap::PiecesA)
        .property("PiecesB", &MatchSwap::PiecesB)
        .property("posA", &MatchSwap::posA)
        .property("posB", &MatchSwap::posB)
        .property("clickMatch", &MatchSwap::clickMatch);
}

// The class-wide operations of the battle state: board size, match zone, the two random streams.
// The board size and zone bounds are read-only: the engine indexes its grids by them.
void RegisterMatchDataPool(platform::LuaState& lua) {
    // Two kinds of binding are mixed here on purpose. The staticProperty entries have a getter
    // that returns a copy and no setter, while S_TotalColor is the one staticField, whose auto&
    // getter gives access to the engine's own variable. Use staticProperty for anything the grids
    // depend on. performSwap takes both coordinates by non-const reference, so it needs
    // CoordinateInt objects, not plain numbers.
    platform::ClassBinder<MatchDataPool>(lua, "MatchThree.MatchDataPool")
        .staticProperty("TotalNumColumns", [] { return MatchDataPool::TotalNumColumns; })
        .staticProperty("TotalNumRows", [] { return MatchDataPool::TotalNumRows; })
        .staticProperty("S_StartColumn", [] { return MatchDataPool::S_StartColumn; })
        .staticProperty("S_EndColumn", [] { return MatchDataPool::S_EndColumn; })
        .staticProperty("S_StartRow", [] { return MatchDataPool::S_StartRow; })
        .staticProperty("S_EndRow", [] { return MatchDataPool::S_EndRow; })
        .staticProperty("MZ_StartColumn", [] { return MatchDataPool::MZ_StartColumn; })
        .staticProperty("MZ_EndColumn", [] { return MatchDataPool::MZ_EndColumn; })
        .staticProperty("MZ_StartRow", [] { return MatchDataPool::MZ_StartRow; })
        .staticProperty("MZ_EndRow", [] { return MatchDataPool::MZ_EndRow; })
        .staticField("S_TotalColor", []() -> auto& { return MatchDataPool::S_TotalColor; })
        .staticFunction("checkTwoPosAdjacent", [](int32_t columnA, int32_t rowA, int32_t columnB, int32_t rowB) {
            // The four numbers are two positions, each as column then row: (2, 3, 2, 4) compares
            // column 2, row 3 with column 2, row 4. Naming the parameters in a lambda also settles
            // which overload is bound.
            return MatchDataPool::checkTwoPosAdjacent(columnA, rowA, columnB, rowB);
        })
        .staticFunction("performSwap", [](CoordinateInt& a, CoordinateInt& b) { MatchDataPool::performSwap(a, b); })
        .staticFunction("Random", &MatchDataPool::Random)
        .staticFunction("RandomInt", &MatchDataPool::RandomInt)
        .staticFunction("Random_Ai", &MatchDataPool::Random_Ai)
        .staticFunction("RandomInt_Ai", &MatchDataPool::RandomInt_Ai)
        .staticFunction("getFixedSeed", &MatchDataPool::getFixedSeed)
        .staticFunction("setFixedSeed", &MatchDataPool::setFixedSeed)
        .staticFunction("getEncodeColumnRow", &MatchDataPool::getEncodeColumnRow)
        .staticFunction("getDecodeColumnRow", &MatchDataPool::getDecodeColumnRow)
        .staticFunction("getEncodePiecesType", &MatchDataPool::getEncodePiecesType)
        .staticFunction("getDirectionWithTwoPos", &MatchDataPool::getDirectionWithTwoPos)
        .staticFunction("isContainCoordinate",
                        [](const std::vector<CoordinateInt>& list, int32_t column, int32_t row) {
                            // The position comes as separate column and row numbers, so a script
                            // need not build a CoordinateInt just to search. The list is only
                            // read.
                            return MatchDataPool::isContainCoordinate(list, column, row);
                        })
        .staticFunction("getPiecesTypeOfCollectMissionType", &MatchDataPool::getPiecesTypeOfCollectMissionType)
        .staticFunction("getCollectMissionTypeOfPiecesType", &MatchDataPool::getCollectMissionTypeOfPiecesType);
}

// The controls the director hands out; scripts only pass them back or test them for nil.
void RegisterEngineControls(platform::LuaState& lua) {
    // These classes are registered without constructor, property or method, so a script can hold a
    // control but do nothing with it directly. There are thirteen, matching the thirteen control
    // accessors bound in RegisterGameDirector. Keep the two lists in step: a new accessor should
    // have its control class registered here.
    platform::ClassBinder<MatchControl>(lua, "MatchThree.MatchControl");
    platform::ClassBinder<ItemFenceControl>(lua, "MatchThree.ItemFenceControl");
    platform::ClassBinder<ScoreControl>(lua, "MatchThree.ScoreControl");
    platform::ClassBinder<MissionControl>(lua, "MatchThree.MissionControl");
    platform::ClassBinder<TimeControl>(lua, "MatchThree.TimeControl");
    platform::ClassBinder<JellyBombControl>(lua, "MatchThree.JellyBombControl");
    platform::ClassBinder<MailBoxControl>(lua, "MatchThree.MailBoxControl");
    platform::ClassBinder<JellyCakeControl>(lua, "MatchThree.JellyCakeControl");
    platform::ClassBinder<SwapTipsControl>(lua, "MatchThree.SwapTipsControl");
    platform::ClassBinder<CustomMarkControl>(lua, "MatchThree.CustomMarkControl");
    platform::ClassBinder<TaskControl>(lua, "MatchThree.TaskControl");
    platform::ClassBinder<TileControl>(lua, "MatchThree.TileControl");
    platform::ClassBinder<DrillControl>(lua, "MatchThree.DrillControl");
}

// Every public operation of the director is reachable from scripts. Out-parameters become
// results; the two increaseSkill forms are told apart by the skill type (100 and above create
// specials, charged by collected pieces of the given type).
void RegisterGameDirector(platform::LuaState& lua) {
    using D = GameDirector;
    // stillThere compares a director handle with the pointer getInstanceIfExists returns at that
    // moment, so a handle that a script kept from before no longer matches once there is no
    // director or it lives elsewhere. MatchState has the same name for reading and writing in C++,
    // so two lambdas pick the overloads and present them to scripts as one property.
    platform::ClassBinder<GameDirector>(lua, "MatchThree.GameDirector")
        .stillThere([](const GameDirector* director) { return GameDirector::getInstanceIfExists() == director; })
        .staticFunction("getInstance", &D::getInstance)
        .staticFunction("getInstanceIfExists", &D::getInstanceIfExists)
        .property("MatchState", [](const D& d) { return d.MatchState(); }, [](D& d, GameState state) { d.MatchState(state); })
        // life cycle, level and state
        .method("loadLevelData", &D::loadLevelData)
        .method("gameStart", &D::gameStart)
        .method("matchGameLoop", &D::matchGameLoop)
        .method("exitGame", &D::exitGame)
        .method("intoDelayToNextState", &D::intoDelayToNextState)
        .method("setCurrentStateTime", &D::setCurrentStateTime)
        .method("increaseCurrentStateTime", &D::increaseCurrentStateTime)
        .method("increaseAllCompleteTime", &D::increaseAllCompleteTime)
        .method("setChessBoardSeed", &D::setChessBoardSeed)
        .method("setMoveAiSeed", &D::setMoveAiSeed)
        .method("setMsgDispatchLimit", &D::setMsgDispatchLimit)
        .method("loadElementTypeWithData",
                [](const D& d, const std::string& text, OrderedMap<MyElement, int32_t> elementTypeList) {
                    // elementTypeList is taken by value, so the engine fills a copy made from the
                    // script's list. The script's own table does not change; it must use the
                    // returned list, which comes back as {key, value} pairs in map order.
                    d.loadElementTypeWithData(text, elementTypeList);
                    return elementTypeList;
                })
        .method("loadMissionWithData", &D::loadMissionWithData)
        .method("getCenterPos", &D::getCenterPos)
        .method("createControlWithExistedElement", &D::createControlWithExistedElement)
        .method("createControlWithElement", &D::createControlWithElement)
        .method("increaseSkill",
                [](D& d, SkillTypeEnum skillType, int32_t first, int32_t second, const std::vector<std::string>& paramList) {
                    // Both forms take numbers from Lua, so the overload cannot be chosen by
                    // argument type and the skill type decides. For skill type 100, first = 3 and
                    // second = 10 mean piece type 3 and the number 10; for a type below 100 both
                    // are passed on as plain integers. The test is an ordering, so a new skill
                    // that creates specials must be numbered from SkillType_Create_HorVerEffect
                    // upwards, and any other skill below it.
                    if (skillType >= SkillType_Create_HorVerEffect)
                        d.increaseSkill(skillType, static_cast<PiecesType>(first), second, paramList);
                    else
                        d.increaseSkill(skillType, first, second, paramList);
                })
        .method("setCustomMarkInfo", &D::setCustomMarkInfo)
        .method("setSwapEnableInMatching", &D::setSwapEnableInMatching)
        // player actions
        .method("isCurrrentSwapPiecesEnable", &D::isCurrrentSwapPiecesEnable)
        .method("trySwapPieces", &D::trySwapPieces)
        .method("useForceSwapItem", &D::useForceSwapItem)
        .method("tryClickEffectPiecesMatch", &D::tryClickEffectPiecesMatch)
        .method("operatePiecesStrikeMatch", &D::operatePiecesStrikeMatch)
        .method("operateWithAI", &D::operateWithAI)
        .method("useShuffleItem", &D::useShuffleItem)
        .method("useHammerItem", &D::useHammerItem)
        .method("useCrossMatchItem", &D::useCrossMatchItem)
        .method("useBombPropAtColumnRow", &D::useBombPropAtColumnRow)
        .method("useHorPropAtRow", &D::useHorPropAtRow)
        .method("useVerPropAtColumn", &D::useVerPropAtColumn)
        .method("useRandomMatchProp", &D::useRandomMatchProp)
        .method("checkUseHammerEnable", &D::checkUseHammerEnable)
        .method("checkUseCrossMatchEnable", &D::checkUseCrossMatchEnable)
        .method("checkBombPropEnableAtColumnRow", &D::checkBombPropEnableAtColumnRow)
        .method("checkUseHorPropEnableAtRow", &D::checkUseHorPropEnableAtRow)
        .method("checkUseVerPropEnableAtColumn", &D::checkUseVerPropEnableAtColumn)
        .method("checkHammerItemMatchPieces", &D::checkHammerItemMatchPieces)
        .method("getCouldChangeToEffectPiecesCount", &D::getCouldChangeToEffectPiecesCount)
        .method("randomChangeToEffectPieces",
                [](D& d, D::EffectCountList tempList, const std::vector<CoordinateInt>& disableList) {
                    // tempList is a by-value copy, so whatever the engine does to it stays out of
                    // the script's table. Only the call's result goes back. disableList is passed
                    // as const and is not changed.
                    return d.randomChangeToEffectPieces(tempList, disableList);
                })
        .method("fixedPosChangeToEffectPieces", &D::fixedPosChangeToEffectPieces)
        .method("useDoubleFishProp", &D::useDoubleFishProp)
        .method("useProfitItem", &D::useProfitItem)
        // continue after a loss, level values changed by scripts
        .method("checkHaveRebornCondition", &D::checkHaveRebornCondition)
        .method("reborn", &D::reborn)
        .method("increaseStepToContinue", &D::increaseStepToContinue)
        .method("increaseTimeToContinue", &D::increaseTimeToContinue)
        .method("increaseStep", &D::increaseStep)
        .method("increaseTime", &D::increaseTime)
        .method("resetStepLimit", &D::resetStepLimit)
        .method("resetStarScore", &D::resetStarScore)
        .method("checkCompleteButOneStarScore", &D::checkCompleteButOneStarScore)
        .method("setStepFixedChangeToFly", &D::setStepFixedChangeToFly)
        .method("setStepFixedChangeToLine", &D::setStepFixedChangeToLine)
        .method("setStepChangeFirstPiecesType", &D::setStepChangeFirstPiecesType)
        .method("increasePosNeverBeFishTarget", &D::increasePosNeverBeFishTarget)
        // queries for drawing and hints
        .method("isValidColumnRow", &D::isValidColumnRow)
        .method("isMatchZoneColumnRow", &D::isMatchZoneColumnRow)
        .method("tilesExistAtColumnRow", &D::tilesExistAtColumnRow)
        .method("piecesAtColumnRow", &D::piecesAtColumnRow)
        .method("itemsAtColumnRow", &D::itemsAtColumnRow)
        .method("pointForColumnRow", &D::pointForColumnRow)
        .method("getPiecesWithID", &D::getPiecesWithID)
        .method("getFixedElement", &D::getFixedElement)
        .method("isExistFixedElement", &D::isExistFixedElement)
        .method("isExistFixedElementWholeChessboard", &D::isExistFixedElementWholeChessboard)
        .method("getTopOrderElementTypeAtColumnRow", &D::getTopOrderElementTypeAtColumnRow)
        .method("getClickRespondItemAtColumnRow", &D::getClickRespondItemAtColumnRow)
        .method("getClickRespondPiecesAtColumnRow", &D::getClickRespondPiecesAtColumnRow)
        .method("getMoveDiretionAtTile", &D::getMoveDiretionAtTile)
        .method("getTransBoardList",
                [](const D& d) {
                    // The engine call writes into a vector supplied by its caller, which Lua has
                    // no counterpart for, so a local one is filled and returned. With no boards
                    // the script gets an empty list, so it can loop over the result without a nil
                    // test. The shared_ptr elements refer to the live boards, not to copies of
                    // them.
                    std::vector<std::shared_ptr<ItemTransBoard>> boards;
                    d.getTransBoardList(boards);
                    return boards;
                })
        .method("isExistSwapEnablePieces", &D::isExistSwapEnablePieces)
        .method("checkPiecesCouldSwap", &D::checkPiecesCouldSwap)
        .method("isPiecesCouldDoubleClickMatch", &D::isPiecesCouldDoubleClickMatch)
        .method("isMoveWithMultiDirection", &D::isMoveWithMultiDirection)
        .method("startMoveLineTips", &D::startMoveLineTips)
        .method("getSwapMatchInfoMsg", &D::getSwapMatchInfoMsg)
        .method("findPosToCompleteMission", &D::findPosToCompleteMission)
        .method("randomSwapOnce", &D::randomSwapOnce)
        .method("randomSwapOnceAI", &D::randomSwapOnceAI)
        .method("fixedMatchSwap", &D::fixedMatchSwap)
        .method("getMatchChainOfSwap", [](D& d, MatchSwap& swap) { return d.getMatchChainOfSwap(swap); })
        .method("getAllSwapEnableData", [](D& d) { return d.getAllSwapEnableData(); })
        .method("getTwinBlackCandyList", &D::getTwinBlackCandyList)
        .method("getAllCupHolders",
                [](const D& d) -> std::optional<OrderedMap<int32_t, std::vector<std::shared_ptr<ItemCupHolder>>>> {
                    // A null pointer becomes an empty optional, which keeps "no table at all"
                    // apart from a table without entries. Otherwise the map is copied, while its
                    // shared_ptr elements still refer to the same holders. A map with key 7 and
                    // holders a and b reaches the script as {{7, {a, b}}}. The return type is
                    // written out because the two return statements have different types, which a
                    // lambda cannot deduce by itself.
                    if (const auto* holders = d.getAllCupHolders()) return *holders;
                    return std::nullopt;
                })
        .method("isOverSizeChessboard", &D::isOverSizeChessboard)
        .method("getOverSizeChessboardFocusData", [](const D& d) { return d.getOverSizeChessboardFocusData(); })
        .method("getCurChessboardTileCount", &D::getCurChessboardTileCount)
        // level values
        .method("getMissionLimitType", &D::getMissionLimitType)
        .method("getRemainStep", &D::getRemainStep)
        .method("getStepLimit", &D::getStepLimit)
        .method("getMoveStep", &D::getMoveStep)
        .method("getRemainTime", &D::getRemainTime)
        .method("getTimeLimit", &D::getTimeLimit)
        .method("getCurrentScore", &D::getCurrentScore)
        .method("getOneStarScore", &D::getOneStarScore)
        .method("getTwoStarScore", &D::getTwoStarScore)
        .method("getThreeStarScore", &D::getThreeStarScore)
        .method("getMissionTarget", &D::getMissionTarget)
        .method("getMissionProgress", &D::getMissionProgress)
        .method("checkAllMissionComplete", &D::checkAllMissionComplete)
        .method("getSkillID", &D::getSkillID)
        .method("getSkillCollectPiecesType", &D::getSkillCollectPiecesType)
        .method("getSkillCollectPiecesCount", &D::getSkillCollectPiecesCount)
        .method("getSkillPiecesCollectedCount", &D::getSkillPiecesCollectedCount)
        // control accessors
        .method("getMatchControl", &D::getMatchControl)
        .method("getItemFenceControl", &D::getItemFenceControl)
        .method("getScoreControl", &D::getScoreControl)
        .method("getMissionControl", &D::getMissionControl)
        .method("getTimeControl", &D::getTimeControl)
        .method("getJellyBombControl", &D::getJellyBombControl)
        .method("getMailBoxControl", &D::getMailBoxControl)
        .method("getJellyCakeControl", &D::getJellyCakeControl)
        .method("getSwapTipsControl", &D::getSwapTipsControl)
        .method("getCustomMarkControl", &D::getCustomMarkControl)
        .method("getTaskControl", &D::getTaskControl)
        .method("getTileControl", &D::getTileControl)
        .method("getDrillControl", &D::getDrillControl)
        // called by views and controls
        .method("completeCurtainDestroy", &D::completeCurtainDestroy)
        .method("drillStartStrike", &D::drillStartStrike)
        .method("updatePiecesMoveComplete", &D::updatePiecesMoveComplete)
        .method("completeMatchCollectPiecesWithChain", &D::completeMatchCollectPiecesWithChain)
        .method("completeMatchCollectPieces", &D::completeMatchCollectPieces)
        .method("addMissionTargetNum", &D::addMissionTargetNum)
        .method("triggerAfterHandleComplete", &D::triggerAfterHandleComplete)
        .method("checkHandleElementWhenCompleteMissionOrBeforeChangeFocus",
                &D::checkHandleElementWhenCompleteMissionOrBeforeChangeFocus);
}

}  // namespace

// Works on the one environment it is given and remembers nothing, so it has to run again for each
// new environment. The enumerations are not registered here; RegisterAppBindings adds them in the
// step before this one.
void RegisterEngineBindings(platform::LuaState& lua) {
    RegisterMatchConfig(lua);
    RegisterBoardValues(lua);
    RegisterMatchDataPool(lua);
    RegisterEngineControls(lua);
    // Comes last because the director's signatures mention the coordinates, items, swaps and
    // controls registered by the steps above. A new class that the director returns or accepts
    // belongs in one of those steps.
    RegisterGameDirector(lua);
}
