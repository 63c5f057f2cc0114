// Ordinate lines: steps, marks, lookups, crossings, perimeters and
// free-haul chords.
#include "geometry/line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

std::unique_ptr<TLine> LineOf(std::initializer_list<std::pair<double, double>> points)
{
    auto line = std::make_unique<TLine>();
    for (auto [x, y] : points)
        line->Add(x, y);
    return line;
}

std::vector<std::pair<double, double>> PointsOf(const TLine& line)
{
    std::vector<std::pair<double, double>> points;
    for (int32_t i = 0; i < line.Count(); ++i)
        points.push_back({line.getpoint(i)->X, line.getpoint(i)->Y});
    return points;
}

}  // namespace

TEST(OrdinateLine, NearEqualPointIsTheExistingOne)
{
    auto line = LineOf({{0, 0}, {5, 1}, {10, 0}});
    EXPECT_EQ(line->Add(5, 1), 1);
    EXPECT_EQ(line->Add(5.00005, 1.00005), 1);
    EXPECT_EQ(line->Count(), 3);
    EXPECT_EQ(line->Add(7, 3), 2);
    EXPECT_EQ(line->getpoint(2)->ID, 3);
    EXPECT_EQ(line->getpoint(3)->Index, 3);
}

TEST(OrdinateLine, PointsAtOneXFormAStep)
{
    auto line = LineOf({{0, 0}, {5, 1}, {10, 0}});
    line->Add(5, 3);
    line->Add(5, 2);
    EXPECT_EQ(PointsOf(*line), (std::vector<std::pair<double, double>>{{0, 0}, {5, 1}, {5, 2}, {5, 3}, {10, 0}}));
    const TLinePoint* head = line->getpoint(1);
    EXPECT_EQ(head->EndOfProperty, line->getpoint(3));
    EXPECT_EQ(line->getpoint(2)->BelongsTo, head);
    EXPECT_EQ(line->getpoint(3)->BelongsTo, head);
    double y;
    int32_t before, after, closest;
    ASSERT_TRUE(line->AcquireX(5, y, before, after, closest));
    EXPECT_EQ(y, 1);
    EXPECT_EQ(closest, 1);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 4);
    // A new head below the rising step, a new end above it, one between.
    line->Add(5, 0.5);
    line->Add(5, 4);
    line->Add(5, 2.5);
    EXPECT_EQ(PointsOf(*line), (std::vector<std::pair<double, double>>{
                                   {0, 0}, {5, 0.5}, {5, 1}, {5, 2}, {5, 2.5}, {5, 3}, {5, 4}, {10, 0}}));
    EXPECT_EQ(line->getpoint(1)->EndOfProperty, line->getpoint(6));
    for (int i = 2; i <= 6; ++i)
        EXPECT_EQ(line->getpoint(i)->BelongsTo, line->getpoint(1)) << i;
    EXPECT_EQ(line->Add(5, 2), 3) << "a y the step already holds";
}

// Points given in station order are appended past the last one without the
// search; one within 1e-4 of the last is still merged into it or makes a
// step there (by hand: steps at 10 and 20, one point at 30).
TEST(OrdinateLine, PointsGivenInStationOrderAreAppendedAndStillMergeOrStepAtTheLast)
{
    TLine line;
    const std::vector<std::pair<double, double>> points{
        {0, 0}, {10, 5}, {10, 7}, {10.00005, 7.00005}, {20, 3}, {20.00009, 1}, {30, -2}, {30, -2}, {40, 8}};
    std::vector<int32_t> at;
    for (const auto& [x, y] : points)
        at.push_back(line.Add(x, y));
    EXPECT_EQ(at, (std::vector<int32_t>{0, 1, 2, 2, 3, 4, 5, 5, 6}));
    EXPECT_EQ(PointsOf(line),
              (std::vector<std::pair<double, double>>{{0, 0}, {10, 5}, {10, 7}, {20, 3}, {20.00009, 1}, {30, -2}, {40, 8}}));
    EXPECT_EQ(line.getpoint(1)->EndOfProperty, line.getpoint(2));
    EXPECT_EQ(line.getpoint(2)->BelongsTo, line.getpoint(1));
    EXPECT_EQ(line.getpoint(3)->EndOfProperty, line.getpoint(4));
    EXPECT_EQ(line.getpoint(5)->EndOfProperty, nullptr);
    for (int32_t i = 0; i < line.Count(); ++i)
        EXPECT_EQ(line.getpoint(i)->Index, i);
    double y = 0;
    int32_t before, after, closest;
    ASSERT_TRUE(line.AcquireX(35, y, before, after, closest));
    EXPECT_DOUBLE_EQ(y, 3);
}

