// The areas between a road's land-take and deck lines as rows and filled
// outlines, two-point lines, the road's snap in the plan view, its removal
// from the plan and the renaming of its vertices and coded stations.
#include "core/program_settings.h"
#include "core/road_options.h"
#include "core/text_helpers.h"
#include "document/prefs.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "graphics/grx2d.h"
#include "graphics/polygon_pattern_library.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_pick_visibility.h"
#include "road/road_services.h"
#include "road/tests/blank_plan_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

using TPlanView = test_junction::TBlankPlanView;

// A project with a plan and a plan view: snap tolerance 1, click tolerance 2.
struct TPlanProject {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    TPlanView* View = nullptr;
    TPlanProject()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        auto view = std::make_unique<TPlanView>(Project.get());
        View = view.get();
        View->MouseSnapNearX = View->MouseSnapNearY = 1;
        View->MouseClickNearX = View->MouseClickNearY = 2;
        Project->ListOfGrx.push_back(std::move(view));
        Project->GrxInProject = View;
    }
    ~TPlanProject()
    {
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }

    // A straight road of its own road set along x from 0 to 300 with a
    // 3.5 m pavement and a 1 m shoulder each side.
    TRoad& Road(const std::string& name = "R1")
    {
        TRoad* road = Plan().NewRoad(true);
        if (TRoadSet* set = road->GetRoadSet())
            set->Name = name;
        TRoadOptions& o = road->Options;
        o.PlatosLeft = o.PlatosRight = 3.5;
        o.ErismaLeft = o.ErismaRight = 1;
        o.LeaLeft = o.LeaRight = 0;
        o.SecAxisLeft = o.SecAxisRight = 0;
        o.NisidaLeft = o.NisidaRight = 0;
        o.SweptPathDistLeft = o.SweptPathDistRight = 0;
        o.OriogrFollowAxes = o.NisidesFollowAxes = false;
        road->AutoDiaPlace = false;
        for (double x : {0.0, 150.0, 300.0}) {
            TRoadPI* pi = road->NewPI();
            pi->X = x;
            pi->Y = 0;
        }
        road->Calculate(true);
        return *road;
    }
};

std::vector<std::string> Fields(const std::string& row)
{
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = row.find("; ", from)) != std::string::npos; from = at + 2)
        out.push_back(row.substr(from, at - from));
    out.push_back(row.substr(from));
    return out;
}

TEST(RoadAreas, OutlineRunsAlongTheFirstLineAndBackAlongTheSecond)
{
    TPlanProject p;
    TRoad& road = p.Road();
    TParLine* left = road.MakeParLineBetween(0, 300, -10, -121);
    TParLine* right = road.MakeParLineBetween(0, 300, 10, 121);
    TDrawPntArray points;
    const int n = road.ParLinesToPolygon(true, left, right, points);
    ASSERT_EQ(n, 4);
    ASSERT_EQ(points.size(), 4u);
    // Left line forward (y = +10 on the left of an eastward road), then the
    // right line backward.
    const double expect[4][2] = {{0, 10}, {300, 10}, {300, -10}, {0, -10}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(points[static_cast<size_t>(i)].X, expect[i][0], 1e-9) << i;
        EXPECT_NEAR(points[static_cast<size_t>(i)].Y, expect[i][1], 1e-9) << i;
    }
    // A line of one point adds nothing; no lines, no points.
    TParLine* one = road.NewParLine(131);
    TParPoint* q = one->NewPoint();
    q->_SetXth(10);
    q->_SetW(3);
    EXPECT_EQ(road.ParLinesToPolygon(true, one, right, points), 2);
    EXPECT_NEAR(points[0].X, 300, 1e-9);
    EXPECT_EQ(road.ParLinesToPolygon(false, nullptr, nullptr, points), 0);
    EXPECT_TRUE(points.empty());
}

TEST(RoadAreas, RowsGiveTheLandTakeAndDeckAreasAndZeroWithoutLandTakeLines)
{
    TPlanProject p;
    TRoad& road = p.Road();
    std::vector<std::string> areas, points;
    road.CalcEmvadaKatalipsis(areas, points, false, true, nullptr, 0.01, 1, "K", "D");
    ASSERT_EQ(areas.size(), 1u);
    std::vector<std::string> f = Fields(areas[0]);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0], "R1");
    EXPECT_EQ(std::strtod(f[1].c_str(), nullptr), 0);
    // No user deck edges: the deck lines 4.5 m either side.
    EXPECT_NEAR(std::strtod(f[2].c_str(), nullptr), 2700, 0.01);
    EXPECT_EQ(f[2].find(','), std::string::npos);
    // Without drawings only the two headers, each after an empty row.
    EXPECT_EQ(points, (std::vector<std::string>{"", "R1", "Α/Α; X; Y", "", "Α/Α; X; Y"}));

    road.MakeParLineBetween(0, 300, -10, -121);
    road.MakeParLineBetween(0, 300, 12, 121);
    areas.clear();
    road.CalcEmvadaKatalipsis(areas, points, false, true, nullptr, 0.01, 1, "K", "D");
    f = Fields(areas[0]);
    EXPECT_NEAR(std::strtod(f[1].c_str(), nullptr), 6600, 0.01);
}

