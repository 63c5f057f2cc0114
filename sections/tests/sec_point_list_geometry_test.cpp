#include "sections/sec_point_list_geometry.h"

#include "core/message_box.h"
#include "curve_fixture.h"
#include "sections/tomes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

using namespace vialtro;

namespace {

using XY = std::pair<double, double>;

void Fill(TCurve& c, const std::vector<XY>& points)
{
    for (const XY& p : points)
        c.NewPoint(-1, spPoint, p.first, p.second, 0);
}

std::vector<XY> Coordinates(const TCurve& c)
{
    std::vector<XY> out;
    for (int32_t i = 0; i < c.Count(); ++i)
        out.push_back({c.GetX(i), c.GetY(i)});
    return out;
}

const std::vector<XY> CounterClockwiseSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const std::vector<XY> ClockwiseSquare = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};

// Collects the error boxes shown while it lives.
struct ShownMessages {
    std::vector<std::string> Texts;
    TMessageBoxHandler Old;
    ShownMessages()
    {
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Texts.push_back(r.Text);
            return 1;
        });
    }
    ~ShownMessages() { SetMessageBoxHandler(Old); }
};

}  // namespace

TEST(SecPointListGeometry, PointsAreEqualWithinTheToleranceAndOfOneClass)
{
    struct Case {
        double dx, dy;
        int kind;
        bool equal;
    } cases[] = {{0.000009, 0.000009, spPoint, true},
                 {0.000011, 0, spPoint, false},
                 {0, 0.000011, spPoint, false},
                 {0.000011, 0.000011, spPoint, false},
                 {0, 0, spCircle, false}};
    for (const Case& k : cases) {
        TCurve c;
        TSecPoint* a = c.NewPoint(-1, spPoint, 5, 7, 0);
        TSecPoint* b = c.NewPoint(-1, k.kind, 5 + k.dx, 7 + k.dy, 1);
        EXPECT_EQ(SecPointsEqual(a, b), k.equal) << k.dx << " " << k.dy << " kind " << k.kind;
        EXPECT_FALSE(SecPointsEqual(a, nullptr));
        EXPECT_FALSE(SecPointsEqual(nullptr, nullptr));
    }
}

TEST(SecPointListGeometry, StrictCrossingLeavesOutTouchingAndCollinearSegments)
{
    struct Case {
        double x1, y1, x2, y2, x3, y3, x4, y4;
        bool cross;
    } cases[] = {{0, 0, 2, 2, 0, 2, 2, 0, true},   // an X
                 {0, 0, 2, 0, 2, 0, 3, 5, false},  // touching at an end
                 {0, 0, 2, 0, 1, 0, 1, 5, false},  // an end on the other segment
                 {0, 0, 4, 0, 1, 0, 3, 0, false},  // collinear overlap
                 {0, 0, 1, 1, 2, 2, 3, 3, false},  // collinear apart
                 {0, 0, 2, 0, 0, 1, 2, 1, false},  // parallel
                 {0, 0, 0, 0, 0, 0, 0, 0, false}}; // coincident points
    for (const Case& k : cases)
        EXPECT_EQ(SegmentsCrossStrictly(k.x1, k.y1, k.x2, k.y2, k.x3, k.y3, k.x4, k.y4, 1e-9), k.cross)
            << k.x3 << " " << k.y3 << " " << k.x4 << " " << k.y4;

    struct ListCase {
        std::vector<XY> points;
        bool crosses;
    } lists[] = {{{}, false},
                 {{{0, 0}}, false},
                 {{{0, 0}, {2, 2}, {0, 2}}, false},
                 {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}, true},  // a bow tie
                 {ClockwiseSquare, false},                   // closing at the start is no crossing
                 {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1.5, 0}}, false},  // folding back on itself
                 {{{0, 0}, {4, 0}, {4, 2}, {2, -2}}, true}};
    for (const ListCase& k : lists) {
        TCurve c;
        Fill(c, k.points);
        EXPECT_EQ(PointListSelfCrosses(c.PList, 1e-9), k.crosses) << k.points.size() << " points";
    }
}