TEST(OrdinateLine, FlatTopIsOnePeak)
{
    auto line = LineOf({{0, 0}, {1, 1}, {2, 1}, {3, 0}});
    const TLinePoint* p1 = line->getpoint(1);
    const TLinePoint* p2 = line->getpoint(2);
    for (const TLinePoint* p : {p1, p2}) {
        EXPECT_EQ(p->PeakStart(), p1);
        EXPECT_EQ(p->PeakEnd(), p2);
        EXPECT_TRUE(p->IsMaximum());
        EXPECT_FALSE(p->IsMinimum());
    }
    EXPECT_FALSE(line->getpoint(0)->PeakStart()) << "the ends are never peaks";
    EXPECT_EQ(p1->HorStart(), p1);
    EXPECT_EQ(p1->HorEnd(), p2);
    EXPECT_EQ(line->FindPeaks(), 1);
    EXPECT_LT(line->fArea(), 0) << "a hill above its closing edge";
    EXPECT_DOUBLE_EQ(line->fArea(), -2);
}

TEST(OrdinateLine, AcquireXOutsideTheLine)
{
    TLine empty;
    double y = 0;
    int32_t before = 9, after = 9, closest = 9;
    EXPECT_FALSE(empty.AcquireX(1, y, before, after, closest));
    EXPECT_EQ(y, -1e100);
    EXPECT_EQ(before, -1);
    EXPECT_EQ(after, -1);
    EXPECT_EQ(closest, -1);

    auto line = LineOf({{0, 0}, {10, 5}, {20, 0}});
    EXPECT_FALSE(line->AcquireX(20.001, y, before, after, closest));
    EXPECT_EQ(y, 1e100);
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, -1);
    EXPECT_FALSE(line->AcquireX(-1, y, before, after, closest));
    EXPECT_EQ(y, -1e100);
    EXPECT_EQ(after, 0);
    ASSERT_TRUE(line->AcquireX(12, y, before, after, closest));
    EXPECT_DOUBLE_EQ(y, 4);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(closest, 1);

    auto one = LineOf({{3, 7}});
    EXPECT_FALSE(one->AcquireX(3, y, before, after, closest));
    EXPECT_EQ(y, 7);
    EXPECT_EQ(closest, 0);
    EXPECT_THROW(one->getpoint(1), EListIndexError);
}

TEST(OrdinateLine, LocalExtremaAndTheLineEnds)
{
    // Falls from its first point, then two maxima and two minima.
    auto line = LineOf({{0, 10}, {1, 2}, {2, 6}, {3, 1}, {4, 8}, {5, 3}, {6, 9}});
    EXPECT_EQ(line->FindLowerLocalMax(0, 6), 2);
    EXPECT_EQ(line->FindLowerLocalMax(-1e100, 1e100), 2);
    auto falling = LineOf({{0, 1}, {1, 0}, {2, 5}, {3, 4}});
    EXPECT_EQ(falling->FindLowerLocalMax(-1e100, 3), 0) << "the first point, from which the line falls";
    EXPECT_EQ(falling->FindLowerLocalMax(0, 3), 2);
    EXPECT_EQ(line->FindHigherLocalMin(-1e100, 1e100), 5) << "the ends are no candidates";
    EXPECT_EQ(line->FindHigherLocalMin(0, 2.5), 1);
    EXPECT_EQ(line->FindPrevPeak(3.5), 3);
    EXPECT_EQ(line->FindNextPeak(3.5), 4);
    EXPECT_EQ(line->FindNextPeak(5.5), 6) << "none: the last position";
    EXPECT_EQ(line->FindYNearest(7.9), 8);
    double x, y;
    line->FindCenterOfMass(x, y);
    EXPECT_DOUBLE_EQ(x, 3);
    EXPECT_DOUBLE_EQ(y, 39.0 / 7);
    EXPECT_EQ(line->GetPointDescr(2, 0), "2.00000000");
    EXPECT_EQ(LineOf({{123.456789, 0}, {200, 1}})->GetPointDescr(0, 0), "123.50000000");
    EXPECT_EQ(line->GetPointDescr(2, 2), "@");
    EXPECT_EQ(line->GetPointDescr(2, 5), "");
}

