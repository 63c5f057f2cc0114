// A road turned and scaled with everything it owns, the automatic widenings
// of one vertex removed, and the clothoid-arc-clothoid group edited by its
// radius and by one clothoid's value.
#include "core/road_options.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/unique_list.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;

namespace {

TRoadPI* AddVertex(TRoad& road, double x, double y)
{
    TRoadPI* pi = road.NewPI();
    pi->X = x;
    pi->Y = y;
    pi->KorType = KorNone;
    pi->Elements.clear();
    return pi;
}

// A road with a clothoid group at its middle vertex.
void CurvedRoad(TRoad& road)
{
    TRoadOptions& o = road.Options;
    o.PlatosLeft = o.PlatosRight = 3.5;
    o.ErismaLeft = o.ErismaRight = 1;
    road.AutoDiaPlace = false;
    AddVertex(road, 0, 0);
    TRoadPI* v = AddVertex(road, 400, 0);
    AddVertex(road, 800, 300);
    v->KorType = KorClassic;
    v->DefaultElements();
    auto* in = static_cast<TKlothElement*>(v->Element(0));
    auto* arc = static_cast<TCycleElement*>(v->Element(1));
    auto* out = static_cast<TKlothElement*>(v->Element(2));
    for (TKlothElement* t : {in, out}) {
        t->R = 300;
        t->A = 150;
        KlothParams(300, t->A, t->L, t->e, 0);
    }
    arc->R = 300;
    road.Calculate(true);
    ASSERT_TRUE(road.Calculated);
}

}  // namespace

TEST(RoadTransforms, RotatedAndScaledRoadsCarryTheirStationsWideningsAndCentre)
{
    TRoad road;
    CurvedRoad(road);
    TDiaplat* w = road.NewDiaplat(51, 100, 1, 20, 5, 5, DiaplQuadratic, nullptr);
    road.DiaplatChanged();
    const double wx = w->X1, wy = w->Y1, xth = w->Xth();
    road.GradeOptions.Center = {10, 0};
    road.GradeOptions.ICD = 40;
    road.Rotate(0, 0, 90);
    EXPECT_NEAR(road.iPI(1)->X, 0, 1e-9);
    EXPECT_NEAR(road.iPI(1)->Y, 400, 1e-9);
    EXPECT_NEAR(road.GradeOptions.Center.xi, 0, 1e-9);
    EXPECT_NEAR(road.GradeOptions.Center.yi, 10, 1e-9);
    EXPECT_NEAR(w->X1, -wy, 1e-6);
    EXPECT_NEAR(w->Y1, wx, 1e-6);
    // Turned with the road, the widening keeps its station.
    EXPECT_NEAR(w->Xth(), xth, 1e-6);
    EXPECT_TRUE(road.Calculated);
    road.Scale(0, 0, 2, 2);
    EXPECT_NEAR(road.iPI(1)->Y, 800, 1e-9);
    EXPECT_NEAR(road.GradeOptions.Center.yi, 20, 1e-9);
    EXPECT_EQ(road.GradeOptions.ICD, 80);
    EXPECT_NEAR(w->Xth(), 2 * xth, 1e-5);
    // A zero factor changes nothing.
    road.Scale(0, 0, 0, 2);
    EXPECT_NEAR(road.iPI(1)->Y, 800, 1e-9);
    EXPECT_EQ(road.GradeOptions.ICD, 80);
}

TEST(RoadTransforms, StationsAndLinePointsTurnAndScaleWithTheirPlanPoints)
{
    TRoad road;
    CurvedRoad(road);
    TDiaPlace* d = road.AddDiaPlace(100);
    ASSERT_NE(d, nullptr);
    d->IntermedX = 100;
    d->IntermedY = 5;
    d->Rotate(0, 0, 90);
    EXPECT_NEAR(d->X, 0, 1e-9);
    EXPECT_NEAR(d->Y, 100, 1e-9);
    EXPECT_NEAR(d->IntermedX, -5, 1e-9);
    d->Scale(0, 0, 2, 3);
    EXPECT_NEAR(d->Y, 300, 1e-9);
    TParLine* line = road.ParLineByID(51);
    ASSERT_NE(line, nullptr);
    ASSERT_GT(line->ParPoints.size(), 1u);
    const double x = line->ParPoints[0]->_X, y = line->ParPoints[0]->_Y;
    line->Rotate(0, 0, 180);
    EXPECT_NEAR(line->ParPoints[0]->_X, -x, 1e-9);
    EXPECT_NEAR(line->ParPoints[0]->_Y, -y, 1e-9);
    line->Scale(0, 0, 0, 1);  // a zero factor changes nothing
    EXPECT_NEAR(line->ParPoints[0]->_X, -x, 1e-9);
}