TEST(SecPointListGeometry, OrientationTurnsAtTheLowestRightmostPoint)
{
    std::vector<XY> reversed(CounterClockwiseSquare.rbegin(), CounterClockwiseSquare.rend());
    std::vector<XY> closed = CounterClockwiseSquare;
    closed.push_back(closed.front());
    struct Case {
        std::vector<XY> points;
        double sign;
    } cases[] = {{CounterClockwiseSquare, 1},
                 {reversed, -1},
                 {closed, 1},
                 {ClockwiseSquare, -1},
                 {{}, 0},
                 {{{0, 0}}, 0},
                 {{{0, 0}, {1, 1}}, 0},
                 {{{0, 0}, {1, 1}, {0, 0}}, 0},       // two points and their closing one
                 {{{0, 0}, {1, 1}, {2, 2}}, 0},       // collinear
                 {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 0}, // coincident
                 // Equally low at X 0 and 4: the turn at (4, 0) is the
                 // counter-clockwise one.
                 {{{0, 0}, {4, 0}, {2, 3}}, 1},
                 // A dent at the left low point: a turn taken there would be
                 // clockwise.
                 {{{0, 0}, {1, 1}, {2, 0}, {2, 3}, {-1, 3}}, 1}};
    for (const Case& k : cases) {
        TCurve c;
        Fill(c, k.points);
        const double o = Orientation(c.PList);
        EXPECT_EQ((o > 0) - (o < 0), k.sign) << k.points.size() << " points";
    }
}

TEST(SecPointListGeometry, PointInsideAreaCountsTheBoundaryAndClosesOpenLinesDownwards)
{
    const std::vector<XY> openLine = {{0, 0}, {10, 0}};
    struct Case {
        std::vector<XY> points;
        double x, y;
        bool inside;
    } cases[] = {{ClockwiseSquare, 0.5, 0.5, true},
                 {ClockwiseSquare, 1, 0.5, true},   // on an edge
                 {ClockwiseSquare, 1, 1, true},     // a corner
                 {ClockwiseSquare, 1.5, 0.5, false},
                 {ClockwiseSquare, 0.5, -0.1, false},
                 {openLine, 5, -3, true},           // straight below the line
                 {openLine, 5, 0, true},
                 {openLine, 5, 3, false},
                 {openLine, 11, -3, false},
                 {{{2, 2}}, 2, 2, false},  // a lone point encloses nothing
                 {{{2, 2}}, 3, 2, false},
                 {{}, 0, 0, false}};
    for (const Case& k : cases) {
        TCurve c;
        Fill(c, k.points);
        EXPECT_EQ(PointInsideCurveArea(k.x, k.y, c.PList), k.inside) << k.x << " " << k.y;
        EXPECT_EQ(Coordinates(c), k.points);
    }
}

