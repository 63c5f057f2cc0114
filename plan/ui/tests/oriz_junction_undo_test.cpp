// The junction commands of the plan window on the sample with two roads
// typed by coordinates and a ring on one of them, placed by clicks: each is
// one undo step that gives the project back as it was, each crossing of a
// road with a ring takes its access with its corners there, no road's
// outline leaves the road or is hidden past a junction's ends, and an access
// asks at most once about renaming sections.
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_insert.h"
#include "road/road_pi.h"

#include "plan/ui/oriz_form.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/message_box.h"
#include "core/tests/test_folders.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/manager.h"
#include "document/road_set.h"
#include "document/tests/saved_blocks.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "ui/workwindow/input_dialogs.h"

#include <gtest/gtest.h>

#include <QAction>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace vialtro;
using vialtro::testing::Pump;
using vialtro::testing::SavedBlocks;

namespace {

constexpr TRealPoint RingCentre{478600, 4205417.1};

class OrizJunctionCommands : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            // The rename question answered No, as a user keeping the
            // sample's names would.
            return int(r.Kind == TMsgKind::Confirmation ? mrNo : mrOk);
        });
        Road2 = Typed({{478000, 4205400}, {478400, 4205440}, {478750, 4205400}});
        Road3 = Typed({{478420, 4205180}, {478400, 4205550}});
        Form->Grx()->ReCalcLimits(true);
        Form->show();
        Pump();
        Look(RingCentre, 120);
    }
    void TearDown() override
    {
        SetMessageBoxHandler(Previous);
        TOrizSampleTest::TearDown();
    }
    TRoad* Typed(const std::vector<TRealPoint>& Points)
    {
        TRoad* road = Horiz().NewRoad(true);
        for (const TRealPoint& p : Points) {
            TRoadPI* pi = road->NewPI();
            pi->X = p.xi;
            pi->Y = p.yi;
        }
        road->Calculate();
        return road;
    }
    // The ring of inscribed diameter 60 m (apron 2, circulatory width 6)
    // on Road 2, as New Circular Road makes it.
    // Drawn from its centre to the point at the angle (degrees).
    TRoad* Ring(TRealPoint Centre = RingCentre, double Radius = 27, double Drawn = 0)
    {
        TRoad* ring = Horiz().NewRoad(true);
        if (TRoadSet* set = ring->GetRoadSet())
            set->AutoUpdateSecToOriz = false;
        ring->GradeOptions.Apron = 2;
        ring->GradeOptions.RingWidth = 6;
        SetCircularRoadWidths(*ring);
        TRoadEditState drawn;
        const double a = Drawn * M_PI / 180;
        drawn.PrePnt = {Centre, {Centre.xi + Radius * std::cos(a), Centre.yi + Radius * std::sin(a)}};
        CreateCircularPIs(*ring, drawn, false, Undefined, false);
        ring->Calculate();
        Form->Grx()->ReCalcLimits(true);
        return ring;
    }
    void Look(TRealPoint At, double Half)
    {
        TGrx& g = *Form->Grx();
        g.SetExtents(At.xi - Half, At.xi + Half, At.yi - Half * 0.75, At.yi + Half * 0.75);
        g.MouseClickNearX = 6 / g.ViewScaleX;
        g.MouseClickNearY = 6 / g.ViewScaleY;
        g.MouseSnapNearX = 15 / g.ViewScaleX;
        g.MouseSnapNearY = 15 / g.ViewScaleY;
    }
    // The crossings of two roads' axes, west to east.
    std::vector<TRealPoint> Crossings(TRoad& a, TRoad& b)
    {
        std::vector<TRealPoint> points;
        Horiz().FindRoadCross(a.ParLineByID(0), b.ParLineByID(0), points, 0);
        std::sort(points.begin(), points.end(), [](TRealPoint p, TRealPoint q) { return p.xi < q.xi; });
        return points;
    }
    // Junctions > New At-grade Intersection (or New Roundabout Access) and
    // a click at the point, or the point typed in the input form; true when
    // the command ended there.
    bool Junction(bool Access, TRealPoint At, bool Typed = false)
    {
        QAction* entry = Form->findChild<QAction*>(Access ? "mi_NewConnectedRoad" : "mi_NewIntersection");
        if (!entry)
            return false;
        entry->trigger();
        Pump();
        Look(At, 60);
        if (Typed) {
            Form->ExecDialog = [At](QDialog& d) {
                auto* xy = dynamic_cast<TInpXYForm*>(&d);
                if (!xy)
                    return int(QDialog::Rejected);
                xy->X = At.xi;
                xy->Y = At.yi;
                return int(QDialog::Accepted);
            };
            Form->PanelClick(1);
            Form->ExecDialog = nullptr;
        } else {
            ClickAt(At);
        }
        const bool ended = Form->MouseFunc() == 0;
        if (!ended) {
            QTest::keyClick(Form->PolyraControl, Qt::Key_Escape);
            Pump();
        }
        return ended;
    }
    int RenameQuestions() const
    {
        const std::string question = TranslateText("Θέλετε να αλλάξουν τα ονόματα των επόμενων διατομών;");
        return static_cast<int>(std::count(Messages.begin(), Messages.end(), question));
    }
    // The saved blocks, byte for byte.
    std::map<std::string, std::string> Saved() { return SavedBlocks(*Project, Folder.Path / "copy.qzw"); }

    vialtro::testing::TempFolder Folder;
    TMessageBoxHandler Previous;
    std::vector<std::string> Messages;
    TRoad* Road2 = nullptr;
    TRoad* Road3 = nullptr;
};

