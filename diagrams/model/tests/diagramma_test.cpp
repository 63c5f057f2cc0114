// Diagrams: the values of each evaluation scheme, the slope and straight-run
// helpers, the guards against degenerate points, the halving search beside
// the scan it stands for, and the stored point record.
#include "diagrams/model/diagramma.h"

#include "document/block_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

TDiagramma Make(int32_t code, std::initializer_list<std::array<double, 3>> points)
{
    TDiagramma d;
    d.Code = code;
    for (const auto& p : points)
        d.NewPoint(p[0], p[1]).R = p[2];
    return d;
}

// A ramp from 3.75 to 4.75 over 100 to 120 between flat legs, both
// vertices of the kind.
TDiagramma Ramp(int32_t kind)
{
    TDiagramma d = Make(2, {{0, 3.75, 0}, {100, 3.75, 0}, {120, 4.75, 0}, {200, 4.75, 0}});
    d.Point(1)->pCode = kind;
    d.Point(2)->pCode = kind;
    return d;
}

struct TTempDir {
    fs::path Path;
    TTempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "vialtro-diagram-XXXXXX").string();
        Path = fs::path(::mkdtemp(pattern.data()));
    }
    ~TTempDir() { fs::remove_all(Path); }
};

}  // namespace

TEST(Diagramma, EndsSnapWithinTheKeyTolerance)
{
    const TDiagramma d = Make(4, {{10, -2.5, 0}, {50, 3, 0}});
    EXPECT_DOUBLE_EQ(d.ValueAt(10 - 0.0004), -2.5);
    EXPECT_EQ(d.ValueAt(10 - 0.0006), Undefined);
    EXPECT_DOUBLE_EQ(d.ValueAt(50 + 0.0004), 3);
    EXPECT_EQ(d.ValueAt(50 + 0.0006), Undefined);
    EXPECT_EQ(d.SlopeAt(9), Undefined);
    const TDiagramma one = Make(4, {{10, 1, 0}});
    EXPECT_EQ(one.ValueAt(10), Undefined);
    EXPECT_EQ(one.SlopeAt(10), Undefined);
}

TEST(Diagramma, TwoPointsGiveTheStraightLineWhateverTheCode)
{
    for (int32_t code : {-4, 2, 0, 16, 101}) {
        const TDiagramma d = Make(code, {{0, 1, 0}, {20, 3, 0}});
        EXPECT_DOUBLE_EQ(d.ValueAt(5), 1.5) << code;
        EXPECT_DOUBLE_EQ(d.ValueAt(20), 3) << code;
    }
}

TEST(Diagramma, ArcSchemeWithoutRadiiIsThePolygon)
{
    const TDiagramma d = Make(4, {{0, 0, 0}, {10, 2, 0}, {10, 5, 0}, {30, 1, 0}});
    EXPECT_DOUBLE_EQ(d.ValueAt(5), 1);
    EXPECT_DOUBLE_EQ(d.ValueAt(20), 3);
    // The first segment holding the station: the one ending at 10.
    EXPECT_DOUBLE_EQ(d.ValueAt(10), 2);
    EXPECT_DOUBLE_EQ(d.SlopeAt(5), 0.2);
}

TEST(Diagramma, ArcSchemeRoundsAnInnerVertex)
{
    const TDiagramma d = Make(16, {{0, 0, 0}, {100, 10, 50}, {200, 0, 0}});
    double xs = 0, xe = 0;
    ASSERT_TRUE(d.GetArcPoints(1, xs, xe));
    EXPECT_LT(xs, 100);
    EXPECT_GT(xe, 100);
    EXPECT_NEAR(100 - xs, xe - 100, 1e-9);
    // Continuous at the tangent points, below the vertex on the circle.
    for (double t : {xs, xe}) {
        EXPECT_NEAR(d.ValueAt(t - 1e-7), d.ValueAt(t + 1e-7), 1e-6);
        EXPECT_NEAR(d.ValueAt(t), t < 100 ? t / 10 : (200 - t) / 10, 1e-9);
    }
    EXPECT_LT(d.ValueAt(100), 10);
    EXPECT_GT(d.ValueAt(100), d.ValueAt(xs));
    EXPECT_NEAR(d.SlopeAt(100), 0, 1e-9);
    ASSERT_TRUE(d.GetArcPoints(0, xs, xe));
    EXPECT_EQ(xs, 0);
    EXPECT_EQ(xe, 0);
    EXPECT_FALSE(d.GetArcPoints(2, xs, xe));
}

