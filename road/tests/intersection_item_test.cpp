// What an intersection and a widening do as items of the plan: which
// islands are drawn, the corner of a quarter without a right turn, the
// inspector rows, and the placing of a widening by mouse with its chain.
#include "core/road_options.h"
#include "core/translate.h"
#include "document/project.h"
#include "geometry/plane_geometry.h"
#include "graphics/grx2d.h"
#include "properties/object_inspector.h"
#include "properties/property_group.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_services.h"
#include "road/tests/blank_plan_view.h"
#include "road/tests/intersection_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::test_junction;

namespace {

using TPlanView = TBlankPlanView;

TPlanView& AddView(TProject& project)
{
    auto view = std::make_unique<TPlanView>(&project);
    TPlanView& v = *view;
    // The reference is taken before this move because the local pointer is empty afterwards. The
    // project then owns the view, and its current view is set to the same object.
    project.ListOfGrx.push_back(std::move(view));
    project.GrxInProject = &v;
    return v;
}

// The captions of the "Διάφορα" rows an object registers.
std::vector<std::string> Rows(IInspectable& item, TCloneable* owner)
{
    TObjectInspector oi;
    oi.DisplayMode = dmShowAll;
    // The block lies inside the merge and the owner is pushed inside the block, so the three are
    // closed in reverse order before CurrentMix is read.
    oi.NewMerge();
    oi.NewBlock("item");
    oi.PushOwnerObject(owner);
    item.RegisterProperties(oi);
    oi.PopOwnerObject();
    oi.EndBlock();
    oi.EndMerge();
    std::vector<std::string> names;
    // A missing name and a property that is not a group both give null, so a missing page or group
    // ends in an empty list of rows and a readable test failure.
    const auto find = [](TPropertyGroup& g, const std::string& name) -> TPropertyGroup* {
        const int i = g.FindProperty(name);
        return i < 0 ? nullptr : dynamic_cast<TPropertyGroup*>(g.Properties[static_cast<size_t>(i)]);
    };
    if (TPropertyGroup* page = find(*oi.CurrentMix, TranslateText("Γενικά#Standard#")))
        if (TPropertyGroup* misc = find(*page, TranslateText("Διάφορα")))
            for (TObjectProperty* p : misc->Properties)
                names.push_back(p->Name);
    return names;
}

TEST(IntersectionItem, TheInspectorShowsNameSpecificationsAndBothStationsInThatOrder)
{
    TJunctionPlan j(TKind::Crossing);
    EXPECT_EQ(Rows(*j.X, j.X), (std::vector<std::string>{TranslateText("Όνομα"), TranslateText("Προδιαγραφές"),
                                                           TranslateText("Χ.Θ. Κύριου"),
                                                           TranslateText("Χ.Θ. Δευτερεύοντα")}));
    EXPECT_EQ(j.X->ObjectIdentifier(), "Intersection");
    EXPECT_EQ(j.X->GetHelpId(), 2246);
}

TEST(IntersectionItem, AQuarterWithoutARightTurnIsTheSingleArcWhateverItsCornerType)
{
    TJunctionPlan j(TKind::Crossing);
    TIntersection& x = *j.X;
    TIntersectionOptions& o = x.Options[1];
    // The corner type asks for the four-arc form while the right turn is off. The switch has to
    // win over the type.
    o.QuarterType = Ras4;
    o.RightTurn = false;
    x.ROdo.Center[1] = {990, 10};
    x.ROdo.R[1] = 8;
    x.ROdo.A1[1] = 270;
    x.ROdo.A2[1] = 0;
    // The four-arc fields hold something else entirely.
    x.ROdo.Center1[1] = {0, 0};
    // A circle of 100 m about the origin is so far from the real corner that a single point taken
    // from it would fail the distance check.
    x.ROdo.R1[1] = 100;
    TDrawPntArray points;
    x.AddCornerPoints(x.ROdo, 1, 0.5, points);
    // The two end points alone would also lie on the circle, so the number of points shows that
    // the arc is really divided.
    ASSERT_GE(points.size(), 10u);
    for (const TDrawPnt& p : points)
        EXPECT_NEAR(std::hypot(p.X - 990, p.Y - 10), 8, 1e-9);
    // From A1 to A2 the short way: (990, 2) to (998, 10).
    EXPECT_NEAR(points.front().X, 990, 1e-9);
    EXPECT_NEAR(points.front().Y, 2, 1e-9);
    EXPECT_NEAR(points.back().X, 998, 1e-9);
    EXPECT_NEAR(points.back().Y, 10, 1e-9);
}

TEST(IntersectionItem, SegmentOutlinesDebugAndDuplicateSlopeOutlinesAreNeverDrawn)
{
    TJunctionPlan j(TKind::Crossing);
    TIntersection& x = *j.X;
    x.IslandList.clear();
    // Each call adds its outline to the intersection and leaves it there, so later checks see the
    // earlier islands too. The two points make an outline of exactly the given length, which the
    // duplicate check below depends on.
    const auto island = [&](uint8_t type, int parId, double length) -> TIsland& {
        TIsland& i = x.NewIsland(type);
        i.ParId = parId;
        i.AddPoint({0, 0});
        i.AddPoint({length, 0});
        return i;
    };
    struct TCase {
        uint8_t Type;
        int ParId;
        bool Drawn;
    };
    // The types all differ, so no row can be hidden as a duplicate of another one.
    for (const TCase& c : {TCase{9, 51, false}, TCase{12, 51, false}, TCase{16, 101, false}, TCase{17, 51, true},
                           TCase{1, -1, true}, TCase{30, -1, true}})
        EXPECT_EQ(x.IslandDrawn(island(c.Type, c.ParId, 5)), c.Drawn) << int(c.Type);
    TIsland& debug = island(1, 51, 5);
    debug.Debug = true;
    EXPECT_FALSE(x.IslandDrawn(debug));
    // A helper outline only with the helper lines shown (nothing registered:
    // hidden).
    TIsland& helper = island(1, -1, 5);
    helper.Helper = true;
    EXPECT_FALSE(x.IslandDrawn(helper));
    // The slope start over a user deck edge of the same kind and length.
    island(18, 102, 7);
    // A difference of 0.0005 in length still counts as the same outline and hides this one, while
    // 0.01 in the next check does not. The matching outline of length 7 must already be in the
    // list.
    EXPECT_FALSE(x.IslandDrawn(island(18, 111, 7.0005)));
    EXPECT_TRUE(x.IslandDrawn(island(18, 111, 7.01)));
    // The length is again 7, but the deck edge has type 18, so it does not hide a type 19 outline.
    EXPECT_TRUE(x.IslandDrawn(island(19, 111, 7)));
    // A teardrop whose side is switched off.
    x.StagonaOptions[0].Enabled = false;
    x.StagonaOptions[1].Enabled = true;
    // Option 0 governs the type 5 teardrop and option 1 the type 6 one, so each can be switched
    // off without the other.
    EXPECT_FALSE(x.IslandDrawn(island(5, 250, 5)));
    EXPECT_TRUE(x.IslandDrawn(island(6, 250, 5)));
}

// ---- widenings ----

struct TPlacing {
    TJunctionPlan J{TKind::Crossing};
    // Depends on J being built first, since the view is added to its project.
    TPlanView& View = AddView(*J.Project);
    TRoad& Road = *J.Main;

