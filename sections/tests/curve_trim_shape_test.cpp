// The trim-and-shape of work lines by their family's rules and the stages
// of the design line: measuring only, areas without a join, splitting every
// line of an id, shaping closed shapes into the line, and the cut at the
// active walls.
#include "sections/curve_trim_shape.h"

#include "curve_fixture.h"
#include "sections/curve.h"
#include "sections/embado.h"
#include "sections/works_catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

using TXY = std::vector<std::pair<double, double>>;

// Corners of lines extended by 1e9 are exact to some 1e-7.
inline constexpr double Tol = 1e-6;

inline constexpr int32_t WorkFamily = 6;
inline constexpr int32_t DesignFamily = 1;

// A section whose work family 6 and design-line family 1 trim both ends at
// the first crossing inward (the design line outward first) and refuse no
// crossing kind.
struct TTrimShapeSection : TCurveTestSection {
    TErgasies works;
    TTrimShapeSection()
    {
        works.Defaults();
        for (int32_t f : {WorkFamily, DesignFamily}) {
            TFamilyItem& fam = works.Family(f);
            fam.TSSide = 4;
            fam.FTSOrder = fam.LTSOrder = 0;
            fam.FTScope = fam.LTScope = 0;
            fam.TargetTrimFunction = tfTrim;
            fam.TargetJoinWay = 0;
            fam.ShapedByfCode = 9;
            fam.InValidTomes.Clear();
            fam.SplitTomes.Clear();
        }
        // The design line searches outward, then inward.
        Design().FTSOrder = Design().LTSOrder = 3;
        set.Catalogue = &works;
    }
    TFamilyItem& Work() { return works.Family(WorkFamily); }
    TFamilyItem& Design() { return works.Family(DesignFamily); }
};

}  // namespace

TEST(TrimAndShapeCurve, MeasureOnlyFamilyKeepsItsPointsAndTheTargetAndGetsItsArea)
{
    TTrimShapeSection s;
    s.Work().TargetTrimFunction = tfAsIs;
    s.Work().TargetJoinWay = 2;  // a join way that would join: not used
    TCurve* ground = s.Curve({{0, 0}, {10, 0}}, 0, 1);
    TCurve* box = s.Curve({{3, 1}, {3, -2}, {7, -2}, {7, 1}, {3, 1}}, WorkFamily, 2);
    const TXY before = XYs(*box);

    EXPECT_TRUE(TrimAndShapeCurve(*box, *ground, true, true));
    EXPECT_EQ(XYs(*box), before);
    EXPECT_EQ(XYs(*ground), (TXY{{0, 0}, {10, 0}}));
    EXPECT_EQ(box->UsedState, 1);
    ASSERT_EQ(s.section.Embada.Count(), 1);
    EXPECT_DOUBLE_EQ(std::fabs(s.section.Embada.GetItem(0)->Embado()), 12);
    EXPECT_EQ(s.section.Embada.GetItem(0)->CurveId, box->id);

    // Without areas nothing is made; the line is used all the same.
    TCurve* other = s.Curve({{3, 5}, {7, 5}}, WorkFamily, 2);
    EXPECT_TRUE(TrimAndShapeCurve(*other, *ground, false, true));
    EXPECT_EQ(s.section.Embada.Count(), 1);
    EXPECT_EQ(other->UsedState, 1);
    EXPECT_TRUE(s.set.Texts().empty());
}

