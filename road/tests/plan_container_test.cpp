// The plan container: its block in the project file (layout, round trip,
// junctions kept as stored, widening creators, older files, damaged input),
// its lists and the junction queries.
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/road_set.h"
#include "geometry/clothoid.h"
#include "core/translate.h"
#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "properties/property_group.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_print_options.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "test_road_builder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

struct TTempFile {
    fs::path Path;
    TTempFile()
    {
        std::string pattern = (fs::temp_directory_path() / "vialtro-plan-XXXXXX").string();
        Path = fs::path(::mkdtemp(pattern.data())) / "plan.qzw";
    }
    ~TTempFile() { fs::remove_all(Path.parent_path()); }
};

// A project whose plan network is the plan container.
struct TPlanProject {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    explicit TPlanProject(const TProjectModelRegistry::TFactory<TRoadSetDiagrams>& diagrams = nullptr)
    {
        TProjectModelRegistry& r = ProjectModelRegistry();
        r = TProjectModelRegistry();
        RegisterPlanNetwork(r);
        r.Diagrams = diagrams;
        Project = std::make_unique<TProject>();
    }
    ~TPlanProject()
    {
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
};

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Saves the plan into a fresh container and answers the bytes of its block.
std::string SavePlan(const fs::path& file, THoriz& plan)
{
    {
        auto container = TKesFile::Rewrite(file);
        plan.Save(*container);
        container->Close();
    }
    auto container = TKesFile::CreateRead(file);
    TBlockStream b(*container, PlanBlockName);
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// Writes the bytes as the plan's block of a fresh container.
void WritePlanBlock(const fs::path& file, const std::string& bytes)
{
    auto container = TKesFile::Rewrite(file);
    TBlockStream b = TBlockStream::CreateNew(*container, PlanBlockName);
    b.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    b.Close();
    container->Close();
}

// Loads the file's plan block; whether the container stayed sound.
bool LoadPlan(const fs::path& file, THoriz& plan)
{
    auto container = TKesFile::CreateRead(file);
    plan.Load(*container);
    return !container->Corrupt();
}

std::string Int32Bytes(std::initializer_list<int32_t> values)
{
    std::string out;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i)));
    return out;
}

// The bytes of a text of hexadecimal digits.
std::string FromHex(std::string_view digits)
{
    std::string out;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16)));
    return out;
}

// The header record of the block: its packed size (32 bytes, flag 0) and
// the eight values.
std::string HeaderRecord(std::initializer_list<int32_t> values)
{
    return Int32Bytes({32}) + Int32Bytes(values);
}

// A plan road of its own road set with the test road's vertices, calculated.
TRoad* AddRoad(THoriz& plan, int vertices = 8, uint32_t seed = 7)
{
    TRoad* road = plan.NewRoad(true);
    test_road::BuildAccuracyRoad(*road, seed, vertices);
    road->Calculate();
    return road;
}

