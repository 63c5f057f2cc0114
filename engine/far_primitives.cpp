#include "engine/far_primitives.h"

#include "engine/immediate_2d.h"
#include "engine/polygon_clip_2d.h"
#include "engine/transforms_2d.h"
#include "engine/vectors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace polyra {

namespace {

// The guard square in fixed point (28.4): some 4 million pixels each way,
// far beyond any surface and within the reach of the line rasteriser's
// arithmetic.
constexpr double Guard = 67108864.0;

bool Inside(const vcTVector2& P)
{
    return std::isfinite(P.X) && std::isfinite(P.Y) && std::fabs(P.X) <= Guard && std::fabs(P.Y) <= Guard;
}

vcTVector2i Fixed(const vcTVector2& P) { return {{{int32_t(std::trunc(P.X)), int32_t(std::trunc(P.Y))}}}; }

bool ClipFromNearEnd(vcTVector2& A, vcTVector2& B);

// The segment clipped to the guard square (Liang-Barsky); false when none
// of it is inside or an end is not finite. The crossings are measured from
// the end nearer the surface: from a far end they would cancel to nothing.
bool ClipSegment(vcTVector2& A, vcTVector2& B)
{
    if (!std::isfinite(A.X) || !std::isfinite(A.Y) || !std::isfinite(B.X) || !std::isfinite(B.Y))
        return false;
    if (std::max(std::fabs(A.X), std::fabs(A.Y)) <= std::max(std::fabs(B.X), std::fabs(B.Y)))
        return ClipFromNearEnd(A, B);
    return ClipFromNearEnd(B, A);
}

bool ClipFromNearEnd(vcTVector2& A, vcTVector2& B)
{
    double t0 = 0, t1 = 1;
    const double dx = B.X - A.X, dy = B.Y - A.Y;
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return false;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {A.X + Guard, Guard - A.X, A.Y + Guard, Guard - A.Y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    const vcTVector2 a = A;
    if (t1 < 1)
        B = vcVector2(a.X + t1 * dx, a.Y + t1 * dy);
    if (t0 > 0)
        A = vcVector2(a.X + t0 * dx, a.Y + t0 * dy);
    // Rounding may leave an end a hair outside.
    A = vcVector2(std::clamp(A.X, -Guard, Guard), std::clamp(A.Y, -Guard, Guard));
    B = vcVector2(std::clamp(B.X, -Guard, Guard), std::clamp(B.Y, -Guard, Guard));
    return true;
}

}  // namespace

void vcSWClipFarPrimitive(int32_t& Kind, int32_t Count, const double* X, const double* Y, const float* XS,
                          const float* YS, const vcTTransformTableD& Table, int32_t Selector, bool Attributes,
                          std::vector<vcTVector2i>& Out)
{
    Out.clear();
    std::vector<vcTVector2> d(static_cast<size_t>(std::max(Count, 0)));
    const double(&r)[6][2] = Table.Row;
    for (int32_t i = 0; i < Count; ++i) {
        const double x = X ? X[i] : double(XS[i]), y = Y ? Y[i] : double(YS[i]);
        double ox = x * r[0][0], oy = y * r[4][0];
        if (Selector >= 1) {
            ox += r[2][0];
            oy += r[5][0];
        }
        if (Selector == 2) {
            ox += y * r[1][0];
            oy += x * r[3][0];
        }
        d[size_t(i)] = vcVector2(ox, oy);
    }
    if (Attributes)
        return;
    auto segment = [&](vcTVector2 a, vcTVector2 b) {
        if (ClipSegment(a, b)) {
            Out.push_back(Fixed(a));
            Out.push_back(Fixed(b));
        }
    };
    auto polygon = [&](size_t From, size_t N, bool Fan) {
        const std::vector<vcTVector2> in(d.begin() + std::ptrdiff_t(From), d.begin() + std::ptrdiff_t(From + N));
        const std::vector<vcTVector2> clipped = vcClipPolygonToRect(in, -Guard, -Guard, Guard, Guard);
        if (!Fan) {
            for (const vcTVector2& p : clipped)
                Out.push_back(Fixed(p));
            return;
        }
        for (size_t i = 1; i + 1 < clipped.size(); ++i) {
            Out.push_back(Fixed(clipped[0]));
            Out.push_back(Fixed(clipped[i]));
            Out.push_back(Fixed(clipped[i + 1]));
        }
    };
    const size_t n = d.size();
    switch (Kind) {
    case vcpmPoints:
        for (const vcTVector2& p : d)
            if (Inside(p))
                Out.push_back(Fixed(p));
        break;
    case vcpmLines:
        for (size_t i = 0; i + 1 < n; i += 2)
            segment(d[i], d[i + 1]);
        break;
    case vcpmLineStrip:
    case vcpmLineLoop:
        for (size_t i = 0; i + 1 < n; ++i)
            segment(d[i], d[i + 1]);
        if (Kind == vcpmLineLoop && n > 2)
            segment(d[n - 1], d[0]);
        Kind = vcpmLines;
        break;
    case vcpmTriangles:
    case vcpmQuads: {
        const size_t k = Kind == vcpmTriangles ? 3 : 4;
        for (size_t i = 0; i + k <= n; i += k)
            polygon(i, k, true);
        Kind = vcpmTriangles;
        break;
    }
    case vcpmPolygonFilled: polygon(0, n, false); break;
    default: break;
    }
}

}  // namespace polyra
