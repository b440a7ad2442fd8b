/*
 * Decides which sound clips a battle loads and plays them by id. Two constant tables drive the
 * choice: one is taken whole, the other holds rows that apply when the level contains one of their
 * element kinds. PreloadList walks them in that order and returns plain id and name pairs, loading
 * nothing itself. Play goes straight to the audio manager and does not consult the tables, so a
 * new clip has to be entered here to be part of the preload.
 */
#include "battle/view/BattleSounds.h"

#include <initializer_list>

#include "app/audio/AudioManager.h"
#include "app/root/GameApp.h"

using namespace MatchThree;

namespace {

// The id is what Play is given later; the name identifies the clip to load.
struct Entry {
    int32_t id;
    const char* name;
};

// The id of sfx_bomb in the table below, the one clip that PreloadList marks dontrelease.
constexpr int32_t kNeverReleased = 20;

constexpr Entry kAlways[] = {
    {22, "sfx_combine_eff_qizi"}, {23, "sfx_fish_1"}, {117, "sfx_fish_bomb"}, {20, "sfx_bomb"},
    {21, "sfx_bomb_and_missile"}, {24, "sfx_gem_1"}, {25, "sfx_gem_2"}, {26, "sfx_gem_3"},
    {27, "sfx_gem_4"}, {28, "sfx_gem_5"}, {29, "sfx_gem_6"}, {30, "sfx_gem_7"},
    {31, "sfx_gem_8"}, {32, "sfx_gem_drop"}, {33, "sfx_missile"}, {34, "sfx_missile_and_missile"},
    {42, "sfx_allclear_and_allclear"}, {43, "sfx_bomb_and_bomb"}, {44, "sfx_fish_and_fish"},
    {45, "sfx_goal_complete"}, {46, "sfx_prop_slingshot"}, {47, "sfx_steps_add"},
    {118, "sfx_quanxiao_target_bomb"}, {35, "sfx_allclear_1"}, {36, "sfx_allclear_2"},
    {37, "sfx_level_fail"}, {39, "sfx_shuffling"}, {40, "sfx_swappieces"}, {119, "sfx_swap"},
    {120, "sfx_prop_slingshotappear"}, {57, "sfx_bigbomb"}, {64, "sfx_hammer"}, {77, "sfx_combine_hint"},
    {79, "sfx_gold_fly"}, {88, "sfx_elimate1"}, {89, "sfx_elimate2"}, {103, "sfx_step_to_eff"},
    {104, "sfx_prop_before_level"},
};

// The lists only point at their elements. Brace-initialising the namespace-scope array keeps those
// elements alive as long as the table; filling a row through a constructor or a later assignment
// would leave dangling lists.
struct KindRow {
    std::initializer_list<MyElement> kinds;  // any of them present
    std::initializer_list<Entry> clips;
};

// An id may stand in more than one row: 87 belongs to both Ele_CollectA and Ele_Coin, 66 to both
// Ele_IceBrick and Ele_CatNest.
const KindRow kByKind[] = {
    {{Ele_Vine}, {{86, "sfx_vine_clear"}}},
    {{Ele_Egg}, {{101, "sfx_egg_liquid_down"}, {102, "sfx_egg_liquid_out"}, {125, "sfx_egg_eliminate"}}},
    {{Ele_Mushroom}, {{69, "sfx_mushroom_all"}, {70, "sfx_mushroom_overturn"}}},
    {{Ele_JellyCake}, {{67, "sfx_jellycake_all"}, {68, "sfx_jellycake_one"}}},
    {{Ele_Chocolate, Ele_ChocMachine, Ele_WhiteChoc}, {{74, "sfx_chocolate_clear"}, {75, "sfx_chocolate_grow"}}},
    {{Ele_ColourStone}, {{76, "sfx_colorstone_clear"}}},
    {{Ele_Fence}, {{63, "sfx_fence"}}},
    {{Ele_Honey, Ele_BearInHoney}, {{65, "sfx_honey"}}},
    {{Ele_Gift}, {{78, "sfx_giftbox_clear"}}},
    {{Ele_HardStone}, {{80, "sfx_hardstone_clear"}}},
    {{Ele_IceBrick}, {{66, "sfx_icebrick"}}},
    {{Ele_Ice}, {{38, "sfx_icecake"}}},
    {{Ele_Jam}, {{81, "sfx_jam_grow"}}},
    {{Ele_Snow}, {{84, "sfx_snow_clear"}}},
    {{Ele_Waltnut}, {{71, "sfx_walnut"}}},
    {{Ele_Liquorice}, {{83, "sfx_obstacle_clear"}}},
    {{Ele_CollectA}, {{87, "sfx_collection"}}},
    {{Ele_Marshmallow_Lump, Ele_Marshmallow_Net}, {{92, "sfx_zhizhuwang_clear"}, {93, "sfx_zhizhuwang_grow"}}},
    {{Ele_BearBottomIce}, {{41, "sfx_icebear"}}},
    {{Ele_FruitDish}, {{90, "sfx_fruitdish_clear"}}},
    {{Ele_IceBox}, {{389, "sfx_icebox_1"}, {390, "sfx_icebox_2"}}},
    {{Ele_CatNest}, {{392, "sfx_catnest_clear"}, {391, "sfx_cat_appear"}, {66, "sfx_icebrick"}}},
    {{Ele_PoppingCandy}, {{393, "sfx_poppingcandy_clear"}}},
    {{Ele_MailBox}, {{399, "sfx_mailbox_letter"}}},
    {{Ele_Shell}, {{404, "sfx_shell_clear"}, {402, "sfx_shell_unlock"}, {403, "sfx_shell_open"}}},
    {{Ele_SafeBox}, {{405, "sfx_safebox_1"}, {406, "sfx_safebox_2"}, {407, "sfx_safebox_3_4"}, {408, "sfx_safebox_5"}}},
    {{Ele_Curtain},
     {{411, "sfx_curtain_collect_target"}, {412, "sfx_curtain_bomb_boom"}, {413, "sfx_curtain_close"}, {414, "sfx_curtain_clear"}}},
    {{Ele_Potion}, {{415, "sfx_potion_bottle"}, {416, "sfx_potion_clear"}}},
    {{Ele_CollectionCreator},
     {{417, "sfx_collectioncreator_1"}, {418, "sfx_collectioncreator_2"}, {419, "sfx_collectioncreator_3"},
      {420, "sfx_collectioncreator_clear"}}},
    {{Ele_Coin}, {{87, "sfx_collection"}}},
    {{Ele_Drill}, {{422, "sfx_drill_collect"}, {421, "sfx_drill_move"}}},
    {{Ele_WoodBox}, {{436, "sfx_woodbox_clear"}}},
    {{Ele_Bowling}, {{437, "sfx_bowling_box_close"}, {438, "sfx_bowling_box_open"}, {439, "sfx_bowling_collect"}}},
};

}  // namespace

// The order is that of the tables, not of the level's elements. A level with only Ele_Egg gets the
// whole fixed list followed by 101, 102 and 125. Nothing removes duplicates, so a level with both
// Ele_CollectA and Ele_Coin lists clip 87 twice.
std::vector<BattleSounds::Clip> BattleSounds::PreloadList(const OrderedMap<MyElement, int32_t>& levelElements) {
    std::vector<Clip> clips;
    for (const auto& [id, name] : kAlways) clips.push_back({id, name, id == kNeverReleased});
    for (const auto& row : kByKind) {
        // One kind is enough, and the row is added once however many of its kinds are present:
        // chocolate together with a chocolate machine still gives a single 74 and 75.
        bool present = false;
        for (MyElement kind : row.kinds) present = present || levelElements.contains(kind);
        if (!present) continue;
        for (const auto& [id, name] : row.clips) clips.push_back({id, name, false});
    }
    return clips;
}

void BattleSounds::Play(int32_t id, float delay) {
    // Without an audio manager the call does nothing. The -1 stands for the current effect volume,
    // and false means no looping.
    if (AudioManager* audio = GameApp::App().AudioMgr()) audio->PlaySFX(id, delay, -1.0f, false);
}
