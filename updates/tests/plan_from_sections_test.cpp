// The sections-to-plan update on the sample: computed sections give their
// edge, ditch and slope widths to their stations (shortened on a skewed
// section), uncomputed ones inside the computed range zero them, stations
// outside keep theirs, the slope type by the heights, the question on a
// road changed since the sections, and the stamps.
#include "sample_updates_fixture.h"

#include "core/program_settings.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "road/dia_place.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/plan_junctions.h"
#include "road/road_hooks.h"
#include "road/road_services.h"
#include "updates/road_update_hub.h"
#include "updates/plan_from_sections.h"
#include "sections/works/from_sec_update.h"
#include "sections/works/walls.h"
#include "sections/works_catalogue.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

using namespace vialtro;

namespace {

struct PlanFromSections : vialtro::testing::SampleUpdates {
    void SetUp() override
    {
        SampleUpdates::SetUp();
        ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psRebuild | psSilent));
    }
    TDiatomh& Section(int32_t i) const { return *Sections()->SecIndex.GetItem(i)->Diatomh; }
    // A section as its computation leaves it: a design outline whose
    // points carry the dimension marks of the pavement, deck and slope start
    // and end on both sides. Its dimension points are not filled: the update
    // fills them, as for a section read from the project.
    static void Compute(TDiatomh& d, double scale)
    {
        d.CalcOk = true;
        TCurve& outline = *d.TexPer();
        outline.ClearPoints();
        const struct {
            double X, Y;
            int32_t Side;
            TDimFlag Flag;
        } marks[] = {{-9, 98, 1, dfTexEnd},   {-5, 100, 1, dfTexBegin},  {-4.5, 100, 1, dfKat},
                     {-3.5, 100, 1, dfOdo},   {3.75, 100, 2, dfOdo},     {4.75, 100, 2, dfKat},
                     {5.25, 100, 2, dfTexBegin}, {12, 98, 2, dfTexEnd}};
        for (const auto& m : marks)
            if (TSecPoint* p = outline.NewPoint(-1, spPoint, m.X * scale, m.Y, 0)) {
                p->Side = m.Side;
                p->DimSet = DimFlagBit(m.Flag);
            }
        d.DimPoints = {};
    }
};

TEST_F(PlanFromSections, ComputedSectionsGiveTheirWidthsToTheirStations)
{
    Compute(Section(2), 1);
    Compute(Section(5), 1);
    Section(5).Gonia = 60;
    Section(5).SetWithObliqueData(true);
    Road->DiaPlaceList[0]->OdoUserLeft = 7.7;
    Road->DiaPlaceList[3]->OdoUserLeft = 6.6;
    int32_t updated = 0, total = 0;
    ASSERT_TRUE(UpdatePlanFromSections(*Project, Set->Id, spEdges, updated, total));
    EXPECT_TRUE(Asked.empty());
    EXPECT_EQ(updated, 2);
    EXPECT_EQ(total, static_cast<int32_t>(Road->DiaPlaceList.size()));
    const TDiaPlace& p = *Road->DiaPlaceList[2];
    EXPECT_EQ(p.OdoUserLeft, 3.5);
    EXPECT_EQ(p.OdoUserRight, 3.75);
    EXPECT_EQ(p.KatUserRight, 4.75);
    EXPECT_EQ(p.TexBeginLeft, 5);
    EXPECT_EQ(p.TexEndRight, 12);
    // The ditches fall back on the deck edge, none here.
    EXPECT_EQ(p.TafLeft, 0);
    EXPECT_EQ(p.PranType, 1);
    EXPECT_NEAR(Road->DiaPlaceList[5]->OdoUserLeft, 3.5 * 0.5, 1e-12);
    EXPECT_EQ(Road->DiaPlaceList[0]->OdoUserLeft, 7.7) << "outside the computed range";
    EXPECT_EQ(Road->DiaPlaceList[3]->OdoUserLeft, 0) << "inside the range, not computed";
    EXPECT_EQ(Road->BuildInfo.SecBuildNo, Sections()->BuildInfo().SecBuildNo);
    EXPECT_TRUE(Project->ForceSave);
}

