// Benches: the steps of one bench on a straight or broken ground, the
// automatic insertion on the fill spans of a computed section, and the
// bench step of the computation.
#include "sections/works/benches.h"

#include "sections/works/tests/works_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace vialtro;
using namespace vialtro::test;

namespace {

// The work code that the tests hand to Curve and AddAutoAnabs. Inserted benches are looked up by
// their family, BenchFamily, and not by this number.
constexpr int32_t BenchWork = 13;

// Adds bench options and one shortcut to the works section. The tests set only the options they
// are about, so the others keep the values the base gives them.
struct BenchFixture : TWorksSection {
    TCurve* ap = nullptr;

    BenchFixture()
    {
        ap = dia->AnabPer();
        // Level treads keep the expected points simple: a tread's two ends share one height. Only
        // the test of the falling treads sets another slope.
        set.AnabOptions.StepKlish = 0;
    }
    TAnabOptions& Opt() { return set.AnabOptions; }
    // Lays the outline, draws the bench as a straight line from a to b and lets CreateAnabSteps
    // rewrite that same curve. The returned points are therefore the stepped line on success, and
    // just a and b when the steps are refused or fail.
    TXY Steps(const TXY& outline, std::pair<double, double> a, std::pair<double, double> b)
    {
        SetXY(ap, outline);
        TCurve* an = Curve(BenchWork, {a, b});
        CreateAnabSteps(*dia, *an, *ap);
        return XY(*an);
    }
};

// The ASSERT leaves only this helper, not the calling test, but that is enough to keep the loop
// from indexing past the shorter list.
void ExpectXY(const TXY& got, const TXY& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-6) << "point " << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-6) << "point " << i;
    }
}

// The distinct offsets of a bench's points, left to right.
std::vector<double> Widths(const TXY& pts)
{
    // The points of a riser share one offset and collapse into one entry. The points (0,0),
    // (2.5,0), (2.5,1.25), (5,1.25) give the offsets 0, 2.5, 5 and so the widths 2.5 and 2.5.
    std::vector<double> xs;
    for (auto [x, y] : pts)
        if (xs.empty() || std::fabs(xs.back() - x) > 1e-6)
            xs.push_back(x);
    std::vector<double> w;
    for (size_t i = 1; i < xs.size(); ++i)
        w.push_back(xs[i] - xs[i - 1]);
    return w;
}

// The height is half the offset, so a bench from (0,0) to (w, w/2) has both ends on the ground,
// and a tread of 2.5 needs a riser of 1.25.
const TXY Slope50 = {{-5, -2.5}, {20, 10}};

}  // namespace

TEST(BenchSteps, FixedWidthStepsRunOnWhenTheRemainderIsBelowTheMinimum)
{
    // With 7 the two full steps leave 2, which equals the minimum and stays a step of its own.
    // With 6 they would leave 1, below the minimum, so the second step runs on: 6 - 2.5 = 3.5.
    for (auto [width, want] : std::vector<std::pair<double, std::vector<double>>>{{7, {2.5, 2.5, 2.0}},
                                                                                   {6, {2.5, 3.5}}}) {
        BenchFixture f;
        f.Opt().StepKind = 0;
        f.Opt().StepX = 2.5;
        f.Opt().StepXMin = 2;
        for (int32_t start : {0, 1}) {
            f.Opt().StepStart = start;
            const TXY pts = f.Steps(Slope50, {0, 0}, {width, width / 2});
            std::vector<double> got = Widths(pts);
            // From the higher end the steps are laid from the right.
            if (start == 0)
                std::reverse(got.begin(), got.end());
            ASSERT_EQ(got.size(), want.size()) << "width " << width << " start " << start;
            for (size_t i = 0; i < want.size(); ++i)
                EXPECT_NEAR(got[i], want[i], 1e-9);
            // The start point, then two points for each step, the end of its tread and the top of
            // its riser: 7 points for three steps, 5 for two.
            EXPECT_EQ(pts.size(), 2 * want.size() + 1);
        }
    }
}

// StepX and StepXMin are not set here, so the expected points also depend on the values the
// options start with: treads of 2.5, and a last one of 2 that is not merged. Each tread keeps the
// height of its start, and the riser at its end climbs to the ground, as at 2.5 from 0 to 1.25.
TEST(BenchSteps, FixedWidthFromTheLowerEndBuildsTreadThenRiser)
{
    BenchFixture f;
    f.Opt().StepKind = 0;
    f.Opt().StepStart = 1;
    ExpectXY(f.Steps(Slope50, {0, 0}, {7, 3.5}),
             {{0, 0}, {2.5, 0}, {2.5, 1.25}, {5, 1.25}, {5, 2.5}, {7, 2.5}, {7, 3.5}});
}