TEST(OrdinateLine, StepInsertedAtTheFirstXRaisesTheWholeLine)
{
    auto line = LineOf({{0, 0}, {5, 5}, {10, 0}});
    ASSERT_TRUE(line->InsStepAtX(0, 10, dirFront));
    EXPECT_EQ(PointsOf(*line), (std::vector<std::pair<double, double>>{{0, 10}, {5, 15}, {10, 10}}));
    EXPECT_EQ(line->fMaxY, 15);

    auto back = LineOf({{0, 0}, {5, 5}, {10, 0}});
    ASSERT_TRUE(back->InsStepAtX(7.5, 2, dirBack));
    EXPECT_EQ(PointsOf(*back),
              (std::vector<std::pair<double, double>>{{0, 2}, {5, 7}, {7.5, 4.5}, {7.5, 2.5}, {10, 0}}));
    EXPECT_FALSE(back->InsStepAtX(11, 2, dirBack));
}

TEST(OrdinateLine, CrossingsAndLinkedChords)
{
    auto line = LineOf({{0, 0}, {2, 4}, {4, 0}, {6, 4}, {8, 0}});
    const auto crossings = line->FindIntersections(2, -1e100, 1e100);
    EXPECT_EQ(PointsOf(*crossings), (std::vector<std::pair<double, double>>{{1, 2}, {3, 2}, {5, 2}, {7, 2}}));
    EXPECT_EQ(line->FindIntersections(2, 2.5, 6)->Count(), 2);
    EXPECT_EQ(line->MixWithInterceptionsAtY(2, -1e100, 1e100), 4);
    EXPECT_EQ(line->Count(), 9);
    EXPECT_EQ(line->getpoint(1)->Corresponding, line->getpoint(3));

    auto peak = LineOf({{0, 0}, {2, 4}, {4, 0}, {6, 2}, {8, 0}});
    const int32_t c = peak->Add(1.0, dirFront);  // level 2 from x = 1 forwards
    ASSERT_GE(c, 0);
    EXPECT_DOUBLE_EQ(peak->getpoint(c)->X, 3);
    EXPECT_EQ(peak->getpoint(1)->Corresponding, peak->getpoint(c));

    double x = 5;
    EXPECT_TRUE(LevelCrossingOfSegment(0, 1, 4, 1, 1, x));
    EXPECT_EQ(x, 4) << "a level segment clamps the x passed in";
    EXPECT_FALSE(LevelCrossingOfSegment(0, 0, 4, 4, 5, x));
    EXPECT_EQ(x, 1e100);
}

// Building by appending costs one insertion per point, and the marks read
// afterwards are those of the whole line.
TEST(OrdinateLine, LongLineIsBuiltPointByPoint)
{
    TLine line;
    const int n = 200000;
    for (int i = 0; i < n; ++i)
        line.Add(i, std::sin(i * 0.01) * 100);
    EXPECT_EQ(line.Count(), n);
    int peaks = 0;
    for (int i = 0; i < n; ++i)
        peaks += line.getpoint(i)->PeakStart() == line.getpoint(i);
    EXPECT_EQ(peaks, line.FindPeaks());
    EXPECT_GT(peaks, 600);
}

// The points of a line are made together in its blocks: a point keeps its
// place (and its caption) however the line grows, inserted before, after
// or between, and the points of a long line lie side by side in memory,
// not one allocation each.
TEST(OrdinateLine, PointsStayPutAndLieTogetherHoweverTheLineGrows)
{
    const struct {
        const char* how;
        std::function<void(TLine&, int)> grow;
        bool numbered;  // the points know their positions
    } cases[] = {
        {"appended", [](TLine& l, int i) { l.Add(i, std::sin(i * 0.01) * 100); }, true},
        {"inserted between", [](TLine& l, int i) { l.Add((i * 7919) % 20011, std::cos(i * 0.3)); }, true},
        {"in steps", [](TLine& l, int i) { l.Add(i / 3, i % 3 == 1 ? -(i % 5) : i % 5); }, true},
        {"simply added", [](TLine& l, int i) { l.SimpleAdd(i, -i); }, false},
    };
    constexpr int n = 20000;
    for (const auto& c : cases) {
        TLine line;
        for (int i = 0; i < 300; ++i)
            c.grow(line, i);
        struct TSeen {
            const TLinePoint* At;
            double X, Y;
            std::string Caption;
        };
        std::vector<TSeen> seen;
        for (int32_t i = 0; i < line.Count(); ++i) {
            TLinePoint* p = line.getpoint(i);
            p->Caption = "a caption longer than any short string " + std::to_string(i);
            seen.push_back({p, p->X, p->Y, p->Caption});
        }
        for (int i = 300; i < n; ++i)
            c.grow(line, i);
        for (const TSeen& s : seen) {
            EXPECT_EQ(s.At->OwnerLine, &line) << c.how;
            EXPECT_EQ(s.At->X, s.X) << c.how;
            EXPECT_EQ(s.At->Y, s.Y) << c.how;
            EXPECT_EQ(s.At->Caption, s.Caption) << c.how;
            if (c.numbered) {
                EXPECT_EQ(line.getpoint(s.At->Index), s.At) << c.how;
            }
        }
        std::vector<const char*> at;
        for (int32_t i = 0; i < line.Count(); ++i)
            at.push_back(reinterpret_cast<const char*>(line.getpoint(i)));
        std::sort(at.begin(), at.end());
        int32_t apart = 0;
        for (size_t i = 1; i < at.size(); ++i)
            apart += at[i] - at[i - 1] != static_cast<std::ptrdiff_t>(sizeof(TLinePoint));
        EXPECT_LT(apart, line.Count() / 100) << c.how << ": " << line.Count() << " points";
    }
}

