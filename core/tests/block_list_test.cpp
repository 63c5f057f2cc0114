// The block list keeps every object where it was made while the list grows
// past its blocks, gives them back in the order they were added, and
// destroys each once when cleared.
#include "core/block_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vialtro {
namespace {

struct TCounted {
    explicit TCounted(int V, int* Alive) : Value(V), Text(std::to_string(V)), AliveCount(Alive) { ++*AliveCount; }
    TCounted(const TCounted& O) : Value(O.Value), Text(O.Text), AliveCount(O.AliveCount) { ++*AliveCount; }
    TCounted& operator=(const TCounted&) = delete;
    ~TCounted() { --*AliveCount; }
    int Value;
    std::string Text;
    int* AliveCount;
};

TEST(BlockList, ObjectsKeepTheirAddressesAndOrderAsTheListGrowsPastItsBlocks)
{
    int alive = 0;
    TBlockList<TCounted, 4> list;
    std::vector<const TCounted*> places;
    for (int i = 0; i < 37; ++i)
        places.push_back(&list.emplace_back(i, &alive));
    const TCounted copy(99, &alive);
    list.push_back(copy);
    places.push_back(&list.back());
    ASSERT_EQ(list.size(), 38u);
    EXPECT_EQ(alive, 39);
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(&list[i], places[i]) << i;
        EXPECT_EQ(&list.at(i), places[i]) << i;
    }
    int expected = 0;
    for (const TCounted& c : list) {
        EXPECT_EQ(c.Value, expected == 37 ? 99 : expected);
        EXPECT_EQ(c.Text, std::to_string(c.Value));
        ++expected;
    }
    EXPECT_EQ(expected, 38);
    EXPECT_THROW(list.at(38), std::out_of_range);
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(alive, 1);
    // The list is used again after clearing.
    list.emplace_back(5, &alive);
    EXPECT_EQ(list[0].Value, 5);
    EXPECT_EQ(alive, 2);
}

TEST(BlockList, DestroysItsObjectsWhenItGoes)
{
    int alive = 0;
    {
        TBlockList<TCounted, 3> list;
        for (int i = 0; i < 10; ++i)
            list.emplace_back(i, &alive);
        EXPECT_EQ(alive, 10);
    }
    EXPECT_EQ(alive, 0);
    const TBlockList<int> empty;
    EXPECT_EQ(empty.begin(), empty.end());
}

// A list emptied to be filled again keeps its blocks: the objects made next
// take the places of the first ones, and those were destroyed once.
TEST(BlockList, ResetDestroysTheObjectsAndRefillsTheSameBlocks)
{
    int alive = 0;
    TBlockList<TCounted, 4> list;
    std::vector<const TCounted*> places;
    for (int i = 0; i < 10; ++i)
        places.push_back(&list.emplace_back(i, &alive));
    list.reset();
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
    for (int i = 0; i < 13; ++i) {
        const TCounted& c = list.emplace_back(100 + i, &alive);
        if (size_t(i) < places.size()) {
            EXPECT_EQ(&c, places[size_t(i)]) << i;
        }
    }
    EXPECT_EQ(alive, 13);
    EXPECT_EQ(list[12].Text, "112");
    list.clear();
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace vialtro
