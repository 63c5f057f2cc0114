// Parcel names placed in the widest inner run, vertex numbers shared by
// coincident vertices and kept off zone vertices outside the parcels, and
// the leader and texts at a zone vertex that stay readable.
#include "parcels/items/kthm_names.h"

#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "parcels/items/text_grid.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::parcels;

namespace {

TVector2 V(double x, double y) { return TVector2{x, y}; }

TVertexList* Ring(TPolySet& s, const std::vector<TVector2>& p)
{
    TVertexList* l = s.NewLine(true);
    for (const TVector2& q : p)
        l->AddAfterLast(q);
    return l;
}

std::vector<std::string> Labels(const TTextGridItemList& items)
{
    std::vector<std::string> out;
    for (auto* n = items.First(); n; n = static_cast<TTextGridItem*>(n->Next()))
        out.push_back(n->Text() + "@" + std::to_string(static_cast<int>(n->Point.X)) + "," +
                      std::to_string(static_cast<int>(n->Point.Y)));
    return out;
}

}  // namespace

TEST(KthmNamePos, AUShapedParcelGetsItsNameInTheWidestInnerRunNotAtItsCentroid)
{
    // The notch's floor slopes from (10, 3) up to (30, 8): the line through
    // y = 3 runs inside from x = 10 to 40.
    TPolySet u;
    Ring(u, {V(0, 0), V(40, 0), V(40, 20), V(30, 20), V(30, 8), V(10, 3), V(10, 20), V(0, 20)});
    TKthmNamePosFinder f;
    const TVector2 p = f.CalcNamePos(u);
    EXPECT_NEAR(p.Y, 3, 1e-9);
    EXPECT_NEAR(p.X, 25, 1e-9);
    TPointPosFinder pos;
    EXPECT_EQ(pos.PointInPolygon(u, p), TPointPos::pntInner);
    // The mean of the vertices lies in the notch.
    const auto simple = TKthmNamePosFinder::CalcNamePosSimple(u);
    ASSERT_TRUE(simple);
    EXPECT_EQ(pos.PointInPolygon(u, *simple), TPointPos::pntOuter);
    EXPECT_NEAR(simple->X, 20, 1e-12);
}

TEST(KthmNamePos, ARectangleWithSidesAlongTheAxesStillGetsAPosition)
{
    // Every line through its vertices runs along an edge.
    TPolySet r;
    Ring(r, {V(480000, 4200000), V(480040, 4200000), V(480040, 4200010), V(480000, 4200010)});
    TKthmNamePosFinder f;
    const TVector2 p = f.CalcNamePos(r);
    EXPECT_NEAR(p.X, 480020, 1e-6);
    EXPECT_NEAR(p.Y, 4200005, 1e-6);
}

TEST(KthmNamePos, AHoleIsLeftOutAndAParcelWithoutVerticesFails)
{
    // A square of 30 with a hole across its middle rows: the widest run is
    // below or above the hole, not through it.
    TPolySet s;
    Ring(s, {V(0, 0), V(30, 0), V(30, 30), V(0, 30)});
    Ring(s, {V(5, 10), V(5, 20), V(25, 20), V(25, 10)});
    TKthmNamePosFinder f;
    const TVector2 p = f.CalcNamePos(s);
    ASSERT_FALSE(std::isnan(p.X));
    TPointPosFinder pos;
    EXPECT_EQ(pos.PointInPolygon(s, p), TPointPos::pntInner);
    EXPECT_NEAR(p.X, 2.5, 1e-9) << "the name is not in the widest run beside the hole";
    // A flat ring has no inside: no position.
    TPolySet flat;
    Ring(flat, {V(0, 0), V(10, 0), V(5, 0)});
    const TVector2 none = f.CalcNamePos(flat);
    EXPECT_TRUE(std::isnan(none.X) && std::isnan(none.Y));
    TPolySet empty;
    EXPECT_THROW(f.CalcNamePos(empty), EGeometricError);
    EXPECT_FALSE(TKthmNamePosFinder::CalcNamePosSimple(empty));
    empty.NewLine(true);
    EXPECT_THROW(f.CalcNamePos(empty), EGeometricError);
    EXPECT_FALSE(TKthmNamePosFinder::CalcNamePosSimple(empty));
}

TEST(KthmVertexLabels, CoincidentVerticesShareANumberAndZoneVerticesOutsideTheParcelsGetNone)
{
    TPolySet parcel;
    Ring(parcel, {V(0, 0), V(10, 0), V(10, 10), V(0, 10)});
    TPolySet zone1, zone2, extra, part, otherPart;
    // (10, 10) is in both zones and in the part, once 4e-6 off; (50, 50) lies
    // outside the parcels' boxes.
    Ring(zone1, {V(10, 10), V(50, 50), V(5, 10)});
    Ring(zone2, {V(10.000004, 10), V(5, 5), V(8, 2)});
    TVertexList* e = extra.NewLine(false);
    e->AddAfterLast(V(60, 60));
    Ring(part, {V(10, 10), V(0, 10), V(0, 0)});
    // The part's vertices are numbered wherever they are.
    Ring(otherPart, {V(100, 100), V(110, 100), V(110, 110)});
    otherPart.Line(0)->ItemT(1)->KthmIndex = -2;  // never labelled

    TVertexLabelSources src;
    src.Parcels = {&parcel};
    src.Filtered = {&zone1, &zone2, &extra};
    src.Unfiltered = {&part, &otherPart};
    src.StartNumber = 1000;
    TTextGridItemList items;
    items.AddAfterLast("stale", {0, 0});
    TKthmVertexLabelsFinder f;
    f.Refresh(src, items);
    EXPECT_EQ(Labels(items), (std::vector<std::string>{"1000@10,10", "1001@5,10", "1002@5,5", "1003@8,2", "1004@0,10",
                                                        "1005@0,0", "1006@100,100", "1007@110,110"}));
    EXPECT_EQ(zone1.Line(0)->First()->KthmIndex, 1000);
    EXPECT_EQ(zone2.Line(0)->First()->KthmIndex, 1000);
    EXPECT_EQ(part.Line(0)->First()->KthmIndex, 1000);
    EXPECT_EQ(zone1.Line(0)->ItemT(1)->KthmIndex, -1) << "a zone vertex outside the parcels was numbered";
    EXPECT_EQ(extra.Line(0)->First()->KthmIndex, -1);
    EXPECT_EQ(otherPart.Line(0)->ItemT(1)->KthmIndex, -2);
    // The filter region is the parcels' box.
    EXPECT_NEAR(f.FilterRegion().CalcSurface(), 100, 1e-9);
}

