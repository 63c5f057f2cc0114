/*
 * Builds, copies, moves and smooths the elevation polylines of a terrain, and keeps the terrain's
 * list of them with one stored snapshot. Smoothing runs in two passes: normals come from
 * neighbouring vertices, then control points from those normals, and the Bezier helpers work on
 * the resulting pieces. Adding a vertex touches neither the limits nor the render streams, so
 * whoever fills a contour has to see to both.
 */
#include "terrain/terrain_contour.h"

#include "terrain/terrain.h"

#include "core/translate.h"
#include "engine/geometry.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vialtro {

using polyra::vcTVector2;

TTerrainContour::TTerrainContour(TTerrain* AOwner) : TBoundedGrxItem(AOwner) { SetLimitsInvalidated(true); }

TTerrain* TTerrainContour::Terrain() const { return static_cast<TTerrain*>(Owner); }

void TTerrainContour::InvalidateTerrainStreams() const
{
    if (TTerrain* t = Terrain())
        t->InvalidateStreams();
}

// The returned reference holds only until PointList next changes its storage. An index equal to
// Count is accepted and appends.
TTerrainContourPoint& TTerrainContour::NewPoint(int32_t AIndex, double X, double Y)
{
    TTerrainContourPoint p;
    p.X = X;
    p.Y = Y;
    if (AIndex < 0) {
        PointList.push_back(p);
        return PointList.back();
    }
    if (AIndex > Count())
        throw std::out_of_range("TTerrainContour.NewPoint: Index outside range");
    return *PointList.insert(PointList.begin() + AIndex, p);
}

// Vertices already in the target stay in front of the copied ones, so a true copy needs an empty
// target. Limits, normals and control points are not taken over.
void TTerrainContour::CopyFrom(const TTerrainContour& AContour)
{
    Major = AContour.Major;
    Z = AContour.Z;
    Color = AContour.Color;
    Index = AContour.Index;
    PointList.reserve(PointList.size() + AContour.PointList.size());
    for (const TTerrainContourPoint& p : AContour.PointList)
        NewPoint(-1, p.X, p.Y);
    InvalidateTerrainStreams();
}

void TTerrainContour::Translate(double OffsetX, double OffsetY, double OffsetZ)
{
    // An empty box stays empty.
    if (GetminX() <= GetmaxX() && GetminY() <= GetmaxY()) {
        SetminX(GetminX() + OffsetX);
        SetmaxX(GetmaxX() + OffsetX);
        SetminY(GetminY() + OffsetY);
        SetmaxY(GetmaxY() + OffsetY);
    }
    // Normal holds directions and stays right under a shift, whereas Control1 and Control2 hold
    // plan positions and need CalculateControlPoints again.
    for (TTerrainContourPoint& p : PointList) {
        p.X += OffsetX;
        p.Y += OffsetY;
    }
    Z += OffsetZ;
    InvalidateTerrainStreams();
}

void TTerrainContour::ReCalcLimits()
{
    for (const TTerrainContourPoint& p : PointList) {
        SetminX(std::min(GetminX(), p.X));
        SetminY(std::min(GetminY(), p.Y));
        SetmaxX(std::max(GetmaxX(), p.X));
        SetmaxY(std::max(GetmaxY(), p.Y));
    }
    // The flag is cleared for an empty list too. Since the box only widens, it does not shrink
    // after vertices move inwards unless it was reset before.
    SetLimitsInvalidated(false);
}

void TTerrainContour::CalculateNormals(double SplineFactor)
{
    const int32_t n = Count();
    Normal.resize(static_cast<size_t>(n), vcTVector2{});
    for (int32_t i = 1; i < n - 1; ++i) {
        const TTerrainContourPoint& p0 = PointList[static_cast<size_t>(i - 1)];
        const TTerrainContourPoint& p1 = PointList[static_cast<size_t>(i)];
        const TTerrainContourPoint& p2 = PointList[static_cast<size_t>(i + 1)];
        const double a = polyra::VectorAngleXY(p1.X - p0.X, p1.Y - p0.Y);
        const double b = polyra::VectorAngleXY(p1.X - p2.X, p1.Y - p2.Y);
        // The mean angle alone is ambiguous by half a turn; adding pi makes the tangent (ny, -nx)
        // point along the direction of travel. Going right along X the angles are 0 and pi, giving
        // the normal (0, 1) and tangent (1, 0); going left they are pi and 0, e becomes 3 pi / 2
        // and the tangent is (-1, 0).
        double e = (a + b) / 2;
        if (a > b)
            e += std::numbers::pi;
        Normal[static_cast<size_t>(i)].X = SplineFactor * std::cos(e);
        Normal[static_cast<size_t>(i)].Y = SplineFactor * std::sin(e);
    }
}

