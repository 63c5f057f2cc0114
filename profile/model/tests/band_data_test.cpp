// The band data rows: per station, between stations at the interval (never
// near a station, none for an interval of 0), hidden repeats left blank, the
// cells and the file with the start chainage.
#include "profile/model/band_data.h"

#include "core/codepage.h"
#include "core/program_settings.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "profile/model/section.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// Stations with a ground line; a straight grade from 100 rising 2 %.
struct TProfile {
    TProject Project;
    TLse Lse{&Project};
    TRoadSet* Set = nullptr;
    TProfile(const std::vector<double>& xs, bool grade = true)
    {
        Set = Project.Manager->AddRoadSet(-1);
        Lse.SetRoadSetId(Set->Id);
        TMhkoLine* ground = Lse.NewMLine();
        for (size_t i = 0; i < xs.size(); ++i) {
            TSection* s = Lse.NewSection(-1);
            s->x = xs[i];
            s->SetName("Δ" + std::to_string(i + 1));
            ground->Addpoint(-1, 99 + static_cast<double>(i), true);
        }
        Lse.CurrentMhko = 0;
        if (grade && !xs.empty()) {
            TPolyLine* g = Lse.NewPLine();
            g->Addpoint(-1, xs.front(), 100);
            g->Addpoint(-1, xs.back(), 100 + 0.02 * (xs.back() - xs.front()));
            g->CalcAllPIs();
            Lse.SetCurrentPoly(0);
        }
    }
    std::vector<double> Stations(bool interpolate, bool hide)
    {
        std::vector<double> r;
        for (const TSectionDescr& d : BuildBandRows(Lse, interpolate, hide))
            r.push_back(d.fX);
        return r;
    }
};

}  // namespace

TEST(BandData, RowsBetweenStationsFallOnTheIntervalAndNeverNearAStation)
{
    TProfile p({0, 35, 60});
    p.Lse.Interp_Interval = 20;
    EXPECT_EQ(p.Stations(true, false), (std::vector<double>{0, 20, 35, 40, 60}));
    EXPECT_EQ(p.Stations(false, false), (std::vector<double>{0, 35, 60}));
    TProfile q({0, 40.008});
    q.Lse.Interp_Interval = 20;
    EXPECT_EQ(q.Stations(true, false), (std::vector<double>{0, 20, 40.008}));
    for (double interval : {0.0, -5.0}) {
        p.Lse.Interp_Interval = interval;
        EXPECT_EQ(p.Stations(true, false), (std::vector<double>{0, 35, 60})) << interval;
    }
    TProfile none({});
    none.Lse.Interp_Interval = 20;
    EXPECT_EQ(none.Stations(false, false), (std::vector<double>{}));
    EXPECT_EQ(none.Stations(true, false), (std::vector<double>{0}));
}

// On a straight grade the rows between stations go, and the station rows
// keep their slope only where it changes; a missing value is blank, not 0.
TEST(BandData, HiddenRepeatsAreBlankAndMissingValuesNeverShowAsZero)
{
    TProfile p({0, 35, 60});
    p.Lse.Interp_Interval = 20;
    const std::vector<TSectionDescr> rows = BuildBandRows(p.Lse, true, true);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(BandCell(p.Lse, rows[0], 8), "2.000");
    EXPECT_EQ(BandCell(p.Lse, rows[1], 8), "");
    EXPECT_EQ(BandCell(p.Lse, rows[2], 8), "");
    // Without diagrams there are no oblique slopes at all: blank everywhere.
    for (const TSectionDescr& r : rows) {
        EXPECT_EQ(BandCell(p.Lse, r, 11), "");
        EXPECT_EQ(BandCell(p.Lse, r, 9), "");
    }
    TProfile flat({0, 35}, false);
    for (const TSectionDescr& r : BuildBandRows(flat.Lse, false, true)) {
        EXPECT_EQ(BandCell(flat.Lse, r, 8), "") << "no grade line";
        EXPECT_EQ(BandCell(flat.Lse, r, 5), "");
    }
}

// The file holds the table's cells: the chainage with the start chainage
// and grade minus ground as the grid shows them (it held the profile's own
// station and the difference with the opposite sign), a name with a comma
// quoted. The golden was written by hand from the profile below.
TEST(BandData, TheFileHoldsTheTablesChainageAndElevationDifference)
{
    TProfile p({0, 25, 50});
    p.Set->Options.StartKilometer = 1000;
    p.Lse.Sections[1]->SetName("Δ2,α");
    const std::vector<TSectionDescr> rows = BuildBandRows(p.Lse, false, false);
    EXPECT_EQ(BandCell(p.Lse, rows[1], 2), "1025.000");
    EXPECT_EQ(BandCell(p.Lse, rows[1], 10), "0.500");
    const std::string bytes = BandDataFile(p.Lse, rows);
    EXPECT_EQ(bytes.substr(bytes.find("\r\n") + 2, bytes.find("\r\n", bytes.find("\r\n") + 2) - bytes.find("\r\n") - 2),
              "1000.000," + Utf8ToAnsi("Δ1") + ",99.000,100.000,1.000,2.000,,,");
    EXPECT_NE(bytes.find("1025.000,\"" + Utf8ToAnsi("Δ2,α") + "\",100.000,100.500,0.500,"), std::string::npos);
    const std::string golden = std::string(VIALTRO_TEST_DATA) + "/golden/band_data.lse_info";
    if (std::getenv("VIALTRO_UPDATE_GOLDEN"))
        std::ofstream(golden, std::ios::binary) << bytes;
    std::ifstream in(golden, std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, expected);
    EXPECT_NE(static_cast<unsigned char>(bytes[0]), 0xEF) << "no byte-order mark";
}
