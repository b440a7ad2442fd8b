#pragma once
// A battle data pool with a fresh board of the given size. The board size is class-wide (per
// thread): tests that change it run on a fresh thread (engine/TestSupport.h).

#include <cstdint>
#include <memory>

#include "engine/foundation/MatchDataPool.h"

inline std::shared_ptr<MatchThree::MatchDataPool> poolOfSize(int32_t columns, int32_t rows) {
    auto pool = std::make_shared<MatchThree::MatchDataPool>();
    MatchThree::MatchDataPool::TotalNumColumns = columns;
    MatchThree::MatchDataPool::TotalNumRows = rows;
    pool->initData();
    return pool;
}
