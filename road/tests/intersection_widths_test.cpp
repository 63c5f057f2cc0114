// The widths measured out to an intersection's corners: the oblique widths
// of sections in a corner's stretch, and the widths of an access's helper
// roads with their middle line.
#include "document/project.h"
#include "document/project_models.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "road/design_intersection.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/intersection_steps.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/tests/intersection_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>
#include <limits>
#include <memory>

using namespace vialtro;
using namespace vialtro::test_junction;

namespace {

// A calculated intersection of the fixture.
struct TCalculated {
    TJunctionPlan P;
    explicit TCalculated(TKind kind, const std::function<void(TProjectModelRegistry&)>& Register = {})
        : P(kind, 90, Register)
    {
        P.X->Name = "K1";
        EXPECT_TRUE(dynamic_cast<TDesignIntersection&>(*P.X).CalculateIntersection(true));
    }
    // A station of the road at s, its section line turned by Angle.
    std::unique_ptr<TDiaPlace> Station(TRoad* road, double s, double Angle = 0)
    {
        auto d = std::make_unique<TDiaPlace>(road);
        d->KiloPos = s;
        TRealPoint A;
        road->ItemsofAxis(s, A);
        d->X = A.xi;
        d->Y = A.yi;
        d->Angle = Angle;
        return d;
    }
};

double MainStation(const TIntersection& x, TRealPoint P) { return x.MainRoad()->KmPosOfPoint(P); }

struct TKeptSteps {
    TIntersectionSteps Steps = IntersectionSteps();
    ~TKeptSteps() { IntersectionSteps() = Steps; }
};

}  // namespace

TEST(ObliqueWidths, OnlyEdgeLinesInsideAMainCornersStretchOutsideTheMarkPointsAnswer)
{
    TCalculated c(TKind::Crossing);
    TIntersection& x = *c.P.X;
    const double X1 = x.MainXthOfCorner(x.ROdo, -1, -1), X2 = x.MainXthOfCorner(x.ROdo, -1, +1);
    const double M1 = MainStation(x, x.Options[1].MarkPoint), M2 = MainStation(x, x.Options[3].MarkPoint);
    ASSERT_LT(X1, M1);
    ASSERT_LT(M2, X2);
    const auto inside = c.Station(c.P.Main, (X1 + M1) / 2);
    double w = 1.5;
    for (const int id : {-245, 245, -52, 0, 240, -102})
        EXPECT_FALSE(x.FixObliqueWidthMain(*inside, id, w)) << id;
    EXPECT_EQ(w, 1.5);
    // Inside the stretch the width is the distance to the corner, wider
    // than the road's own.
    EXPECT_TRUE(x.FixObliqueWidthMain(*inside, -51, w));
    double expected = 0;
    ASSERT_TRUE(x.CornerWidthOnSection(*inside, -2, 1, expected));
    EXPECT_DOUBLE_EQ(w, expected);
    EXPECT_GT(w, 5.25);
    // The stretch's ends and the mark points are not part of it, nor is what
    // lies between the mark points.
    for (const double s : {X1, X2, M1, M2, (M1 + M2) / 2}) {
        const double X1k = x.MainXthOfCorner(x.RKat, -1, -1), X2k = x.MainXthOfCorner(x.RKat, -1, +1);
        for (const auto& [id, a, b] : {std::tuple{-51, X1, X2}, std::tuple{-101, X1k, X2k}}) {
            const double at = s == X1 ? a : s == X2 ? b : s;
            w = 2;
            EXPECT_FALSE(x.FixObliqueWidthMain(*c.Station(c.P.Main, at), id, w)) << id << " at " << at;
            EXPECT_EQ(w, 2);
        }
    }
    // Undefined stations and sections without a direction.
    w = 3;
    EXPECT_FALSE(x.FixObliqueWidthMain(*c.Station(c.P.Main, Undefined), -51, w));
    EXPECT_FALSE(x.FixObliqueWidthMain(*c.Station(c.P.Main, std::numeric_limits<double>::quiet_NaN()), -51, w));
    EXPECT_EQ(w, 3);
}

