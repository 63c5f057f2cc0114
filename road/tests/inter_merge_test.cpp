// A merge of two branch roads: its record, its copies, the cut and widening
// of the branches' edge lines, the common stations near the junction, the
// ring that picks it, its place in the plan's block, and the crossing of
// two roads' lines it is built on.
#include "core/message_box.h"
#include "core/translate.h"
#include "document/kes_file.h"
#include "drawing_test_support.h"
#include "engine/context.h"
#include "engine/off_screen.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/texniko.h"
#include "geometry/clothoid.h"
#include "geometry/kor_element.h"
#include "geometry/kloth_element.h"
#include "geometry/cycle_element.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

struct TPlanProject {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    TPlanProject()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
    }
    ~TPlanProject()
    {
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
};

TRoad* Road(THoriz& plan, std::initializer_list<std::pair<double, double>> points)
{
    TRoad* road = plan.NewRoad(true);
    for (auto [x, y] : points) {
        TRoadPI* pi = road->NewPI();
        pi->X = x;
        pi->Y = y;
    }
    road->Calculate();
    return road;
}

// Two branches meeting a main road at the origin: the first runs west
// towards the junction, the second leaves it eastwards; their inner edges
// cross some 80 m east of it.
struct TMergeFixture {
    TPlanProject P;
    TRoad* Main = nullptr;
    TRoad* Branch1 = nullptr;
    TRoad* Branch2 = nullptr;
    TInterMerge* Merge = nullptr;
    TMergeFixture()
    {
        THoriz& plan = P.Plan();
        Main = Road(plan, {{0, 0}, {-500, 0}});
        Branch1 = Road(plan, {{500, 40}, {0, 0}});
        Branch2 = Road(plan, {{0, 0}, {500, -40}});
        Merge = plan.NewInterMerge();
        Merge->MainRoadId = Main->RoadSetID;
        Merge->Road1Id = Branch1->RoadSetID;
        Merge->Road2Id = Branch2->RoadSetID;
        Merge->HandleX = 0;
        Merge->HandleY = 0;
        Merge->MainRoadSign = true;
    }
};

std::vector<const TDiaplat*> MergeWidenings(const TRoad& road, const TInterMerge& m)
{
    std::vector<const TDiaplat*> out;
    for (const auto& d : road.DiaplatList)
        if (d->CreatedBy == &m)
            out.push_back(d.get());
    return out;
}

// A block of its own in a container of its own, for the records.
struct TBlockFile {
    fs::path Dir, File;
    TBlockFile()
    {
        std::string pattern = (fs::temp_directory_path() / "vialtro-merge-XXXXXX").string();
        Dir = fs::path(::mkdtemp(pattern.data()));
        File = Dir / "merge.qzw";
    }
    ~TBlockFile() { fs::remove_all(Dir); }
    std::string Save(const TInterMerge& m) const
    {
        {
            auto container = TKesFile::Rewrite(File);
            TRecordStream s = TRecordStream::CreateNew(*container, "V");
            m.SaveToStream(s);
            s.Close();
            container->Close();
        }
        auto container = TKesFile::CreateRead(File);
        TBlockStream b(*container, "V");
        std::string bytes(static_cast<size_t>(b.Size()), '\0');
        b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
        return bytes;
    }
    // Reads the merge from the bytes of a block, then one int32 after it
    // (0 when none follows).
    int32_t Load(TInterMerge& m, const std::string& bytes) const
    {
        {
            auto container = TKesFile::Rewrite(File);
            TBlockStream b = TBlockStream::CreateNew(*container, "V");
            b.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
            b.Close();
            container->Close();
        }
        auto container = TKesFile::CreateRead(File);
        TRecordStream s(*container, "V");
        m.LoadFromStream(s);
        int32_t next = 0;
        if (s.Position() + 4 <= s.Size())
            s.Read(&next, 4);
        return next;
    }
};

std::string SavedRecord(const TInterMerge& m) { return TBlockFile().Save(m); }

// Every stored field set to a value of its own: the ids 3 to 6, the branch
// chosen 4, the handle (10.5, -20.25), the end side, then 1 to 10.
void FillEveryField(TInterMerge& m)
{
    m.MainRoadId = 3;
    m.Road1Id = 4;
    m.Road2Id = 5;
    m.HelpRoadId = 6;
    m.SelectedRoadId = 4;
    m.HandleX = 10.5;
    m.HandleY = -20.25;
    m.MainRoadSign = false;
    m.OriginalX = 1;
    m.OriginalY = 2;
    m.OdoCrossX = 3;
    m.OdoCrossY = 4;
    m.KatCrossX = 5;
    m.KatCrossY = 6;
    m.LeaCrossX = 7;
    m.LeaCrossY = 8;
    m.LeaCrossX2 = 9;
    m.LeaCrossY2 = 10;
}