TEST(RoadAreas, DrawnOutlinesAreFilledWithNumberedCornersAndANameWithTheSeparatorIsQuoted)
{
    TPlanProject p;
    TRoad& road = p.Road("A; \"B\"");
    road.MakeParLineBetween(0, 300, -10, -121);
    road.MakeParLineBetween(0, 300, 10, 121);
    TDrawingLayer layer(p.Project.get());
    std::vector<std::string> areas, points;
    road.CalcEmvadaKatalipsis(areas, points, true, true, &layer, 0.01, 1, "K", "D");
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].rfind("\"A; \"\"B\"\"\"; ", 0), 0u) << areas[0];
    int lines = 0, labels = 0;
    std::vector<int32_t> colors;
    for (const auto& item : layer.List) {
        if (auto* line = dynamic_cast<TDrawingLine*>(item.get())) {
            ++lines;
            colors.push_back(line->Color);
            EXPECT_TRUE(line->Closed);
            EXPECT_EQ(line->Pattern, &SolidPolygonPattern());
            EXPECT_EQ(line->Count(), 4);
        } else if (dynamic_cast<TDrawingString*>(item.get())) {
            ++labels;
        }
    }
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(colors, (std::vector<int32_t>{16538660, 16579668}));
    EXPECT_EQ(labels, 8);
    // The rows: empty, name, header, four corners, empty, header, four.
    ASSERT_EQ(points.size(), 13u);
    EXPECT_EQ(points[2], "Α/Α; X; Y");
    std::vector<std::string> corner = Fields(points[3]);
    ASSERT_EQ(corner.size(), 3u);
    EXPECT_EQ(corner[0], "K1");
    // The first land-take corner (0, 10): its label 4 m away, square to the
    // direction from the next corner (300, 10) to the previous one (0, -10).
    const double t = std::atan2(-20.0, -300.0) - M_PI / 2;
    EXPECT_NEAR(std::strtod(corner[1].c_str(), nullptr), 4 * std::cos(t), 0.006);
    EXPECT_NEAR(std::strtod(corner[2].c_str(), nullptr), 10 + 4 * std::sin(t), 0.006);
    EXPECT_EQ(Fields(points[9])[0], "D1");
    EXPECT_NEAR(std::strtod(Fields(areas[0]).back().c_str(), nullptr), 2700, 0.01);
}

TEST(RoadLines, TwoPointLineIsAlwaysAppendedAndThePointFormNeedsEqualDistances)
{
    TPlanProject p;
    TRoad& road = p.Road();
    const int before = road.ParLinesCount();
    TParLine* a = road.MakeParLineBetween(20, 80, 6, 300);
    TParLine* b = road.MakeParLineBetween(30, 40, 6, 300);
    EXPECT_NE(a, b);
    EXPECT_EQ(road.ParLinesCount(), before + 2);
    ASSERT_EQ(a->Count(), 2);
    EXPECT_EQ(a->_LType, 2);
    EXPECT_EQ(a->_LTypeFactor, 0.5);
    EXPECT_EQ(a->Xth1, 20);
    EXPECT_EQ(a->Xth2, 80);
    EXPECT_EQ(a->w, 6);
    for (int i : {0, 1}) {
        const TParPoint& q = *a->iPoint(i);
        EXPECT_EQ(q.GetId1Integer(), 2);
        EXPECT_EQ(q.GetId2Integer(), 2);
        EXPECT_TRUE(q.FollowAxis);
        EXPECT_EQ(q._W, 6);
        EXPECT_NEAR(q._Y, -6, 1e-9);
    }
    struct TCase {
        double y1, y2;
        bool made;
    };
    for (const TCase c : {TCase{-5, -5.009, true}, TCase{-5, -5.02, false}, TCase{5, -5, false}}) {
        TParLine* line = road.MakeParLineBetween(TRealPoint{50, c.y1}, TRealPoint{120, c.y2}, 301);
        EXPECT_EQ(line != nullptr, c.made) << c.y2;
        if (line) {
            EXPECT_NEAR(line->iPoint(0)->_Xth, 50, 1e-9);
            EXPECT_NEAR(line->iPoint(1)->_Xth, 120, 1e-9);
            EXPECT_NEAR(line->w, 5, 1e-9);
        }
    }
}