// Placing an intersection or an access recorded no creation: Undo left the
// junction and took back the step before it instead.
TEST_F(OrizJunctionCommands, UndoAfterEachJunctionCommandGivesTheSavedBlocksBeforeIt)
{
    TRoad* ring = Ring();
    const TRealPoint crossing = Crossings(*Road2, *Road3).at(0);
    const TRealPoint west = Crossings(*Road2, *ring).at(0);
    struct TCase {
        const char* Name;
        bool Access;
        TRealPoint At;
    };
    TUndo& undo = *Project->OrizUndo;
    for (const TCase& c : {TCase{"at-grade intersection", false, crossing}, TCase{"roundabout access", true, west}}) {
        SCOPED_TRACE(c.Name);
        const auto before = Saved();
        const size_t junctions = Horiz().InterSectionList.size();
        const size_t blocks = undo.UndoCaptions().size();
        ASSERT_TRUE(Junction(c.Access, c.At));
        ASSERT_EQ(Horiz().InterSectionList.size(), junctions + 1);
        EXPECT_EQ(undo.UndoCaptions().size(), blocks + 1) << "one undo step";
        EXPECT_TRUE(undo.UndoAction());
        EXPECT_EQ(Horiz().InterSectionList.size(), junctions);
        // Undo gives the project back as it was.
        const auto after = Saved();
        EXPECT_EQ(after.size(), before.size());
        for (const auto& [name, bytes] : before)
            EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name;
        // Redo builds it again.
        EXPECT_TRUE(undo.RedoAction());
        EXPECT_EQ(Horiz().InterSectionList.size(), junctions + 1);
        EXPECT_TRUE(undo.UndoAction());
    }
}

// A road through a ring got its access only at the first crossing: a second
// junction of the same two roads was refused wherever it lay.
TEST_F(OrizJunctionCommands, ARoadThroughARingGetsAnAccessAtEachCrossing)
{
    TRoad* ring = Ring();
    const std::vector<TRealPoint> crossings = Crossings(*Road2, *ring);
    ASSERT_EQ(crossings.size(), 2u);
    for (const TRealPoint& at : crossings) {
        const size_t before = Horiz().InterSectionList.size();
        EXPECT_TRUE(Junction(true, at)) << at.xi;
        ASSERT_EQ(Horiz().InterSectionList.size(), before + 1);
        EXPECT_NEAR(Horiz().InterSectionList.back()->InterX, at.xi, 0.5);
    }
    // A crossing already taken is refused, and says so.
    const size_t placed = Horiz().InterSectionList.size();
    Messages.clear();
    EXPECT_FALSE(Junction(true, crossings.back()));
    EXPECT_EQ(Horiz().InterSectionList.size(), placed);
    EXPECT_FALSE(Messages.empty()) << "a refused place says why";
}

