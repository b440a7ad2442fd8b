#pragma once
// A bare battle pool for the element-control tests: tiles everywhere, pieces laid out from text,
// elements placed through the pool's factory, and a message recorder. No turn director runs, so
// the controls' links to the rest of the turn engine stay inert. Tuning settings and class-wide
// values a test changes are put back afterwards.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/elements/ItemBase.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/ObjectCache.h"
#include "engine/foundation/Pieces.h"
#include "engine/turn/TurnTestSupport.h"

namespace MatchThree::test {

class ControlTest : public ::testing::Test {
protected:
    void TearDown() override {
        pool.reset();
        MatchDataPool::TotalNumColumns = 9;
        MatchDataPool::TotalNumRows = 9;
        ObjectCache::exitGame();
    }

    // Rows of text, top row first: 'A'..'F' a piece of that colour, 'H' a horizontal-line special
    // of colour A, 'K' a collectable, '.' an empty cell, '#' a hole (no tile).
    MatchDataPool& board(const std::vector<std::string>& rows) {
        const auto height = static_cast<int32_t>(rows.size());
        const auto width = static_cast<int32_t>(rows.front().size());
        pool = std::make_shared<MatchDataPool>();
        MatchDataPool::TotalNumColumns = width;
        MatchDataPool::TotalNumRows = height;
        pool->initData();
        for (PiecesType type : pool->NormalPiecesTypeOrder)
            pool->normalPiecesTypeEnable.insert_or_assign(type, type != PiecesType_Balloon);
        for (int32_t r = 0; r < height; ++r) {
            const std::string& line = rows[static_cast<std::size_t>(height - 1 - r)];
            for (int32_t c = 0; c < width; ++c) {
                const char ch = line[static_cast<std::size_t>(c)];
                if (ch == '#') pool->_tiles(c, r).reset();
                if (ch >= 'A' && ch <= 'F') place(c, r, static_cast<PiecesType>(PiecesType_A + (ch - 'A')));
                if (ch == 'H') place(c, r, PiecesType_A, PiecesEffect_Horizontal);
                if (ch == 'K') place(c, r, PiecesType_CollectA);
            }
        }
        return *pool;
    }

    std::shared_ptr<Pieces> place(int32_t column, int32_t row, PiecesType type,
                                  PiecesEffectType effect = PiecesEffect_None) {
        return pool->createPiecesAtColumnRow(column, row, type, effect, 0);
    }
    std::shared_ptr<Pieces> at(int32_t column, int32_t row) const { return pool->getPiecesWithPos(column, row); }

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

    std::shared_ptr<MatchDataPool> pool;
    MsgRecorder recorder;
};

}  // namespace MatchThree::test