void CheckGolden(const std::string& bytes, const char* name)
{
    const auto golden = fs::path(VIALTRO_TEST_DATA) / name;
    if (!fs::exists(golden) || std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << bytes;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    EXPECT_TRUE(bytes == ReadAll(golden)) << name;
}

TEST(PlanBlock, EmptyPlanIsEightZerosAndNoDiagramBlock)
{
    TTempFile file;
    TPlanProject p;
    const std::string bytes = SavePlan(file.Path, p.Plan());
    EXPECT_EQ(bytes, HeaderRecord({0, 0, 0, 0, 0, 0, 0, 0}));
    CheckGolden(bytes, "plan_empty.bin");
    auto container = TKesFile::CreateRead(file.Path);
    EXPECT_EQ(container->FileCount(), 1);
    EXPECT_EQ(THoriz::FileSize(*container), static_cast<int32_t>(bytes.size()));
}

TEST(PlanBlock, RoundTripKeepsTheRoadsByteForByte)
{
    TTempFile file;
    TPlanProject a;
    AddRoad(a.Plan(), 8, 7);
    AddRoad(a.Plan(), 5, 11)->NewDiaplat(51, 120, 1, 30, 0, 0, 2, nullptr);
    const std::string bytes = SavePlan(file.Path, a.Plan());
    ASSERT_EQ(bytes.substr(0, 36), HeaderRecord({2, 0, 0, 0, 0, 0, 0, 0}));

    TPlanProject b;
    ASSERT_TRUE(LoadPlan(file.Path, b.Plan()));
    ASSERT_EQ(b.Plan().Count(), 2);
    EXPECT_EQ(b.Plan().Road(0)->PICount(), 8);
    EXPECT_EQ(b.Plan().Road(1)->RoadSetID, a.Plan().Road(1)->RoadSetID);
    EXPECT_EQ(b.Plan().RoadByRoadSetID(a.Plan().Road(1)->RoadSetID), b.Plan().Road(1));
    EXPECT_EQ(b.Plan().Road(1)->Owner, &b.Plan());
    TTempFile again;
    EXPECT_TRUE(SavePlan(again.Path, b.Plan()) == bytes);
}

TEST(PlanBlock, RoadWithoutVerticesIsDroppedWithItsRoadSet)
{
    TTempFile file;
    TPlanProject p;
    AddRoad(p.Plan());
    const int32_t emptyId = p.Plan().NewRoad(true)->RoadSetID;
    ASSERT_NE(p.Project->Manager->RoadSetById(emptyId), nullptr);
    const std::string bytes = SavePlan(file.Path, p.Plan());
    EXPECT_EQ(bytes.substr(0, 36), HeaderRecord({1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(p.Plan().Count(), 1);
    EXPECT_EQ(p.Project->Manager->RoadSetById(emptyId), nullptr);
}

// The interchanges, merges and intersections are read after the roads, and
// a widening made by one of them finds it again by its kind and index.
TEST(PlanBlock, InterchangesAndIntersectionsAreReadBackAndTheirWideningsFindThem)
{
    TTempFile file;
    TPlanProject a;
    TRoad* road = AddRoad(a.Plan());
    TRoad* ramp = AddRoad(a.Plan(), 4, 9);
    a.Plan().NewInterchange();
    TInterchange* second = a.Plan().NewInterchange();
    for (const auto& i : a.Plan().InterChangeList) {
        i->MainRoadId = road->RoadSetID;
        i->DivergeRoadId = ramp->RoadSetID;
    }
    second->DivergeRec.Xth = 777;
    TIntersection* crossing = a.Plan().NewInterSection(false);
    crossing->MainRoadId = road->RoadSetID;
    crossing->SecondaryRoadId = ramp->RoadSetID;
    TDiaplat* byInterchange = road->NewDiaplat(51, 100, 1, 30, 0, 0, 2, nullptr);
    byInterchange->CreatedBy = second;
    TDiaplat* byIntersection = road->NewDiaplat(-51, 300, 1, 30, 0, 0, 2, nullptr);
    byIntersection->CreatedBy = crossing;
    road->NewDiaplat(51, 500, 1, 30, 0, 0, 2, nullptr);
    const std::string saved = SavePlan(file.Path, a.Plan());
    EXPECT_EQ(saved.substr(0, 36), HeaderRecord({2, 0, 0, 0, 2, 0, 1, 0}));

    // Read back: the interchanges and the intersection, and the widenings
    // find their creators by kind and index.
    TPlanProject b;
    ASSERT_TRUE(LoadPlan(file.Path, b.Plan()));
    ASSERT_EQ(b.Plan().Count(), 2);
    ASSERT_EQ(b.Plan().InterChangeList.size(), 2u);
    ASSERT_EQ(b.Plan().InterSectionList.size(), 1u);
    TInterchange* bSecond = b.Plan().iInterchange(1);
    TIntersection* bCrossing = b.Plan().iIntersection(0);
    EXPECT_EQ(bSecond->DivergeRec.Xth, 777);
    EXPECT_EQ(bSecond->MainRoad(), b.Plan().Road(0));
    EXPECT_EQ(bSecond->Name, second->Name);
    TRoad& loaded = *b.Plan().Road(0);
    ASSERT_EQ(loaded.DiaplatList.size(), 3u);
    EXPECT_EQ(loaded.iDiaplat(0)->CreatedBy, bSecond);
    EXPECT_EQ(loaded.iDiaplat(1)->CreatedBy, bCrossing);
    EXPECT_EQ(loaded.iDiaplat(1)->StoredCreator, -1);
    EXPECT_EQ(loaded.iDiaplat(2)->CreatedBy, nullptr);
    EXPECT_EQ(loaded.iDiaplat(2)->StoredCreator, -1);
    TTempFile again;
    EXPECT_TRUE(SavePlan(again.Path, b.Plan()) == saved);
    uint8_t kind = 9;
    EXPECT_EQ(b.Plan().CreatorIndex(bSecond, kind), 1);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(b.Plan().CreatorIndex(bCrossing, kind), 0);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(b.Plan().CreatorIndex(road, kind), -1);
}

TEST(PlanBlock, CreatorIndexOutsideTheListsLoadsTheWideningWithoutCreator)
{
    TTempFile file;
    TPlanProject a;
    TRoad* road = AddRoad(a.Plan());
    for (int k = 0; k < 2; ++k) {
        TInterchange* i = a.Plan().NewInterchange();
        i->MainRoadId = i->DivergeRoadId = road->RoadSetID;
    }
    road->NewDiaplat(51, 100, 1, 30, 0, 0, 2, nullptr)->CreatedBy = a.Plan().iInterchange(1);
    // The block says no junctions follow: the interchanges' records after
    // the road are not read.
    const std::string bytes = SavePlan(file.Path, a.Plan());
    WritePlanBlock(file.Path, HeaderRecord({1, 0, 0, 0, 0, 0, 0, 0}) + bytes.substr(36));
    TPlanProject b;
    ASSERT_TRUE(LoadPlan(file.Path, b.Plan()));
    EXPECT_TRUE(b.Plan().InterChangeList.empty());
    TDiaplat& d = *b.Plan().Road(0)->iDiaplat(0);
    EXPECT_EQ(d.CreatedBy, nullptr);
    EXPECT_EQ(d.StoredCreator, -1);
    TTempFile again;
    const std::string written = SavePlan(again.Path, b.Plan());
    EXPECT_LT(written.size(), bytes.size());
    EXPECT_EQ(written.substr(0, 36), HeaderRecord({1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(PlanBlock, DamagedCountsReadWhatIsThereAndNeverRunOn)
{
    TTempFile file;
    TPlanProject a;
    AddRoad(a.Plan());
    const std::string one = SavePlan(file.Path, a.Plan());
    const std::string road = one.substr(36);
    struct TCase {
        const char* What;
        std::string Block;
        int Roads;
        bool Sound;
        size_t Junctions = 0;
    } cases[] = {
        {"negative road count", HeaderRecord({-3, 0, 0, 0, 0, 0, 0, 0}) + road, 0, true},
        {"count beyond the block", HeaderRecord({1000000, 0, 0, 0, 0, 0, 0, 0}) + road, 1, false},
        {"negative junction counts", HeaderRecord({1, 0, 0, 0, -1, -1, -1, 0}) + road, 1, true},
        {"short header", Int32Bytes({8}) + Int32Bytes({1, 0}), 0, false},
        {"road cut short", HeaderRecord({1, 0, 0, 0, 0, 0, 0, 0}) + road.substr(0, road.size() / 2), 1, false},
        // A fuzzer's block whose interchange record, after the first, reads
        // no byte of the block (here 1000 of them stored): the count must not
        // make an empty interchange of each.
        {"interchange records that read nothing", FromHex(
                                  "2000000000000000000000000000002a00000000e80300000500000000000000000000007500000001002d2d2d000002"
                                  "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
                                  "000000030000000400000020000000000000000000000016161669161616161616161616161616161616161616161616"
                                  "16161616161616161616161616161616161616161616161616161616161616000000000000000d161616161616161616"
                                  "161616161616161616161616161616161616161616161616161616161616161616161616167e9c7500883ce4377e9c75"
                                  "00883ce400000000f07f01020000"),
         0, false, 1},
    };
    for (const TCase& c : cases) {
        WritePlanBlock(file.Path, c.Block);
        TPlanProject b;
        EXPECT_EQ(LoadPlan(file.Path, b.Plan()), c.Sound) << c.What;
        EXPECT_EQ(b.Plan().Count(), c.Roads) << c.What;
        EXPECT_EQ(b.Plan().InterChangeList.size() + b.Plan().InterMergeList.size() + b.Plan().InterSectionList.size(),
                  c.Junctions)
            << c.What;
    }
    // No block at all: an empty plan, and no size.
    {
        auto container = TKesFile::Rewrite(file.Path);
        container->Close();
    }
    TPlanProject b;
    EXPECT_TRUE(LoadPlan(file.Path, b.Plan()));
    EXPECT_EQ(b.Plan().Count(), 0);
    auto container = TKesFile::CreateRead(file.Path);
    EXPECT_EQ(THoriz::FileSize(*container), 0);
}

// A road set's diagrams as a stand-in: it counts the blocks it was asked
// to load and writes a marker when saved.
struct TFakeDiagrams : TRoadSetDiagrams {
    using TRoadSetDiagrams::TRoadSetDiagrams;
    static inline std::vector<std::string> Loaded;
    int32_t Id = -1;
    void SetRoadSetId(int32_t id) override { Id = id; }
    void Clear() override {}
    void Load(TKesFile& archive, const std::string& name) override
    {
        if (archive.FindEntry(name) >= 0)
            Loaded.push_back(name);
    }
    void Save(TKesFile& archive, const std::string& name) override
    {
        TBlockStream b = TBlockStream::CreateNew(archive, name);
        b.Write("d", 1);
        b.Close();
    }
};

TEST(PlanBlock, DiagramBlocksAreWrittenPerRoadAndReadOnlyFromOlderFiles)
{
    auto diagrams = [](TProject& p) { return std::make_unique<TFakeDiagrams>(&p); };
    TTempFile file;
    int32_t id = -1;
    {
        TPlanProject a(diagrams);
        id = AddRoad(a.Plan())->RoadSetID;
        SavePlan(file.Path, a.Plan());
    }
    const std::string name = "Διαγράμματα Οριζ." + std::to_string(id);
    {
        auto container = TKesFile::CreateRead(file.Path);
        EXPECT_GE(container->FindEntry(name), 0);
    }
    for (double version : {1.02, 1.01}) {
        // The container's file version lies at byte 48 of its header.
        std::string bytes = ReadAll(file.Path);
        std::memcpy(bytes.data() + 48, &version, 8);
        std::ofstream(file.Path, std::ios::binary) << bytes;
        TFakeDiagrams::Loaded.clear();
        TPlanProject b(diagrams);
        // The manager's block, read before the plan, holds the road set.
        b.Project->Manager->AddRoadSet(id);
        ASSERT_TRUE(LoadPlan(file.Path, b.Plan()));
        if (version < 1.02)
            EXPECT_EQ(TFakeDiagrams::Loaded, std::vector<std::string>{name});
        else
            EXPECT_TRUE(TFakeDiagrams::Loaded.empty());
        EXPECT_EQ(static_cast<TFakeDiagrams&>(*b.Project->Manager->RoadSetById(id)->Diagrammata).Id, id);
    }
}

// ---- the lists and queries ----

TEST(PlanContainer, IndexesOutsideTheListsGiveNothing)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    AddRoad(plan);
    plan.NewInterchange();
    plan.NewInterSection(false);
    plan.NewInterMerge();
    EXPECT_EQ(plan.Road(-1), nullptr);
    EXPECT_EQ(plan.Road(plan.Count()), nullptr);
    EXPECT_NE(plan.Road(0), nullptr);
    for (int i : {-1, 1}) {
        EXPECT_EQ(plan.iInterchange(i), nullptr);
        EXPECT_EQ(plan.iIntersection(i), nullptr);
        EXPECT_EQ(plan.iInterMerge(i), nullptr);
    }
    EXPECT_EQ(plan.RoadByRoadSetID(12345), nullptr);
    EXPECT_EQ(plan.RoadByRoadSetId(plan.Road(0)->RoadSetID), plan.Road(0));
}

TEST(PlanContainer, JunctionNamesCountOnFromThePreviousOne)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    const std::string prefix = InterchangePrefix();
    EXPECT_EQ(plan.NewInterchange()->Name, prefix + "1");
    EXPECT_EQ(plan.NewInterchange()->Name, prefix + "2");
    // The number is read after the first character, a two-byte letter.
    plan.iInterchange(1)->Name = "Κ41";
    EXPECT_EQ(plan.NewInterchange()->Name, prefix + "42");
    plan.iInterchange(2)->Name = "Κόμβος";
    EXPECT_EQ(plan.NewInterchange()->Name, prefix + "4");
    EXPECT_EQ(plan.NewInterSection(false)->Name, IntersectionPrefix() + "1");
    EXPECT_EQ(plan.NewInterSection(true)->Name, ApproachPrefix() + "2");
    EXPECT_EQ(plan.NewInterMerge()->Name, "");
}

TEST(PlanContainer, InterchangeStartsWithTheDefaultDivergeRecord)
{
    TPlanProject p;
    const TInterchange& i = *p.Plan().NewInterchange();
    EXPECT_EQ(i.MainRoadId, -1);
    EXPECT_EQ(i.DivergeRoadId, -1);
    EXPECT_EQ(i.HandleX, -98765);
    EXPECT_EQ(i.HandleY, -98765);
    EXPECT_FALSE(i.DoRecalc || i.Calculated || i.fDoCutParLines);
    const TDivergeRec& d = i.DivergeRec;
    EXPECT_EQ(d.Xth, 300);
    EXPECT_EQ(d.SrcSide, 1);
    EXPECT_EQ(d.DstSide, 1);
    EXPECT_TRUE(d.DstInversed && d.Diverge && d.DstApoklisi);
    EXPECT_EQ(d.DstRoadWidth, 5.0);
    EXPECT_EQ(d.DstRoadErisma, 0.75);
    EXPECT_EQ(d.SrcRoadLane, 3.75);
    EXPECT_EQ(d.SrcTotalRoadLane, 3.75);
    EXPECT_EQ(d.DecelerationLength, 150);
    EXPECT_EQ(d.TransLength, 60);
    EXPECT_EQ(d.CriticalAngle, 12);
    EXPECT_EQ(d.D1Length, 10);
}

TEST(PlanContainer, DivergeRoadQueriesStopAtTheSecondInterchange)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* main = AddRoad(plan, 8, 3);
    TRoad* ramp = AddRoad(plan, 4, 5);
    TInterchange* made[3];
    for (TInterchange*& i : made) {
        i = plan.NewInterchange();
        i->MainRoadId = main->RoadSetID;
        i->DivergeRoadId = ramp->RoadSetID;
    }
    TInterchange *a = nullptr, *b = nullptr;
    EXPECT_EQ(plan.GetInterchangesWithDivergeRoad(ramp, a, b), 2);
    EXPECT_EQ(a, made[0]);
    EXPECT_EQ(b, made[1]);
    EXPECT_EQ(plan.CountInterchangesWithDivergeRoad(ramp), 3);
    EXPECT_EQ(plan.CountInterchangesWithRoad(main), 3);
    EXPECT_EQ(plan.GetInterchangeOnSameDiverge(made[0]), made[1]);
    EXPECT_EQ(plan.GetInterchangeOnSameDiverge(made[1]), made[0]);
    // One interchange alone on its ramp has no other end.
    made[1]->DivergeRoadId = made[2]->DivergeRoadId = main->RoadSetID;
    EXPECT_EQ(plan.GetInterchangeOnSameDiverge(made[0]), nullptr);
    int quarter = 9;
    EXPECT_EQ(plan.RoadRampType(ramp, quarter), 0);
    EXPECT_EQ(quarter, 0);
    // A junction whose road is gone resolves to nothing and is dropped.
    made[2]->DivergeRoadId = 999;
    EXPECT_EQ(made[2]->DivergeRoad(), nullptr);
    plan.FixIntegrity();
    EXPECT_EQ(plan.InterChangeList.size(), 2u);
}

TEST(PlanContainer, AccessQueriesKeepFirstAndLastAndSortByStation)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* main = AddRoad(plan, 8, 3);
    TRoad* sec = AddRoad(plan, 4, 5);
    TIntersection* access[3];
    for (int k = 0; k < 3; ++k) {
        access[k] = plan.NewInterSection(true);
        access[k]->ConnectedRoad = true;
        access[k]->MainRoadId = main->RoadSetID;
        access[k]->SecondaryRoadId = sec->RoadSetID;
        access[k]->MainXth = 300 - 100 * k;
    }
    TIntersection* plain = plan.NewInterSection(false);
    plain->MainRoadId = sec->RoadSetID;
    plain->SecondaryRoadId = main->RoadSetID;
    TIntersection *first = nullptr, *last = nullptr;
    EXPECT_EQ(plan.GetIntersectionsWithSecRoad_Connected(sec, first, last), 3);
    EXPECT_EQ(first, access[0]);
    EXPECT_EQ(last, access[2]);
    EXPECT_EQ(plan.GetIntersectionsWithMainRoad_Connected(main),
              (std::vector<TIntersection*>{access[2], access[1], access[0]}));
    EXPECT_EQ(plan.CountIntersectionsWithTwoRoads(main, sec), 4);
    EXPECT_EQ(plan.GetOneIntersectionWithRoads(main, sec, 0), nullptr);
    EXPECT_EQ(plan.GetOneIntersectionWithRoads(main, sec, 4), plain);
    EXPECT_EQ(plan.GetOneIntersectionWithRoads(main, sec, 5), nullptr);
    EXPECT_EQ(plan.CountIntersectionsWithSecRoad(main), 1);
    EXPECT_EQ(plan.CountIntersectionsWithMainRoad_Connected(main), 3);
}

// A road of the plan through the points, not calculated.
TRoad* RoadThrough(THoriz& plan, std::initializer_list<std::pair<double, double>> points)
{
    TRoad* r = plan.NewRoad(true);
    for (auto [x, y] : points) {
        TRoadPI* pi = r->NewPI();
        pi->X = x;
        pi->Y = y;
    }
    return r;
}

// Three roads from one point: the first two run together along the x axis,
// the third leaves to the north.
TEST(PlanContainer, CommonVertexJoinsPointsCloserThanAMillimetre)
{
    for (auto [gap, found] : {std::pair{0.0005, true}, {0.001, false}}) {
        TPlanProject p;
        THoriz& plan = p.Plan();
        const auto line = [&plan](std::initializer_list<std::pair<double, double>> points) {
            return RoadThrough(plan, points);
        };
        TRoad* r1 = line({{0, 0}, {100, 0}, {200, 30}});
        TRoad* r2 = line({{gap, gap}, {60, 0}, {150, -40}});
        TRoad* r3 = line({{-gap, 0}, {0, 100}});
        EXPECT_EQ(plan.RoadsWithCommonPI(r1, r2, r3, false), found) << gap;
        EXPECT_TRUE(plan.InterMergeList.empty());
        if (!found)
            continue;
        plan.DetectInterMerge(r1, r2, r3);
        ASSERT_EQ(plan.InterMergeList.size(), 1u);
        const TInterMerge& m = *plan.iInterMerge(0);
        EXPECT_EQ(m.MainRoadId, r3->RoadSetID);
        EXPECT_EQ(m.HandleX, -gap);
        EXPECT_TRUE(m.MainRoadSign);
        EXPECT_TRUE((m.Road1Id == r1->RoadSetID && m.Road2Id == r2->RoadSetID) ||
                    (m.Road1Id == r2->RoadSetID && m.Road2Id == r1->RoadSetID));
    }
}

// The merge of three roads made again, in any order of the roads, laid a
// second merge over the first (of another main road, when the roads' order
// picked another of two that run together from the common vertex).
TEST(PlanContainer, ThreeRoadsMergedAlreadyAreNotMergedTwice)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    const auto line = [&plan](std::initializer_list<std::pair<double, double>> points) {
        return RoadThrough(plan, points);
    };
    TRoad* r1 = line({{0, 0}, {100, 0}, {200, 30}});
    TRoad* r2 = line({{0, 0}, {60, 0}, {150, -40}});
    TRoad* r3 = line({{0, 0}, {0, 100}});
    for (const auto& roads : {std::array{r1, r2, r3}, std::array{r1, r2, r3}, std::array{r2, r3, r1},
                              std::array{r3, r1, r2}}) {
        EXPECT_TRUE(plan.RoadsWithCommonPI(roads[0], roads[1], roads[2], false));
        plan.DetectInterMerge(roads[0], roads[1], roads[2]);
        EXPECT_EQ(plan.InterMergeList.size(), 1u) << roads[0]->RoadSetID << " " << roads[1]->RoadSetID;
    }
}

TEST(PlanContainer, RampTangentLengthFollowsTheClothoidArcClothoidGroup)
{
    TRampOptions o;
    o.DstRadius = 60;
    o.DstParam = 40;
    o.DstParam2 = 30;
    o.D1Length = 10;
    const double D = 70, d = D * M_PI / 180;
    // The shifts and centre abscissas of the two clothoids on R = 60.
    auto clothoid = [](double A, double R, double& p, double& xm) {
        const double L = A * A / R, t = L / (2 * R);
        // The series of the clothoid's end point.
        const double x = L * (1 - t * t / 10 + t * t * t * t / 216);
        const double y = L * (t / 3 - t * t * t / 42);
        p = y - R * (1 - std::cos(t));
        xm = x - R * std::sin(t);
    };
    double p1, m1, p2, m2;
    clothoid(40, 60, p1, m1);
    clothoid(30, 60, p2, m2);
    const double T1 = (60 + p2) / std::sin(d) - (60 + p1) / std::tan(d) + m1 + 10;
    const double T2 = (60 + p1) / std::sin(d) - (60 + p2) / std::tan(d) + m2 + 10;
    EXPECT_NEAR(o.TangentLength(D, true, false, false), T1, 1e-3);
    EXPECT_NEAR(o.TangentLength(D, false, false, false), T2, 1e-3);
    EXPECT_NEAR(o.TangentLength(D, true, true, false), (60 + p1) * std::tan(d / 2) + m1 + 10, 1e-3);
    // Single: the other end has no shift.
    EXPECT_NEAR(o.TangentLength(D, true, false, true), 60 / std::sin(d) - (60 + p1) / std::tan(d) + m1 + 10, 1e-3);
}

// ---- interchanges ----

// A calculated straight road of its own road set.
TRoad* StraightRoad(THoriz& plan, double x0, double y0, double x1, double y1)
{
    TRoad* road = plan.NewRoad(true);
    road->AutoDiaPlace = false;
    for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x1, y1}}) {
        TRoadPI* pi = road->NewPI();
        pi->X = x;
        pi->Y = y;
    }
    road->Calculate();
    return road;
}

