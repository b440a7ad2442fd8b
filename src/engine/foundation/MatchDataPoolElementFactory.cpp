// The element and piece factories, the colour draw, the piece records and the weighted level pick.
// An element id of the level format becomes element objects on the board (several linked objects
// for the kinds that cover two or four cells) or a mark on a cell.

#include <algorithm>
#include <limits>
#include <optional>
#include <span>

#include "engine/elements/kinds/ItemBearBottomIce.h"
#include "engine/elements/kinds/ItemBearInHoney.h"
#include "engine/elements/kinds/ItemBlackCandy.h"
#include "engine/elements/kinds/ItemBowling.h"
#include "engine/elements/kinds/ItemCat.h"
#include "engine/elements/kinds/ItemCatNest.h"
#include "engine/elements/kinds/ItemChocMachine.h"
#include "engine/elements/kinds/ItemChocolate.h"
#include "engine/elements/kinds/ItemCollectionCreator.h"
#include "engine/elements/kinds/ItemCollectionHole.h"
#include "engine/elements/kinds/ItemColourStone.h"
#include "engine/elements/kinds/ItemCupHolder.h"
#include "engine/elements/kinds/ItemDoubleBox.h"
#include "engine/elements/kinds/ItemDrill.h"
#include "engine/elements/kinds/ItemEgg.h"
#include "engine/elements/kinds/ItemFence.h"
#include "engine/elements/kinds/ItemFly.h"
#include "engine/elements/kinds/ItemFruitDish.h"
#include "engine/elements/kinds/ItemHardStone.h"
#include "engine/elements/kinds/ItemHoney.h"
#include "engine/elements/kinds/ItemIceBox.h"
#include "engine/elements/kinds/ItemIceBrick.h"
#include "engine/elements/kinds/ItemIceCake.h"
#include "engine/elements/kinds/ItemJam.h"
#include "engine/elements/kinds/ItemJellyBomb.h"
#include "engine/elements/kinds/ItemJellyCake.h"
#include "engine/elements/kinds/ItemLamp.h"
#include "engine/elements/kinds/ItemMagicBox.h"
#include "engine/elements/kinds/ItemMagicStone.h"
#include "engine/elements/kinds/ItemMailBox.h"
#include "engine/elements/kinds/ItemMarshmallowLump.h"
#include "engine/elements/kinds/ItemMarshmallowNet.h"
#include "engine/elements/kinds/ItemMushroom.h"
#include "engine/elements/kinds/ItemPiecesCreate.h"
#include "engine/elements/kinds/ItemPoppingCandy.h"
#include "engine/elements/kinds/ItemPotion.h"
#include "engine/elements/kinds/ItemRoadFinal.h"
#include "engine/elements/kinds/ItemRocketShell.h"
#include "engine/elements/kinds/ItemSafeBox.h"
#include "engine/elements/kinds/ItemSnowCake.h"
#include "engine/elements/kinds/ItemTransBoard.h"
#include "engine/elements/kinds/ItemVine.h"
#include "engine/elements/kinds/ItemWhiteChoc.h"
#include "engine/elements/kinds/ItemWoodBox.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"