TEST(Diagramma, TransitionKindsReachTheMiddleOfTheRamp)
{
    for (int32_t kind : {2, 3, 4}) {
        const TDiagramma d = Ramp(kind);
        EXPECT_DOUBLE_EQ(d.ValueAt(110), 4.25) << kind;
        EXPECT_DOUBLE_EQ(d.ValueAt(100), 3.75) << kind;
        EXPECT_DOUBLE_EQ(d.ValueAt(120), 4.75) << kind;
        EXPECT_DOUBLE_EQ(d.ValueAt(50), 3.75) << kind;
        EXPECT_DOUBLE_EQ(d.ValueAt(150), 4.75) << kind;
        // Level where the ramp leaves the legs, below the chord before the
        // middle.
        EXPECT_LT(d.ValueAt(105), 4.0) << kind;
        EXPECT_GT(d.ValueAt(105), 3.75) << kind;
    }
    EXPECT_NEAR(Ramp(4).ValueAt(105), 3.75 + 3 * 0.0625 - 2 * 0.015625, 1e-12);
}

TEST(Diagramma, TransitionKindOneRunsOverTwiceItsParameter)
{
    TDiagramma d = Ramp(1);
    d.Point(1)->R = 5;
    d.Point(2)->R = 0;
    EXPECT_DOUBLE_EQ(d.ValueAt(95), 3.75);
    EXPECT_NEAR(d.ValueAt(95.001), 3.75, 1e-6);
    // Meets the ramp (slope 1/20) at 105: 3.75 + 5/20.
    EXPECT_NEAR(d.ValueAt(105), 4.0, 1e-9);
    EXPECT_NEAR(d.ValueAt(100), 3.75 + 1.0 / (4 * 5 * 20) * 25, 1e-12);
}

TEST(Diagramma, TransitionStepGivesTheMeanAtItsStation)
{
    const TDiagramma d = Make(2, {{0, 3, 0}, {50, 3, 0}, {50, 4, 0}, {100, 4, 0}});
    EXPECT_DOUBLE_EQ(d.ValueAt(50), 3.5);
    EXPECT_DOUBLE_EQ(d.ValueAt(25), 3);
    EXPECT_DOUBLE_EQ(d.ValueAt(75), 4);
}

// Degenerate points never give a value that is not finite: a rounding out
// of a station's reach, a zero-length slope, a transition parameter of 0,
// transition kinds the scheme does not know.
TEST(Diagramma, DegeneratePointsNeverGiveNaN)
{
    std::vector<TDiagramma> cases;
    cases.push_back(Make(4, {{0, 0, 0}, {1, 100, 1e6}, {2, 0, 0}}));
    cases.push_back(Make(4, {{0, 0, 1e6}, {0, 5, 1e6}, {0, 9, 1e6}}));
    cases.push_back(Make(16, {{0, 0, 0}, {10, 0, 5}, {10, 3, 5}, {20, 3, 0}}));
    cases.push_back(Make(16, {{0, 1, 3}, {10, 1, 3}}));
    cases.push_back(Make(16, {{0, 0, 0}, {100, 5, 50}, {150, 2.0068359375, 0}, {200, -3, 0}}));
    // Stations a denormal apart, values near the range of a double.
    cases.push_back(Make(2, {{0, 3.75, 0}, {5e-315, 0, 0}, {4e-312, 1e308, 5e-324}, {10, -1e308, 0}}));
    cases.push_back(Make(4, {{0, 1e308, 0}, {1e-300, -1e308, 1e300}, {100, 1e308, 1e300}, {200, 0, 0}}));
    TDiagramma zeroR = Ramp(1);
    zeroR.Point(1)->R = 0;
    zeroR.Point(2)->R = 0;
    cases.push_back(std::move(zeroR));
    for (int32_t kind : {-3, 5, 99})
        cases.push_back(Ramp(kind));
    TDiagramma kindZero = Ramp(0);
    kindZero.Point(1)->R = 1e-9;
    kindZero.Point(2)->R = -40;
    cases.push_back(std::move(kindZero));
    cases.push_back(Make(1, {{0, 1, 0}, {0, 2, 0}}));
    cases.push_back(Make(1, {{0, 1, 0}, {5, 1, 0}, {5, 2, 3}, {5, 3, 0}, {9, 3, 0}}));
    for (size_t c = 0; c < cases.size(); ++c) {
        const TDiagramma& d = cases[c];
        for (double s = -1; s <= 201; s += s < 100 ? 0.25 : 3.125) {
            EXPECT_TRUE(std::isfinite(d.ValueAt(s))) << c << " at " << s;
            EXPECT_TRUE(std::isfinite(d.SlopeAt(s))) << c << " at " << s;
        }
    }
    // Kinds outside 0 to 4 take the straight line between the points.
    EXPECT_DOUBLE_EQ(Ramp(7).ValueAt(105), 4.0);
    EXPECT_DOUBLE_EQ(Ramp(-1).ValueAt(110), 4.25);
    // A zero-length segment has no slope.
    EXPECT_EQ(Make(4, {{0, 1, 0}, {0, 2, 0}}).SlopeAt(0), Undefined);
}

