/*
 * Pins the exact numbers of the two random streams, one for the board and one for the AI, and of
 * the ranges and shuffles drawn from them. The streams are seeded through a pool object but read
 * through static calls and kept per thread, so a test seeds first and then draws. A change in the
 * values, or in how many draws a call uses, would make a seed replay differently.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "engine/foundation/CommonMethod.h"
#include "engine/foundation/MatchDataPool.h"

using namespace MatchThree;

namespace {

std::vector<int32_t> boardValues(uint64_t seed, int count) {
    MatchDataPool pool;
    pool.setChessBoardSeed(seed);
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(MatchDataPool::Random());
    return values;
}

}  // namespace

TEST(RandomStreams, SeedsReplayTheKnownSequences) {
    EXPECT_EQ(boardValues(1, 5), (std::vector<int32_t>{16838, 5758, 10113, 17515, 31051}));
    EXPECT_EQ(boardValues(0, 5), (std::vector<int32_t>{0, 21468, 9988, 22117, 3498}));
    // Only the low 31 bits of the seed reach the values.
    EXPECT_EQ(boardValues((1ULL << 31) + 1, 5), boardValues(1, 5));
    // 5 << 40 has no bits below bit 31, so only 77 is left.
    EXPECT_EQ(boardValues((5ULL << 40) + 77, 3), boardValues(77, 3));
}

TEST(RandomStreams, UnseededStreamsStartFromTheirFixedStatesPerThread) {
    int32_t board = -1;
    int32_t ai = -1;
    // A new thread is needed, since other tests have already seeded and moved the streams of this
    // one.
    std::thread([&] {
        board = MatchDataPool::Random();
        ai = MatchDataPool::Random_Ai();
    }).join();
    EXPECT_EQ(board, 20960);
    EXPECT_EQ(ai, 18968);
}

TEST(RandomStreams, TheAiStreamDoesNotMoveTheBoardStream) {
    MatchDataPool pool;
    pool.setChessBoardSeed(1);
    pool.setMoveAiSeed(1);
    EXPECT_EQ(MatchDataPool::Random_Ai(), 16838);
    // The second value of seed 1 is 5758, and 5758 mod 10 is 8.
    EXPECT_EQ(MatchDataPool::RandomInt_Ai(0, 9), 8);
    EXPECT_EQ(MatchDataPool::Random(), 16838);
}

TEST(RandomStreams, RandomIntRanges) {
    MatchDataPool pool;
    pool.setChessBoardSeed(1);
    std::vector<int32_t> digits;
    // Each digit is one draw mod 10: 16838, 5758, 10113, 17515 and 31051 give 8, 8, 3, 5 and 1.
    for (int i = 0; i < 5; ++i) digits.push_back(MatchDataPool::RandomInt(0, 9));
    EXPECT_EQ(digits, (std::vector<int32_t>{8, 8, 3, 5, 1}));

    pool.setChessBoardSeed(1);
    EXPECT_EQ(MatchDataPool::RandomInt(5, 4), 0);  // draws nothing
    EXPECT_EQ(MatchDataPool::Random(), 16838);

    pool.setChessBoardSeed(1);
    EXPECT_EQ(MatchDataPool::RandomInt(3, 3), 3);
    EXPECT_EQ(MatchDataPool::Random(), 5758);  // the single-value range still moved the stream

    pool.setChessBoardSeed(1);
    EXPECT_EQ(MatchDataPool::RandomInt(-2, 2), 1);  // -2 + 16838 mod 5

    // A range wider than the generator yields its first values, without overflow at the extremes.
    pool.setChessBoardSeed(1);
    // The range holds 2^32 values, one more than a 32-bit count can express, so the first draw is
    // added to the minimum unchanged.
    EXPECT_EQ(MatchDataPool::RandomInt(INT32_MIN, INT32_MAX), INT32_MIN + 16838);
}

TEST(RandomStreams, FixedSeedFlag) {
    MatchDataPool::setFixedSeed(true);
    EXPECT_TRUE(MatchDataPool::getFixedSeed());
    // The flag is static, so it is switched off again for the tests that follow.
    MatchDataPool::setFixedSeed(false);
    EXPECT_FALSE(MatchDataPool::getFixedSeed());
}

TEST(RandomStreams, ShuffledListRemovesTheFirstEqualElement) {
    MatchDataPool pool;
    pool.setChessBoardSeed(1);
    const std::vector<CoordinateInt> abc{{0, 0}, {1, 1}, {2, 2}};
    // Each pick is a draw mod the number of elements left: 16838 mod 3 is 2, 5758 mod 2 is 0, and
    // 10113 mod 1 is 0.
    const auto shuffled = MatchDataPool::GetRandomList(abc);
    EXPECT_EQ(shuffled, (std::vector<CoordinateInt>{{2, 2}, {0, 0}, {1, 1}}));  // picks 2, 0, 0
    EXPECT_EQ(MatchDataPool::Random(), 17515);  // three draws were used
    EXPECT_EQ(abc.size(), 3u);

    // Seed 1 picks index 2 of [x, y, x]: the first x goes, so y is the next pick at index 0.
    pool.setChessBoardSeed(1);
    using Pair = std::pair<PiecesEffectType, int32_t>;
    auto x = Pair{PiecesEffect_Fish, 1};
    auto y = Pair{PiecesEffect_Bomb, 2};
    // Removing the picked index instead would leave [x, y] and give x, x, y.
    EXPECT_EQ(MatchDataPool::GetRandomList(std::vector<Pair>{x, y, x}), (std::vector<Pair>{x, y, x}));

    // References compare by identity.
    pool.setChessBoardSeed(1);
    auto p = std::make_shared<Pieces>();
    auto q = std::make_shared<Pieces>();
    EXPECT_EQ(MatchDataPool::GetRandomList(std::vector<std::shared_ptr<Pieces>>{p, q, p}),
              (std::vector<std::shared_ptr<Pieces>>{p, q, p}));
}

TEST(CommonMethod, SwapExchangesValues) {
    int a = 1;
    int b = 2;
    Zeph::CommonMethod::Swap(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}