TEST_F(PlanFromSections, WithoutEdgesBothCountsAreTheStations)
{
    int32_t updated = 0, total = 0;
    ASSERT_TRUE(UpdatePlanFromSections(*Project, Set->Id, 0, updated, total));
    EXPECT_EQ(updated, static_cast<int32_t>(Road->DiaPlaceList.size()));
    EXPECT_EQ(total, updated);
}

TEST_F(PlanFromSections, ARoadChangedSinceTheSectionsAsksAndNoStops)
{
    Compute(Section(1), 1);
    Road->BuildInfo.RoadBuildNo += 1;
    Road->DiaPlaceList[1]->OdoUserLeft = 9;
    Answer = mrNo;
    int32_t updated = 0, total = 0;
    EXPECT_FALSE(UpdatePlanFromSections(*Project, Set->Id, spEdges, updated, total));
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], Road->Name() + ": " +
                            TranslateText("Η οριζοντιογραφία έχει αλλάξει μετά την ενημέρωση των διατομών, πιθανόν "
                                          "να υπάρξουν προβλήματα. Να συνεχιστεί η ενημέρωση;"));
    EXPECT_EQ(Road->DiaPlaceList[1]->OdoUserLeft, 9);
}

}  // namespace

namespace {

// The sample's road with its sections as the project holds them, computed
// and read back (their dimension points are not stored): the update gives
// every station the pavement and deck edges its section's design outline
// marks, so the user pavement edges follow the carriageway, drawn, and the
// carriageway edge stays.
struct PlanFromSectionsAsRead : vialtro::testing::SampleUpdates {};

TEST_F(PlanFromSectionsAsRead, UpdatePlanOnTheSampleAsReadKeepsThePavementEdges)
{
    const TRoadHooks saved = RoadHooks();
    RegisterUpdateHub();
    TSecProjectModel* sec = Sections();
    ASSERT_NE(sec, nullptr);
    int32_t computed = 0;
    for (TIndexItem* e : sec->SecIndex)
        computed += e->Diatomh && e->Diatomh->CalcOk ? 1 : 0;
    ASSERT_GT(computed, 3);
    Answer = mrYes;
    int32_t updated = 0, total = 0;
    ASSERT_TRUE(UpdatePlanFromSections(*Project, Set->Id, spEdges, updated, total));
    EXPECT_EQ(updated, computed);
    for (TIndexItem* e : sec->SecIndex) {
        if (!e->Diatomh || !e->Diatomh->CalcOk)
            continue;
        const TDiaPlace* p = nullptr;
        for (const auto& q : Road->DiaPlaceList)
            if (std::fabs(q->KiloPos - e->KmAA) < 0.001)
                p = q.get();
        ASSERT_NE(p, nullptr) << e->Name;
        // The pavement edge of the computed section, the plan's width at
        // the station within a few centimetres.
        EXPECT_NEAR(p->OdoUserLeft, p->OdoPlatosLeft, 0.05) << e->Name;
        EXPECT_NEAR(p->OdoUserRight, p->OdoPlatosRight, 0.05) << e->Name;
        EXPECT_GT(p->KatUserLeft, 0) << e->Name;
        EXPECT_GT(p->TexEndLeft, p->TexBeginLeft - 1e-9) << e->Name;
    }
    // The user edges, which hide the carriageway edges 51 and -51, run at
    // the carriageway's width and are drawn where the edges are.
    for (int id : {52, -52}) {
        const TParLine* line = Road->ParLineByID(id);
        const TParLine* edge = Road->ParLineByID(id > 0 ? 51 : -51);
        ASSERT_NE(line, nullptr) << id;
        ASSERT_NE(edge, nullptr) << id;
        EXPECT_TRUE(edge->HiddenByUserEdge());
        int32_t penUp = 0, edgePenUp = 0;
        for (const auto& point : line->ParPoints)
            penUp += point->PenIsUp() ? 1 : 0;
        for (const auto& point : edge->ParPoints)
            edgePenUp += point->PenIsUp() ? 1 : 0;
        EXPECT_LE(penUp, edgePenUp) << id;
        // At every station the user edge has a width (5.25 m and more on
        // the sample), never none.
        for (const auto& q : Road->DiaPlaceList)
            EXPECT_GT(std::fabs(line->GetWidthAtXth(q->KiloPos)), 1) << id << " at " << q->Name;
    }
    RoadHooks() = saved;
}

TEST(SlopeTypes, ByTheHeightsOfEachSide)
{
    struct TCase {
        bool Left;
        double yBL, yEL;
        bool Right;
        double yBR, yER;
        int32_t Type;
    };
    const TCase cases[] = {
        {false, 0, 0, false, 0, 0, 1}, {true, 10, 8, false, 0, 0, 1}, {true, 8, 10, false, 0, 0, 3},
        {true, 10, 8, true, 8, 10, 2},  {true, 8, 10, true, 8, 10, 4}, {true, 8, 10, true, 10, 8, 3},
        {false, 0, 0, true, 8, 10, 2},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(SlopeType(c.Left, c.yBL, c.yEL, c.Right, c.yBR, c.yER), c.Type)
            << c.Left << c.yBL << c.yEL << c.Right << c.yBR << c.yER;
}

}  // namespace

namespace {

// The first station of a road diverging from the central road at an
// interchange takes the central road's right-side widths at the station it
// copies, less the distance between the axes, on its left side.
TEST_F(PlanFromSections, ADivergingRoadTakesTheMainRoadsWidthsAtItsEnd)
{
    TRoad* branch = nullptr;
    for (const auto& r : Plan->RoadList)
        if (r.get() != Road && !r->DiaPlaceList.empty())
            branch = r.get();
    ASSERT_NE(branch, nullptr);
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, branch->RoadSetID, psRebuild | psSilent));
    TDiaPlace& q = *Road->DiaPlaceList[5];
    q.OdoUserRight = 7;
    q.KatUserRight = 8;
    q.TexBeginRight = 9;
    q.TexEndRight = 14;
    TDiaPlace& s = *branch->DiaPlaceList.front();
    s.MainRoadId = Road->RoadSetID;
    s.KPosofMain = q.KiloPos;
    s.DistFromMain = -2;
    TInterchange* junction = Plan->NewInterchange();
    junction->MainRoadId = Road->RoadSetID;
    junction->DivergeRoadId = branch->RoadSetID;
    junction->DivergeRec.DstInversed = false;
    junction->DivergeRec.SrcSide = 1;
    junction->DivergeRec.DstSide = 2;
    Answer = mrYes;
    int32_t updated = 0, total = 0;
    ASSERT_TRUE(UpdatePlanFromSections(*Project, branch->RoadSetID, spEdges, updated, total));
    EXPECT_EQ(s.OdoUserLeft, 5);
    EXPECT_EQ(s.KatUserLeft, 6);
    EXPECT_EQ(s.TexBeginLeft, 7);
    EXPECT_EQ(s.TexEndLeft, 12);
}