// StepKlish is a percentage: 6 must give a slope of -0.06 on a ground that rises to the right,
// whichever end the steps are laid from.
TEST(BenchSteps, EveryTreadFallsTowardsTheHigherEnd)
{
    for (int32_t start : {0, 1}) {
        BenchFixture f;
        f.Opt().StepKind = 0;
        f.Opt().StepStart = start;
        f.Opt().StepKlish = 6;
        const TXY pts = f.Steps(Slope50, {0, 0}, {7, 3.5});
        int32_t treads = 0;
        for (size_t i = 1; i < pts.size(); ++i) {
            const double dx = pts[i].first - pts[i - 1].first;
            // Risers have no width and would divide by zero.
            if (std::fabs(dx) < 1e-9)
                continue;
            ++treads;
            // The higher end is on the right: the tread's right end is lower.
            EXPECT_NEAR((pts[i].second - pts[i - 1].second) / dx, -0.06, 1e-9) << "start " << start;
        }
        // Without this count the test would also pass on a bench left without a single tread.
        EXPECT_EQ(treads, 3);
    }
}

// After the second step to 5 there remain 2.2 of width, enough for StepXMin, but the ground is
// flat from there and the rise is 0, below StepYMin. The width alone would keep the step; the rise
// makes the second tread run on to 7.2, with one riser from 1.25 to 2.5.
TEST(BenchSteps, WidthAndRiseMergesALastStepThatRisesTooLittle)
{
    BenchFixture f;
    f.Opt().StepKind = 2;
    f.Opt().StepStart = 1;
    f.Opt().StepX = 2.5;
    f.Opt().StepXMin = 2;
    f.Opt().StepY = 1;
    f.Opt().StepYMin = 0.5;
    ExpectXY(f.Steps({{-5, -2.5}, {5, 2.5}, {20, 2.5}}, {0, 0}, {7.2, 2.5}),
             {{0, 0}, {2.5, 0}, {2.5, 1.25}, {7.2, 1.25}, {7.2, 2.5}});
}

// On this ground a rise of 10 needs 20 of width, and the bench has only 7, so no width inside it
// can satisfy the search.
TEST(BenchSteps, BisectionThatNeverReachesTheRiseFailsAndLeavesTheEnds)
{
    for (int32_t start : {0, 1}) {
        BenchFixture f;
        f.Opt().StepKind = 2;
        f.Opt().StepStart = start;
        f.Opt().StepX = 2.5;
        f.Opt().StepY = 10;
        f.Opt().StepYMin = 0.5;
        const TXY pts = f.Steps(Slope50, {0, 0}, {7, 3.5});
        EXPECT_EQ(pts.size(), 2u);
        ExpectXY(pts, {{0, 0}, {7, 3.5}});
        // Each laying direction reports its own code, so the text tells which of the two searches
        // failed.
        const std::string code = start == 1 ? "(Α103)" : "(Α107)";
        EXPECT_TRUE(f.HasText("Μη σύγκλιση στον υπολογισμό βαθμίδων αναβαθμού " + code)) << start;
    }
}

// A tread of 2.5 rises only 1.25 here, so the width has to grow to about 4 before the riser
// reaches 2. The small error of the search carries over into the later steps, which is why only
// the first riser and the end point are checked.
TEST(BenchSteps, WidthAndRiseWidensAStepUntilItRisesTheStep)
{
    BenchFixture f;
    f.Opt().StepKind = 2;
    f.Opt().StepStart = 1;
    f.Opt().StepX = 2.5;
    f.Opt().StepXMin = 2;
    f.Opt().StepY = 2;
    f.Opt().StepYMin = 0.5;
    const TXY pts = f.Steps(Slope50, {0, 0}, {12, 6});
    ASSERT_GE(pts.size(), 5u);
    // The first riser is 2 high within the bisection's tolerance.
    EXPECT_NEAR(pts[2].second - pts[1].second, 2, 0.005);
    EXPECT_NEAR(pts.back().first, 12, 1e-9);
    // No text was reported, so the search converged for the whole bench.
    EXPECT_TRUE(f.Texts().empty());
}

