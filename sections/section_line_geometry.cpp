#include "sections/section_line_geometry.h"

#include "core/real_point.h"

namespace vialtro {

namespace {

double Sgn(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }
bool Flat(double s) { return std::fabs(s) <= SectionTolerance; }
bool Vertical(double s) { return std::fabs(s) >= VerticalSlope; }

}  // namespace

int SlopePercent(double x1, double y1, double x2, double y2, double& s)
{
    if (std::fabs(x2 - x1) <= SectionTolerance) {
        s = y1 <= y2 ? VerticalSlope : -VerticalSlope;
        return 0;
    }
    s = (y2 - y1) / (x2 - x1) * 100;
    return Flat(s) ? 2 : 1;
}

double SignedSlopePercent(double x1, double y1, double x2, double y2)
{
    double s = 0;
    SlopePercent(x1, y1, x2, y2, s);
    return y2 <= y1 ? std::fabs(s) : -std::fabs(s);
}

void PointBySlopeAndHeight(double x, double y, double s, double h, double sign, double& X, double& Y)
{
    if (Flat(s)) {
        X = x + sign * std::fabs(h);
        Y = y;
    } else if (Vertical(s)) {
        X = x;
        Y = y + h;
    } else {
        Y = y + h;
        X = x + sign * std::fabs(h) / (std::fabs(s) / 100);
    }
}

void PointBySlopeSide(double x, double y, double s, double h, int side, int flag, double& X, double& Y)
{
    const double height = flag != 0 ? -h : (s >= 0 ? h : -h);
    PointBySlopeAndHeight(x, y, std::fabs(s), height, SideSign(side), X, Y);
}

void PointBySlopeAndWidth(double x, double y, double s, double w, double sign, double& X, double& Y)
{
    if (Flat(s)) {
        X = x + sign * w;
        Y = y;
    } else if (Vertical(s)) {
        X = x;
        Y = y + Sgn(s) * std::fabs(w);
    } else {
        X = x + sign * w;
        Y = y - s / 100 * std::fabs(w);
    }
}

void PointBySlopeAndLengthSide(double x, double y, double s, double L, double sign, double& X, double& Y)
{
    if (Flat(s)) {
        X = x + sign * L;
        Y = y;
    } else if (Vertical(s)) {
        X = x;
        Y = y - Sgn(s) * L;
    } else {
        X = x + sign * L / std::sqrt((s / 100) * (s / 100) + 1);
        Y = y - s / 100 * std::fabs(X - x);
    }
}

void PointBySlopeAndRun(double x, double y, double s, double r, double& X, double& Y)
{
    if (Flat(s)) {
        X = x + r;
        Y = y;
    } else if (Vertical(s)) {
        X = x;
        Y = y + Sgn(s) * std::fabs(r);
    } else {
        X = x + r;
        Y = y + s / 100 * r;
    }
}

void PointBySlopeAndRise(double x, double y, double s, double h, double& X, double& Y)
{
    if (Flat(s)) {
        Y = y;
        X = x + (s > 0 ? 1 : -1) * std::fabs(h);
    } else if (Vertical(s)) {
        X = x;
        Y = y + h;
    } else {
        Y = y + h;
        X = x + h / (s / 100);
    }
}

void PointBySlopeAndLength(double x, double y, double s, double L, double& X, double& Y)
{
    if (Flat(s)) {
        X = x + L;
        Y = y;
    } else if (Vertical(s)) {
        X = x;
        Y = y + Sgn(s) * L;
    } else {
        X = x + L / std::sqrt((s / 100) * (s / 100) + 1);
        Y = y + s / 100 * std::fabs(X - x);
    }
}

void IntersectSegments(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2, double by2,
                       double& X, double& Y, bool& found, int& codeA, int& codeB)
{
    X = Y = Undefined;
    found = false;
    codeA = codeB = 3;
    if (SamePoint(ax1, ay1, ax2, ay2) || SamePoint(bx1, by1, bx2, by2))
        return;
    int code = 0;
    int bits = 0;
    if (PointOnSegment(ax1, ay1, ax2, ay2, bx1, by1, code, SectionTolerance))
        bits |= 1;
    if (PointOnSegment(ax1, ay1, ax2, ay2, bx2, by2, code, SectionTolerance))
        bits |= 2;
    if (PointOnSegment(bx1, by1, bx2, by2, ax1, ay1, code, SectionTolerance))
        bits |= 4;
    if (PointOnSegment(bx1, by1, bx2, by2, ax2, ay2, code, SectionTolerance))
        bits |= 8;
    double px = Undefined, py = Undefined;
    if (bits & 4) {
        px = ax1;
        py = ay1;
    } else if (bits == 1 || bits == 9) {
        px = bx1;
        py = by1;
    } else if (bits == 2 || bits == 10) {
        px = bx2;
        py = by2;
    } else if (bits == 3 || bits == 11) {
        const bool first = DistanceXY(ax1, ay1, bx1, by1) < DistanceXY(ax1, ay1, bx2, by2);
        px = first ? bx1 : bx2;
        py = first ? by1 : by2;
    } else if (bits == 8) {
        px = ax2;
        py = ay2;
    } else {
        const double d = (by2 - by1) * (ax2 - ax1) - (bx2 - bx1) * (ay2 - ay1);
        if (std::fabs(d) <= SectionTolerance)
            return;
        const double ua = ((bx2 - bx1) * (ay1 - by1) - (by2 - by1) * (ax1 - bx1)) / d;
        const double ub = ((ax2 - ax1) * (ay1 - by1) - (ay2 - ay1) * (ax1 - bx1)) / d;
        if (!(ua >= 0 && ua <= 1 && ub >= 0 && ub <= 1))
            return;
        px = ax1 + ua * (ax2 - ax1);
        py = ay1 + ua * (ay2 - ay1);
    }
    X = px;
    Y = py;
    found = PointOnSegment(ax1, ay1, ax2, ay2, px, py, codeA, SectionTolerance) &&
            PointOnSegment(bx1, by1, bx2, by2, px, py, codeB, SectionTolerance);
}

void ExtendSegment(double x1, double y1, double x2, double y2, double d, double& X, double& Y)
{
    const double l = DistanceXY(x1, y1, x2, y2);
    if (SamePoint(x1, y1, x2, y2) || !(l > 0)) {
        X = x2;
        Y = y2;
        return;
    }
    X = x2 + (x2 - x1) / l * d;
    Y = y2 + (y2 - y1) / l * d;
}

namespace {

// The coefficients of the line's quadratic at the circle and its
// discriminant.
double Discriminant(double x1, double y1, double x2, double y2, double cx, double cy, double r, double& a, double& b)
{
    const double dx = x2 - x1, dy = y2 - y1;
    a = dx * dx + dy * dy;
    b = 2 * (dx * (x1 - cx) + dy * (y1 - cy));
    const double c = cx * cx + cy * cy + x1 * x1 + y1 * y1 - 2 * (cx * x1 + cy * y1) - r * r;
    return b * b - 4 * a * c;
}

}  // namespace

bool LineCircleParameters(double x1, double y1, double x2, double y2, double cx, double cy, double r, double& u1,
                          double& u2)
{
    double a = 0, b = 0;
    const double disc = Discriminant(x1, y1, x2, y2, cx, cy, r, a, b);
    if (!(disc >= 0) || a == 0)
        return false;
    u1 = (-b + std::sqrt(disc)) / (2 * a);
    u2 = (-b - std::sqrt(disc)) / (2 * a);
    return true;
}

void IntersectSegmentCircle(double x1, double y1, double x2, double y2, double cx, double cy, double r, double& X1,
                            double& Y1, double& X2, double& Y2, int& count, int& code1, int& code2)
{
    X1 = Y1 = X2 = Y2 = Undefined;
    count = 0;
    code1 = code2 = 3;
    double a = 0, b = 0;
    const double disc = Discriminant(x1, y1, x2, y2, cx, cy, r, a, b);
    // A segment of no length meets no circle.
    if (!(disc >= 0) || a == 0)
        return;
    const auto put = [&](double u) {
        if (!(u >= 0 && u <= 1))
            return;
        const double x = x1 + u * (x2 - x1), y = y1 + u * (y2 - y1);
        if (count == 0) {
            X1 = x;
            Y1 = y;
        } else {
            X2 = x;
            Y2 = y;
        }
        ++count;
    };
    if (disc == 0) {
        put(-b / (2 * a));
    } else {
        put((-b + std::sqrt(disc)) / (2 * a));
        put((-b - std::sqrt(disc)) / (2 * a));
    }
    if (count == 2 && !PointOnSegment(x1, y1, x2, y2, X2, Y2, code2, SectionTolerance)) {
        X2 = Y2 = Undefined;
        code2 = 3;
        --count;
    }
    if (count >= 1 && !PointOnSegment(x1, y1, x2, y2, X1, Y1, code1, SectionTolerance)) {
        X1 = X2;
        Y1 = Y2;
        code1 = code2;
        X2 = Y2 = Undefined;
        code2 = 3;
        --count;
    }
    if (count == 2 && SamePoint(X1, Y1, X2, Y2)) {
        X2 = Y2 = Undefined;
        code2 = 3;
        count = 1;
    }
}

}  // namespace vialtro
