/*
 * Draws the current polyline with a composite pattern: first an axis, solid or dashed, then shapes
 * placed along it. vcDrawCompositeLine copies the points into the shared Work lists with their
 * cumulative lengths, and the helpers read them from there. The dash walkers first collect points
 * and run starts, then emit them as line pairs; when they refuse a pattern, the axis is drawn
 * solid. Parts of the current drawing state are changed for the duration and set again at the end,
 * so code added in between must not return early.
 */
#include "engine/composite_line.h"

#include "engine/current_state.h"
#include "engine/immediate_2d.h"
#include "engine/raster_frame.h"
#include "engine/shape.h"
#include "engine/utils.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace polyra {

namespace {

// The engine-wide working lists, keeping their capacity: the polyline with
// its cumulative lengths, the dash points and the indices where runs start.
struct TCompositeWork {
    std::vector<double> PX, PY, L;
    std::vector<double> X, Y;
    // Indices into X and Y, read differently by the two walkers: in DashesContinuous each entry
    // but the last starts a dash, in DashesPerSegment the entries alternate between the start and
    // the end of a dash.
    std::vector<int32_t> Runs;
};
TCompositeWork Work;

int32_t PointCount() { return int32_t(Work.X.size()); }
void BeginRun() { Work.Runs.push_back(PointCount()); }
void AddPoint(double X, double Y)
{
    Work.X.push_back(X);
    Work.Y.push_back(Y);
}

// The point at distance D from P[I] towards P[I + 1]; false when that
// segment is no longer than 1e-10.
bool PointAlong(int32_t I, double D, double& X, double& Y)
{
    const double dx = Work.PX[size_t(I) + 1] - Work.PX[size_t(I)], dy = Work.PY[size_t(I) + 1] - Work.PY[size_t(I)];
    const double l = std::hypot(dx, dy);
    // So short a segment gives no usable direction; X and Y are then left as they were.
    if (l <= 1e-10)
        return false;
    X = Work.PX[size_t(I)] + dx * D / l;
    Y = Work.PY[size_t(I)] + dy * D / l;
    return true;
}

void DrawSolidAxis()
{
    vcBegin(vcpmLineStrip);
    for (size_t i = 0; i < Work.PX.size(); ++i)
        vcVertex2(Work.PX[i], Work.PY[i]);
    vcEnd();
}

// Line pairs between consecutive points of the points First .. Last.
void AddPairs(int32_t First, int32_t Last)
{
    for (int32_t j = First; j < Last; ++j) {
        vcVertex2(Work.X[size_t(j)], Work.Y[size_t(j)]);
        vcVertex2(Work.X[size_t(j) + 1], Work.Y[size_t(j) + 1]);
    }
}

// The pattern's segments that the walk may read.
int32_t UsableSegments(const vcTLinePattern& P) { return std::min<int32_t>(P.SegmentCount, int32_t(P.Segment.size())); }

// Whether every scaled segment length is a finite number.
bool FiniteSegments(const vcTLinePattern& P, int32_t Count, double Scale)
{
    for (int32_t j = 0; j < Count; ++j)
        if (!std::isfinite(P.Segment[size_t(j)] * Scale))
            return false;
    return std::isfinite(P.SegmentLength * Scale);
}

// Dashes that run on across the vertices. False when the pattern cannot be
// walked, and the axis should be drawn solid.
bool DashesContinuous(const vcTLinePattern& P, double Scale)
{
    const int32_t count = UsableSegments(P);
    const int32_t n = int32_t(Work.PX.size());
    const double length = Work.L[size_t(n) - 1];
    const double period = Scale * P.SegmentLength;
    // Estimates the work before walking, since a tiny period on a long line would take a vast
    // number of steps. Refusing here leaves the dash lists still empty. The test of count comes
    // first because the walk takes indices modulo count.
    if (count < 1 || !FiniteSegments(P, count, Scale) || !(period > 0) || !std::isfinite(length) ||
        length / period * count > double(vcMaxCompositeSteps))
        return false;
    double total = 0;
    int32_t e = 0, i = 1;
    double sx = Work.PX[0], sy = Work.PY[0];
    int64_t steps = 0;
    // total is the length walked so far and e the next pattern entry. Each turn uses one entry as
    // a dash and the next as a gap, so with an odd count the entries change roles from one round
    // to the next.
    while (Work.L[size_t(n) - 1] > total && ++steps <= 2 * vcMaxCompositeSteps) {
        BeginRun();
        double f = P.Segment[size_t(e)] * Scale;
        e = (e + 1) % count;
        AddPoint(sx, sy);
        // A dash that passes vertices takes them in as points and so bends with the line. The
        // DBL_MAX at L[n] stops the search when the dash outruns the last vertex.
        while (Work.L[size_t(i)] < total + f) {
            AddPoint(Work.PX[size_t(i)], Work.PY[size_t(i)]);
            ++i;
        }
        if (total + f > Work.L[size_t(n) - 1])
            f = Work.L[size_t(n) - 1] - total;
        const double h = total + f - Work.L[size_t(i) - 1];
        double x, y;
        // The length test leaves out a sliver when the dash ends on a vertex, and i < n keeps
        // PointAlong from reading beyond the last point.
        if (h > 0.0001 && i < n && PointAlong(i - 1, h, x, y))
            AddPoint(x, y);
        total += f;
        const double g = P.Segment[size_t(e)] * Scale;
        e = (e + 1) % count;
        while (total + g > Work.L[size_t(i)])
            ++i;
        // On a line of length 10 with segments 4 and 2 at scale 1, the dashes cover 0 to 4 and 6
        // to 10; the next gap passes the end and the walk stops here.
        if (i >= n)
            break;
        total += g;
        PointAlong(i - 1, total - Work.L[size_t(i) - 1], sx, sy);
    }
    // A closing entry, so that each run ends just before the start of the next. A run of one point
    // draws nothing.
    BeginRun();
    vcBegin(vcpmLines);
    for (size_t r = 0; r + 1 < Work.Runs.size(); ++r)
        AddPairs(Work.Runs[r], Work.Runs[r + 1] - 1);
    vcEnd();
    return true;
}

// Dashes that start afresh on every segment. False when the pattern cannot
// be walked.
bool DashesPerSegment(const vcTLinePattern& P, double Scale)
{
    const int32_t count = UsableSegments(P);
    // Segments are used as dash and gap pairs, so the last one of an odd count is left out.
    const int32_t pairs = count / 2;
    const int32_t n = int32_t(Work.PX.size());
    double cycle = 0;
    for (int32_t j = 0; j < 2 * pairs && j < count; ++j)
        cycle += P.Segment[size_t(j)];
    cycle *= Scale;
    const double repeat = Scale * P.SegmentLength;
    const double length = Work.L[size_t(n) - 1];
    if (pairs < 1 || !FiniteSegments(P, count, Scale) || !(cycle > 0) || !std::isfinite(length) ||
        (length + n * std::fabs(repeat)) / cycle * count > double(vcMaxCompositeSteps))
        return false;
    BeginRun();
    AddPoint(Work.PX[0], Work.PY[0]);
    int64_t steps = 0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const double dx = Work.PX[size_t(i) + 1] - Work.PX[size_t(i)];
        const double dy = Work.PY[size_t(i) + 1] - Work.PY[size_t(i)];
        const double d = std::hypot(dx, dy);
        // f is the length still left on this segment and s the fraction of it covered. h shortens
        // only the first dash, by half of the first entry.
        double f = d, s = 0, h = P.Segment[0] / 2;
        int32_t g = 0;
        // Stops once no more than one repeat is left, and the rest becomes dash. A segment of
        // length 20 with entries 4 and 2 and a repeat of 6 gets dashes 0-2, 4-8, 10-14 and 16-20.
        while (f > repeat && ++steps <= 2 * vcMaxCompositeSteps) {
            for (int32_t j = 2 * g; j <= 2 * g + 1; ++j) {
                const double step = Scale * (P.Segment[size_t(j)] - h);
                s += step / d;
                f -= step;
                h = 0;
                // On a segment of almost no length both entries of the pair are skipped, so the
                // alternation of starts and ends in Runs holds.
                if (d > 1e-10) {
                    BeginRun();
                    AddPoint(Work.PX[size_t(i)] + s * dx, Work.PY[size_t(i)] + s * dy);
                }
            }
            g = (g + 1) % pairs;
        }
        // The vertex joins the open dash without starting a run, so the dash carries on round the
        // corner into the next segment.
        AddPoint(Work.PX[size_t(i) + 1], Work.PY[size_t(i) + 1]);
    }
    vcBegin(vcpmLines);
    const size_t runs = Work.Runs.size();
    // Even entries start a dash and the following odd entry ends it; the last dash has no end
    // entry and runs to the final point.
    for (size_t r = 0; r < runs; r += 2)
        AddPairs(Work.Runs[r], r + 1 < runs ? Work.Runs[r + 1] : PointCount() - 1);
    vcEnd();
    return true;
}