// A rise of 1 takes a tread of 2 on this ground. The bench climbs exactly three rises, so no
// remainder is left and both laying directions give the same points.
TEST(BenchSteps, FixedRiseStepsClimbByTheVerticalStep)
{
    for (int32_t start : {0, 1}) {
        BenchFixture f;
        f.Opt().StepKind = 1;
        f.Opt().StepStart = start;
        f.Opt().StepY = 1;
        f.Opt().StepYMin = 0.5;
        const TXY pts = f.Steps(Slope50, {0, 0}, {6, 3});
        ExpectXY(pts, {{0, 0}, {2, 0}, {2, 1}, {4, 1}, {4, 2}, {6, 2}, {6, 3}});
        EXPECT_TRUE(f.Texts().empty()) << start;
    }
}

// Both sizes are checked whatever the kind, even the one that the kind does not use: fixed width
// steps are refused for a StepY of 0 as well. Exactly one text is reported each time.
TEST(BenchSteps, StepOfZeroOrBelowIsRefusedAndTheBenchStaysStraight)
{
    for (auto [sx, sy] : std::vector<std::pair<double, double>>{{0, 1}, {2.5, 0}, {-1, 1}, {2.5, -3}}) {
        for (int32_t kind : {0, 1, 2}) {
            BenchFixture f;
            f.Opt().StepKind = kind;
            f.Opt().StepX = sx;
            f.Opt().StepY = sy;
            const TXY pts = f.Steps(Slope50, {0, 0}, {7, 3.5});
            ExpectXY(pts, {{0, 0}, {7, 3.5}});
            EXPECT_EQ(f.Texts().size(), 1u);
        }
    }
}

TEST(BenchSteps, GroundThatEndsUnderTheBenchFailsWithItsEnds)
{
    BenchFixture f;
    f.Opt().StepKind = 0;
    f.Opt().StepStart = 1;
    // The outline stops at 4: the ground under the third step is missing.
    const TXY pts = f.Steps({{-5, -2.5}, {4, 2}}, {0, 0}, {7, 3.5});
    // The first step ends at 2.5 on the ground, but the next edge at 5 lies past the outline's end
    // at 4. The step already laid is dropped too, so the curve is never left half stepped.
    ExpectXY(pts, {{0, 0}, {7, 3.5}});
    EXPECT_TRUE(f.HasText("Υπολογισμός βαθμίδων αναβαθμού (Α101)"));
}

namespace {

// A computed section whose design line at 10 lies above a ground falling
// at 60 % and 40 %, a flat stretch of width gap, 40 % again and a gentle
// rise back to the design line.
struct AutoFixture : BenchFixture {
    // With a steep width above 0 the steep rise takes the place of the flat stretch and gap is
    // ignored. A steep of 0.4 climbs from (-15,4) to (-14.6,5) before the fall goes on.
    explicit AutoFixture(double gap, double steep = 0)
    {
        TXY ground = {{-35, 14}, {-25, 8}, {-15, 4}};
        double x = -15, y = 4;
        if (steep > 0) {
            // A 250 % rise inside the fall.
            ground.push_back({x + steep, y + 2.5 * steep});
            x += steep;
            y += 2.5 * steep;
        } else {
            ground.push_back({x + gap, y});
            x += gap;
        }
        ground.push_back({x + 10, y - 4});
        ground.push_back({x + 10 + 70, y - 4 + 11});
        // The ground outline and the bench outline get the same points, so the fill span and the
        // steps come from one ground.
        SetXY(dia->FysPer(), ground);
        SetXY(ap, ground);
        // The line must reach past the far crossing of the ground, or the fill span would have no
        // right end: for a gap of 1.2 the ground comes back to 10 at about 59.8, just before 60.
        SetXY(dia->Tex(), {{-40, 10}, {60, 10}});
        // Set by hand, as nothing computes this section; the insertion refuses one that is not
        // computed.
        dia->CalcOk = true;
    }
    int32_t Benches() const { return static_cast<int32_t>(dia->CurvesOfFamily(BenchFamily).size()); }
};

}  // namespace

TEST(AutoBenches, FlatGapUpToTheMinimumMergesTwoBenches)
{
    // The flat stretch of 0.8 is narrow enough for one bench to run across it, while 1.2 below
    // parts the two falls. The limit is the options' starting value, which the test does not set.
    AutoFixture near(0.8);
    EXPECT_TRUE(AddAutoAnabs(*near.dia, BenchWork, near.closing));
    EXPECT_EQ(near.Benches(), 1);

    AutoFixture far(1.2);
    EXPECT_TRUE(AddAutoAnabs(*far.dia, BenchWork, far.closing));
    EXPECT_EQ(far.Benches(), 2);
    for (const TCurve* b : far.dia->CurvesOfFamily(BenchFamily)) {
        // Stepped, from one crossing of the span to its other end.
        EXPECT_GT(b->Count(), 2);
        EXPECT_EQ(b->fCode, BenchFamily);
    }
    // The ground falls from 14 to 8 over 10 m and meets the design line at 10 after 4 of those 6,
    // so the first bench starts at about -28.33.
    EXPECT_NEAR(far.dia->CurvesOfFamily(BenchFamily)[0]->GetX(0), -35 + 10.0 * 4 / 6, 1e-6);
    // The inserted benches were closed and the columns computed.
    EXPECT_EQ(far.closing.Families, std::vector<int32_t>{BenchFamily});
    // The columns are computed once for the whole insertion, not once for each bench.
    EXPECT_EQ(far.closing.Columns, 1);
    EXPECT_TRUE(far.dia->CalcOk);
}

