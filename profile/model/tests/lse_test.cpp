// The profile object: descriptors and build stamps, the numbering and
// styles of new lines, work modes, the undo client, repairs, the road set's
// diagrams through a stand-in, the plan road's build stamp and the drawing
// breaks.
#include "profile/model/lse.h"
#include "profile/model/lse_mass_haul_items.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/masshaul/mass_haul_sections.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/shared_tools.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "graphics/drawing.h"
#include "road/road.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace vialtro;

namespace {

// The road set's diagrams as plain point lists; the cross slopes give a
// constant gradient and value.
class TDiagramsStandIn : public ILseDiagrams {
public:
    struct TPoint {
        double x, y, r;
    };
    // A diagram exists once its code has an entry, even with no points. Both ResetDiagram and
    // AddDiagramPoint create that entry, while filling Slopes does not.
    bool HasDiagram(int code) const override { return Diagrams.count(code) != 0; }
    void ResetDiagram(int code, const std::string& name) override
    {
        Diagrams[code].clear();
        Names[code] = name;
    }
    void AddDiagramPoint(int code, double x, double y, double r) override { Diagrams[code].push_back({x, y, r}); }
    // The position is ignored, so the gradient is the same along the whole road. For a code
    // missing from Slopes the result is -1 and slope keeps the caller's value.
    int PolySlopeAt(int code, double, double& slope) const override
    {
        auto it = Slopes.find(code);
        if (it == Slopes.end())
            return -1;
        slope = it->second;
        return 1;
    }
    // Reads the same table as PolySlopeAt, so one number serves as both gradient and value. A
    // missing code is reported by -98765 in place of a status.
    double ValueAt(int code, double) const override
    {
        auto it = Slopes.find(code);
        return it == Slopes.end() ? -98765 : it->second;
    }
    std::map<int, std::vector<TPoint>> Diagrams;
    std::map<int, std::string> Names;
    std::map<int, double> Slopes;
};

// The plan network of one road.
class TPlanStandIn : public TPlanNetworkModel {
public:
    void Load(TKesFile&) override {}
    void Save(TKesFile&) override {}
    TCloneable* RoadByRoadSetId(int32_t id) const override { return id == Road->RoadSetID ? Road.get() : nullptr; }
    std::vector<int32_t> RoadSetIds() const override { return {Road->RoadSetID}; }
    std::optional<TBuildInfo> RoadBuildInfo(int32_t) const override { return Road->BuildInfo; }
    bool DeletingRoad(TCloneable&, bool) override { return false; }
    // Empty braces make an optional without a value here, not an optional holding an empty list.
    std::optional<std::vector<TSectionStation>> RoadSectionStations(int32_t) const override { return {}; }
    std::unique_ptr<TRoad> Road = std::make_unique<TRoad>();
};

// Makes a new ground line and appends n stations 10 apart, with one valid height for each, so
// stations and points stay paired by index. Station 3, for example, is at 30 with height 103.
void AddStations(TLse& lse, int n)
{
    TMhkoLine* line = lse.NewMLine();
    for (int i = 0; i < n; ++i) {
        lse.NewSection(-1)->x = 10.0 * i;
        line->Addpoint(-1, 100 + i, true);
    }
}

// Gives a line with three PIs, the middle one at half the length: a length of 90 puts them at 0,
// 45 and 90. CalcAllPIs comes last because the diagram and the build stamps are refreshed from the
// finished points.
TPolyLine* AddGradeLine(TLse& lse, double length)
{
    TPolyLine* line = lse.NewPLine();
    line->Addpoint(-1, 0, 100);
    line->Addpoint(-1, length / 2, 103);
    line->Addpoint(-1, length, 101);
    line->CalcAllPIs();
    return line;
}

}  // namespace

