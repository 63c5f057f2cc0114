// Trimming a work line to its target by the family's search orders and
// depths, the walls and end marks; removing the ends that run along the
// target; cropping at vertical lines.
#include "sections/trim_to_curve.h"

#include "curve_fixture.h"
#include "sections/works_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

using TXY = std::vector<std::pair<double, double>>;

inline constexpr int32_t TrimFamily = 6;

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A section whose catalogue gives the trimmed family the search rules.
struct TTrimSection : TCurveTestSection {
    TErgasies works;
    explicit TTrimSection(int32_t firstOrder = 0, int32_t firstDepth = 0, int32_t lastOrder = 0,
                          int32_t lastDepth = 0)
    {
        works.Defaults();
        TFamilyItem& f = works.Family(TrimFamily);
        f.TSSide = 4;
        f.FTSOrder = firstOrder;
        f.FTScope = firstDepth;
        f.LTSOrder = lastOrder;
        f.LTScope = lastDepth;
        f.InValidTomes.Clear();
        set.Catalogue = &works;
    }
    // The ground bends up on the left, so that the line's first extension
    // meets it there.
    TCurve* Ground() { return Curve({{-10, 20}, {-5, 0}, {20, 0}}); }
    TCurve* Line(std::initializer_list<std::pair<double, double>> pts)
    {
        TCurve* c = Curve(pts, TrimFamily, 6);
        c->ExtentCurve(1e9, esBoth);
        return c;
    }
};

}  // namespace

TEST(TrimCurveToCurve, LineCrossingOnceFailsWithBothEndsAndGetsItsEndsBack)
{
    TTrimSection s;
    TCurve* L = s.Curve({{0, 0}, {10, 0}});
    TCurve* C = s.Line({{3, 1}, {5, -1}});
    EXPECT_FALSE(TrimCurveToCurve(*C, *L, esBoth, false));
    EXPECT_EQ(XYs(*C), (TXY{{3, 1}, {5, -1}}));
    EXPECT_EQ(C->PList.OrgFirst, nullptr);
    EXPECT_EQ(C->PList.OrgLast, nullptr);
    ASSERT_EQ(s.set.Texts().size(), 1u);
    EXPECT_TRUE(EndsWith(s.set.Texts()[0], "Η γραμμή \"" + C->GetNameId() + "\" δεν έχει αρκετές τομές με την \"" +
                                               L->GetName() + "\"."));
}

TEST(TrimCurveToCurve, SearchOrdersChooseTheInsideOrTheExtensionCrossing)
{
    struct TCase {
        int32_t order, depth;
        TXY line;
        TXY expected;
        bool ok;
    };
    const std::vector<TCase> cases{
        // The first segment crosses at (1,0), its extension at (-7,8).
        {0, 0, {{0, 1}, {2, -1}, {4, -1}}, {{1, 0}, {2, -1}, {4, -1}}, true},
        {1, 0, {{0, 1}, {2, -1}, {4, -1}}, {{-7, 8}, {2, -1}, {4, -1}}, true},
        {2, 0, {{0, 1}, {2, -1}, {4, -1}}, {{1, 0}, {2, -1}, {4, -1}}, true},
        {3, 0, {{0, 1}, {2, -1}, {4, -1}}, {{-7, 8}, {2, -1}, {4, -1}}, true},
        // Inside crossing in the second segment: not within depth 1.
        {0, 1, {{0, 1}, {1, 0.5}, {4, -1}}, {{0, 1}, {1, 0.5}, {4, -1}}, false},
        {0, 0, {{0, 1}, {1, 0.5}, {4, -1}}, {{2, 0}, {4, -1}}, true},
        {2, 1, {{0, 1}, {1, 0.5}, {4, -1}}, {{-6, 4}, {1, 0.5}, {4, -1}}, true},
        // Mixed: inward one segment deep first.
        {4, 0, {{0, 1}, {2, -1}, {4, -1}}, {{1, 0}, {2, -1}, {4, -1}}, true},
        {4, 0, {{0, 1}, {1, 0.5}, {4, -1}}, {{-6, 4}, {1, 0.5}, {4, -1}}, true},
    };
    for (const TCase& c : cases) {
        TTrimSection s(c.order, c.depth);
        TCurve* L = s.Ground();
        TCurve* C = s.Curve({}, TrimFamily, 6);
        for (auto [x, y] : c.line)
            C->NewPoint(-1, spPoint, x, y, 0);
        C->ExtentCurve(1e9, esFirst);
        EXPECT_EQ(TrimCurveToCurve(*C, *L, esFirst, false), c.ok) << c.order << " " << c.depth;
        const TXY got = XYs(*C);
        ASSERT_EQ(got.size(), c.expected.size()) << c.order << " " << c.depth;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.expected[i].first, 1e-9) << c.order << " " << c.depth << " " << i;
            EXPECT_NEAR(got[i].second, c.expected[i].second, 1e-9) << c.order << " " << c.depth << " " << i;
        }
        if (!c.ok) {
            ASSERT_EQ(s.set.Texts().size(), 1u);
            EXPECT_TRUE(EndsWith(s.set.Texts()[0], "Το πρώτο τμήμα της \"" + C->GetNameId() +
                                                       "\" δεν τέμνει την \"" + L->GetName() + "\"."));
        }
    }
}

