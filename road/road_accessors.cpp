// The per-vertex accessors of a road, the points and normals beside its
// prolonged axis and the point search near a station.
#include "core/property_types.h"
#include "geometry/plane_geometry.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"
#include "properties/value_kinds.h"

#include <cmath>

namespace vialtro {

// ---- per-vertex values ----

std::string TRoad::GetKorName(int i) const
{
    const TRoadPI* pi = iPI(i);
    return pi ? pi->TopLabel : std::string();
}

void TRoad::SetKorName(int i, const std::string& value)
{
    if (TRoadPI* pi = iPI(i))
        pi->TopLabel = value;
}

double TRoad::GetKorX(int i) const
{
    const TRoadPI* pi = iPI(i);
    return pi ? pi->X : Undefined;
}

void TRoad::SetKorX(int i, double value)
{
    if (TRoadPI* pi = iPI(i))
        pi->X = value;
    ForgetStationIndex();
}

double TRoad::GetKorY(int i) const
{
    const TRoadPI* pi = iPI(i);
    return pi ? pi->Y : Undefined;
}

void TRoad::SetKorY(int i, double value)
{
    if (TRoadPI* pi = iPI(i))
        pi->Y = value;
    ForgetStationIndex();
}

int TRoad::RegisterMultiProperties(TObjectInspector& inspector)
{
    inspector.Start();
    inspector.AddIndexProperty(PropertyType(ptVertexName), MakeGetter<&TRoad::GetKorName>(this),
                               MakeSetter<&TRoad::SetKorName>(this), PropertyClassOf<TStringProperty>(), this);
    inspector.AddIndexProperty(PropertyType(ptVertexX), MakeGetter<&TRoad::GetKorX>(this),
                               MakeSetter<&TRoad::SetKorX>(this), PropertyClassOf<TRealProperty>(), this);
    inspector.AddIndexProperty(PropertyType(ptVertexY), MakeGetter<&TRoad::GetKorY>(this),
                               MakeSetter<&TRoad::SetKorY>(this), PropertyClassOf<TRealProperty>(), this);
    return PICount();
}

// ---- points beside the axis ----

double TRoad::PointPerpToAxis(double CurKilo, double Dist, double& x, double& y, int& Koryfi, int& Element,
                              int KoryfiHint) const
{
    double ax = 0, ay = 0;
    const double az = ExtItemsofAxis(CurKilo, ax, ay, Koryfi, Element, KoryfiHint);
    if (Koryfi < 0 || az == Undefined)
        return az;
    const double n = DegToRad(az - 90);
    x = ax + Dist * std::cos(n);
    y = ay + Dist * std::sin(n);
    return az;
}

double TRoad::PointPerpToAxis(double CurKilo, double Dist, TRealPoint& P, int& Koryfi) const
{
    int element = -1;
    return PointPerpToAxis(CurKilo, Dist, P.xi, P.yi, Koryfi, element, 0);
}

double TRoad::ExtPointPerpToAxis(double CurKilo, double Dist, double& x, double& y) const
{
    int koryfi = 0, element = -1;
    return PointPerpToAxis(CurKilo, Dist, x, y, koryfi, element, 0);
}

bool TRoad::ExtNormalOfAxis(double CurKilo, double& xN, double& yN) const
{
    double ax = 0, ay = 0;
    int koryfi = 0, element = -1;
    const double az = ExtItemsofAxis(CurKilo, ax, ay, koryfi, element, 0);
    if (koryfi < 0 || az == Undefined)
        return false;
    xN = std::cos(DegToRad(az - 90));
    yN = std::sin(DegToRad(az - 90));
    return true;
}

// ---- the point search near a station ----

double TRoad::KmPosOfPointNear(double XPoint, double YPoint, double CurKilo, double& AxisDist, int Flag) const
{
    const double s = KmPosOfPoint(XPoint, YPoint, AxisDist, Flag);
    if (s != Undefined)
        return s;
    double b = Undefined;
    double qx = 0, qy = 0, az = Undefined;
    for (;;) {
        int koryfi = 0, element = -1;
        az = ExtItemsofAxis(CurKilo, qx, qy, koryfi, element, 0);
        if (koryfi < 0 || az == Undefined || !std::isfinite(az))
            return Undefined;
        // Along the axis direction: positive when the point lies behind Q.
        const double t = DegToRad(az);
        const double a = -((XPoint - qx) * std::cos(t) + (YPoint - qy) * std::sin(t));
        if (!(std::fabs(a) < std::fabs(b)))
            return Undefined;
        CurKilo -= a;
        b = a;
        if (!(std::fabs(b) > 1e-6))
            break;
    }
    const double n = DegToRad(az - 90);
    AxisDist = (XPoint - qx) * std::cos(n) + (YPoint - qy) * std::sin(n);
    return CurKilo;
}

}  // namespace vialtro
