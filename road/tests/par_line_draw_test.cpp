// A road line turned into drawing points: the steps of the walk on straights
// and clothoids, the stretch before the road's start, arcs as bulges, the
// simplification, the print runs by colour code and picking the stretch
// under the pointer.
#include "core/road_options.h"
#include "document/prefs.h"
#include "document/project.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/clothoid.h"
#include "graphics/generic_output.h"
#include "graphics/grx2d.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_pick_visibility.h"
#include "road/road_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

using namespace vialtro;

namespace {

class TPlanView : public TGrx2d {
public:
    explicit TPlanView(TCloneable* owner) : TGrx2d(owner) {}
    int32_t ViewType() const override { return ViewTypePlan; }
    bool Load(TKesFile&, const std::string&) override { return false; }
    void Save(TKesFile&, const std::string&) override {}
    void Draw() override {}
    void DrawDemonstration() override {}
    void FillGrxList(int) override { GrxList = Items; }
    void ReCalcLimits() override { ForceReCalcLimits(); }
    void SelectItemsInBox(double, double, double, double) override {}
    std::vector<TGrxItem*> FindItemListNear(double, double, double) override { return {}; }
    TGrxItem* FindItemNear(double, double, double, TFloatData&) override { return nullptr; }
    double SnapOnItem(double, double, double&, double&) override { return Undefined; }
    std::vector<TGrxItem*> Items;
};

// Every polyline call of the driver in order, vertices with their bulges.
class TRecordingOutput : public TGenericOutput {
public:
    explicit TRecordingOutput(TProject* p) : TGenericOutput(p) { Driver = 3; }
    void SetLayer(const std::string& aLayer) override { Log << "layer " << aLayer << "\n"; }
    void PrnSetPen(int32_t AColor, double ALineWidth, int32_t ALineType, double, bool) override
    {
        Log << "pen " << AColor << " " << ALineWidth << " " << ALineType << "\n";
    }
    void PrnPolylineBegin(bool Closed) override
    {
        Log << "begin\n";
        TGenericOutput::PrnPolylineBegin(Closed);
    }
    void PrnPolylineEnd(double) override
    {
        for (int i = 0; i < PolyPointCount; ++i) {
            const TPrnPoint& p = PolyPoints[static_cast<size_t>(i)];
            if (p.Bulge != 0)
                ++Bulges;
        }
        Log << "end " << PolyPointCount << "\n";
        Ends.push_back(PolyPointCount);
    }
    std::ostringstream Log;
    std::vector<int> Ends;
    int Bulges = 0;
};

struct TPlan {
    TProject Project;
    TPlanView* View = nullptr;
    TPlan()
    {
        auto view = std::make_unique<TPlanView>(&Project);
        View = view.get();
        View->MouseClickNearX = View->MouseClickNearY = 2;
        Project.ListOfGrx.push_back(std::move(view));
        Project.GrxInProject = View;
    }
};

TRoadPI* AddVertex(TRoad& road, double x, double y)
{
    TRoadPI* pi = road.NewPI();
    pi->X = x;
    pi->Y = y;
    return pi;
}

void MakeCurve(TRoadPI& pi, double R, double A)
{
    pi.KorType = KorClassic;
    pi.DefaultElements();
    auto* in = static_cast<TKlothElement*>(pi.Element(0));
    auto* arc = static_cast<TCycleElement*>(pi.Element(1));
    auto* out = static_cast<TKlothElement*>(pi.Element(2));
    for (TKlothElement* t : {in, out}) {
        t->R = R;
        t->A = A;
        KlothParams(R, t->A, t->L, t->e, 0);
    }
    arc->R = R;
    arc->e1 = in->e;
    arc->e2 = out->e;
}

void PlainOptions(TRoad& road)
{
    TRoadOptions& o = road.Options;
    o.PlatosLeft = o.PlatosRight = 3.5;
    o.ErismaLeft = o.ErismaRight = 1;
    o.LeaLeft = o.LeaRight = 0;
    o.SecAxisLeft = o.SecAxisRight = 0;
    o.NisidaLeft = o.NisidaRight = 0;
    o.SweptPathDistLeft = o.SweptPathDistRight = 0;
    o.OriogrFollowAxes = o.NisidesFollowAxes = false;
    road.AutoDiaPlace = false;
}

// Straight, one curve of radius 150 with clothoids A = 80, straight.
void CurvedRoad(TRoad& road)
{
    PlainOptions(road);
    AddVertex(road, 0, 0);
    MakeCurve(*AddVertex(road, 300, 0), 150, 80);
    AddVertex(road, 300, 300);
    road.Calculate(true);
}

TDrawPntArray Polyline(TParLine& line, bool arcs)
{
    TDrawPntArray pts;
    line.MakePolyline(pts, 0.2, arcs);
    return pts;
}

TEST(ParLineWalk, StraightWithLinearOffsetIsOneStepAndCurvesAreDense)
{
    TRoad road;
    PlainOptions(road);
    AddVertex(road, 0, 0);
    AddVertex(road, 500, 0);
    road.Calculate(true);
    ASSERT_TRUE(road.Calculated);
    TDrawPntArray pts = Polyline(*road.ParLineByID(51), false);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_NEAR(pts[1].X, 500, 1e-9);
    EXPECT_NEAR(pts[1].Y, -3.5, 1e-9);
}

// A road far beyond any project (read from a file: a quarter turn of radius
// 200 km, 314 km of arc) was walked at 0.2 m, some 1.6 million points a
// line; its walk keeps to a bounded number of points, and the chords between
// them stay within a millimetre of the arc.
TEST(ParLineWalk, AnArcOfHundredsOfKilometresIsWalkedInBoundedStepsWithinAMillimetre)
{
    TRoad road;
    PlainOptions(road);
    const double R = 2e5;
    AddVertex(road, 0, 0);
    MakeCurve(*AddVertex(road, 3 * R, 0), R, 0);
    AddVertex(road, 3 * R, 3 * R);
    road.Calculate(true);
    ASSERT_TRUE(road.Calculated);
    // Two straights of 2R and the quarter turn between them.
    ASSERT_NEAR(road.EndXth(), 4 * R + R * std::numbers::pi / 2, 1e-3);
    TDrawPntArray pts = Polyline(*road.ParLineByID(51), false);
    ASSERT_GT(pts.size(), 1000u);
    ASSERT_LT(pts.size(), 100100u);
    // The arc turns left about (2R, R): the right edge 3.5 m outside it.
    int onArc = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        const double mx = (pts[i - 1].X + pts[i].X) / 2, my = (pts[i - 1].Y + pts[i].Y) / 2;
        if (mx < 2 * R + 1 || my > R - 1)
            continue;
        ++onArc;
        EXPECT_NEAR(std::hypot(mx - 2 * R, my - R), R + 3.5, 1e-3) << i;
    }
    EXPECT_GT(onArc, 1000);
}