TEST(ProfileObject, NewProfileDescriptorsAndBuildStamp)
{
    TLse lse;
    EXPECT_EQ(lse.LseDescriptor, "Lse-1_v0");
    EXPECT_EQ(lse.Drawing->Descriptor, "Lse-1_v0_Drawing");
    EXPECT_EQ(lse.BuildInfo.LseBuildNo, 1);
    EXPECT_EQ(lse.BuildInfo.RoadBuildNo, -1);
    EXPECT_EQ(lse.Fys(), nullptr);
    EXPECT_EQ(lse.Tex(), nullptr);
    EXPECT_EQ(lse.SectionsCount(), 0);
    EXPECT_EQ(lse.Options.Ha, 1.0);
    EXPECT_EQ(lse.DefaultArcRadius, 300);
    // The descriptor joins the road set id and the version, and the drawing's descriptor follows
    // both changes. Before them the id is -1 and the version 0.
    lse.SetRoadVer(2);
    lse.SetRoadSetId(7);
    EXPECT_EQ(lse.LseDescriptor, "Lse7_v2");
    EXPECT_EQ(lse.Drawing->Descriptor, "Lse7_v2_Drawing");
    // The largest 32-bit value has no successor, so the next stamp starts again at 1 and does not
    // overflow.
    lse.BuildInfo.LseBuildNo = 2147483647;
    lse.UpdateBuildInfo();
    EXPECT_EQ(lse.BuildInfo.LseBuildNo, 1);
}

TEST(ProfileObject, GradeLineStylesAndNumbersThatAreNeverReused)
{
    TLse lse;
    TPolyLine* first = lse.NewPLine();
    struct TRow {
        // The row refers to the header inside the line and does not copy it, so the line has to
        // outlive the loop.
        const TLineHeader& h;
        int code;
        const char* name;
    };
    for (const TRow& r : {TRow{first->KoryfesProps, -2, "Πολυγωνική"}, TRow{first->CurveProps, -3, "Ερυθρά"},
                          TRow{first->SlopeProps, 4, "Κλίσεις"}, TRow{first->TangentSlopeProps, 33, "S"},
                          TRow{first->RealLengthProps, 35, "Πραγματικό μήκος"}}) {
        EXPECT_EQ(r.h.code, r.code);
        EXPECT_EQ(r.h.Name, r.name);
        EXPECT_EQ(r.h.AxisOrder, -1);
        EXPECT_EQ(r.h.AxisFontSize, 0.2);
    }
    EXPECT_EQ(first->KoryfesProps.Layer, "POLYGONIKI");
    EXPECT_EQ(first->SlopeProps.Layer, "");
    EXPECT_EQ(lse.CurrentPoly(), 0);
    lse.NewPLine();
    TPolyLine* third = lse.NewPLine();
    EXPECT_EQ(third->KoryfesProps.Name, "Πολυγωνική 2");
    EXPECT_EQ(third->CurveProps.Layer, "ERYTHRA_2");
    // The same index is removed twice on purpose: once the second line is gone, the third moves to
    // index 1. One line is left, yet the next name gets 3, because numbering does not follow the
    // count.
    lse.RemoveItem(lse.PLines[1]);
    lse.RemoveItem(lse.PLines[1]);
    TPolyLine* next = lse.NewPLine();
    EXPECT_EQ(next->KoryfesProps.Name, "Πολυγωνική 3");
    EXPECT_EQ(lse.CurrentPoly(), 0);
}

TEST(ProfileObject, GroundLinesAreNumberedAndColouredFromTheTable)
{
    const auto saved = DrawingColors;
    // The colour table is shared by the whole program, so it is replaced by eight known rows, 0 to
    // 7, and put back at the end. Left changed, it would affect the tests that run later in the
    // same process.
    DrawingColors.assign(8, TDrawingColor{"c", 0});
    DrawingColors[6].RGB = 0x123456;
    TLse lse;
    TMhkoLine* first = lse.NewMLine();
    TMhkoLine* second = lse.NewMLine();
    // The first ground line has a fixed colour and no number. The table is used from the second
    // line on, starting at row 6.
    EXPECT_EQ(first->Props.Color, 0x00A800);
    EXPECT_EQ(first->Props.Name, "Φυσικό Έδαφος");
    EXPECT_EQ(lse.CurrentMhko, 0);
    EXPECT_EQ(second->Props.Name, "Φυσικό Έδαφος 1");
    EXPECT_EQ(second->Props.AxisName, "Υψόμετρα Φυσικού 1");
    EXPECT_EQ(second->Props.Layer, "FYSIKO_1");
    EXPECT_EQ(second->Props.AxisLayer, "YPSOMETRA_FYSIKOY_1");
    EXPECT_EQ(second->Props.Color, 0x123456);
    TMhkoLine* third = lse.NewMLine();
    EXPECT_EQ(third->Props.Color, 0);  // row 7 of the table
    EXPECT_EQ(lse.NewMLine()->Props.Color, 0x00A8A8);  // beyond it
    DrawingColors = saved;
}