namespace MatchThree {

namespace {

// The unit step of a direction option; (0, 0) for a value that names none.
CoordinateInt directionStep(int32_t direction) {
    // The zero step matters to isElementAreaOnBoard: a drill with an unnamed direction keeps an
    // area of just its own cell instead of reading some arbitrary neighbour.
    switch (direction) {
        case Direction_Top: return MatchDefine::CoorDirection_Top;
        case Direction_Right: return MatchDefine::CoorDirection_Right;
        case Direction_Down: return MatchDefine::CoorDirection_Bottom;
        case Direction_Left: return MatchDefine::CoorDirection_Left;
        default: return {0, 0};
    }
}

// The side a fence option closes; nullopt for a value that names none.
std::optional<CoordinateInt> fenceSide(int32_t option) {
    // The empty result lets createItemAtColumnRow refuse the fence before it has recorded or
    // placed anything.
    switch (option) {
        case FencePos_Right: return MatchDefine::CoorDirection_Right;
        case FencePos_Bottom: return MatchDefine::CoorDirection_Bottom;
        case FencePos_Left: return MatchDefine::CoorDirection_Left;
        case FencePos_Top: return MatchDefine::CoorDirection_Top;
        default: return std::nullopt;
    }
}

}  // namespace

// This list has to match the kinds that createItemAtColumnRow builds through placeSquareElement. A
// kind built there but not named here would have just its top-left cell tested against the board,
// and its other three parts could be placed outside it. The drill covers two cells, so it is
// measured separately.
bool MatchDataPool::isFourCellKind(MyElement type) {
    switch (type) {
        case Ele_JellyCake:
        case Ele_FruitDish:
        case Ele_JellyBomb:
        case Ele_SafeBox:
        case Ele_Potion:
        case Ele_Bowling:
        case Ele_CollectionCreator: return true;
        default: return false;
    }
}

namespace {

// The cells of a four-cell element after its top-left cell, in placing and linking order.
struct SquarePart {
    // Passed to the kind's constructor call, so that each part can be told which quarter of the
    // square it is.
    SquareCornerTypeEnum corner;
    int32_t columnOffset;
    // Rows count upwards, so -1 is the row beneath the top-left cell.
    int32_t rowOffset;
};
// For a top-left cell at column 3, row 5 the parts go to (4, 5), (4, 4) and (3, 4), clockwise from
// the corner that is already placed.
constexpr SquarePart kSquareParts[] = {
    {SquareCorner_RightTop, 1, 0}, {SquareCorner_RightBottom, 1, -1}, {SquareCorner_LeftBottom, 0, -1}};

// The total of a weight list, held within the range of the board stream's draw: weights come
// from level files and must not overflow.
template <typename Range, typename Weight>
int32_t weightSum(const Range& range, Weight weightOf) {
    // Two weights of 2,000,000,000 add up to 4,000,000,000 here and come back as 2,147,483,647.
    // The loops that consume the draw also add in 64 bits, so their running total can still reach
    // any number drawn from the clamped range.
    int64_t sum = 0;
    for (const auto& entry : range) sum += weightOf(entry);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

// ---------------------------------------------------------------- element factory

bool MatchDataPool::isElementAreaOnBoard(int32_t column, int32_t row, MyElement type, int32_t level,
                                         int32_t optionProperty_1) const {
    // Corners in 64 bits: a level or option from a file must not overflow the arithmetic.
    int64_t left = column, right = column, bottom = row, top = row;
    // The given cell is the top-left one. At column 3, row 5 the square spans columns 3 to 4 and
    // rows 5 down to 4.
    if (isFourCellKind(type)) {
        right += 1;
        bottom -= 1;
    } else if (type == Ele_Drill) {
        // The second cell may lie on either side, so the area is stretched with min and max. A
        // step of (-1, 0) from column 3 moves left to 2 and leaves right at 3.
        const CoordinateInt offset = directionStep(optionProperty_1);
        left = std::min<int64_t>(left, column + offset.column);
        right = std::max<int64_t>(right, column + offset.column);
        bottom = std::min<int64_t>(bottom, row + offset.row);
        top = std::max<int64_t>(top, row + offset.row);
    } else if (type == Ele_BearBottomIce && level > 0) {
        // The same rule as in getBearBottomIceHoldPosList: rotated means 2 * level columns by
        // level rows, otherwise the reverse. Option 1 alone means not rotated, and the item is
        // built with the same test, so these places have to change together.
        const bool rotate = optionProperty_1 != 1;
        // The given cell counts as the first one, hence the -1. Level 2 rotated at column 3, row 8
        // gives right = 3 + 4 - 1 = 6 and bottom = 8 - 2 + 1 = 7.
        right += (rotate ? 2 * static_cast<int64_t>(level) : level) - 1;
        bottom -= (rotate ? level : 2 * static_cast<int64_t>(level)) - 1;
    }
    // The range test comes before the narrowing casts. A huge 64-bit corner is rejected first, so
    // it cannot wrap into a small number that looks like a cell of the board.
    const auto inside = [this](int64_t c, int64_t r) {
        return c >= S_StartColumn && c <= S_EndColumn && r >= S_StartRow && r <= S_EndRow &&
               cellInGrids(static_cast<int32_t>(c), static_cast<int32_t>(r));
    };
    // Two opposite corners are enough for the column and row limits, because each cell between
    // them has a column and a row between theirs.
    return inside(left, top) && inside(right, bottom);
}

MatchDataPool::ItemPtr MatchDataPool::createElementAtColumnRow(int32_t column, int32_t row, MyElement type,
                                                               int32_t level, int32_t optionProperty_1,
                                                               int32_t optionProperty_2, int32_t optionProperty_3,
                                                               int32_t optionProperty_4) {
    // Nothing outside the grids is touched: an element that does not fit is not created.
    if (!isElementAreaOnBoard(column, row, type, level, optionProperty_1)) return nullptr;
    // Marks are tried before items, as they change pool data and have no object to return. The
    // null result is the same as for an element that did not fit, and the raised cellMarks is what
    // distinguishes the two.
    if (applyCellMark(column, row, type, optionProperty_1)) {
        ++cellMarks;
        return nullptr;
    }
    // For kinds with several linked objects this is the first one, so the record list below
    // receives that object and not its parts.
    ItemPtr created = createItemAtColumnRow(column, row, type, level, optionProperty_1, optionProperty_2,
                                            optionProperty_3, optionProperty_4);
    // The requested id, not the object's own, selects the record list.
    if (created)
        if (auto* records = recordElementMap.get(type)) addToRecord(*records, created);
    return created;
}

// The result tells whether the type is a mark at all, not whether anything changed. False passes
// the type on to createItemAtColumnRow. The cell is used as an index without a test, so the area
// check must already have passed.
bool MatchDataPool::applyCellMark(int32_t column, int32_t row, MyElement type, int32_t optionProperty_1) {
    switch (type) {
        // The tile is dropped, so a road line applied to this cell afterwards finds no tile and
        // sets no direction.
        case Ele_Hole: _tiles(column, row).reset(); return true;
        case Ele_Empty: recordEmptyList.emplace_back(column, row); return true;
        case Ele_RandomBearPos: couldRandomBearPosList.emplace_back(column, row); return true;
        // An option outside the four directions leaves the tile's present direction alone, where
        // directionStep would have overwritten it with (0, 0). The id still counts as handled.
        case Ele_RoadLine:
            if (const auto& tile = _tiles(column, row);
                tile && optionProperty_1 >= Direction_Top && optionProperty_1 <= Direction_Left)
                tile->TileDirection = directionStep(optionProperty_1);
            return true;
        case Ele_CollectionCreatePos:
            // The list comes into being with the first such mark, so code that reads it has to
            // allow for the optional being empty.
            if (!couldRandomCollectionCreatePosList) couldRandomCollectionCreatePosList.emplace();
            couldRandomCollectionCreatePosList->emplace_back(column, row);
            return true;
        default: return false;
    }
}

// Builds a two by two element. makePart is called first with a null pointer, which marks the main
// object, and then three times with that object, so a kind can treat the main part differently.
// The caller must have checked all four cells.
template <typename Kind, typename MakePart>
MatchDataPool::ItemPtr MatchDataPool::placeSquareElement(int32_t column, int32_t row, MakePart makePart) {
    std::shared_ptr<Kind> reality = makePart(std::shared_ptr<Kind>{}, SquareCorner_LeftTop);
    addItemAtColumnRow(reality, column, row);
    std::vector<std::shared_ptr<Kind>> parts;
    for (const SquarePart& part : kSquareParts) {
        parts.push_back(makePart(reality, part.corner));
        addItemAtColumnRow(parts.back(), column + part.columnOffset, row + part.rowOffset);
    }
    // Links are added once all four parts stand on the board, in the order of kSquareParts. They
    // run from the main object to the parts; the parts learn of the main object through makePart.
    for (const auto& part : parts) reality->addLinkedObject(part);
    return reality;
}

// The meaning of level and of the four options depends on the kind: a trans board, for instance,
// reads its direction from level. No bounds are tested here, so callers go through
// createElementAtColumnRow, which also does the recording.
MatchDataPool::ItemPtr MatchDataPool::createItemAtColumnRow(int32_t column, int32_t row, MyElement type,
                                                            int32_t level, int32_t o1, int32_t o2, int32_t o3,
                                                            int32_t o4) {
    // A single item placed on the cell.
    const auto place = [&](ItemPtr item) {
        // The item comes back as the general pointer type. Cases that set members of their own
        // kind therefore keep a typed local variable and pass that in.
        addItemAtColumnRow(item, column, row);
        return item;
    };
    switch (type) {
        case Ele_PiecesCreate: {
            auto spawner = std::make_shared<ItemPiecesCreate>(column, row);
            spawner->setItemLevel(level);
            return place(spawner);
        }
        case Ele_Ice: return place(std::make_shared<ItemIceCake>(level));
        case Ele_Snow: return place(std::make_shared<ItemSnowCake>(level));
        case Ele_Vine: {
            auto vine = std::make_shared<ItemVine>(level);
            // Option 0 means left; every other value gives false.
            vine->DirectionLeft = o1 == 0;
            return place(vine);
        }
        case Ele_CollectOut: return place(std::make_shared<ItemCollectionHole>(column, row));
        case Ele_Chocolate: return place(std::make_shared<ItemChocolate>(level));
        case Ele_DoubleBox: return place(std::make_shared<ItemDoubleBox>(column, row));
        case Ele_Fly: {
            auto fly = std::make_shared<ItemFly>(level);
            place(fly);
            // Takes the piece that stands on the cell at this moment. A piece to be attached must
            // therefore be created before the fly, since a later one put into the same slot does
            // not change this pointer.
            fly->AttachPieces = _chessBoard(column, row);
            return fly;
        }
        case Ele_Egg: return place(std::make_shared<ItemEgg>(column, row, level));
        case Ele_ChocMachine: return place(std::make_shared<ItemChocMachine>(column, row));
        case Ele_ColourStone: return place(std::make_shared<ItemColourStone>(level, static_cast<PiecesType>(o1)));
        case Ele_BearBottomIce: {
            auto bear = std::make_shared<ItemBearBottomIce>(level);
            // The rotation test must stay equal to the one in isElementAreaOnBoard, or the cells
            // that were checked would differ from the cells the ice is told to cover.
            bear->setPositionAndRotate(column, row, o1 != 1);
            return place(bear);
        }
        case Ele_TransBoard:
            return place(std::make_shared<ItemTransBoard>(column, row, static_cast<DirectionTypeEnum>(level), o1, o2));
        case Ele_WhiteChoc: return place(std::make_shared<ItemWhiteChoc>(level));
        case Ele_Jam:
            // Reached after the fit check, so a jam that lies off the board is not counted.
            ExistJamNum += 1;
            return place(std::make_shared<ItemJam>(column, row));
        case Ele_MagicStone: return place(std::make_shared<ItemMagicStone>(level, static_cast<DirectionTypeEnum>(o1)));
        case Ele_IceBrick: return place(std::make_shared<ItemIceBrick>(level));
        case Ele_MagicBox: return place(std::make_shared<ItemMagicBox>(level));
        // The level passed in is ignored: a lump starts at 1, as does the net further down.
        case Ele_Marshmallow_Lump: return place(std::make_shared<ItemMarshmallowLump>(1));
        case Ele_PoppingCandy: return place(std::make_shared<ItemPoppingCandy>(level));
        case Ele_Honey: return place(std::make_shared<ItemHoney>(level));
        case Ele_BearInHoney: return place(std::make_shared<ItemBearInHoney>(level));
        case Ele_BlackCandy: return place(std::make_shared<ItemBlackCandy>(level));
        case Ele_HardStone: return place(std::make_shared<ItemHardStone>(level));
        case Ele_RocketShell: return place(std::make_shared<ItemRocketShell>(level, static_cast<PlaceTypeEnum>(o1)));
        case Ele_RoadFinal: return place(std::make_shared<ItemRoadFinal>(column, row));
        case Ele_Fence: {
            const std::optional<CoordinateInt> side = fenceSide(o1);
            if (!side) return nullptr;
            // Option 2 equal to 0 adds a fence record beside the item. Any other value places the
            // item without one.
            if (o2 == 0) fenceRecordList.push_back(std::make_shared<FenceRecord>(column, row, *side));
            return place(std::make_shared<ItemFence>(column, row, level, *side));
        }
        case Ele_Lamp: return place(std::make_shared<ItemLamp>(level));
        case Ele_Mushroom: return place(std::make_shared<ItemMushroom>(level));
        case Ele_IceBox: {
            auto iceBox = std::make_shared<ItemIceBox>(level);
            place(iceBox);
            // As with the fly, this binds the piece present now, so the order of creation matters.
            iceBox->AttachPieces = _chessBoard(column, row);
            return iceBox;
        }
        case Ele_CatNest: {
            auto nest = place(std::make_shared<ItemCatNest>(level, o1 == 1));
            // The cat goes through the full entry point, so it is recorded under its own id. This
            // happens after the nest has been placed and before the nest itself is recorded.
            if (o1 == 1) createElementAtColumnRow(column, row, Ele_Cat, 1);
            return nest;
        }
        case Ele_MailBox: return place(std::make_shared<ItemMailBox>(level));
        case Ele_WoodBox: return place(std::make_shared<ItemWoodBox>(level));
        case Ele_CupHolder: return place(std::make_shared<ItemCupHolder>(level, o1));
        case Ele_Cat: return place(std::make_shared<ItemCat>());
        case Ele_Marshmallow_Net: return place(std::make_shared<ItemMarshmallowNet>(1));

        case Ele_JellyCake:
            return placeSquareElement<ItemJellyCake>(column, row, [](const auto& reality, SquareCornerTypeEnum corner) {
                return std::make_shared<ItemJellyCake>(reality, corner);
            });
        case Ele_FruitDish:
            return placeSquareElement<ItemFruitDish>(column, row, [](const auto& reality, SquareCornerTypeEnum corner) {
                return std::make_shared<ItemFruitDish>(reality, corner);
            });
        case Ele_JellyBomb:
            return placeSquareElement<ItemJellyBomb>(column, row, [](const auto& reality, SquareCornerTypeEnum corner) {
                return std::make_shared<ItemJellyBomb>(reality, corner);
            });
        case Ele_SafeBox:
            return placeSquareElement<ItemSafeBox>(
                column, row, [level](const auto& reality, SquareCornerTypeEnum corner) {
                    // The main part alone carries the configured level; the three others are built
                    // with 1.
                    return std::make_shared<ItemSafeBox>(reality, reality ? 1 : level, corner);
                });
        case Ele_Potion:
            return placeSquareElement<ItemPotion>(
                column, row, [o1, o2, o3, o4](const auto& reality, SquareCornerTypeEnum corner) {
                    auto potion = std::make_shared<ItemPotion>(reality, corner);
                    // The four options are set on the main part alone. Code that needs them from
                    // another part has to go through the main object.
                    if (!reality)
                        potion->setPotionType(static_cast<PiecesType>(o1), static_cast<PiecesType>(o2),
                                              static_cast<PiecesType>(o3), static_cast<PiecesType>(o4));
                    return potion;
                });
        case Ele_Bowling:
            return placeSquareElement<ItemBowling>(column, row, [](const auto& reality, SquareCornerTypeEnum corner) {
                return std::make_shared<ItemBowling>(reality, corner);
            });
        case Ele_CollectionCreator:
            // Unlike the safe box, all four parts receive the level, and the corner is not passed
            // on.
            return placeSquareElement<ItemCollectionCreator>(
                column, row, [level](const auto& reality, SquareCornerTypeEnum) {
                    return std::make_shared<ItemCollectionCreator>(reality, level);
                });
        case Ele_Drill: {
            // Both halves share direction, type and the last two options. They differ in the first
            // argument, which is null for the main half.
            const auto makeDrill = [&](const std::shared_ptr<ItemDrill>& reality) {
                return std::make_shared<ItemDrill>(reality, static_cast<DirectionTypeEnum>(o1),
                                                   static_cast<PiecesType>(o2), o3, o4);
            };
            auto drill = makeDrill(nullptr);
            addItemAtColumnRow(drill, column, row);
            auto second = makeDrill(drill);
            // The bounds check found this cell through directionStep, while the placing uses the
            // drill's own Direction. Both must name the same neighbour for the check to cover the
            // cell written here.
            addItemAtColumnRow(second, column + drill->Direction.column, row + drill->Direction.row);
            drill->addLinkedObject(second);
            return drill;
        }
        // An unknown id leaves the board untouched, and the null result keeps it out of the record
        // lists as well.
        default: return nullptr;
    }
}

// ---------------------------------------------------------------- pieces and their records

MatchDataPool::PiecesPtr MatchDataPool::createPiecesAtColumnRow(int32_t column, int32_t row, PiecesType piecesType,
                                                                PiecesEffectType effectType, int32_t level) {
    // Both tests come before the board is indexed. Callers get null when there is no such cell.
    if (!isValidColumnRow(column, row) || !cellInGrids(column, row)) return nullptr;
    auto pieces = std::make_shared<Pieces>();
    pieces->PiecesType = piecesType;
    pieces->Column = column;
    pieces->Row = row;
    pieces->changePiecesEffect(effectType);
    pieces->changePiecesLevel(level);
    pieces->MatchState = MatchState_None;
    pieces->CurrentPos = pointForColumnRow(column, row);
    // The slot is overwritten without touching the cache or the records, so a cell that already
    // holds a piece needs deletePieces first.
    _chessBoard(column, row) = pieces;
    // A piece is known in three places: the board, this cache by its id, and the element records.
    // deletePieces clears the same three, so a new place of registration has to be added to both
    // methods.
    piecesNumberCache.assign(pieces->ObjUUID(), pieces);
    recordElement(pieces);
    return pieces;
}

void MatchDataPool::deletePieces(const PiecesPtr& pieces) {
    if (!pieces) return;
    // The cell is found from the piece's own Column and Row, so these must be kept current when a
    // piece moves. A piece positioned outside the grids skips this step but still leaves the cache
    // and the records.
    if (cellInGrids(pieces->Column, pieces->Row)) _chessBoard(pieces->Column, pieces->Row).reset();
    piecesNumberCache.erase(pieces->ObjUUID());
    removeElementRecord(pieces);
}

MatchDataPool::PiecesPtr MatchDataPool::getPiecesWithID(uint64_t id) const {
    // Looked up with find, so asking for an unknown id adds no empty entry to the cache.
    const auto it = piecesNumberCache.find(id);
    return it == piecesNumberCache.end() ? nullptr : it->second;
}

int32_t MatchDataPool::getElementCountInMatchZone(MyElement type) const {
    const auto* records = recordElementMap.get(type);
    if (!records) return 0;
    // When the configured match zone is as large as the whole board, every recorded element counts
    // and the list's size is the answer. A smaller zone needs the position of each block.
    if (MatchConfig::Cof_ColumnNum == TotalNumColumns && MatchConfig::Cof_RowNum == TotalNumRows)
        return static_cast<int32_t>(records->size());
    return static_cast<int32_t>(std::count_if(records->begin(), records->end(), [this](const BlockPtr& block) {
        return isMatchZoneColumnRow(block->Column, block->Row, true);
    }));
}

bool MatchDataPool::getCreateElementPossibleInGiftPieces(MyElement type) const {
    // An entry with probability 0 does not count, so a type can be listed and still be reported as
    // impossible.
    return std::any_of(giftRandomDataList.begin(), giftRandomDataList.end(),
                       [type](const GiftPiecesRandomEle& entry) { return entry.type == type && entry.probability > 0; });
}

// ---------------------------------------------------------------- draws and footprints

int32_t MatchDataPool::randomGetPiecesType(bool controlProbability) {
    // Two stages: the configured colour weights, if asked for, and then an even draw among the
    // enabled colours. The second stage also serves when no weight row applies or none yields a
    // colour. The enable flags are not consulted in the first stage.
    if (controlProbability) {
        for (const auto& rowValues : colorProbabilityList) {
            // The first value of a row is the move step from which it applies, and the first
            // matching row that gives a colour wins. Rows must therefore run from the highest step
            // down: with rows starting at 10 and 0, step 4 uses the second and step 12 the first.
            // In the opposite order the row for 0 would hide the other.
            if (rowValues.empty() || rowValues.front() > MoveStep) continue;
            // One weight per colour of the order; further values have no colour to give.
            const std::size_t weights = std::min(rowValues.size() - 1, NormalPiecesTypeOrder.size());
            const std::span<const int32_t> row(rowValues.data() + 1, weights);
            // With weights 20, 30 and 50 the draw is from 1 to 100: up to 20 gives the first
            // colour, 21 to 50 the second, the rest the third. A row holding just its step has
            // nothing to draw, and the search moves on to the next row.
            const int32_t d = weights > 0 ? RandomInt(1, weightSum(row, [](int32_t w) { return w; })) : 0;
            int64_t running = 0;
            for (std::size_t i = 0; i < weights; ++i) {
                running += row[i];
                // For a draw of 50 the total goes 20, then 50, and stops at index 1. Starting the
                // draw at 1 keeps a leading weight of 0 from being chosen.
                if (running >= d) return NormalPiecesTypeOrder[i];
            }
        }
    }
    // This member is a work list refilled on each call, so nothing from an earlier draw carries
    // over.
    randomPiecesEnableType.clear();
    // The enable map is filled in the order of the colours: each flag is expected at its colour's place.
    for (std::size_t place = 0; place < NormalPiecesTypeOrder.size(); ++place) {
        const PiecesType type = NormalPiecesTypeOrder[place];
        const bool* enabled = normalPiecesTypeEnable.getExpectedAt(place, type);
        if (enabled && *enabled) randomPiecesEnableType.push_back(type);
    }
    // Callers must check for -1 before casting the result to a colour. Without this return the
    // draw below would get an upper bound of -1.
    if (randomPiecesEnableType.empty()) return -1;
    return randomPiecesEnableType[static_cast<std::size_t>(
        RandomInt(0, static_cast<int32_t>(randomPiecesEnableType.size()) - 1))];
}

void MatchDataPool::getBearBottomIceHoldPosList(const CoordinateInt& pos, int32_t level, bool rotate,
                                                std::vector<CoordinateInt>& holdPosList) {
    holdPosList.clear();
    // A level without size yields an empty list, not the start cell.
    if (level <= 0) return;
    // Level 2 without rotation at column 3, row 8 gives 2 columns and 4 rows: columns 3 to 4, rows
    // 8 down to 5. The list runs column by column, each from the top, and holds 2 * level * level
    // cells.
    const int32_t columns = rotate ? 2 * level : level;
    const int32_t rows = rotate ? level : 2 * level;
    for (int32_t i = 0; i < columns; ++i)
        for (int32_t j = 0; j < rows; ++j) holdPosList.emplace_back(pos.column + i, pos.row - j);
}

int32_t MatchDataPool::randomGetLevelWithConfig(const std::vector<std::pair<int32_t, int32_t>>& configList) {
    // A single entry is returned whatever its weight and without a draw, so it does not advance
    // the random sequence.
    if (configList.size() == 1) return configList.front().first;
    const int32_t d = RandomInt(1, weightSum(configList, [](const auto& entry) { return entry.second; }));
    int64_t running = 0;
    // With the pairs (1, 70) and (2, 30), a draw of 71 passes the first total of 70 and stops at
    // 100, giving level 2. Draws from 1 to 70 give level 1.
    for (const auto& [level, weight] : configList) {
        running += weight;
        if (running >= d) return level;
    }
    // An empty list ends here, as it has no level to offer, so callers must be ready for -1.
    return -1;
}

}  // namespace MatchThree