TEST(TrimAndShapeCurve, NoJoinWaysMakeTheAreasButLeaveTheTargetAsItWas)
{
    // A trough below the ground for the "down" ways, a hump above it for
    // the "up" ways.
    struct TCase {
        int32_t way;
        TXY line;
        bool joined;
    };
    const double a = 3 + 2.0 / 3, b = 5 + 4.0 / 3;
    const TXY trough{{3, 1}, {5, -2}, {7, 1}};
    const TXY hump{{3, -1}, {5, 2}, {7, -1}};
    for (const TCase& c : {TCase{6, trough, false}, TCase{5, hump, false}, TCase{2, trough, true}}) {
        SCOPED_TRACE(c.way);
        TTrimShapeSection s;
        s.Work().TargetJoinWay = c.way;
        TCurve* ground = s.Curve({{0, 0}, {10, 0}}, 0, 1);
        TCurve* line = s.section.NewCurve();
        line->fCode = WorkFamily;
        line->SeteCode(2);
        for (const auto& [x, y] : c.line)
            line->NewPoint(-1, spPoint, x, y, 0);
        line->ReCalcLimits();

        EXPECT_TRUE(TrimAndShapeCurve(*line, *ground, true, true));
        const double tip = c.line[1].second;
        ExpectXYNear(*line, {{a, 0}, {5, tip}, {b, 0}}, Tol);
        EXPECT_EQ(line->UsedState, 1);
        ASSERT_EQ(s.section.Embada.Count(), 1);
        EXPECT_NEAR(std::fabs(s.section.Embada.GetItem(0)->Embado()), (b - a) * 2 / 2, 1e-6);
        if (c.joined)
            ExpectXYNear(*ground, {{0, 0}, {a, 0}, {5, -2}, {b, 0}, {10, 0}}, Tol);
        else
            EXPECT_EQ(XYs(*ground), (TXY{{0, 0}, {10, 0}}));
        EXPECT_TRUE(s.set.Texts().empty());
    }
}

TEST(TrimAndShapeCurve, LineOfFewerThanTwoPointsFailsWithItsName)
{
    TTrimShapeSection s;
    TCurve* ground = s.Curve({{0, 0}, {10, 0}}, 0, 1);
    TCurve* one = s.Curve({{3, 1}}, WorkFamily, 2);
    EXPECT_FALSE(TrimAndShapeCurve(*one, *ground, true, true));
    EXPECT_FALSE(TrimAndShapeTexFirstStage(*one, *ground, false, true, false));
    EXPECT_FALSE(TrimAndShapeTexSecondStage(*one, *ground, false, true, false));
    EXPECT_FALSE(TrimAndShapeTexComposite(*one, *ground, false, true, false));
    ASSERT_EQ(s.set.Texts().size(), 4u);
    for (const std::string& t : s.set.Texts())
        EXPECT_NE(t.find("Η γραμμή \"" + one->GetNameId() + "\" έχει λιγότερα από 2 σημεία."), std::string::npos);
    EXPECT_EQ(one->UsedState, 0);
}

TEST(TrimAndShapeCurve, AnEarlierFailedSplitOfTheIdIsNotReportedAsSuccess)
{
    // Two lines of one id split above the ground: the first dips below it
    // between its crossings and gives no piece, the last splits well.
    TTrimShapeSection s;
    s.Work().TargetTrimFunction = tfSplit;
    s.Work().TargetJoinWay = 1;
    TCurve* ground = s.Curve({{-20, 0}, {20, 0}}, 0, 1);
    TCurve* below = s.Curve({{-5, 1}, {0, -2}, {5, 1}}, WorkFamily, 2);
    TCurve* above = s.Curve({{-5, -1}, {0, 2}, {5, -1}}, WorkFamily, 2);
    above->id = below->id;

    EXPECT_FALSE(TrimAndShapeCurve(*below, *ground, false, true));
    EXPECT_TRUE(HasText(s, "Η γραμμή \"" + below->GetNameId() + "\" δεν έχει αποδεκτές τομές. Δεν είναι από επάνω από την \"" +
                            ground->GetNameId() + "\""));
    // The last line was split all the same.
    ExpectXYNear(*above, {{-10.0 / 3, 0}, {0, 2}, {10.0 / 3, 0}}, Tol);
}