void Append(std::string& out, const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }

}  // namespace

// ---- the record ----

TEST(InterMergeRecord, FieldsInStoredOrderIn117Bytes)
{
    TPlanProject p;
    TInterMerge& m = *p.Plan().NewInterMerge();
    FillEveryField(m);
    std::string fields;
    for (int32_t v : {3, 4, 5, 6})
        Append(fields, &v, 4);
    for (double v : {10.5, -20.25})
        Append(fields, &v, 8);
    fields.push_back('\0');
    const int32_t selected = 4;
    Append(fields, &selected, 4);
    for (double v = 1; v <= 10; ++v)
        Append(fields, &v, 8);
    ASSERT_EQ(fields.size(), 117u);
    const std::string record = SavedRecord(m);
    // One record: its packed size first, then the fields.
    ASSERT_GE(record.size(), fields.size());
    EXPECT_EQ(record.substr(record.size() - fields.size()), fields);

    // The packed size, then the fields.
    int32_t size = 0;
    std::memcpy(&size, record.data(), 4);
    EXPECT_EQ(size, 117);
    EXPECT_EQ(record.size(), 121u);
    TInterMerge back(&p.Plan());
    TBlockFile().Load(back, record);
    EXPECT_EQ(SavedRecord(back), record);
}

TEST(InterMergeRecord, UnprocessedMergeWritesUndefinedCrossingsAndNoHelpRoad)
{
    TPlanProject p;
    const TInterMerge& m = *p.Plan().NewInterMerge();
    const std::string record = SavedRecord(m);
    const std::string fields = record.substr(record.size() - 117);
    int32_t help = 0, selected = 0;
    std::memcpy(&help, fields.data() + 12, 4);
    std::memcpy(&selected, fields.data() + 33, 4);
    EXPECT_EQ(help, -1);
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(fields[32], 1);  // the junction at the main road's start
    for (int k = 0; k < 10; ++k) {
        double v = 0;
        std::memcpy(&v, fields.data() + 37 + 8 * k, 8);
        EXPECT_EQ(v, -98765) << k;
    }
    // Committed copy of the record of a merge never processed.
    const fs::path golden = fs::path(VIALTRO_TEST_DATA) / "merge_record.bin";
    if (!fs::exists(golden) || std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << record;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    std::ifstream in(golden, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_TRUE(ss.str() == record);
}

TEST(InterMergeRecord, NonFiniteRealsAndShortRecordsKeepTheirValues)
{
    TPlanProject p;
    TInterMerge& m = *p.Plan().NewInterMerge();
    m.MainRoadId = 7;
    m.HandleX = 1;
    m.KatCrossX = 2;
    std::string record = SavedRecord(m);
    const size_t at = record.size() - 117;
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    std::memcpy(record.data() + at + 16, &nan, 8);       // HandleX
    std::memcpy(record.data() + at + 37 + 32, &inf, 8);  // KatCrossX
    TInterMerge back(&p.Plan());
    back.HandleX = 55;
    back.KatCrossX = 66;
    TBlockFile().Load(back, record);
    EXPECT_EQ(back.MainRoadId, 7);
    EXPECT_EQ(back.HandleX, 55);
    EXPECT_EQ(back.KatCrossX, 66);

    // A record that ends after the side: the rest keeps its values, and the
    // reader leaves the stream at the record's end.
    std::string shortRecord;
    const int32_t head[5] = {16, 1, 2, 3, 4};
    const int32_t after = 0x12345678;
    shortRecord.append(reinterpret_cast<const char*>(head), sizeof head);
    shortRecord.append(reinterpret_cast<const char*>(&after), 4);
    TInterMerge part(&p.Plan());
    part.HandleX = 77;
    part.SelectedRoadId = 9;
    const int32_t next = TBlockFile().Load(part, shortRecord);
    EXPECT_EQ(part.Road2Id, 3);
    EXPECT_EQ(part.HelpRoadId, 4);
    EXPECT_EQ(part.HandleX, 77);
    EXPECT_EQ(part.SelectedRoadId, 9);
    EXPECT_EQ(next, after);
}

TEST(InterMergeRecord, CopyCarriesEveryFieldSoThatUndoRestoresTheSameMerge)
{
    TPlanProject p;
    TInterMerge& m = *p.Plan().NewInterMerge();
    FillEveryField(m);
    const std::unique_ptr<TCloneable> copy = m.CloneObject(nullptr);
    auto* c = dynamic_cast<TInterMerge*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(SavedRecord(*c), SavedRecord(m));
    EXPECT_EQ(c->Plan(), &p.Plan());
}

TEST(InterMerge, TheShorterBranchIsOfferedFirstAndTheSecondOnATie)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* shortRoad = Road(plan, {{0, 0}, {100, 0}});
    TRoad* longRoad = Road(plan, {{0, 0}, {0, 300}});
    TRoad* same = Road(plan, {{0, 0}, {-100, 0}});
    TInterMerge& m = *plan.NewInterMerge();
    struct TCase {
        TRoad *R1, *R2, *First;
    } cases[] = {{shortRoad, longRoad, shortRoad}, {longRoad, shortRoad, shortRoad}, {shortRoad, same, same}};
    for (const TCase& c : cases) {
        m.Road1Id = c.R1->RoadSetID;
        m.Road2Id = c.R2->RoadSetID;
        int32_t id1 = 0, id2 = 0;
        m.ProposeRoads(id1, id2);
        EXPECT_EQ(id1, c.First->RoadSetID);
        EXPECT_EQ(id2, (c.First == c.R1 ? c.R2 : c.R1)->RoadSetID);
    }
}

// ---- the branches' edge lines ----

TEST(InterMerge, RoadSignFollowsTheNearerEnd)
{
    TMergeFixture f;
    EXPECT_EQ(f.Merge->RoadSign(f.Branch1), 1);
    EXPECT_EQ(f.Merge->RoadSign(f.Branch2), -1);
    EXPECT_EQ(f.Merge->RoadSign(nullptr), -1);
    f.Merge->SelectedRoadId = f.Branch2->RoadSetID;
    EXPECT_EQ(f.Merge->RampRoad(), f.Branch2);
    EXPECT_EQ(f.Merge->NotRampRoad(), f.Branch1);
    EXPECT_DOUBLE_EQ(f.Merge->SplitXth(), f.Branch2->EndXth());
    f.Merge->MainRoadSign = false;
    EXPECT_DOUBLE_EQ(f.Merge->SplitXth(), f.Main->EndXth());
}

TEST(InterMerge, HardShoulderLinesAreCutAndWidenedTenMetresBeforeTheCrossingOnTheJunctionSide)
{
    TMergeFixture f;
    ASSERT_NE(f.Branch1->ParLineByID(-245), nullptr);
    ASSERT_NE(f.Branch2->ParLineByID(-245), nullptr);
    f.Merge->MergeParLines();
    ASSERT_NE(f.Merge->LeaCrossX, -98765);
    // The crossing lies between the branches, east of the junction.
    EXPECT_GT(f.Merge->LeaCrossX, 10);
    EXPECT_NEAR(f.Merge->LeaCrossY, 0, 1e-6);
    EXPECT_NE(f.Merge->OdoCrossX, -98765);
    EXPECT_NE(f.Merge->KatCrossX, -98765);
    EXPECT_NE(f.Merge->LeaCrossX2, -98765);
    // From the junction outwards: hard shoulders, pavement edges, deck edges.
    EXPECT_LT(f.Merge->LeaCrossX, f.Merge->OdoCrossX);
    EXPECT_LT(f.Merge->OdoCrossX, f.Merge->KatCrossX);

    struct TCase {
        TRoad* Road;
        int Line;
        int Sign;
    } cases[] = {{f.Branch1, -245, 1}, {f.Branch2, -245, -1}};
    for (const TCase& c : cases) {
        const auto w = MergeWidenings(*c.Road, *f.Merge);
        ASSERT_EQ(w.size(), 1u);
        double d = 0;
        const double x = c.Road->KmPosOfPoint(TRealPoint{f.Merge->LeaCrossX, f.Merge->LeaCrossY}, d);
        EXPECT_EQ(w[0]->ParID, c.Line);
        EXPECT_NEAR(w[0]->_Xth, x - 10.0 * c.Sign, 1e-6);
        EXPECT_NEAR(w[0]->_Width, -std::fabs(d), 1e-9);
        EXPECT_EQ(w[0]->_Length, 5);
        EXPECT_EQ(w[0]->_R1, 0);
        EXPECT_EQ(w[0]->_R2, 0);
        EXPECT_EQ(w[0]->_DiaplType, 2);
        EXPECT_EQ(w[0]->OwnerKind, JunctionMerge);
    }
}

TEST(InterMerge, SecondRunReplacesTheWideningsOfTheFirst)
{
    TMergeFixture f;
    f.Merge->MergeParLines();
    auto snapshot = [&f] {
        std::vector<double> v;
        for (const TRoad* r : {f.Branch1, f.Branch2})
            for (const TDiaplat* d : MergeWidenings(*r, *f.Merge))
                for (double x : {double(d->ParID), d->_Xth, d->_Width, d->_Length})
                    v.push_back(x);
        for (double x : {f.Merge->LeaCrossX, f.Merge->OdoCrossX, f.Merge->KatCrossX, f.Merge->LeaCrossX2})
            v.push_back(x);
        return v;
    };
    const std::vector<double> first = snapshot();
    const size_t count1 = f.Branch1->DiaplatList.size(), count2 = f.Branch2->DiaplatList.size();
    f.Merge->MergeParLines();
    EXPECT_EQ(snapshot(), first);
    EXPECT_EQ(f.Branch1->DiaplatList.size(), count1);
    EXPECT_EQ(f.Branch2->DiaplatList.size(), count2);
}

TEST(InterMerge, LinesThatDoNotCrossLeaveTheWideningsRemovedAndTheCrossingsAsTheyWere)
{
    TMergeFixture f;
    f.Merge->MergeParLines();
    ASSERT_FALSE(MergeWidenings(*f.Branch1, *f.Merge).empty());
    const double odo = f.Merge->OdoCrossX, kat = f.Merge->KatCrossX;
    // The second branch moved far away: its lines meet the first's nowhere.
    for (int i = 0; i < f.Branch2->PICount(); ++i)
        f.Branch2->iPI(i)->Y -= 1000;
    f.Branch2->Calculate();
    f.Merge->MergeParLines();
    EXPECT_TRUE(MergeWidenings(*f.Branch1, *f.Merge).empty());
    EXPECT_TRUE(MergeWidenings(*f.Branch2, *f.Merge).empty());
    EXPECT_EQ(f.Merge->OdoCrossX, odo);
    EXPECT_EQ(f.Merge->KatCrossX, kat);
    // A branch whose road is gone: nothing is cut.
    f.Merge->Road2Id = 99999;
    double x = 0, y = 0;
    EXPECT_FALSE(f.Merge->Cut2ParLines(1, -1, 245, x, y));
}

// ---- common stations ----

TEST(InterMerge, CommonStationsWithoutACurveEndMakeFourStationsAndNoOmegaDependant)
{
    TMergeFixture f;
    f.Merge->MergeParLines();
    f.Branch1->DiaPlaceList.clear();
    f.Branch2->DiaPlaceList.clear();
    f.Merge->Piknosi();
    std::vector<std::string> names;
    for (const auto& d : f.Branch1->DiaPlaceList)
        names.push_back(d->Name);
    // Along the first branch towards the junction: Ζ, Ε, Δ, then Α at its end.
    std::vector<std::string> expected;
    for (const char* n : {"Ζ#Junction station name#", "Ε#Junction station name#", "Δ#Junction station name#",
                          "Α#Junction station name#"})
        expected.push_back(TranslateText(n));
    EXPECT_EQ(names, expected);
    EXPECT_NEAR(f.Branch1->DiaPlaceList.back()->KiloPos, f.Branch1->EndXth(), 1e-9);
    // Each station of the first branch has its dependant on the second.
    EXPECT_EQ(f.Branch2->DiaPlaceList.size(), 4u);
    for (const auto& d : f.Branch2->DiaPlaceList)
        EXPECT_EQ(d->MainRoadId, f.Branch1->RoadSetID) << d->KiloPos;
    // A second run reuses the stations at the range ends.
    f.Merge->Piknosi();
    EXPECT_EQ(f.Branch1->DiaPlaceList.size(), 4u);
    EXPECT_EQ(f.Branch2->DiaPlaceList.size(), 4u);
}

TEST(InterMerge, CommonStationsNeedBothBranches)
{
    TMergeFixture f;
    f.Merge->MergeParLines();
    f.Branch1->DiaPlaceList.clear();
    f.Merge->Road2Id = 99999;
    f.Merge->Piknosi();
    EXPECT_TRUE(f.Branch1->DiaPlaceList.empty());
}

// ---- the handle ----

TEST(InterMerge, RingIsHitBetweenTwoAndThreeMetresOnlyWithHandlesShown)
{
    TMergeFixture f;
    f.Merge->HandleX = 100;
    f.Merge->HandleY = 50;
    bool shown = true;
    auto kept = RoadServices().IntersectionsHandlesVisible;
    RoadServices().IntersectionsHandlesVisible = [&shown](const TRoad&) { return shown; };
    struct TReset {
        decltype(kept)& K;
        ~TReset() { RoadServices().IntersectionsHandlesVisible = K; }
    } reset{kept};
    TFloatData fd;
    for (auto [r, hit] : {std::pair{1.9, false}, {2.0, true}, {2.5, true}, {3.0, true}, {3.1, false}}) {
        EXPECT_EQ(f.Merge->DistFromItem(100 + r, 50, fd), hit ? 0 : 1e100) << r;
    }
    shown = false;
    EXPECT_EQ(f.Merge->DistFromItem(102.5, 50, fd), 1e100);
    f.Merge->ReCalcLimits();
    EXPECT_EQ(f.Merge->GetminX(), 95);
    EXPECT_EQ(f.Merge->GetmaxY(), 55);
}

TEST(InterMerge, GoldenRingAndItsSelectedLook)
{
    TMergeFixture f;
    f.Merge->HandleX = 1000;
    f.Merge->HandleY = 1000;
    bool shown = true;
    auto kept = RoadServices().IntersectionsHandlesVisible;
    RoadServices().IntersectionsHandlesVisible = [&shown](const TRoad&) { return shown; };
    polyra::vcTOffScreen off(40, 40);
    polyra::vcSetContext(&off);
    polyra::vcSetWindow(995, 1005, 995, 1005);
    off.Surface->Fill(0, 1);
    f.Merge->Draw();
    const std::vector<uint32_t> ring = polyra::testing::SurfacePixels(*off.Surface);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*off.Surface, "merge_ring"));
    off.Surface->Fill(0, 1);
    f.Merge->DrawSelected();
    EXPECT_TRUE(polyra::testing::MatchesGolden(*off.Surface, "merge_ring_selected"));
    // With the handles hidden nothing is drawn.
    shown = false;
    off.Surface->Fill(0, 1);
    f.Merge->Draw();
    const std::vector<uint32_t> none = polyra::testing::SurfacePixels(*off.Surface);
    EXPECT_NE(none, ring);
    EXPECT_TRUE(std::all_of(none.begin(), none.end(), [&none](uint32_t v) { return v == none.front(); }));
    polyra::vcSetContext(nullptr);
    RoadServices().IntersectionsHandlesVisible = kept;
}

