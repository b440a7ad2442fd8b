/*
 * Checks a map that finds values by key but walks them in the order the keys were first added.
 * Assigning to a present key keeps its place, erasing closes the gap, and a lookup may be given a
 * guess of the position to try first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/OrderedMap.h"

namespace {
std::vector<int> keys(const OrderedMap<int, std::string>& m) {
    std::vector<int> out;
    for (const auto& [k, v] : m) out.push_back(k);
    return out;
}
}  // namespace

TEST(OrderedMap, WalksInInsertionOrderThroughAssignAndErase) {
    OrderedMap<int, std::string> m;
    m.insert_or_assign(5, "a");
    m.insert_or_assign(1, "b");
    m[9] = "c";
    EXPECT_FALSE(m.insert_or_assign(5, "a2"));  // keeps its place
    // A present key is left alone: 1 still holds "b" below, where insert_or_assign would have
    // replaced it.
    EXPECT_FALSE(m.try_add(1, "x"));
    EXPECT_EQ(keys(m), (std::vector<int>{5, 1, 9}));
    EXPECT_EQ(*m.get(5), "a2");
    EXPECT_EQ(*m.get(1), "b");

    EXPECT_TRUE(m.erase(1));
    EXPECT_FALSE(m.erase(1));
    EXPECT_EQ(keys(m), (std::vector<int>{5, 9}));
    EXPECT_EQ(m.find(9)->second, "c");  // index survives the erase before it
    // An erased key has lost its old place and joins at the end.
    m[1] = "d";
    EXPECT_EQ(keys(m), (std::vector<int>{5, 9, 1}));
    EXPECT_EQ(m.get(7), nullptr);
    m.clear();
    EXPECT_TRUE(m.empty());
}

// The place is only a hint. A wrong one or one past the end must give the same answer as the key
// alone, and an absent key gives null.
TEST(OrderedMap, AnExpectedPlaceFindsTheSameValueAsTheKey) {
    OrderedMap<int, std::string> m;
    m.insert_or_assign(5, "a");
    m.insert_or_assign(1, "b");
    m.insert_or_assign(9, "c");
    struct Case {
        std::size_t place;
        int key;
        const char* value;  // null: absent
    };
    const Case cases[] = {
        {1, 1, "b"},        // at the place
        {0, 9, "c"},        // elsewhere: found by the key
        {3, 5, "a"},        // a place past the end
        {2, 7, nullptr},    // absent
        {99, 7, nullptr},
    };
    for (const Case& c : cases) {
        const std::string* value = m.getExpectedAt(c.place, c.key);
        if (!c.value) {
            EXPECT_EQ(value, nullptr) << c.key;
        } else {
            ASSERT_NE(value, nullptr) << c.key;
            EXPECT_EQ(*value, c.value);
        }
    }
}