TEST(ParLineWalk, DrawingPointsAreBuiltOnceAndAgainWhenAPointChanges)
{
    TProject project;
    TRoad road(&project);
    PlainOptions(road);
    AddVertex(road, 0, 0);
    AddVertex(road, 500, 0);
    road.Calculate(true);
    TParLine& line = *road.ParLineByID(51);
    line.PrnLod = true;
    line.FillForDraw();
    ASSERT_TRUE(line.DrawDone);
    ASSERT_EQ(line.DrawPntCount, 2);
    line.iPoint(-1)->_SetW(6);
    EXPECT_FALSE(line.DrawDone);
    line.FillForDraw();
    const double y = line.DrawPnt[1].Y;
    EXPECT_NEAR(y, -6, 1e-9);
    // A line of one point, or of stretches that are not drawn, draws nothing.
    line.iPoint(0)->_ID2 = 0;
    line.ResetDrawing();
    line.FillForDraw();
    EXPECT_EQ(line.DrawPntCount, 0);
    EXPECT_EQ(line.LodPntCount, 0);
}

TEST(ParLineWalk, RightEdgeStepsGrowOnClothoidLeftEdgeKeepsTheBaseStep)
{
    TRoad road;
    CurvedRoad(road);
    ASSERT_TRUE(road.Calculated);
    const TRoadPI& pi = *road.iPI(1);
    const TKorElement& in = *pi.Element(0);
    const double R = 150, L = in.Length;
    ASSERT_GT(L, 10);
    // Stations of the walk's points inside the entry clothoid.
    const auto gaps = [&](int id) {
        TParLine& line = *road.ParLineByID(id);
        TDrawPntArray pts = Polyline(line, false);
        std::vector<double> st;
        for (const TDrawPnt& p : pts) {
            double off = 0;
            const double s = road.KmPosOfPoint(p.X, p.Y, off, 0);
            if (s > in.Kilopos + 1e-6 && s < in.EndKiloPos() - 1e-6)
                st.push_back(s);
        }
        return st;
    };
    const std::vector<double> right = gaps(51), left = gaps(-51);
    ASSERT_GT(right.size(), 3u);
    ASSERT_GT(left.size(), 3u);
    // The right edge: each step is min(0.2 min(5R, r) / R, L / 3) with r the
    // radius where the step starts.
    for (size_t i = 1; i + 1 < right.size(); ++i) {
        const double r = in.RadiusAtKiloPos(right[i - 1]);
        const double want = std::min(0.2 * std::min(5 * R, r) / R, L / 3);
        EXPECT_NEAR(right[i] - right[i - 1], want, 0.02) << i;
    }
    // Wider steps near the tangent: far fewer points than at 0.2 m.
    EXPECT_LT(right.size() * 3, left.size() * 2);
    for (size_t i = 1; i < left.size(); ++i)
        EXPECT_NEAR(left[i] - left[i - 1], 0.2, 0.01) << i;
}

