// A ground line that no terrain gives, carried from the old stations of a
// profile to the new ones a plan edit made, by place: each new station
// takes the old line's height at the old chainage of its own point. Station
// names play no part: a drag that adds a station renames every numbered
// station after it, and a name would take the height of a place 20 m on.
#include "updates/profile_plan_updates.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vialtro;

namespace {

struct TCarryCase {
    const char* Fault;
    std::vector<TAxisPlace> OldAxis;
    std::vector<double> OldStations;
    std::vector<TCarriedHeight> Heights;
    std::vector<TAxisPlace> New;
    std::vector<TCarriedHeight> Expected;
    // The new stations at an old one's place: their heights to the bit.
    bool Exact = false;
};

TEST(CarryToStations, EveryNewStationTakesTheOldLinesHeightAtThePlaceOfItsOwnPoint)
{
    // A straight old axis along x, a station every 20 m.
    const std::vector<TAxisPlace> straight{{0, 0, 0}, {20, 20, 0}, {40, 40, 0}, {60, 60, 0}};
    const std::vector<double> at{0, 20, 40, 60};
    const std::vector<TCarriedHeight> h{{124.415, true}, {126.324, true}, {119.007, true}, {106, false}};
    // An old axis bent at its second station: east, then north.
    const std::vector<TAxisPlace> bent{{0, 0, 0}, {20, 20, 0}, {40, 20, 20}};
    const TCarryCase cases[] = {
        {"the same stations give the same heights", straight, at, h, straight, h, true},
        // The road grew 7 m before them: the stations keep their places
        // under new chainages and names, and their heights.
        {"a station at an old one's place keeps its height whatever its chainage",
         straight,
         at,
         h,
         {{7, 0, 0}, {27, 20, 0}, {47, 40, 0}},
         {{124.415, true}, {126.324, true}, {119.007, true}},
         true},
        // A point off the axis is read at its foot: (30, 5) at 30 m, half
        // way between 126.324 and 119.007; (5, -2) at 5 m.
        {"a station between old ones takes the height of its foot on the old axis",
         straight,
         at,
         h,
         {{3, 30, 5}, {0, 5, -2}},
         {{122.6655, true}, {124.89225, true}}},
        {"a station past the old ends takes the end heights",
         straight,
         at,
         h,
         {{0, -10, 0}, {80, 75, 1}},
         {{124.415, true}, {106, false}}},
        // (25, 10) is 5 m from the northern stretch, at its middle (30 m),
        // and 11.18 m from the end of the eastern one.
        {"on a bent axis the nearest stretch gives the chainage",
         bent,
         {0, 20, 40},
         {{100, true}, {102, true}, {104, true}},
         {{12, 25, 10}},
         {{103, true}}},
        // Between two invalid heights or beside one, no valid height.
        {"a height next to a station without ground is not valid", straight, at, h, {{0, 50, 0}}, {{112.5035, false}}},
        {"without an old axis each station is read at its own chainage",
         {},
         at,
         h,
         {{10, 500, 500}, {50, 0, 0}},
         {{125.3695, true}, {112.5035, false}}},
        {"no old station leaves the heights at zero", straight, {}, {}, {{0, 0, 0}}, {{0, true}}},
    };
    for (const TCarryCase& c : cases) {
        const std::vector<TCarriedHeight> got = CarryToStations(c.OldAxis, c.OldStations, c.Heights, c.New);
        ASSERT_EQ(got.size(), c.Expected.size()) << c.Fault;
        for (size_t k = 0; k < got.size(); ++k) {
            if (c.Exact)
                EXPECT_EQ(got[k].y, c.Expected[k].y) << c.Fault << ", station " << k;
            else
                EXPECT_NEAR(got[k].y, c.Expected[k].y, 1e-9) << c.Fault << ", station " << k;
            EXPECT_EQ(got[k].Valid, c.Expected[k].Valid) << c.Fault << ", station " << k;
        }
    }
}

// The place of a point on the old axis: a point within a micrometre of a
// station is at the station's own chainage, not at a foot a rounding away.
TEST(CarryToStations, APointAtAStationIsAtThatStationsChainage)
{
    const std::vector<TAxisPlace> axis{{0, 0, 0}, {20.0000001, 20, 0}, {40, 40, 0}};
    EXPECT_EQ(ChainageOnAxis(axis, 20 + 4e-7, 3e-7), 20.0000001);
    EXPECT_NEAR(ChainageOnAxis(axis, 10, 3), 10.00000005, 1e-12);
    EXPECT_EQ(ChainageOnAxis({{5, 1, 1}}, 9, 9), 5);
}

}  // namespace