TEST(ProfileObject, WorkModes)
{
    TLse lse;
    // Mode 1 is refused while the profile has no stations, and the refused call leaves the mode as
    // it was. The same call succeeds below once three stations exist.
    EXPECT_FALSE(lse.SetMode(1));
    EXPECT_EQ(lse.LseMode, 0);
    // The inner catch checks the text and throws again, so the outer macro still sees the
    // exception and checks its type.
    EXPECT_THROW(
        {
            try {
                lse.SetMode(5);
            } catch (const EVialtroError& e) {
                EXPECT_STREQ(e.what(), "Invalid mode");
                throw;
            }
        },
        EVialtroError);
    std::vector<std::string> shown;
    // The handler stands in for the dialog and records the text. It holds a reference to a local
    // list, so the previous handler has to return before the test ends.
    auto previous = SetMessageBoxHandler([&](const TMessageRequest& r) {
        shown.push_back(r.Text);
        return 0;
    });
    EXPECT_FALSE(lse.SetMode(3));
    SetMessageBoxHandler(previous);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Δεν είναι δυνατή η δημιουργία διαγράμματος Bruckner");
    EXPECT_TRUE(lse.SetMode(4));
    AddStations(lse, 3);
    EXPECT_TRUE(lse.SetMode(1));
    EXPECT_EQ(lse.LseMode, 1);
}

TEST(ProfileObject, GradeLineDiagramMirrorsTheCurrentLine)
{
    TLse lse;
    TDiagramsStandIn diagrams;
    // The diagrams are attached before the line is made, since it is the line's calculation that
    // writes points into them.
    lse.Diagrammata = &diagrams;
    TPolyLine* line = AddGradeLine(lse, 200);
    ASSERT_EQ(diagrams.Diagrams[0].size(), 3u);
    EXPECT_EQ(diagrams.Diagrams[0][1].x, 100);
    // The points were added without a radius, so the diagram shows the profile's default arc
    // radius of 300.
    EXPECT_EQ(diagrams.Diagrams[0][1].r, 300);
    EXPECT_EQ(diagrams.Names[0], "Διάγραμμα ερυθράς μηκοτομής");
    const int32_t stamp = lse.BuildInfo.LseBuildNo;
    lse.SetCurrentPoly(0);  // the same: no new stamp
    EXPECT_EQ(lse.BuildInfo.LseBuildNo, stamp);
    // A line with this name is not mirrored: the next calculation empties diagram 0 but leaves its
    // entry, and the build stamp still moves on.
    line->KoryfesProps.Name = "Κόμβος_Round";
    line->CalcAllPIs();
    EXPECT_TRUE(diagrams.Diagrams[0].empty());
    EXPECT_GT(lse.BuildInfo.LseBuildNo, stamp);

    double ds = 0, oblique = 0;
    EXPECT_EQ(lse.Calc_maxDS(50, ds), -1);
    // The two sides get gradients of equal size and opposite sign, which makes the tie. The
    // entries in Slopes alone do not make HasDiagram true, so both diagrams are also reset below
    // to create them.
    diagrams.Slopes = {{-4, 2.0}, {4, -2.0}};
    lse.Diagrammata->ResetDiagram(-4, "");
    lse.Diagrammata->ResetDiagram(4, "");
    EXPECT_EQ(lse.Calc_maxDS(50, ds), 1);
    EXPECT_EQ(ds, -7.5);  // a tie gives the right side
    EXPECT_EQ(lse.Calc_ObliqueSlope(50, 12, 0, oblique), 1);
    EXPECT_GT(oblique, 2);
    // The value 9 is a marker: the two failing calls that follow must return -1 and leave the
    // output untouched.
    oblique = 9;
    EXPECT_EQ(lse.Calc_ObliqueSlope(50, 12, 7, oblique), -1);  // no such grade line
    EXPECT_EQ(lse.Calc_ObliqueSlope(50, 3, 0, oblique), -1);
    EXPECT_EQ(oblique, 9);
}