TEST(TrimCurveToCurve, LineStartingOnTheTargetIsNotCutToASinglePoint)
{
    // The first point lies on the roof's left edge; the inward search of
    // the last end meets that same crossing, which would leave one point.
    const double u = 2.5 / 0.1165;
    const std::pair<double, double> right{5 + 0.033 * u, 0.1 * u};
    struct TCase {
        int32_t order;
        TXY expected;
        bool ok;
        std::string message;
    };
    const std::vector<TCase> cases{
        {0, {{-10, 0}, {5, 0}, {5.033, 0.1}}, false, "Το τελευταίο τμήμα της"},
        {1, {{-10, 0}, {5, 0}, right}, false, "Το πρώτο τμήμα της"},
        {2, {{-10, 0}, {5, 0}, right}, true, ""},
        {3, {{-10, 0}, {5, 0}, right}, true, ""},
        {4, {{-10, 0}, {5, 0}, right}, true, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.order);
        TTrimSection s(c.order, 0, c.order, 0);
        TCurve* L = s.Curve({{-30, -10}, {0, 5}, {30, -10}});
        TCurve* C = s.Line({{-10, 0}, {5, 0}, {5.033, 0.1}});
        EXPECT_EQ(TrimCurveToCurve(*C, *L, esBoth, false), c.ok);
        ExpectXYNear(*C, c.expected);
        if (c.ok) {
            EXPECT_TRUE(s.set.Texts().empty());
        } else {
            ASSERT_EQ(s.set.Texts().size(), 1u);
            EXPECT_TRUE(HasText(s, c.message + " \"" + C->GetNameId() + "\" δεν τέμνει την \"" + L->GetName() +
                                       "\"."));
        }
    }
}

TEST(TrimCurveToCurve, TrimmedLineCarriesEndMarksAndNoExtensionMarks)
{
    TTrimSection s;
    TCurve* L = s.Curve({{-20, 0}, {20, 0}});
    // Crossing exactly at the former end point (3,0) counts as inside.
    TCurve* C = s.Line({{-3, 1}, {0, -2}, {3, 0}});
    EXPECT_TRUE(TrimCurveToCurve(*C, *L, esBoth, false));
    EXPECT_EQ(XYs(*C), (TXY{{-2, 0}, {0, -2}, {3, 0}}));
    for (const TSecPoint* p : C->PList) {
        EXPECT_EQ(p->InOut, 0);
        EXPECT_EQ(p->Tomh, -1);
    }
    EXPECT_EQ(C->PList.First()->IsWhat, 1);
    EXPECT_EQ(C->PList.First()->IsWhatSide, 1);
    EXPECT_EQ(C->PList.Last()->IsWhat, 1);
    EXPECT_EQ(C->PList.Last()->IsWhatSide, 2);
    EXPECT_TRUE(C->FirstTomhOK);
    EXPECT_TRUE(C->LastTomhOK);
}