// The second access of a road through a ring fitted its corners at the
// first crossing (Road 2's stations 558 and 567, west of the west crossing
// at 576, its own crossing being at 630), and the road's edges past the
// ring stayed hidden: each access took the half of the road the first one
// had.
TEST_F(OrizJunctionCommands, TheSecondAccessOfARoadThroughARingHasItsCornersAtItsOwnCrossing)
{
    TRoad* ring = Ring();
    const std::vector<TRealPoint> crossings = Crossings(*Road2, *ring);
    ASSERT_EQ(crossings.size(), 2u);
    // West of the west crossing, east of the east one: outside the ring.
    const int sides[] = {-1, 1};
    for (int i = 0; i < 2; ++i) {
        const TRealPoint at = crossings[i];
        const double own = Road2->KmPosOfPoint(at);
        ASSERT_TRUE(Junction(true, at));
        const TIntersection& x = *Horiz().InterSectionList.back();
        int corners = 0;
        for (int q = 1; q <= 4; ++q) {
            if (!x.QuarterActive(q))
                continue;
            ++corners;
            const double beyond = (Road2->KmPosOfPoint(x.ROdo.Sec[q]) - own) * sides[i];
            EXPECT_GT(beyond, 0) << at.xi << " quarter " << q;
            EXPECT_LT(beyond, 40) << at.xi << " quarter " << q;
        }
        EXPECT_EQ(corners, 2) << at.xi;
    }
}

// The farthest point of any line of the road's outline from its axis, and
// the widest its sections are.
struct TReach {
    double Farthest = 0, Widest = 0;
    TRealPoint At;
};