TEST_F(PlanFromSections, TheUpdateRebuildsTheUserEdgesAndDitchesFromTheStations)
{
    const TRoadHooks saved = RoadHooks();
    RegisterUpdateHub();
    Compute(Section(2), 1);
    // A user pavement edge left of 7.7 m and a ditch on the right at the
    // first station, outside the computed range.
    Road->DiaPlaceList[0]->OdoUserLeft = 7.7;
    Road->DiaPlaceList[0]->TafRight = 9;
    for (size_t i = 1; i < Road->DiaPlaceList.size(); ++i)
        Road->DiaPlaceList[i]->TafRight = 0;
    int32_t updated = 0, total = 0;
    ASSERT_TRUE(UpdatePlanFromSections(*Project, Set->Id, spEdges, updated, total));
    const TParLine* left = Road->ParLineByID(-52);
    ASSERT_NE(left, nullptr);
    const double x0 = Road->DiaPlaceList[0]->KiloPos;
    EXPECT_NEAR(left->GetWidthAtXth(x0), -7.7, 1e-9);
    for (int id : {52, 102, -102, 141, -141, 111, -111, 121, -121})
        EXPECT_NE(Road->ParLineByID(id), nullptr) << id;
    // The slope start and land take have a point at every station at least,
    // each with the slope's fill or cut class.
    for (int id : {111, -121}) {
        const TParLine& line = *Road->ParLineByID(id);
        EXPECT_GE(line.Count(), id == 111 ? 2 : static_cast<int>(Road->DiaPlaceList.size())) << id;
        for (const auto& p : line.ParPoints)
            EXPECT_TRUE(p->ColorInteger() == 1 || p->ColorInteger() == 2) << id;
    }
    // A slope change through a station rebuilds that line and clears the
    // slope ticks.
    Road->PranhTickCountL = 7;
    Road->DiaPlaceList[1]->SetTexEndLeft(Road->DiaPlaceList[1]->TexEndLeft + 2);
    EXPECT_EQ(Road->PranhTickCountL, 0);
    const TParLine& take = *Road->ParLineByID(-121);
    const int k = take.ParPointAtXth(Road->DiaPlaceList[1]->KiloPos);
    ASSERT_GE(k, 0);
    EXPECT_NEAR(take.iPoint(k)->_W,
                -(Road->DiaPlaceList[1]->TexEndLeft - Road->DiaPlaceList[1]->KatPlatosLeft), 1e-9);
    // The right ditch edge shows from the first station to the middle of
    // the interval after it, and is hidden after.
    const TParLine& ditch = *Road->ParLineByID(141);
    ASSERT_GE(ditch.Count(), 3);
    EXPECT_FALSE(ditch.iPoint(0)->PenIsUp());
    EXPECT_NEAR(ditch.iPoint(0)->_Xth, x0, 1e-9);
    EXPECT_TRUE(ditch.iPoint(-1)->PenIsUp());
    RoadHooks() = saved;
}

