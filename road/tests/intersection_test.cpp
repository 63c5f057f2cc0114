// The intersection object: quarters and signs, access roles, options from the
// defaults, corner accessors and stations, its record in the plan block.
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "geometry/clothoid.h"
#include "geometry/plane_geometry.h"
#include "junctions/intersection_record.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <numbers>
#include <sstream>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

// Gives a test a path in a directory of its own, so tests running side by side do not meet; the
// file itself is not created here.
struct TTempFile {
    fs::path Path;
    TTempFile()
    {
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable string
        // and not a literal.
        std::string pattern = (fs::temp_directory_path() / "vialtro-inter-XXXXXX").string();
        Path = fs::path(::mkdtemp(pattern.data())) / "inter.qzw";
    }
    // Removes the whole directory, including whatever else a test put beside the file.
    ~TTempFile() { fs::remove_all(Path.parent_path()); }
};

// A project whose only registered model is the plan network. The registry is global, so it is
// saved and put back; two of these may be alive at once because they are destroyed in reverse
// order, each restoring what it found.
struct TPlanProject {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    TPlanProject()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        // Registration has to come before the project is made, since the project takes its Horiz
        // from the registry and Plan() relies on that type.
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
    }
    ~TPlanProject()
    {
        // The project goes first, while the registry it was built with is still in place.
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    // The cast is unchecked and holds because the plan network is what this fixture registered.
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
    // A straight calculated road.
    TRoad* Road(double x1, double y1, double x2, double y2)
    {
        // The plan owns the road, so the pointer lasts as long as the project. Stations count from
        // the first point: a road from (150, -100) to (150, 100) passes y = 0 at station 100.
        TRoad* road = Plan().NewRoad(true);
        for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
            TRoadPI* pi = road->NewPI();
            pi->X = x;
            pi->Y = y;
        }
        // Without this call the points are there but the stations and edge lines the tests ask for
        // are not worked out.
        road->Calculate();
        return road;
    }
};

