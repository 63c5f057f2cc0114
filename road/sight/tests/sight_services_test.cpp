/*
 * Checks what a road does once this kernel's sight services are registered: its stored curves load
 * as TCurve and save to the same bytes, and its total and ratio steps give figures worked out by
 * hand. RoadServices() is shared by the whole process, so each test opens a TServicesScope before
 * it registers anything. The byte test depends on order, as the same file is loaded once before
 * registration and once after.
 */
#include "road/sight/sight_services.h"

#include "document/block_stream.h"
#include "document/kes_file.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "road/road.h"
#include "road/road_record.h"
#include "road/road_services.h"
#include "road/sight/sight_curve.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace vialtro::sight {
namespace {

// Copies the shared services when made and puts them back when destroyed, also when an ASSERT
// leaves the test early. Declared first in a test, it outlives the roads made after it.
struct TServicesScope {
    TRoadServices Saved = RoadServices();
    ~TServicesScope() { RoadServices() = Saved; }
};

std::filesystem::path TempFile(const char* name)
{
    // The process id keeps test runs in parallel apart, while the same name gives the same path
    // again within one run, which the later remove calls rely on.
    return std::filesystem::temp_directory_path() / ("vialtro-sight-" + std::to_string(::getpid()) + name);
}

// Writes the road as block "R" and returns that block's bytes, not the whole file's. The inner
// scope destroys the writing container before the file is opened again for reading.
std::string SaveRoad(const std::filesystem::path& file, const TRoad& road)
{
    {
        auto container = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*container, "R");
        road.SaveToStream(s);
        s.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(file);
    TBlockStream b(*container, "R");
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// A road whose record was written with curves kept as stored reads into
// this kernel's curves and writes the same bytes again.
TEST(SightServices, ARoadsStoredCurvesReadIntoSightCurvesAndWriteBackByteForByte)
{
    TServicesScope scope;
    const auto file = TempFile("road.qzw");
    TProject project;
    TRoad road(&project);
    auto kept = std::make_unique<TRoadKeptSightCurve>();
    kept->AddAfterLast(0, 120);
    kept->AddAfterLast(35.5, 80.25);
    kept->AddAfterLast(100, -98765);
    road.NeededVisLengthR = std::move(kept);
    // An empty curve and a missing one must stay distinct: this one comes back with Count 0, while
    // NeededVisLengthL, never set, comes back null.
    auto empty = std::make_unique<TRoadKeptSightCurve>();
    road.TtlAvailableVisLengthL = std::move(empty);
    road.AvailToNeededRatioR = 0.75;
    SaveRoad(file, road);
    const auto load = [&file](TRoad& into) {
        auto container = TKesFile::CreateRead(file);
        TRecordStream s(*container, "R");
        into.LoadFromStream(s);
    };
    // Read as the road keeps stored curves, and written again.
    TProject project1;
    TRoad keptBack(&project1);
    load(keptBack);
    ASSERT_NE(dynamic_cast<TRoadKeptSightCurve*>(keptBack.NeededVisLengthR.get()), nullptr);

    // Curves loaded from here on are TCurve; keptBack, loaded earlier, keeps the type it already
    // has.
    RegisterSightServices();
    TProject project2;
    TRoad back(&project2);
    load(back);
    // The expected bytes come from a road that was also loaded once, so the two saves differ only
    // in the curve classes behind them.
    const std::string before = SaveRoad(TempFile("kept.qzw"), keptBack);
    std::filesystem::remove(TempFile("kept.qzw"));
    auto* needed = dynamic_cast<TCurve*>(back.NeededVisLengthR.get());
    ASSERT_NE(needed, nullptr);
    ASSERT_EQ(needed->Count(), 3);
    EXPECT_EQ(needed->First()->fNext->fPoint.X, 35.5);
    EXPECT_EQ(needed->First()->fNext->fXth, -1.0);
    ASSERT_NE(dynamic_cast<TCurve*>(back.TtlAvailableVisLengthL.get()), nullptr);
    EXPECT_EQ(back.TtlAvailableVisLengthL->Count(), 0);
    EXPECT_EQ(back.NeededVisLengthL, nullptr);
    EXPECT_EQ(back.AvailToNeededRatioR, 0.75);
    EXPECT_EQ(SaveRoad(file, back), before);
    std::filesystem::remove(file);
}

// The road's total and ratio steps run on this kernel once registered.
TEST(SightServices, TheRoadsTotalIsTheLowerEnvelopeAndItsRatioTheShareMet)
{
    TServicesScope scope;
    RegisterSightServices();
    TRoad road;
    // Curves come from the registered service, so the scope and the registration must precede the
    // first call.
    const auto curve = [](std::initializer_list<std::pair<double, double>> p) {
        auto c = RoadServices().NewSightCurve(128);
        for (auto [x, y] : p)
            c->AddAfterLast(x, y);
        return c;
    };
    // Right side: 2x rises while 200 - 2x falls, so they cross at x 50, y 100, and that crossing
    // is the envelope's middle node, Point(1).
    road.OrzAvailableVisLengthR = curve({{0, 0}, {100, 200}});
    road.LseAvailableVisLengthR = curve({{0, 200}, {100, 0}});
    road.OrzAvailableVisLengthL = curve({{0, 300}, {100, 300}});
    road.LseAvailableVisLengthL = curve({{0, 400}, {100, 400}});
    road.NeededVisLengthR = curve({{0, 50}, {100, 50}});
    road.NeededVisLengthL = curve({{0, 100}, {100, 100}});
    // The multiplier raises the needed 50 and 100 to 65 and 130 before the comparison; on the
    // right (67.5 - 32.5) / 100 gives 0.35.
    road.Options.NeededVisLengthMul = 1.3;
    road.FindTtlAvailableVisLength();
    ASSERT_NE(road.TtlAvailableVisLengthR, nullptr);
    ASSERT_EQ(road.TtlAvailableVisLengthR->Count(), 3);
    double x, y;
    road.TtlAvailableVisLengthR->Point(1, x, y);
    EXPECT_NEAR(x, 50, 1e-9);
    EXPECT_NEAR(y, 100, 1e-9);
    // Right: the envelope rises to 100 and falls again; 65 is met from
    // 32.5 to 67.5. Left: 300 is always above 130.
    EXPECT_NEAR(road.AvailToNeededRatioR, 0.35, 1e-9);
    EXPECT_NEAR(road.AvailToNeededRatioL, 1, 1e-9);

    // A side whose profile distance was never found: the total is the plan
    // distance.
    road.LseAvailableVisLengthL.reset();
    road.FindTtlAvailableVisLength();
    ASSERT_EQ(road.TtlAvailableVisLengthL->Count(), 2);
    road.TtlAvailableVisLengthL->Point(1, x, y);
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, 300, 1e-9);
}

}  // namespace
}  // namespace vialtro::sight