// The bytes the interchanges add to a saved block.
std::string InterchangeBytes(const fs::path& file, THoriz& plan)
{
    std::vector<std::unique_ptr<TInterchange>> kept;
    kept.swap(plan.InterChangeList);
    const std::string without = SavePlan(file, plan);
    kept.swap(plan.InterChangeList);
    const std::string with = SavePlan(file, plan);
    return with.substr(without.size());
}

double DoubleAt(const std::string& b, size_t at)
{
    double v = 0;
    std::memcpy(&v, b.data() + at, 8);
    return v;
}

int32_t Int32At(const std::string& b, size_t at)
{
    int32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

TEST(InterchangeRecord, GoldenBytesWithTheFieldsAtTheirOffsetsAndReadBack)
{
    TTempFile file;
    TPlanProject a;
    TRoad* main = StraightRoad(a.Plan(), 0, 0, 1000, 0);
    TRoad* ramp = StraightRoad(a.Plan(), 300, -20, 600, -200);
    TInterchange& i = *a.Plan().NewInterchange();
    i.MainRoadId = main->RoadSetID;
    i.DivergeRoadId = ramp->RoadSetID;
    TDivergeRec& d = i.DivergeRec;
    d.Xth = 412.5;
    d.SrcSide = -1;
    d.SrcTotalRoadLane = 3.25;
    d.DstParam2 = 41;
    d.DivLock = true;
    d.AltMode = true;
    d.OdoCrossX = 1.5;
    i.FillKloth(10, 20, 110, 20, 60, 5, 45, true);
    i.ZebraLine->ParabType = 7;
    i.X = 300;
    i.Y = -20;
    i.HandleX = 5;
    i.HandleY = 6;
    i.Calculated = true;
    const std::string b = InterchangeBytes(file.Path, a.Plan());
    CheckGolden(b, "golden/interchange_records.bin");
    // Record 1: 413 bytes after its size.
    ASSERT_GE(b.size(), 417u);
    EXPECT_EQ(Int32At(b, 0), 413);
    const size_t r1 = 4;
    EXPECT_EQ(DoubleAt(b, r1 + 0), 412.5);
    EXPECT_EQ(Int32At(b, r1 + 8), -1);
    EXPECT_EQ(DoubleAt(b, r1 + 147), 1.5);
    EXPECT_EQ(DoubleAt(b, r1 + 211), 10);  // the clothoid record's start point
    EXPECT_EQ(DoubleAt(b, r1 + 211 + 64), 60);
    EXPECT_EQ(b[r1 + 211 + 128], 1);
    EXPECT_EQ(Int32At(b, r1 + 211 + 132), -1);
    EXPECT_EQ(Int32At(b, r1 + 211 + 136), 7);
    EXPECT_EQ(DoubleAt(b, r1 + 355), d.D1Length);
    EXPECT_EQ(DoubleAt(b, r1 + 395), 3.25);
    EXPECT_EQ(DoubleAt(b, r1 + 403), 41);
    EXPECT_EQ(b[r1 + 411], 1);
    EXPECT_EQ(b[r1 + 412], 1);
    // Record 2: the roads, the point, no widening pairs, then the rest.
    const size_t r2 = r1 + 413 + 4;
    EXPECT_EQ(Int32At(b, r2 + 0), main->RoadSetID);
    EXPECT_EQ(Int32At(b, r2 + 4), ramp->RoadSetID);
    EXPECT_EQ(DoubleAt(b, r2 + 8), 300);
    EXPECT_EQ(Int32At(b, r2 + 24), 0);
    EXPECT_EQ(b[r2 + 28], 1);
    EXPECT_EQ(DoubleAt(b, r2 + 29), 5);

    TPlanProject c;
    ASSERT_TRUE(LoadPlan(file.Path, c.Plan()));
    ASSERT_EQ(c.Plan().InterChangeList.size(), 1u);
    const TInterchange& j = *c.Plan().iInterchange(0);
    EXPECT_EQ(j.DivergeRec.Xth, 412.5);
    EXPECT_EQ(j.DivergeRec.SrcSide, -1);
    EXPECT_EQ(j.DivergeRec.DstParam2, 41);
    EXPECT_TRUE(j.DivergeRec.DivLock);
    EXPECT_TRUE(j.DivergeRec.AltMode);
    EXPECT_EQ(j.DivergeRec.ZebraCenterLine, j.ZebraLine.get());
    EXPECT_EQ(j.ZebraLine->LenStop, 45);
    EXPECT_EQ(j.ZebraLine->DevSign, -1);
    EXPECT_EQ(j.DivergeRec.DstSign, -1);  // DstInversed by default
    // A diverge on the left: the lane lies after the station.
    EXPECT_FALSE(j.DivergeRec.DstApoklisi);
    EXPECT_EQ(j.Name, i.Name);
    EXPECT_EQ(j.HandleY, 6);
    EXPECT_TRUE(j.Calculated);
    TTempFile again;
    EXPECT_TRUE(InterchangeBytes(again.Path, c.Plan()) == b);
}

TEST(InterchangeRecord, ShortRecordsBadValuesAndWideningPairsAreReadSafely)
{
    TTempFile file;
    TPlanProject a;
    TRoad* main = StraightRoad(a.Plan(), 0, 0, 1000, 0);
    TRoad* ramp = StraightRoad(a.Plan(), 300, -20, 600, -200);
    for (int k = 0; k < 2; ++k)
        main->NewDiaplat(51, 100 + 200 * k, 1, 30, 0, 0, 2, nullptr);
    ramp->NewDiaplat(-51, 50, 1, 30, 0, 0, 2, nullptr);
    TInterchange& i = *a.Plan().NewInterchange();
    i.MainRoadId = main->RoadSetID;
    i.DivergeRoadId = ramp->RoadSetID;
    i.DivergeRec.DivLock = i.DivergeRec.AltMode = true;
    std::string b = InterchangeBytes(file.Path, a.Plan());
    const std::string head = SavePlan(file.Path, a.Plan()).substr(0, SavePlan(file.Path, a.Plan()).size() - b.size());
    // Record 1 cut after DstParam2; X non-finite and the source side 7;
    // record 2 with widening pairs: main road 1, the ramp 0, an index
    // beyond the list, a negative one and an unknown road.
    std::string r1 = b.substr(4, 411);
    const double nan = std::nan("");
    std::memcpy(r1.data() + 0, &nan, 8);
    const int32_t seven = 7;
    std::memcpy(r1.data() + 8, &seven, 4);
    const size_t r2at = 4 + 413;
    std::string r2 = b.substr(r2at + 4);
    std::string pairs = Int32Bytes({5, main->RoadSetID, 1, ramp->RoadSetID, 0, main->RoadSetID, 9,
                                    main->RoadSetID, -1, 999, 0});
    r2 = r2.substr(0, 24) + pairs + r2.substr(28);
    const std::string block = head + Int32Bytes({411}) + r1 + Int32Bytes({static_cast<int32_t>(r2.size())}) + r2;
    WritePlanBlock(file.Path, block);
    TPlanProject c;
    ASSERT_TRUE(LoadPlan(file.Path, c.Plan()));
    ASSERT_EQ(c.Plan().InterChangeList.size(), 1u);
    const TInterchange& j = *c.Plan().iInterchange(0);
    EXPECT_FALSE(j.DivergeRec.DivLock);
    EXPECT_FALSE(j.DivergeRec.AltMode);
    EXPECT_EQ(j.DivergeRec.Xth, 300);
    EXPECT_EQ(j.DivergeRec.SrcSide, 1);
    EXPECT_EQ(j.DivergeRec.DstParam2, 30);
    TRoad& m = *c.Plan().Road(0);
    TRoad& r = *c.Plan().Road(1);
    EXPECT_EQ(m.iDiaplat(0)->CreatedBy, nullptr);
    EXPECT_EQ(m.iDiaplat(1)->CreatedBy, &j);
    EXPECT_EQ(r.iDiaplat(0)->CreatedBy, &j);
    EXPECT_EQ(j.Name, i.Name);
    // A count of pairs beyond the record stops at its end.
    r2 = b.substr(r2at + 4);
    r2 = r2.substr(0, 24) + Int32Bytes({0x7fffffff, main->RoadSetID});
    WritePlanBlock(file.Path, head + b.substr(0, r2at) + Int32Bytes({static_cast<int32_t>(r2.size())}) + r2);
    TPlanProject e;
    LoadPlan(file.Path, e.Plan());
    ASSERT_EQ(e.Plan().InterChangeList.size(), 1u);
    EXPECT_EQ(e.Plan().iInterchange(0)->HandleX, -98765);
}

TEST(Interchange, CopyKeepsItsOwnCentreLine)
{
    TPlanProject a;
    TInterchange& i = *a.Plan().NewInterchange();
    i.FillKloth(0, 0, 100, 0, 50, 0, 40, false);
    i.DivergeRec.Xth = 123;
    i.Name = "K9";
    auto copy = i.CloneObject(nullptr);
    auto* c = dynamic_cast<TInterchange*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->DivergeRec.ZebraCenterLine, c->ZebraLine.get());
    EXPECT_EQ(c->ZebraLine->LenStop, 40);
    EXPECT_EQ(c->DivergeRec.Xth, 123);
    EXPECT_EQ(c->Name, "K9");
    EXPECT_TRUE(c->Undoable());
    EXPECT_EQ(c->ObjectIdentifier(), "Interchange");
    EXPECT_EQ(c->GetHelpId(), 2264);
    // The line's direction and its square.
    EXPECT_EQ(i.ZebraLine->LineAngle, 0);
    EXPECT_NEAR(i.ZebraLine->SRAngle, -1, 1e-12);
    EXPECT_EQ(i.ZebraLine->DevSign, 1);
}

