/*
 * Shows pieces stolen, jam wiped off and collectables swapped by a monster skill. Steal and jam
 * hold their targets' objects as the message arrives and give them to SkillViewChange::Remove at
 * the hit step. The swap keeps only ids and looks the objects up at the hit step, because its
 * pieces stay on the board and just trade places.
 */
#include "battle/view/skills/SkillTakeControls.h"

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/root/Log.h"
#include "battle/view/BattleCommon.h"
#include "battle/view/BattleManager.h"
#include "battle/view/skills/SkillViewChange.h"
#include "engine/elements/kinds/ItemJam.h"
#include "engine/foundation/Pieces.h"
#include "platform/core/GameObject.h"

using namespace MatchThree;

namespace {

const SkillCastTiming kSteal{.offset = {-2.0f, -1.1f}, .castWait = 0.77f, .hitWait = 0.7f, .missDelay = 0.75f, .postsUpdate = true};
const SkillCastTiming kJam{.offset = {-2.0f, -0.5f}, .castWait = 0.7f, .hitWait = 0.7f, .missDelay = 0.75f, .postsUpdate = true};
const SkillCastTiming kCollectionSwap{.offset = {-2.0f, -1.1f}, .castWait = 0.77f, .hitWait = 0.7f, .missDelay = 0.75f, .postsUpdate = true};

// The objects of the taken elements, held until the hit step gives them back.
template <typename Element>
std::function<void()> removeAtHit(const std::vector<std::shared_ptr<Element>>& elements) {
    // Hold runs while this function builds the lambda, not when the lambda runs, so the ids leave
    // the battle's lookup at once.
    return [taken = SkillViewChange::Hold(SkillViewChange::IdsOf(elements))] {
        for (const auto& held : taken) SkillViewChange::Remove(held);
    };
}

std::string pointText(platform::Vector3 point) { return fmt::format("({0:.2f}, {1:.2f}, {2:.2f})", point.x, point.y, point.z); }

}  // namespace

void SkillStealControl::handleSkillSteal(const MsgSkillStealPieces& msg) {
    Log::LogInfo(fmt::format("=====handleSkillSteal msg.success:{0}", msg.success));
    // A failed skill must leave before removeAtHit, whose Hold would take effect even if Start
    // then chose the miss.
    if (!msg.success) {
        SkillCast::Miss(kSteal);
        return;
    }
    SkillCast::Start(kSteal, true, msg.stealPiecesList, removeAtHit(msg.stealPiecesList));
}

void SkillJamControl::handleSkillJam(const MsgSkillJamWipeOff& msg) {
    if (!msg.success) {
        SkillCast::Miss(kJam);
        return;
    }
    SkillCast::Start(kJam, true, msg.jamWipeOffList, removeAtHit(msg.jamWipeOffList));
}

void SkillCollectionSwapControl::handleSkillCollectionSwap(const MsgSkillCollectionSwap& msg) {
    Log::LogInfo(fmt::format("=====handleSkillCollectionSwap msg.success:{0}", msg.success));
    if (!msg.success) {
        SkillCast::Miss(kCollectionSwap);
        return;
    }
    Log::LogInfo(fmt::format("SwapList.Count:{0}", msg.swapPiecesInfoList.size()));
    // The engine has exchanged the pieces on its board; their objects still stand at the old cells.
    std::vector<platform::Vector3> posList;
    std::vector<uint64_t> uuidArray;
    for (const SwapPiecesInfo& pair : msg.swapPiecesInfoList) {
        const platform::Vector3 a = BattleCoordinate::GetPosition(pair.piecesAPos.column, pair.piecesAPos.row);
        const platform::Vector3 b = BattleCoordinate::GetPosition(pair.piecesBPos.column, pair.piecesBPos.row);
        Log::LogInfo("posV3A:" + pointText(a));
        Log::LogInfo("posV3B:" + pointText(b));
        // Both lists grow in pairs, and the order of uuidArray carries the pairing: {10, 20, 30,
        // 40} means 10 with 20 and 30 with 40.
        posList.insert(posList.end(), {a, b});
        uuidArray.insert(uuidArray.end(), {pair.piecesAID, pair.piecesBID});
    }
    SkillCast::Play(kCollectionSwap, std::move(posList), [uuidArray] {
        const BattleManager* battle = BattleManager::getInstance();
        if (!battle) return;
        // Testing i + 1 < size keeps an empty list out, where size - 1 would wrap round.
        for (std::size_t i = 0; i + 1 < uuidArray.size(); i += 2) {
            platform::GameObject* a = battle->getElementObject(uuidArray[i]);
            platform::GameObject* b = battle->getElementObject(uuidArray[i + 1]);
            // A pair with one object gone is skipped whole, so the other piece keeps its place.
            if (!a || !b) continue;
            const platform::Vector3 at = a->transform().position();
            a->transform().SetPosition(b->transform().position());
            b->transform().SetPosition(at);
        }
    });
    // Start would post this for postsUpdate; the swap has points and no element list, so it calls
    // Play and posts for itself.
    SkillCast::PostEmptyMissionUpdate();
}
