// The closing of excavation-level lines in a cut (a trench 28 m wide cut
// 8 m into level ground at 10) and of embankment-material lines in a fill
// (a bank 10 m high on level ground at 0).
#include "sections/pipeline/sek_closing.h"

#include "sections/embado.h"
#include "sections/pipeline/closing.h"
#include "sections/pipeline/tests/section_test_support.h"
#include "sections/tests/curve_fixture.h"
#include "sections/works_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::testing;

namespace {


// Crossings on lines extended by 1e9 are exact to some 1e-7.
inline constexpr double Tol = 1e-6;
inline constexpr int32_t SekWork = 32;
inline constexpr int32_t KStrosTWork = 12;

// A section with level ground and a design line whose sides go 0.9 m out for each metre of height,
// from corners at x = -5 and 5. The expected crossings follow from that: in the cut, height 5 is 3
// m above the bottom at 2, so x = 5 + 3 * 0.9 = 7.7. The set points at this object's own works, so
// a test can change the catalogue through it before closing a line.
struct TSplitSection : TCurveTestSection {
    TErgasies works;
    explicit TSplitSection(bool cut = true)
    {
        works.Defaults();
        set.Catalogue = &works;
        const double g = cut ? 10 : 0;
        SetPoints(section.Fys(), {{-20, g}, {20, g}});
        RefillGroundOutline(section);
        // Both outlines start as copies of the ground outline, so this has to come after
        // RefillGroundOutline. They hold two points until a line joins them.
        for (TCurve* o : {section.SekPer(), section.SFPer()})
            section.FysPer()->CopyPointsTo(o);
        // The ends reach 2 m past the ground, so the design line crosses the outline twice, at x =
        // -12.2 and 12.2. Without two crossings CloseSek leaves the line as it is.
        if (cut)
            SetPoints(section.Tex(), {{-14, 12}, {-5, 2}, {5, 2}, {14, 12}});
        else
            SetPoints(section.Tex(), {{-14, -2}, {-5, 8}, {5, 8}, {14, -2}});
    }
    TCurve* Line(const TXY& pts, int32_t work = SekWork)
    {
        TCurve* c = section.NewCurveByEKS(work, klSingle, sdCentre);
        SetPoints(c, pts);
        return c;
    }
    int32_t Areas() const { return section.Embada.Count(); }
};

}  // namespace

TEST(CloseSek, EndsOvershootingTheDesignLineAreCutThereAndTheLineJoinsTheOutline)
{
    TSplitSection s;
    TCurve* line = s.Line({{-9, 5}, {9, 5}});
    // The third argument asks for the join and the areas; with false the tests below find no area
    // added. The fourth turns the messages on.
    ASSERT_TRUE(CloseSek(line, s.section.Tex(), true, true)) << ::testing::PrintToString(s.set.Texts());
    ExpectXYNear(*line, {{-7.7, 5}, {7.7, 5}}, Tol);
    // The end made at the crossing carries the closed line's own id, not the design line's, and -1
    // in the other two fields.
    EXPECT_EQ(line->Point(0).eId, line->id);
    EXPECT_EQ(line->Point(0).FytFlag, -1);
    EXPECT_EQ(line->Point(0).Tomh, -1);
    // The outline leaves the ground where the design line crosses it, at 5 + 8 * 0.9 = 12.2,
    // follows the design line down to the closed line and comes back up the same way on the other
    // side.
    ExpectXYNear(*s.section.SekPer(), {{-20, 10}, {-12.2, 10}, {-7.7, 5}, {7.7, 5}, {12.2, 10}, {20, 10}}, Tol);
    EXPECT_GE(s.Areas(), 1);
    EXPECT_TRUE(s.set.Texts().empty());
}

TEST(CloseSek, LineStoppingShortIsLengthenedToTheDesignLineAlongItsExtension)
{
    TSplitSection s;
    TCurve* line = s.Line({{-6, 5}, {6, 5}});
    ASSERT_TRUE(CloseSek(line, s.section.Tex(), false, true));
    // Both ends move outward along their own direction from 6 to 7.7, the same place the
    // overshooting line is cut to.
    ExpectXYNear(*line, {{-7.7, 5}, {7.7, 5}}, Tol);
    EXPECT_EQ(s.Areas(), 0);
}

TEST(CloseSek, ClosedLineIsTreatedAsOpen)
{
    TSplitSection s;
    TCurve* line = s.Line({{-9, 5}, {0, 4}, {9, 5}, {-9, 5}});
    ASSERT_TRUE(CloseSek(line, s.section.Tex(), false, true)) << ::testing::PrintToString(s.set.Texts());
    // The repeated first point is gone: what remains is the two ends, moved to the design line,
    // and the middle point as it was given.
    ASSERT_EQ(line->Count(), 3);
    EXPECT_NEAR(line->GetX(1), 0, Tol);
    EXPECT_NEAR(line->GetY(1), 4, Tol);
}