TEST(Interchange, ValiditySpanWideningsAndOtherInterchanges)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* main = StraightRoad(plan, 0, 0, 2000, 0);
    TRoad* ramp = StraightRoad(plan, 300, -20, 600, -200);
    TInterchange& i = *plan.NewInterchange();
    i.MainRoadId = main->RoadSetID;
    i.DivergeRoadId = ramp->RoadSetID;
    int error = -1;
    // A diverge on the right 0.5 m from the start: its lane starts before 0.
    i.DivergeRec.Xth = 0.5;
    EXPECT_FALSE(i.IsValid(error));
    EXPECT_EQ(error, 1);
    i.DivergeRec.Xth = 1995;
    EXPECT_FALSE(i.IsValid(error));
    EXPECT_EQ(error, 1);
    i.DivergeRec.Xth = 500;
    EXPECT_TRUE(i.IsValid(error));
    EXPECT_EQ(error, 0);
    // A user widening of the pavement on the interchange's side touching the
    // span; one on the other side does not count.
    TDiaplat* other = main->NewDiaplat(-51, 400, 1, 30, 0, 0, 2, nullptr);
    other->Xth1 = 380;
    other->Xth2 = 420;
    EXPECT_TRUE(i.IsValid(error));
    TDiaplat* same = main->NewDiaplat(245, 400, 1, 30, 0, 0, 2, nullptr);
    same->Xth1 = 380;
    same->Xth2 = 420;
    EXPECT_FALSE(i.IsValid(error));
    EXPECT_EQ(error, 3);
    main->DeleteDiaplat(same);
    // Another diverge on the same side whose widenings cover 250..450.
    TInterchange& j = *plan.NewInterchange();
    j.MainRoadId = main->RoadSetID;
    j.DivergeRoadId = ramp->RoadSetID;
    j.DivergeRec.Xth = 440;
    TDiaplat* lane = main->NewDiaplat(51, 350, 1, 30, 0, 0, 2, nullptr);
    lane->Xth1 = 250;
    lane->Xth2 = 450;
    lane->CreatedBy = &j;
    EXPECT_FALSE(i.IsValid(error));
    EXPECT_EQ(error, 2);
    EXPECT_TRUE(i.IsValid(error, &j));
    // A merge there conflicts only when a ramp station lies on its ramp side.
    j.DivergeRec.Diverge = false;
    j.CalcDstApoklisi();
    EXPECT_FALSE(j.DivergeRec.DstApoklisi);
    i.DivergeRec.Xth = 300;  // ramp stations 300 and 300 + a, between 250 and 440
    EXPECT_FALSE(i.IsValid(error));
    EXPECT_EQ(error, 2);
    i.DivergeRec.Xth = 445;  // ramp stations after the merge's station
    EXPECT_TRUE(i.IsValid(error));
    // Without a main road: false and Error untouched.
    i.MainRoadId = 999;
    error = 42;
    EXPECT_FALSE(i.IsValid(error));
    EXPECT_EQ(error, 42);
}