// The road set's own diagrams, which a profile finds through its road set.
class TRoadSetDiagramsStandIn final : public TRoadSetDiagrams, public TDiagramsStandIn {
public:
    TRoadSetDiagramsStandIn() : TRoadSetDiagrams(nullptr) {}
    void SetRoadSetId(int32_t) override {}
    void Clear() override {}
    void Load(TKesFile&, const std::string&) override {}
    void Save(TKesFile&, const std::string&) override {}

protected:
    // The clone starts empty: points, names and slopes are not carried over.
    std::unique_ptr<TCloneable> NewClone(TCloneable*) const override
    {
        return std::make_unique<TRoadSetDiagramsStandIn>();
    }
};

TEST(ProfileObject, AProfileMadeForARoadSetWritesItsGradeLineIntoThatRoadSetsProfileDiagram)
{
    TProject project;
    TRoadSet* rs = project.Manager->AddRoadSet(4);
    auto* diagrams = new TRoadSetDiagramsStandIn;
    rs->Diagrammata.reset(diagrams);
    // A profile made in the running program or by the sample, not read.
    TLse lse(&project);
    // Setting the id is what attaches the diagrams, so it has to come before the grade line is
    // made.
    lse.SetRoadSetId(rs->Id);
    EXPECT_EQ(lse.Diagrammata, static_cast<ILseDiagrams*>(diagrams));
    AddGradeLine(lse, 200);
    ASSERT_EQ(diagrams->Diagrams[0].size(), 3u);
    EXPECT_EQ(diagrams->Diagrams[0][2].x, 200);
    // A road set that is not in the project leaves it without diagrams.
    lse.SetRoadSetId(rs->Id + 100);
    EXPECT_EQ(lse.Diagrammata, nullptr);
}

TEST(ProfileObject, PlanRoadTakesTheBuildStamp)
{
    TProject project;
    auto plan = std::make_unique<TPlanStandIn>();
    // The pointer is taken before the move, because the unique pointer is empty once the project
    // owns the plan.
    TPlanStandIn* planView = plan.get();
    project.Horiz = std::move(plan);
    TRoadSet* rs = project.Manager->AddRoadSet(4);
    planView->Road->RoadSetID = rs->Id;
    // Only a calculated road takes the stamp. With the flag cleared further down, the marker -5
    // survives a recalculation of the grade line.
    planView->Road->Calculated = true;
    TLse lse(&project);
    lse.SetRoadSetId(rs->Id);
    int told = 0;
    // The hook is static, shared by every profile, and refers to locals of this test. It is
    // cleared below so that no later profile calls it.
    TLse::RoadLseChanged = [&](TCloneable& road, TLse& l) {
        EXPECT_EQ(&road, planView->Road.get());
        EXPECT_EQ(&l, &lse);
        ++told;
    };
    AddGradeLine(lse, 100);
    EXPECT_EQ(planView->Road->BuildInfo.LseBuildNo, lse.BuildInfo.LseBuildNo);
    EXPECT_GT(told, 0);
    planView->Road->Calculated = false;
    planView->Road->BuildInfo.LseBuildNo = -5;
    lse.Tex()->CalcAllPIs();
    EXPECT_EQ(planView->Road->BuildInfo.LseBuildNo, -5);
    TLse::RoadLseChanged = nullptr;
    // The start chainage of the road set shifts every chainage.
    rs->Options.StartKilometer = 1000;
    // The middle PI of a line of length 100 is stored at 50, and the start of 1000 is added when
    // it is read: 1050.
    EXPECT_EQ(lse.Tex()->PIList[1]->xs(), 1050);
    // Add takes a chainage that includes the start and stores the distance from it: 1250.5 - 1000
    // = 250.5. With the start moved to 2000 the stored value stays and reads as 2250.5.
    TMandatoryPoint* p = lse.MandatoryPoints.Add(1250.5, 3);
    EXPECT_EQ(p->fX, 250.5);
    rs->Options.StartKilometer = 2000;
    EXPECT_EQ(p->Xth(), 2250.5);
}

