#pragma once
// What the message classes carry from the turn engine and the board elements. Messages only
// pass these objects on, so declarations are enough here; receivers include the full classes.

#include <cstdint>

#include "engine/foundation/CoordinateInt.h"

namespace MatchThree {

class Pieces;
class BlockBase;
class MatchTile;
class MatchChain;
class MatchSwap;

class ItemBase;
class ItemBlackCandy;
class ItemCat;
class ItemCatNest;
class ItemChocolate;
class ItemCollectionCreator;
class ItemCollectionHole;
class ItemColourStone;
class ItemEgg;
class ItemFence;
class ItemFly;
class ItemHardStone;
class ItemHoney;
class ItemIceBrick;
class ItemJam;
class ItemJellyBomb;
class ItemJellyCake;
class ItemLamp;
class ItemMagicBox;
class ItemMagicStone;
class ItemMailBox;
class ItemMushroom;
class ItemPoppingCandy;
class ItemRocketShell;
class ItemSnowCake;
class ItemTransBoard;
class ItemTransmit;
class ItemVine;

// How a custom mark was collected; the values belong to the custom-mark level mode.
enum CustomMarkCollectTypeEnum : int32_t;

// One swap of the collectable-swap skill: the collectable, the piece it changes places with,
// and their cells before the swap.
struct SwapPiecesInfo {
    uint64_t piecesAID = 0;
    uint64_t piecesBID = 0;
    CoordinateInt piecesAPos{-1, -1};
    CoordinateInt piecesBPos{-1, -1};
};

}  // namespace MatchThree
