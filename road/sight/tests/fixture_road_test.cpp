// The whole chain on one fixture road (three bends, two crests, a sag,
// unequal hard shoulders, stations with and without free space): the
// safety table, the needed stopping sight distance, the needed free space,
// the available sight distance on the plan, on the profile and in total
// with the two ratios, compared with the committed curves.
#include "core/real_point.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/sight/safety_table.h"
#include "road/sight/sight_curve.h"
#include "road/sight/sight_services.h"
#include "road/sight/tests/sight_roads.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace vialtro::sight {
namespace {

namespace fs = std::filesystem;

// Copies the global service table on entry and puts it back on exit, so services registered by one
// test don't leak into the next. The destructor does this even when a failed ASSERT leaves the
// test early.
struct TServicesScope {
    TRoadServices Saved = RoadServices();
    ~TServicesScope() { RoadServices() = Saved; }
};

// Members are destroyed in reverse order, so the road goes before the project whose address it was
// given. Keep Project declared above Owned. Road is only a plain pointer to what Owned holds.
struct TFixture {
    TProject Project;
    TRoad* Road = nullptr;
    std::unique_ptr<TRoad> Owned;

    TFixture()
    {
        Owned = std::make_unique<TRoad>(&Project);
        Road = Owned.get();
        test::BuildSafetyFixture(Project, *Road);
    }
};

// Without a precision, to_chars writes the shortest text that reads back as the same double,
// whatever the locale. That lets dumps be compared as strings without losing a difference. The
// buffer is ample for any double in this form, so the error code is not looked at.
std::string Num(double x)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

// Writes each curve as a line with its name and node count, then one line per node with X, Y, the
// invalid flag and the clipping flag; the two ratios come last. The golden file holds this same
// text, so a change of order or format here means writing it anew.
std::string Dump(const TRoad& road)
{
    std::ostringstream out;
    // The table points at the road's unique_ptrs because they can't be copied, and ownership stays
    // with the road.
    const std::pair<const char*, const std::unique_ptr<TRoadSightCurve>*> curves[] = {
        {"NeededVisLengthL", &road.NeededVisLengthL},
        {"NeededVisLengthR", &road.NeededVisLengthR},
        {"NeededFreeSpaceL", &road.NeededFreeSpaceL},
        {"NeededFreeSpaceR", &road.NeededFreeSpaceR},
        {"OrzAvailableVisLengthL", &road.OrzAvailableVisLengthL},
        {"OrzAvailableVisLengthR", &road.OrzAvailableVisLengthR},
        {"LseAvailableVisLengthL", &road.LseAvailableVisLengthL},
        {"LseAvailableVisLengthR", &road.LseAvailableVisLengthR},
        {"TtlAvailableVisLengthL", &road.TtlAvailableVisLengthL},
        {"TtlAvailableVisLengthR", &road.TtlAvailableVisLengthR},
    };
    for (const auto& [name, curve] : curves) {
        // A curve that was not computed gives a null pointer here and is written with the count
        // -1, which keeps it apart from an empty curve with 0.
        const auto* c = dynamic_cast<const TCurve*>(curve->get());
        out << name << ' ' << (c ? c->Count() : -1) << '\n';
        if (!c)
            continue;
        for (pCurveNode n = c->First(); n; n = n->fNext)
            out << Num(n->fPoint.X) << ' ' << Num(n->fPoint.Y) << ' ' << (n->fInvalid ? 1 : 0) << ' '
                << (n->fEnforcedByCliping ? 1 : 0) << '\n';
    }
    out << "Ratios " << Num(road.AvailToNeededRatioL) << ' ' << Num(road.AvailToNeededRatioR) << '\n';
    return out.str();
}

// Word by word; numbers within 1e-9 (relative beyond 1), the rest exactly.
void ExpectSame(const std::string& got, const std::string& want)
{
    std::istringstream a(got), b(want);
    std::string x, y;
    int line = 0;
    for (;;) {
        // Both texts are read before the comparison, so one that ends early is reported as a
        // difference in length, even if all words up to there agree.
        const bool ha = static_cast<bool>(a >> x), hb = static_cast<bool>(b >> y);
        ASSERT_EQ(ha, hb) << "lengths differ after word " << line;
        if (!ha)
            break;
        ++line;
        double u = 0, v = 0;
        const auto ru = std::from_chars(x.data(), x.data() + x.size(), u);
        const auto rv = std::from_chars(y.data(), y.data() + y.size(), v);
        // Names such as NeededVisLengthL don't parse as numbers and go to the exact comparison. A
        // number must use up the whole word of `got`. For a wanted 2000 the tolerance is 2e-6, for
        // 0.5 it is 1e-9.
        if (ru.ec == std::errc() && rv.ec == std::errc() && ru.ptr == x.data() + x.size())
            ASSERT_NEAR(u, v, 1e-9 * std::max(1.0, std::fabs(v))) << "word " << line;
        else
            ASSERT_EQ(x, y) << "word " << line;
    }
}

// The road's record as saved.
std::string SaveRoad(const TRoad& road)
{
    // The process number keeps test processes running at the same time from overwriting each
    // other's file.
    const auto file = fs::temp_directory_path() / ("vialtro-sight-fixture-" + std::to_string(::getpid()) + ".qzw");
    {
        auto container = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*container, "R");
        road.SaveToStream(s);
        // The record is closed before its container, and the block ends the writer before the file
        // is opened again for reading.
        s.Close();
        container->Close();
    }
    std::string bytes;
    {
        auto container = TKesFile::CreateRead(file);
        TBlockStream b(*container, "R");
        bytes.resize(static_cast<size_t>(b.Size()));
        b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    fs::remove(file);
    return bytes;
}

// The reverse of SaveRoad: the bytes become record "R" of a fresh container, and the road loads
// itself from there. The file name differs from SaveRoad's.
void LoadRoad(const std::string& bytes, TRoad& road)
{
    const auto file = fs::temp_directory_path() / ("vialtro-sight-fixture-in-" + std::to_string(::getpid()) + ".qzw");
    {
        auto container = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*container, "R");
        s.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        s.Close();
        container->Close();
    }
    {
        auto container = TKesFile::CreateRead(file);
        TRecordStream s(*container, "R");
        road.LoadFromStream(s);
    }
    fs::remove(file);
}