std::string ReadAll(const fs::path& p)
{
    // A missing file gives an empty string and no error.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Writes through the record layer, then reads the same block back below it, so the result holds
// the raw bytes including the length in front of each record.
std::string WriteBlock(const fs::path& file, const std::function<void(TRecordStream&)>& write)
{
    {
        // The inner scope ends with the container closed, so the reading below sees a finished
        // file.
        auto container = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*container, "R");
        write(s);
        s.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(file);
    TBlockStream b(*container, "R");
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// The counterpart of WriteBlock below the record layer: the bytes go in as they are, so a test can
// store short, older or damaged records. Lengths must already be in them, as Record puts them.
void WriteRaw(const fs::path& file, const std::string& bytes)
{
    auto container = TKesFile::Rewrite(file);
    TBlockStream b = TBlockStream::CreateNew(*container, "R");
    b.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    b.Close();
    container->Close();
}

void ReadBlock(const fs::path& file, const std::function<void(TRecordStream&)>& read)
{
    auto container = TKesFile::CreateRead(file);
    TRecordStream s(*container, "R");
    read(s);
}

// Compares with a stored file byte for byte. A file that is missing, or a set environment variable
// with whatever value, makes it write the bytes and fail on purpose, so a run that renews the
// expectation does not pass unnoticed.
void CheckGolden(const std::string& bytes, const char* name)
{
    const auto golden = fs::path(VIALTRO_TEST_DATA) / name;
    if (!fs::exists(golden) || std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << bytes;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure text.
    EXPECT_TRUE(bytes == ReadAll(golden)) << name;
}

// Appends the bytes in the machine's own order, to match what the streams read.
void PutInt(std::string& s, int32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }
void PutDouble(std::string& s, double v) { s.append(reinterpret_cast<const char*>(&v), 8); }
// The length in front counts the data alone, not its own 4 bytes.
std::string Record(const std::string& data)
{
    std::string s;
    PutInt(s, static_cast<int32_t>(data.size()));
    return s + data;
}

// ---- quarters and signs ----

TEST(IntersectionQuarters, SignTableIsInverseOfQuarterLookups)
{
    TPlanProject p;
    TIntersection x(&p.Plan());
    struct TCase {
        int Q, Side, MainXthSign, SecSide, SecXthSign;
    };
    // Not flipped, then flipped: the main-road signs stay, the secondary
    // ones change.
    const TCase plain[] = {{1, -1, -1, -1, 1}, {2, 1, -1, -1, -1}, {3, -1, 1, 1, 1}, {4, 1, 1, 1, -1}};
    // A flip turns both signs on the secondary road: quarter 1 goes from (-1, 1) to (1, -1). The
    // first two sign columns are the same in both tables.
    const TCase flipped[] = {{1, -1, -1, 1, -1}, {2, 1, -1, 1, 1}, {3, -1, 1, -1, -1}, {4, 1, 1, -1, 1}};
    for (bool flip : {false, true}) {
        x.FlippedRoad2 = flip;
        for (const TCase& c : flip ? flipped : plain) {
            EXPECT_EQ(x.QuarterSign(c.Q), c.Side) << c.Q << flip;
            EXPECT_EQ(x.SecRoadSign(c.Q), c.SecSide) << c.Q << flip;
            EXPECT_EQ(x.SecRoadXthSign(c.Q), c.SecXthSign) << c.Q << flip;
            // The way back: the signs read from the table have to give the quarter they came from,
            // for both roads.
            EXPECT_EQ(x.QuarterFromSigns(c.Side, c.MainXthSign), c.Q) << c.Q << flip;
            EXPECT_EQ(x.QuarterFromSecSideSign(c.SecSide, c.SecXthSign), c.Q) << c.Q << flip;
        }
        // A sign of 0 counts as positive. The pair (1, 1) belongs to quarter 3 unflipped and to
        // quarter 2 flipped on the secondary road, and to quarter 4 on the main road.
        EXPECT_EQ(x.QuarterFromSecSideSign(0, 0), flip ? 2 : 3);
        EXPECT_EQ(x.QuarterFromSigns(0, 0), 4);
        // Values outside 1..4 count as "not 1 or 2" (and not 1 or 3).
        EXPECT_EQ(x.QuarterSign(7), 1);
        EXPECT_EQ(x.SecRoadSign(0), flip ? -1 : 1);
    }
}

// A main road along x, a secondary road starting on its axis and running
// north: an access whose valid quarters are 1 and 3.
struct TAccess {
    // The order of the members matters: the roads and the intersection are made inside the plan of
    // P, so P has to come first and outlive them.
    TPlanProject P;
    TRoad* Main = P.Road(0, 0, 300, 0);
    TRoad* Sec = P.Road(150, 0, 150, 200);
    TIntersection* X = P.Plan().NewInterSection(true);
    TAccess()
    {
        // The intersection refers to its roads by id and looks them up in the plan.
        X->MainRoadId = Main->RoadSetID;
        X->SecondaryRoadId = Sec->RoadSetID;
        // This flag switches on the answers that apply to accesses; the tests clear it to get the
        // at-grade ones from the same roads.
        X->ConnectedRoad = true;
        X->MainXth = 150;
    }
};

TEST(IntersectionQuarters, AccessRolesOfOneWayAndTwoWaySecondaryRoads)
{
    TAccess a;
    TIntersection& x = *a.X;
    ASSERT_TRUE(x.QuarterValid(1));
    ASSERT_TRUE(x.QuarterValid(3));
    ASSERT_FALSE(x.QuarterValid(2));
    // Both arrays are indexed by quarter - 1. InOrOut tells an entry from an exit. A two-way road
    // has entries in quarters 2 and 3 and no corner quarters; a one-way road has its corners in 3
    // and 4 when it runs with its direction, and in 1 and 2 when it runs against it.
    struct TCase {
        bool OneWay, Same;
        bool InOrOut[4], Corner[4];
    } cases[] = {
        {false, false, {false, true, true, false}, {false, false, false, false}},
        {true, true, {false, true, false, true}, {false, false, true, true}},
        {true, false, {true, false, true, false}, {true, true, false, false}},
    };
    for (const TCase& c : cases) {
        a.Sec->Options.UniDirectional = c.OneWay;
        a.Sec->Options.SameDirection = c.Same;
        for (int q = 1; q <= 4; ++q) {
            // The output starts as the opposite of the expected value, so a call that fails to
            // write it is caught.
            bool corner = !c.Corner[q - 1];
            EXPECT_EQ(x.ConnectedInOrOut(q, corner), c.InOrOut[q - 1]) << q << c.OneWay << c.Same;
            EXPECT_EQ(corner, c.Corner[q - 1]) << q << c.OneWay << c.Same;
            EXPECT_EQ(x.ConnectedAndCorner(q), c.OneWay && c.Corner[q - 1]) << q;
            // Quarters 1 and 4 are in normal order, and being the corner of a one-way road turns
            // that round. With the same direction, quarter 4 becomes false and quarter 3 becomes
            // true.
            EXPECT_EQ(x.isNormalOrder(q), (q == 1 || q == 4) != (c.OneWay && c.Corner[q - 1])) << q;
        }
    }
    int active = 0;
    a.Sec->Options.UniDirectional = false;
    // For a two-way road the answer is false and the count comes back as -1. For a one-way road it
    // is the number of active quarters.
    EXPECT_FALSE(x.SecondaryIsIngoing(active));
    EXPECT_EQ(active, -1);
    a.Sec->Options.UniDirectional = true;
    a.Sec->Options.SameDirection = false;
    EXPECT_TRUE(x.SecondaryIsIngoing(active));
    EXPECT_EQ(active, 4);
    a.Sec->Options.SameDirection = true;
    EXPECT_FALSE(x.SecondaryIsIngoing(active));
    // With all four quarters active and the same direction the answer was false; switching quarter
    // 2 off makes it true and brings the count down to 3.
    x.Options[2].Active = false;
    EXPECT_TRUE(x.SecondaryIsIngoing(active));
    EXPECT_EQ(active, 3);
    // A one-way main road against its direction turns the validity round.
    a.Main->Options.UniDirectional = true;
    a.Main->Options.SameDirection = false;
    bool corner = false;
    // The secondary road still runs one-way with its direction, for which the table gives quarter
    // 1 no corner. The reversed main road makes it one, and a two-way main road takes that back.
    EXPECT_FALSE(x.ConnectedInOrOut(1, corner));
    EXPECT_TRUE(corner);
    a.Main->Options.UniDirectional = false;
    EXPECT_FALSE(x.ConnectedInOrOut(1, corner));
    EXPECT_FALSE(corner);

    // Without a secondary road only quarter 1 counts as an entry.
    x.SecondaryRoadId = -1;
    EXPECT_TRUE(x.ConnectedInOrOut(1, corner));
    EXPECT_FALSE(x.ConnectedInOrOut(2, corner));
}

TEST(IntersectionQuarters, AtGradeHasNoCornerQuartersAndImperialNeedsExactPairs)
{
    TAccess a;
    TIntersection& x = *a.X;
    a.Sec->Options.UniDirectional = true;
    // Exactly quarters 2 and 4 give 1, exactly 1 and 3 give -1, and other sets give 0, even when
    // they contain a full pair, such as 1, 2 and 3.
    struct TCase {
        bool Active[4];
        int Imperial;
    } cases[] = {{{false, true, false, true}, 1},  {{true, false, true, false}, -1}, {{true, true, true, false}, 0},
                 {{true, false, false, true}, 0}, {{true, true, true, true}, 0}};
    for (const TCase& c : cases) {
        for (int q = 1; q <= 4; ++q)
            x.Options[q].Active = c.Active[q - 1];
        EXPECT_EQ(x.isImperial_Connected(), c.Imperial);
        // The same quarters answer 0 once the crossing is at grade; the flag is set again for the
        // next case.
        x.ConnectedRoad = false;
        EXPECT_EQ(x.isImperial_Connected(), 0);
        x.ConnectedRoad = true;
    }
    // The secondary road is still one-way here, so it is the missing access flag alone that
    // removes the corners and leaves the order of quarters 1 and 4.
    x.ConnectedRoad = false;
    int active = 0;
    EXPECT_FALSE(x.SecondaryIsIngoing(active));
    for (int q = 1; q <= 4; ++q) {
        EXPECT_FALSE(x.ConnectedAndCorner(q));
        EXPECT_EQ(x.isNormalOrder(q), q == 1 || q == 4);
    }
}

TEST(IntersectionQuarters, HalfCrossingHasTwoValidQuartersOnOneSide)
{
    TPlanProject p;
    TRoad* main = p.Road(0, 0, 300, 0);
    TRoad* through = p.Road(150, -100, 150, 100);
    // This road runs south and stops 3 m short of the main axis, so the crossing lies at its last
    // point. Such a road leaves quarters 2 and 4, while the one in TAccess, which starts at the
    // crossing, leaves 1 and 3.
    TRoad* ending = p.Road(150, 200, 150, 3);
    TIntersection* x = p.Plan().NewInterSection(false);
    x->MainRoadId = main->RoadSetID;
    x->SecondaryRoadId = through->RoadSetID;
    for (int q = 1; q <= 4; ++q)
        EXPECT_TRUE(x->QuarterValid(q));
    EXPECT_FALSE(x->QuarterValid(0));
    x->SecondaryRoadId = ending->RoadSetID;
    // Starts as true so that the expected false proves that the call wrote it.
    bool onStart = true;
    EXPECT_TRUE(x->HalfSecond(onStart));
    EXPECT_FALSE(onStart);
    EXPECT_TRUE(x->QuarterValid(2));
    EXPECT_TRUE(x->QuarterValid(4));
    EXPECT_FALSE(x->QuarterValid(1));
    EXPECT_FALSE(x->QuarterValid(3));
}

// ---- options ----

TEST(IntersectionOptions, NewQuartersTakeCorridorSetOfTheirGroupAndAccessDefaults)
{
    TPlanProject p;
    TIntersection* x = p.Plan().NewInterSection(false);
    const TIntersectionDefaults& d = IntersectionDefaults();
    for (int q = 1; q <= 4; ++q) {
        const TIntersectionOptions& o = x->Options[q];
        EXPECT_TRUE(o.Active);
        EXPECT_EQ(o.QuarterType, d.QuarterType);
        // Entered holds the corner values as they were given. A new quarter starts with both
        // equal, and later reductions are reported against it.
        EXPECT_EQ(o.Entered, o.CornerParams());
        EXPECT_FALSE(o.RWWidening.IsIslandWidening);
        EXPECT_TRUE(o.SACWidening.IsIslandWidening);
        // Quarters 1 and 4 take the second corridor set, whose right-turn corridor is 0 here;
        // quarters 2 and 3 take the first.
        if (q == 1 || q == 4) {
            EXPECT_EQ(o.RightTurnCorridorLength, 0) << q;
            EXPECT_EQ(o.LeftTurnCorridorWidth, d.LeftTurnCorridorWidth2) << q;
        } else {
            EXPECT_EQ(o.RightTurnCorridorLength, d.RightTurnCorridorLength) << q;
            EXPECT_EQ(o.LeftTurnCorridorWidth, d.LeftTurnCorridorWidth) << q;
        }
    }
    EXPECT_TRUE(x->StagonaOptions[0].Major);
    EXPECT_EQ(x->StagonaOptions[0].RadiusIn, MajorIslandDefaults().RadiusIn);
    EXPECT_EQ(x->IslandLength2, d.IslandMinLength);
    EXPECT_EQ(x->InterX, Undefined);
    EXPECT_TRUE(x->RKat.RValid[3]);
    // The call counts sides from 1, the array from 0. With true the small island's values go in
    // while Major stays set, so Major alone does not tell which values are present.
    x->DefaultStagonesOptions(2, true);
    EXPECT_TRUE(x->StagonaOptions[1].ForceSmall);
    EXPECT_TRUE(x->StagonaOptions[1].Major);
    EXPECT_EQ(x->StagonaOptions[1].RadiusIn, MinorIslandDefaults().RadiusIn);

    // An access: entries from the entry defaults, exits from the exit ones.
    TAccess a;
    // The quarters were filled when the intersection was created, before TAccess set
    // ConnectedRoad, so the defaults have to be taken again to become those of an access.
    a.X->DefaultOptions();
    bool corner = false;
    for (int q = 1; q <= 4; ++q) {
        const bool entry = a.X->ConnectedInOrOut(q, corner);
        EXPECT_EQ(a.X->Options[q].RasRadius, entry ? AccessEntryDefaults().RasRadius : AccessExitDefaults().RasRadius)
            << q;
    }
}

// ---- corner accessors ----

TQuarterRec NumberedRecord()
{
    // Every field used gets a number of its own, so a result names the field it was read from:
    // radius 3 is R2, centre 12 is Center2, angle 32 is A12.
    TQuarterRec r;
    for (int q = 1; q <= 4; ++q) {
        r.R[q] = 1;
        r.R1[q] = 2;
        r.R2[q] = 3;
        r.R3[q] = 4;
        r.R4[q] = 5;
        r.Center[q] = {10, 0};
        r.Center1[q] = {11, 0};
        r.Center2[q] = {12, 0};
        r.A1[q] = 21;
        r.A2[q] = 22;
        r.A11[q] = 31;
        r.A12[q] = 32;
        r.A23[q] = 33;
        r.A33[q] = 34;
    }
    return r;
}

TEST(IntersectionCorners, AccessorsByCornerTypeAndOutsideTheTypes)
{
    TPlanProject p;
    TIntersection x(&p.Plan());
    const TQuarterRec r = NumberedRecord();
    x.RKat = r;
    // Read with NumberedRecord: type 1 has its main radius in R2 (3), entry in R1 (2) and exit in
    // R3 (4), while type 6 takes the exit from R4 (5). Type 5 is the row where an access differs,
    // with entry radius 2 instead of 0. Types 9 and -2 lie outside the list and give -1.
    struct TCase {
        int Type;
        double Main, Entry, EntryAccess, Exit, Centre;
        int First, QCount, Second;
    } cases[] = {
        {0, 1, 1, 1, 1, 10, 0, 1, -1}, {1, 3, 2, 2, 4, 12, 0, 3, 0}, {2, 3, 2, 2, 4, 12, 0, 3, 0},
        {3, 1, 0, 0, 0, 10, 2, 2, 0},  {4, 1, 1, 1, 1, 10, 1, 3, 0},  {5, 2, 0, 2, 3, 11, 2, 3, 0},
        {6, 3, 2, 2, 5, 12, 0, 3, 0},  {7, 3, 0, 0, 4, 12, 2, 3, 0},  {9, -1, -1, -1, -1, 0, -1, 3, -1},
        {-2, -1, -1, -1, -1, 0, -1, 3, -1},
    };
    for (const TCase& c : cases) {
        x.Options[2].QuarterType = c.Type;
        x.ConnectedRoad = false;
        EXPECT_EQ(x.CornerMainRadius(2), c.Main) << c.Type;
        EXPECT_EQ(x.CornerMainRadiusInRec(2, r), c.Main) << c.Type;
        EXPECT_EQ(x.CornerEntryRadiusInRec(2, r), c.Entry) << c.Type;
        EXPECT_EQ(x.CornerExitRadiusInRec(2, r), c.Exit) << c.Type;
        // Starts away from the origin: for an unknown type the centre has to be written as 0, not
        // left as it was.
        TRealPoint centre{-1, -1};
        x.CornerCenterInRec(centre, 2, r);
        EXPECT_EQ(centre.xi, c.Centre) << c.Type;
        // A value no case expects, to show that the count is set for every type in the table, the
        // unknown ones included.
        int qCount = -5;
        EXPECT_EQ(x.FirstItemofParLine(2, r, qCount), c.First) << c.Type;
        EXPECT_EQ(qCount, c.QCount) << c.Type;
        EXPECT_EQ(x.SecondItemofParLine(2, r), c.Second) << c.Type;
        x.ConnectedRoad = true;
        // The record form of the entry radius depends on the access flag as well as on the type,
        // so it is asked twice.
        EXPECT_EQ(x.CornerEntryRadiusInRec(2, r), c.EntryAccess) << c.Type;
    }
}

TEST(IntersectionCorners, CyclesLeaveOutputsForTypesWithoutThemAndFollowTheOrder)
{
    TPlanProject p;
    TIntersection x(&p.Plan());
    const TQuarterRec r = NumberedRecord();
    for (int type : {3, 4, 5, 6, 7}) {
        x.Options[1].QuarterType = type;
        // -7 occurs nowhere in the record. Finding it afterwards shows that the call left the
        // output alone, so callers must set their variables before asking for an arc that a type
        // may not have.
        double radius = -7, a1 = -7, a2 = -7;
        TRealPoint c{-7, -7};
        x.GetFirstCycle(r, 1, radius, a1, a2, c);
        EXPECT_EQ(radius, -7) << type;
        EXPECT_EQ(c.xi, -7) << type;
    }
    for (int type : {0, 6, 7}) {
        x.Options[1].QuarterType = type;
        double radius = -7, a1 = -7, a2 = -7;
        TRealPoint c{-7, -7};
        x.GetSecondCycle(r, 1, radius, a1, a2, c);
        EXPECT_EQ(radius, -7) << type;
    }
    // Quarter 1 is in normal order, quarter 2 is not.
    x.Options[1].QuarterType = x.Options[2].QuarterType = 1;
    double radius = 0, a1 = 0, a2 = 0;
    TRealPoint c;
    x.GetFirstCycle(r, 1, radius, a1, a2, c);
    EXPECT_EQ(radius, 2);
    EXPECT_EQ(a1, 31);
    EXPECT_EQ(a2, 32);
    // Out of normal order the arc is run the other way, so its two angles change places.
    x.GetFirstCycle(r, 2, radius, a1, a2, c);
    EXPECT_EQ(a1, 32);
    EXPECT_EQ(a2, 31);
    // The second arc lies between A12 and A23. Quarter 2 runs it backwards, from 33 to 32, with
    // the radius still taken from R2.
    x.GetSecondCycle(r, 2, radius, a1, a2, c);
    EXPECT_EQ(radius, 3);
    EXPECT_EQ(a1, 33);
    EXPECT_EQ(a2, 32);
    double RMain = 0, RFirst = 0, RLast = 0, AStart = 0, AEnd = 0, AOS = 0, AOE = 0, AMid = 0;
    TRealPoint CMain, CFirst, CLast;
    // For three arcs the main arc is the middle one, from 32 to 33. The outer angles 31 and 34
    // come back separately, and the middle angle is (32 + 33) / 2 = 32.5.
    x.GetCornerGeometry(r, 1, RMain, RFirst, RLast, AStart, AEnd, AOS, AOE, AMid, CMain, CFirst, CLast);
    EXPECT_EQ(RMain, 3);
    EXPECT_EQ(AStart, 32);
    EXPECT_EQ(AEnd, 33);
    EXPECT_EQ(AOS, 31);
    EXPECT_EQ(AOE, 34);
    EXPECT_NEAR(AMid, 32.5, 1e-12);
}

TEST(IntersectionCorners, ClothoidTransitionOfAQuarter)
{
    TPlanProject p;
    TIntersection x(&p.Plan());
    TQuarterRec r;
    // The corner's vertex is at (20, 0). On the main road the transition runs from (0, 0) to (5,
    // 0), on the secondary road from (20, 20) to (20, 15), so both ends run towards the vertex.
    r.Main[1] = {0, 0};
    r.Main2[1] = {5, 0};
    r.Kor[1] = {20, 0};
    r.Sec[1] = {20, 20};
    r.Sec2[1] = {20, 15};
    r.R[1] = 20;
    r.Param1[1] = 10;
    r.Param2[1] = 12;
    x.FillParams(r, 1, true);  // quarter 1 is in normal order: the main-road end
    EXPECT_EQ(x.Params->Xstart, 0);
    EXPECT_EQ(x.Params->XStop, 5);
    EXPECT_EQ(x.Params->AParam, 10);
    // The length from Main to Main2, here 5, measured along the tangent.
    EXPECT_NEAR(x.Params->LenStop, 5, 1e-12);
    EXPECT_NEAR(x.Params->LineAngle, 0, 1e-12);
    EXPECT_EQ(x.Params->DevSign, -1);
    EXPECT_TRUE(x.Params->FirstKloth);
    // Params is filled anew by this call, so the values of the first end have to be checked before
    // it.
    x.FillParams(r, 1, false);
    EXPECT_EQ(x.Params->Ystart, 20);
    EXPECT_EQ(x.Params->AParam, 12);
    // From (20, 20) the tangent runs down to the vertex, which is 270 degrees counted from the x
    // axis. The spiral turns to the opposite side from the one at the main road, hence the other
    // sign.
    EXPECT_NEAR(x.Params->LineAngle, 270, 1e-12);
    EXPECT_EQ(x.Params->DevSign, 1);
}

// ---- stations ----

TEST(IntersectionStations, CornerStationsOnBothRoads)
{
    TPlanProject p;
    TRoad* main = p.Road(0, 0, 300, 0);
    TRoad* sec = p.Road(150, -100, 150, 100);
    TIntersection* x = p.Plan().NewInterSection(false);
    x->MainRoadId = main->RoadSetID;
    x->SecondaryRoadId = sec->RoadSetID;
    x->MainXth = 150;
    for (int q = 1; q <= 4; ++q)
        x->Options[q].QuarterType = 0;
    x->ROdo.Main[1] = {100, 10};
    x->ROdo.Main[3] = {0, 10};
    x->ROdo.Main[4] = {-20, -10};
    x->ROdo.Main[2] = {120, -10};
    // The signs (-1, -1) choose quarter 1, whose point at 100 is moved 2 m away from the crossing
    // to 98. The signs (-1, 1) choose quarter 3, where 200 becomes 202 on the other side; its
    // point at the road's start gives 1.0.
    EXPECT_EQ(x->MainRoadEndXth(-1, -1), 98);
    EXPECT_EQ(x->MainRoadEndXth(-1, 1), 1.0);
    x->ROdo.Main[3] = {200, 10};
    EXPECT_EQ(x->MainRoadEndXth(-1, 1), 202);
    x->Options[3].Active = false;
    // An inactive quarter has no corner, and -1 stands for "no station".
    EXPECT_EQ(x->MainRoadEndXth(-1, 1), -1);

    TQuarterRec r;
    r.Main[2] = {100, -10};
    r.Center[2] = {100, -20};
    r.R[2] = 5;
    r.Sec[2] = {140, -50};
    TRealPoint P;
    // The point moves from Main towards Center, but no further than 0.1 short of the radius: the
    // 50 asked for is cut to 4.9, so y goes from -10 to -14.9 and the station stays at 100.
    EXPECT_NEAR(x->MainXthOfQuarterCornerAt(r, 2, 50, P), 100, 1e-6);
    EXPECT_NEAR(P.yi, -14.9, 1e-12);
    // Side 1 with sign -1 is quarter 2 again. A distance of 0 leaves the point on Main itself.
    EXPECT_NEAR(x->MainXthOfCornerAt(r, 1, -1, 0, P), 100, 1e-6);
    EXPECT_EQ(P.yi, -10);
    EXPECT_NEAR(x->MainXthOfCorner(r, 1, -1), 100, 1e-6);
    // Quarter 2 on the secondary road: its left side, before the crossing.
    const double s = x->SecXthOfCorner(r, -1, -1);
    // The point (140, -50) projects onto a road that starts at y = -100, which gives station 50.
    EXPECT_NEAR(s, 50, 1e-6);
    // The secondary counterpart moves the full distance.
    r.Center[2] = {140, -150};
    // From y = -50 the point goes the whole 50 to -100, although the quarter's radius is 5.
    x->SecCornerXth1(r, -1, -1, 50, P);
    EXPECT_NEAR(P.yi, -100, 1e-12);
    x->SecCornerXth2(r, -1, -1, 0, P);
    EXPECT_EQ(P.yi, -50);
    x->Options[2].Active = false;
    // Both the secondary and the main-road form answer -1 for a quarter that is switched off.
    EXPECT_EQ(x->SecCornerXth1(r, -1, -1, 50, P), -1);
    EXPECT_EQ(x->MainXthOfQuarterCornerAt(r, 2, 1, P), -1);
}

TEST(IntersectionStations, WideningSpanSeesOnlyItsOwnWideningsInListOrder)
{
    TPlanProject p;
    TRoad* main = p.Road(0, 0, 600, 0);
    TIntersection* a = p.Plan().NewInterSection(false);
    TIntersection* b = p.Plan().NewInterSection(false);
    a->MainRoadId = b->MainRoadId = main->RoadSetID;
    // Without a widening of its own an intersection has no span, and Undefined says so.
    EXPECT_EQ(a->StartXth(true), Undefined);
    TDiaplat* w1 = main->NewDiaplat(51, 100, 1, 30, 0, 0, 2, nullptr);
    TDiaplat* w2 = main->NewDiaplat(51, 300, 1, 30, 0, 0, 2, nullptr);
    TDiaplat* w3 = main->NewDiaplat(51, 500, 1, 30, 0, 0, 2, nullptr);
    // CreatedBy is what ties a widening to its intersection; position and code are not enough,
    // since both intersections share the main road here.
    w1->CreatedBy = b;
    w2->CreatedBy = a;
    w3->CreatedBy = b;
    EXPECT_EQ(a->StartXth(true), w2->Xth1);
    EXPECT_EQ(a->EndXth(true), w2->Xth2);
    // The span of b runs from its first widening to the end of its last, and so passes over the
    // one that belongs to a.
    EXPECT_EQ(b->StartXth(true), w1->Xth1);
    EXPECT_EQ(b->EndXth(true), w3->Xth2);
    // b has no secondary road, so its span there is undefined.
    EXPECT_EQ(b->StartXth(false), Undefined);
}

TEST(IntersectionStations, DeleteAccelLanesRemovesOnlyLanesSpanningTheCrossing)
{
    TPlanProject p;
    TRoad* main = p.Road(0, 0, 600, 0);
    TIntersection* x = p.Plan().NewInterSection(false);
    x->MainRoadId = main->RoadSetID;
    x->MainXth = 150;
    // A lane here is a line with two points, and its first and last stations are its extent.
    const auto lane = [&](int id, double from, double to) {
        TParLine* l = main->NewParLine(id);
        for (double s : {from, to})
            l->NewPoint()->_Xth = s;
        return l;
    };
    // The road already has lines of its own after Calculate, so the result is compared with this
    // count and not with a fixed number.
    const size_t before = main->ParLinesList.size();
    lane(42, 140, 160);
    // Ends 0.5 m before the crossing at 150. That is within the 1 m allowed, so it counts as
    // spanning and goes together with the lane from 140 to 160.
    lane(-42, 100, 149.5);
    lane(42, 100, 148.5);  // ends more than 1 m before the crossing
    lane(-42, 151.5, 200);  // begins more than 1 m after it
    // Spans the crossing but has another id, so it stays.
    lane(43, 100, 200);
    EXPECT_EQ(x->DeleteAccelLanes(), 2);
    EXPECT_EQ(main->ParLinesList.size(), before + 3);
}

// ---- the record ----

// A crossing with results: corner records, islands of every element kind,
// access geometry.
void FillCrossing(TIntersection& x)
{
    x.Name = "Κόμβος Α";
    // No test that loads this record has roads 3 and 4. An intersection without a plan keeps the
    // ids as stored, while one in a plan drops a road it cannot find and comes back with -1.
    x.MainRoadId = 3;
    x.SecondaryRoadId = 4;
    x.MainXth = 150.5;
    x.SecXth = 75.25;
    x.InterX = 1000.125;
    x.InterY = 2000.5;
    x.FlippedRoad2 = true;
    x.Calculated = true;
    for (int q = 1; q <= 4; ++q) {
        // The values depend on the quarter and differ between fields, so a record that mixes up
        // quarters or fields does not compare equal.
        x.ROdo.Main[q] = {q * 1.0, q * 2.0};
        x.RKat.R[q] = 10.0 + q;
        x.RLea.Center4[q] = {q * 3.0, -q * 1.0};
        x.RSAxis.RValid[q] = q % 2 == 0;
        x.Options[q].QuarterType = q + 2;
        x.Options[q].Taper3Offset = q * 0.25;
        x.Options[q].MarkPoint = {q * 7.0, q * 9.0};
        x.Options[q].SACWidening.Width = q * 1.5;
        x.V_Connected[q].WidthInOut() = q * 1.25;
        x.V_Connected[q].Field[30] = q * 0.5;
        x.V_Connected[q].Flag = static_cast<uint8_t>(q);
    }
    x.Options[3].Active = false;
    x.InterAngle = 87.5;
    // A line, an arc and a point follow one another, so the different element records are written
    // in one island and their order counts.
    TIsland& i1 = x.NewIsland(5);
    i1.AddLine({0, 0}, {1, 1});
    i1.OnCut = false;
    i1.AddArc({2, 2}, 3, 10, 80, true)->PenUp = true;
    i1.AddPoint({4, 5});
    i1.PatternAngle = 45;
    i1.ParId = -2;
    i1.DistR = 1.5;
    // A second island shows that reading goes on correctly after the end of the first one's
    // elements.
    x.NewIsland(17).AddPoint({9, 9});
    x.StagonaOptions[0].HideZebra = true;
    x.StagonaOptions[1].Enabled = false;
    x.StagonaOptions[1].ForceSmall = true;
    x.StagonaOptions[1].Major = false;
    x.IslandMaxWidth = 4.25;
    x.MedianClip.RightStopXth = 12;
    x.TwinExists = true;
    x.SecRoadParlines = true;
    x.IslandOpeningWidth = 2.75;
    x.ConnectedRoad = true;
    x.InRoadId = 5;
    x.OutRoadId = 6;
}

// Compares an intersection with its reloaded copy. The islands' coordinates are not compared one
// by one; they enter through GetLength.
void ExpectSame(const TIntersection& a, const TIntersection& b)
{
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.MainRoadId, b.MainRoadId);
    EXPECT_EQ(a.SecondaryRoadId, b.SecondaryRoadId);
    EXPECT_EQ(a.MainXth, b.MainXth);
    EXPECT_EQ(a.InterY, b.InterY);
    EXPECT_EQ(a.FlippedRoad2, b.FlippedRoad2);
    EXPECT_EQ(a.Calculated, b.Calculated);
    EXPECT_TRUE(a.ROdo == b.ROdo);
    EXPECT_TRUE(a.RKat == b.RKat);
    EXPECT_TRUE(a.RLea == b.RLea);
    EXPECT_TRUE(a.RSAxis == b.RSAxis);
    for (int q = 1; q <= 4; ++q) {
        const TIntersectionOptions &o = a.Options[q], &p = b.Options[q];
        EXPECT_EQ(o.QuarterType, p.QuarterType);
        EXPECT_EQ(o.CornerParams(), p.CornerParams());
        // Asks about the loaded side alone: loading makes the stored corner values the entered
        // ones, while FillCrossing changes values without doing so.
        EXPECT_EQ(p.Entered, p.CornerParams());
        EXPECT_EQ(o.Active, p.Active);
        EXPECT_EQ(o.MarkPoint.xi, p.MarkPoint.xi);
        EXPECT_EQ(o.RightTurnCorridorLength, p.RightTurnCorridorLength);
        EXPECT_EQ(o.RWWidening, p.RWWidening);
        EXPECT_EQ(o.SACWidening, p.SACWidening);
        EXPECT_EQ(o.MedianRadiusOffset, p.MedianRadiusOffset);
        EXPECT_TRUE(a.V_Connected[q] == b.V_Connected[q]);
    }
    EXPECT_EQ(a.InterAngle, b.InterAngle);
    // The loop indexes both lists with the same i, so different lengths have to end the comparison
    // here.
    ASSERT_EQ(a.IslandList.size(), b.IslandList.size());
    for (size_t i = 0; i < a.IslandList.size(); ++i) {
        const TIsland &s = *a.IslandList[i], &t = *b.IslandList[i];
        EXPECT_EQ(s.iType, t.iType);
        EXPECT_EQ(s.PatternAngle, t.PatternAngle);
        EXPECT_EQ(s.ParId, t.ParId);
        EXPECT_EQ(s.DistR, t.DistR);
        EXPECT_EQ(s.OnCut, t.OnCut);
        ASSERT_EQ(s.Count(), t.Count());
        for (int e = 0; e < s.Count(); ++e) {
            EXPECT_EQ(s.Element(e)->Kind, t.Element(e)->Kind);
            EXPECT_EQ(s.Element(e)->OnCut, t.Element(e)->OnCut);
            EXPECT_EQ(s.Element(e)->PenUp, t.Element(e)->PenUp);
        }
        EXPECT_EQ(s.GetLength(), t.GetLength());
    }
    for (int side : {0, 1})
        EXPECT_EQ(a.StagonaOptions[side], b.StagonaOptions[side]);
    EXPECT_EQ(a.IslandMaxWidth, b.IslandMaxWidth);
    EXPECT_EQ(a.MedianClip, b.MedianClip);
    EXPECT_EQ(a.TwinExists, b.TwinExists);
    EXPECT_EQ(a.SecRoadParlines, b.SecRoadParlines);
    EXPECT_EQ(a.IslandOpeningWidth, b.IslandOpeningWidth);
    EXPECT_EQ(a.ConnectedRoad, b.ConnectedRoad);
    EXPECT_EQ(a.InRoadId, b.InRoadId);
    EXPECT_EQ(a.OutRoadId, b.OutRoadId);
}

TEST(IntersectionRecord, CrossingWithIslandsMatchesGoldenBytesAndReadsBackEqual)
{
    TTempFile file;
    // Made without a plan, so that the road ids come back as they were stored.
    TIntersection a(nullptr);
    FillCrossing(a);
    const std::string bytes = WriteBlock(file.Path, [&](TRecordStream& s) { a.SaveToStream(s); });
    CheckGolden(bytes, "intersection_record.bin");
    TIntersection b(nullptr);
    ReadBlock(file.Path, [&](TRecordStream& s) { b.LoadFromStream(s); });
    ExpectSame(a, b);
    // Writing the loaded copy again must give the same bytes. This catches stored fields that
    // ExpectSame does not look at.
    TTempFile again;
    EXPECT_TRUE(WriteBlock(again.Path, [&](TRecordStream& s) { b.SaveToStream(s); }) == bytes);
}

TEST(IntersectionRecord, OlderQuarterOptionsFormFillsParameterGroups)
{
    TTempFile file;
    // A quarter-options record of the older form: the corner type itself,
    // then 13 reals and the Active byte, then the lanes as in the newer form.
    std::string q;
    PutInt(q, 3);
    // The four radii of the older form. With the nine reals after the Active byte they make up its
    // 13.
    for (double v : {15.0, 24.0, 12.0, 36.0})
        PutDouble(q, v);
    q += '\x01';
    // The 99 between the two angles 11 and 13 is a marker: no field checked below may receive it.
    for (double v : {8.0, 9.0, 11.0, 99.0, 13.0, 1.1, 1.3, 7.0, 6.0})
        PutDouble(q, v);
    // Eight bytes of 1, from which LeftTurn is read as true. The record ends here, before the
    // lanes.
    q.append(8, '\x01');
    const TIntersection fresh(nullptr);
    // A copy, so loading works on the defaults of a new quarter, and before keeps them for the
    // fields the older form lacks.
    TIntersectionOptions o = fresh.Options[1];
    const TIntersectionOptions before = o;
    WriteRaw(file.Path, Record(q));
    ReadBlock(file.Path, [&](TRecordStream& s) { EXPECT_TRUE(LoadQuarterOptions(s, o)); });
    EXPECT_EQ(o.QuarterType, 3);
    // One stored radius serves several corner types: 15 goes to the simple arc, the taper and the
    // clothoid alike, whatever type the quarter has.
    EXPECT_EQ(o.TaperRadius, 15);
    EXPECT_EQ(o.RasRadius, 15);
    EXPECT_EQ(o.ClothRadius, 15);
    EXPECT_EQ(o.AashtoRadius1, 24);
    EXPECT_EQ(o.Taper2Radius2, 12);
    EXPECT_EQ(o.RasRadius3, 36);
    EXPECT_EQ(o.ClothParam2, 9);
    EXPECT_EQ(o.RasRadiusAngle1, 11);
    EXPECT_EQ(o.RasRadiusAngle3, 13);
    EXPECT_EQ(o.Taper2Offset, 1.1);
    EXPECT_EQ(o.AashtoOffset2, 1.3);
    EXPECT_EQ(o.Taper2LT, 7);
    EXPECT_EQ(o.TaperLT2, 6);
    EXPECT_TRUE(o.Active);
    EXPECT_TRUE(o.LeftTurn);
    // The parameter groups without a place in the older form keep their defaults, so choosing such
    // a type later starts from usable values.
    EXPECT_EQ(o.Ras4Radius1, before.Ras4Radius1);
    EXPECT_EQ(o.Taper3Radius2, before.Taper3Radius2);
    EXPECT_EQ(o.Ras4TaperLength, before.Ras4TaperLength);
    EXPECT_EQ(o.Entered, o.CornerParams());
    // The lanes were missing: they keep their values.
    EXPECT_EQ(o.RightTurnDecLength, before.RightTurnDecLength);
}

TEST(IntersectionRecord, ShortDamagedAndUnknownInputKeepsCreationValues)
{
    TTempFile file;
    // Here the intersections belong to a plan, so the stored road ids are looked up on loading.
    TPlanProject p;
    TIntersection made(&p.Plan());
    FillCrossing(made);
    const std::string bytes = WriteBlock(file.Path, [&](TRecordStream& s) { made.SaveToStream(s); });
    // Every cut of the record loads without fault; the fields it lacks keep
    // the values of a new intersection.
    for (size_t cut = 0; cut < bytes.size(); cut += 29) {
        // The first 4 bytes are the old length; Record puts the shortened one in front. The record
        // is thus consistent but ends early, and the step of 29 lets the cuts fall inside fields
        // as well as between them.
        std::string shortRec = bytes.substr(4, cut);
        WriteRaw(file.Path, Record(shortRec));
        TIntersection b(&p.Plan());
        ReadBlock(file.Path, [&](TRecordStream& s) { b.LoadFromStream(s); });
        // True for the cut of 0 alone, where the record is empty and the options cannot have been
        // reached.
        if (cut < 8) {
            EXPECT_EQ(b.Options[2].QuarterType, IntersectionDefaults().QuarterType);
        }
        EXPECT_EQ(b.MainRoadId, -1);  // no road 3 in this plan
    }
    // A NaN station reads as undefined; an island element of unknown kind
    // is skipped and the next one still read.
    std::string island;
    PutInt(island, 3);   // elements
    PutInt(island, 9);   // unknown kind, no record
    PutInt(island, 3);
    {
        std::string pt;
        // The coordinates of the point: x is an ordinary 1, y is infinite and has to come back as
        // Undefined.
        PutDouble(pt, 1);
        PutDouble(pt, std::numeric_limits<double>::infinity());
        pt += "\x01\x00";
        island += Record(pt);
    }
    // The third element is of another unknown kind with nothing behind it, so one point is all
    // that remains of the three.
    PutInt(island, 7);
    std::string list;
    // An island list is a count followed by one record per island, the whole inside a record of
    // its own.
    PutInt(list, 1);
    list += Record(island);
    TIntersection c(&p.Plan());
    WriteRaw(file.Path, Record(list));
    ReadBlock(file.Path, [&](TRecordStream& s) {
        // The loader asks the caller for each new island, so the islands are made in the
        // intersection that is to own them.
        EXPECT_TRUE(LoadIslandList(s, [&]() -> TIsland& { return c.NewIsland(0); }));
    });
    ASSERT_EQ(c.IslandList.size(), 1u);
    ASSERT_EQ(c.IslandList[0]->Count(), 1);
    // The unchecked cast is right because kind 3 in the stored bytes stands for a point.
    const auto* pt = static_cast<const TIslandPoint*>(c.IslandList[0]->Element(0));
    EXPECT_EQ(pt->P.xi, 1);
    EXPECT_EQ(pt->P.yi, Undefined);
    EXPECT_TRUE(pt->OnCut);
    // A count far beyond the bytes costs nothing.
    std::string huge;
    // The largest 32-bit count with no data after it: the loader must stop at the end of the
    // record and not allocate by the count.
    PutInt(huge, 0x7fffffff);
    WriteRaw(file.Path, Record(huge));
    TIntersection d(&p.Plan());
    ReadBlock(file.Path, [&](TRecordStream& s) { LoadIslandList(s, [&]() -> TIsland& { return d.NewIsland(0); }); });
    EXPECT_TRUE(d.IslandList.empty());
}

// ---- the plan block ----

TEST(IntersectionRecord, PlanStoresItsIntersectionsAndTheirWideningsFindThem)
{
    TTempFile file;
    TPlanProject a;
    TRoad* main = a.Road(0, 0, 600, 0);
    TRoad* sec = a.Road(300, -200, 300, 200);
    TIntersection* x = a.Plan().NewInterSection(false);
    x->MainRoadId = main->RoadSetID;
    x->SecondaryRoadId = sec->RoadSetID;
    x->MainXth = 300;
    x->NewIsland(9).AddPoint({1, 2});
    // The second intersection is the one given a widening below, so a reference that fell back to
    // index 0 would be noticed.
    TIntersection* y = a.Plan().NewInterSection(true);
    y->MainRoadId = main->RoadSetID;
    y->SecondaryRoadId = sec->RoadSetID;
    y->ConnectedRoad = true;
    // CreatedBy is a pointer in memory. It has to be stored in a form that finds the matching
    // intersection among those of the loading plan.
    main->NewDiaplat(51, 100, 1, 30, 0, 0, 2, nullptr)->CreatedBy = y;
    std::string saved;
    {
        // Saved and closed in a scope of its own, so that the second project reads a complete
        // file.
        auto container = TKesFile::Rewrite(file.Path);
        a.Plan().Save(*container);
        container->Close();
    }
    TPlanProject b;
    {
        auto container = TKesFile::CreateRead(file.Path);
        b.Plan().Load(*container);
        EXPECT_FALSE(container->Corrupt());
    }
    // The accesses by index below need both intersections to be there.
    ASSERT_EQ(b.Plan().InterSectionList.size(), 2u);
    TIntersection* by = b.Plan().iIntersection(1);
    EXPECT_TRUE(by->ConnectedRoad);
    EXPECT_EQ(by->Name, y->Name);
    EXPECT_EQ(b.Plan().iIntersection(0)->IslandList.size(), 1u);
    // The pointer has to lead to the intersection loaded into b, not merely to one with equal
    // contents.
    EXPECT_EQ(b.Plan().Road(0)->iDiaplat(0)->CreatedBy, by);
}

TEST(WideningChain, StoredCycleIsCutSoThatSettersEnd)
{
    TPlanProject p;
    TRoad* road = p.Road(0, 0, 600, 0);
    TDiaplat* a = road->NewDiaplat(51, 100, 1, 30, 0, 0, 2, nullptr);
    TDiaplat* b = road->NewDiaplat(101, 100, 1, 30, 0, 0, 2, nullptr);
    TDiaplat* c = road->NewDiaplat(245, 300, 1, 30, 0, 0, 2, nullptr);
    // The Stored fields are list indices as read from a file. Here a names b and b names a, as
    // slave and as master, which would make a ring.
    a->StoredSlave = b->Index();
    b->StoredSlave = a->Index();
    b->StoredMaster = a->Index();
    a->StoredMaster = b->Index();
    c->StoredSlave = 99;  // outside the list
    // A widening that names itself as master is a ring of one.
    c->StoredMaster = c->Index();
    // Turns indices into pointers: the first link from a to b is kept, the one that would close
    // the ring is dropped, and an index outside the list or to itself becomes null.
    road->LinkDiaplats();
    EXPECT_EQ(a->Slave, b);
    EXPECT_EQ(b->Slave, nullptr);
    EXPECT_EQ(a->Master, nullptr);
    EXPECT_EQ(b->Master, a);
    EXPECT_EQ(c->Slave, nullptr);
    EXPECT_EQ(c->Master, nullptr);
    // A width set on a is passed on to its slave. With the ring left in place this would go round
    // without end.
    a->SetWidth(2.5);
    EXPECT_EQ(b->Width(), 2.5);
}

}  // namespace

// ---- tangent points of an at-grade corner ----

namespace {

// Two straight roads crossing at right angles at (150, 0), where both have station 150. Main
// starts at x = 0 and Sec at y = -150.
struct TRightAngle {
    TPlanProject P;
    TRoad* Main = P.Road(0, 0, 300, 0);
    TRoad* Sec = P.Road(150, -150, 150, 150);
    TIntersection* X = P.Plan().NewInterSection(false);
    TRightAngle()
    {
        X->MainRoadId = Main->RoadSetID;
        X->SecondaryRoadId = Sec->RoadSetID;
        X->MainXth = 150;
        X->SecXth = 150;
    }
    // The crossing of the pavement edges of quarter q.
    TRealPoint Cross(int q) const
    {
        // The widths are taken at station 150, the crossing on both roads. Their signs depend on
        // the side, so the formula uses the absolute values and sets the side itself.
        const double wm = X->QuarterLine(true, q, 51)->GetWidthAtXth(150);
        const double ws = X->QuarterLine(false, q, 51)->GetWidthAtXth(150);
        // Quarter 1 lies before the crossing and left of the main road: (150 - ws, wm). A flipped
        // secondary road changes the sign of the x offset and leaves y alone.
        TRealPoint c{150 + std::abs(ws) * (q == 1 || q == 2 ? -1 : 1) * (X->FlippedRoad2 ? -1 : 1),
                     std::abs(wm) * (q == 1 || q == 3 ? 1 : -1)};
        return c;
    }
};

}  // namespace

TEST(IntersectionFit, RightAngleOneArcPlacesTangentPointsRadiusFromTheCrossing)
{
    TRightAngle r;
    ASSERT_NE(r.X->QuarterLine(true, 1, 51), nullptr);
    ASSERT_NE(r.X->QuarterLine(false, 1, 245), nullptr);  // falls back to the pavement edge
    for (int q = 1; q <= 4; ++q) {
        // A copy: the fit gets its values through this argument, and the quarter's own options
        // stay as they are.
        TIntersectionOptions o = r.X->Options[q];
        o.QuarterType = RasSimple;
        o.RasRadius = 10;
        TQuarterRec rec;
        rec.Cross[q] = r.Cross(q);
        // V goes in as the first guess for the vertex and comes out corrected; here the guess is
        // already right.
        TRealPoint V = rec.Cross[q], M, S;
        ASSERT_TRUE(r.X->CalcQuarterLengthPoints(q, 51, o, V, M, S)) << q;
        EXPECT_NEAR(std::hypot(V.xi - rec.Cross[q].xi, V.yi - rec.Cross[q].yi), 0, 1e-9) << q;
        // For one arc the tangent length is R * tan(delta / 2), so 10 * tan(45) = 10 at a right
        // angle, on both roads.
        EXPECT_NEAR(std::hypot(M.xi - V.xi, M.yi - V.yi), 10, 1e-9) << q;
        EXPECT_NEAR(std::hypot(S.xi - V.xi, S.yi - V.yi), 10, 1e-9) << q;
        // M on the main road's edge before or after the crossing as the
        // quarter lies, S on the secondary road's.
        EXPECT_NEAR(M.yi, rec.Cross[q].yi, 1e-9) << q;
        EXPECT_NEAR(M.xi, rec.Cross[q].xi + (q <= 2 ? -10 : 10), 1e-9) << q;
        EXPECT_NEAR(S.xi, rec.Cross[q].xi, 1e-9) << q;
        // With straight edges the tangents do not change along the road, so the first pass already
        // settles.
        EXPECT_EQ(r.X->RefineQuarterLengthPoints(q, 51, o, V, M, S), 1) << q;
        EXPECT_TRUE(r.X->FitQuarterCorner(q, 51, rec, o));
        EXPECT_NEAR(rec.Kor[q].xi, rec.Cross[q].xi, 1e-9);
        EXPECT_TRUE(r.X->Options[q].Active);
    }
    EXPECT_TRUE(r.X->MessageList.empty());
}

TEST(IntersectionFit, CurvedRoadFitConvergesWithinItsPasses)
{
    TPlanProject p;
    TRoad* main = p.Road(0, 0, 300, 0);
    TRoad* sec = p.Plan().NewRoad(true);
    // The secondary road bends at (160, 0), close to the crossing, so the direction of its edge
    // depends on where the tangent point falls. That is what makes more than one pass necessary.
    for (auto [x, y] : {std::pair{100.0, -150.0}, std::pair{160.0, 0.0}, std::pair{150.0, 150.0}}) {
        TRoadPI* pi = sec->NewPI();
        pi->X = x;
        pi->Y = y;
    }
    sec->Calculate();
    TIntersection* x = p.Plan().NewInterSection(false);
    x->MainRoadId = main->RoadSetID;
    x->SecondaryRoadId = sec->RoadSetID;
    TIntersectionOptions o = x->Options[3];
    o.QuarterType = Ras3;
    // A rough guess near the crossing of the edges; the refinement has to move it.
    TRealPoint V{165, 4}, M, S;
    ASSERT_TRUE(x->CalcQuarterLengthPoints(3, 51, o, V, M, S));
    const int passes = x->RefineQuarterLengthPoints(3, 51, o, V, M, S);
    EXPECT_GE(passes, 1);
    EXPECT_LT(passes, 32);
    // The deflection is what is left of 180 degrees after the angle at V between the two tangent
    // points: 90 between the bearings gives 90.
    const double delta = 180 - AngleDifference(PointBearing(V, M), PointBearing(V, S));
    // The test of the result is that it agrees with itself: the distances from V equal the tangent
    // lengths that belong to the deflection at V. Three arcs may differ between the two ends,
    // hence both checks.
    EXPECT_NEAR(std::hypot(M.xi - V.xi, M.yi - V.yi), o.CornerTangentLength(delta, true), 1e-5);
    EXPECT_NEAR(std::hypot(S.xi - V.xi, S.yi - V.yi), o.CornerTangentLength(delta, false), 1e-5);
}

TEST(IntersectionFit, CornerPastTheRoadEndOrWithoutDeflectionDropsTheQuarter)
{
    TRightAngle r;
    TIntersectionOptions o = r.X->Options[4];
    o.QuarterType = RasSimple;
    o.RasRadius = 400;  // the tangent point would lie beyond the main road's end
    TQuarterRec rec;
    rec.Cross[4] = r.Cross(4);
    // A corner that does not fit switches its quarter off and leaves one message of kind 3 that
    // names the quarter, so the rest of the intersection can go on.
    EXPECT_FALSE(r.X->FitQuarterCorner(4, 51, rec, o));
    EXPECT_FALSE(r.X->Options[4].Active);
    ASSERT_EQ(r.X->MessageList.size(), 1u);
    EXPECT_EQ(r.X->MessageList[0].Kind, 3);
    EXPECT_NE(r.X->MessageList[0].Text.find("4."), std::string::npos);
    // Even for a dropped quarter the record must hold numbers, since later steps may still read
    // it.
    EXPECT_TRUE(std::isfinite(rec.Main[4].xi));

    // Two roads that run on together: no deflection for a four-arc corner.
    TPlanProject p;
    TRoad* a = p.Road(0, 0, 300, 0);
    // Runs 1 mm beside the first road in the same direction, so the deflection is 0.
    TRoad* b = p.Road(0, 0.001, 300, 0.001);
    TIntersection* x = p.Plan().NewInterSection(false);
    x->MainRoadId = a->RoadSetID;
    x->SecondaryRoadId = b->RoadSetID;
    TIntersectionOptions f = x->Options[1];
    f.QuarterType = Ras4;
    TQuarterRec q;
    q.Cross[1] = {150, 3};
    EXPECT_FALSE(x->FitQuarterCorner(1, 51, q, f));
    EXPECT_FALSE(x->Options[1].Active);
    EXPECT_FALSE(std::isnan(q.Kor[1].xi));

    // Parallel roads: the tangents never meet, so no vertex, and the quarter
    // is dropped instead of keeping an undefined one.
    TRoad* c = p.Road(0, 20, 300, 20);
    x->SecondaryRoadId = c->RoadSetID;
    // The fit clears this flag when it fails, so it is set here for the check below to mean
    // something.
    x->Options[2].Active = true;
    TIntersectionOptions g = x->Options[2];
    g.QuarterType = RasSimple;
    g.RasRadius = 10;
    q.Cross[2] = {150, 10};
    TRealPoint V = q.Cross[2], M, S;
    EXPECT_FALSE(x->CalcQuarterLengthPoints(2, 51, g, V, M, S));
    EXPECT_FALSE(x->FitQuarterCorner(2, 51, q, g));
    EXPECT_FALSE(x->Options[2].Active);
    // The failing fit must not hand on the undefined vertex of the step before it.
    EXPECT_NE(q.Kor[2].xi, Undefined);
}

TEST(CornerTangentAtGrade, TaperWithoutRatioAndFourArcsAsThree)
{
    TIntersectionOptions o = TIntersection(nullptr).Options[1];
    o.QuarterType = Taper;
    // A taper value this small is treated as no taper, which leaves the arc with its two offsets.
    o.TaperLT1 = 0.1;
    o.TaperOffset1 = 1.2;
    o.TaperOffset2 = 0.4;
    const double t = std::tan(35 * std::numbers::pi / 180);
    // With half the deflection, 35 degrees, in the tangent: (R + 1.2) * tan 35 - (1.2 - 0.4) / sin
    // 70. The first offset belongs to the main-road end, which true asks for.
    EXPECT_NEAR(o.CornerTangentLength(70, true),
                (o.TaperRadius + 1.2) * t - (1.2 - 0.4) / std::sin(70 * std::numbers::pi / 180), 1e-12);
    o.QuarterType = RasSimple;
    o.RasRadius = 12;
    EXPECT_NEAR(o.CornerTangentLength(90, true), 12, 1e-12);
    o.QuarterType = Ras4;
    // A last angle of 0 makes the fourth arc vanish. The length must equal that of the same corner
    // with neither fourth radius nor taper, so those two may not leave a trace.
    o.Ras4RadiusAngle4 = 0;
    TIntersectionOptions p = o;
    p.Ras4Radius4 = 0;
    p.Ras4TaperLength = 0;
    EXPECT_NEAR(o.CornerTangentLength(80, false), p.CornerTangentLength(80, false), 1e-12);
    // No deflection means no corner, and at 180 degrees the tangent of the half angle has no
    // finite value; both give Undefined.
    EXPECT_EQ(o.CornerTangentLength(0, true), Undefined);
    o.QuarterType = Taper3;
    EXPECT_EQ(o.CornerTangentLength(180, false), Undefined);
}

// ---- the line pass ----

TEST(IntersectionLinePass, RadiiOfTheLinesFollowTheWidthsBetweenThem)
{
    TPlanProject p;
    TIntersection x(&p.Plan());
    TIntersectionOptions& o = x.Options[2];
    o.QuarterType = RasSimple;
    o.RasRadius = 10;
    o.DeckWidthMain = 1;
    o.DeckWidthSec = 2;
    o.ShoulderWidthMain = 0.5;
    o.ShoulderWidthSec = 1.5;
    TQuarterRec r;
    x.QuarterLineOptions(2, 51, r);
    EXPECT_EQ(r.R[2], 10);
    EXPECT_EQ(x.QuarterLineOptions(2, 101, r).RasRadius, 8.5);
    EXPECT_EQ(r.R[2], 8.5);
    x.QuarterLineOptions(2, 245, r);
    EXPECT_EQ(r.R[2], 11);
    // Now (1 + 30) / 2 = 15.5 would make the radius -5.5, and it is held at 0.
    o.DeckWidthSec = 30;
    x.QuarterLineOptions(2, 101, r);
    EXPECT_EQ(r.R[2], 0);
    // Without the right turn every line has a 2 m arc.
    o.RightTurn = false;
    o.QuarterType = Ras3;
    for (int code : {51, 101, 245}) {
        // The changed type is in the returned options; the quarter's own stay with three arcs.
        const TIntersectionOptions w = x.QuarterLineOptions(2, code, r);
        EXPECT_EQ(w.QuarterType, RasSimple);
        EXPECT_EQ(r.R[2], 2) << code;
    }
    // Three radii in quarter 1 (normal order): the entered first radius goes
    // to the secondary-road end and keeps the main-road correction.
    TIntersectionOptions& t = x.Options[1];
    t.QuarterType = Ras3;
    t.RasRadius1 = 24;
    t.RasRadius2 = 12;
    t.RasRadius3 = 36;
    t.RasRadiusAngle1 = 10;
    t.RasRadiusAngle3 = 20;
    t.DeckWidthMain = 1;
    t.DeckWidthSec = 3;
    const TIntersectionOptions w = x.QuarterLineOptions(1, 101, r);
    // The entered 36 goes to R1 with the secondary width, 36 - 3 = 33, and 24 to R3 with the main
    // one, 24 - 1 = 23. The middle radius takes the mean, 12 - 2 = 10. The angles change ends with
    // their radii.
    EXPECT_EQ(r.R1[1], 33);
    EXPECT_EQ(r.R2[1], 10);
    EXPECT_EQ(r.R3[1], 23);
    EXPECT_EQ(w.RasRadiusAngle1, 20);
    // Quarter 3 keeps the entered order.
    x.Options[3] = t;
    x.QuarterLineOptions(3, 101, r);
    EXPECT_EQ(r.R1[3], 23);
    EXPECT_EQ(r.R3[3], 33);
}

TEST(IntersectionLinePass, ZeroLastAngleOfFourArcsDropsTheFourthRadiusWithAWarning)
{
    TPlanProject p;
    TIntersection x(&p.Plan());
    x.Options[2].QuarterType = Ras4;
    x.Options[2].Ras4RadiusAngle4 = 0;
    TQuarterRec r;
    x.QuarterLineOptions(2, 101, r);
    EXPECT_EQ(r.R4[2], 0);
    EXPECT_TRUE(x.MessageList.empty());
    x.QuarterLineOptions(2, 51, r);
    EXPECT_EQ(r.TapLength[2], 0);
    ASSERT_EQ(x.MessageList.size(), 1u);
    EXPECT_EQ(x.MessageList[0].Kind, 3);
}

TEST(IntersectionLinePass, DeckLineCornersFitAtTheirCorrectedRadius)
{
    TRightAngle r;
    TQuarterRec rec;
    for (int q = 1; q <= 4; ++q) {
        r.X->Options[q].QuarterType = RasSimple;
        r.X->Options[q].RasRadius = 10;
        r.X->Options[q].DeckWidthMain = 1;
        r.X->Options[q].DeckWidthSec = 2;
        // The starting points are the crossings of the pavement edges, although the deck line is
        // fitted below; the fit has to find the deck's own vertex from there.
        rec.Cross[q] = r.Cross(q);
    }
    r.X->Options[3].Active = false;
    r.X->SetQuarterLineParams(101, rec);
    for (int q : {1, 2, 4}) {
        // 10 - (1 + 2) / 2, the mean of the two deck widths taken off.
        EXPECT_EQ(rec.R[q], 8.5);
        // The vertex starts at the pavement edges' crossing and moves to the
        // deck edges' one: the fit's own tolerance.
        EXPECT_NEAR(std::hypot(rec.Main[q].xi - rec.Kor[q].xi, rec.Main[q].yi - rec.Kor[q].yi), 8.5, 1e-5) << q;
    }
    EXPECT_EQ(rec.R[3], 0);  // not active: untouched
}

TEST(IntersectionLinePass, ReducedValuesStepDownToWholeNumbers)
{
    // The pairs fit nine tenths rounded down: 5 gives 4.5 and so 4, 0.4 gives 0. The value 1 is
    // kept, so repeated steps come to rest there or at 0.
    const std::pair<double, double> cases[] = {{30, 27}, {10, 9}, {5, 4}, {2.5, 2}, {0.4, 0}, {1, 1}, {0, 0}};
    for (auto [x, y] : cases)
        EXPECT_EQ(TIntersection::ReduceCornerValue(x), y) << x;
}

TEST(IntersectionLinePass, AccessCornerShapeRejectsShortMiddlesAndSharpAngles)
{
    TPlanProject p;
    TIntersection x(&p.Plan());
    x.Options[1].QuarterType = Cloth;
    TQuarterRec r;
    // Sets the four points in their order along the corner: two from the main road, then the two
    // of the secondary road from the inside out.
    const auto shape = [&](TRealPoint a, TRealPoint b, TRealPoint c, TRealPoint d) {
        r.MainOrig[1] = a;
        r.Main2Orig[1] = b;
        r.Sec2[1] = c;
        r.Sec[1] = d;
    };
    // A gentle corner: chords 10, 10, 10 turning 30 degrees twice.
    const double c30 = std::cos(std::numbers::pi / 6), s30 = std::sin(std::numbers::pi / 6);
    // The chords point at 0, 30 and 60 degrees, so the corner turns by 30 twice.
    shape({0, 0}, {10, 0}, {10 + 10 * c30, 10 * s30}, {10 + 10 * c30 + 10 * s30, 10 * s30 + 10 * c30});
    EXPECT_TRUE(x.CheckAccessCornerShape(51, 1, r));
    // The middle chord a fifth of the outer one or less: only the pavement line.
    shape({0, 0}, {30, 0}, {30 + 5 * c30, 5 * s30}, {30 + 5 * c30 + 5 * s30, 5 * s30 + 5 * c30});
    // The chords are 30, 5 and 5 long, and a fifth of 30 is 6, more than the middle one.
    EXPECT_FALSE(x.CheckAccessCornerShape(51, 1, r));
    EXPECT_TRUE(x.CheckAccessCornerShape(101, 1, r));
    // Outer chords over 5 m with a middle under 2 m.
    shape({0, 0}, {3, 0}, {3 + 1.5 * c30, 1.5 * s30}, {3 + 1.5 * c30 + 3 * s30, 1.5 * s30 + 3 * c30});
    // The outer chords are 3 each, 6 together, and the middle one is 1.5. At half an outer chord
    // it passes the rule of a fifth, so it is this second rule that rejects it.
    EXPECT_FALSE(x.CheckAccessCornerShape(51, 1, r));
    // A sharp inner angle fails on every line; repeated points count once.
    shape({0, 0}, {10, 0}, {0, 1}, {0, 1});
    // At (10, 0) the line turns almost straight back, leaving an angle of about 6 degrees. The
    // last two points are equal and count as one, so no chord of length 0 enters the check.
    EXPECT_FALSE(x.CheckAccessCornerShape(101, 1, r));
    // The sharp points of the last case are still in the record, and yet these types pass: the
    // shape is not checked for them.
    for (int type : {RasSimple, Taper, Ras4, Taper3}) {
        x.Options[1].QuarterType = type;
        EXPECT_TRUE(x.CheckAccessCornerShape(51, 1, r)) << type;
    }
}

TEST(IntersectionLinePass, AccessReductionsByTypeAndTheirWarnings)
{
    TPlanProject p;
    TIntersection x(&p.Plan());
    TIntersectionOptions& o = x.Options[2];
    o.QuarterType = Cloth;
    o.ClothRadius = 30;
    o.ClothParam1 = 10;
    o.ClothParam2 = 20;
    // Fixes 30, 10 and 20 as the entered values; the report later compares with these and not with
    // the step before.
    o.KeepEntered();
    // The first, milder step: it takes 20 to 18 and leaves both the 10 and the radius as they are.
    x.ReduceAccessCornerLengths(2);
    EXPECT_EQ(o.ClothParam1, 10);
    EXPECT_EQ(o.ClothParam2, 18);
    // The stronger step works on what the first one left: 30 to 27, 10 to 9 and 18 to 16.
    x.ReduceAccessCornerRadii(2);
    EXPECT_EQ(o.ClothParam1, 9);
    EXPECT_EQ(o.ClothRadius, 27);
    EXPECT_EQ(o.ClothParam2, 16);
    // One message for each of the two parameters, with the entered and the final value. The
    // intermediate 18 does not appear.
    x.ReportAccessCornerChanges(101, 2);
    ASSERT_EQ(x.MessageList.size(), 2u);
    EXPECT_EQ(x.MessageList[0].Kind, 3);
    EXPECT_NE(x.MessageList[0].Text.find("10.00"), std::string::npos) << x.MessageList[0].Text;
    EXPECT_NE(x.MessageList[0].Text.find("9.00"), std::string::npos) << x.MessageList[0].Text;
    EXPECT_NE(x.MessageList[1].Text.find("16.00"), std::string::npos) << x.MessageList[1].Text;

    // Types 6 and 7 have nothing to reduce; a value at its entered size
    // gives no warning.
    for (int type : {Ras4, Taper3}) {
        o.QuarterType = type;
        o.KeepEntered();
        const TCornerParams before = o.CornerParams();
        x.ReduceAccessCornerLengths(2);
        // Both steps are run, because a type with nothing to reduce has to come through either of
        // them unchanged.
        x.ReduceAccessCornerRadii(2);
        EXPECT_EQ(o.CornerParams(), before);
    }
    // Clears the messages of the clothoid part, so the count below is the taper's own.
    x.MessageList.clear();
    o.QuarterType = Taper;
    o.TaperLT1 = 10;
    o.TaperLT2 = 5;
    o.KeepEntered();
    x.ReduceAccessCornerLengths(2);
    EXPECT_EQ(o.TaperLT1, 9);
    EXPECT_EQ(o.TaperLT2, 4);
    x.ReportAccessCornerChanges(51, 2);
    EXPECT_EQ(x.MessageList.size(), 1u);  // only the first straight is reported
}

// ---- crossing points and the at-grade pass ----

TEST(IntersectionCrossings, PavementCrossingsDecideTheQuartersThatTakePart)
{
    TRightAngle r;
    TQuarterRec rec;
    // Does two things: it fills rec.Cross and sets Active for the quarters by whether their edges
    // meet. The pass below needs both.
    ASSERT_TRUE(r.X->CalcRoadLineSect(51, rec));
    for (int q = 1; q <= 4; ++q) {
        EXPECT_TRUE(r.X->Options[q].Active) << q;
        EXPECT_NEAR(rec.Cross[q].xi, r.Cross(q).xi, 1e-6) << q;
        EXPECT_NEAR(rec.Cross[q].yi, r.Cross(q).yi, 1e-6) << q;
    }
    // Then the pass places every corner on its pavement line.
    for (int q = 1; q <= 4; ++q) {
        r.X->Options[q].QuarterType = RasSimple;
        r.X->Options[q].RasRadius = 12;
    }
    // Starts from the crossings found above, so the two calls belong in this order with the same
    // record.
    r.X->SetQuarterLineParams(51, rec);
    for (int q = 1; q <= 4; ++q)
        EXPECT_NEAR(std::hypot(rec.Sec[q].xi - rec.Kor[q].xi, rec.Sec[q].yi - rec.Kor[q].yi), 12, 1e-6) << q;
}

TEST(IntersectionCrossings, FewerThanTwoCrossingsFailAndTwoGoOn)
{
    // A secondary road that ends short of the main road's far edge: its two
    // quarters beyond the main road find no crossing.
    TPlanProject p;
    TRoad* main = p.Road(0, 0, 300, 0);
    // Ends 1 m from the main axis, so inside the main road: it meets the near edge, in quarters 1
    // and 3, and does not reach the far one.
    TRoad* sec = p.Road(150, 150, 150, 1);
    TIntersection* x = p.Plan().NewInterSection(false);
    x->MainRoadId = main->RoadSetID;
    x->SecondaryRoadId = sec->RoadSetID;
    // The road is 149 m long, so this is the station of its end.
    x->SecXth = 149;
    TQuarterRec rec;
    const bool ok = x->CalcRoadLineSect(51, rec);
    int found = 0;
    for (int q = 1; q <= 4; ++q)
        found += x->Options[q].Active ? 1 : 0;
    EXPECT_TRUE(ok);
    EXPECT_EQ(found, 2);
    EXPECT_TRUE(x->Options[1].Active);
    EXPECT_TRUE(x->Options[3].Active);
    // The other lines do not switch quarters off.
    for (int q = 1; q <= 4; ++q)
        x->Options[q].Active = true;
    EXPECT_TRUE(x->CalcRoadLineSect(101, rec));
    for (int q = 1; q <= 4; ++q)
        EXPECT_TRUE(x->Options[q].Active);

    // A secondary road far from the main road: no crossing at all.
    TRoad* away = p.Road(1000, 1000, 1000, 1200);
    x->SecondaryRoadId = away->RoadSetID;
    // With no crossing found the call fails and also leaves all four quarters switched off.
    EXPECT_FALSE(x->CalcRoadLineSect(51, rec));
    for (int q = 1; q <= 4; ++q)
        EXPECT_FALSE(x->Options[q].Active);
}

TEST(IntersectionCrossings, AccessCornerQuarterMeetsTheMainRoadsOtherLine)
{
    TAccess a;
    a.Sec->Options.UniDirectional = true;
    a.Sec->Options.SameDirection = true;
    // One-way with its direction, the secondary road has its corners in quarters 3 and 4, so
    // quarters 1 and 3 show an ordinary and a corner quarter side by side.
    ASSERT_TRUE(a.X->ConnectedAndCorner(3));
    ASSERT_FALSE(a.X->ConnectedAndCorner(1));
    TQuarterRec rec;
    const double wm = std::abs(a.Main->ParLineByID(51)->GetWidthAtXth(150));
    // Measured at station 0, since the secondary road starts at the crossing.
    const double ws = std::abs(a.Sec->ParLineByID(51)->GetWidthAtXth(0));
    ASSERT_TRUE(a.X->CalcQuarterCross(1, 51, rec));
    EXPECT_NEAR(rec.Cross[1].xi, 150 - ws, 1e-6);
    EXPECT_NEAR(rec.Cross[1].yi, wm, 1e-6);
    // Quarter 3 carries the corner: its crossing is level with the start of
    // the secondary road's edge, on the main road's right edge.
    ASSERT_TRUE(a.X->CalcQuarterCross(3, 51, rec));
    EXPECT_NEAR(rec.Cross[3].xi, 150 + ws, 1e-6);
    // The sign is what differs from an ordinary quarter 3, which would lie on the left edge at
    // +wm.
    EXPECT_NEAR(rec.Cross[3].yi, -wm, 1e-6);
}

// ---- handles ----

TEST(IntersectionHandles, TJunctionMovesTheMissingLegsHandlesAndLoadingRebuildsThem)
{
    TRightAngle r;
    TIntersection& x = *r.X;
    // Works from the roads and from the Active flags, so it has to be called again after either
    // changes; the second call below does so.
    x.CalculateHandles();
    // A full crossing: 5 m and 3 m from the crossing along both axes.
    EXPECT_NEAR(std::hypot(x.P21.xi - 145, x.P21.yi), 0, 1e-9);
    EXPECT_NEAR(std::hypot(x.P34.xi - 155, x.P34.yi), 0, 1e-9);
    EXPECT_NEAR(std::hypot(x.P13T.xi - 150, std::abs(x.P13T.yi) - 3), 0, 1e-9);
    EXPECT_NEAR(std::hypot(x.P42.xi - 150, std::abs(x.P42.yi) - 5), 0, 1e-9);
    EXPECT_LT(x.P13.yi * x.P42.yi, 0);  // on either side of the main road

    // The secondary road only on one side: the other side's handle lies
    // midway between the main-road ones, which moved 2 m away from P13.
    x.Options[2].Active = x.Options[4].Active = false;
    x.CalculateHandles();
    // Both handles used to be 5 m from the crossing on axes at right angles, so hypot(5, 5) = 7.07
    // apart; the move away adds 2.
    const double d21 = std::hypot(x.P21.xi - x.P13.xi, x.P21.yi - x.P13.yi);
    EXPECT_NEAR(d21, std::hypot(5.0, 5.0) + 2, 1e-9);
    EXPECT_NEAR(x.P42.xi, (x.P21.xi + x.P34.xi) / 2, 1e-12);
    EXPECT_NEAR(x.P42.yi, (x.P21.yi + x.P34.yi) / 2, 1e-12);

    // Nothing without calculated roads.
    TIntersection lone(nullptr);
    // Without a plan there are no roads to look up. The call has to return quietly and leave the
    // points at the origin.
    lone.CalculateHandles();
    EXPECT_EQ(lone.P13.xi, 0);

    // A loaded intersection has its handles again.
    TTempFile file;
    WriteBlock(file.Path, [&](TRecordStream& s) { x.SaveToStream(s); });
    // Made in the same plan, so the stored road ids find their roads and the handles can be worked
    // out.
    TIntersection* y = r.P.Plan().NewInterSection(false);
    // Shows that the handles are still unset, so equal values after loading come from the loading.
    ASSERT_EQ(y->P42, (TRealPoint{}));
    ReadBlock(file.Path, [&](TRecordStream& s) { y->LoadFromStream(s); });
    // Compares pointers to members pairwise. The quarters switched off above are stored too, so
    // the loaded copy has to arrive at the T-junction positions, not at those of a full crossing.
    for (auto [a, b] : {std::pair{&y->P13, &x.P13}, {&y->P34, &x.P34}, {&y->P42, &x.P42}, {&y->P21, &x.P21},
                        {&y->P13T, &x.P13T}, {&y->P34T, &x.P34T}, {&y->P42T, &x.P42T}, {&y->P21T, &x.P21T}}) {
        EXPECT_NEAR(a->xi, b->xi, 1e-9);
        EXPECT_NEAR(a->yi, b->yi, 1e-9);
    }
}
