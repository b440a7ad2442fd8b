/*
 * Carries board events from the code that causes them to the bus receivers, one class per event.
 * Each constructor hands its fixed type number to MsgBase, which is what a receiver switches on
 * before it casts to the class and reads the public fields. Objects travel as shared pointers, so
 * a message keeps its elements and pieces alive for as long as it exists itself. Only MsgItemMatch
 * and MsgItemMove override Reset to let go of them earlier; the rest hold them until destroyed. No
 * constructor checks its arguments, so nulls and empty lists arrive as given.
 */
#pragma once
// Messages about board elements: hits, spreading and growing elements, moving and flying
// elements, multi-cell elements, portals, collection holes and the board focus.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/messages/MsgBase.h"
#include "engine/foundation/messages/MsgPayloads.h"

namespace MatchThree {

// Reused through ObjectCache (one element control builds its own): an element is hit.
class MsgItemMatch : public MsgBase {
public:
    // Starts with no element and MatchType_None, so whoever takes the message for reuse has to
    // fill both fields before posting it.
    MsgItemMatch() : MsgBase(Msg_ItemMatch) {}
    MsgItemMatch(std::shared_ptr<ItemBase> _matchItem, MatchTypeEnum _matchType)
        : MsgBase(Msg_ItemMatch), matchItem(std::move(_matchItem)), matchType(_matchType) {}

    std::shared_ptr<ItemBase> matchItem;
    MatchTypeEnum matchType = MatchType_None;

    // Restores the state of the default constructor. Without it an idle cached message would keep
    // the last hit element alive, and a later user that set only one field would post the other
    // from the previous hit. MsgType stays, since it is the same for every use.
    void Reset() override {
        matchItem.reset();
        matchType = MatchType_None;
    }
};

class MsgChocolateSpread : public MsgBase {
public:
    // Source and new chocolate have the same pointer type, so swapping the first and third
    // arguments compiles and silently reverses the direction of the spread.
    MsgChocolateSpread(std::shared_ptr<ItemBase> _sourceItem, std::shared_ptr<Pieces> _beCoveredPieces,
                       std::shared_ptr<ItemBase> _newChocolate)
        : MsgBase(Msg_ChocolateSpread), sourceItem(std::move(_sourceItem)), beCoveredPieces(std::move(_beCoveredPieces)),
          newChocolate(std::move(_newChocolate)) {}

    std::shared_ptr<ItemBase> sourceItem;
    std::shared_ptr<Pieces> beCoveredPieces;
    std::shared_ptr<ItemBase> newChocolate;
};

class MsgChocolateGrow : public MsgBase {
public:
    // Being explicit, it stops a bare element pointer from turning into a message where one is
    // expected.
    explicit MsgChocolateGrow(std::shared_ptr<ItemBase> _itemChocolate)
        : MsgBase(Msg_ChocolateGrow), itemChocolate(std::move(_itemChocolate)) {}

    std::shared_ptr<ItemBase> itemChocolate;
};

class MsgMarshmallowSpread : public MsgBase {
public:
    // The source comes first and the new element second; both are ItemBase pointers, so the
    // compiler cannot catch a swap.
    MsgMarshmallowSpread(std::shared_ptr<ItemBase> _sourceItem, std::shared_ptr<ItemBase> _newMarshmallow)
        : MsgBase(Msg_MarshmallowSpread), sourceItem(std::move(_sourceItem)), newMarshmallow(std::move(_newMarshmallow)) {}

    std::shared_ptr<ItemBase> sourceItem;
    std::shared_ptr<ItemBase> newMarshmallow;
};

class MsgMarshmallowGrow : public MsgBase {
public:
    explicit MsgMarshmallowGrow(std::shared_ptr<ItemBase> _marshmallow)
        : MsgBase(Msg_MarshmallowGrow), marshmallow(std::move(_marshmallow)) {}

    std::shared_ptr<ItemBase> marshmallow;
};

// Never built by the engine.
class MsgPoppingCandyCollect : public MsgBase {
public:
    explicit MsgPoppingCandyCollect(std::shared_ptr<ItemPoppingCandy> _pCandy)
        : MsgBase(Msg_PoppingCandyCollect), pCandy(std::move(_pCandy)) {}

    std::shared_ptr<ItemPoppingCandy> pCandy;
};

// Elements that move.
class MsgItemMove : public MsgBase {
public:
    // The default empty list lets the message be built first and needMoveItemList be filled in
    // afterwards, which suits reuse.
    explicit MsgItemMove(std::vector<std::shared_ptr<ItemBase>> _needMoveItemList = {})
        : MsgBase(Msg_ItemMove), needMoveItemList(std::move(_needMoveItemList)) {}