// ---- the plan's block ----

TEST(InterMergeBlock, MergesAreStoredAfterTheInterchangesAndComeBack)
{
    TMergeFixture f;
    f.Merge->MergeParLines();
    f.Merge->SelectedRoadId = f.Branch1->RoadSetID;
    f.Merge->OriginalX = 12;
    const std::string record = SavedRecord(*f.Merge);
    std::string pattern = (fs::temp_directory_path() / "vialtro-merge-XXXXXX").string();
    const fs::path dir(::mkdtemp(pattern.data()));
    const fs::path file = dir / "plan.qzw";
    {
        auto container = TKesFile::Rewrite(file);
        f.P.Plan().Save(*container);
        container->Close();
    }
    std::string block;
    {
        auto container = TKesFile::CreateRead(file);
        TBlockStream b(*container, PlanBlockName);
        block.resize(static_cast<size_t>(b.Size()));
        b.Read(block.data(), static_cast<int32_t>(block.size()));
    }
    int32_t merges = 0;
    std::memcpy(&merges, block.data() + 4 + 5 * 4, 4);
    EXPECT_EQ(merges, 1);
    EXPECT_EQ(block.substr(block.size() - record.size()), record);

    TPlanProject q;
    for (const auto& set : f.P.Project->Manager->RoadSets)
        q.Project->Manager->AddRoadSet(set->Id);
    {
        auto container = TKesFile::CreateRead(file);
        q.Plan().Load(*container);
        EXPECT_FALSE(container->Corrupt());
    }
    ASSERT_EQ(q.Plan().InterMergeList.size(), 1u);
    const TInterMerge& back = *q.Plan().iInterMerge(0);
    EXPECT_EQ(SavedRecord(back), record);
    // The widenings name the loaded merge as their creator.
    ASSERT_NE(back.Road1(), nullptr);
    EXPECT_EQ(MergeWidenings(*back.Road1(), back).size(), 1u);
    fs::remove_all(dir);
}

