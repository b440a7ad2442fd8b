#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <unordered_map>

#include "engine/foundation/Pieces.h"
#include "engine/foundation/PiecesById.h"

using namespace MatchThree;

namespace {

// Both answer every lookup alike: the table after a long mix of additions, replacements and
// removals (sequential ids as the board hands them out, with stray old and unknown ones), through
// growth and the closing of probe runs.
TEST(PiecesById, AnswersAsAMapThroughAddsReplacesAndRemovals) {
    PiecesById table;
    std::unordered_map<uint64_t, std::shared_ptr<Pieces>> reference;
    std::mt19937 draws(7);
    uint64_t nextId = 1;
    for (int step = 0; step < 20000; ++step) {
        const uint32_t what = draws() % 10;
        if (what < 4 || reference.empty()) {
            auto pieces = std::make_shared<Pieces>();
            table.assign(nextId, pieces);
            reference[nextId] = pieces;
            ++nextId;
        } else if (what < 5) {
            const uint64_t id = 1 + draws() % nextId;
            auto pieces = std::make_shared<Pieces>();
            table.assign(id, pieces);
            reference[id] = pieces;
        } else {
            const uint64_t id = 1 + draws() % (nextId + 10);
            table.erase(id);
            reference.erase(id);
        }
        if (step % 97 != 0) continue;
        for (uint64_t id = 0; id < nextId + 10; ++id) {
            const auto found = table.find(id);
            const auto expected = reference.find(id);
            ASSERT_EQ(found == table.end(), expected == reference.end()) << "id " << id << " at step " << step;
            if (found != table.end()) {
                ASSERT_EQ(found->second, expected->second) << "id " << id;
            }
        }
    }
}

TEST(PiecesById, LetsGoOfAPieceWhenRemovedReplacedOrCleared) {
    PiecesById table;
    auto removed = std::make_shared<Pieces>();
    auto replaced = std::make_shared<Pieces>();
    auto cleared = std::make_shared<Pieces>();
    table.assign(1, removed);
    table.assign(2, replaced);
    table.assign(3, cleared);
    table.erase(1);
    table.assign(2, std::make_shared<Pieces>());
    EXPECT_EQ(removed.use_count(), 1);
    EXPECT_EQ(replaced.use_count(), 1);
    EXPECT_EQ(cleared.use_count(), 2);
    table.clear();
    EXPECT_EQ(cleared.use_count(), 1);
    EXPECT_EQ(table.find(3), table.end());
    // A null piece holds nothing, as a removal.
    table.assign(4, nullptr);
    EXPECT_EQ(table.find(4), table.end());
}

}  // namespace