// The first end lies beyond the ground; the line meets the design line on
// its third segment.
TEST(CloseSek, FirstSearchDepthDecidesACrossingOnTheThirdSegment)
{
    // FTScope sets how many segments are searched from the first end. Two segments reach x = -22
    // and miss the crossing at -7.7, three reach it, and 0 finds it as well, so 0 doesn't mean
    // that nothing is searched.
    for (int32_t depth : {2, 3, 0}) {
        TSplitSection s;
        s.works.Family(23).FTScope = depth;
        TCurve* line = s.Line({{-30, 5}, {-25, 5}, {-22, 5}, {0, 5}, {9, 5}});
        const bool ok = CloseSek(line, s.section.Tex(), false, true);
        if (depth == 2) {
            EXPECT_FALSE(ok);
            ASSERT_EQ(s.set.Texts().size(), 1u);
            EXPECT_EQ(MessageText(s.set, 0), "Το πρώτο τμήμα της \"Στάθμη Εκσκαφής\" δεν τέμνει την \"Περ. Στάθμης "
                                        "Εκσκαφής\".");
            // The failed search has changed neither the line nor the outline.
            EXPECT_EQ(line->Count(), 5);
            EXPECT_EQ(s.section.SekPer()->Count(), 2);
        } else {
            EXPECT_TRUE(ok) << depth << ::testing::PrintToString(s.set.Texts());
            ExpectXYNear(*line, {{-7.7, 5}, {0, 5}, {7.7, 5}}, Tol);
        }
    }
}

TEST(CloseSek, RefusedLinesLeaveLineOutlineAndAreasAsTheyWereWithTheirMessages)
{
    // In text, %d stands for the line's id and %o for the outline's. Both are known only once the
    // section is built, so they are filled in inside the loop.
    struct TCase {
        TXY pts;
        std::string text;
    };
    const std::vector<TCase> cases = {
        // Above the ground.
        {{{-15, 11}, {15, 11}}, "Η \"%d.Στάθμη Εκσκαφής\" είναι πάνω από την \"%o.Περ. Στάθμης Εκσκαφής\"."},
        // Through the ground and back between its two crossings.
        {{{-9, 5}, {0, 11}, {9, 5}}, "Η \"%d.Στάθμη Εκσκαφής\" διασταυρώνεται με την \"%o.Περ. Στάθμης Εκσκαφής\""},
        // Below the design line.
        {{{-9, 7}, {0, 0}, {9, 7}}, "Η \"%d.Στάθμη Εκσκαφής\" είναι κάτω από την \"Χωματουργικό\"."},
        // A single point.
        {{{0, 5}}, "Η γραμμή \"Στάθμη Εκσκαφής\" δεν έχει αποδεκτές τομές."},
    };
    for (const TCase& c : cases) {
        TSplitSection s;
        TCurve* line = s.Line(c.pts);
        TCurve* outline = s.section.SekPer();
        outline->ClearPoints();
        s.section.FysPer()->CopyPointsTo(outline);
        const TXY before = XYs(*line);
        EXPECT_FALSE(CloseSek(line, s.section.Tex(), true, true));
        std::string want = c.text;
        if (auto at = want.find("%d"); at != std::string::npos)
            want.replace(at, 2, std::to_string(line->id));
        if (auto at = want.find("%o"); at != std::string::npos)
            want.replace(at, 2, std::to_string(outline->id));
        ASSERT_EQ(s.set.Texts().size(), 1u) << want;
        EXPECT_EQ(MessageText(s.set, 0), want);
        EXPECT_EQ(XYs(*line), before);
        EXPECT_EQ(outline->Count(), 2);
        EXPECT_EQ(s.Areas(), 0);
        // Silent without errors on.
        s.set.Errors.ClearMsgs(secAll);
        EXPECT_FALSE(CloseSek(line, s.section.Tex(), true, false));
        EXPECT_TRUE(s.set.Texts().empty());
    }
}

TEST(CloseSek, DesignLineThatDoesNotCrossTheOutlineTwiceChangesNothing)
{
    TSplitSection s;
    SetPoints(s.section.Tex(), {{-5, 2}, {5, 2}});
    TCurve* line = s.Line({{-9, 5}, {9, 5}});
    // True here doesn't mean that the line was closed: the design line stays at height 2 and never
    // reaches the outline at 10, so there is nothing to close against.
    EXPECT_TRUE(CloseSek(line, s.section.Tex(), true, true));
    ExpectXYNear(*line, {{-9, 5}, {9, 5}});
    EXPECT_EQ(s.Areas(), 0);
}

TEST(CloseSek, MissingLineOrDesignLineFails)
{
    TSplitSection s;
    TCurve* line = s.Line({{-9, 5}, {9, 5}});
    EXPECT_FALSE(CloseSek(nullptr, s.section.Tex(), true, true));
    EXPECT_FALSE(CloseSek(line, nullptr, true, true));
}

