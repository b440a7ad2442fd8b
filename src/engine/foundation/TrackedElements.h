#pragma once
// The element kinds the pool keeps record lists for, and each kind's place among them. In a
// header so that a record read for a kind named in the code finds its place while compiling.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "engine/elements/kinds/ElementEnums.h"

namespace MatchThree {

// The element kinds that have record lists, in record order.
inline constexpr MyElement kTrackedElements[] = {
    Ele_PiecesCreate, Ele_Transmit_In,   Ele_Transmit_Out,     Ele_CollectA,          Ele_CollectB,
    Ele_Liquorice,    Ele_Waltnut,       Ele_Shell,            Ele_Coin,              Ele_Ice,
    Ele_Vine,         Ele_Snow,          Ele_Chocolate,        Ele_WhiteChoc,         Ele_IceBrick,
    Ele_Fly,          Ele_Egg,           Ele_ColourStone,      Ele_MagicBox,          Ele_ChocMachine,
    Ele_BearBottomIce, Ele_TransBoard,   Ele_JellyCake,        Ele_Marshmallow_Lump,  Ele_Marshmallow_Net,
    Ele_PoppingCandy, Ele_Honey,         Ele_BearInHoney,      Ele_BlackCandy,        Ele_HardStone,
    Ele_RocketShell,  Ele_RoadFinal,     Ele_Fence,            Ele_Lamp,              Ele_FruitDish,
    Ele_Mushroom,     Ele_Jam,           Ele_IceBox,           Ele_JellyBomb,         Ele_CatNest,
    Ele_Cat,          Ele_MailBox,       Ele_SafeBox,          Ele_Curtain,           Ele_Potion,
    Ele_CollectionCreator, Ele_Drill,    Ele_WoodBox,          Ele_CupHolder,         Ele_Bowling,
};
static_assert(std::size(kTrackedElements) == 50);

namespace tracked_detail {

// Each tracked kind's place in that order (-1 for ids that are not tracked), by id from
// kFirstId: the record lists are asked for many times a frame, and a place is cheaper to read
// than a hash.
inline constexpr int32_t kFirstId = -5;
inline constexpr int32_t kLastId = 67;
inline constexpr auto kPlaces = [] {
    std::array<int32_t, kLastId - kFirstId + 1> places{};
    places.fill(-1);
    for (std::size_t i = 0; i < std::size(kTrackedElements); ++i)
        places[static_cast<std::size_t>(kTrackedElements[i] - kFirstId)] = static_cast<int32_t>(i);
    return places;
}();

}  // namespace tracked_detail

// The kind's place in kTrackedElements, or -1.
constexpr int32_t trackedPlace(MyElement type) {
    if (type < tracked_detail::kFirstId || type > tracked_detail::kLastId) return -1;
    return tracked_detail::kPlaces[static_cast<std::size_t>(type - tracked_detail::kFirstId)];
}

}  // namespace MatchThree