// Many points put in at once make the line that adding them one by one in
// x order makes, whether they fall clear between its points, on a point,
// on another new point, on a step or outside the line; the existing points
// stay where they are.
TEST(OrdinateLine, PointsAddedAtOnceMakeTheLineOfOneByOne)
{
    const struct {
        const char* what;
        std::vector<std::pair<double, double>> xy;
    } cases[] = {
        {"clear between", {{2.5, 7}, {0.5, -1}, {8.25, 3}}},
        {"on a point", {{3, 9}, {3.00005, 4}}},
        {"two within the tolerance", {{4.5, 1}, {4.50004, 2}}},
        {"on the step", {{6, -3}, {6, 12}}},
        {"outside", {{-5, 1}, {20, 2}, {10.00002, 5}}},
        {"not a number", {{std::nan(""), 1}, {1.5, 2}}},
        {"none", {}},
    };
    const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    const std::vector<std::pair<double, double>> base = {{0, 0}, {1, 2}, {3, 5}, {4, 1}, {6, 2}, {6, 8}, {8, 0}, {10, 4}};
    for (const auto& c : cases) {
        TLine line, oneByOne;
        for (auto [x, y] : base) {
            line.Add(x, y);
            oneByOne.Add(x, y);
        }
        std::vector<const TLinePoint*> was;
        for (int32_t i = 0; i < line.Count(); ++i)
            was.push_back(line.getpoint(i));
        std::vector<std::pair<double, double>> sorted = c.xy;
        std::stable_sort(sorted.begin(), sorted.end(), [](auto a, auto b) { return a.first < b.first; });
        for (auto [x, y] : sorted)
            oneByOne.Add(x, y);
        const std::vector<TLinePoint*> made = line.AddPoints(c.xy);
        ASSERT_EQ(made.size(), c.xy.size()) << c.what;
        ASSERT_EQ(line.Count(), oneByOne.Count()) << c.what;
        for (int32_t i = 0; i < line.Count(); ++i) {
            const TLinePoint& p = *line.getpoint(i);
            const TLinePoint& q = *oneByOne.getpoint(i);
            EXPECT_EQ(p.Index, i) << c.what;
            EXPECT_TRUE(same(p.X, q.X)) << c.what << " at " << i;
            EXPECT_TRUE(same(p.Y, q.Y)) << c.what << " at " << i;
            EXPECT_EQ(p.BelongsTo ? p.BelongsTo->Index : -1, q.BelongsTo ? q.BelongsTo->Index : -1) << c.what << " at " << i;
            EXPECT_EQ(p.EndOfProperty ? p.EndOfProperty->Index : -1, q.EndOfProperty ? q.EndOfProperty->Index : -1)
                << c.what << " at " << i;
            EXPECT_EQ(p.IsMaximum(), q.IsMaximum()) << c.what << " at " << i;
            EXPECT_EQ(p.IsMinimum(), q.IsMinimum()) << c.what << " at " << i;
        }
        EXPECT_TRUE(same(line.fArea(), oneByOne.fArea())) << c.what;
        EXPECT_EQ(line.fMinY, oneByOne.fMinY) << c.what;
        EXPECT_EQ(line.fMaxY, oneByOne.fMaxY) << c.what;
        EXPECT_EQ(line.fMinX, oneByOne.fMinX) << c.what;
        EXPECT_EQ(line.fMaxX, oneByOne.fMaxX) << c.what;
        for (const TLinePoint* p : was)
            EXPECT_EQ(line.getpoint(p->Index), p) << c.what << ": an existing point moved";
        for (size_t k = 0; k < made.size(); ++k)
            if (made[k]) {
                EXPECT_EQ(made[k]->OwnerLine, &line) << c.what;
                EXPECT_TRUE(same(made[k]->X, c.xy[k].first) || std::fabs(made[k]->X - c.xy[k].first) < 1e-4)
                    << c.what << " point " << k;
            }
    }
}