TEST(Diagramma, RadiusSchemeWithoutPlanRoadIsUndefined)
{
    const TDiagramma d = Make(15, {{0, 0, 0}, {100, 0, 0}});
    EXPECT_EQ(d.ValueAt(50), Undefined);
}

TEST(Diagramma, PolySlopeAndStraightLines)
{
    const TDiagramma d = Make(4, {{0, 0, 0}, {10, 1, 0}, {20, 3, 0}});
    double slope = 99;
    EXPECT_EQ(d.PolySlopeAt(15, slope), 2);
    EXPECT_DOUBLE_EQ(slope, 0.2);
    slope = 99;
    EXPECT_EQ(Make(4, {{0, 0, 0}}).PolySlopeAt(0, slope), -1);
    EXPECT_EQ(d.PolySlopeAt(25, slope), -1);
    EXPECT_EQ(slope, 99);

    const TDiagramma s = Make(4, {{0, 0, 0}, {10, 1, 0}, {20, 2, 0}, {30, 2, 0}});
    const auto lines = s.FindStraightLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->X, 0);
    EXPECT_EQ(lines[1]->X, 20);
    EXPECT_EQ(lines[2]->X, 30);
    // Coincident points collapse; a reversal is kept.
    const TDiagramma c = Make(4, {{0, 0, 0}, {0.00001, 0, 0}, {10, 1, 0}, {5, 0.5, 0}});
    EXPECT_EQ(c.FindStraightLines().size(), 3u);
}

TEST(Diagramma, VisibilityAndExtendedValues)
{
    TDiagramma v = Make(6, {{0, 2, 10}, {10, 4, 20}});
    double y = 0, r = 0;
    ASSERT_TRUE(v.YRValueAt(5, y, r));
    EXPECT_DOUBLE_EQ(y, 3);
    EXPECT_DOUBLE_EQ(r, 15);
    TDiagramma other = Make(4, {{0, 2, 10}, {10, 4, 20}});
    EXPECT_FALSE(other.YRValueAt(5, y, r));
    EXPECT_EQ(y, Undefined);
    EXPECT_EQ(r, Undefined);

    const TDiagramma e = Make(4, {{0, 1, 0}, {100, 2, 0}});
    EXPECT_DOUBLE_EQ(e.ExtValueAt(-5, 10), 1);
    EXPECT_EQ(e.ExtValueAt(-15, 10), Undefined);
    EXPECT_DOUBLE_EQ(e.ExtValueAt(-500, 0), 1);
    EXPECT_DOUBLE_EQ(e.ExtValueAt(105, 10), 2);
}