TEST(ProfileObject, UndoingTheOnlyGroundLineTakesTheStationsWithIt)
{
    TLse lse;
    AddStations(lse, 4);
    lse.Sections[2]->Name = "Δ3";
    TMhkoLine* line = lse.Fys();
    // Stations cannot remain without a ground line, so taking out the last one also removes them.
    // The returned object owns what was taken, and putting it back restores the same line with the
    // names and positions of its stations.
    auto taken = lse.ExtractItem(line);
    ASSERT_TRUE(taken);
    EXPECT_EQ(lse.SectionsCount(), 0);
    EXPECT_EQ(lse.CurrentMhko, -1);
    EXPECT_EQ(lse.AddItem(std::move(taken)), nullptr);
    ASSERT_EQ(lse.SectionsCount(), 4);
    EXPECT_EQ(lse.Sections[2]->Name, "Δ3");
    EXPECT_EQ(lse.Sections[3]->x, 30);
    EXPECT_EQ(lse.Fys(), line);
}

TEST(ProfileObject, RepairsOfLinesAndPointCounts)
{
    TLse lse;
    AddStations(lse, 7);
    TMhkoLine* shortLine = lse.NewMLine();
    for (int i = 0; i < 5; ++i)
        shortLine->Addpoint(-1, 50 + i, true);
    TMhkoLine* longLine = lse.NewMLine();
    for (int i = 0; i < 9; ++i)
        longLine->Addpoint(-1, 60, true);
    // The station count of 7 decides. The line with 5 points is filled up with its last height,
    // 54, and the added points are marked not valid; the line with 9 points is cut to 7.
    lse.FixIntegrity();
    ASSERT_EQ(shortLine->Points.Count(), 7);
    EXPECT_EQ(shortLine->Points[6]->y, 54);
    EXPECT_FALSE(shortLine->Points[6]->Valid);
    EXPECT_EQ(longLine->Points.Count(), 7);
    lse.NewMLine();  // empty
    // The empty line is the fourth, at index 3. When it is dropped the current index would point
    // past the end, so it moves to 2, the last line left.
    lse.CurrentMhko = 3;
    lse.FixMLines();
    EXPECT_EQ(lse.MLines.Count(), 3);
    EXPECT_EQ(lse.CurrentMhko, 2);
    // A grade line without points is dropped as well. It was the only one, so the current index
    // becomes -1.
    lse.NewPLine();
    lse.FixPLines();
    EXPECT_TRUE(lse.PLines.Empty());
    EXPECT_EQ(lse.CurrentPoly(), -1);
}

TEST(ProfileObject, StationsAddedAndDeletedActOnEveryGroundLine)
{
    TLse lse;
    AddStations(lse, 3);
    for (int k = 0; k < 2; ++k) {
        TMhkoLine* line = lse.NewMLine();
        for (int i = 0; i < 3; ++i)
            line->Addpoint(-1, 200 + i, true);
    }
    // The order matters: the station gets its position, the first ground line gets its measured
    // height, and only then does AddSectionPoint fill in the other lines by interpolation. Halfway
    // between 200 at 0 and 201 at 10 gives 200.5.
    lse.NewSection(1)->x = 5;
    lse.Fys()->Addpoint(1, 100.5, true);
    lse.AddSectionPoint(1);
    for (const auto& line : lse.MLines)
        ASSERT_EQ(line->Points.Count(), 4);
    EXPECT_EQ(lse.MLines[2]->Points[1]->y, 200.5);
    // Deleting a point on one line removes the station and the matching point of the other lines
    // too, since they share one index.
    lse.MLines[1]->DeletePoint(1);
    EXPECT_EQ(lse.SectionsCount(), 3);
    for (const auto& line : lse.MLines)
        EXPECT_EQ(line->Points.Count(), 3);
    EXPECT_EQ(lse.MLines[2]->Points[1]->y, 201);
}