TEST(ObliqueWidths, MainRoadSideWithoutBothQuartersActiveAnswersFalseWhateverTheOtherSideHolds)
{
    TCalculated c(TKind::Crossing);
    TIntersection& x = *c.P.X;
    const double s = (x.MainXthOfCorner(x.ROdo, -1, -1) + MainStation(x, x.Options[1].MarkPoint)) / 2;
    const auto st = c.Station(c.P.Main, s);
    double w = 0;
    ASSERT_TRUE(x.FixObliqueWidthMain(*st, -51, w));
    ASSERT_TRUE(x.FixObliqueWidthMain(*st, 51, w));
    x.Options[3].Active = false;
    w = 1;
    EXPECT_FALSE(x.FixObliqueWidthMain(*st, -51, w));
    EXPECT_FALSE(x.FixObliqueWidthMain(*st, -101, w));
    EXPECT_EQ(w, 1);
    EXPECT_TRUE(x.FixObliqueWidthMain(*st, 51, w));
}

TEST(ObliqueWidths, SecondarySectionAtTheCrossingCountsAsAfterItAndARayThatMissesKeepsTheWidth)
{
    TKeptSteps kept;
    TCalculated c(TKind::Crossing);
    TIntersection& x = *c.P.X;
    double w = 4;
    // Without the stretches of the secondary road nothing answers.
    IntersectionSteps().SecCornerXths = nullptr;
    EXPECT_FALSE(x.FixObliqueWidthSec(*c.Station(c.P.Sec, x.SecXth), -51, w));
    RegisterSecCornerStandIns();
    // A section at the crossing turned towards the mark point of the
    // quarter after the crossing on the left meets that quarter's corner.
    const int after = x.QuarterFromSecSideSign(-1, +1), before = x.QuarterFromSecSideSign(-1, -1);
    ASSERT_NE(after, before);
    const auto probe = c.Station(c.P.Sec, x.SecXth);
    const double towards = PointBearing({probe->X, probe->Y}, x.Options[after].MarkPoint);
    const auto st = c.Station(c.P.Sec, x.SecXth, probe->DiaAngle() - towards);
    ASSERT_NEAR(st->Azimuth(0, 0), NormalizeAngle360(towards), 1e-9);
    double expected = 0;
    ASSERT_TRUE(x.CornerWidthOnSection(*st, -3, after, expected));
    EXPECT_TRUE(x.FixObliqueWidthSec(*st, -101, w));
    EXPECT_DOUBLE_EQ(w, expected);
    // Turned along the road, the section line misses every corner: in the
    // stretch all the same, the width stays.
    const double X1 = x.SecXthOfCorner(x.ROdo, -1, -1);
    const auto away = c.Station(c.P.Sec, (X1 + x.SecXth) / 2, 90);
    w = 4;
    EXPECT_TRUE(x.FixObliqueWidthSec(*away, -51, w));
    EXPECT_EQ(w, 4);
    // Outside the stretch, and other lines: false.
    EXPECT_FALSE(x.FixObliqueWidthSec(*c.Station(c.P.Sec, X1 - 1), -51, w));
    EXPECT_FALSE(x.FixObliqueWidthSec(*c.Station(c.P.Sec, x.SecXth), 245, w));
    EXPECT_EQ(w, 4);
}

TEST(HelperWidths, StationWithinATenthOfAMillimetreOfTheTangentPointCountsAsBeyondTheCornerAlsoOnAHelperRoadStartingAtTheMainRoad)
{
    TCalculated c(TKind::Access);
    TIntersection& x = *c.P.X;
    ASSERT_TRUE(x.Calculated);
    int Q1 = 0, Q2 = 0;
    bool onStart = false;
    x.GetQ1Q2(Q1, Q2, onStart);
    ASSERT_TRUE(onStart);
    const TRoad* H = c.P.Plan->RoadByRoadSetID(x.InRoadId);
    ASSERT_NE(H, nullptr);
    // A record whose corner is lost (no number) but for its tangent point
    // on the secondary road: within the corner nothing is met.
    TQuarterRec R = x.RLea;
    const TRealPoint sec = R.Sec[Q2];
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (TQuarterArray<TRealPoint>* a : {&R.Main, &R.Main2, &R.Sec2, &R.Sec3, &R.Sec3T, &R.MainOrig, &R.Main2Orig,
                                         &R.Kor, &R.Center, &R.Center1, &R.Center2, &R.Center3, &R.Center4})
        for (int q = 1; q <= 4; ++q)
            (*a)[q] = {nan, nan};
    const double c0 = H->KmPosOfPoint(sec);
    ASSERT_NE(c0, Undefined);
    // Starting at the main road, the helper road's stations before the
    // tangent point lie within the corner.
    const double beyond = x.GetHelperWidth(x.InRoadId, Q2, +1, onStart, false, R, c0 - 0.00005, 245);
    const double within = x.GetHelperWidth(x.InRoadId, Q2, +1, onStart, false, R, c0 - 0.0002, 245);
    EXPECT_GT(beyond, 0.5);
    EXPECT_EQ(within, 0);
    // A helper road that is not there, a station that is no number.
    EXPECT_EQ(x.GetHelperWidth(-1, Q2, +1, onStart, false, x.RLea, c0, 245), 0);
    EXPECT_EQ(x.GetHelperWidth(x.InRoadId, Q2, +1, onStart, false, x.RLea, std::nan(""), 245), 0);
}

