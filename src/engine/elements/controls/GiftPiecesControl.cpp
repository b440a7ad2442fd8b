/*
 * Replaces matched gift pieces with random board content. Each frame update runs down a wait timer
 * and, if gifts are queued in the level, has the whole queue handled: each gift is deleted, an
 * entry is drawn by weight from the level's gift list, fillCell builds it on the gift's cell, and
 * a message carries the new objects. Handling a batch restarts the timer, and handleComplete
 * reports done only when the queue is empty and the timer has run out.
 */
#include "engine/elements/controls/GiftPiecesControl.h"

#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/controls/ControlLinks.h"
#include "engine/elements/controls/RotatingScan.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/MsgCatalogue.h"

namespace MatchThree {

namespace {
// The timer is lowered by frame times and will hardly land on zero exactly. update and
// handleComplete must share this threshold, or the countdown could stop at a value that
// handleComplete still counts as waiting.
constexpr float kWaitEpsilon = 0.001f;

int64_t weightOf(const GiftPiecesRandomEle& entry) { return entry.probability; }
}  // namespace

void GiftPiecesControl::update(float dTime) {
    // Counted down before the queue is handled, so a wait started in this frame keeps its full
    // length.
    if (giftPiecesMatchWaitTime > kWaitEpsilon) giftPiecesMatchWaitTime -= dTime;
    // Most frames no gift waits: asked here, the empty queue costs the frame no call.
    if (!level->giftPiecesMatchNoneHandleList.empty()) handleGiftPiecesRandomCreate();
}

bool GiftPiecesControl::handleComplete() {
    return level->giftPiecesMatchNoneHandleList.empty() && giftPiecesMatchWaitTime <= kWaitEpsilon;
}

PiecesEffectType GiftPiecesControl::getEffectTypeWithEleType(MyElement eleType) {
    switch (eleType) {
        case Ele_Horizontal: return PiecesEffect_Horizontal;
        case Ele_Vectical: return PiecesEffect_Vertical;
        case Ele_Bomb: return PiecesEffect_Bomb;
        case Ele_Color: return PiecesEffect_Color;
        case Ele_Chameleon: return PiecesEffect_Chameleon;
        case Ele_Fish: return PiecesEffect_Fish;
        default: return PiecesEffect_None;
    }
}

namespace {
// The chameleon is left out although it has an effect type, so a piece placed under an element is
// never one.
bool isSpecialEntry(MyElement type) {
    return type == Ele_Horizontal || type == Ele_Vectical || type == Ele_Bomb || type == Ele_Color || type == Ele_Fish;
}
}  // namespace

// Draws among the special entries alone, by their own weights. With weights 10 and 30 the first
// comes up in one case out of four, whatever the other entries weigh. Without special entries the
// piece stays plain.
PiecesEffectType GiftPiecesControl::randomEffectTypeUnderEle() {
    std::vector<GiftPiecesRandomEle> specials;
    for (const auto& entry : level->giftRandomDataList) {
        if (isSpecialEntry(entry.type)) specials.push_back(entry);
    }
    const auto winner = weightedPick(specials, weightOf);
    return winner ? getEffectTypeWithEleType(specials[*winner].type) : PiecesEffect_None;
}

std::shared_ptr<BlockBase> GiftPiecesControl::createRandomColourPieces(const CoordinateInt& cell,
                                                                       PiecesEffectType effect) {
    const int32_t colour = level->randomGetPiecesType(true);
    // A negative colour means none could be drawn; the null result is then dropped by keep.
    if (colour < 0) return nullptr;
    return level->createPiecesAtColumnRow(cell.column, cell.row, static_cast<PiecesType>(colour), effect, 0);
}

std::vector<std::shared_ptr<BlockBase>> GiftPiecesControl::fillCell(const CoordinateInt& cell,
                                                                    const GiftPiecesRandomEle& entry) {
    std::vector<std::shared_ptr<BlockBase>> created;
    auto keep = [&created](std::shared_ptr<BlockBase> object) {
        if (object) created.push_back(std::move(object));
    };
    auto element = [&](MyElement kind, int32_t elementLevel, int32_t option1 = 0) {
        keep(level->createElementAtColumnRow(cell.column, cell.row, kind, elementLevel, option1));
    };
    auto pieceUnderElement = [&] {
        // The colour is drawn before the effect.
        const int32_t colour = level->randomGetPiecesType(true);
        // Drawn even when no colour came up, so the number of random draws does not depend on the
        // colour.
        const PiecesEffectType effect = randomEffectTypeUnderEle();
        if (colour >= 0)
            keep(level->createPiecesAtColumnRow(cell.column, cell.row, static_cast<PiecesType>(colour), effect, 0));
    };
    switch (entry.type) {
        case Ele_Horizontal:
        case Ele_Vectical:
        case Ele_Bomb:
        case Ele_Color:
        case Ele_Fish: {
            auto pieces = std::static_pointer_cast<Pieces>(createRandomColourPieces(cell, getEffectTypeWithEleType(entry.type)));
            if (pieces) pieces->piecesIntoCombining();
            keep(pieces);
            break;
        }
        case Ele_Vine:
        case Ele_Fly:
        case Ele_IceBrick:
        case Ele_IceBox:
            // The piece is created first and the element that shares its cell second.
            pieceUnderElement();
            element(entry.type, entry.level);
            break;
        case Ele_Liquorice:
            keep(level->createPiecesAtColumnRow(cell.column, cell.row, PiecesType_Liquorice, PiecesEffect_None, entry.level));
            break;
        case Ele_Waltnut:
            keep(level->createPiecesAtColumnRow(cell.column, cell.row, PiecesType_Walnut, PiecesEffect_None, entry.level));
            break;
        case Ele_Coin:
            keep(level->createPiecesAtColumnRow(cell.column, cell.row, PiecesType_Coin, PiecesEffect_None, 0));
            break;
        case Ele_Chameleon:
            keep(createRandomColourPieces(cell, PiecesEffect_Chameleon));
            break;
        case Ele_Chocolate:
        case Ele_WhiteChoc:
            element(entry.type, entry.level);
            ++(entry.type == Ele_Chocolate ? level->CreateChocolateNum : level->CreateWhiteChocNum);
            // When all chocolate has to go, each new one raises the mission target by one, white
            // chocolate included, and the message announces the change.
            if (level->NeedRemoveAllChocolate) {
                ControlLinks::addMissionTargetNum(Mission_Chocolate, 1);
                MsgDispatch::getInstance().postMsg(Msg_MissionUpdate, std::make_shared<MsgMissionUpdate>());
            }
            break;
        case Ele_ColourStone: {
            const int32_t colour = level->randomGetPiecesType(true);
            element(Ele_ColourStone, entry.level, colour);
            break;
        }
        case Ele_Marshmallow_Lump:
            element(Ele_Marshmallow_Lump, 1);
            ++level->CreateMarshmallowNum;
            // The lump is created at level 1 in either case. Level 2 in the entry stands for a
            // lump plus a piece under a net.
            if (entry.level == 2) {
                pieceUnderElement();
                element(Ele_Marshmallow_Net, 1);
            }
            break;
        default:
            element(entry.type, entry.level);
            break;
    }
    return created;
}

void GiftPiecesControl::handleGiftPiecesRandomCreate() {
    auto& queue = level->giftPiecesMatchNoneHandleList;
    // Without this return an empty queue would restart the wait timer.
    if (queue.empty()) return;
    // Taken whole first, so a gift queued while the batch is handled waits for the next frame.
    const auto batch = std::move(queue);
    // A moved-from container is left in an unspecified state, so it is emptied explicitly.
    queue.clear();
    for (const auto& gift : batch) {
        if (!gift) continue;
        // The position is read before the gift is deleted.
        const CoordinateInt cell(gift->Column, gift->Row);
        level->deletePieces(gift);
        const auto winner = weightedPick(level->giftRandomDataList, weightOf);
        // With no entry to draw, the gift is still gone, but nothing is created and no message is
        // sent.
        if (!winner) continue;
        const GiftPiecesRandomEle entry = level->giftRandomDataList[*winner];
        auto created = fillCell(cell, entry);
        MsgDispatch::getInstance().postMsg(Msg_GiftPiecesMatch, std::make_shared<MsgGiftPiecesMatch>(std::move(created)));
    }
    // Set once for the batch, not added up per gift, so ten gifts wait as long as one.
    giftPiecesMatchWaitTime = MatchConfig::Cof_PiecesMatchNeedTime;
}

}  // namespace MatchThree