TEST(Perimeters, OneHillClosedByTheChordOfItsEnds)
{
    auto line = LineOf({{0, 0}, {5, 10}, {10, 0}});
    const auto perimeters = line->FindAllPerimeters();
    ASSERT_EQ(perimeters->Count(), 1);
    const TLine* hill = perimeters->getline(0);
    EXPECT_LT(hill->fArea(), 0);
    EXPECT_EQ(hill->Parent, nullptr);
    double tx1, tx2, ty, bx1, bx2, by;
    ASSERT_TRUE(hill->FindTopBottomWidth(tx1, tx2, ty, bx1, bx2, by));
    EXPECT_EQ(ty, 10);
    EXPECT_EQ(tx1, 5);
    EXPECT_EQ(by, 0);
    EXPECT_EQ(bx2 - bx1, 10);
}

TEST(Perimeters, NestedLoopsFormATree)
{
    // A valley from 0 to 20 whose bottom carries a hill up to 4 between 6
    // and 14: the outer valley closes along the chord at 4, the two small
    // valleys under that chord hang below it, and the hill stands on 0.
    auto line = LineOf({{0, 10}, {6, 0}, {10, 4}, {14, 0}, {20, 10}});
    const auto perimeters = line->FindAllPerimeters();
    ASSERT_EQ(perimeters->Count(), 4);
    const TLine* outer = perimeters->getline(0);
    EXPECT_EQ(outer->fMinX, 0);
    EXPECT_EQ(outer->fMaxX, 20);
    EXPECT_EQ(outer->fMinY, 4);
    EXPECT_GT(outer->fArea(), 0);
    EXPECT_EQ(outer->Parent, nullptr);
    EXPECT_EQ(outer->ChildLines.Count(), 2);
    int hills = 0;
    for (int32_t i = 1; i < 4; ++i) {
        const TLine* p = perimeters->getline(i);
        if (p->fArea() < 0) {
            ++hills;
            EXPECT_EQ(p->Parent, nullptr);
            EXPECT_EQ(p->fMinX, 6);
            EXPECT_EQ(p->fMaxX, 14);
        } else {
            EXPECT_EQ(p->Parent, outer);
        }
    }
    EXPECT_EQ(hills, 1);

    // The distribution chord through the hill's top runs from flank to flank.
    const auto help = line->FindHelpDistrLines();
    ASSERT_EQ(help->Count(), 1);
    EXPECT_EQ(PointsOf(*help->getline(0)), (std::vector<std::pair<double, double>>{{3.6, 4}, {16.4, 4}}));
}

TEST(Perimeters, FreeHaulChordsOfAValley)
{
    auto valley = LineOf({{0, 10}, {4, 0}, {6, 0}, {10, 10}});
    auto chordOf = [&](double Lf) { return valley->FindFreeDistances(Lf); };
    const auto whole = chordOf(10);  // exactly the top width
    ASSERT_EQ(whole->Count(), 1);
    EXPECT_EQ(PointsOf(*whole->getline(0)), (std::vector<std::pair<double, double>>{{0, 10}, {10, 10}}));
    EXPECT_EQ(chordOf(2)->Count(), 0) << "exactly the width of the flat bottom";
    const auto mid = chordOf(6);
    ASSERT_EQ(mid->Count(), 1);
    const TLine* c = mid->getline(0);
    EXPECT_NEAR(c->getpoint(1)->X - c->getpoint(0)->X, 6, 1e-4);
    EXPECT_NEAR(c->getpoint(0)->Y, 5, 1e-3);
}

// A loop along hundreds of thousands of points is traced without a deep
// recursion.
TEST(Perimeters, LongLoopIsTracedWithoutDeepRecursion)
{
    TLine line;
    const int n = 200000;
    for (int i = 0; i <= n; ++i)
        line.Add(i, std::abs(i - n / 2) * 0.001);
    const auto perimeters = line.FindAllPerimeters();
    ASSERT_EQ(perimeters->Count(), 1);
    EXPECT_GT(perimeters->getline(0)->fArea(), 0);
    EXPECT_GE(perimeters->getline(0)->Count(), n);
}