void PlaceShapes(const vcTLinePattern& P, double Scale)
{
    // The shape lists may differ in length, so only indices present in all of them are used.
    const int32_t count = std::min<int32_t>(
        P.Count, int32_t(std::min({P.Shape.size(), P.X.size(), P.Y.size(), P.Angle.size(), P.Scale.size()})));
    if (count < 1)
        return;
    const double firstStep = P.Step.empty() ? 0 : P.Step[0];
    // A first step of 0 falls back to the pattern length. If the advance is still not positive,
    // the shapes are placed once and not repeated.
    const double advance = Scale * (firstStep != 0 ? firstStep : P.SegmentLength);
    const bool repeats = advance > 0;
    const int32_t n = int32_t(Work.PX.size());
    if (repeats) {
        double reach = 0;
        for (int32_t k = 0; k < count; ++k)
            reach = std::max(reach, std::fabs(Scale * P.X[size_t(k)]));
        const double length = Work.L[size_t(n) - 1];
        // Too many placements means no shapes at all; there is no simpler form to fall back on, as
        // there is for the axis.
        if (!std::isfinite(length + reach) || (length + reach) / advance * count > double(vcMaxCompositeSteps))
            return;
    }
    const double side = vcCurrentState.LinePatternInvert ? -1 : 1;
    int32_t k = 0;
    double distance = 0;
    bool done = false;
    int64_t placed = 0;
    for (int32_t i = 0; i + 1 < n && !done; ++i) {
        const double ax = Work.PX[size_t(i)], ay = Work.PY[size_t(i)];
        const double bx = Work.PX[size_t(i) + 1], by = Work.PY[size_t(i) + 1];
        const double m = vcDirectionAngle(ax, ay, bx, by);
        const double l = std::hypot(bx - ax, by - ay);
        const double c = std::cos(m), s = std::sin(m);
        // v is the place of shape k measured from the start of this segment; k and distance carry
        // over between segments. With one shape at X = 2, an advance of 5 and two segments of
        // length 6, it lands at 2 on the first and at 1 and 6 on the second, which is 2, 7 and 12
        // along the line.
        double v = Scale * P.X[size_t(k)] + distance;
        while (v <= l && ++placed <= 2 * vcMaxCompositeSteps) {
            const double across = side * Scale * P.Y[size_t(k)];
            // An empty slot draws nothing but still takes its turn in the sequence.
            if (P.Shape[size_t(k)])
                vcDrawShape(*P.Shape[size_t(k)], ax + v * c - across * s, ay + v * s + across * c,
                            m + P.Angle[size_t(k)], vcCurrentState.LinePatternScale * P.Scale[size_t(k)]);
            k = (k + 1) % count;
            if (k == 0) {
                if (!repeats) {
                    done = true;
                    break;
                }
                distance += advance;
            }
            v = Scale * P.X[size_t(k)] + distance;
        }
        // Makes the running offset relative to the start of the next segment.
        distance -= l;
    }
}

}  // namespace