// The steep part is only 0.4 wide, less than the flat 0.8 that the test above merges across, so it
// is its steepness that keeps the two benches apart.
TEST(AutoBenches, SteepSegmentSplitsTheBenchAndForbidsMerging)
{
    AutoFixture f(0, 0.4);
    EXPECT_TRUE(AddAutoAnabs(*f.dia, BenchWork, f.closing));
    EXPECT_EQ(f.Benches(), 2);
}

// The same ground gives one bench when the section is computed, so only CalcOk makes the
// difference. The refusal comes before anything is inserted or closed.
TEST(AutoBenches, UncomputedSectionGetsNoBench)
{
    AutoFixture f(0.8);
    f.dia->CalcOk = false;
    EXPECT_FALSE(AddAutoAnabs(*f.dia, BenchWork, f.closing));
    EXPECT_EQ(f.Benches(), 0);
    EXPECT_TRUE(f.HasText("Για την αυτόματη εισαγωγή αναβαθμών η διατομή πρέπει να έχει υπολογιστεί."));
    EXPECT_TRUE(f.closing.Families.empty());
}

// The first call covers both candidate spans. The second finds no free one and answers false with
// a message, as it does when the ground offers none at all.
TEST(AutoBenches, SecondInsertionAddsNoBenchOverAnExistingOne)
{
    AutoFixture f(1.2);
    EXPECT_TRUE(AddAutoAnabs(*f.dia, BenchWork, f.closing));
    EXPECT_EQ(f.Benches(), 2);
    EXPECT_FALSE(AddAutoAnabs(*f.dia, BenchWork, f.closing));
    EXPECT_EQ(f.Benches(), 2);
    EXPECT_TRUE(f.HasText("Δεν μπορεί να γίνει αυτόματη εισαγωγή αναβαθμών."));
}

// There is a fill span, from about -26.7 to 26.7, but its ground slopes at only 15 %, against the
// 40 % and more that gives benches in the tests above.
TEST(AutoBenches, GentleGroundGivesNoCandidate)
{
    BenchFixture f;
    TWorksSection::SetXY(f.dia->FysPer(), {{-40, 12}, {0, 6}, {40, 12}});
    TWorksSection::SetXY(f.ap, {{-40, 12}, {0, 6}, {40, 12}});
    TWorksSection::SetXY(f.dia->Tex(), {{-50, 10}, {50, 10}});
    f.dia->CalcOk = true;
    EXPECT_FALSE(AddAutoAnabs(*f.dia, BenchWork, f.closing));
    EXPECT_TRUE(f.dia->CurvesOfFamily(BenchFamily).empty());
    EXPECT_TRUE(f.HasText("Δεν μπορεί να γίνει αυτόματη εισαγωγή αναβαθμών."));
}

TEST(AutoBenches, DesignLineMissingIsNamed)
{
    BenchFixture f;
    TWorksSection::SetXY(f.dia->FysPer(), {{-40, 12}, {40, 12}});
    f.dia->CalcOk = true;
    EXPECT_FALSE(AddAutoAnabs(*f.dia, BenchWork, f.closing));
    ASSERT_EQ(f.Texts().size(), 1u);
    // The design curve exists but has no points. The text must carry the curve's own name, so that
    // the user can tell which line to draw.
    EXPECT_NE(f.Texts()[0].find(f.dia->Tex()->GetName()), std::string::npos);
}