// The update ends with the outlines around the road's intersections: the
// road's own side of each is rebuilt.
TEST_F(PlanFromSections, TheUpdateRebuildsTheOutlinesAroundTheRoadsIntersections)
{
    const TRoadHooks saved = RoadHooks();
    RegisterUpdateHub();
    Compute(Section(2), 1);
    TRoad* other = nullptr;
    for (const auto& r : Plan->RoadList)
        if (r.get() != Road)
            other = r.get();
    ASSERT_NE(other, nullptr);
    TIntersection* onMain = Plan->NewInterSection(false);
    onMain->MainRoadId = Road->RoadSetID;
    onMain->SecondaryRoadId = other->RoadSetID;
    TIntersection* onSec = Plan->NewInterSection(false);
    onSec->MainRoadId = other->RoadSetID;
    onSec->SecondaryRoadId = Road->RoadSetID;
    int32_t updated = 0, total = 0;
    ASSERT_TRUE(UpdatePlanFromSections(*Project, Set->Id, spEdges, updated, total));
    EXPECT_TRUE(onMain->MainRoadParlines);
    EXPECT_FALSE(onMain->SecRoadParlines);
    EXPECT_TRUE(onSec->SecRoadParlines);
    EXPECT_FALSE(onSec->MainRoadParlines);
    RoadHooks() = saved;
}

}  // namespace

// The readiness checks of a road ask how many of its sections are not
// computed: none when all are, one when one is made uncomputed.
TEST_F(PlanFromSections, UncomputedSectionsAreCountedForTheReadinessChecks)
{
    const auto saved = RoadServices().UncalculatedSections;
    RegisterUpdateHub();
    const auto& count = RoadServices().UncalculatedSections;
    ASSERT_TRUE(count);
    TSecProjectModel* sec = Sections();
    ASSERT_NE(sec, nullptr);
    for (TIndexItem* e : sec->SecIndex)
        e->Diatomh->CalcOk = true;
    EXPECT_EQ(count(*sec), 0);
    sec->SecIndex.GetItem(3)->Diatomh->CalcOk = false;
    EXPECT_EQ(count(*sec), 1);
    RoadServices().UncalculatedSections = saved;
}