TEST(ParLineWalk, FirstPointMoreThanAMetreBeforeTheRoadDrawsNothingOfItsStretch)
{
    struct TCase {
        double start;
        size_t points;  // 0 for none
        double firstX;
    };
    for (const TCase c : {TCase{-2.0, 0, 0}, TCase{-0.5, 2, 0}}) {
        TRoad road;
        PlainOptions(road);
        AddVertex(road, 0, 0);
        AddVertex(road, 500, 0);
        road.Calculate(true);
        TParLine& line = *road.ParLineByID(51);
        line.ParPoints.front()->_Xth = c.start;
        TDrawPntArray pts = Polyline(line, false);
        ASSERT_EQ(pts.size(), c.points) << c.start;
        if (c.points) {
            EXPECT_NEAR(pts[0].X, c.firstX, 1e-9);
        }
    }
}

TEST(ParLineWalk, AxisArcIsOneVertexWithItsBulge)
{
    TRoad road;
    CurvedRoad(road);
    const TKorElement& arc = *road.iPI(1)->Element(1);
    ASSERT_EQ(arc.ElementType, 10);
    TDrawPntArray pts = Polyline(*road.ParLineByID(0), true);
    int bulges = 0;
    double bulge = 0;
    for (const TDrawPnt& p : pts)
        if (const double b = p.Bulge; b != 0) {
            ++bulges;
            bulge = b;
        }
    EXPECT_EQ(bulges, 1);
    // tan of a quarter of the arc's turn, positive or negative by its side.
    EXPECT_NEAR(std::abs(bulge), std::tan(arc.Length / 150 / 4), 1e-6);
    // Without arcs the same axis is drawn through chords, no bulge.
    for (const TDrawPnt& p : Polyline(*road.ParLineByID(0), false)) {
        const double b = p.Bulge;
        EXPECT_EQ(b, 0);
    }
}

TEST(ParLineLod, KeepsForcedPointsAndCornersAtThePrintTolerance)
{
    TProject project;
    TRoad road(&project);
    TParLine line(&road, 51);
    // Collinear points, a corner beyond the tolerance, a forced point.
    const double pts[][3] = {{0, 0, 1}, {1, 0, 0}, {2, 0.01, 0}, {3, 0, 0}, {4, 0, 1}, {5, 0, 0}, {6, 1, 0}, {7, 2, 0}};
    line.DrawPntCount = 0;
    for (const auto& p : pts) {
        TDrawPnt d{};
        d.X = p[0];
        d.Y = p[1];
        d.Forced = p[2] != 0;
        line.DrawPnt[static_cast<size_t>(line.DrawPntCount++)] = d;
    }
    line.PrnLod = true;
    // 1:1000 gives 0.125 m: the 0.01 bump goes; the run breaks before the
    // forced point, keeping the collinear point ahead of it, and at the bend
    // at x = 5.
    line.BuildLodPoints();
    std::vector<double> xs;
    for (int i = 0; i < line.LodPntCount; ++i) {
        const double x = line.LodPnt[static_cast<size_t>(i)].X;
        xs.push_back(x);
    }
    EXPECT_EQ(xs, (std::vector<double>{0, 3, 5, 7}));
}