TEST(RoadTransforms, AnUndefinedRoundaboutCentreStaysUndefined)
{
    TRoad road;
    CurvedRoad(road);
    road.GradeOptions.Center = {Undefined, Undefined};
    road.Translate(5, 5, 0);
    road.Rotate(0, 0, 30);
    road.Scale(0, 0, 2, 3);
    EXPECT_EQ(road.GradeOptions.Center.xi, Undefined);
    EXPECT_EQ(road.GradeOptions.Center.yi, Undefined);
}

TEST(RoadWidenings, DeletingTheBoundWideningsOfAVertexKeepsTheOthers)
{
    TRoad road;
    CurvedRoad(road);
    TDiaplat* bound = road.NewDiaplat(51, 100, 1, 20, 5, 5, DiaplQuadratic, nullptr);
    bound->MasterKor = 1;
    TDiaplat* other = road.NewDiaplat(-51, 150, 1, 20, 5, 5, DiaplQuadratic, nullptr);
    road.iPI(1)->AutoDiaplat = true;
    road.DeleteBoundDiaplatsFromKor(1);
    ASSERT_EQ(road.DiaplatList.size(), 1u);
    EXPECT_EQ(road.DiaplatList[0].get(), other);
    EXPECT_FALSE(road.iPI(1)->AutoDiaplat);
    road.DeleteBoundDiaplatsFromKor(7);  // no such vertex
    road.DeleteBoundDiaplatsFromKor(-1);
    EXPECT_EQ(road.DiaplatList.size(), 1u);
}

TEST(ClothoidGroupEdits, LeavingClothoidLengthIsCompletedAndTheRoadRecalculated)
{
    TRoad road;
    CurvedRoad(road);
    road.Calculate(false);
    TRoadPI& v = *road.iPI(1);
    const double endBefore = road.EndXth();
    ASSERT_TRUE(v.SetKCKLength(false, 90));
    const auto* out = static_cast<const TKlothElement*>(v.Element(2));
    const auto* in = static_cast<const TKlothElement*>(v.Element(0));
    EXPECT_DOUBLE_EQ(out->L, 90);
    double A = 0, L = 90, e = 0;
    KlothParams(300, A, L, e, 1);
    EXPECT_DOUBLE_EQ(out->A, A);
    EXPECT_DOUBLE_EQ(out->e, e);
    EXPECT_DOUBLE_EQ(in->A, 150);  // the entering clothoid stays
    EXPECT_TRUE(road.Calculated);
    EXPECT_NEAR(v.Element(2)->Length, 90, 1e-6);
    EXPECT_NE(road.EndXth(), endBefore);
    ASSERT_TRUE(v.SetKCKParameter(true, 120));
    EXPECT_DOUBLE_EQ(in->A, 120);
    EXPECT_DOUBLE_EQ(in->L, 120.0 * 120.0 / 300);
    ASSERT_TRUE(v.SetKCKRadius(500));
    EXPECT_EQ(static_cast<const TCycleElement*>(v.Element(1))->R, 500);
    EXPECT_DOUBLE_EQ(in->L, 120.0 * 120.0 / 500);  // the parameter is the given value by default
}

TEST(ClothoidGroupEdits, AnotherCurveKindOrAnImpossibleValueChangesNothing)
{
    TRoad road;
    CurvedRoad(road);
    TRoadPI& v = *road.iPI(1);
    const auto* out = static_cast<const TKlothElement*>(v.Element(2));
    const double A = out->A, L = out->L;
    EXPECT_FALSE(v.SetKCKLength(false, std::nan("")));
    EXPECT_FALSE(v.SetKCKParameter(false, -5));
    EXPECT_EQ(out->A, A);
    EXPECT_EQ(out->L, L);
    TRoadPI& end = *road.iPI(0);
    EXPECT_THROW(end.SetKCKLength(false, 90), EInvalidCast);
    v.KorType = KorCubic;
    EXPECT_THROW(v.SetKCKRadius(200), EInvalidCast);
    EXPECT_EQ(static_cast<const TCycleElement*>(v.Element(1))->R, 300);
}

TEST(VertexSetters, SuperelevationRebuildsTheCant)
{
    TRoad road;
    CurvedRoad(road);
    int cant = 0;
    auto saved = RoadHooks().CalculateSuperElevationDiagrams;
    RoadHooks().CalculateSuperElevationDiagrams = [&](TRoad&) { ++cant; };
    road.iPI(1)->SetSuperelevation(0.1);
    RoadHooks().CalculateSuperElevationDiagrams = saved;
    EXPECT_EQ(road.iPI(1)->SuperElevation, 0.1);
    EXPECT_EQ(cant, 1);
}
