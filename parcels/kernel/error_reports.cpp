/*
 * Draws the findings of a structure check over the plan and builds those drawings from the check's
 * results. Each report copies its points, takes its limits from them in its constructor and draws
 * between a push and a pop of the graphics state. Selection repeats the plain drawing and adds a
 * ring. The list picks the report class for each finding and passes its own Owner on.
 */
#include "parcels/kernel/error_reports.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_stack.h"
#include "engine/transforms_2d.h"
#include "graphics/grx.h"
#include "graphics/screen_drawing.h"
#include "parcels/kernel/structure_checker.h"

#include <cmath>

namespace vialtro::parcels {

namespace {

// The selection ring around a reported vertex: 8 screen pixels.
void DrawSelectionRing(const TVector2& p)
{
    // Pixels become plan units here, so the ring keeps its screen size as the zoom changes; at a
    // DPI scale of 1.5 the radius is the plan length of 12 pixels.
    const double r = polyra::vcInverseTransformDistance(8 * CurrentDPIScale, 8 * CurrentDPIScale);
    // A degenerate view transform can yield zero, infinity or NaN; the ring is then left out,
    // before the push, so that push and pop stay paired.
    if (!std::isfinite(r) || !(r > 0))
        return;
    polyra::vcPushState(polyra::vcsmColor | polyra::vcsmLine | polyra::vcsmCurve);
    polyra::vcSetColor4f(0, 0, 1, 1);
    polyra::vcCircleOutline(p.X, p.Y, r);
    polyra::vcPopState();
}

void Segment(const TVector2& a, const TVector2& b) { polyra::vcLine(a.X, a.Y, b.X, b.Y); }

}  // namespace

TErrorReportVertexVertex::TErrorReportVertexVertex(vialtro::TCloneable* aOwner, const TVector2& V1,
                                                   const TVector2& V2)
    : TBoundedGrxItem(aOwner), v1(V1), v2(V2)
{
    ReCalcLimits();
}

void TErrorReportVertexVertex::Draw()
{
    polyra::vcPushState(polyra::vcsmColor | polyra::vcsmLine | polyra::vcsmPoint | polyra::vcsmImage);
    polyra::vcSetColor4f(0, 1, 0, 0.2f);
    Segment(v1, v2);
    DrawPointMarker(v1.X, v1.Y, 5);
    DrawPointMarker(v2.X, v2.Y, 5);
    polyra::vcPopState();
}

void TErrorReportVertexVertex::DrawSelected()
{
    Draw();
    DrawSelectionRing(v1);
}

void TErrorReportVertexVertex::ReCalcLimits()
{
    // Clearing first keeps earlier points out of the box, since v1 and v2 are public and may have
    // changed; the flag is reset last, once the box matches them.
    ClearLimits();
    ExpandLimits(v1.X, v1.Y);
    ExpandLimits(v2.X, v2.Y);
    SetLimitsInvalidated(false);
}

std::string TErrorReportVertexVertex::ToString() const { return PointText(v1, 3) + " <-> " + PointText(v2, 3); }

TErrorReportVertexEdge::TErrorReportVertexEdge(vialtro::TCloneable* aOwner, const TVector2& V, const TVector2& V1,
                                               const TVector2& V2, const TVector2& Foot)
    : TBoundedGrxItem(aOwner), v(V), v1(V1), v2(V2), Projected(Foot)
{
    ReCalcLimits();
}

void TErrorReportVertexEdge::Draw()
{
    polyra::vcPushState(polyra::vcsmColor | polyra::vcsmLine | polyra::vcsmPoint | polyra::vcsmImage);
    polyra::vcSetColor4f(0, 1, 0, 0.2f);
    Segment(v, Projected);
    Segment(v1, v2);
    DrawPointMarker(v.X, v.Y, 11);
    polyra::vcPopState();
}

void TErrorReportVertexEdge::DrawSelected()
{
    Draw();
    DrawSelectionRing(v);
}

void TErrorReportVertexEdge::ReCalcLimits()
{
    ClearLimits();
    ExpandLimits(v1.X, v1.Y);
    ExpandLimits(v2.X, v2.Y);
    SetLimitsInvalidated(false);
}

std::string TErrorReportVertexEdge::ToString() const
{
    // The first point is the foot on the edge, not v: a vertex at (5,0.00001) by the edge (0,0) ->
    // (10,0) reads as (5.000,0.000).
    return PointText(Projected, 3) + " close to " + PointText(v1, 3) + " -> " + PointText(v2, 3);
}

std::unique_ptr<TErrorReportVertexVertex> TErrorReportList::NewVertexVertexError(const TVector2& V1,
                                                                                 const TVector2& V2) const
{
    return std::make_unique<TErrorReportVertexVertex>(Owner, V1, V2);
}

std::unique_ptr<TErrorReportVertexEdge> TErrorReportList::NewVertexEdgeReport(const TVector2& V, const TVector2& V1,
                                                                              const TVector2& V2,
                                                                              const TVector2& Foot) const
{
    return std::make_unique<TErrorReportVertexEdge>(Owner, V, V1, V2, Foot);
}

// Appends to what Items already holds; Clear drops the reports of an earlier check. Target is the
// foot for an edge finding, else the other vertex, so selection rings f.Vertex on an edge report
// but f.Target on a vertex report.
void TErrorReportList::AddReports(const std::vector<TStructureReport>& Findings)
{
    for (const TStructureReport& f : Findings)
        if (f.OnEdge)
            Items.push_back(NewVertexEdgeReport(f.Vertex, f.Edge1, f.Edge2, f.Target));
        else
            // The neighbour's vertex first, then the vertex it would snap to.
            Items.push_back(NewVertexVertexError(f.Target, f.Vertex));
}

}  // namespace vialtro::parcels