TEST(TrimAndShapeCurve, GeneratedSplitLineOutsideAWallIsNoFailure)
{
    // The layer meets the outline at a right wall (family 12) on the
    // extension before its first point: it lies wholly on the wall's outer
    // side and is left for removal, with no piece.
    for (const bool generated : {true, false}) {
        SCOPED_TRACE(generated);
        TTrimShapeSection s;
        s.Work().TargetTrimFunction = tfSplit;
        s.Work().TargetJoinWay = 1;
        s.Work().BoundaryfCode = 12;
        TCurve* outline = s.Curve({{-20, -1}, {-10, -1}, {-10, 3}, {20, 3}, {20, -1}, {30, -1}}, 0, 1);
        for (int32_t i : {1, 2}) {
            outline->Point(i).fCode = 12;
            outline->Point(i).Side = 2;
        }
        TCurve* layer = s.Curve({{0, 1}, {5, 1}}, WorkFamily, 5);
        layer->AutoRemove = generated;
        const int32_t count = s.section.Curves.Count();

        EXPECT_EQ(TrimAndShapeCurve(*layer, *outline, true, true), generated);
        EXPECT_TRUE(layer->ToBeRemoved);
        EXPECT_EQ(s.section.Curves.Count(), count);
        EXPECT_EQ(s.section.Embada.Count(), 0);
        EXPECT_EQ(outline->Count(), 6);
        EXPECT_EQ(s.set.Texts().empty(), generated);
        if (!generated) {
            EXPECT_TRUE(HasText(s, "Η γραμμή \"" + layer->GetNameId() +
                                       "\" δεν έχει αποδεκτές τομές. Είναι από την εξωτερική πλευρά Τοιχίου"));
        }
    }
}

TEST(TrimAndShapeCurve, SplitPiecesAreAllMeasuredAndJoined)
{
    TTrimShapeSection s;
    s.Work().TargetTrimFunction = tfSplit;
    s.Work().TargetJoinWay = 1;
    TCurve* outline =
        s.Curve({{-5, 1}, {2, 1}, {3, -1}, {10, -1}, {11, 1}, {18, 1}, {19, -1}, {26, -1}, {27, 1}, {35, 1}}, 0, 1);
    TCurve* layer = s.Curve({{0, 0}, {30, 0}}, WorkFamily, 5);
    const int32_t idMax = s.section.Curves.idMax;

    EXPECT_TRUE(TrimAndShapeCurve(*layer, *outline, true, true));
    std::vector<TCurve*> pieces;
    for (TCurve* c : s.section.Curves)
        if (c->id == layer->id)
            pieces.push_back(c);
    ASSERT_EQ(pieces.size(), 2u);
    ExpectXYNear(*pieces[0], {{2.5, 0}, {10.5, 0}}, Tol);
    ExpectXYNear(*pieces[1], {{18.5, 0}, {26.5, 0}}, Tol);
    for (TCurve* p : pieces)
        EXPECT_EQ(p->UsedState, 1);
    EXPECT_EQ(s.section.Curves.idMax, idMax);
    EXPECT_EQ(s.section.Embada.Count(), 2);
    ExpectXYNear(*outline, {{-5, 1}, {2, 1}, {2.5, 0}, {10.5, 0}, {11, 1}, {18, 1}, {18.5, 0}, {26.5, 0}, {27, 1},
                               {35, 1}}, Tol);
}