TEST(ProfileBreaks, LockFreezesStationsAndBreaksEveryGradeLine)
{
    TLse lse;
    AddStations(lse, 10);
    AddGradeLine(lse, 90);
    AddGradeLine(lse, 90);
    // Stations 0 to 3 are frozen and the break falls on station 3, at 30. That lies between the
    // PIs at 0 and 45, so both grade lines get an interpolated PI at index 1.
    lse.Lock(3);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(lse.Sections[i]->Frozen, i <= 3) << i;
    EXPECT_TRUE(lse.Sections[3]->BreakPoint);
    for (const auto& line : lse.PLines) {
        ASSERT_EQ(line->PIList.Count(), 4);
        EXPECT_TRUE(line->PIList[1]->isInterpolation);
        EXPECT_TRUE(line->PIList[1]->isBreak);
        EXPECT_EQ(line->PIList[1]->x, 30);
    }
    // The shift reaches only the part that is not frozen, so station 4 moves by 5 and station 3
    // stays at 0.
    lse.MoveUpDown(5);
    EXPECT_EQ(lse.Sections[3]->dy, 0);
    EXPECT_EQ(lse.Sections[4]->dy, 5);
    // Unlocking the frozen part gives it the offset of the first unfrozen
    // station; its break goes when the part after it is unfrozen.
    lse.UnLock(1);
    EXPECT_FALSE(lse.Sections[1]->Frozen);
    EXPECT_EQ(lse.Sections[1]->dy, 5);
    EXPECT_FALSE(lse.Sections[3]->BreakPoint);
    EXPECT_EQ(lse.PLines[0]->PIList.Count(), 3);

    TLse other;
    AddStations(other, 10);
    AddGradeLine(other, 90);
    // With the lock at station 8 only the last station would stay free. It is frozen too, and no
    // break or extra PI is made.
    other.Lock(8);
    for (const auto& s : other.Sections)
        EXPECT_TRUE(s->Frozen);
    EXPECT_FALSE(other.HasKatarrakth());
    EXPECT_EQ(other.PLines[0]->PIList.Count(), 3);
}

TEST(ProfileBreaks, PrintModeAddsAndRemovesBreakPIs)
{
    TLse lse;
    AddStations(lse, 6);
    AddGradeLine(lse, 50);
    // The break is set by hand on the station at 20, where the grade line has no PI; its own are
    // at 0, 25 and 50. Mode 1 inserts one there and the return to mode 0 removes it.
    lse.Sections[2]->BreakPoint = true;
    ASSERT_TRUE(lse.SetMode(1));
    EXPECT_EQ(lse.Tex()->PIList.Count(), 4);
    ASSERT_TRUE(lse.SetMode(0));
    EXPECT_EQ(lse.Tex()->PIList.Count(), 3);
    for (const auto& pi : lse.Tex()->PIList)
        EXPECT_FALSE(pi->isBreak);
    // This offset and the break mark set earlier give UnLockAll something to clear.
    lse.Sections[4]->dy = 3;
    lse.UnLockAll();
    for (const auto& s : lse.Sections) {
        EXPECT_EQ(s->dy, 0);
        EXPECT_FALSE(s->BreakPoint);
    }
}