// ---- crossings of lines ----

TEST(FindRoadCross, CrossingsOfLinesWithTheirExtension)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* a = Road(plan, {{0, 0}, {100, 0}});
    TRoad* b = Road(plan, {{50, -50}, {50, 50}});
    TRoad* c = Road(plan, {{100.05, -50}, {100.05, 50}});
    std::vector<TRealPoint> pts;
    EXPECT_EQ(plan.FindRoadCross(a->ParLineByID(0), b->ParLineByID(0), pts, 0), 1);
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_NEAR(pts[0].xi, 50, 1e-9);
    EXPECT_NEAR(pts[0].yi, 0, 1e-9);
    // The end of a reaches c only when prolonged.
    EXPECT_EQ(plan.FindRoadCross(a->ParLineByID(0), c->ParLineByID(0), pts, 0), 0);
    EXPECT_TRUE(pts.empty());
    EXPECT_EQ(plan.FindRoadCross(a->ParLineByID(0), c->ParLineByID(0), pts, 0.1), 1);
    EXPECT_NEAR(pts[0].xi, 100.05, 1e-9);
    EXPECT_EQ(plan.FindRoadCross(nullptr, c->ParLineByID(0), pts, 0.1), 0);
}

TEST(InterMerge, CommonStationsTakeTheEndOfTheBranchCurveAndItsCounterpart)
{
    TMergeFixture f;
    // The first branch gets a curve at a middle vertex 300 m before the
    // junction.
    TRoad& b1 = *f.Branch1;
    b1.PIList.clear();
    for (auto [x, y] : {std::pair{600.0, 100.0}, {300.0, 24.0}, {0.0, 0.0}}) {
        TRoadPI* pi = b1.NewPI();
        pi->X = x;
        pi->Y = y;
    }
    TRoadPI& mid = *b1.iPI(1);
    mid.KorType = KorClassic;
    mid.DefaultElements();
    for (int e : {0, 2}) {
        auto* t = static_cast<TKlothElement*>(mid.Element(e));
        t->R = 1000;
        t->A = 300;
        KlothParams(1000, t->A, t->L, t->e, 0);
    }
    auto* arc = static_cast<TCycleElement*>(mid.Element(1));
    arc->R = 1000;
    arc->e1 = static_cast<TKlothElement*>(mid.Element(0))->e;
    arc->e2 = static_cast<TKlothElement*>(mid.Element(2))->e;
    b1.Calculate();
    ASSERT_TRUE(b1.Calculated);
    f.Merge->MergeParLines();
    b1.DiaPlaceList.clear();
    f.Branch2->DiaPlaceList.clear();
    f.Merge->Piknosi();
    const double omega = mid.Element(2)->Kilopos;
    std::vector<std::string> names;
    for (const auto& d : b1.DiaPlaceList)
        names.push_back(d->Name);
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names.front(), TranslateText("Ω#Junction station name#"));
    EXPECT_NEAR(b1.DiaPlaceList.front()->KiloPos, omega, 1e-9);
    // Its counterpart on the second branch lies as far from the junction.
    ASSERT_EQ(f.Branch2->DiaPlaceList.size(), 5u);
    EXPECT_NEAR(f.Branch2->DiaPlaceList.back()->KiloPos, b1.EndXth() - omega, 1.0);
}