TEST(Interchange, TangentLengthDirectionAndHandleOnAStraightMainRoad)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* main = StraightRoad(plan, 0, 0, 2000, 0);
    main->Options.PlatosRight = 3.5;
    main->Options.LeaRight = 0.5;
    TInterchange& i = *plan.NewInterchange();
    i.MainRoadId = main->RoadSetID;
    i.CalcDstApoklisi();
    TDivergeRec& d = i.DivergeRec;
    d.DstParam2 = 45;
    d.DstAngle = 40;
    // The ramp options' tangent of the same group, as a second opinion.
    TRampOptions o;
    o.DstRadius = d.DstRadius;
    o.DstParam = d.DstParam;
    o.DstParam2 = d.DstParam2;
    o.D1Length = d.D1Length;
    EXPECT_NEAR(i.DstK1K2Length(false), o.TangentLength(40, true, false, false), 1e-9);
    EXPECT_NEAR(i.DstK1K2Length(true), i.DstK1K2Length(false) - d.D1Length, 1e-12);
    EXPECT_NEAR(i.K1K2Angle(), 0, 1e-9);
    d.Diverge = false;
    i.CalcDstApoklisi();
    EXPECT_NEAR(i.K1K2Angle(), 180, 1e-9);
    d.Diverge = true;
    i.CalcDstApoklisi();
    d.Xth = 500;
    i.CalcHandlePos();
    EXPECT_NEAR(i.HandleX, 500 + d.D1Length, 1e-9);
    EXPECT_NEAR(i.HandleY, -3, 1e-9);
    EXPECT_NEAR(i.GetminX(), i.HandleX, 5);
}

