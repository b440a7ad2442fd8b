#pragma once
// Helpers for the element tests: the engine's gate in front of an element hit, hit causes, and
// a four-cell element laid out as the level builder lays it out.

#include <memory>
#include <vector>

#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/kinds/ItemCurtain.h"
#include "engine/elements/kinds/ItemMultiLink.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchInfoDef.h"

namespace MatchThree::test {

inline std::shared_ptr<MatchInfoDef> cause(MatchTypeEnum type, MatchWayEnum way = MatchWay_Normal,
                                           PiecesType colour = PiecesType_None, uint64_t matchID = 0) {
    auto info = std::make_shared<MatchInfoDef>(type, way);
    info->matchPiecesType = colour;
    info->matchUUID = matchID;
    return info;
}

// What the turn engine does before it hands a hit to an element: it reaches only an idle,
// unlocked element with a level (recovery is ignored by drills), and asks for every level on a
// step conversion, a drill or an automatic hit on a Top element. True when the element took it.
inline bool hitThroughEntry(ItemBase& item, const std::shared_ptr<MatchInfoDef>& info) {
    const bool drill = info->matchType == MatchType_Drill;
    if (!item.isMatchStateNone() || (!drill && !item.isMatchRecoverStateNone()) || item.ItemLevel() <= 0 ||
        item.isBeMatchLocked())
        return false;
    const bool allLevels = info->matchType == MatchType_StepToEffect || drill ||
                           (info->matchWay == MatchWay_Auto && item.OrderType() == OrderType_Top);
    return item.itemMatchDecreaseLevel(allLevels ? 999 : 1, info);
}

// A one-cell curtain at (column, row) that opens after count pieces of colour.
inline std::shared_ptr<ItemCurtain> addCurtain(MatchDataPool& pool, int32_t column, int32_t row, PiecesType colour, int32_t count) {
    auto curtain = std::make_shared<ItemCurtain>(column, row, 1, 1, colour, count);
    pool.addItemAtColumnRow(curtain, column, row);
    pool.recordElement(curtain);
    return curtain;
}

// One frame of the engine's count-down of an element's timers.
inline void countDown(ItemBase& item, float dTime) {
    if (item.MatchRecoverState == MatchRecover_Ing && (item.MatchRecoverTime -= dTime) <= 0.0f)
        item.MatchRecoverState = MatchRecover_None;
    if (item.MatchState == MatchState_Matching && (item.MatchProcessTime -= dTime) <= 0.0f)
        item.MatchState = MatchState_MatchOver;
}

// The four cells of a two-by-two element in the level builder's order: the reality (LeftTop) at
// (column, row), then RightTop, RightBottom and LeftBottom, linked to the reality in that order.
template <typename Kind, typename... Args>
std::vector<std::shared_ptr<Kind>> makeSquare(int32_t column, int32_t row, Args... args) {
    struct Cell {
        int32_t dc, dr;
        SquareCornerTypeEnum corner;
    };
    const Cell cells[] = {{0, 0, SquareCorner_LeftTop},
                          {1, 0, SquareCorner_RightTop},
                          {1, -1, SquareCorner_RightBottom},
                          {0, -1, SquareCorner_LeftBottom}};
    std::vector<std::shared_ptr<Kind>> result;
    for (const Cell& cell : cells) {
        std::shared_ptr<Kind> reality = result.empty() ? nullptr : result.front();
        std::shared_ptr<Kind> object;
        if constexpr (sizeof...(Args) == 0)
            object = std::make_shared<Kind>(reality, cell.corner);
        else
            object = std::make_shared<Kind>(reality, args..., cell.corner);
        object->Column = column + cell.dc;
        object->Row = row + cell.dr;
        if (reality) reality->addLinkedObject(object);
        result.push_back(object);
    }
    return result;
}

// Sets a tuning value for one test and puts the old one back.
template <typename T>
class ScopedSetting {
public:
    ScopedSetting(T& setting, T value) : setting_(setting), saved_(setting) { setting_ = value; }
    ~ScopedSetting() { setting_ = saved_; }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    T& setting_;
    T saved_;
};

}  // namespace MatchThree::test