TEST(SecPointListGeometry, MeasuresOfAList)
{
    for (double level : {0.0, -3.0, 25.0}) {
        TCurve square;
        Fill(square, ClockwiseSquare);
        EXPECT_NEAR(AreaAboveLevel(square.PList, level), 1, 1e-12) << level;
        TCurve reversed;
        Fill(reversed, std::vector<XY>(ClockwiseSquare.rbegin(), ClockwiseSquare.rend()));
        EXPECT_NEAR(AreaAboveLevel(reversed.PList, level), -1, 1e-12) << level;
    }
    TCurve circle;
    circle.NewPoint(-1, spCircle, 3, 4, 2);
    EXPECT_DOUBLE_EQ(AreaAboveLevel(circle.PList, 0), 4 * std::numbers::pi);
    EXPECT_DOUBLE_EQ(LengthOfWork(circle.PList, circle.Point(0).eCode), 4 * std::numbers::pi);
    EXPECT_DOUBLE_EQ(LengthSkippingEnd(circle.PList, 1, 2), 4 * std::numbers::pi);
    circle.NewPoint(0, spPoint, 0, 0, 0);
    EXPECT_DOUBLE_EQ(AreaAboveLevel(circle.PList, 0), 4 * std::numbers::pi);  // the second point a circle
    TCurve empty, one, two;
    one.NewPoint(-1, spPoint, 1, 1, 0);
    Fill(two, {{0, 0}, {3, 4}});
    for (TCurve* c : {&empty, &one}) {
        EXPECT_EQ(AreaAboveLevel(c->PList, 0), 0);
        EXPECT_EQ(LengthOfWork(c->PList, 0), 0);
        EXPECT_EQ(LengthSkippingEnd(c->PList, 1, 1), 0);
        EXPECT_EQ(FlatWidth(c->PList, 100), 0);
    }
    EXPECT_EQ(AreaAboveLevel(two.PList, 0), 0);

    // Works 5 and 6 along (0,0) (3,4) (6,8) (9,8) (9,10), marked on the last
    // two.
    TCurve works;
    Fill(works, {{0, 0}, {3, 4}, {6, 8}, {9, 8}, {9, 10}});
    const int codes[] = {5, 5, 6, 6, 6};
    for (int i = 0; i < 5; ++i) {
        works.Point(i).eCode = codes[i];
        works.Point(i).FytFlag = i >= 3 ? 2 : -1;
    }
    EXPECT_DOUBLE_EQ(LengthOfWork(works.PList, 5), 5);
    EXPECT_DOUBLE_EQ(LengthOfWork(works.PList, 6), 10);
    EXPECT_DOUBLE_EQ(LengthOfWork(works.PList, 7), 0);
    EXPECT_DOUBLE_EQ(LengthOfMarkedWork(works.PList, 6), 5);
    EXPECT_DOUBLE_EQ(LengthOfMarkedWork(works.PList, 5), 0);
    EXPECT_DOUBLE_EQ(LengthSkippingEnd(works.PList, 1, 1), 15);
    EXPECT_DOUBLE_EQ(LengthSkippingEnd(works.PList, 1, 2), 13);  // without the last
    EXPECT_DOUBLE_EQ(LengthSkippingEnd(works.PList, 2, 2), 10);  // without the first
    // Gentle at 10 %: only (6,8)-(9,8); at 200 % everything but the vertical.
    EXPECT_DOUBLE_EQ(FlatWidth(works.PList, 10), 3);
    EXPECT_DOUBLE_EQ(FlatWidth(works.PList, 200), 9);
    EXPECT_DOUBLE_EQ(FlatWidth(works.PList, 0), 3);
    TCurve steep;
    Fill(steep, {{0, 0}, {3, 4}, {6, 8}, {6, 9}});
    EXPECT_DOUBLE_EQ(FlatWidth(steep.PList, 100), 0);  // no segment gentle enough
}

TEST(SecPointListGeometry, ExtremePointTies)
{
    // Lowest at X 3 (index 1) and X 1 (index 3); highest at X 2 and X 5.
    TCurve c;
    Fill(c, {{2, 9}, {3, 0}, {5, 9}, {1, 0}, {2, 9}});
    struct Case {
        int tieSide, kind, index;
    } cases[] = {{1, 2, 3}, {2, 2, 1}, {2, 1, 2}, {1, 1, 0}, {0, 1, 0}, {1, 3, 0}};
    for (const Case& k : cases)
        EXPECT_EQ(ExtremePointIndex(c, k.tieSide, k.kind), k.index) << k.tieSide << " " << k.kind;
    TCurve empty;
    EXPECT_EQ(ExtremePointIndex(empty, 1, 1), 0);
}