TEST(SightFixtureRoad, TheTenCurvesAndTheRatiosMatchTheCommittedOnes)
{
    // Must stand before RegisterSightServices, or the saved table would already contain the sight
    // services.
    TServicesScope scope;
    RegisterSightServices();
    TFixture f;
    TRoad& road = *f.Road;
    ASSERT_TRUE(road.Calculated);
    road.SafetyTable = RoadServices().NewSafetyTable(road);
    // The order matters: the total draws on the plan and profile results, and the ratios compare
    // it with the needed length found first.
    road.FindNeededVisLength();
    road.FindNeededFreeSpace();
    road.FindOrzAvailableVisLength();
    road.FindLseAvailableVisLength();
    road.FindTtlAvailableVisLength();
    // One curve of each kind, from alternating sides, is checked for presence and at least two
    // nodes, so that a golden file can't be written unnoticed from empty results.
    for (const auto* c : {&road.NeededVisLengthL, &road.NeededFreeSpaceR, &road.OrzAvailableVisLengthR,
                          &road.LseAvailableVisLengthL, &road.TtlAvailableVisLengthR}) {
        ASSERT_TRUE(*c);
        EXPECT_GE((*c)->Count(), 2);
    }
    // The diagrams of the needed widths went to the road set.
    const auto* diags = dynamic_cast<const TDiagrammata*>(road.GetRoadSet()->Diagrammata.get());
    ASSERT_TRUE(diags->DiagrammaByCode(6));
    // One point for each station of the road.
    EXPECT_EQ(diags->DiagrammaByCode(6)->Count(), static_cast<int>(road.DiaPlaceList.size()));
    // The ratio is a share of the road, so 1 is its upper bound; 0 would also come out if there
    // were nothing to measure.
    EXPECT_GT(road.AvailToNeededRatioR, 0);
    EXPECT_LE(road.AvailToNeededRatioR, 1);

    const std::string got = Dump(road);
    const auto golden = fs::path(VIALTRO_TEST_DATA) / "fixture_road_curves.txt";
    // Writing the golden file fails the test on purpose: the comparison below then reads back what
    // was just written and would pass whatever the values are.
    if (!fs::exists(golden) || std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << got;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    std::ifstream in(golden, std::ios::binary);
    std::stringstream want;
    want << in.rdbuf();
    ExpectSame(got, want.str());

    // The computed curves, flags included, go through the road's record
    // byte for byte.
    const std::string bytes = SaveRoad(road);
    TProject project2;
    TRoad back(&project2);
    LoadRoad(bytes, back);
    // Exact equality, without the tolerance used for the golden file, because saving and loading
    // must not change a single bit of a value.
    EXPECT_EQ(Dump(back), got);
    // Compared inside EXPECT_TRUE so that a failure doesn't print two binary records.
    EXPECT_TRUE(SaveRoad(back) == bytes);
}

}  // namespace
}  // namespace vialtro::sight
