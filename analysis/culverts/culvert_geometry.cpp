/*
 * Provides the plane arithmetic shared by the culvert code, together with vector input and output
 * and the message prefix. Line crossings are handed to the sight module: its nodes, curve and
 * lists are built on the stack for one call, and only coordinates come back. For a road's parallel
 * line the path is sample, intersect, pick the nearest, copy the point. Nothing is kept between
 * calls.
 */
#include "analysis/culverts/culvert_geometry.h"

#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "engine/vectors.h"
#include "geometry/plane_geometry.h"
#include "road/road.h"
#include "road/sight/intersections.h"
#include "road/sight/samplers.h"
#include "road/sight/sight_curve.h"
#include "road/texniko.h"

#include <cmath>
#include <numbers>

namespace vialtro {

namespace {

void Rotate(vcTVector2& P, const vcTVector2& C, double c, double s)
{
    // Both offsets are taken before P.X is written, because the new Y still needs the old X. With
    // c = 0 and s = 1 the offset (3, 4) becomes (-4, 3).
    const double x = P.X - C.X, y = P.Y - C.Y;
    P.X = C.X + x * c - y * s;
    P.Y = C.Y + x * s + y * c;
}

}  // namespace

void RotatePairAbout(vcTVector2& P1, vcTVector2& P2, const vcTVector2& Centre, double AngleDeg)
{
    const double a = AngleDeg * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    Rotate(P1, Centre, c, s);
    Rotate(P2, Centre, c, s);
}

void RotateDeg(vcTVector2& V, double AngleDeg)
{
    const double a = AngleDeg * std::numbers::pi / 180.0;
    Rotate(V, polyra::vcVector2(0, 0), std::cos(a), std::sin(a));
}

bool LineCrossing(const vcTVector2& A, const vcTVector2& B, const vcTVector2& C, const vcTVector2& D,
                  vcTVector2& Out)
{
    // x only points at these four nodes, so they have to live until GetPoint has run.
    sight::TCurveNode a, b, c, d;
    a.fPoint = A;
    b.fPoint = B;
    c.fPoint = C;
    d.fPoint = D;
    sight::TMyIntersection x;
    x.Node1 = &a;
    x.Node2 = &b;
    x.Node3 = &c;
    x.Node4 = &d;
    x.Calculate();
    if (x.Result != 1)
        return false;
    double px = 0, py = 0;
    x.GetPoint(px, py);
    // An infinite or NaN point is refused before Out is assigned, so the caller's value survives
    // this failure too.
    if (!std::isfinite(px) || !std::isfinite(py))
        return false;
    Out = polyra::vcVector2(px, py);
    return true;
}

void WriteVector2(TStream& St, const vcTVector2& V)
{
    TFieldWriter w(St);
    w.Double(V.X);
    w.Double(V.Y);
}

void WriteVector3(TStream& St, const vcTVector3& V)
{
    TFieldWriter w(St);
    w.Double(V.X);
    w.Double(V.Y);
    w.Double(V.Z);
}

void ReadVector2(TFieldReader& R, vcTVector2& V)
{
    V.X = R.Double();
    V.Y = R.Double();
}

void ReadVector3(TFieldReader& R, vcTVector3& V)
{
    V.X = R.Double();
    V.Y = R.Double();
    V.Z = R.Double();
}

sight::TMyIntersection* NearestIntersection(const sight::TMyIntersectionList& List, double X, double Y)
{
    sight::TMyIntersection* best = nullptr;
    double bestD = 0;
    // bestD means nothing until best is set, hence the test on best first. The strict comparison
    // keeps the earlier of two equal distances.
    for (sight::TMyIntersection* i = List.First(); i; i = i->fNext) {
        double px = 0, py = 0;
        i->GetPoint(px, py);
        const double d = Distance2D(px, py, X, Y);
        if (!best || d < bestD) {
            best = i;
            bestD = d;
        }
    }
    return best;
}

bool CrossParLine(const vcTVector2& P, const vcTVector2& Q, const TParLine& Line, double Xth, double RefX,
                  double RefY, double& OutX, double& OutY)
{
    sight::TCurve curve(8);
    sight::TMyIntersectionList list(8);
    sight::TParLineSampler sampler;
    sampler.ACurve = &curve;
    sampler.ParLine = &Line;
    sampler.Tolerance = 0.0005;
    // For Xth = 250 the samples span 150 to 350, so a crossing at 400 is not found even if the
    // segment passes through it.
    sampler.LoadSamples(Xth - 100, Xth + 100);
    sight::IntersectSegment(curve, list, P, Q);
    sight::TMyIntersection* best = NearestIntersection(list, RefX, RefY);
    if (!best)
        return false;
    // The outputs are written only here, so a miss leaves them as they were.
    best->GetPoint(OutX, OutY);
    return true;
}

bool CrossParLine(const vcTVector2& P, const vcTVector2& Q, const TParLine& Line, double Xth, double RefX,
                  double RefY, vcTVector2& Out)
{
    return CrossParLine(P, Q, Line, Xth, RefX, RefY, Out.X, Out.Y);
}

std::string TexnikoMessagePrefix(const TOrzTexniko& Texniko)
{
    const TRoad* road = Texniko.Road();
    // A culvert without a road counts from 0. Station 120 on a road starting at 1000 gives 1120,
    // shown as 1+120.
    const double start = road ? road->StartKilometer() : 0.0;
    return TexnikoMessagePrefix(Texniko.Name(), Texniko.KmPos() + start);
}

std::string TexnikoMessagePrefix(const std::string& Name, double Chainage)
{
    return TranslateTextFmt("[Τεχνικό \"%s\" (%s)]", {Name, StationText(Chainage)});
}

}  // namespace vialtro