TEST(Perimeters, LevelSideTests)
{
    auto flat = LineOf({{0, 3}, {10, 3}});
    EXPECT_TRUE(LineAtOrBelowLevel(*flat, 0, 10, 3));
    EXPECT_TRUE(LineAtOrAboveLevel(*flat, 0, 10, 3));
    auto hill = LineOf({{0, 0}, {5, 5}, {10, 0}});
    EXPECT_TRUE(LineAtOrBelowLevel(*hill, 0, 10, 5));
    EXPECT_FALSE(LineAtOrBelowLevel(*hill, 0, 10, 4));
    EXPECT_TRUE(LineAtOrAboveLevel(*hill, 2, 8, 2));
    EXPECT_FALSE(LineAtOrAboveLevel(*hill, 0, 10, 2));
    EXPECT_TRUE(LineAtOrBelowLevel(*hill, 5, 5, 5));
    EXPECT_FALSE(LineAtOrBelowLevel(*hill, 20, 20, 5));
    EXPECT_TRUE(hill->OnOppositeSidesOfLevel(*flat, 0, 10, 5) == false);
    auto high = LineOf({{0, 6}, {10, 6}});
    EXPECT_TRUE(hill->OnOppositeSidesOfLevel(*high, 0, 10, 5));

    TLineList one;
    one.Add(LineOf({{0, 0}, {5, 5}, {10, 0}}));
    one.OrganizeTree();
    EXPECT_EQ(one.getline(0)->Parent, nullptr);
}

// Sub-millimetre wiggles: the crossing found from a point may be the point
// itself. Such a point must not be linked to itself, and the tracer must
// not push a point that is already on its path (it once did until memory
// ran out).
TEST(Perimeters, PointNeverCorrespondsToItselfOnSubMillimetreWiggles)
{
    auto line = LineOf({{0, 0}, {2, 4.00012}, {5, 4}, {8, 4.00008}, {9, 0}});
    for (int32_t i = 0; i < line->Count(); ++i) {
        TLine copy(*line, -1, -1);
        const int32_t c = copy.Add(i, dirFront);
        EXPECT_NE(c, i) << "point " << i;
        if (c >= 0) {
            EXPECT_GT(copy.getpoint(c)->X, copy.getpoint(i)->X);
        }
    }
    const auto perimeters = line->FindAllPerimeters();
    ASSERT_GE(perimeters->Count(), 1);
    for (int32_t i = 0; i < perimeters->Count(); ++i)
        EXPECT_LE(perimeters->getline(i)->Count(), 64);
}

// A random walk of 16,000 points has thousands of loops. Finding them once
// recomputed the peaks after every crossing and walked the segments and the
// whole list for every loop (seconds); the loops found must stay those of
// the line: each closed by its chord, inside its parent.
TEST(Perimeters, ThousandsOfLoopsOfARandomWalkCloseAndNest)
{
    TLine line;
    std::mt19937_64 rng(16);
    std::normal_distribution<double> step(0.0, 2.0);
    double y = 0;
    for (int i = 0; i < 16000; ++i) {
        line.Add(i * 20.0, y);
        y += step(rng);
    }
    const auto perimeters = line.FindAllPerimeters();
    // The count the segment walk found before.
    EXPECT_EQ(perimeters->Count(), 15648);
    int32_t roots = 0;
    for (int32_t i = 0; i < perimeters->Count(); ++i) {
        const TLine* p = perimeters->getline(i);
        ASSERT_GE(p->Count(), 3);
        EXPECT_NEAR(p->getpoint(0)->Y, p->getpoint(p->Count() - 1)->Y, 1e-4) << "perimeter " << i;
        EXPECT_NE(p->fArea(), 0);
        if (!p->Parent) {
            ++roots;
            continue;
        }
        EXPECT_LE(p->Parent->fMinX, p->fMinX + 1e-4);
        EXPECT_GE(p->Parent->fMaxX, p->fMaxX - 1e-4);
    }
    EXPECT_GT(roots, 0);
}

namespace {

// The crossings as every segment gives them, one after the other.
std::vector<std::pair<double, double>> CrossingsSegmentBySegment(const TLine& line, double Y)
{
    TLine out;
    double x = 0;
    for (int32_t i = 0; i + 1 < line.Count(); ++i) {
        const TLinePoint& p = *line.getpoint(i);
        const TLinePoint& q = *line.getpoint(i + 1);
        if (LevelCrossingOfSegment(p.X, p.Y, q.X, q.Y, Y, x))
            out.Add(x, Y);
    }
    return PointsOf(out);
}

}  // namespace