TEST(SecPointListGeometry, SegmentOfAPointDirectionsAndDistances)
{
    TCurve c;
    Fill(c, {{0, 0}, {10, 0}, {10, 10}});
    struct Case {
        double x, y;
        bool found;
        int index, code;
    } cases[] = {{0, 0, true, 0, 2},  {5, 0, true, 1, 3},     {10, 0, true, 1, 2}, {10, 4, true, 2, 3},
                 {10, 10, true, 2, 2}, {5, 1, false, -1, 0}, {10.000009, 4, true, 2, 3}};
    for (const Case& k : cases) {
        int32_t index = 7, code = 7;
        EXPECT_EQ(FindSegmentOfPoint(k.x, k.y, c, index, code), k.found) << k.x << " " << k.y;
        EXPECT_EQ(index, k.index) << k.x << " " << k.y;
        if (k.found) {
            EXPECT_EQ(code, k.code) << k.x << " " << k.y;
        }
    }

    struct Direction {
        double dx, dy, degrees;
    } directions[] = {{1, 0, 0}, {1, 1, 45}, {0, 1, 90}, {-1, 1, 135}, {-1, 0, 180},
                      {-1, -1, 225}, {0, -1, 270}, {1, -1, 315}, {0, 0, 0}};
    for (const Direction& d : directions) {
        TCurve pq;
        TSecPoint* p = pq.NewPoint(-1, spPoint, 3, 3, 0);
        TSecPoint* q = pq.NewPoint(-1, spPoint, 3 + d.dx, 3 + d.dy, 0);
        EXPECT_NEAR(DirectionDegrees(p, q), d.degrees, 1e-12) << d.dx << " " << d.dy;
        EXPECT_EQ(DirectionDegrees(p, nullptr), -98765);
        EXPECT_EQ(DirectionDegrees(nullptr, q), -98765);
    }

    EXPECT_DOUBLE_EQ(DistancePointToLine(0, 0, 10, 0, 4, -3), 3);
    EXPECT_DOUBLE_EQ(DistancePointToLine(0, 0, 3, 4, 4, -3), 5);
    EXPECT_DOUBLE_EQ(DistancePointToLine(1, 1, 1, 1, 4, 5), 5);  // coincident ends

    double X = 0, Y = 0;
    PointOnArcStep(1, 2, 2, 0, 90, 4, 2, X, Y);
    EXPECT_NEAR(X, 1 + std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(Y, 2 + std::sqrt(2.0), 1e-12);
    PointOnArcStep(1, 2, 2, 30, 90, 0, 3, X, Y);  // no steps: the start
    EXPECT_TRUE(std::isfinite(X) && std::isfinite(Y));
    EXPECT_NEAR(Y, 3, 1e-12);
}

TEST(SecPointListGeometry, PointAtDistanceAlongACurve)
{
    TCurve c;
    Fill(c, {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    struct Case {
        double r, x, y;
        int dir;
        bool found;
        double X, Y;
        int segments;
    } cases[] = {{3, 2, 0, mdTowardsLast, true, 5, 0, 1},
                 {10, 5, 0, mdTowardsLast, true, 10, std::sqrt(75.0), 2},
                 {3, 10, 5, mdTowardsFirst, true, 10, 2, 1},
                 {5, 2, 0, mdTowardsFirst, false, 0, 0, 0},  // nothing that far before
                 {100, 2, 0, mdTowardsLast, false, 0, 0, 0},
                 {3, 5, 5, mdTowardsLast, false, 0, 0, 0}};  // not on the curve
    for (const Case& k : cases) {
        double X = 0, Y = 0;
        int32_t segments = 0;
        EXPECT_EQ(PointAtDistanceAlongCurve(c, k.r, k.x, k.y, k.dir, X, Y, segments), k.found) << k.r << " " << k.x;
        EXPECT_EQ(c.MoveDirection, k.dir);
        EXPECT_FALSE(c.MoveInCircle);
        if (!k.found)
            continue;
        EXPECT_NEAR(X, k.X, 1e-9) << k.r << " " << k.x;
        EXPECT_NEAR(Y, k.Y, 1e-9) << k.r << " " << k.x;
        EXPECT_EQ(segments, k.segments) << k.r << " " << k.x;
    }
    TCurve one;
    one.NewPoint(-1, spPoint, 0, 0, 0);
    double X = 0, Y = 0;
    int32_t segments = 0;
    EXPECT_FALSE(PointAtDistanceAlongCurve(one, 1, 0, 0, mdTowardsLast, X, Y, segments));
}

namespace {

// Two crossing lines and their crossings: A along y 0 over X 0, 10, 20,
// B along x 5 over Y -5, 5.
struct Crossing {
    TCurve A, B;
    TTomes Tomes;
    Crossing()
    {
        Fill(A, {{0, 0}, {10, 0}, {20, 0}});
        Fill(B, {{5, -5}, {5, 5}});
        for (int i = 0; i < 3; ++i)
            A.Point(i).Side = sdRight;
        A.Point(0).DimSet = 4;
        A.Point(1).DimSet = 1;
        B.Point(1).DimSet = 2;
    }
};

}  // namespace

TEST(SecPointListGeometry, InsertingACrossingIntoACurve)
{
    {
        // Inside a segment: exactly one point more, carrying the crossing.
        Crossing k;
        TTomhPoint* t = k.Tomes.NewTomh(5, 0, 1, 1, 3, 1, 3, k.A.PList.GetItem(1), k.B.PList.GetItem(1));
        t = k.Tomes.NewTomh(5, 0, 1, 1, 3, 1, 3, k.A.PList.GetItem(1), k.B.PList.GetItem(1));
        ShownMessages shown;
        TSecPoint* p = TomhToSecPoint(*t, k.A, -1);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Coordinates(k.A), (std::vector<XY>{{0, 0}, {5, 0}, {10, 0}, {20, 0}}));
        EXPECT_EQ(p, k.A.PList.GetItem(1));
        EXPECT_EQ(p->Tomh, t->id);
        EXPECT_EQ(t->id, 1);
        EXPECT_EQ(p->InOut, 1);
        EXPECT_TRUE(p->isNew);
        EXPECT_EQ(p->DimSet, 0);  // both references lie beyond the crossing
        EXPECT_EQ(p->Side, sdRight);
        EXPECT_EQ(k.A.PList.GetItem(2)->Tomh, -1);
        // The second curve the same way, by its own reference.
        TSecPoint* q = TomhToSecPoint(*t, k.B, 2);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(Coordinates(k.B), (std::vector<XY>{{5, -5}, {5, 0}, {5, 5}}));
        EXPECT_TRUE(shown.Texts.empty());
    }
    {
        // At the first point: marked, nothing inserted; at a point: marked
        // with the marks of both references.
        Crossing k;
        TTomhPoint* first = k.Tomes.NewTomh(0, 0, 0, 0, 2, 1, 2, k.A.PList.GetItem(0), k.B.PList.GetItem(1));
        TTomhPoint* at = k.Tomes.NewTomh(10, 0, 0, 1, 2, 1, 2, k.A.PList.GetItem(1), k.B.PList.GetItem(1));
        TSecPoint* p = TomhToSecPoint(*first, k.A, 1);
        EXPECT_EQ(p, k.A.PList.GetItem(0));
        EXPECT_EQ(p->Tomh, first->id);
        EXPECT_EQ(k.A.Count(), 3);
        TSecPoint* m = TomhToSecPoint(*at, k.A, 1);
        EXPECT_EQ(m, k.A.PList.GetItem(1));
        EXPECT_EQ(m->Tomh, at->id);
        EXPECT_EQ(m->DimSet, 1 | 2);
        EXPECT_EQ(k.A.Count(), 3);
        // Signed references: the first point and inserted points -(id + 1),
        // a point that carries the crossing id + 1.
        Crossing s;
        TTomhPoint* sf = s.Tomes.NewTomh(0, 0, 0, 0, 2, 1, 2, s.A.PList.GetItem(0), s.B.PList.GetItem(1));
        TTomhPoint* sa = s.Tomes.NewTomh(10, 0, 0, 1, 2, 1, 2, s.A.PList.GetItem(1), s.B.PList.GetItem(1));
        TTomhPoint* si = s.Tomes.NewTomh(15, 0, 0, 2, 3, 1, 2, s.A.PList.GetItem(2), s.B.PList.GetItem(1));
        EXPECT_EQ(TomhToSecPointSigned(*sf, s.A, 1)->Tomh, -(sf->id + 1));
        EXPECT_EQ(TomhToSecPointSigned(*sa, s.A, 1)->Tomh, sa->id + 1);
        TSecPoint* sp = TomhToSecPointSigned(*si, s.A, 1);
        EXPECT_EQ(sp->Tomh, -(si->id + 1));
        EXPECT_EQ(Coordinates(s.A), (std::vector<XY>{{0, 0}, {10, 0}, {15, 0}, {20, 0}}));
        // Flags: the new point's property first, then the lists.
        Crossing f;
        TTomhPoint* fi = f.Tomes.NewTomh(5, 0, 0, 1, 3, 1, 2, f.A.PList.GetItem(1), f.B.PList.GetItem(1));
        TSecPoint* fp = TomhToSecPointWithFlags(*fi, f.A, pfFytFlag, 1, {pfECode, pfSide}, {44, sdLeft}, 1);
        ASSERT_NE(fp, nullptr);
        EXPECT_EQ(fp->FytFlag, 1);
        EXPECT_EQ(fp->eCode, 44);
        EXPECT_EQ(fp->Side, sdRight);  // the lists' side overwritten
        EXPECT_EQ(fp->Tomh, fi->id);
        EXPECT_EQ(f.A.Count(), 4);
    }
}

// The insertion runs inside a section's computation, on a worker of a pass:
// what stops it goes into the section's messages, never into a box.
TEST(SecPointListGeometry, ACrossingThatCannotBeInsertedLeavesTheCurveAndTellsTheSection)
{
    vialtro::testing::TCurveTestSection section;
    TCurve& A = *section.Curve({{0, 0}, {10, 0}, {20, 0}});
    TCurve& B = *section.Curve({{5, -5}, {5, 5}});
    TTomes tomes;
    TCurve other;
    Fill(other, {{0, 0}, {1, 1}});
    TTomhPoint* off = tomes.NewTomh(5, 3, 0, 1, 3, 1, 3, A.PList.GetItem(1), B.PList.GetItem(1));
    TTomhPoint loose;  // in no list
    loose.p1 = A.PList.GetItem(1);
    TTomesList wrongPoint;
    TTomhPoint* missing = wrongPoint.NewTomh(5, 0, 0, 1, 3, 1, 3, other.PList.GetItem(1), B.PList.GetItem(1));
    missing->p1 = nullptr;
    ShownMessages shown;
    const std::vector<XY> before = Coordinates(A);
    EXPECT_EQ(TomhToSecPoint(*off, A, 1), nullptr);
    EXPECT_EQ(TomhToSecPoint(loose, A, 1), nullptr);
    EXPECT_EQ(TomhToSecPoint(*missing, A, 1), nullptr);
    EXPECT_EQ(TomhToSecPointSigned(*off, A, 1), nullptr);
    EXPECT_EQ(Coordinates(A), before);
    EXPECT_TRUE(shown.Texts.empty());
    ASSERT_EQ(section.set.Texts().size(), 4u);
    for (const std::string& text : section.set.Texts())
        EXPECT_NE(text.find(A.GetNameId()), std::string::npos) << text;
}

TEST(SecPointListGeometry, XRangeRelationOfTwoCurves)
{
    struct Case {
        double a, b;
        int overlap, code, overlapJoin, codeJoin;
    } cases[] = {{0, 1, 0, 2, 0, 2},       {4, 5, 0, 1, 0, 1},         {2.5, 3, 1, 4, 1, 4},
                 {1, 4, 1, 3, 1, 3},       {1, 2.5, 1, 2, 1, 2},       {2.5, 4, 1, 1, 1, 1},
                 {1, 2.000005, 1, 0, 1, 2}, {1, 2, 1, 0, 1, 2},        {2, 3, 1, 4, 1, 4}};
    TCurve other;
    Fill(other, {{2, 0}, {3, 1}});
    for (const Case& k : cases) {
        TCurve self;
        Fill(self, {{k.b, 0}, {k.a, 1}});  // either order of the points
        int32_t overlap = -1;
        EXPECT_EQ(XRangeRelation(self, other, overlap), k.code) << k.a << " " << k.b;
        EXPECT_EQ(overlap, k.overlap) << k.a << " " << k.b;
        EXPECT_EQ(XRangeRelationJoin(self, other, overlap), k.codeJoin) << k.a << " " << k.b;
        EXPECT_EQ(overlap, k.overlapJoin) << k.a << " " << k.b;
    }
    TCurve empty;
    int32_t overlap = -1;
    EXPECT_EQ(XRangeRelation(empty, other, overlap), 0);
    EXPECT_EQ(overlap, 0);
    EXPECT_EQ(XRangeRelation(other, empty, overlap), 0);
    EXPECT_EQ(overlap, 0);
}

TEST(SecPointListGeometry, WallSideFromTheAxis)
{
    struct Case {
        double axis;
        int side;
    } cases[] = {{0.5, sdRight}, {1, sdRight}, {3.5, sdLeft}, {3, sdLeft}, {2, -1}};
    for (const Case& k : cases) {
        TCurve wall;
        Fill(wall, {{0, 0}, {1, 5}, {3, 5}, {4, 0}});
        SetWallSideByAxis(wall, k.axis);
        EXPECT_EQ(wall.Side(), k.side) << k.axis;
        EXPECT_EQ(wall.Point(0).Side, k.side) << k.axis;
    }
    TCurve two;
    Fill(two, {{0, 0}, {1, 5}});
    SetWallSideByAxis(two, 10);
    EXPECT_EQ(two.Side(), sdCentre);
}

TEST(SecPointListGeometry, NonFiniteAndFarCoordinatesGiveNoCrossingsOrDirections)
{
    const double nan = std::nan(""), inf = INFINITY;
    EXPECT_FALSE(SegmentsCrossStrictly(0, 0, 2, 2, 0, 2, nan, 0, 1e-9));
    EXPECT_FALSE(SegmentsCrossStrictly(0, 0, inf, inf, 0, 2, 2, 0, 1e-9));
    TCurve c;
    Fill(c, ClockwiseSquare);
    for (double v : {nan, inf, -inf}) {
        EXPECT_FALSE(PointInsideCurveArea(v, 0.5, c.PList)) << v;
        int32_t index = 0, code = 0;
        EXPECT_FALSE(FindSegmentOfPoint(v, 0, c, index, code)) << v;
        EXPECT_EQ(index, -1);
        TCurve pq;
        TSecPoint* p = pq.NewPoint(-1, spPoint, 0, 0, 0);
        TSecPoint* q = pq.NewPoint(-1, spPoint, v, 1, 0);
        EXPECT_EQ(DirectionDegrees(p, q), -98765) << v;
    }
    // A square of 10^9 m keeps its area and orientation.
    TCurve big;
    Fill(big, {{-1e9, -1e9}, {-1e9, 1e9}, {1e9, 1e9}, {1e9, -1e9}, {-1e9, -1e9}});
    EXPECT_DOUBLE_EQ(AreaAboveLevel(big.PList, -1e9), 4e18);
    EXPECT_LT(Orientation(big.PList), 0);
    EXPECT_TRUE(PointInsideCurveArea(0, 0, big.PList));
}
