// Design heights of the roads at plan points, heights of drawing lines from
// the roads or the terrain, ends of roads on other roads, and the
// calculation of the roads a loaded project marked.
#include "document/project.h"
#include "graphics/drawing_line.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <cmath>

namespace vialtro {

namespace {

double RoadZAt(const TRoad& road, const TRealPoint& P)
{
    const auto& z = RoadServices().ZAtPoint;
    if (!z)
        return Undefined;
    const double v = z(road, P.xi, P.yi);
    return std::isfinite(v) ? v : Undefined;
}

// Each vertex of the drawing lines of Selected gets the height zAt finds
// at it, or keeps its own; whether there was a drawing line.
template <class F>
bool UpdateLineHeights(const std::vector<TCloneable*>& Selected, F&& zAt)
{
    bool any = false;
    for (TCloneable* item : Selected) {
        auto* line = dynamic_cast<TDrawingLine*>(item);
        if (!line)
            continue;
        any = true;
        for (int32_t i = 0; i < line->Count(); ++i) {
            double z = Undefined;
            if (zAt(line->GetPointX(i), line->GetPointY(i), z) && z != Undefined && std::isfinite(z))
                line->SetPointZ(i, z);
        }
    }
    return any;
}

// Whether the vertex lies closer than Tolerance to the road's axis.
bool VertexOnAxis(const TRoad& road, const TRoadPI* pi, double Tolerance)
{
    if (!pi)
        return false;
    double d = 1e100;
    const double s = road.KmPosOfPoint(TRealPoint{pi->X, pi->Y}, d);
    // The axis search answers beyond the ends along the end tangents: such
    // a point has no station of the road.
    return s != Undefined && std::isfinite(s) && s >= 0 && s <= road.EndXth() && std::isfinite(d) &&
           std::fabs(d) < Tolerance;
}

}  // namespace

bool THoriz::GetRoadZAtPoint(const TRealPoint& P, double& Z, TRoad*& HintRoad) const
{
    Z = Undefined;
    if (HintRoad)
        Z = RoadZAt(*HintRoad, P);
    if (Z == Undefined)
        for (const auto& road : RoadList) {
            if (!road->Calculated)
                continue;
            if (const double z = RoadZAt(*road, P); z != Undefined) {
                Z = z;
                HintRoad = road.get();
                break;
            }
        }
    return Z != Undefined;
}

bool THoriz::UpdateSelectedZFromRoads(const std::vector<TCloneable*>& Selected) const
{
    TRoad* hint = nullptr;
    return UpdateLineHeights(Selected, [&](double x, double y, double& z) {
        return GetRoadZAtPoint(TRealPoint{x, y}, z, hint);
    });
}

bool THoriz::UpdateSelectedZFromTerrain(const std::vector<TCloneable*>& Selected) const
{
    TProject* project = Project();
    const auto& terrainZ = RoadServices().TerrainZAtXY;
    return UpdateLineHeights(Selected, [&](double x, double y, double& z) {
        return project && terrainZ && terrainZ(*project, x, y, z);
    });
}

bool THoriz::RoadBEndsOnRoadA(const TRoad& RoadA, const TRoad& RoadB, double Tolerance) const
{
    return VertexOnAxis(RoadA, RoadB.iPI(0), Tolerance) || VertexOnAxis(RoadA, RoadB.iPI(-1), Tolerance);
}

void THoriz::Initialize()
{
    for (const auto& road : RoadList) {
        if (!road->NeedRecalc)
            continue;
        road->Calculate();
        road->NeedRecalc = false;
        road->PinakakiMetricsReady = false;
    }
}

}  // namespace vialtro