namespace vialtro {
namespace {

class TTwoSections : public IMassHaulSections {
public:
    int32_t SectionCount() const override { return Count; }
    double SectionStation(int32_t i) const override { return 20.0 * i; }
    std::string SectionName(int32_t i) const override { return i == 0 ? "A" : "B"; }
    double SectionCut(int32_t i) const override { return i == 0 ? 0 : 250; }
    double SectionFill(int32_t) const override { return 0; }
    int32_t SecBuildNo() const override { return 3; }
    // A plain field, so that a test can set it to 0 and have a section set without sections.
    int32_t Count = 2;
};

TEST(ProfileObject, MassHaulCurveFromSectionsAndItsGradeLine)
{
    TLse lse;
    TTwoSections s;
    ASSERT_TRUE(lse.GenerateBrucknerFromSections(&s));
    ASSERT_NE(lse.BrucknerLine, nullptr);
    ASSERT_EQ(lse.BrucknerLine->Bruckner->Count(), 3);  // A, A' at 10 and B
    // The cut counts only over the last 10, from the inserted section to B: (0 + 250) / 2 * 10 =
    // 1250.
    EXPECT_EQ(lse.BrucknerLine->Bruckner->getpoint(2)->Y, 1250);
    EXPECT_EQ(lse.BrucknerLine->SecBuildNo, 3);

    std::vector<std::string> shown;
    int answer = mrNo;
    // The answer is captured by reference, so changing the variable later changes the reply
    // without setting a new handler.
    auto previous = SetMessageBoxHandler([&](const TMessageRequest& r) {
        shown.push_back(r.Text);
        return answer;
    });
    TPolyLine* line = lse.BrucknerToPoly();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->PIList.Count(), 2);  // the inserted section left out
    EXPECT_EQ(line->PIList[1]->x, 20);
    // The curve's volume is divided by 1000 to give a height: 1250 becomes 1.25.
    EXPECT_DOUBLE_EQ(line->PIList[1]->y, 1.25);
    answer = mrYes;
    EXPECT_EQ(lse.BrucknerToPoly()->PIList.Count(), 3);
    EXPECT_EQ(shown.size(), 4u);