double SegmentDistance(const TDrawPnt& P, const TDrawPnt& A, const TDrawPnt& B)
{
    const double dx = B.X - A.X, dy = B.Y - A.Y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((P.X - A.X) * dx + (P.Y - A.Y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(P.X - (A.X + t * dx), P.Y - (A.Y + t * dy));
}

TReach Reach(TRoad& Road)
{
    TReach r;
    TParLine* axis = Road.ParLineByID(0);
    if (!axis)
        return r;
    TDrawPntArray axisPoints;
    axis->MakePolyline(axisPoints, 1.0, false);
    for (const auto& d : Road.DiaPlaceList)
        r.Widest = std::max({r.Widest, std::fabs(d->KatPlatosLeft), std::fabs(d->KatPlatosRight),
                             std::fabs(d->OdoPlatosLeft), std::fabs(d->OdoPlatosRight)});
    for (int i = 0; i < Road.ParLinesCount(); ++i) {
        TParLine* line = Road.ParLine(i);
        if (!line || line == axis || std::abs(line->ID) > 101)
            continue;
        TDrawPntArray points;
        line->MakePolyline(points, 1.0, false);
        for (size_t k = 0; k < points.size(); ++k) {
            double nearest = 1e300;
            for (size_t a = 0; a + 1 < axisPoints.size(); ++a)
                nearest = std::min(nearest, SegmentDistance(points[k], axisPoints[a], axisPoints[a + 1]));
            if (nearest > r.Farthest) {
                r.Farthest = nearest;
                r.At = {points[k].X, points[k].Y};
            }
        }
    }
    return r;
}

// The junction commands in turn, as a row of the table: which junctions
// are placed, in order.
struct TOutlineCase {
    const char* Name;
    bool Intersection, WestAccess, EastAccess;
};

// The stretches of a road's stations that a row's junctions take: 30 m
// either side of an intersection's crossing (its corners lie within 21 m),
// and from 30 m outside an access's crossing (its corners lie within 28 m)
// over the ring's inside to the other crossing.
// Road 3, the main road of the intersection, takes its widenings (from
// 108 m before the crossing to 60 m after it): there its lines are drawn but
// not where they were.
struct TExtents {
    TRoad* Road = nullptr;
    bool Kept = true;
    std::vector<std::pair<double, double>> Taken;
    bool Inside(double s) const
    {
        return std::any_of(Taken.begin(), Taken.end(), [s](const auto& t) { return s >= t.first && s <= t.second; });
    }
};

class OrizJunctionOutlines : public OrizJunctionCommands, public ::testing::WithParamInterface<TOutlineCase> {
protected:
    using TEdges = std::map<int, std::vector<std::pair<double, TRealPoint>>>;
    // The edge lines of the two typed roads, as calculated without any
    // junction: their points every 2 m.
    std::map<TRoad*, TEdges> EdgesAlone()
    {
        std::map<TRoad*, TEdges> all;
        for (TRoad* road : {Road2, Road3})
            for (int id : {-245, -101, -51, 51, 101, 245}) {
                const TParLine* line = road->ParLineByID(id);
                if (!line)
                    continue;
                auto& points = all[road][id];
                for (double s = 1; s < road->EndXth() - 1; s += 2) {
                    double w = 0;
                    TRealPoint p;
                    if (line->GetWidthXYAtXth(s, w, p))
                        points.emplace_back(s, p);
                }
            }
        return all;
    }
    std::vector<TExtents> Extents(const TOutlineCase& c, TRoad& ring)
    {
        constexpr double Reach = 30;
        TExtents on2{Road2, true, {}}, on3{Road3, !c.Intersection, {}};
        if (c.Intersection) {
            const TRealPoint j = Crossings(*Road2, *Road3).at(0);
            const double s2 = Road2->KmPosOfPoint(j), s3 = Road3->KmPosOfPoint(j);
            on2.Taken.emplace_back(s2 - Reach, s2 + Reach);
            on3.Taken.emplace_back(s3 - Reach, s3 + Reach);
        }
        const std::vector<TRealPoint> r = Crossings(*Road2, ring);
        const double west = Road2->KmPosOfPoint(r.at(0)), east = Road2->KmPosOfPoint(r.at(1));
        if (c.WestAccess)
            on2.Taken.emplace_back(west - Reach, east);
        if (c.EastAccess)
            on2.Taken.emplace_back(west, east + Reach);
        return {on2, on3};
    }
};

// An access cut the through road's outline with the ends of another road's
// junction and sent its edge lines 99 km away; an intersection that could
// fit no corners on one side hid the through road's leg there to its end,
// and the second access of a road through the ring hid its leg past the
// ring.
TEST_P(OrizJunctionOutlines, NoJunctionCommandSendsARoadsOutlineAwayFromItsAxis)
{
    const TOutlineCase& c = GetParam();
    TRoad* ring = Ring();
    const auto Alone = EdgesAlone();
    if (c.Intersection) {
        ASSERT_TRUE(Junction(false, Crossings(*Road2, *Road3).at(0)));
    }
    if (c.WestAccess) {
        ASSERT_TRUE(Junction(true, Crossings(*Road2, *ring).at(0)));
    }
    if (c.EastAccess) {
        ASSERT_TRUE(Junction(true, Crossings(*Road2, *ring).at(1)));
    }
    // Past each junction's ends, on every leg, the typed roads keep their
    // edge lines as they were calculated without the junctions.
    for (const TExtents& e : Extents(c, *ring)) {
        SCOPED_TRACE(e.Road->Name());
        for (const auto& [id, at] : Alone.at(e.Road)) {
            const TParLine* line = e.Road->ParLineByID(id);
            ASSERT_NE(line, nullptr) << id;
            std::vector<double> checked, hidden, moved;
            for (const auto& [station, p] : at) {
                if (e.Inside(station))
                    continue;
                checked.push_back(station);
                const TParPoint* before = line->iPoint(line->GetParallelPos(station, 0) - 1);
                if (!before || before->PenIsUp())
                    hidden.push_back(station);
                double w = 0;
                TRealPoint now;
                if (!line->GetWidthXYAtXth(station, w, now) ||
                    (e.Kept && std::hypot(now.xi - p.xi, now.yi - p.yi) > 0.01))
                    moved.push_back(station);
            }
            EXPECT_FALSE(checked.empty()) << id;
            const auto said = [](const std::vector<double>& v) {
                return v.empty() ? std::string()
                                 : std::to_string(v.size()) + " stations from " + std::to_string(v.front()) +
                                       " to " + std::to_string(v.back());
            };
            EXPECT_TRUE(hidden.empty()) << "line " << id << " hidden at " << said(hidden);
            EXPECT_TRUE(moved.empty()) << "line " << id << " moved at " << said(moved);
        }
    }
    for (const auto& road : Horiz().RoadList) {
        const TReach r = Reach(*road);
        // 1 m for the drawing step.
        EXPECT_LE(r.Farthest, r.Widest + 1.0) << road->Name() << " at (" << r.At.xi << ", " << r.At.yi << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, OrizJunctionOutlines,
    ::testing::Values(TOutlineCase{"Intersection", true, false, false}, TOutlineCase{"WestAccess", false, true, false},
                      TOutlineCase{"IntersectionThenWestAccess", true, true, false},
                      TOutlineCase{"BothAccesses", false, true, true},
                      TOutlineCase{"IntersectionThenBothAccesses", true, true, true}),
    [](const ::testing::TestParamInfo<TOutlineCase>& info) { return std::string(info.param.Name); });

// Each station the access named asked whether to rename the stations after
// it: 50 questions for one access.
TEST_F(OrizJunctionCommands, ARoundaboutAccessAsksAtMostOnceAboutRenamingSections)
{
    TRoad* ring = Ring();
    const std::vector<TRealPoint> crossings = Crossings(*Road2, *ring);
    ASSERT_EQ(crossings.size(), 2u);
    for (const TRealPoint& at : crossings) {
        Messages.clear();
        ASSERT_TRUE(Junction(true, at));
        EXPECT_LE(RenameQuestions(), 1) << at.xi;
    }
}

// A ring of inscribed diameter 80 m with its centre on the sample's Road 1,
// and New Roundabout Access at its crossings, clicked or typed in the input
// form, one after the other or the south one alone, the ring drawn from
// its centre to each side, and clicks beside the crossing. Each access is
// made, one undo step: a click on Road 1 a few metres inside the ring, off
// the ring's pavement, did nothing and said nothing; it makes the access at
// the crossing, and 15 m from it says where to place it. And Undo of the north access left the road sets' id counter in
// the Manager block at 6 where it had been 4.
struct TRingAccessRow {
    const char* Name;
    std::vector<int> Crossings;  // 1 north, -1 south, in the order placed
    bool Typed;
    double Drawn;       // the ring drawn from its centre towards (degrees)
    double Inside = 0;  // the click this far from the crossing towards the centre
    bool Made = true;   // each access made, else each refused with a word
};

class OrizRingOnTheMainRoad : public OrizJunctionCommands, public ::testing::WithParamInterface<TRingAccessRow> {};

TEST_P(OrizRingOnTheMainRoad, EachAccessIsMadeOrRefusedWithAWordAndUndoGivesBackEveryBlock)
{
    // The sample's side road, "Road 1".
    TRoad* main = Horiz().Road(2);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->Name().ends_with(" 1")) << main->Name();
    TRoad* ring = Ring({477110.5, 4205779}, 37, GetParam().Drawn);
    const std::vector<TRealPoint> crossings = Crossings(*main, *ring);
    ASSERT_EQ(crossings.size(), 2u);
    const TRealPoint north = crossings[0].yi > crossings[1].yi ? crossings[0] : crossings[1];
    const TRealPoint south = crossings[0].yi > crossings[1].yi ? crossings[1] : crossings[0];
    TUndo& undo = *Project->OrizUndo;
    const size_t start = Horiz().InterSectionList.size();
    size_t refused = 0;
    for (int c : GetParam().Crossings) {
        const TRealPoint crossing = c > 0 ? north : south;
        const TRealPoint centre{477110.5, 4205779};
        const double toCentre = std::hypot(centre.xi - crossing.xi, centre.yi - crossing.yi);
        const double k = GetParam().Inside / toCentre;
        const TRealPoint at{crossing.xi + (centre.xi - crossing.xi) * k, crossing.yi + (centre.yi - crossing.yi) * k};
        SCOPED_TRACE(c > 0 ? "north" : "south");
        const auto before = Saved();
        const int32_t idsBefore = Project->Manager->MaxId;
        const size_t junctions = Horiz().InterSectionList.size();
        const size_t steps = undo.UndoCaptions().size();
        Messages.clear();
        const bool ended = Junction(true, at, GetParam().Typed);
        if (Horiz().InterSectionList.size() == junctions) {
            // Refused: it says why, and leaves no step.
            EXPECT_FALSE(Messages.empty()) << "a refused access says why";
            EXPECT_EQ(undo.UndoCaptions().size(), steps);
            ++refused;
            continue;
        }
        EXPECT_TRUE(ended);
        ASSERT_EQ(Horiz().InterSectionList.size(), junctions + 1);
        const TIntersection& x = *Horiz().InterSectionList.back();
        EXPECT_TRUE(x.ConnectedRoad);
        EXPECT_NEAR(x.InterX, crossing.xi, 0.5);
        EXPECT_NEAR(x.InterY, crossing.yi, 0.5);
        EXPECT_EQ(undo.UndoCaptions().size(), steps + 1) << "one undo step";
        // Undo gives back every block byte for byte, and the road sets' id
        // counter; Redo makes it again. (This program holds no profiles, so
        // a junction's design undone here drops the flags the Manager block
        // writes for them: the main window's junction table compares that
        // block with the profiles there.)
        const int32_t maxId = Project->Manager->MaxId;
        ASSERT_TRUE(undo.UndoAction());
        EXPECT_EQ(Horiz().InterSectionList.size(), junctions);
        EXPECT_EQ(Project->Manager->MaxId, idsBefore)
            << "the road sets' id counter after Undo, " << maxId << " after the access";
        const auto after = Saved();
        EXPECT_EQ(after.size(), before.size());
        for (const auto& [name, bytes] : before)
            if (name != "Manager 0") {
                EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name;
            }
        ASSERT_TRUE(undo.RedoAction());
        EXPECT_EQ(Horiz().InterSectionList.size(), junctions + 1);
    }
    // Every crossing the row placed holds its access, or every one was
    // refused.
    EXPECT_EQ(refused, GetParam().Made ? 0u : GetParam().Crossings.size());
    EXPECT_EQ(Horiz().InterSectionList.size() - start + refused, GetParam().Crossings.size())
        << ::testing::PrintToString(Messages);
}

INSTANTIATE_TEST_SUITE_P(Crossings, OrizRingOnTheMainRoad,
                         ::testing::Values(TRingAccessRow{"NorthThenSouthClicked", {1, -1}, false, 0},
                                           TRingAccessRow{"SouthThenNorthClicked", {-1, 1}, false, 0},
                                           TRingAccessRow{"SouthAloneClicked", {-1}, false, 0},
                                           TRingAccessRow{"NorthThenSouthTyped", {1, -1}, true, 0},
                                           TRingAccessRow{"SouthAloneTyped", {-1}, true, 0},
                                           TRingAccessRow{"DrawnSouthNorthThenSouthClicked", {1, -1}, false, 270},
                                           TRingAccessRow{"DrawnSouthSouthAloneTyped", {-1}, true, 270},
                                           TRingAccessRow{"DrawnNorthSouthThenNorthClicked", {-1, 1}, false, 90},
                                           TRingAccessRow{"DrawnWestNorthThenSouthClicked", {1, -1}, false, 180},
                                           TRingAccessRow{"SouthClickedSixMetresInside", {-1}, false, 0, 6},
                                           TRingAccessRow{"SouthClickedThreeMetresOutside", {-1}, false, 0, -3},
                                           TRingAccessRow{"NorthClickedSixMetresInside", {1}, false, 0, 6},
                                           TRingAccessRow{"SouthClickedFifteenMetresInside", {-1}, false, 0, 15, false}),
                         [](const ::testing::TestParamInfo<TRingAccessRow>& info) {
                             return std::string(info.param.Name);
                         });

}  // namespace