// Segments far from the level are passed without their crossing test: the
// crossings, flat runs at the level and levels through vertices included,
// stay those of the test of every segment.
TEST(OrdinateLine, CrossingsSkipSegmentsFarFromTheLevelAndStayTheSame)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> value(-4, 4), run(0, 3);
    for (int trial = 0; trial < 200; ++trial) {
        TLine line;
        double y = 0;
        for (int i = 0; i < 60; ++i) {
            line.Add(i * 1.0, y);
            if (run(rng) != 0)
                y = value(rng);
        }
        for (double level : {-4.0, -2.0, -0.5, 0.0, 0.00005, 1.0, 3.99995, 4.0}) {
            SCOPED_TRACE(level);
            EXPECT_EQ(PointsOf(*line.FindIntersections(level, -1e100, 1e100)), CrossingsSegmentBySegment(line, level));
        }
    }
}

// The index of the segments' level ranges answers as the walk over every
// segment does (flat runs at and near the level, steps, levels through
// vertices, borders), and a change of the line drops it: the next answer
// sees the new point.
TEST(OrdinateLine, CrossingsFromTheLevelIndexAreTheWalksAndFollowTheLinesChanges)
{
    std::mt19937 rng(173);
    std::uniform_int_distribution<int> value(-6, 6), run(0, 4), step(0, 9);
    for (int trial = 0; trial < 150; ++trial) {
        TLine line;
        double y = 0;
        for (int i = 0; i < 300; ++i) {
            line.Add(i * 2.0, y);
            if (step(rng) == 0)
                line.Add(i * 2.0, y + value(rng) * 0.5);  // a step at the station
            if (run(rng) != 0)
                y = value(rng) + (run(rng) == 1 ? 0.00005 : 0.0);
        }
        const auto check = [&](double level, double from, double to) {
            SCOPED_TRACE(::testing::Message() << "trial " << trial << " level " << level);
            std::vector<std::pair<double, double>> walk;
            for (const auto& [x, yy] : CrossingsSegmentBySegment(line, level))
                if (BetweenReal1e4(from, x, to))
                    walk.push_back({x, yy});
            EXPECT_EQ(PointsOf(*line.FindIntersections(level, from, to)), walk);
        };
        for (int round = 0; round < 2; ++round) {
            for (double level : {-6.0, -3.5, -0.5, 0.0, 0.00005, 0.0002, 1.0, 2.99995, 5.5, 6.0, 7.0})
                check(level, -1e100, 1e100);
            check(1.0, 100, 300);
            // A point through the level's flat: the index goes with it.
            line.Add(301.0, 1.0 + round);
            line.Add(599.5, -5.0);
        }
    }
}

namespace {

// The walk's answer (the first question of a fresh copy) and the index's
// (the questions after it), with a missing value equal to itself.
void ExpectIndexAnswersAsTheWalk(const TLine& line, double level)
{
    SCOPED_TRACE(::testing::Message() << "level " << level);
    TLine copy(line, -1, -1);
    const auto walk = PointsOf(*copy.FindIntersections(level, -LineInfinity, LineInfinity));
    copy.FindIntersections(level, -LineInfinity, LineInfinity);
    const auto index = PointsOf(*copy.FindIntersections(level, -LineInfinity, LineInfinity));
    const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    ASSERT_EQ(index.size(), walk.size());
    for (size_t i = 0; i < walk.size(); ++i)
        EXPECT_TRUE(same(index[i].first, walk[i].first) && same(index[i].second, walk[i].second))
            << "crossing " << i << ": " << index[i].first << " instead of " << walk[i].first;
}

}  // namespace

