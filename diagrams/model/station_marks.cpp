#include "diagrams/model/station_marks.h"

#include "core/road_options.h"
#include "core/translate.h"
#include "diagrams/model/road_diagrams.h"
#include "document/project.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "profile/model/lse.h"
#include "profile/model/mandatory_point.h"
#include "road/dia_place.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_hooks.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vialtro {

namespace {

constexpr int SlopeArrowSteps = 100;
constexpr double SlopeTurnLimit = 0.0872664600610733;  // 5° in radians

bool SameSign(double a, double b) { return (a < 0) == (b < 0); }

}  // namespace

TDrawingLine* CreateDrawingSlopeOnDiaplace(TDiaPlace& Station, TDrawingLayer& Layer, TDrawingLayer& ArrowLayer,
                                           bool Inv)
{
    TRoad* road = Station.Road();
    if (!road || !std::isfinite(Station.X) || !std::isfinite(Station.Y))
        return nullptr;
    const TRoadOptions& opt = road->Options;
    double rho = 0;
    if (!SameSign(opt.EpNormLeft, opt.EpNormRight))
        rho = (Inv ? 180 : 0) + (opt.RightTrafficDirection ? 0 : 180);
    const TParLine* right = road->ParLineByID(51);
    const TParLine* left = road->ParLineByID(-51);
    TRealPoint P{Station.X, Station.Y};
    double o = Inv ? -0.5 : 0.5;
    double op = 0, q = 1, prevPhi = Undefined;
    TDrawingLine* line = nullptr;
    bool midKept = false;
    TRealPoint mid;
    double midZ = 0;
    for (int step = 0; step < SlopeArrowSteps; ++step) {
        double dist = 0;
        const double k = road->KmPosOfPoint(P, dist);
        if (k == Undefined || !std::isfinite(o) || op * o < 0)
            break;
        op = o;
        double wl = Undefined, wr = Undefined;
        if (left && right) {
            wl = left->GetWidthAtXth(k);
            wr = right->GetWidthAtXth(k);
            if (wl == Undefined || wr == Undefined || !(o > std::min(wl, wr) && o < std::max(wl, wr)))
                break;
        } else if (std::abs(o) >= 50) {
            break;
        }
        double phi = Undefined;
        const double g = GetSlopeAtXth(*road, k, o, true, phi);
        const double z = GetZAtXth(*road, k, o, 0.5);
        if (std::abs(o) < 0.02 || phi == Undefined || !std::isfinite(phi))
            break;
        if (prevPhi != Undefined && std::abs(phi - prevPhi) >= SlopeTurnLimit)
            break;
        prevPhi = phi;
        double t = std::min(0.5, 0.5 * g) / q;
        if (wl != Undefined && (2 * t > std::abs(o - wl) || 2 * t > std::abs(o - wr))) {
            q *= 2;
            t /= 2;
        }
        if (!(t > 0))
            break;
        TRealPoint axisPoint;
        const double azimuth = road->ItemsofAxis(k, axisPoint);
        if (azimuth == Undefined)
            break;
        const double h = phi * DegPerRad + azimuth + rho;
        const TRealPoint next = PolarPoint(P, t, h);
        double nextDist = 0;
        if (road->KmPosOfPoint(next, nextDist) == Undefined)
            break;
        if (!line) {
            line = Layer.NewLine();
            line->AddPoint(-1, P.xi, P.yi, z, false);
        }
        if (q <= 2) {
            line->AddPoint(-1, next.xi, next.yi, GetZAtPoint(*road, next), false);
        } else {
            mid = {(P.xi + next.xi) / 2, (P.yi + next.yi) / 2};
            midZ = GetZAtPoint(*road, mid);
            midKept = true;
        }
        o = nextDist;
        P = next;
    }
    if (!line || line->Count() <= 2)
        return line;
    if (q > 2 && midKept)
        line->AddPoint(-1, mid.xi, mid.yi, midZ, false);
    const int n = line->Count();
    const TRealPoint A{line->GetPointX(n / 2), line->GetPointY(n / 2)};
    const TRealPoint B{line->GetPointX(n / 2 - 1), line->GetPointY(n / 2 - 1)};
    const double beta = PointBearing(A, B) + rho;
    const double zA = GetZAtPoint(*road, A);
    TDrawingLine* arrow = ArrowLayer.NewLine();
    const TRealPoint a1 = PolarPoint(A, 0.5, beta - 30), a2 = PolarPoint(A, 0.5, beta + 30);
    arrow->AddPoint(-1, a1.xi, a1.yi, zA, false);
    arrow->AddPoint(-1, A.xi, A.yi, zA, false);
    arrow->AddPoint(-1, a2.xi, a2.yi, zA, false);
    return line;
}

bool AddUserMandatory(TRoad& Road, TRealPoint P)
{
    TProject* project = Road.Project();
    auto* lse = project ? dynamic_cast<TLse*>(project->LseByRoadSetId(Road.RoadSetID)) : nullptr;
    if (!lse || !std::isfinite(P.xi) || !std::isfinite(P.yi))
        return false;
    double d = 0;
    const double s = Road.KmPosOfPoint(P, d);
    // A point beyond either end does not project on the axis.
    if (s == Undefined || !std::isfinite(d) || s < 0 || s > Road.EndXth())
        return false;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 2);
    const std::string caption = TranslateText("Από άξονα") + ": " + std::string(buf, res.ptr);
    double z = 0;
    if (const auto& ground = RoadHooks().GroundHeight; !ground || !ground(Road, P.xi, P.yi, z) || !std::isfinite(z))
        z = 0;
    TMandatoryPoint* point = lse->ReNewMandatoryPoint(caption);
    if (!point)
        return false;
    point->fX = s;
    point->fY = z;
    point->fDistFromHorAxis = d;
    point->ReCalcLimits();
    project->Change();
    return true;
}

}  // namespace vialtro