    std::vector<std::shared_ptr<ItemBase>> needMoveItemList;

    // Clearing releases the elements but leaves the vector's capacity, so refilling a reused
    // message with no more entries than before needs no new allocation.
    void Reset() override { needMoveItemList.clear(); }
};

class MsgItemFlyJump : public MsgBase {
public:
    // The list is taken by value and moved in, so a caller that passes a named list keeps its own
    // copy, and later changes to that copy do not reach the message.
    explicit MsgItemFlyJump(std::vector<std::shared_ptr<ItemFly>> _flyJumpList = {})
        : MsgBase(Msg_ItemFlyJump), flyJumpList(std::move(_flyJumpList)) {}

    std::vector<std::shared_ptr<ItemFly>> flyJumpList;
};

// Pairs the fly that broke with its replacement. Receivers have to test newCreateFly before using
// it, because a break without a replacement is still posted through this class.
class MsgItemFlyBreakDown : public MsgBase {
public:
    MsgItemFlyBreakDown(std::shared_ptr<ItemFly> _breakDownFly, std::shared_ptr<ItemFly> _newCreateFly)
        : MsgBase(Msg_ItemFlyBreakDown), breakDownFly(std::move(_breakDownFly)), newCreateFly(std::move(_newCreateFly)) {}

    std::shared_ptr<ItemFly> breakDownFly;
    // None when no cell was free for the new fly.
    std::shared_ptr<ItemFly> newCreateFly;
};

class MsgItemEggMatch : public MsgBase {
public:
    MsgItemEggMatch(std::shared_ptr<ItemEgg> _itemEgg, int32_t _level)
        : MsgBase(Msg_ItemEggMatch), itemEgg(std::move(_itemEgg)), level(_level) {}

    std::shared_ptr<ItemEgg> itemEgg;
    // A plain copy of the number passed in; it does not follow the egg if the egg changes while
    // the message is still held.
    int32_t level;
};

class MsgItemEggBrood : public MsgBase {
public:
    MsgItemEggBrood(std::shared_ptr<ItemEgg> _itemEgg, std::vector<std::shared_ptr<Pieces>> _replaceList)
        : MsgBase(Msg_ItemEggBrood), itemEgg(std::move(_itemEgg)), replaceList(std::move(_replaceList)) {}

    std::shared_ptr<ItemEgg> itemEgg;
    std::vector<std::shared_ptr<Pieces>> replaceList;
};

class MsgCollectionCreate : public MsgBase {
public:
    // The type number is Msg_ItemCollectionCreate, with an Item that the class name lacks, so
    // search for both names when tracing this event.
    MsgCollectionCreate(std::shared_ptr<ItemCollectionCreator> _itemCC, std::shared_ptr<Pieces> _targetPieces,
                        bool _isPiecesNewCreate)
        : MsgBase(Msg_ItemCollectionCreate), itemCC(std::move(_itemCC)), targetPieces(std::move(_targetPieces)),
          isPiecesNewCreate(_isPiecesNewCreate) {}

    std::shared_ptr<ItemCollectionCreator> itemCC;
    std::shared_ptr<Pieces> targetPieces;
    bool isPiecesNewCreate;
};

class MsgItemTransBoard : public MsgBase {
public:
    // Origin board first, destination second; they share a type, so only the order tells them
    // apart. The piece and the elements that travel with it are separate arguments, since the
    // elements go in a list of ItemBase.
    MsgItemTransBoard(std::shared_ptr<ItemTransBoard> _fromTransBoard, std::shared_ptr<ItemTransBoard> _toTransBoard,
                      std::shared_ptr<Pieces> _transPieces, std::vector<std::shared_ptr<ItemBase>> _transItemList)
        : MsgBase(Msg_ItemTransBoard), fromTransBoard(std::move(_fromTransBoard)), toTransBoard(std::move(_toTransBoard)),
          transPieces(std::move(_transPieces)), transItemList(std::move(_transItemList)) {}