TEST(TrimCurveToCurve, WallOfTheTargetGivesTheCrossingToKeep)
{
    TTrimSection s(1, 0, 1, 0);
    // Target: the ground with a wall point on the right; the line's own
    // crossing on the right lies on the wall's segment.
    TCurve* L = s.Curve({{-20, 0}, {5, 0}, {5, 10}, {20, 10}});
    L->PList.GetItem(2)->fCode = 12;
    L->PList.GetItem(2)->Side = 2;
    TCurve* C = s.Line({{-3, 1}, {0, -2}, {8, 4}});
    EXPECT_TRUE(TrimCurveToCurve(*C, *L, esLast, false));
    // Without the wall the outward order would not find the inside crossing.
    EXPECT_NEAR(C->PList.Last()->X(), 5, 1e-9);
}

TEST(TrimCurveToCurve, TooFewPointsAreReported)
{
    TTrimSection s;
    TCurve* L = s.Curve({{-20, 0}, {20, 0}});
    TCurve* C = s.Curve({{1, 1}}, TrimFamily, 6);
    EXPECT_FALSE(TrimCurveToCurve(*C, *L, esBoth, false));
    ASSERT_EQ(s.set.Texts().size(), 1u);
    EXPECT_TRUE(EndsWith(s.set.Texts()[0], "Η γραμμή \"" + C->GetNameId() + "\" έχει λιγότερα από 2 σημεία."));
}

TEST(TrimCurveOverlap, EndsAlongTheTargetAreRemoved)
{
    struct TCase {
        TXY line;
        TXY expected;
    };
    const std::vector<TCase> cases{
        // The last three points on the target: two removed.
        {{{0, 5}, {2, 0}, {4, 0}, {6, 0}}, {{0, 5}, {2, 0}}},
        // The first ones likewise.
        {{{2, 0}, {4, 0}, {6, 5}}, {{4, 0}, {6, 5}}},
        // Wholly on the target: empty.
        {{{2, 0}, {4, 0}, {6, 0}}, {}},
        // Nothing on it.
        {{{0, 5}, {2, 1}, {4, 5}}, {{0, 5}, {2, 1}, {4, 5}}},
        // Two points only: nothing happens.
        {{{2, 0}, {4, 0}}, {{2, 0}, {4, 0}}},
        // The last point on another segment of the target than the one
        // before it: the phase ends there.
        {{{0, 5}, {8, 0}, {12, 0}}, {{0, 5}, {8, 0}, {12, 0}}},
    };
    for (const TCase& c : cases) {
        TCurveTestSection s;
        TCurve* L = s.Curve({{0, 0}, {10, 0}, {20, 0}});
        TCurve* C = s.Curve({});
        for (auto [x, y] : c.line)
            C->NewPoint(-1, spPoint, x, y, 0);
        TrimCurveOverlap(*C, *L);
        EXPECT_EQ(XYs(*C), c.expected);
    }
}

TEST(CropCurveToX, CutsAtTheVerticalsWithACentimetreStep)
{
    TCurveTestSection s;
    TCurve* C = s.Curve({{0, 0}, {10, 0}});
    CropCurveToX(*C, 1, 2, 1e9);
    EXPECT_EQ(XYs(*C), (TXY{{2, 0.01}, {2, 0}, {10, 0}}));
    TCurve* D = s.Curve({{0, 0}, {10, 0}});
    CropCurveToX(*D, 0, -1e9, 6);
    EXPECT_EQ(XYs(*D), (TXY{{0, 0}, {6, 0}, {6, -0.01}}));
    TCurve* ref = s.Curve({{0, 5}, {10, 5}});
    TCurve* E = s.Curve({{0, 0}, {10, 0}});
    EXPECT_TRUE(CropCurveToXFollowing(*E, *ref, 3, 7));
    EXPECT_EQ(XYs(*E), (TXY{{3, 0.01}, {3, 0}, {7, 0}, {7, 0.01}}));
    TCurve* shortRef = s.Curve({{0, -5}, {4, -5}});
    TCurve* F = s.Curve({{0, 0}, {10, 0}});
    EXPECT_FALSE(CropCurveToXFollowing(*F, *shortRef, 3, 7));
    EXPECT_EQ(XYs(*F), (TXY{{3, -0.01}, {3, 0}, {7, 0}}));
}