// The bench starts as used and must come out with UsedState 0. Of the two areas with the bench's
// work only the computed one goes; the one the user drew must survive a computation.
TEST(BenchComputation, CalcAnabsRemovesBenchAreasAndClosesTheFamily)
{
    BenchFixture f;
    TWorksSection::SetXY(f.dia->FysPer(), {{-40, 0}, {40, 0}});
    TCurve* an = f.Curve(BenchWork, {{-5, 0}, {5, 0}});
    an->UsedState = 1;
    TEmbado* computed = f.dia->NewEmbado(ekComputed);
    computed->SeteCode(BenchWork);
    TEmbado* drawn = f.dia->NewEmbado(ekUserDrawn);
    drawn->SeteCode(BenchWork);
    EXPECT_TRUE(CalcAnabs(*f.dia, f.closing));
    EXPECT_EQ(an->UsedState, 0);
    ASSERT_EQ(f.dia->Embada.Count(), 1);
    EXPECT_EQ(f.dia->Embada.GetItem(0), drawn);
    EXPECT_EQ(f.closing.Families, std::vector<int32_t>{BenchFamily});
    // The answer of the closing step is the answer of CalcAnabs, so a failure there reaches the
    // caller.
    f.closing.Answer = false;
    EXPECT_FALSE(CalcAnabs(*f.dia, f.closing));
}

// Only the offsets of the selected bench's ends are kept; their heights are read again from the
// ground, 3 becoming 0 and 9 becoming 3.5. The bench outline is not laid by the test, so the steps
// show that it was built from the ground outline.
TEST(BenchComputation, ReCreateRebuildsTheSelectedBenchAndClosesEveryBench)
{
    BenchFixture f;
    f.Opt().StepKind = 0;
    f.Opt().StepStart = 1;
    TWorksSection::SetXY(f.dia->FysPer(), Slope50);
    TCurve* other = f.Curve(BenchWork, {{-4, -2}, {-1, -0.5}});
    // The selected bench's ends lie off the ground: they drop onto it.
    TCurve* an = f.Curve(BenchWork, {{0, 3}, {7, 9}});
    ReCreateAnab(*f.dia, *an, f.closing);
    ExpectXY(TWorksSection::XY(*an), {{0, 0}, {2.5, 0}, {2.5, 1.25}, {5, 1.25}, {5, 2.5}, {7, 2.5}, {7, 3.5}});
    // The other bench is closed again too, in the order of the section's curves, although its
    // steps are not rebuilt.
    EXPECT_EQ(f.closing.Closed, (std::vector<TCurve*>{other, an}));
    EXPECT_TRUE(f.dia->CalcOk);
    EXPECT_EQ(f.closing.Columns, 1);
}

// Each design line dips below the level ground and has two points at -2. Four such points in the
// bench outline show that both lines were shaped in; an outline that followed one road would have
// two.
TEST(BenchComputation, CompositeBenchOutlineTakesEveryRoadsDesignLine)
{
    TRecordingClosing closing;
    TDiatomh comp(nullptr, true);
    TWorksSection::SetXY(comp.FysPer(), {{-20, 0}, {20, 0}});
    for (double x0 : {-15.0, 5.0}) {
        TCurve* design = comp.NewCurveByEKS(2, 3, 3);
        design->fCode = 1;
        TWorksSection::SetXY(design, {{x0, 1}, {x0 + 3, -2}, {x0 + 7, -2}, {x0 + 10, 1}});
    }
    EXPECT_TRUE(CalcAnabsComposite(comp, closing));
    int32_t low = 0;
    const TCurve* ap = comp.AnabPer();
    for (int32_t i = 0; i < ap->Count(); ++i)
        low += std::fabs(ap->GetY(i) + 2) < 1e-9;
    EXPECT_EQ(low, 4);
    EXPECT_EQ(closing.Families, std::vector<int32_t>{BenchFamily});
}

// The ground ends at 20, so the end at 70 has nothing to drop onto. The section is then left
// uncomputed and no bench is closed.
TEST(BenchComputation, ReCreateFailsWhenAnEndHasNoGroundUnderIt)
{
    BenchFixture f;
    f.Opt().StepKind = 0;
    TWorksSection::SetXY(f.dia->FysPer(), Slope50);
    TCurve* an = f.Curve(BenchWork, {{0, 3}, {70, 9}});
    ReCreateAnab(*f.dia, *an, f.closing);
    EXPECT_FALSE(f.dia->CalcOk);
    EXPECT_TRUE(f.closing.Closed.empty());
    // Without a ground outline: the message, nothing else.
    BenchFixture g;
    TCurve* bn = g.Curve(BenchWork, {{0, 3}, {7, 9}});
    ReCreateAnab(*g.dia, *bn, g.closing);
    EXPECT_TRUE(g.HasText("Για την αυτόματη εισαγωγή αναβαθμών πρέπει να έχει υπολογιστεί η διατομή."));
    EXPECT_EQ(g.closing.Columns, 0);
}