    std::shared_ptr<ItemTransBoard> fromTransBoard;
    std::shared_ptr<ItemTransBoard> toTransBoard;
    std::shared_ptr<Pieces> transPieces;
    std::vector<std::shared_ptr<ItemBase>> transItemList;
};

// What the matched gift pieces turned into.
class MsgGiftPiecesMatch : public MsgBase {
public:
    // Entries are held through BlockBase, so a receiver that needs more than the base offers has
    // to find out the concrete kind of each one.
    explicit MsgGiftPiecesMatch(std::vector<std::shared_ptr<BlockBase>> _newCreateList = {})
        : MsgBase(Msg_GiftPiecesMatch), newCreateList(std::move(_newCreateList)) {}

    std::vector<std::shared_ptr<BlockBase>> newCreateList;
};

class MsgJellyCakeBombStart : public MsgBase {
public:
    // One cake is singled out and the others come in a list. Nothing here removes the first from
    // the list or drops duplicates, so the caller decides what the list holds.
    MsgJellyCakeBombStart(std::shared_ptr<ItemJellyCake> _realityJellyCake,
                          std::vector<std::shared_ptr<ItemJellyCake>> _otherJellyCakeList)
        : MsgBase(Msg_JellyCakeBombStart), realityJellyCake(std::move(_realityJellyCake)),
          otherJellyCakeList(std::move(_otherJellyCakeList)) {}

    std::shared_ptr<ItemJellyCake> realityJellyCake;
    std::vector<std::shared_ptr<ItemJellyCake>> otherJellyCakeList;
};

class MsgJellyBombBombStart : public MsgBase {
public:
    // Same layout as MsgJellyCakeBombStart, but with its own type number and element class, so a
    // receiver handles the two separately.
    MsgJellyBombBombStart(std::shared_ptr<ItemJellyBomb> _realityJellyBomb,
                          std::vector<std::shared_ptr<ItemJellyBomb>> _otherJellyBombList)
        : MsgBase(Msg_JellyBombBombStart), realityJellyBomb(std::move(_realityJellyBomb)),
          otherJellyBombList(std::move(_otherJellyBombList)) {}

    std::shared_ptr<ItemJellyBomb> realityJellyBomb;
    std::vector<std::shared_ptr<ItemJellyBomb>> otherJellyBombList;
};

class MsgMagicStoneBombStart : public MsgBase {
public:
    MsgMagicStoneBombStart(std::shared_ptr<ItemMagicStone> _magicStone, std::vector<CoordinateInt> _willMatchList)
        : MsgBase(Msg_MagicStoneBombStart), magicStone(std::move(_magicStone)), willMatchList(std::move(_willMatchList)) {}

    std::shared_ptr<ItemMagicStone> magicStone;
    // The cells it will hit.
    std::vector<CoordinateInt> willMatchList;
};

class MsgStrikeMatchMagicBox : public MsgBase {
public:
    using TargetPos = std::pair<CoordinateInt, uint64_t>;

    // Pieces are named by id instead of by pointer, so this message does not keep them alive. For
    // example, an entry with second equal to 0 still names a target cell, but there is no piece to
    // look up.
    MsgStrikeMatchMagicBox(std::shared_ptr<ItemMagicBox> _magicBox, std::vector<TargetPos> _targetPosList)
        : MsgBase(Msg_MagicBoxStrikeMatch), magicBox(std::move(_magicBox)), targetPosList(std::move(_targetPosList)) {}

    std::shared_ptr<ItemMagicBox> magicBox;
    // Target cell and the id of the piece there (0 without a piece).
    std::vector<TargetPos> targetPosList;
};

// Jam just created.
class MsgCreateJam : public MsgBase {
public:
    // The braces build a list of exactly one entry. A null pointer therefore gives a list of size
    // 1 holding null, not an empty list.
    explicit MsgCreateJam(std::shared_ptr<ItemJam> newCreatetJam)
        : MsgBase(Msg_CreateJam), newCreateJamList{std::move(newCreatetJam)} {}
    explicit MsgCreateJam(std::vector<std::shared_ptr<ItemJam>> _newCreateJamList)
        : MsgBase(Msg_CreateJam), newCreateJamList(std::move(_newCreateJamList)) {}

    std::vector<std::shared_ptr<ItemJam>> newCreateJamList;

    // Takes the jam itself, not a position, and appends it in call order without checking for
    // duplicates. A message built from one jam and given two more this way ends with three
    // entries.
    void addCreatePos(std::shared_ptr<ItemJam> newCreatetJam) { newCreateJamList.push_back(std::move(newCreatetJam)); }
};

class MsgStrikeLuanchRocketShell : public MsgBase {
public:
    // The type number is Msg_RocketShellLuanch, which orders the words differently from the class
    // name.
    explicit MsgStrikeLuanchRocketShell(std::shared_ptr<ItemRocketShell> _rocketShell)
        : MsgBase(Msg_RocketShellLuanch), rocketShell(std::move(_rocketShell)) {}