TEST(TrimAndShapeCurve, ShapesTheClosedShapesIntoTheLineAndLeavesThemFreeWithoutMarkUsed)
{
    // A pipe box of the shaping family 9 hangs below the layer and is
    // shaped into it; a lined ditch rests on the layer.
    for (const bool markUsed : {true, false}) {
        SCOPED_TRACE(markUsed);
        TTrimShapeSection s;
        s.Work().TargetJoinWay = 2;
        TFamilyItem& ditch = s.works.Family(8);
        ditch.TSSide = 4;
        ditch.FTSOrder = ditch.LTSOrder = 0;
        ditch.FTScope = ditch.LTScope = 0;
        ditch.TargetJoinWay = 2;
        ditch.InValidTomes.Clear();
        TCurve* ground = s.Curve({{-20, 0}, {20, 0}}, 0, 1);
        TCurve* layer = s.Curve({{-5, 1}, {0, -3}, {5, 1}}, WorkFamily, 2);
        TCurve* box = s.Curve({{-1, -2}, {-1, -5}, {1, -5}, {1, -2}}, 9, 9);
        box->SetSnapTo(2);
        TCurve* lined = s.Curve({{1.8, -1}, {2.5, -2.5}, {3.2, -0.2}}, 8, 8);
        lined->SetSnapTo(1);
        lined->Setid2SnapTo(layer->id);

        EXPECT_TRUE(TrimAndShapeCurve(*layer, *ground, false, markUsed));
        // The layer took the box's lower outline where it hung below it.
        bool reachesBoxBottom = false;
        for (const TSecPoint* p : layer->PList)
            reachesBoxBottom = reachesBoxBottom || std::fabs(p->Y() + 5) < 1e-9;
        EXPECT_TRUE(reachesBoxBottom);
        EXPECT_EQ(layer->UsedState, 1);
        EXPECT_EQ(box->UsedState, markUsed ? 1 : 0);
        EXPECT_EQ(lined->UsedState, markUsed ? 1 : 0);
    }
}

TEST(TrimAndShapeCurveManual, GivenRulesReplaceTheFamilys)
{
    TTrimShapeSection s;
    s.Work().TargetTrimFunction = tfAsIs;  // replaced by the given trim
    TCurve* ground = s.Curve({{0, 0}, {10, 0}}, 0, 1);
    TCurve* line = s.Curve({{3, 1}, {5, -2}, {7, 1}}, WorkFamily, 2);
    EXPECT_TRUE(TrimAndShapeCurveManual(*line, *ground, tfTrim, 2, esBoth, 0, 0, 0, 0, true, true));
    const double a = 3 + 2.0 / 3, b = 5 + 4.0 / 3;
    ExpectXYNear(*line, {{a, 0}, {5, -2}, {b, 0}}, Tol);
    ExpectXYNear(*ground, {{0, 0}, {a, 0}, {5, -2}, {b, 0}, {10, 0}}, Tol);
    EXPECT_EQ(s.section.Embada.Count(), 1);

    // A trim that finds no crossing fails, quietly without WithErrors.
    TCurve* away = s.Curve({{3, 5}, {5, 4}, {7, 5}}, WorkFamily, 2);
    EXPECT_FALSE(TrimAndShapeCurveManual(*away, *ground, tfTrim, 2, esBoth, 0, 0, 0, 0, false, false));
    EXPECT_TRUE(s.set.Texts().empty());
}

namespace {

// The design line at level 0 under a roof-shaped outline (a cut) it meets
// at X -10 and 10, with a cut wall at X 5 on its right.
struct TDesignInV : TTrimShapeSection {
    TCurve* outline;
    TCurve* tex;
    TCurve* wall = nullptr;
    explicit TDesignInV(int wallState)  // 0 none, 1 active, 2 inactive
    {
        outline = Curve({{-20, -10}, {0, 10}, {20, -10}}, -1, -2);
        tex = Curve({{-5, 0}, {5, 0}}, DesignFamily, 2);
        if (wallState != 0) {
            wall = Curve({{5, -3}, {5, 3}, {6, 3}}, 12, 12);
            wall->SetSnapTo(2);
            wall->SetSide(2);
            wall->OrygEpix = 0;
            wall->KlishToixioy = 300;
            wall->ToixioActive = wallState == 1;
        }
    }
};

}  // namespace