TEST(Interchange, CentreLinePointAtAStationAndTheInnerEdgeAtTheMainStation)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* main = StraightRoad(plan, 0, 0, 2000, 0);
    TRoad* ramp = StraightRoad(plan, 0, -20, 2000, -20);
    TInterchange& i = *plan.NewInterchange();
    i.MainRoadId = main->RoadSetID;
    i.DivergeRoadId = ramp->RoadSetID;
    i.CalcDstApoklisi();
    // A clothoid leaving (100, -5) eastwards.
    i.FillKloth(100, -5, 300, -5, 100, 0, 150, true);
    for (double s : {100.0, 150.0, 220.0}) {
        double x = 0, y = 0;
        ASSERT_TRUE(i.ZebraKlothXYAtXth(*main, s, x, y)) << s;
        EXPECT_NEAR(main->KmPosOfPoint(TRealPoint{x, y}), s, 1e-4) << s;
    }
    // The inner pavement edge of the ramp (1.25 m left of its axis) at the
    // main road's station of the point.
    double x = 0, y = 0;
    ASSERT_TRUE(i.FindSingleZebraOrigin(250, -10, x, y));
    EXPECT_NEAR(x, 250, 1e-6);
    EXPECT_NEAR(y, -20 + 1.25, 1e-9);
}

