#pragma once
// The board of the element-control tests. No turn director runs, so the controls' links to the
// rest of the turn engine stay inert.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/turn/TurnTestSupport.h"

namespace MatchThree::test {

// The turn tests' board (pieces from text, a match control), plus elements placed through the
// pool's factory and a message recorder.
class ControlTest : public TurnTest {
protected:
    template <typename Kind = ItemBase>
    std::shared_ptr<Kind> element(MyElement kind, int32_t column, int32_t row, int32_t level = 1, int32_t o1 = 0,
                                  int32_t o2 = 0, int32_t o3 = 0, int32_t o4 = 0) {
        return std::dynamic_pointer_cast<Kind>(pool->createElementAtColumnRow(column, row, kind, level, o1, o2, o3, o4));
    }
    bool holds(MyElement kind, int32_t column, int32_t row) const {
        return pool->_items(column, row)->isHaveFixedItem(kind);
    }
    bool marked(int32_t column, int32_t row) const {
        return pool->getExistStateAtColumnRow(column, row, ChessBoardState_SingleMatch);
    }

    // Seeds the board stream so that its next draw in lo..hi passes the test.
    void seedSoNextDraw(int32_t lo, int32_t hi, const std::function<bool(int32_t)>& wanted) {
        for (uint64_t seed = 1; seed < 100000; ++seed) {
            pool->setChessBoardSeed(seed);
            const bool ok = wanted(MatchDataPool::RandomInt(lo, hi));
            pool->setChessBoardSeed(seed);
            if (ok) return;
        }
        FAIL() << "no seed gives the wanted draw";
    }

    MsgRecorder recorder;
};

}  // namespace MatchThree::test