TEST(FindRoadCross, AtMostTwentyCrossingsInTheOrderOfTheSegments)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* line = Road(plan, {{0, 0}, {2000, 0}});
    TRoad* zigzag = plan.NewRoad(true);
    for (int i = 0; i <= 60; ++i) {
        TRoadPI* pi = zigzag->NewPI();
        pi->X = 1900 - 30.0 * i;
        pi->Y = i % 2 ? 40 : -40;
    }
    zigzag->Calculate();
    ASSERT_TRUE(zigzag->Calculated);
    std::vector<TRealPoint> pts;
    EXPECT_EQ(plan.FindRoadCross(line->ParLineByID(0), zigzag->ParLineByID(0), pts, 0), 20);
    ASSERT_EQ(pts.size(), 20u);
    // The straight is one segment: its crossings come in the zigzag's order,
    // from its start at the east end; so do the zigzag's own segments.
    for (size_t k = 1; k < pts.size(); ++k)
        EXPECT_NEAR(pts[k].xi, pts[k - 1].xi - 30, 1e-6) << k;
    EXPECT_NEAR(pts.front().xi, 1885, 1e-6);
    EXPECT_EQ(plan.FindRoadCross(zigzag->ParLineByID(0), line->ParLineByID(0), pts, 0), 20);
    EXPECT_NEAR(pts.front().xi, 1885, 1e-6);
    EXPECT_NEAR(pts.back().xi, 1885 - 19 * 30, 1e-6);
    // Long lines that cross once, far from their starts.
    TRoad* east = Road(plan, {{0, 10}, {20000, 10}});
    TRoad* north = Road(plan, {{15000.5, -9000}, {15000.5, 9000}});
    EXPECT_EQ(plan.FindRoadCross(east->ParLineByID(0), north->ParLineByID(0), pts, 0), 1);
    EXPECT_NEAR(pts[0].xi, 15000.5, 1e-6);
    EXPECT_NEAR(pts[0].yi, 10, 1e-6);
}

