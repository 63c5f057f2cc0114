// A ground line that no terrain gives, carried from the old stations of a
// profile to the new ones a plan edit made: the stations that kept their
// names keep their heights, the ones between them and past them follow
// the way the named ones moved.
#include "updates/profile_plan_updates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vialtro;

namespace {

struct TCarryCase {
    const char* Fault;
    std::vector<TCarriedStation> Old;
    std::vector<TCarriedHeight> Heights;
    std::vector<TCarriedStation> New;
    std::vector<TCarriedHeight> Expected;
};

TEST(CarryToStations, EveryStationOfTheNewAxisGetsTheHeightOfItsPlaceOnTheOldLine)
{
    const std::vector<TCarriedStation> old{{0, "A"}, {20, "B"}, {40, "C"}, {60, "D"}};
    const std::vector<TCarriedHeight> h{{100, true}, {102, true}, {104, true}, {106, false}};
    const TCarryCase cases[] = {
        {"the same stations give the same heights", old, h, old, h},
        // The road grew by 10 m between B and C: C and D keep their
        // heights at their new chainages, a station between takes the
        // height of its share of the old stretch.
        {"a longer stretch moves the stations after it",
         old,
         h,
         {{0, "A"}, {20, "B"}, {35, "x"}, {50, "C"}, {70, "D"}},
         {{100, true}, {102, true}, {103, true}, {104, true}, {106, false}}},
        // No name kept: each at its own chainage, the ends held.
        {"renamed stations are read at their chainage",
         old,
         h,
         {{-5, "p"}, {10, "q"}, {70, "r"}},
         {{100, true}, {101, true}, {106, false}}},
        // A station past the last named one moves with it.
        {"a new end moves with the last station kept",
         old,
         h,
         {{0, "A"}, {30, "C"}, {40, "e"}},
         {{100, true}, {104, true}, {105, false}}},
        // A name twice in the old stations anchors nothing.
        {"a name used twice is not an anchor",
         {{0, "A"}, {20, "A"}, {40, "C"}},
         {{100, true}, {102, true}, {104, true}},
         {{0, "A"}, {10, "A"}, {40, "C"}},
         {{100, true}, {101, true}, {104, true}}},
        {"no old station leaves the heights at zero", {}, {}, {{0, "A"}}, {{0, true}}},
    };
    for (const TCarryCase& c : cases) {
        const std::vector<TCarriedHeight> got = CarryToStations(c.Old, c.Heights, c.New);
        ASSERT_EQ(got.size(), c.Expected.size()) << c.Fault;
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_NEAR(got[k].y, c.Expected[k].y, 1e-9) << c.Fault << ", station " << k;
            EXPECT_EQ(got[k].Valid, c.Expected[k].Valid) << c.Fault << ", station " << k;
        }
    }
}

}  // namespace