TEST(Interchange, TheRingPicksOnlyWithTheHandlesShown)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* main = StraightRoad(plan, 0, 0, 2000, 0);
    TInterchange& i = *plan.NewInterchange();
    i.MainRoadId = main->RoadSetID;
    i.HandleX = 100;
    i.HandleY = 50;
    const auto saved = RoadServices().IntersectionsHandlesVisible;
    bool shown = true;
    RoadServices().IntersectionsHandlesVisible = [&shown](const TRoad&) { return shown; };
    TFloatData fd;
    struct TCase {
        double d;
        double dist;
    };
    for (const TCase c : {TCase{3.4, 1e100}, TCase{3.5, 0}, TCase{4.2, 0}, TCase{5, 0}, TCase{5.1, 1e100},
                          TCase{0, 1e100}})
        EXPECT_EQ(i.DistFromItem(100, 50 + c.d, fd), c.dist) << c.d;
    shown = false;
    EXPECT_EQ(i.DistFromItem(100, 54, fd), 1e100);
    RoadServices().IntersectionsHandlesVisible = nullptr;
    EXPECT_EQ(i.DistFromItem(100, 54, fd), 1e100);
    RoadServices().IntersectionsHandlesVisible = saved;
    // The limits: the handle's ring.
    i.ReCalcLimits();
    EXPECT_EQ(i.GetminX(), 95);
    EXPECT_EQ(i.GetmaxY(), 55);
}

TEST(Interchange, TheInspectorShowsTheNameAndTheLockAndWritesThem)
{
    TPlanProject p;
    TInterchange& i = *p.Plan().NewInterchange();
    TObjectInspector oi;
    oi.DisplayMode = dmShowAll;
    oi.NewMerge();
    oi.NewBlock("Interchange");
    oi.PushOwnerObject(&i);
    i.RegisterProperties(oi);
    oi.PopOwnerObject();
    oi.EndBlock();
    oi.EndMerge();
    const auto item = [](TPropertyGroup& g, const std::string& name) -> TObjectProperty* {
        const int k = g.FindProperty(name);
        return k < 0 ? nullptr : g.Properties[static_cast<size_t>(k)];
    };
    auto* page = dynamic_cast<TPropertyGroup*>(item(*oi.CurrentMix, TranslateText("Γενικά#Standard#")));
    ASSERT_NE(page, nullptr);
    auto* misc = dynamic_cast<TPropertyGroup*>(item(*page, TranslateText("Διάφορα")));
    ASSERT_NE(misc, nullptr);
    auto* name = dynamic_cast<TGeneralProperty*>(item(*misc, TranslateText("Όνομα")));
    auto* lock = dynamic_cast<TGeneralProperty*>(item(*misc, TranslateText("Κλείδωμα")));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(lock, nullptr);
    name->SetValue(-1, "K42");
    EXPECT_EQ(i.Name, "K42");
    EXPECT_FALSE(i.DivergeRec.DivLock);
    const std::string off = lock->GetValue(-1);
    lock->SetValue(-1, lock->GetListValue(0) == off ? lock->GetListValue(1) : lock->GetListValue(0));
    EXPECT_TRUE(i.DivergeRec.DivLock);
}