    // No sections, or a section set without a section: no curve.
    s.Count = 0;
    // A failed build also removes the curve made earlier, so no curve of other sections stays
    // behind. BrucknerToPoly then returns null.
    EXPECT_FALSE(lse.GenerateBrucknerFromSections(&s));
    EXPECT_EQ(lse.BrucknerLine, nullptr);
    EXPECT_FALSE(lse.GenerateBrucknerFromSections(nullptr));
    EXPECT_EQ(lse.BrucknerToPoly(), nullptr);
    SetMessageBoxHandler(previous);
}

// The areas and mass-haul modes build the curve from the sections when
// there is none, and offer to build it again when the sections were built
// since; the answer no keeps the curve with its balancing lines.
TEST(ProfileObject, MassHaulModesBuildTheCurveAndOfferARebuildWhenTheSectionsChanged)
{
    TLse lse;
    int32_t build = 3;
    double cut = 250;
    struct TBuilt : TTwoSections {
        // The pointers lead to locals of the test, which can so change the build number and the
        // cut after the hook has been set.
        int32_t* No = nullptr;
        double* Cut = nullptr;
        int32_t SecBuildNo() const override { return *No; }
        double SectionCut(int32_t i) const override { return i == 0 ? 0 : *Cut; }
        bool SectionComputed(int32_t) const override { return true; }
    } sections;
    sections.No = &build;
    sections.Cut = &cut;
    // The hook is static and refers to a local object, so it has to be cleared before the test
    // ends.
    TLse::MassHaulSections = [&](const TLse&) -> const IMassHaulSections* { return &sections; };
    std::vector<std::string> shown;
    int answer = mrNo;
    auto previous = SetMessageBoxHandler([&](const TMessageRequest& r) {
        shown.push_back(r.Text);
        return answer;
    });
    ASSERT_TRUE(lse.SetMode(3));
    EXPECT_EQ(lse.LseMode, 3);
    ASSERT_NE(lse.BrucknerLine, nullptr);
    EXPECT_TRUE(shown.empty());
    ASSERT_NE(lse.MassHaulItems, nullptr);
    EXPECT_EQ(lse.MassHaulCarpetHeight(), 10 * lse.MassHaulItems->Stripes->iStripe(0)->Height);
    // Kept only to compare addresses: the same address shows that the curve was not built again.
    const TBrucknerLine* curve = lse.BrucknerLine.get();
    ASSERT_TRUE(lse.SetMode(0));
    // Sections built again to the same areas: no question, the curve stays
    // and takes the new build.
    build = 4;
    ASSERT_TRUE(lse.SetMode(2));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(lse.BrucknerLine.get(), curve);
    EXPECT_EQ(lse.BrucknerLine->SecBuildNo, 4);
    ASSERT_TRUE(lse.SetMode(0));
    // Built again with other areas: the question, answered no, keeps the
    // curve.
    build = 5;
    cut = 300;
    ASSERT_TRUE(lse.SetMode(2));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Οι διατομές έχουν μεταβληθεί.", 0), 0u) << shown[0];
    EXPECT_EQ(lse.BrucknerLine.get(), curve);
    // The answer no also leaves the old build number on the curve. The curve still counts as
    // outdated, and the next change of mode asks again.
    EXPECT_EQ(lse.BrucknerLine->SecBuildNo, 4);
    // Answered yes: a new curve of the new build.
    answer = mrYes;
    ASSERT_TRUE(lse.SetMode(3));
    EXPECT_EQ(lse.BrucknerLine->SecBuildNo, 5);
    // With the cut at 300 the last ordinate is (0 + 300) / 2 * 10 = 1500, which shows that the new
    // areas were used.
    EXPECT_EQ(lse.BrucknerLine->Bruckner->getpoint(lse.BrucknerLine->Bruckner->Count() - 1)->Y, 1500);
    // Without sections and without a curve the modes are refused.
    TLse::MassHaulSections = nullptr;
    lse.BrucknerLine.reset();
    // The curve was removed directly and not through the profile, so the items drawn from it have
    // to be brought into line by this call.
    lse.SyncMassHaulItems();
    ASSERT_TRUE(lse.SetMode(0));
    EXPECT_FALSE(lse.SetMode(2));
    EXPECT_EQ(shown.back(), "Δεν είναι δυνατή η δημιουργία διαγράμματος επιφανειών");
    EXPECT_EQ(lse.LseMode, 0);
    EXPECT_EQ(lse.MassHaulItems, nullptr);
    SetMessageBoxHandler(previous);
}

// An update of the sections from the plan sets their build number back to
// 0: a curve built at build 0 and sections computed again to other areas
// at build 0 showed the curve from before, without a question. The areas
// decide: other areas are offered for a rebuild, the same ones are not.
TEST(ProfileObject, ACurveOfOtherAreasIsOfferedForARebuildAtTheSameBuildNumber)
{
    TLse lse;
    double cut = 250;
    struct TAtBuildZero : TTwoSections {
        double* Cut = nullptr;
        // The build number stays 0 throughout, so a difference can be found only by comparing
        // areas.
        int32_t SecBuildNo() const override { return 0; }
        double SectionCut(int32_t i) const override { return i == 0 ? 0 : *Cut; }
        bool SectionComputed(int32_t) const override { return true; }
    } sections;
    sections.Cut = &cut;
    TLse::MassHaulSections = [&](const TLse&) -> const IMassHaulSections* { return &sections; };
    std::vector<std::string> shown;
    auto previous = SetMessageBoxHandler([&](const TMessageRequest& r) {
        shown.push_back(r.Text);
        // The reply is yes from the start, so a question asked without need would show up both in
        // the list and as a rebuilt curve.
        return int(mrYes);
    });
    ASSERT_TRUE(lse.SetMode(3));
    ASSERT_NE(lse.BrucknerLine, nullptr);
    const TBrucknerLine* curve = lse.BrucknerLine.get();
    ASSERT_TRUE(lse.SetMode(0));
    // True means that there is a curve to show, not that it was rebuilt: with unchanged areas
    // nothing is asked and the curve stays.
    EXPECT_TRUE(lse.OfferMassHaulRebuild());
    // The streamed text is evaluated only when the check fails, and then the list has a first
    // entry.
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_EQ(lse.BrucknerLine.get(), curve);
    // The same build number, other areas: asked, and built again.
    cut = 300;
    EXPECT_TRUE(lse.OfferMassHaulRebuild());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Οι διατομές έχουν μεταβληθεί.", 0), 0u) << shown[0];
    ASSERT_NE(lse.BrucknerLine, nullptr);
    EXPECT_NE(lse.BrucknerLine.get(), curve);
    EXPECT_EQ(lse.BrucknerLine->Bruckner->getpoint(lse.BrucknerLine->Bruckner->Count() - 1)->Y, 1500);
    // The hook and the message handler both refer to locals of this test, so both are put back
    // before it ends.
    TLse::MassHaulSections = nullptr;
    SetMessageBoxHandler(previous);
}

}  // namespace
}  // namespace vialtro
