#include "profile/model/pooled_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

struct TCounted {
    static inline int Alive = 0;
    explicit TCounted(int v, bool fail = false) : Value(v)
    {
        if (fail)
            throw std::runtime_error("refused");
        ++Alive;
    }
    ~TCounted() { --Alive; }
    int Value;
    std::string Text = std::string(40, 't');  // not in place: destroyed or leaked
};

std::vector<int> Values(const TPooledList<TCounted>& list)
{
    std::vector<int> out;
    for (const auto& item : list)
        out.push_back(item->Value);
    return out;
}

}  // namespace

// Items keep their addresses while others come and go, a deleted item's place
// is reused, and every item is destroyed once, whether deleted, cleared or
// left to the list's end; a constructor that throws leaves the list as it was.
TEST(PooledList, ItemsKeepTheirAddressesAndAreDestroyedOnce)
{
    {
        TPooledList<TCounted> list;
        std::vector<TCounted*> kept;
        for (int i = 0; i < 5000; ++i)
            kept.push_back(list.Add(i));
        TCounted* front = list.Insert(0, -1);
        EXPECT_EQ(list.First(), front);
        EXPECT_EQ(list.IndexOf(kept[4999]), 5000);
        for (int i = 0; i < 5000; ++i)
            ASSERT_EQ(kept[static_cast<size_t>(i)]->Value, i);
        list.Delete(1);  // the item of 0
        EXPECT_EQ(TCounted::Alive, 5000);
        TCounted* again = list.Add(7000);
        EXPECT_EQ(again, kept[0]);  // its place reused
        EXPECT_THROW(list.Insert(2, 1, true), std::runtime_error);
        EXPECT_EQ(list.Count(), 5001);
        EXPECT_EQ(list[1]->Value, 1);
        list.Clear();
        EXPECT_EQ(TCounted::Alive, 0);
        EXPECT_TRUE(list.Empty());
        list.Add(1);
        list.Add(2);
        list.Insert(1, 3);
        EXPECT_EQ(Values(list), (std::vector<int>{1, 3, 2}));
        list.Delete(0);
        list.Delete(0);
        list.Delete(0);
        EXPECT_EQ(TCounted::Alive, 0);
        list.Add(4);
    }
    EXPECT_EQ(TCounted::Alive, 0);
}