TEST(CalcSek, SecondLineClosesAgainstTheOutlineThatHoldsTheFirst)
{
    TSplitSection s;
    s.section.CalcWithEmbado = true;
    TCurve* first = s.Line({{-9, 5}, {9, 5}});
    TCurve* second = s.Line({{-9, 3.5}, {9, 3.5}});
    ASSERT_TRUE(CalcSek(s.section)) << ::testing::PrintToString(s.set.Texts());
    EXPECT_EQ(first->UsedState, 1);
    EXPECT_EQ(second->UsedState, 1);
    // At height 3.5 the design line is at 5 + 1.5 * 0.9 = 6.35. The second line lies below the
    // first, so it is still under the outline the first one has changed.
    ExpectXYNear(*second, {{-6.35, 3.5}, {6.35, 3.5}}, Tol);
    // The outline runs down to the lower line.
    double lowest = 1e9;
    for (const TSecPoint* p : s.section.SekPer()->PList)
        lowest = std::min(lowest, p->Y());
    EXPECT_NEAR(lowest, 3.5, Tol);

    // A line above the first one lies above the outline now.
    TSplitSection t;
    // This line is created but not closed, so the outline is still the ground at 10 and the line
    // at 7 lies below it. In the next section CalcSek closes the line at 5 first, the outline
    // drops to 5 there, and the line at 7.5 is refused.
    t.Line({{-9, 5}, {9, 5}});
    TCurve* above = t.Line({{-10, 7}, {10, 7}});
    EXPECT_TRUE(CloseSek(above, t.section.Tex(), false, true)) << "alone it closes";
    TSplitSection u;
    u.Line({{-9, 5}, {9, 5}});
    u.Line({{-11, 7.5}, {11, 7.5}});
    EXPECT_FALSE(CalcSek(u.section));
}

TEST(CloseKStrosT, LineInsideAFillIsCutToTheDesignLineAndJoinsItsOutline)
{
    TSplitSection s(false);
    TCurve* line = s.Line({{-12, 3}, {12, 3}}, KStrosTWork);
    ASSERT_TRUE(CloseKStrosT(line, s.section.Tex(), true, true)) << ::testing::PrintToString(s.set.Texts());
    // The bank's top is at 8, so at height 3 its side is at 5 + 5 * 0.9 = 9.5. In a fill it is
    // SFPer that takes the line, not SekPer.
    ExpectXYNear(*line, {{-9.5, 3}, {9.5, 3}}, Tol);
    ExpectXYNear(*s.section.SFPer(), {{-20, 0}, {-12.2, 0}, {-9.5, 3}, {9.5, 3}, {12.2, 0}, {20, 0}}, Tol);
    EXPECT_GE(s.Areas(), 1);

    // Above the design line.
    TSplitSection t(false);
    // The middle point at 10 rises above the bank's top at 8, though both ends are within its
    // height.
    TCurve* high = t.Line({{-11, 1}, {0, 10}, {11, 1}}, KStrosTWork);
    EXPECT_FALSE(CloseKStrosT(high, t.section.Tex(), true, true));
    ASSERT_EQ(t.set.Texts().size(), 1u);
    EXPECT_NE(MessageText(t.set, 0).find("είναι πάνω από την \"" + std::to_string(t.section.Tex()->id) + ".Χωματουργικό\""),
              std::string::npos)
        << MessageText(t.set, 0);
}

TEST(CalcSekCompositeOneTex, LineNoDesignLineCoversStopsWithoutMessageAndPartialOverlapIsAnError)
{
    {
        TSplitSection s;
        // The design line spans x from -14 to 14, so this line lies wholly outside it. The next
        // one starts inside and runs on to 18, which is reported.
        s.Line({{30, 5}, {40, 5}});
        EXPECT_FALSE(CalcSekCompositeOneTex(s.section));
        EXPECT_TRUE(s.set.Texts().empty());
    }
    {
        TSplitSection s;
        s.Line({{-9, 5}, {18, 5}});
        EXPECT_FALSE(CalcSekCompositeOneTex(s.section));
        ASSERT_EQ(s.set.Texts().size(), 1u);
        EXPECT_EQ(MessageText(s.set, 0), "Η γραμμή \"Στάθμη Εκσκαφής\" δεν έχει αποδεκτές τομές.");
    }
    {
        TSplitSection s;
        TCurve* line = s.Line({{-9, 5}, {9, 5}});
        // A design line made by composition doesn't stop the closing: the call succeeds and the
        // line is marked as used, but a message asks for the area to be checked. A message is
        // therefore no sign of failure by itself.
        s.section.Tex()->isCompCurve = true;
        EXPECT_TRUE(CalcSekCompositeOneTex(s.section));
        EXPECT_EQ(line->UsedState, 1);
        ASSERT_EQ(s.set.Texts().size(), 1u);
        EXPECT_EQ(MessageText(s.set, 0), "Πρέπει να γίνει έλεγχος ορθότητας εμβαδού. Η \"Στάθμη Εκσκαφής\" έχει τομές με "
                                    "γραμμή από σύνθεση.");
    }
}