TEST(Diagramma, InvertAndOrder)
{
    TDiagramma d = Make(4, {{0, 1, 0}, {40, 2, 0}, {100, 3, 0}});
    d.InvertDiagram(100);
    ASSERT_EQ(d.Count(), 3);
    EXPECT_EQ(d.iPoint(0)->X, 0);
    EXPECT_EQ(d.iPoint(1)->X, 60);
    EXPECT_EQ(d.iPoint(2)->X, 100);
    EXPECT_EQ(d.iPoint(0)->Y, 3);
    EXPECT_EQ(d.iPoint(-1)->Y, 1);
    TDiagramma a;
    a.AddPoint(-1, 10, 1, 0);
    a.AddPoint(-1, 5, 2, 0);
    a.AddPoint(-1, 10.0004, 3, 0);
    EXPECT_EQ(a.iPoint(0)->Y, 2);
    EXPECT_EQ(a.iPoint(1)->Y, 1);
    EXPECT_EQ(a.iPoint(2)->Y, 3);
    double minX, minY, maxX, maxY;
    ASSERT_TRUE(a.CalculateLimits(minX, minY, maxX, maxY));
    EXPECT_EQ(minX, 5);
    EXPECT_EQ(maxY, 3);
    a.Name = "  διάγραμμα   επικλίσεων ";
    EXPECT_EQ(a.NameShort(), "επικλίσεων");
}

// The halving search answers the first segment that holds a station, as
// the scan from the first point does: on repeated stations, near-equal
// keys out of order, and stations outside.
TEST(Diagramma, HalvingSearchKeepsTheFirstSegmentRule)
{
    std::mt19937 engine(3);
    std::uniform_real_distribution<double> step(0, 30), value(-5, 5);
    std::uniform_int_distribution<int> repeat(0, 5);
    TDiagramma d;
    double x = 0;
    for (int i = 0; i < 500; ++i) {
        d.NewPoint(x, value(engine));
        if (repeat(engine) == 0)
            d.NewPoint(x, value(engine));
        x += std::floor(step(engine));
    }
    std::uniform_real_distribution<double> any(-10, x + 10);
    std::uniform_int_distribution<int> onPoint(0, d.Count() - 1);
    for (int k = 0; k < 10000; ++k) {
        const double s = k % 3 == 0 ? d.iPoint(onPoint(engine))->X : any(engine);
        ASSERT_EQ(d.Segment(s), d.SegmentByScan(s)) << s;
    }
    // Keys equal within the tolerance may stand slightly out of order.
    d.NewPoint(x + 0.0003, 1);
    d.NewPoint(x + 0.0001, 2);
    d.NewPoint(x + 10, 3);
    for (double s : {x, x + 0.0001, x + 0.0002, x + 0.0003, x + 5})
        EXPECT_EQ(d.Segment(s), d.SegmentByScan(s)) << s;
    // A change through Point() is seen at once.
    d.Point(1)->X = -50;
    EXPECT_EQ(d.Segment(-20), d.SegmentByScan(-20));
}

TEST(Diagramma, StoredFormAndReadOnly)
{
    TTempDir dir;
    const fs::path file = dir.Path / "d.qzw";
    TDiagramma d = Make(16, {{30, 2, 0}, {10, 1, 5}});
    d.Name = "Διάγραμμα υπερύψωσης";
    d.ReadOnly = true;
    d.Point(0)->pCode = 3;
    d.Point(0)->HorX = 7;
    {
        auto container = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*container, "D");
        d.SaveToStream(s);
        s.Close();
        container->Close();
    }
    {
        auto container = TKesFile::CreateRead(file);
        TRecordStream s(*container, "D");
        ASSERT_GE(s.ReadRecord(), 0);
        s.EndRecord();
        EXPECT_EQ(s.ReadMultiRecord(), 2);
        EXPECT_EQ(s.ReadRecord(), DiagrammaPointRecordSize);
        double r = -1;
        s.Read(&r, 8);
        EXPECT_EQ(r, 0);  // the radius comes first
    }
    auto container = TKesFile::CreateRead(file);
    TRecordStream s(*container, "D");
    TDiagramma back;
    ASSERT_TRUE(back.LoadFromStream(s));
    EXPECT_FALSE(back.ReadOnly);
    EXPECT_EQ(back.Code, 16);
    EXPECT_EQ(back.Name, "Διάγραμμα υπερύψωσης");
    ASSERT_EQ(back.Count(), 2);
    // Sorted by station on loading.
    EXPECT_EQ(back.iPoint(0)->X, 10);
    EXPECT_EQ(back.iPoint(0)->R, 5);
    EXPECT_EQ(back.iPoint(1)->pCode, 3);
    EXPECT_EQ(back.iPoint(1)->HorX, 7);
    EXPECT_EQ(back.iPoint(1)->HorY, Undefined);
}