TEST(Interchange, WeavingNeighboursAndStrictCoupling)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* main = StraightRoad(plan, 0, 0, 3000, 0);
    TRoad* ramp = StraightRoad(plan, 300, -20, 600, -200);
    TInterchange& merge = *plan.NewInterchange();
    TInterchange& diverge = *plan.NewInterchange();
    for (TInterchange* i : {&merge, &diverge}) {
        i->MainRoadId = main->RoadSetID;
        i->DivergeRoadId = ramp->RoadSetID;
    }
    merge.DivergeRec.Diverge = false;  // right side: the lane after Xth
    merge.DivergeRec.Xth = 1000;
    merge.CalcDstApoklisi();
    diverge.DivergeRec.Xth = 1300;  // its lane from 1090
    diverge.CalcDstApoklisi();
    TInterchange* other = nullptr;
    EXPECT_TRUE(merge.IsInvolvedAsFirst(other));
    EXPECT_EQ(other, &diverge);
    EXPECT_TRUE(diverge.IsInvolvedAsSecond(other));
    EXPECT_EQ(other, &merge);
    EXPECT_TRUE(diverge.WeavingInvolved());
    EXPECT_FALSE(merge.IsInvolvedAsSecond());
    diverge.DivergeRec.Xth = 1500;  // lane from 1290, beyond the merge's 1210
    EXPECT_FALSE(merge.IsInvolvedAsFirst(other));
    EXPECT_EQ(other, nullptr);
    EXPECT_FALSE(diverge.WeavingInvolved());
    // Marked for recalculation: not a neighbour after, still one before.
    diverge.DivergeRec.Xth = 1300;
    diverge.DoRecalc = true;
    EXPECT_EQ(plan.InterChangeAfterXth(1000, 1, &merge), -1);
    EXPECT_EQ(plan.InterChangeBeforeXth(1300, 1, &diverge), 0);
    // Both on the ramp, without eggs: coupled up to three vertices.
    EXPECT_EQ(ramp->PICount(), 2);
    EXPECT_TRUE(merge.StrictlyCoupled());
    TRoadPI* mid = ramp->NewPI(1);
    mid->X = 450;
    mid->Y = -100;
    EXPECT_TRUE(merge.StrictlyCoupled(other));
    EXPECT_EQ(other, &diverge);
    ramp->NewPI(2)->X = 500;
    EXPECT_EQ(ramp->PICount(), 4);
    EXPECT_FALSE(merge.StrictlyCoupled());
    // Alone on its ramp: not coupled.
    diverge.DivergeRoadId = main->RoadSetID;
    EXPECT_FALSE(merge.StrictlyCoupled(other));
    EXPECT_EQ(other, nullptr);
    diverge.DivergeRoadId = ramp->RoadSetID;
    // An egg on one of them allows one vertex more.
    merge.DivergeRec.UseEgg = true;
    EXPECT_TRUE(merge.StrictlyCoupled());
}

}  // namespace

namespace {

// The plan of the repository's sample project: its roads load calculated
// and are written back as they came.
TEST(PlanBlock, SampleProjectPlanReadsAndWritesBackUnchanged)
{
    const fs::path sample =
        fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" / "Sample.qzw";
    std::string stored;
    {
        auto container = TKesFile::CreateRead(sample);
        TBlockStream b(*container, PlanBlockName);
        ASSERT_TRUE(b.HasBlock());
        stored.resize(static_cast<size_t>(b.Size()));
        b.Read(stored.data(), static_cast<int32_t>(stored.size()));
    }
    CheckGolden(stored, "plan_sample.bin");
    // The program sets its print defaults before it reads a project: the
    // stored vertex-table labels are read into lists of the defaults' length.
    // The defaults go back as they were, for the tests that run after this one.
    struct TRestoreDefaults {
        TRoadPrintOptions Saved = GeneralPrintOptions();
        ~TRestoreDefaults() { GeneralPrintOptions() = Saved; }
    } restoreDefaults;
    InitHorizontalLineDefaults();
    TPlanProject p;
    ASSERT_TRUE(p.Project->ReadDocument(sample));
    THoriz& plan = p.Plan();
    ASSERT_EQ(plan.Count(), 3);
    EXPECT_EQ(plan.Road(0)->PICount(), 12);
    EXPECT_EQ(plan.Road(0)->Name(), "Κεντρικός άξονας");
    for (int i = 0; i < plan.Count(); ++i) {
        EXPECT_TRUE(plan.Road(i)->Calculated) << i;
        EXPECT_EQ(plan.Road(i)->RoadSetID, p.Project->Manager->RoadSets[static_cast<size_t>(i)]->Id);
    }
    EXPECT_GT(plan.Road(0)->EndXth(), 3000);
    EXPECT_EQ(p.Project->Manager->RoadSets.size(), 3u);
    TTempFile file;
    EXPECT_TRUE(SavePlan(file.Path, plan) == stored);
}


// The first road of the sample project, read as calculated and not
// calculated again: a point on the axis, or 5 m to either side of it, goes
// back to its own station all along the road, through the search that asks
// every vertex and through the cells that later searches use alike; a copy
// of the read road does the same.
TEST(PlanBlock, ReadRoadPointsProjectBackToTheirStations)
{
    const fs::path sample =
        fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" / "Sample.qzw";
    struct TRestoreDefaults {
        TRoadPrintOptions Saved = GeneralPrintOptions();
        ~TRestoreDefaults() { GeneralPrintOptions() = Saved; }
    } restoreDefaults;
    InitHorizontalLineDefaults();
    TPlanProject p;
    ASSERT_TRUE(p.Project->ReadDocument(sample));
    const TRoad& read = *p.Plan().Road(0);
    ASSERT_TRUE(read.Calculated);
    TRoad copy;
    read.CloneObject(copy);
    const double end = read.EndXth();
    ASSERT_GT(end, 3000);
    // Twice over each: the first pass mostly asks every vertex, the second
    // the cells.
    for (int pass = 0; pass < 4; ++pass) {
        const TRoad& road = pass < 2 ? read : copy;
        for (double s = 0; s <= end; s += 50)
            for (const double off : {0.0, -5.0, 5.0}) {
                double x = 0, y = 0;
                ASSERT_NE(road.ExtPointPerpToAxis(s, off, x, y), Undefined) << s;
                double d = 0;
                EXPECT_NEAR(road.KmPosOfPoint(TRealPoint{x, y}, d), s, 1e-6) << "pass " << pass << " s " << s
                                                                              << " off " << off;
                EXPECT_NEAR(d, off, 1e-6) << "pass " << pass << " s " << s << " off " << off;
                double ds = 0;
                EXPECT_NEAR(road.KmPosOfPointByScan(x, y, ds, 0), s, 1e-6) << "s " << s << " off " << off;
            }
    }
}

}  // namespace