void TTerrainContour::CalculateControlPoints()
{
    const int32_t n = Count();
    const size_t un = static_cast<size_t>(n);
    Control1.resize(un, vcTVector2{});
    Control2.resize(un, vcTVector2{});
    // Entries a vertex without a computed normal reads count as zero.
    if (Normal.size() < un)
        Normal.resize(un, vcTVector2{});
    for (int32_t i = 0; i + 1 < n; ++i) {
        const size_t a = static_cast<size_t>(i), b = a + 1;
        const TTerrainContourPoint& p = PointList[a];
        const TTerrainContourPoint& q = PointList[b];
        // Handles scale with half the segment length. From (1, 0) to (3, 0) with normals (0, 0.5)
        // at both ends h is 1, so the control points are (1.5, 0) and (2.5, 0). Both pieces
        // meeting at an inner vertex use its one normal, which gives them a common tangent there.
        const double h = std::hypot(q.X - p.X, q.Y - p.Y) / 2;
        const vcTVector2 mid{{{(p.X + q.X) / 2, (p.Y + q.Y) / 2}}};
        if (i == 0)
            Control1[a] = mid;
        else
            Control1[a] = vcTVector2{{{p.X + h * Normal[a].Y, p.Y - h * Normal[a].X}}};
        // The end vertices have no computed normal, hence the midpoints. With just two vertices
        // both control points are the midpoint and the piece is straight.
        if (i == n - 2)
            Control2[a] = mid;
        else
            Control2[a] = vcTVector2{{{q.X - h * Normal[b].Y, q.Y + h * Normal[b].X}}};
    }
}

vcTVector2 TTerrainContour::EvaluateBezier4(double X1, double Y1, double X2, double Y2, double X3, double Y3,
                                            double X4, double Y4, double U)
{
    auto f = [U](double p1, double p2, double p3, double p4) {
        // The Bernstein form gathered by powers of U: it gives p1 at U = 0 and p4 at U = 1. For 0,
        // 0, 4, 4 at U = 0.5 it gives 2.
        return ((3 * (p2 - p3) - p1 + p4) * U + (3 * (p1 + p3) - 6 * p2)) * U * U + 3 * (p2 - p1) * U + p1;
    };
    return vcTVector2{{{f(X1, X2, X3, X4), f(Y1, Y2, Y3, Y4)}}};
}

double TTerrainContour::IterativeSolver(double X1, double Y1, double X2, double Y2, double X3, double Y3,
                                        double X4, double Y4, double ReqLength)
{
    // a is the parameter span centred on 0.5 and b the last step, halved each round, so a stays
    // between 0 and 1. The search takes the chord to grow with the span. With points at X 0, 4, 8,
    // 12 and a length of 9 the first chord is 6, a rises to 0.75, the chord is 9 and the result is
    // 0.125. An unreachable length ends near 0 once b is small enough.
    double a = 0.5, b = 0.5;
    for (;;) {
        const vcTVector2 pa = EvaluateBezier4(X1, Y1, X2, Y2, X3, Y3, X4, Y4, 0.5 - a / 2);
        const vcTVector2 pb = EvaluateBezier4(X1, Y1, X2, Y2, X3, Y3, X4, Y4, 0.5 + a / 2);
        const double c = std::hypot(pa.X - pb.X, pa.Y - pb.Y);
        if (b < 0.0001 || std::fabs(c - ReqLength) <= 0.5)
            break;
        b /= 2;
        if (ReqLength > c)
            a += b;
        else
            a -= b;
    }
    return 0.5 - a / 2;
}

std::string TTerrainContour::ObjectName(bool Plural, const TFloatData&) const
{
    if (Plural)
        return TranslateText("Ισοϋψείς");
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, Z, std::chars_format::fixed, 3);
    // to_chars ignores the locale and writes no terminator, so the text is bounded by r.ptr; a Z
    // of 120.5 reads 120.500.
    return TranslateTextFmt("Ισοϋψής", {std::string(buf, r.ptr)});
}

void TTerrainElevationBoundary::CopyFrom(const TTerrainElevationBoundary& Boundary)
{
    Z = Boundary.Z;
    VertexCount = Boundary.VertexCount;
    Vertices = Boundary.Vertices;
}

// Replaces the former vertices and keeps VertexCount equal to the size of Vertices. VerticesT is
// left as it was.
void TTerrainElevationBoundary::CopyFrom(const TTerrainContour& Contour)
{
    Z = Contour.Z;
    VertexCount = Contour.Count();
    Vertices.resize(static_cast<size_t>(VertexCount));
    for (int32_t i = 0; i < VertexCount; ++i)
        Vertices[static_cast<size_t>(i)] = polyra::vcTVector2{{{Contour.PointList[static_cast<size_t>(i)].X,
                                                                Contour.PointList[static_cast<size_t>(i)].Y}}};
}

}  // namespace vialtro

namespace vialtro {

// The list holds pointers, so the reference survives later additions and ends only when the
// contour itself is removed.
TTerrainContour& TTerrain::NewContour()
{
    ContourList.push_back(std::make_unique<TTerrainContour>(this));
    InvalidateStreams();
    return *ContourList.back();
}

// Replaces any earlier snapshot. The copies name this terrain as owner but stay out of
// ContourList.
void TTerrain::StoreContours()
{
    StoredContourList.clear();
    StoredContourList.reserve(ContourList.size());
    for (const auto& c : ContourList) {
        auto copy = std::make_unique<TTerrainContour>(this);
        copy->CopyFrom(*c);
        StoredContourList.push_back(std::move(copy));
    }
}

// Uses up the snapshot: a second call without a new StoreContours leaves the terrain with no
// contours. The contours are new objects, so pointers to the former ones must not be kept.
void TTerrain::RestoreContours()
{
    ContourList.clear();
    for (const auto& kept : StoredContourList)
        NewContour().CopyFrom(*kept);
    StoredContourList.clear();
}

}  // namespace vialtro