TEST(RoadSnap, VerticesStationsAndSectionLinesBySwitchAndNeverTheMovedStation)
{
    TPlanProject p;
    TRoad& road = p.Road();
    TDiaPlace* d = road.AddDiaPlace(100);
    ASSERT_NE(d, nullptr);
    d->OdoPlatosLeft = d->OdoPlatosRight = 3.5;
    d->KatPlatosLeft = d->KatPlatosRight = 4.5;
    TRealPoint L{}, R{};
    d->GetLeftRight(L, R);
    const auto saved = RoadServices().PickVisibility;
    TRoadPickVisibility vis;
    RoadServices().PickVisibility = [&vis](const TRoad&) { return vis; };
    struct TCase {
        const char* what;
        bool kor, dia;
        double xi, yi;
        double result;
        int res;
        double sx, sy;
    };
    const double sectionX = (L.xi + R.xi) / 2;
    const TCase cases[] = {
        {"both off", false, false, 150.2, 0.1, Undefined, -1, -1, -1},
        {"a vertex", true, false, 150.2, 0.1, 0.2, 152, 150, 0},
        {"the station off", true, false, d->X + 0.3, d->Y, Undefined, -1, -1, -1},
        {"the station", false, true, d->X + 0.3, d->Y + 0.1, 0.3, 152, d->X, d->Y},
        // 1.5 beside the section line, 0.6 along it from the station point:
        // too far for a point snap, the line's foot within the click reach.
        {"the section line", false, true, sectionX + 1.5, L.yi + 0.35 * (R.yi - L.yi), 1.5, 151, sectionX,
         L.yi + 0.35 * (R.yi - L.yi)},
    };
    for (const TCase& c : cases) {
        vis.SnapRoadKor = c.kor;
        vis.SnapRoadDia = c.dia;
        double sx = -1, sy = -1;
        int res = -1;
        const double r = road.SnapOnItem(c.xi, c.yi, sx, sy, res);
        EXPECT_NEAR(r, c.result, 1e-9) << c.what;
        EXPECT_EQ(res, c.res) << c.what;
        EXPECT_NEAR(sx, c.sx, 1e-9) << c.what;
        EXPECT_NEAR(sy, c.sy, 1e-9) << c.what;
    }
    // The station being moved is no target; a hidden station neither.
    vis.SnapRoadKor = false;
    vis.SnapRoadDia = true;
    double sx = -1, sy = -1;
    int res = -1;
    p.View->SetCurrentItem(d);
    EXPECT_EQ(road.SnapOnItem(d->X + 0.3, d->Y, sx, sy, res), Undefined);
    EXPECT_EQ(res, -1);
    p.View->SetCurrentItem(nullptr);
    vis.SecVisible = false;
    EXPECT_EQ(road.SnapOnItem(d->X + 0.3, d->Y, sx, sy, res), Undefined);
    RoadServices().PickVisibility = saved;
}

TEST(RoadSnap, SectionLineSnapKeepsTheDistanceSoAPointAsNearWinsAfterIt)
{
    TPlanProject p;
    TRoad& road = p.Road();
    // A section line from 0.5 m left to 10 m right of the axis.
    road.Options.DiaZoneWidthLeft = 0.5;
    road.Options.DiaZoneWidthRight = 10;
    TDiaPlace* d = road.AddDiaPlace(100);
    ASSERT_NE(d, nullptr);
    TRealPoint L{}, R{};
    d->GetLeftRight(L, R);
    ASSERT_NEAR(L.yi, 0.5, 1e-9);
    ASSERT_NEAR(R.yi, -10, 1e-9);
    const auto saved = RoadServices().PickVisibility;
    TRoadPickVisibility vis;
    vis.SnapRoadDia = true;
    RoadServices().PickVisibility = [&vis](const TRoad&) { return vis; };
    // 0.5 m beside the line, near its left end (t about 0.07): the foot is
    // taken at the distance 0.5, and the station's point, as near, after it.
    // Keeping t there would have kept the foot against the point.
    double sx = -1, sy = -1;
    int res = -1;
    const double r = road.SnapOnItem(100.5, -0.2, sx, sy, res);
    EXPECT_NEAR(r, 0.5, 1e-9);
    EXPECT_EQ(res, 152);
    EXPECT_NEAR(sx, d->X, 1e-9);
    EXPECT_NEAR(sy, d->Y, 1e-9);
    RoadServices().PickVisibility = saved;
}