namespace {

// The free space beside the outer lanes: sought on the design line from the
// observer on the outer lane (outer edge less hard shoulder and half a
// lane); a side whose cut is marked counts as open; a station whose section
// is not computed loses its values.
TEST_F(PlanFromSections, FreeSpaceIsSoughtFromTheOuterLaneAndACutSideIsOpen)
{
    Road->Options.LeaLeft = 1.5;
    Road->Options.CircLane = 3.75;
    TDiaPlace& p = *Road->DiaPlaceList[2];
    const TParLine* outer = Road->ParLineByID(-52) ? Road->ParLineByID(-52) : Road->ParLineByID(-51);
    ASSERT_NE(outer, nullptr);
    const double a = outer->ExtGetWidthAtXtH(p.KiloPos) + 1.5 + 3.75 / 2;
    TDiatomh& d = Section(2);
    Compute(d, 1);
    d.XomStateL = 0;
    d.XomStateR = 1;
    TCurve& tex = *d.Tex();
    tex.ClearPoints();
    // A bump just beyond the observer closes the view there; from the edge
    // itself the view would reach the far slope.
    for (auto [x, y] : std::initializer_list<std::pair<double, double>>{
             {a - 20, 104}, {a - 6, 98}, {a - 3, 101}, {a - 0.5, 98}, {a + 30, 98}})
        tex.NewPoint(-1, spPoint, x, y, 0);
    TCurve& outline = *d.TexPer();
    outline.ClearPoints();
    outline.NewPoint(-1, spPoint, a - 50, 100, 0);
    outline.NewPoint(-1, spPoint, a + 50, 100, 0);
    TDiaPlace& uncomputed = *Road->DiaPlaceList[3];
    uncomputed.FreeSpaceL = 5;
    uncomputed.IsInfiniteL = true;
    int32_t updated = 0, total = 0;
    ASSERT_TRUE(UpdatePlanFromSections(*Project, Set->Id, spEdges, updated, total));
    EXPECT_NEAR(p.FreeSpaceL, a - 0.5 - 2.5 * 2.0 / 3.0, 1e-9);
    EXPECT_FALSE(p.IsInfiniteL);
    EXPECT_EQ(p.FreeSpaceR, Undefined);
    EXPECT_TRUE(p.IsInfiniteR);
    EXPECT_EQ(uncomputed.FreeSpaceL, Undefined);
    EXPECT_FALSE(uncomputed.IsInfiniteL);
}

}  // namespace

