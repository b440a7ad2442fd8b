/*
 * Turns a numeric pool key into the asset name stored for it. The names sit in one constant table
 * whose position is the key, so PoolAssetName is a checked array read with no search and no state.
 * Null stands for two cases alike: a key outside the table, and a key inside it that has no asset.
 * Callers therefore test the result before using it as a string.
 */
#include "battle/view/pool/PoolKeys.h"

#include <array>

namespace {

// The position of a name is its key, and the number behind each line repeats that position. A name
// inserted or removed in the middle would shift the ones after it to other keys, so a key without
// an asset, such as 16 or 35, keeps its place as nullptr. The size is written out: a 114th entry
// does not compile until it is raised, while a missing last entry would silently become nullptr.
constexpr std::array<const char*, 113> kAssets = {
    nullptr,  // 0
    "eff_bomb_small",  // 1
    "eff_bomb_big",  // 2
    "eff_element_chocolate",  // 3
    "eff_element_fence",  // 4
    "eff_element_fengmi",  // 5
    "eff_element_giftbox_blue",  // 6
    "eff_element_giftbox_green",  // 7
    "eff_element_giftbox_orange",  // 8
    "eff_element_giftbox_purple",  // 9
    "eff_element_giftbox_red",  // 10
    "eff_element_giftbox_yellow",  // 11
    "eff_element_hardrock",  // 12
    "eff_element_icebrick_low",  // 13
    "eff_element_icebrick_top",  // 14
    "eff_element_icecake",  // 15
    nullptr,  // 16
    "eff_element_snow_low",  // 17
    "eff_element_snow_middle",  // 18
    "eff_element_snow_top",  // 19
    "eff_ice_2",  // 20
    "eff_element_whitechocolate",  // 21
    "eff_element_walnut",  // 22
    "eff_fly_partical",  // 23
    "eff_element_obstacle_gear_lv1",  // 24
    "eff_element_obstacle_gear_lv2",  // 25
    "eff_element_obstacle_gear_lv3",  // 26
    "eff_qizi_blue",  // 27
    "eff_qizi_green",  // 28
    "eff_qizi_orange",  // 29
    "eff_qizi_purple",  // 30
    "eff_qizi_red",  // 31
    "eff_qizi_yellow",  // 32
    "eff_qizi_light",  // 33
    "eff_qizi_point",  // 34
    nullptr,  // 35
    "eff_element_jellycake",  // 36
    "eff_fish_bomb",  // 37
    "eff_quanxiao_target_linked",  // 38
    "eff_white_choc_grow",  // 39
    "step_bomb",  // 40
    "swap_effqizi",  // 41
    "eff_door_in",  // 42
    "eff_door_out",  // 43
    "eff_quanxiao_qiu_boom",  // 44
    "eff_quanxiao_target_bomb",  // 45
    "fx_element_egg_close_over",  // 46
    "fx_element_egg_d_over",  // 47
    "fx_element_egg_ready",  // 48
    "fx_element_egg_bullet",  // 49
    "fx_egg_bomb",  // 50
    "step_to_eff",  // 51
    "eff_throw_box",  // 52
    "fx_trail_Icon",  // 53
    "fx_collect_golw",  // 54
    "eff_coin_feedback",  // 55
    "eff_icebox",  // 56
    "eff_dropwater",  // 57
    nullptr,  // 58
    "element_sprite",  // 59
    "fx_rocketfly",  // 60
    "eff_break2",  // 61
    "eff_element_lamp_change",  // 62
    "fruitdish",  // 63
    "eff_element_mushroom",  // 64
    "element_cupholder",  // 65
    nullptr,  // 66
    "eff_fly_frame",  // 67
    "eff_fly_comprose",  // 68
    nullptr,  // 69
    "eff_quanxiao_qiu",  // 70
    "eff_quanxiao_bullet",  // 71
    "eff_quanxiao_quanxiao_qiu",  // 72
    nullptr,  // 73
    "eff_element_piecescoin",  // 74
    "eff_element_penguin",  // 75
    "eff_move_hint",  // 76
    "eff_effqizi_composed",  // 77
    "eff_exit",  // 78
    "eff_throw",  // 79
    "coin_fly",  // 80
    "direction",  // 81
    "eff_element_jam",  // 82
    "eff_flytip",  // 83
    "eff_hardrock_shake",  // 84
    "eff_element_cat_collect",  // 85
    "eff_element_poppingcandy_collect",  // 86
    "eff_element_mailbox_collect",  // 87
    "eff_element_shell_collect",  // 88
    nullptr,  // 89
    "element_zhizhuwang",  // 90
    nullptr,  // 91
    "eff_choc_spread",  // 92
    "eff_choc_appear",  // 93
    "eff_white_choc_spread",  // 94
    "eff_white_choc_appear",  // 95
    "eff_element_egg",  // 96
    "eff_element_chocolate_machine",  // 97
    "eff_element_catnest",  // 98
    "eff_element_blackcandy",  // 99
    "eff_element_poppingcandy",  // 100
    "eff_element_mailbox",  // 101
    "eff_element_shell",  // 102
    "eff_element_safebox",  // 103
    "element_curtain",  // 104
    "element_vine",  // 105
    "element_potion",  // 106
    "element_collectioncreator",  // 107
    "element_drill",  // 108
    "element_colorstone",  // 109
    "element_jellycake",  // 110
    "element_bowling",  // 111
    nullptr,  // 112
};

}  // namespace

// The range test runs before the read, so a bad key never indexes the array. Key 57 gives
// "eff_dropwater"; -1 and 113 fail the test and give nullptr; 112 passes it and still gives
// nullptr, because its entry is empty. The strings are literals, so the returned pointer stays
// valid for the whole run and must not be freed.
const char* PoolAssetName(int32_t key) {
    return key >= 0 && key < static_cast<int32_t>(kAssets.size()) ? kAssets[static_cast<std::size_t>(key)] : nullptr;
}