void vcDrawCompositeLine(int32_t Kind)
{
    (void)Kind;
    vcTImmediateBuffers& b = vcImmediateBuffers;
    b.Kind = 0;
    const int32_t n = std::min<int32_t>(b.PolylineCount, int32_t(std::min(b.PolylineX.size(), b.PolylineY.size())));
    if (n < 1)
        return;
    // Working on a copy keeps the points steady while the axis and shapes are drawn.
    Work.PX.assign(b.PolylineX.begin(), b.PolylineX.begin() + n);
    Work.PY.assign(b.PolylineY.begin(), b.PolylineY.begin() + n);
    Work.L.assign(size_t(n) + 1, 0.0);
    for (int32_t k = 1; k < n; ++k)
        Work.L[size_t(k)] = Work.L[size_t(k) - 1] +
                            std::hypot(Work.PX[size_t(k)] - Work.PX[size_t(k) - 1], Work.PY[size_t(k)] - Work.PY[size_t(k) - 1]);
    // L[n - 1] is the whole length; this extra entry is a sentinel that ends the searches in
    // DashesContinuous.
    Work.L[size_t(n)] = DBL_MAX;
    Work.X.clear();
    Work.Y.clear();
    Work.Runs.clear();

    vcTLinePattern& pattern = vcCurrentState.LinePattern;
    const int32_t pointSize = vcRasterFrame.PointHalfSize;
    vcTPolygonPattern* hatch = vcCurrentState.PolygonPattern;
    vcRasterFrame.PointHalfSize = 8;
    pattern.Composite = false;
    vcCurrentState.PolygonPattern = nullptr;

    const double scale = vcCurrentState.LinePatternScale;
    // Any other Axis value, or dashes on a single point, draws no axis, but shapes may still
    // follow.
    if (pattern.Axis == 1) {
        DrawSolidAxis();
    } else if (pattern.Axis == 2 && n >= 2) {
        bool drawn = vcCurrentState.LineStyle == 0 ? DashesContinuous(pattern, scale) : DashesPerSegment(pattern, scale);
        if (!drawn)
            DrawSolidAxis();
    }
    if (pattern.Count > 0)
        PlaceShapes(pattern, scale);

    vcRasterFrame.PointHalfSize = pointSize;
    // Set to true whatever it was on entry, unlike the two values around it, which get back what
    // was saved.
    pattern.Composite = true;
    vcCurrentState.PolygonPattern = hatch;
}

}  // namespace polyra