TEST(HelperWidths, CornerDistanceMissesDegenerateLinesAndRaysPointingAway)
{
    TCalculated c(TKind::Access);
    TIntersection& x = *c.P.X;
    int Q1 = 0, Q2 = 0;
    bool onStart = false;
    x.GetQ1Q2(Q1, Q2, onStart);
    double d = 5;
    TRealPoint T{1, 1};
    const TRealPoint P = x.RLea.Sec[Q2];
    EXPECT_FALSE(x.HelperCornerDistance(P, P, x.RLea, Q2, d, T));
    EXPECT_EQ(d, -1);
    EXPECT_EQ(T.xi, 0);
    EXPECT_FALSE(x.HelperCornerDistance({std::nan(""), 0}, {0, 0}, x.RLea, Q2, d, T));
    EXPECT_FALSE(x.HelperCornerDistance(P, {P.xi + 1, P.yi}, x.RLea, 7, d, T));
    // From the corner's centre outwards the ray meets the corner; from far
    // outside, pointing away from it, nothing.
    TRealPoint C;
    x.CornerCenterInRec(C, Q2, x.RLea);
    const TRealPoint onCorner = x.RLea.Sec2[Q2];
    ASSERT_TRUE(x.HelperCornerDistance(C, onCorner, x.RLea, Q2, d, T));
    EXPECT_GT(d, 0);
    const TRealPoint far = PolarPoint(C, 500, PointBearing(C, onCorner));
    EXPECT_FALSE(x.HelperCornerDistance(far, PolarPoint(far, 10, PointBearing(C, onCorner)), x.RLea, Q2, d, T));
}

TEST(HelperWidths, MiddleLineGoesOnItsOwnLayerInItsColourThroughAPointEveryTwentyCentimetres)
{
    TCalculated c(TKind::Access, [](TProjectModelRegistry& r) { RegisterPlanDrawing(r); });
    TIntersection& x = *c.P.X;
    auto* drawing = dynamic_cast<TDrawing*>(c.P.Project->PlanDrawing.get());
    ASSERT_NE(drawing, nullptr);
    ASSERT_EQ(drawing->LayerByName("_MedLine"), nullptr);
    EXPECT_EQ(x.DrawMiddleLine(-1), nullptr);
    const TRoad* H = c.P.Plan->RoadByRoadSetID(x.InRoadId);
    ASSERT_NE(H, nullptr);
    TDrawingLine* line = x.DrawMiddleLine(x.InRoadId);
    ASSERT_NE(line, nullptr);
    TDrawingLayer* layer = drawing->LayerByName("_MedLine");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(line->Layer(), layer);
    // Red 84, green 252, blue 252, as the drawing packs them.
    EXPECT_EQ(line->Color, (84 << 16) | (252 << 8) | 252);
    EXPECT_EQ(line->Count(), static_cast<int>(std::ceil(H->EndXth() / 0.2)));
    // Each point halfway between the two edges.
    double w1 = 0, w2 = 0;
    x.GetHelperWidths(x.InRoadId, 2.0, w1, w2);
    TRealPoint A;
    H->ItemsofAxis(2.0, A);
    double d = 0;
    H->KmPosOfPoint({line->GetPointX(10), line->GetPointY(10)}, d);
    EXPECT_NEAR(std::abs(d), std::abs(w1 - w2) / 2, 1e-6);
    // A second drawing adds another line to the same layer.
    TDrawingLine* again = x.DrawMiddleLine(x.InRoadId);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, line);
    EXPECT_EQ(again->Layer(), layer);
}