// ---- the help road of the merged profile ----

namespace {

// A main road starting at the junction (the origin) westwards and a branch
// leaving the junction eastwards through a clothoid curve.
struct THelpRoadFixture {
    TPlanProject P;
    TRoad* Main = nullptr;
    TRoad* Branch = nullptr;
    TRoad* Other = nullptr;
    TInterMerge* Merge = nullptr;
    THelpRoadFixture()
    {
        THoriz& plan = P.Plan();
        Main = Road(plan, {{0, 0}, {-500, 0}});
        Branch = Road(plan, {{0, 0}, {250, 0}, {500, -150}});
        Other = Road(plan, {{600, 150}, {250, 20}, {0, 0}});
        TRoadPI& V = *Branch->iPI(1);
        V.KorType = KorClassic;
        V.DefaultElements();
        dynamic_cast<TCycleElement*>(V.Element(1))->R = 300;
        dynamic_cast<TKlothElement*>(V.Element(0))->A = 120;
        dynamic_cast<TKlothElement*>(V.Element(2))->A = 90;
        Branch->Calculate();
        Main->Options.EpNormLeft = 2.5;
        Merge = plan.NewInterMerge();
        Merge->MainRoadId = Main->RoadSetID;
        Merge->Road1Id = Other->RoadSetID;
        Merge->Road2Id = Branch->RoadSetID;
        Merge->HandleX = 0;
        Merge->HandleY = 0;
        Merge->SelectedRoadId = Branch->RoadSetID;
        Branch->Options.EpNormLeft = 2.5;
    }
};

}  // namespace

