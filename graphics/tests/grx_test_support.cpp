/*
 * Gives the test items their limits, drawing and distance. ReCalcLimits turns the points into the
 * box that the view tests before calling Draw, and that also places the selection marks and
 * measures distances. The drawing methods write to the view's log, so a test can compare the order
 * of the layers as well as the pixels.
 */
#include "grx_test_support.h"

#include "graphics/screen_drawing.h"

#include <algorithm>
#include <cmath>

namespace vialtro::testing {

using namespace polyra;

void TTestItem::ReCalcLimits()
{
    // ExpandLimits can only widen, so old limits would stay in force without this.
    ClearLimits();
    if (Kind == 2 && !Points.empty()) {
        // A circle has one point, its centre: 120, 60 with radius 70 gives 50 to 190 by -10 to
        // 130.
        ExpandLimits(Points[0].X - Radius, Points[0].Y - Radius);
        ExpandLimits(Points[0].X + Radius, Points[0].Y + Radius);
        return;
    }
    for (const vcTVector2& p : Points)
        ExpandLimits(p.X, p.Y);
}

void TTestItem::Draw()
{
    ++DrawCalls;
    if (Log)
        Log->push_back("draw " + Name);
    vcSetColor(Color);
    // An item whose points were never given (one that only widens its
    // limits) has nothing to draw.
    if (Points.size() < (Kind == 0 ? 2u : 1u))
        return;
    switch (Kind) {
    case 0: vcRectangleOutline(Points[0].X, Points[0].Y, Points[1].X, Points[1].Y); break;
    case 1:
        vcBegin(vcpmPolygonFilled);
        for (const vcTVector2& p : Points)
            vcVertex2(p.X, p.Y);
        vcEnd();
        break;
    case 2: vcCircleOutline(Points[0].X, Points[0].Y, Radius); break;
    default:
        vcBegin(vcpmLineStrip);
        for (const vcTVector2& p : Points)
            vcVertex2(p.X, p.Y);
        vcEnd();
        break;
    }
}

void TTestItem::DrawSelected()
{
    TGrx* grx = GetGrx();
    // The view calls this method for both layers, and DrawOp tells them apart.
    const bool current = grx && grx->CurrentData.DrawOp == 1;
    if (Log)
        Log->push_back((current ? "current " : "selected ") + Name);
    if (current)
        vcSetColor4f(1, 1, 0, 1);
    else
        vcSetColor4f(0, 0.6f, 1, 1);
    DrawPointMarker(minX(), minY(), current ? 12 : 4);
    DrawPointMarker(maxX(), maxY(), current ? 12 : 4);
    DrawPointMarker(minX(), maxY(), current ? 12 : 4);
    DrawPointMarker(maxX(), minY(), current ? 12 : 4);
}

void TTestItem::PreDraw()
{
    if (Log)
        Log->push_back("preview " + Name);
    TGrx* grx = GetGrx();
    if (!grx)
        return;
    const TCurrentData& d = grx->CurrentData;
    vcSetColor4f(1, 0.3f, 0.3f, 1);
    vcRectangleOutline(d.PrePnt[0].X, d.PrePnt[0].Y, d.PrePnt[1].X, d.PrePnt[1].Y);
}

double TTestItem::DistFromItem(double xi, double yi, TFloatData& floatData)
{
    floatData.SelMode = 0;
    floatData.Item = -1;
    // An inverted box is empty and has no distance.
    if (minX() > maxX())
        return Undefined;
    // Zero between the edges, otherwise the gap to the nearer one: for edges 0 and 1, x = 1.5
    // gives 0.5.
    const double dx = std::max({minX() - xi, 0.0, xi - maxX()});
    const double dy = std::max({minY() - yi, 0.0, yi - maxY()});
    return std::hypot(dx, dy);
}

}  // namespace vialtro::testing