    std::shared_ptr<ItemRocketShell> rocketShell;
};

class MsgBlackCandyMatch : public MsgBase {
public:
    explicit MsgBlackCandyMatch(std::vector<std::shared_ptr<ItemBlackCandy>> _blackCandyMatchList = {})
        : MsgBase(Msg_BlackCandyMatch), blackCandyMatchList(std::move(_blackCandyMatchList)) {}

    std::vector<std::shared_ptr<ItemBlackCandy>> blackCandyMatchList;
};

class MsgLampAutoUpgrade : public MsgBase {
public:
    // Called without arguments it gives an empty list, so receivers should loop over the entries
    // and not assume a first one.
    explicit MsgLampAutoUpgrade(std::vector<std::shared_ptr<ItemLamp>> _itemLampUpgradeList = {})
        : MsgBase(Msg_LampAutoUpgrade), itemLampUpgradeList(std::move(_itemLampUpgradeList)) {}

    std::vector<std::shared_ptr<ItemLamp>> itemLampUpgradeList;
};

class MsgMushroomWholeMatch : public MsgBase {
public:
    explicit MsgMushroomWholeMatch(std::vector<std::shared_ptr<ItemMushroom>> _itemMushroomList = {})
        : MsgBase(Msg_MushroomWholeMatch), itemMushroomList(std::move(_itemMushroomList)) {}

    std::vector<std::shared_ptr<ItemMushroom>> itemMushroomList;
};

// The focus cell the board view moves to.
class MsgChessboardFocusChange : public MsgBase {
public:
    // Column comes before row. Both are plain integers, so a swap compiles, and no check against
    // the board's size is made here.
    MsgChessboardFocusChange(int32_t _nextColumn, int32_t _nextRow)
        : MsgBase(Msg_ChessboardFocusChange), nextColumn(_nextColumn), nextRow(_nextRow) {}

    int32_t nextColumn;
    int32_t nextRow;
};

class MsgCatAppear : public MsgBase {
public:
    MsgCatAppear(std::shared_ptr<ItemCat> _itemCat, std::shared_ptr<ItemCatNest> _itemCatNest)
        : MsgBase(Msg_CatAppear), itemCat(std::move(_itemCat)), itemCatNest(std::move(_itemCatNest)) {}

    std::shared_ptr<ItemCat> itemCat;
    std::shared_ptr<ItemCatNest> itemCatNest;
};

class MsgMailBoxClose : public MsgBase {
public:
    explicit MsgMailBoxClose(std::vector<std::shared_ptr<ItemMailBox>> _mailBoxList = {})
        : MsgBase(Msg_MailBoxClose), mailBoxList(std::move(_mailBoxList)) {}

    std::vector<std::shared_ptr<ItemMailBox>> mailBoxList;
};

// The cup-holder group that broke.
class MsgCupHolderBroken : public MsgBase {
public:
    // Only the group's number travels, so a receiver that needs the holders themselves has to find
    // them by groupID.
    explicit MsgCupHolderBroken(int32_t _groupID) : MsgBase(Msg_CupHolderBroken), groupID(_groupID) {}

    int32_t groupID;
};

// A piece passes through a portal: its entrance and exit elements.
class MsgTransmitStart : public MsgBase {
public:
    // Entrance and exit are both ItemTransmit, so the argument order alone decides which is which.
    // The piece that passes is not among the fields.
    MsgTransmitStart(std::shared_ptr<ItemTransmit> _itemTransmitIn, std::shared_ptr<ItemTransmit> _itemTransmitOut)
        : MsgBase(Msg_TransmitStart), itemTransmitIn(std::move(_itemTransmitIn)),
          itemTransmitOut(std::move(_itemTransmitOut)) {}

    std::shared_ptr<ItemTransmit> itemTransmitIn;
    std::shared_ptr<ItemTransmit> itemTransmitOut;
};

// The hole that collected a piece.
class MsgDropCollectOccur : public MsgBase {
public:
    explicit MsgDropCollectOccur(std::shared_ptr<ItemCollectionHole> _itemCollectionHole)
        : MsgBase(Msg_DropCollectOccur), itemCollectionHole(std::move(_itemCollectionHole)) {}

    std::shared_ptr<ItemCollectionHole> itemCollectionHole;
};

}  // namespace MatchThree