namespace {

int32_t RoadSetPlace(const TProject& Project, int32_t Id)
{
    const auto& sets = Project.Manager->RoadSets;
    for (size_t i = 0; i < sets.size(); ++i)
        if (sets[i]->Id == Id)
            return static_cast<int32_t>(i) + 1;
    return 0;
}

// Wall and bench lines go into their layers of the plan drawing, named after
// the road set's place; a repeated update empties the layers first.
TEST_F(PlanFromSections, WallAndBenchLinesFillTheirLayersOnceWhateverTheRepeats)
{
    TSecProjectModel* sec = Sections();
    ASSERT_GE(sec->SecIndex.Count(), 4);
    const TErgasiaItem* wallWork = sec->Ergasies->ErgasiaByFamily(WallFamily, 0);
    ASSERT_NE(wallWork, nullptr);
    for (int32_t i : {0, 1, 3}) {
        TCurve* wall = Section(i).NewCurveByEKS(wallWork->eCode(), 0, 0);
        wall->SetSide(1);
        for (auto [x, y] : std::initializer_list<std::pair<double, double>>{{-8, 7}, {-8, 10}, {-7, 10}, {-7, 7}})
            wall->NewPoint(-1, spPoint, x, y, 0);
    }
    Section(2).PaginesR = {{6, 1}, {7, 2}};
    TDrawing* drawing = Plan->Drawing();
    ASSERT_NE(drawing, nullptr);
    const std::string suffix = "_R" + std::to_string(RoadSetPlace(*Project, Set->Id));
    for (int round = 0; round < 2; ++round) {
        int32_t updated = 0, total = 0;
        ASSERT_TRUE(UpdatePlanFromSections(*Project, Set->Id, spWalls | spBenches, updated, total));
        EXPECT_EQ(updated, static_cast<int32_t>(Road->DiaPlaceList.size()));
        TDrawingLayer* walls = drawing->LayerByName(DefaultWallsLayerInHor + suffix);
        ASSERT_NE(walls, nullptr);
        // Left walls only: two lines (sections 0-1 and 3) for each of the
        // outer and inner top.
        ASSERT_EQ(walls->Count(), 4) << round;
        auto* first = dynamic_cast<TDrawingLine*>(walls->Item(0));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->Count(), 2);
        EXPECT_EQ(first->GetPointZ(0), 10);
        EXPECT_EQ(first->Color, ByLayerColor);
        EXPECT_EQ(first->LWidth, ByLayerLWidth);
        EXPECT_EQ(first->LType, ByLayerLType);
        TDrawingLayer* benches = drawing->LayerByName(DefaultBenchesLayerInHor + suffix);
        ASSERT_NE(benches, nullptr);
        EXPECT_EQ(benches->Count(), 2) << "one pair";
        EXPECT_EQ(benches->Color, 5526780);
        EXPECT_EQ(benches->LType, 1);
        EXPECT_EQ(benches->LWidth, 1);
    }
}

// The chosen-point lines ask for the point, offered the previous choice once
// there is one; the answer is kept even when cancelled.
TEST_F(PlanFromSections, ChosenPointLinesRememberTheLastChoice)
{
    TSecProjectModel* sec = Sections();
    LastFromSecUpdate() = TFromSecUpdateRec{};
    std::vector<TFromSecUpdateRec> offered;
    bool accept = true;
    UpdateHooks().SecToHorDialog = [&](TSec&, TFromSecUpdateRec& c) {
        offered.push_back(c);
        c.Name = "Άξονας σημείων";
        c.SrcLine = &sec->Ergasies->Ergasia(1);
        c.SrcLineNo = 1;
        c.xMode = 1;
        c.Dx = 0;
        return accept;
    };
    int32_t updated = 0, total = 0;
    ASSERT_TRUE(UpdatePlanFromSections(*Project, Set->Id, spSelective, updated, total));
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].xMode, -1);
    TDrawingLayer* layer =
        Plan->Drawing()->LayerByName("Άξονας σημείων_R" + std::to_string(RoadSetPlace(*Project, Set->Id)));
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->Count(), 1);
    auto* line = dynamic_cast<TDrawingLine*>(layer->Item(0));
    ASSERT_NE(line, nullptr);
    // Through the ground at the axis of every section: its plan point.
    ASSERT_EQ(line->Count(), sec->SecIndex.Count());
    const TDiatomh& d = Section(1);
    double z = 0;
    ASSERT_TRUE(Terrain->GetZFromXY(d.HorX, d.HorY, z));
    EXPECT_NEAR(line->GetPointX(1), d.HorX, 1e-9);
    EXPECT_NEAR(line->GetPointY(1), d.HorY, 1e-9);
    EXPECT_NEAR(line->GetPointZ(1), z, 1e-6);
    accept = false;
    EXPECT_FALSE(UpdatePlanFromSections(*Project, Set->Id, spSelective, updated, total));
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[1].xMode, 1);
    EXPECT_EQ(offered[1].Name, "Άξονας σημείων");
    EXPECT_EQ(LastFromSecUpdate().Name, "Άξονας σημείων");
    UpdateHooks().SecToHorDialog = nullptr;
    EXPECT_FALSE(UpdatePlanFromSections(*Project, Set->Id, spSelective, updated, total));
}

}  // namespace