TEST(ParLinePrint, RowsByIdAndColourChangeStartsAPolylineWithTheOtherRowsPen)
{
    TParLine probe(nullptr, 0);
    const int table[][3] = {{0, 1, 1},    {240, 1, 1},   {-260, 1, 1},  {51, 2, 2},   {-52, 2, 2},
                            {101, 3, 3},  {250, 4, 4},   {141, 5, 5},   {142, 6, 6},  {143, 7, 7},
                            {121, 8, 9},  {-111, 10, 11}, {42, 16, 16}, {245, 20, 20}, {-301, 25, 25},
                            {302, 26, 26}, {150, -1, -1}, {31, -1, -1}};
    for (const auto& t : table) {
        probe.ID = t[0];
        EXPECT_EQ(probe.ParIdToPrnIdx(true), t[1]) << t[0];
        EXPECT_EQ(probe.ParIdToPrnIdx(false), t[2]) << t[0];
    }

    TPlan plan;
    TRoad road(&plan.Project);
    PlainOptions(road);
    AddVertex(road, 0, 0);
    AddVertex(road, 300, 0);
    road.Calculate(true);
    road.PrintOptions.Print = true;
    for (int r : {8, 9}) {
        TLinesPrintOption& o = road.PrintOptions.LineOptions[static_cast<size_t>(r)];
        o.Print = true;
        o.Color = r == 8 ? 111 : 222;
        o.Layer = r == 8 ? "CUT" : "FILL";
        o.LnWidth = 1;
        o.LnType = 1;
    }
    TParLine* line = road.NewParLine(121);
    // Fill from 0 to 100, cut to 200, a hidden stretch (cut) to 250, fill
    // to 300.
    const double st[][3] = {{0, 0, 0}, {100, 2, 0}, {200, 2, 1}, {250, 0, 0}, {300, 0, 0}};
    for (const auto& s : st) {
        TParPoint* p = line->NewPoint();
        p->_Xth = s[0];
        p->_W = 10;
        p->_ID2 = 2;
        p->Color = static_cast<uint8_t>(s[1]);
        p->_PenUp = static_cast<uint8_t>(s[2]);
    }
    TRecordingOutput out(&plan.Project);
    plan.View->Prn = &out;
    line->Print();
    plan.View->Prn = nullptr;
    EXPECT_EQ(out.Log.str(),
              "layer FILL\npen 222 1 1\nbegin\n"  // fill 0..100
              "end 2\nlayer CUT\npen 111 1 1\nbegin\n"  // cut 100..200, closed by the pen-up point
              "end 3\nlayer FILL\npen 222 1 1\nbegin\n"  // fill 250..300
              "end 2\n");
}

TEST(ParLinePrint, DxfAxisWritesEachArcAsOneBulgeVertex)
{
    TPlan plan;
    TRoad road(&plan.Project);
    CurvedRoad(road);
    road.PrintOptions.Print = true;
    TLinesPrintOption& row = road.PrintOptions.LineOptions[1];
    row.Print = true;
    row.Layer = "AXIS";
    TRecordingOutput out(&plan.Project);
    plan.View->Prn = &out;
    road.ParLineByID(0)->Print();
    // A plotter driver gets the arc as chords.
    TRecordingOutput plotter(&plan.Project);
    plotter.Driver = 1;
    plan.View->Prn = &plotter;
    road.ParLineByID(0)->Print();
    plan.View->Prn = nullptr;
    ASSERT_EQ(out.Ends.size(), 1u);
    EXPECT_EQ(out.Bulges, 1);
    EXPECT_EQ(plotter.Bulges, 0);
    ASSERT_EQ(plotter.Ends.size(), 1u);
    const double arc = road.iPI(1)->Element(1)->Length;
    // The chords of the arc at 0.2 m are the points the bulge saves.
    EXPECT_NEAR(plotter.Ends[0] - out.Ends[0], arc / 0.2, 3);
    // Rows switched off print nothing.
    row.Print = false;
    TRecordingOutput none(&plan.Project);
    plan.View->Prn = &none;
    road.ParLineByID(0)->Print();
    plan.View->Prn = nullptr;
    EXPECT_EQ(none.Log.str(), "");
}