TEST(TrimAndShapeTexFirstStage, OnlyAnActiveWallCutsTheDesignLine)
{
    TDesignInV none(0), active(1), inactive(2);
    for (TDesignInV* k : {&none, &active, &inactive})
        EXPECT_TRUE(TrimAndShapeTexFirstStage(*k->tex, *k->outline, true, true, false));

    ExpectXYNear(*none.tex, {{-10, 0}, {10, 0}}, Tol);
    EXPECT_EQ(XYs(*inactive.tex), XYs(*none.tex));
    EXPECT_EQ(inactive.wall->UsedState, 0);
    // At the active wall the line climbs its face (1:300 by its slope) to
    // the outline.
    ExpectXYNear(*active.tex, {{-10, 0}, {5, 0}, {6.25, 3.75}}, Tol);
    EXPECT_EQ(active.wall->UsedState, 1);
    for (TDesignInV* k : {&none, &active, &inactive}) {
        EXPECT_EQ(k->tex->UsedState, 1);
        EXPECT_EQ(k->section.Embada.Count(), 0);  // no areas in this stage
        EXPECT_TRUE(k->set.Texts().empty());
    }
    // The points' sides follow the main axis at X 0 after the cut.
    EXPECT_EQ(active.tex->Point(0).Side, 1);
    EXPECT_EQ(active.tex->Point(2).Side, 2);
}

TEST(TrimAndShapeTex, StagesJoinByTheJoinWayAndOnlyTheSecondAndCompositeMakeAreas)
{
    for (int stage = 0; stage < 3; ++stage) {
        SCOPED_TRACE(stage);
        TDesignInV k(0);
        k.Design().TargetJoinWay = 2;  // the lower outline: under the roof
        bool ok = false;
        if (stage == 0)
            ok = TrimAndShapeTexFirstStage(*k.tex, *k.outline, true, true, false);
        else if (stage == 1) {
            k.tex->ExtentCurve(1e9, esBoth);  // the second stage does not extend
            ok = TrimAndShapeTexSecondStage(*k.tex, *k.outline, true, true, false);
        } else
            ok = TrimAndShapeTexComposite(*k.tex, *k.outline, true, true, false);
        EXPECT_TRUE(ok);
        ExpectXYNear(*k.tex, {{-10, 0}, {10, 0}}, Tol);
        ExpectXYNear(*k.outline, {{-20, -10}, {-10, 0}, {10, 0}, {20, -10}}, Tol);
        EXPECT_EQ(k.section.Embada.Count(), stage == 0 ? 0 : 1);
    }
    // A design line that does not reach the outline fails its trim.
    TDesignInV k(0);
    TCurve* high = k.Curve({{-5, 20}, {5, 20}}, DesignFamily, 2);
    EXPECT_FALSE(TrimAndShapeTexSecondStage(*high, *k.outline, false, true, false));
    EXPECT_FALSE(k.set.Texts().empty());
}


TEST(TrimAndShapeTexFirstStage, ShapesInTheClosedShapesAndKeepsThemInTheShapeList)
{
    TDesignInV k(0);
    TCurve* box = k.Curve({{-1, -2}, {-1, 1}, {1, 1}, {1, -2}}, 9, 9);
    box->SetSnapTo(2);
    TCurve* apart = k.Curve({{-1, 20}, {-1, 21}, {1, 21}, {1, 20}}, 9, 9);
    apart->SetSnapTo(2);
    k.section.ShapeList.AddNotOwned(apart);  // from an earlier trim: cleared

    EXPECT_TRUE(TrimAndShapeTexFirstStage(*k.tex, *k.outline, false, true, false));
    ExpectXYNear(*k.tex, {{-10, 0}, {-1, 0}, {-1, -2}, {1, -2}, {1, 0}, {10, 0}}, Tol);
    ASSERT_EQ(k.section.ShapeCurves(), (std::vector<TCurve*>{box}));
    // A shape deleted from the section is no longer handed out.
    k.section.DelCurve(box);
    EXPECT_TRUE(k.section.ShapeCurves().empty());
}
