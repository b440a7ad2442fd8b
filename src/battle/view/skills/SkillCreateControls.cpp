/*
 * Shows vines, chocolate, colour stones and fences appearing after a monster skill. Each handler
 * copies the message's targets into a lambda and passes it to SkillCast::Start with the kind's
 * timing; the lambda draws them at the hit step. Chocolate and colour stones also replace pieces,
 * so their handlers call SkillViewChange::Hold at once and Remove at the hit step, before the new
 * elements are drawn.
 */
#include "battle/view/skills/SkillCreateControls.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/root/Log.h"
#include "battle/view/skills/SkillViewChange.h"
#include "engine/elements/kinds/ItemChocolate.h"
#include "engine/elements/kinds/ItemColourStone.h"
#include "engine/elements/kinds/ItemFence.h"
#include "engine/elements/kinds/ItemVine.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/Pieces.h"

using namespace MatchThree;

namespace {

const SkillCastTiming kVine{.offset = {-0.3f, -2.0f}, .castWait = 0.72f, .hitWait = 0.7f, .missDelay = 0.75f};
// The waits add up: 1.0 to the cast effect, 1.0 to the bullets and 1.0 to the hit step, so
// chocolate appears after 3.0 s, against 0.72 + 0.1 + 0.7 = 1.52 s for vines with the default
// bulletWait.
const SkillCastTiming kChocolate{
    .offset = {-1.6f, -1.2f}, .castWait = 1.0f, .hitWait = 1.0f, .missDelay = 1.0f, .bulletWait = 1.0f, .logsPointCount = true};
const SkillCastTiming kColourStone{.offset = {-0.3f, -1.0f}, .castWait = 0.5f, .hitWait = 0.8f, .missDelay = 0.5f, .logsPointCount = true};
const SkillCastTiming kFence{.offset = {-4.0f, -1.1f}, .castWait = 0.45f, .hitWait = 0.7f, .missDelay = 0.45f, .logsPointCount = true};

// Each element drawn at its cell, with the workshop particle.
template <typename Element>
void createAll(const std::vector<std::shared_ptr<Element>>& elements) {
    for (const auto& element : elements) SkillViewChange::Create(element, SkillType::manufactory);
}

// A fence sits on one edge of its cell: half a tile from the cell point toward that edge.
platform::Vector3 fencePosition(const ItemFence& fence) {
    const platform::Vector3 cell = SkillCast::PointOf(fence);
    const CoordinateInt side = fence.DirectionType;
    // Only a unit step along one axis names an edge: (1, 0) moves the point half a tile width in
    // x, while (0, 0) and (1, 1) sum to 0 and 2 and keep the cell point.
    if (std::abs(side.column) + std::abs(side.row) != 1) return cell;
    return {cell.x + static_cast<float>(side.column) * MatchConfig::Cof_TileWidth / 2,
            cell.y + static_cast<float>(side.row) * MatchConfig::Cof_TileHeight / 2, 0.0f};
}

}  // namespace

void SkillVineControl::handleSkillVine(const MsgSkillVineHandle& msg) {
    SkillCast::Start(kVine, msg.success, msg.createdVineList, [vineArray = msg.createdVineList] { createAll(vineArray); });
}

void SkillChocolateControl::handleSkillChoco(const MsgSkillChocolateCreate& msg) {
    // The engine has taken the replaced pieces off its board already and posts nothing else for
    // them; their objects stand until the hit step.
    if (!msg.success) {
        // Start could show the miss too, but its arguments are built first, and building the
        // lambda below calls Hold, which would unregister pieces for a skill that failed.
        SkillCast::Miss(kChocolate);
        return;
    }
    SkillCast::Start(kChocolate, true, msg.createdChocoalteList,
                     [chocolates = msg.createdChocoalteList, replaced = SkillViewChange::Hold(SkillViewChange::IdsOf(msg.deletePiecesList))] {
                         for (const auto& held : replaced) SkillViewChange::Remove(held);
                         createAll(chocolates);
                         // kChocolate leaves postsUpdate off, so the mission panel refreshes here,
                         // after the pieces have changed, and not as the cast starts.
                         SkillCast::PostEmptyMissionUpdate();
                     });
}

void SkillColourStoneControl::handleSkillColourStone(const MsgSkillColourStoneCreate& msg) {
    if (!msg.success) {
        SkillCast::Miss(kColourStone);
        return;
    }
    const std::vector<uint64_t> deleteList = SkillViewChange::IdsOf(msg.deletePiecesList);
    for (const uint64_t id : deleteList) Log::LogInfo(fmt::format("colorstone add deleteList objuuid:{0}", id));
    SkillCast::Start(kColourStone, true, msg.createdColourStoneList,
                     [colourStoneArray = msg.createdColourStoneList, replaced = SkillViewChange::Hold(deleteList)] {
        // Hold drops ids that have no object: three ids with one not drawn give three log lines
        // above and two here.
        for (const auto& held : replaced) {
            Log::LogInfo(fmt::format("colorstone delete pieces uuid:{0}", held.objectID));
            SkillViewChange::Remove(held);
        }
        createAll(colourStoneArray);
    });
}

void SkillFenceControl::handleSkillFence(const MsgSkillRepairFence& msg) {
    SkillCast::Start(kFence, msg.success, msg.repairedFenceList, [fenceArray = msg.repairedFenceList] {
        for (const auto& fence : fenceArray)
            if (fence) SkillViewChange::Create(fence, SkillType::manufactory, fencePosition(*fence));
    });
}