TEST(ParLinePick, ClickBesideTheLineSelectsTheStretchUnderThePointer)
{
    TPlan plan;
    TRoad road(&plan.Project);
    PlainOptions(road);
    AddVertex(road, 0, 0);
    MakeCurve(*AddVertex(road, 300, 0), 0, 0);
    road.iPI(1)->KorType = KorNone;
    road.iPI(1)->Elements.clear();
    AddVertex(road, 600, 0);
    road.Calculate(true);
    TParLine& line = *road.ParLineByID(51);
    plan.View->Items.push_back(&line);
    ASSERT_GE(line.Count(), 3);
    // Away from the points: the stretch's end point index from the station.
    line.SelectItemAt(150, -4);
    EXPECT_EQ(plan.View->CurrentData.Item, line.GetParallelPos(150, 0));
    EXPECT_EQ(plan.View->CurrentData.Count, line.Count());
    // Near a point: that point, and a second click on it answers true.
    const TParPoint& p = *line.iPoint(1);
    line.SelectItemAt(p._X + 0.5, p._Y);
    EXPECT_EQ(plan.View->CurrentData.Item, 1);
    EXPECT_TRUE(line.SelectItemAt(p._X + 0.5, p._Y));
    // Distance from the line beside the road; none beyond its end.
    TFloatData fd;
    EXPECT_NEAR(line.DistFromItem(150, -5, fd), 1.5, 1e-6);
    EXPECT_EQ(line.DistFromItem(700, -5, fd), Undefined);
}

TEST(ParLineSnap, PointsFirstThenTheLineAndNothingWithTheSwitchesOff)
{
    TPlan plan;
    plan.View->MouseSnapNearX = plan.View->MouseSnapNearY = 1;
    TRoad road(&plan.Project);
    PlainOptions(road);
    AddVertex(road, 0, 0);
    AddVertex(road, 300, 0);
    road.Calculate(true);
    TParLine& line = *road.ParLineByID(51);
    plan.View->Items.push_back(&line);
    const auto saved = RoadServices().PickVisibility;
    TRoadPickVisibility vis;
    vis.KatastrVisible = true;
    RoadServices().PickVisibility = [&vis](const TRoad&) { return vis; };
    struct TCase {
        bool points, lines;
        double xi, yi;
        double result, sx, sy;
    };
    const TCase cases[] = {
        {true, true, 0.3, -3.9, 0.3, 0, -3.5},        // the first point
        {true, true, 150, -3.8, 0.3, 150, -3.5},      // beside the line, away from points
        {false, true, 0.3, -3.9, 0.4, 0.3, -3.5},     // points off: the line
        {true, false, 150, -3.8, Undefined, -1, -1},  // lines off, no point near
        {false, false, 0.3, -3.9, Undefined, -1, -1},
    };
    for (const TCase& c : cases) {
        vis.SnapRoadLinePoint = c.points;
        vis.SnapRoadLine = c.lines;
        double sx = -1, sy = -1;
        int res = -1;
        const double r = line.SnapOnItem(c.xi, c.yi, sx, sy, res);
        EXPECT_NEAR(r, c.result, 1e-9) << c.xi << " " << c.points << c.lines;
        EXPECT_NEAR(sx, c.sx, 1e-9) << c.xi;
        EXPECT_NEAR(sy, c.sy, 1e-9) << c.xi;
        EXPECT_EQ(res, c.result == Undefined ? -1 : 159);
    }
    // The road's lines hidden in the view: nothing.
    vis.KatastrVisible = false;
    double sx = -1, sy = -1;
    int res = -1;
    EXPECT_EQ(line.SnapOnItem(0.3, -3.9, sx, sy, res), Undefined);
    // The axis never snaps.
    vis.KatastrVisible = true;
    EXPECT_EQ(road.ParLineByID(0)->SnapOnItem(0.1, 0.1, sx, sy, res), Undefined);
    RoadServices().PickVisibility = saved;
}

}  // namespace
