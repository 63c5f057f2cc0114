// Drawings of the drawings library: point insertion, orientation, names.
#include "sections/libraries/lib_gfx.h"
#include "sections/curve.h"
#include "library_fixture.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

using testing::PointsOf;
using testing::SetPoints;
using testing::TXY;

TEST(LibCurve, MakeClockWiseReversesOnlyCounterClockwiseLines)
{
    struct Case {
        const char* what;
        TXY in;
        bool reversed;
    };
    // A line whose ends lie within the 0.01 tolerance counts as closed and is judged by the way it
    // turns, while an open one is reversed when it runs left. The fifth case leaves its ends about
    // 0.007 apart, so it is still closed. A single point, coincident points and a line folded back
    // on itself enclose nothing and keep their order.
    const Case cases[] = {
        {"open line running left", {{0, 0}, {-1, 1}}, true},
        {"open line running right", {{-1, 1}, {0, 0}}, false},
        {"closed square counter-clockwise", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, true},
        {"closed square clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}, false},
        {"closed within the tolerance", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.005, -0.005}}, true},
        {"one point", {{3, 4}}, false},
        {"two coincident points", {{3, 4}, {3.001, 4.001}}, false},
        {"three collinear points, closed", {{0, 0}, {1, 1}, {0, 0}}, false},
    };
    for (const Case& c : cases) {
        TLibCurve line;
        SetPoints(line, c.in);
        line.MakeClockWise(0.01);
        TXY want = c.in;
        if (c.reversed)
            std::reverse(want.begin(), want.end());
        EXPECT_EQ(PointsOf(line), want) << c.what;

    }
}

TEST(LibCurve, MakeAntiClockWiseReversesClockwiseLines)
{
    TLibCurve open;
    SetPoints(open, {{-1, 1}, {0, 0}});
    open.MakeAntiClockWise(0.01);
    EXPECT_EQ(PointsOf(open), (TXY{{0, 0}, {-1, 1}}));
    TLibCurve square;
    SetPoints(square, {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}});
    square.MakeAntiClockWise(0.01);
    EXPECT_EQ(PointsOf(square), (TXY{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}));
}

// The triangle's area is 50, but products of its raw coordinates are near 1e30, where neighbouring
// doubles lie about 1e14 apart, so a turn summed from such products would be lost. The line turns
// counter-clockwise and is therefore reversed, which puts the corner at +10, +10 second.
TEST(LibCurve, HugeCoordinatesKeepTheirOrientation)
{
    TLibCurve line;
    SetPoints(line, {{1e15, 1e15}, {1e15 + 10, 1e15}, {1e15 + 10, 1e15 + 10}, {1e15, 1e15}});
    line.MakeClockWise(1e-5);
    EXPECT_EQ(PointsOf(line).front(), (std::pair<double, double>{1e15, 1e15}));
    EXPECT_EQ(PointsOf(line)[1], (std::pair<double, double>{1e15 + 10, 1e15 + 10}));
}

TEST(LibCurve, NewPointInsertsBeforeAnIndexInsideTheListElseAppends)
{
    TLibCurve line;
    EXPECT_EQ(line.Name, DefaultLibCurveName());
    line.NewPoint(5, 1, 1);   // empty list: appended
    line.NewPoint(0, 0, 0);   // before the first
    line.NewPoint(1, 2, 2);   // before the second
    line.NewPoint(-1, 3, 3);  // appended
    line.NewPoint(4, 4, 4);   // past the end: appended
    EXPECT_EQ(PointsOf(line), (TXY{{0, 0}, {2, 2}, {1, 1}, {3, 3}, {4, 4}}));
    EXPECT_EQ(line.GetPoint(5), nullptr);
    EXPECT_EQ(line.GetPoint(-1), nullptr);

    TLibCurve copy;
    // The copy starts with a point of its own, so the equality below shows that CopyTo replaces
    // the old points and does not add to them.
    copy.NewPoint(-1, 9, 9);
    line.Name = "X";
    line.CopyTo(copy);
    EXPECT_EQ(copy.Name, "X");
    EXPECT_EQ(PointsOf(copy), PointsOf(line));
}

TEST(LibGfx, CurveByNameFoldsOnlyLatinLetters)
{
    TLibGfx lib;
    for (const char* n : {"ABC", "ΑΒΓ", "abc"}) {
        auto c = TLibGfx::NewCurve();
        c->Name = n;
        lib.Append(std::move(c));
    }
    // ABC and abc both match here and the one added first wins, even over the exact spelling at
    // index 2.
    EXPECT_EQ(lib.CurveByName("abc"), lib.iCurve(0));
    EXPECT_EQ(lib.CurveByName("aBc"), lib.iCurve(0));
    EXPECT_EQ(lib.CurveByName("αβγ"), nullptr);
    EXPECT_EQ(lib.CurveByName("ΑΒΓ"), lib.iCurve(1));
    EXPECT_EQ(lib.CurveByName("AB"), nullptr);
    EXPECT_EQ(lib.iCurve(3), nullptr);
}

TEST(LibGfx, AddCurveMovesTheFirstPointToTheOriginAndMakesItClockwise)
{
    TCurve c;
    EXPECT_EQ(TLibGfx().AddCurve(c, "none"), nullptr);
    // Shifting by the first point (10, 5) gives (0, 0), (-1, 1). That line runs left, so it is
    // then reversed and the origin ends up last.
    for (const auto& [x, y] : TXY{{10, 5}, {9, 6}})
        c.NewPoint(-1, spPoint, x, y, 0);
    TLibGfx lib;
    TLibCurve* added = lib.AddCurve(c, "Wall");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(lib.Count(), 1);
    EXPECT_EQ(added->Name, "Wall");
    EXPECT_EQ(PointsOf(*added), (TXY{{-1, 1}, {0, 0}}));
    EXPECT_EQ(lib.AddCurve(c, "")->Name, c.GetName());
}

}  // namespace
}  // namespace vialtro