    // A widening of line ParId made current and asked to start placing.
    TDiaplat& Start(int ParId)
    {
        TDiaplat& d = *Road.NewDiaplat(ParId);
        // The widening is selected and made the view's current item before placing starts. The
        // tests then follow the same order: PreInsert for the click, then PreDone to finish.
        d.SelectItem();
        View.SetCurrentItem(&d);
        EXPECT_EQ(d.PreCreate(0), 1);
        return d;
    }
    // Walks the slave links from the widening down and lists the line numbers in link order. The
    // widening itself is not included, so an empty result means that it has no slaves.
    std::vector<int> Chain(const TDiaplat& d) const
    {
        std::vector<int> ids;
        for (const TDiaplat* s = d.Slave; s; s = s->Slave)
            ids.push_back(s->ParID);
        return ids;
    }
};

TEST(DiaplatPlacing, AClickLeftOfTheAxisMakesAPavementWideningOfTheLeftWithItsShoulderAndHardShoulderSlaves)
{
    TPlacing p;
    TDiaplat& d = p.Start(51);
    EXPECT_EQ(d.PrePrompt(), TranslateText("Δώστε θέση διαπλάτυνσης"));
    EXPECT_EQ(d.PreInsert(500, 2, true), 0);
    EXPECT_EQ(d.ParID, -51) << "y > 0 lies left of a road along +x";
    EXPECT_NEAR(d.Xth(), 500, 1e-6);
    EXPECT_EQ(d.PreDone(), -3);
    EXPECT_EQ(p.Chain(d), (std::vector<int>{-101, -245}));
}

TEST(DiaplatPlacing, AnAxisWideningGetsThreeSlavesUnlessItsRoadsEdgesFollowTheAxes)
{
    for (bool follow : {false, true}) {
        TPlacing p;
        // Set before the widening is made, so that the whole placing runs under the option.
        p.Road.Options.OriogrFollowAxes = follow;
        TDiaplat& d = p.Start(240);
        d.PreInsert(700, -2, true);
        EXPECT_EQ(d.ParID, 240) << "the carriageway axis keeps its side";
        // Phase 1 marks an accepted click. The skip leaves the whole test, so the second value of
        // the option is not tried either.
        if (p.View.CurrentData.PrePhase != 1)
            GTEST_SKIP() << "the road has no carriageway axis line to widen";
        EXPECT_EQ(d.PreDone(), -3);
        EXPECT_EQ(p.Chain(d), follow ? std::vector<int>{} : (std::vector<int>{51, 101, 245})) << follow;
    }
}

TEST(DiaplatPlacing, AClickOffTheRoadAsksAgainAndNoAcceptedClickDropsTheWidening)
{
    TPlacing p;
    TDiaplat& d = p.Start(51);
    EXPECT_EQ(d.PreInsert(5000, 2, true), 1) << "beyond the road's end";
    EXPECT_NE(p.View.CurrentData.PrePhase, 1);
    // With no accepted click PreDone answers -2, against -3 for a widening that was placed.
    EXPECT_EQ(d.PreDone(), -2);
}

TEST(DiaplatPlacing, OnlyAClickInsideTheSymbolTrianglePicksTheWidening)
{
    TPlacing p;
    TDiaplat& d = p.Start(51);
    ASSERT_EQ(d.PreInsert(500, -2, true), 0);
    ASSERT_EQ(d.PreDone(), -3);
    // The symbol is placed from calculated data, so the road is calculated after the widening is
    // finished and before its validity and triangle are read.
    p.Road.Calculate();
    ASSERT_TRUE(d.Valid);
    TRealPoint A, B, C;
    ASSERT_TRUE(d.SymbolTriangle(A, B, C));
    TFloatData fd;
    // The mean of the corners lies inside a triangle whatever its shape or direction. A hit is
    // reported as distance 0 and a miss as 1e100, with nothing in between here.
    const TRealPoint in{(A.xi + B.xi + C.xi) / 3, (A.yi + B.yi + C.yi) / 3};
    EXPECT_EQ(d.DistFromItem(in.xi, in.yi, fd), 0);
    // The tip of the start arrow, on the line at Xth1.
    const TParLine* line = p.Road.ParLineByID(d.ParID);
    ASSERT_NE(line, nullptr);
    double w = 0;
    TRealPoint tip;
    ASSERT_TRUE(line->GetWidthXYAtXth(d.Xth1, w, tip));
    EXPECT_EQ(d.DistFromItem(tip.xi, tip.yi, fd), 1e100);
    EXPECT_EQ(d.DistFromItem(A.xi, A.yi, fd), 1e100) << "a corner is not inside";
    // The triangle stands off the line on its outer side (right: y below).
    EXPECT_LT(in.yi, tip.yi);
}

TEST(DiaplatPlacing, ATangentLengthTypeWhoseLengthDropsBelowBothLengthsHalvesItIntoThem)
{
    TPlacing p;
    TDiaplat& d = p.Start(51);
    d.PreInsert(500, -2, true);
    d.PreDone();
    d.SetDiaplType(DiaplParabolas);
    d.SetR1(5);
    d.SetR2(5);
    // The two tangent lengths need 5 + 5 = 10, more than the new length of 6, so each becomes 6 /
    // 2 = 3.
    d.SetLengthRow(6);
    EXPECT_EQ(d.R1(), 3);
    EXPECT_EQ(d.R2(), 3);
    // In this direction the length gives way: 4 + 3 = 7 exceeds 6, so the length grows to 7 and
    // the second tangent is not shortened.
    d.SetR1Row(4);
    EXPECT_EQ(d.Length(), 7) << "the tangent lengths push the length out";
    std::vector<std::string> rows = Rows(d, &d);
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(rows[4], TranslateText("Μήκος Εφαπτομένης 1"));
}

}  // namespace
