// Copying a road's vertex polygon at a lateral offset.
#include "core/road_options.h"
#include "document/undo.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <algorithm>

namespace vialtro {

namespace {

// The point of the offset polygon at vertex i of the polygon pts.
void OffsetPolygonVertex(const std::vector<TRealPoint>& pts, int i, double dist, double& x, double& y)
{
    const int n = static_cast<int>(pts.size());
    x = pts[i].xi, y = pts[i].yi;
    if (n < 2 || dist == 0)
        return;
    double ox1 = 0, oy1 = 0, ox2 = 0, oy2 = 0;
    if (i > 0 && i < n - 1 &&
        OffsetVertexXY(pts[i - 1].xi, pts[i - 1].yi, pts[i].xi, pts[i].yi, pts[i + 1].xi, pts[i + 1].yi, dist, x, y))
        return;
    // An end vertex, or one whose segments give no bisector: the offset of
    // one of its segments.
    if (i < n - 1) {
        OffsetSegmentXY(pts[i].xi, pts[i].yi, pts[i + 1].xi, pts[i + 1].yi, dist, ox1, oy1, ox2, oy2);
        x = ox1, y = oy1;
    } else {
        OffsetSegmentXY(pts[i - 1].xi, pts[i - 1].yi, pts[i].xi, pts[i].yi, dist, ox1, oy1, ox2, oy2);
        x = ox2, y = oy2;
    }
}

// A clothoid on R with shift e: its parameter and length.
void ClothoidFromShift(TTransitionFields& k, double R, double e)
{
    k.R = R;
    k.e = e;
    double A = k.A, L = k.L, p = e;
    if (R > 0 && e > 0 && KlothParams(R, A, L, p, 2)) {
        k.A = A;
        k.L = L;
    } else if (e <= 0) {
        k.A = 0;
        k.L = 0;
    }
}

}  // namespace

TCloneable* THoriz::AddCopyOfRoad(const TCloneable& Src)
{
    const auto* src = dynamic_cast<const TRoad*>(&Src);
    if (!src)
        return nullptr;
    TRoad* road = NewRoad(true);
    if (TUndo* undo = road->GetUndo(); undo && undo->StartedBlock())
        undo->AddAction(atCreated, road);
    const int32_t id = road->RoadSetID;
    src->CloneObject(static_cast<TCloneable&>(*road));
    // The junctions that made its widenings stay in the other plan.
    road->CleanUpFromDependecies();
    road->RoadSetID = id;
    return road;
}

TRoad* THoriz::CopyOfRoad(const TRoad& Src, double dist, bool CopyWidths, bool CopySlopes)
{
    TRoad* road = NewRoad(true);
    if (TUndo* undo = road->GetUndo(); undo && undo->StartedBlock())
        undo->AddAction(atCreated, road);
    std::vector<TRealPoint> pts;
    for (int i = 0; i < Src.PICount(); ++i) {
        const TRoadPI* src = Src.iPI(i);
        src->CloneObject(static_cast<TCloneable&>(*road->NewPI()));
        pts.push_back({src->X, src->Y});
    }
    // Whether each vertex turns left, from the source polygon.
    for (int i = 0; i < road->PICount(); ++i) {
        TRoadPI& pi = *road->iPI(i);
        double x = pi.X, y = pi.Y;
        OffsetPolygonVertex(pts, i, dist, x, y);
        const bool inner = i > 0 && i < road->PICount() - 1;
        const bool left =
            inner && (pts[i].xi - pts[i - 1].xi) * (pts[i + 1].yi - pts[i].yi) -
                             (pts[i].yi - pts[i - 1].yi) * (pts[i + 1].xi - pts[i].xi) >
                         0;
        pi.X = x;
        pi.Y = y;
        if (pi.KorType != KorClassic)
            continue;
        auto* in = dynamic_cast<TKlothElement*>(pi.Element(0));
        auto* arc = dynamic_cast<TCycleElement*>(pi.Element(1));
        auto* out = dynamic_cast<TKlothElement*>(pi.Element(2));
        if (!in || !arc || !out)
            continue;
        const double R = arc->R, eIn = in->e, eOut = out->e;
        double R2 = R, eIn2 = eIn, eOut2 = eOut;
        if (R > 0) {
            const double R1 = std::max(0.0, left ? R + dist : R - dist);
            eIn2 = eIn * R1 / R;
            eOut2 = eOut * R1 / R;
            R2 = std::max(0.0, R1 + ((eIn - eIn2) + (eOut - eOut2)) / 2);
        }
        ClothoidFromShift(*in, R2, eIn2);
        arc->R = R2;
        arc->e1 = eIn2;
        arc->e2 = eOut2;
        ClothoidFromShift(*out, R2, eOut2);
    }
    const TRoadOptions& s = Src.Options;
    TRoadOptions& o = road->Options;
    if (CopyWidths) {
        o.PlatosLeft = s.PlatosLeft, o.PlatosRight = s.PlatosRight;
        o.ErismaLeft = s.ErismaLeft, o.ErismaRight = s.ErismaRight;
        o.NisidaLeft = s.NisidaLeft, o.NisidaRight = s.NisidaRight;
        o.PlatosCircLeft = s.PlatosCircLeft, o.PlatosCircRight = s.PlatosCircRight;
        o.OriogrFollowAxes = s.OriogrFollowAxes, o.NisidesFollowAxes = s.NisidesFollowAxes;
        o.LeaLeft = s.LeaLeft, o.LeaRight = s.LeaRight;
        o.SecAxisLeft = s.SecAxisLeft, o.SecAxisRight = s.SecAxisRight;
        o.CircLane = s.CircLane;
        o.SweptPathDistLeft = s.SweptPathDistLeft, o.SweptPathDistRight = s.SweptPathDistRight;
    }
    if (CopySlopes) {
        o.MaxEpCurve = s.MaxEpCurve;
        o.EpNormLeft = s.EpNormLeft, o.EpNormRight = s.EpNormRight;
        o.EpErismaLeft = s.EpErismaLeft, o.EpErismaRight = s.EpErismaRight;
        o.EpiklDiff = s.EpiklDiff;
        o.EpiklOuterCurve = s.EpiklOuterCurve;
        o.EpiklErismaType = s.EpiklErismaType;
        o.DsMin = s.DsMin, o.DsMax = s.DsMax;
        o.DsCycle = s.DsCycle;
        o.EpiklInLine = s.EpiklInLine;
        o.EpCalcType = s.EpCalcType;
        o.EniaiaEpiklish = s.EniaiaEpiklish;
        o.MinLineLength = s.MinLineLength;
        o.UnionDistOmoropes = s.UnionDistOmoropes, o.UnionDistAntiropes = s.UnionDistAntiropes;
        o.AASHTOHalfKlisi = s.AASHTOHalfKlisi;
        o.SuperElevation = s.SuperElevation;
    }
    o.UniDirectional = s.UniDirectional;
    o.SameDirection = s.SameDirection;
    o.RightTrafficDirection = s.RightTrafficDirection;
    road->Calculate();
    return road;
}

}  // namespace vialtro