TEST(InterMergeHelpRoad, TheHelpRoadIsTheBranchCurveAndFarEndBeforeTheMainRoadWithoutAJunctionCurve)
{
    THelpRoadFixture f;
    ASSERT_TRUE(f.Merge->CreateHelpRoad());
    TRoad* help = f.Merge->HelpRoad();
    ASSERT_NE(help, nullptr);
    EXPECT_NE(help, f.Main);
    EXPECT_TRUE(f.Merge->MainRoadSign);
    ASSERT_EQ(help->PICount(), 4);
    const double expected[][2] = {{500, -150}, {250, 0}, {0, 0}, {-500, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(help->iPI(i)->X, expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(help->iPI(i)->Y, expected[i][1]) << i;
    }
    EXPECT_EQ(help->iPI(0)->TopLabel, TranslateText("Κ#PI#") + TranslateText("Α#PI Created by Junction#"));
    EXPECT_EQ(help->iPI(1)->TopLabel, TranslateText("Κ#PI#") + TranslateText("Β#PI Created by Junction#"));
    ASSERT_NE(help->GetRoadSet(), nullptr);
    EXPECT_EQ(help->GetRoadSet()->Name, f.Main->Name() + "+" + f.Branch->Name());
    // The junction vertex has no curve and the branch's superelevation limit.
    TRoadPI& J = *help->iPI(2);
    EXPECT_EQ(J.KorType, KorClassic);
    EXPECT_DOUBLE_EQ(dynamic_cast<TCycleElement*>(J.Element(1))->R, 0);
    EXPECT_DOUBLE_EQ(dynamic_cast<TKlothElement*>(J.Element(0))->A, 0);
    EXPECT_DOUBLE_EQ(dynamic_cast<TKlothElement*>(J.Element(2))->L, 0);
    EXPECT_DOUBLE_EQ(J.MaxEpCurve, -2.5);
    // The branch's curve, its clothoids turned round for the help road's
    // direction, which runs against the branch.
    TRoadPI& N1 = *help->iPI(1);
    EXPECT_DOUBLE_EQ(dynamic_cast<TCycleElement*>(N1.Element(1))->R, 300);
    const auto* in = dynamic_cast<TKlothElement*>(N1.Element(0));
    const auto* out = dynamic_cast<TKlothElement*>(N1.Element(2));
    EXPECT_DOUBLE_EQ(in->A, 90);
    EXPECT_DOUBLE_EQ(out->A, 120);
    EXPECT_NEAR(in->L, 90.0 * 90.0 / 300, 1e-9);
    // The main road itself is untouched.
    EXPECT_EQ(f.Main->PICount(), 2);
}

TEST(InterMergeHelpRoad, ASecondRunReusesTheHelpRoadSetAndANewPlanRoadWhenTheOldOneIsGone)
{
    THelpRoadFixture f;
    ASSERT_TRUE(f.Merge->CreateHelpRoad());
    const int32_t id = f.Merge->HelpRoadId;
    ASSERT_GE(id, 0);
    TRoad* first = f.Merge->HelpRoad();
    ASSERT_TRUE(f.Merge->CreateHelpRoad());
    EXPECT_EQ(f.Merge->HelpRoadId, id);
    EXPECT_EQ(f.Merge->HelpRoad(), first);
    EXPECT_EQ(first->PICount(), 4);
    // The plan road removed (the road set stays): a new plan road of that set.
    const int roads = f.P.Plan().Count();
    auto removed = f.P.Plan().ExtractItem(first);
    ASSERT_NE(removed, nullptr);
    ASSERT_TRUE(f.Merge->CreateHelpRoad());
    EXPECT_EQ(f.Merge->HelpRoadId, id);
    ASSERT_NE(f.Merge->HelpRoad(), nullptr);
    EXPECT_EQ(f.Merge->HelpRoad()->RoadSetID, id);
    EXPECT_EQ(f.P.Plan().Count(), roads);
}

TEST(InterMergeHelpRoad, AChosenRoadThatIsNeitherBranchIsAnErrorAndNoneChosenDoesNothing)
{
    THelpRoadFixture f;
    std::vector<std::string> shown;
    auto old = SetMessageBoxHandler([&](const TMessageRequest& r) {
        shown.push_back(r.Text);
        return 1;
    });
    const int roads = f.P.Plan().Count();
    f.Merge->SelectedRoadId = -1;
    EXPECT_FALSE(f.Merge->CreateHelpRoad());
    EXPECT_TRUE(shown.empty());
    f.Merge->SelectedRoadId = f.Main->RoadSetID;
    EXPECT_FALSE(f.Merge->CreateHelpRoad());
    EXPECT_EQ(shown, std::vector<std::string>{TranslateText("Λάθος")});
    EXPECT_EQ(f.P.Plan().Count(), roads);
    EXPECT_EQ(f.Merge->HelpRoadId, -1);
    SetMessageBoxHandler(old);
}

// The help road's copy of the main road kept its structures' ids, so that
// two roads claimed the same structure.
TEST(InterMergeHelpRoad, TheHelpRoadsStructuresGetIdsOfTheirOwn)
{
    THelpRoadFixture f;
    f.Main->Texnika.push_back(std::make_unique<TRoadKeptTexniko>(f.Main, true));
    const int64_t mainId = f.Main->Texnika.back()->ID();
    ASSERT_GE(mainId, 0);
    ASSERT_TRUE(f.Merge->CreateHelpRoad());
    TRoad* help = f.Merge->HelpRoad();
    ASSERT_EQ(help->Texnika.size(), 1u);
    const int64_t first = help->Texnika[0]->ID();
    EXPECT_GE(first, 0);
    EXPECT_NE(first, mainId);
    // A second run copies the main road again, with new ids again.
    ASSERT_TRUE(f.Merge->CreateHelpRoad());
    ASSERT_EQ(help->Texnika.size(), 1u);
    EXPECT_NE(help->Texnika[0]->ID(), mainId);
    EXPECT_NE(help->Texnika[0]->ID(), first);
    EXPECT_EQ(f.Main->Texnika[0]->ID(), mainId);
}