TEST(KthmVertexLabels, TheFilterRegionUnitesTheParcelsBoxesAndNoParcelsNumberOnlyParts)
{
    TPolySet a, b, zone, part;
    Ring(a, {V(0, 0), V(10, 0), V(10, 10), V(0, 10)});
    Ring(b, {V(5, 5), V(20, 5), V(12, 20)});  // box (5, 5)-(20, 20)
    Ring(zone, {V(15, 15), V(15, 2), V(2, 15), V(7, 12)});
    Ring(part, {V(1, 1), V(2, 1), V(2, 2)});
    TVertexLabelSources src;
    src.Parcels = {&a, &b};
    src.Filtered = {&zone};
    src.StartNumber = 1;
    TTextGridItemList items;
    TKthmVertexLabelsFinder f;
    f.Refresh(src, items);
    EXPECT_NEAR(f.FilterRegion().CalcSurface(), 100 + 225 - 25, 1e-9);
    // (15, 2) is below b's box and right of a's, (2, 15) above a's and left
    // of b's; (7, 12) lies only in b's.
    EXPECT_EQ(Labels(items), (std::vector<std::string>{"1@15,15", "2@7,12"}));
    src.Parcels.clear();
    src.Unfiltered = {&part};
    f.Refresh(src, items);
    EXPECT_EQ(Labels(items), (std::vector<std::string>{"1@1,1", "2@2,1", "3@2,2"}));
}

TEST(ApalLabelInserter, AVertexTowardTheAxisAt120DegreesGetsItsTextsTurnedAt60)
{
    // A straight road heading 30 degrees; the vertex lies 20 m right of its
    // station 100, so the direction toward the axis is 120 degrees.
    TRoad road;
    const double a = std::numbers::pi / 6;
    for (double d : {0.0, 200.0}) {
        TRoadPI* pi = road.NewPI();
        pi->X = d * std::cos(a);
        pi->Y = d * std::sin(a);
    }
    road.Calculate();
    ASSERT_TRUE(road.Calculated);
    const TVector2 foot{100 * std::cos(a), 100 * std::sin(a)};
    const TVector2 P{foot.X + 20 * std::cos(a - std::numbers::pi / 2), foot.Y + 20 * std::sin(a - std::numbers::pi / 2)};
    TDrawing drawing(nullptr);
    TDrawingLayer& layer = *drawing.CurrentLayer();
    ASSERT_TRUE(TApalLabelInserter::AnnotateVertex(road, P, layer));
    ASSERT_EQ(layer.Count(), 5);
    const auto* line = dynamic_cast<const TDrawingLine*>(layer.Item(0));
    ASSERT_TRUE(line);
    ASSERT_EQ(line->Count(), 5);
    // 80 m out from P, away from the axis; back to P after the arrow head.
    EXPECT_NEAR(std::hypot(line->GetPointX(0) - P.X, line->GetPointY(0) - P.Y), 80, 1e-9);
    EXPECT_NEAR(line->GetPointX(1), P.X, 1e-12);
    EXPECT_NEAR(line->GetPointX(4), P.X, 1e-12);
    struct TWant {
        std::string Text;
        int32_t Alignment;
    };
    const TWant want[] = {{"X=" + std::string(std::to_string(P.X).substr(0, std::to_string(P.X).find('.') + 4)),
                           polyra::vcalBottomRight},
                          {"Y=" + std::string(std::to_string(P.Y).substr(0, std::to_string(P.Y).find('.') + 4)),
                           polyra::vcalTopRight},
                          {"Χ.θ.=100.000", polyra::vcalBottomMiddle},
                          {"20.000", polyra::vcalTopMiddle}};
    for (int i = 0; i < 4; ++i) {
        const auto* t = dynamic_cast<const TDrawingString*>(layer.Item(i + 1));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Text.substr(0, 2), want[i].Text.substr(0, 2));
        if (i >= 2) {
            EXPECT_EQ(t->Text, want[i].Text);
        }
        EXPECT_EQ(t->Alignment, want[i].Alignment) << t->Text;
        EXPECT_NEAR(t->Angle, -60, 1e-9) << t->Text;
    }
    // Off the road's end, and on the axis: nothing.
    EXPECT_FALSE(TApalLabelInserter::AnnotateVertex(road, V(-100, -100), layer));
    EXPECT_FALSE(TApalLabelInserter::AnnotateVertex(road, foot, layer));
    EXPECT_EQ(layer.Count(), 5);
}