TEST(RoadNames, CodedStationsTakeTheirPrefixAndTheVertexNumber)
{
    TPlanProject p;
    TRoad& road = p.Road();
    for (int i = 0; i < road.PICount(); ++i)
        road.iPI(i)->TopLabel = "X";
    road.Options.cDiaName[3] = "SK";
    struct TCase {
        int code, vertex;
        const char* name;
        const char* expect;
    };
    const std::string prefix = VertexLabelPrefix();
    const TCase cases[] = {{3, 1, "old", "SK2"}, {0, 1, "plain", "plain"}, {13, 1, "odd", "odd"},
                           {-1, 1, "neg", "neg"}};
    for (const TCase& c : cases) {
        TDiaPlace* d = road.NewDiaPlace();
        d->Code = c.code;
        d->Koryfh = c.vertex;
        d->Name = c.name;
    }
    road.ResetTopLabels();
    for (int i = 0; i < road.PICount(); ++i)
        EXPECT_EQ(road.iPI(i)->TopLabel, prefix + std::to_string(i + 1));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(road.DiaPlaceList[i]->Name, cases[i].expect) << i;
    // On a vertex labelled K12 the station is the prefix and 12.
    road.iPI(1)->TopLabel = "K12";
    road.ResetDiaLabels();
    EXPECT_EQ(road.DiaPlaceList[0]->Name, "SK12");
}

TEST(RoadNames, DeletedRoadLeavesThePlan)
{
    TPlanProject p;
    TRoad& a = p.Road("A");
    TRoad& b = p.Road("B");
    ASSERT_EQ(p.Plan().RoadList.size(), 2u);
    a.DeleteItem();
    ASSERT_EQ(p.Plan().RoadList.size(), 1u);
    EXPECT_EQ(p.Plan().RoadList[0].get(), &b);
}

TEST(RoadPointers, AtOneToAThousandAPointerStartsSixtyMetresRightWithATwoMetreHead)
{
    TPlanProject p;
    TRoad& road = p.Road();
    p.Project->PlanDrawing = std::make_unique<TDrawing>(p.Project.get());
    auto& drawing = static_cast<TDrawing&>(*p.Project->PlanDrawing);
    p.Project->Prefs->SetPrintScaleX(1000);
    TDiaPlace* d = road.AddDiaPlace(100);
    ASSERT_NE(d, nullptr);
    d->Name = "Σ1";
    road.AddDiaPlace(200);
    ASSERT_EQ(DxfStationPointersLayer, "STATIONPOINTERS");
    EXPECT_EQ(road.AddDiaplacePointers(), 2);
    TDrawingLayer* layer = drawing.LayerByName("STATIONPOINTERS");
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->List.size(), 4u);
    const auto* line = dynamic_cast<const TDrawingLine*>(layer->List[0].get());
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->Count(), 5);
    // From 60 m right of the axis (an eastward road: -y) to the station,
    // the head 2 m long and 2 m wide, back to the tip.
    const double expect[5][2] = {{100, -60}, {100, 0}, {99, -2}, {101, -2}, {100, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(line->GetPointX(i), expect[i][0], 1e-9) << i;
        EXPECT_NEAR(line->GetPointY(i), expect[i][1], 1e-9) << i;
    }
    const auto* text = dynamic_cast<const TDrawingString*>(layer->List[1].get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text, "Σ1   " + StationText(100 + road.StartKilometer()));
    EXPECT_NEAR(text->X, 99.5, 1e-9);
    EXPECT_NEAR(text->Y, -60, 1e-9);
    EXPECT_EQ(text->Alignment, 2);
    // At 1:500 the pointers are half as long, on the same layer.
    p.Project->Prefs->SetPrintScaleX(500);
    road.AddDiaplacePointers();
    EXPECT_EQ(layer->List.size(), 8u);
    EXPECT_NEAR(dynamic_cast<const TDrawingLine*>(layer->List[4].get())->GetPointY(0), -30, 1e-9);
    // The layer the settings name.
    const std::string saved = DxfStationPointersLayer;
    DxfStationPointersLayer = "POINTERS";
    road.AddDiaplacePointers();
    ASSERT_NE(drawing.LayerByName("POINTERS"), nullptr);
    EXPECT_EQ(drawing.LayerByName("POINTERS")->List.size(), 4u);
    DxfStationPointersLayer = saved;
}

}  // namespace