// The index files segments by bands of height, as high as a typical one:
// a line of millimetre wiggles with jumps of a kilometre and of 1e12, one
// whose heights span the doubles (the range itself overflows), one with
// missing and infinite heights, a flat one and one of steps must each
// give the walk's crossings at the levels of its points, between them,
// beyond its ends and at unusual levels. A missing level meets nothing (the
// walk took every segment for a crossing of it).
TEST(OrdinateLine, CrossingsFromTheLevelIndexOfHugeJumpsMissingValuesAndFlatsAreTheWalks)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> wiggle(-0.002, 0.002);
    std::vector<std::vector<double>> cases;
    std::vector<double> jumps;
    for (int i = 0; i < 400; ++i)
        jumps.push_back((i % 97 == 50 ? 1e12 : 0) + (i / 40) * 1000.0 + wiggle(rng));
    cases.push_back(jumps);
    cases.push_back({-1e308, 0, 1e308, 1e307, -1e308, 5, 5.00005, 1e300, -1e300, 0});
    std::vector<double> missing;
    for (int i = 0; i < 200; ++i)
        missing.push_back(i == 30 || i == 31 ? nan : i == 120 ? inf : i == 150 ? -inf : std::sin(i * 0.3) * 50);
    cases.push_back(missing);
    cases.push_back(std::vector<double>(100, 7.25));
    std::vector<double> steps;
    for (int i = 0; i < 300; ++i)
        steps.push_back(static_cast<double>((i * 7) % 5) + (i % 3 == 0 ? 0.00005 : 0.0));
    cases.push_back(steps);
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(::testing::Message() << "line " << c);
        TLine line;
        for (size_t i = 0; i < cases[c].size(); ++i) {
            line.Add(static_cast<double>(i), cases[c][i]);
            if (c == 4 && i % 11 == 0)
                line.Add(static_cast<double>(i), cases[c][i] + 2);  // a step at the station
        }
        std::vector<double> levels = {-inf, inf, nan, 0, 1e100, -1e100, 1e12, 1e308, -1e308, 7.25, 7.2501, 7.2503};
        for (int32_t i = 0; i < line.Count(); ++i) {
            const double y = line.getpoint(i)->Y;
            levels.push_back(y);
            levels.push_back(y + 0.00015);
            levels.push_back(y - 0.00025);
            if (i + 1 < line.Count())
                levels.push_back((y + line.getpoint(i + 1)->Y) / 2);
        }
        for (double level : levels)
            ExpectIndexAnswersAsTheWalk(line, level);
        TLine copy(line, -1, -1);
        for (int question = 0; question < 3; ++question)
            EXPECT_EQ(copy.FindIntersections(nan, -LineInfinity, LineInfinity)->Count(), 0) << "question " << question;
    }
}

// The help chords are searched over a window of segments around each peak;
// they must be those of a search of the crossings over the whole line. Curves
// with flat runs and peaks at one level, steps (two points at one station),
// values within the tolerance of a level and long rising runs whose peaks
// have no crossing on one side.
TEST(Perimeters, HelpChordsOfAWindowedSearchAreThoseOfTheWholeLine)
{
    const auto reference = [](const TLine& line) {
        std::vector<std::vector<std::pair<double, double>>> chords;
        for (int32_t i = 0; i < line.Count(); ++i) {
            const TLinePoint* P = line.getpoint(i);
            if (!P->PeakStart())
                continue;
            const auto crossings = line.FindIntersections(P->Y, -LineInfinity, LineInfinity);
            double y;
            int32_t nBefore, nAfter, nClosest;
            crossings->AcquireX(P->X, y, nBefore, nAfter, nClosest);
            if (nBefore >= 0 && nAfter >= 0)
                chords.push_back({{crossings->getpoint(nBefore)->X, P->Y}, {crossings->getpoint(nAfter)->X, P->Y}});
        }
        return chords;
    };
    std::mt19937 rng(85);
    for (int trial = 0; trial < 300; ++trial) {
        auto line = std::make_unique<TLine>();
        const int n = 5 + trial % 60 + (trial % 7 == 0 ? 400 : 0);
        double x = 0, y = 0;
        const int kind = trial % 4;
        for (int i = 0; i < n; ++i) {
            const int r = static_cast<int>(rng() % 100);
            if (kind == 0)
                y = static_cast<double>(rng() % 5);  // few levels: flat runs, equal peaks
            else if (kind == 1)
                y += (r < 50 ? 1 : -1) * (r % 3 == 0 ? 0.00005 : 1.0);  // moves within the tolerance
            else if (kind == 2)
                y += (r < 65 ? 2.0 : -1.0);  // a rising zig-zag
            else
                y = std::sin(i * 0.7) * 10 + (r % 10);
            if (r % 17 == 0 && i > 0)
                line->Add(x, y + 3);  // a step at this station
            line->Add(x, y);
            x += r % 11 == 0 ? 0.00005 : 1 + r % 3;
        }
        const auto help = line->FindHelpDistrLines();
        const auto expected = reference(*line);
        ASSERT_EQ(help->Count(), static_cast<int32_t>(expected.size())) << "trial " << trial;
        for (int32_t k = 0; k < help->Count(); ++k)
            ASSERT_EQ(PointsOf(*help->getline(k)), expected[static_cast<size_t>(k)]) << "trial " << trial << " chord " << k;
    }
}
