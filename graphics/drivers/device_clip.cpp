#include "graphics/drivers/device_clip.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// The Liang–Barsky interval [T0, T1] of the segment inside the rectangle
// and the pairs (0 left, 1 right, 2 top, 3 bottom) that set its ends, −1
// for an end left as it is; false when the segment misses the rectangle.
bool LiangBarsky(const double (&Edge)[4], double X1, double Y1, double X2, double Y2, double& T0, double& T1,
                 int& E0, int& E1)
{
    const double dx = X2 - X1, dy = Y2 - Y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {X1 - Edge[0], Edge[1] - X1, Y1 - Edge[2], Edge[3] - Y1};
    T0 = 0;
    T1 = 1;
    E0 = E1 = -1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            if (r > T1)
                return false;
            if (r > T0) {
                T0 = r;
                E0 = i;
            }
        } else {
            if (r < T0)
                return false;
            if (r < T1) {
                T1 = r;
                E1 = i;
            }
        }
    }
    return std::isfinite(T0) && std::isfinite(T1);
}

}  // namespace

bool SegmentMeetsRect(double Left, double Top, double Right, double Bottom, double X1, double Y1, double X2,
                      double Y2)
{
    const double edge[4] = {Left, Right, Top, Bottom};
    double t0, t1;
    int e0, e1;
    return LiangBarsky(edge, X1, Y1, X2, Y2, t0, t1, e0, e1);
}

bool ClipRealLine(double Left, double Top, double Right, double Bottom, double& X1, double& Y1, double& X2,
                  double& Y2)
{
    const double edge[4] = {Left, Right, Top, Bottom};
    const double dx = X2 - X1, dy = Y2 - Y1;
    double t0, t1;
    int e0, e1;
    if (!LiangBarsky(edge, X1, Y1, X2, Y2, t0, t1, e0, e1))
        return false;
    const double x1 = X1, y1 = Y1;
    if (t0 > 0) {
        X1 = x1 + t0 * dx;
        Y1 = y1 + t0 * dy;
    }
    if (t1 < 1) {
        X2 = x1 + t1 * dx;
        Y2 = y1 + t1 * dy;
    }
    return true;
}

bool ClipDeviceLine(const TDeviceRect& Clip, double& X1, double& Y1, double& X2, double& Y2)
{
    // The edge value of every pair: an end moved by a pair lies on its edge.
    const double edge[4] = {double(Clip.Left), double(Clip.Right), double(Clip.Top), double(Clip.Bottom)};
    const double dx = X2 - X1, dy = Y2 - Y1;
    double t0, t1;
    int e0, e1;
    if (!LiangBarsky(edge, X1, Y1, X2, Y2, t0, t1, e0, e1))
        return false;
    // Measured from the first end before it moved; the coordinate across the
    // edge is the edge itself, which it is anyway for ends of a usual size
    // and stays so for ends far beyond the page, where the sum would lose it.
    const double x1 = X1, y1 = Y1;
    auto move = [&](double t, int e, double& X, double& Y) {
        X = x1 + std::nearbyint(t * dx);
        Y = y1 + std::nearbyint(t * dy);
        if (e < 2)
            X = edge[e];
        else
            Y = edge[e];
        X = std::clamp(X, edge[0], edge[1]);
        Y = std::clamp(Y, edge[2], edge[3]);
    };
    if (e0 >= 0)
        move(t0, e0, X1, Y1);
    if (e1 >= 0)
        move(t1, e1, X2, Y2);
    return true;
}

bool ClipInside(const TDeviceRect& Clip, int32_t Edge, const TDevicePoint& P)
{
    switch (Edge) {
    case 0: return P.X < Clip.Right;
    case 1: return P.Y >= Clip.Top;
    case 2: return P.X >= Clip.Left;
    default: return P.Y < Clip.Bottom;
    }
}

TDevicePoint ClipEdgeIntersection(const TDeviceRect& Clip, int32_t Edge, const TDevicePoint& S,
                                  const TDevicePoint& E)
{
    if (Edge == 0 || Edge == 2) {
        const double e = Edge == 0 ? Clip.Right : Clip.Left;
        return {e, S.Y + std::trunc((e - S.X) / (E.X - S.X) * (E.Y - S.Y))};
    }
    const double e = Edge == 1 ? Clip.Top : Clip.Bottom;
    return {S.X + std::trunc((e - S.Y) / (E.Y - S.Y) * (E.X - S.X)), e};
}

void ClipPolygon(const TDeviceRect& Clip, std::vector<TDevicePoint>& Vertices, std::vector<TDevicePoint>& Scratch)
{
    for (int32_t edge = 0; edge < 4 && !Vertices.empty(); ++edge) {
        Scratch.clear();
        const size_t n = Vertices.size();
        for (size_t i = 0; i < n; ++i) {
            const TDevicePoint& s = Vertices[i];
            const TDevicePoint& e = Vertices[(i + 1) % n];
            const bool sIn = ClipInside(Clip, edge, s), eIn = ClipInside(Clip, edge, e);
            if (sIn && !eIn) {
                Scratch.push_back(ClipEdgeIntersection(Clip, edge, s, e));
            } else if (!sIn && eIn) {
                Scratch.push_back(ClipEdgeIntersection(Clip, edge, s, e));
                Scratch.push_back(e);
            } else if (sIn && eIn) {
                Scratch.push_back(e);
            }
        }
        Vertices.swap(Scratch);
    }
}

}  // namespace vialtro
