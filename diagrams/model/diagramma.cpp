/*
 * Answers value and slope queries along a list of points, and edits, copies, inverts and stores
 * that list. A query first pulls the station onto a near end, then finds its segment, and Code
 * then picks the formula: ramp curves around a vertex, the road element's radius, or straight runs
 * with circular roundings. Each change to the points raises FModCount; the next segment search
 * sees the difference and rebuilds the station copy in FSearch, which the const queries share. A
 * new method that alters points must therefore call Changed() before the next query. Undefined is
 * the answer wherever no value can be given.
 */
#include "diagrams/model/diagramma.h"

#include "core/case_fold.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "geometry/circle_geometry.h"
#include "geometry/kor_element.h"
#include "geometry/line.h"
#include "geometry/segment_offset.h"
#include "road/record_reader.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <utility>

namespace vialtro {

namespace {

// The sign of the code plays no part: -3 takes the ramp formulas just as 3 does.
bool TransitionCode(int32_t code)
{
    const int32_t c = code < 0 ? -code : code;
    return c == 1 || c == 2 || c == 3 || c == 8;
}

// Compares with a margin of 1e-5 rather than exactly, so a stored marker that has picked up a
// small rounding error still counts as no value.
bool IsUndefined(double v) { return std::fabs(v - Undefined) <= 1e-5; }

}  // namespace

const TDiagrammaPoint* TDiagramma::iPoint(int32_t i) const
{
    // With 4 points, -1 becomes 3, the last point; -5 becomes -1 and ends as nullptr.
    if (i < 0)
        i += Count();
    return i >= 0 && i < Count() ? &FPoints[static_cast<size_t>(i)] : nullptr;
}

TDiagrammaPoint* TDiagramma::Point(int32_t i)
{
    // The count rises when the pointer is handed out, not when it is written through, so finish
    // the writes before the next query. The pointer dies as soon as an insertion moves the list.
    Changed();
    return const_cast<TDiagrammaPoint*>(std::as_const(*this).iPoint(i));
}

TDiagrammaPoint& TDiagramma::NewPoint(double x, double y, int32_t Idx)
{
    Changed();
    if (Idx < 0 || Idx > Count())
        Idx = Count();
    // R, pCode and the other fields keep their defaults; the caller sets them through the returned
    // reference, which is valid only until the list changes again.
    TDiagrammaPoint p;
    p.X = x;
    p.Y = y;
    return *FPoints.insert(FPoints.begin() + Idx, p);
}

TDiagrammaPoint& TDiagramma::NewPointXth(double xth, double y, int32_t Idx)
{
    return NewPoint(xth - StartKilometer(), y, Idx);
}

// The index argument is ignored, as the station alone decides the place. With stations 10, 20, 20,
// 30 a new 20 goes to index 3, behind both equal ones, so a step keeps the order in which its
// points were added.
TDiagrammaPoint& TDiagramma::AddPoint(int32_t, double x, double y, double r)
{
    Changed();
    // After every point whose station is smaller or equal within the key's
    // tolerance.
    // Points read in station order go to the end at once.
    size_t at = FPoints.size();
    if (!FPoints.empty() && FPoints.back().X > x + DiagrammaKeyTolerance) {
        at = 0;
        while (at < FPoints.size() && !(FPoints[at].X > x + DiagrammaKeyTolerance))
            ++at;
    }
    TDiagrammaPoint p;
    p.X = x;
    p.Y = y;
    p.R = r;
    return *FPoints.insert(FPoints.begin() + static_cast<std::ptrdiff_t>(at), p);
}

TDiagrammaPoint& TDiagramma::AddPointXth(int32_t Idx, double xth, double y, double r)
{
    return AddPoint(Idx, xth - StartKilometer(), y, r);
}

void TDiagramma::DeletePoint(int32_t i)
{
    // Unlike iPoint, a negative index is not counted from the end here: it is ignored, and the
    // search data stays valid because nothing changed.
    if (i >= 0 && i < Count()) {
        Changed();
        FPoints.erase(FPoints.begin() + i);
    }
}

void TDiagramma::ClearPoints()
{
    Changed();
    FPoints.clear();
}

double TDiagramma::StartKilometer() const { return Diagrammata ? Diagrammata->StartKilometer() : 0.0; }

// Segment search.

namespace {
// One lock serves all diagrams. It is taken only when the stations must be checked again, not on
// ordinary queries.
std::mutex CheckLock;
}  // namespace

void TDiagramma::CheckAscending() const
{
    const std::lock_guard<std::mutex> lock(CheckLock);
    // A thread that waited for the lock finds the work already done and leaves. The relaxed load
    // is enough here because the lock itself orders the accesses.
    if (FSearch.Checked.load(std::memory_order_relaxed) == FModCount)
        return;
    FSearch.Stations.resize(FPoints.size());
    FSearch.Ascending = true;
    for (size_t i = 0; i < FPoints.size(); ++i) {
        FSearch.Stations[i] = FPoints[i].X;
        // The comparison is exact, without the key's tolerance: 20 added behind 20.0004 counts as
        // equal for insertion but makes the list not ascending, and queries then scan. The negated
        // form also turns a NaN station into not ascending.
        if (!(i == 0 || FSearch.Stations[i - 1] <= FSearch.Stations[i]))
            FSearch.Ascending = false;
    }
    // The old guess belongs to the former points and is dropped. The release store of the count
    // must come last, since it is what tells other threads that Stations and Ascending are
    // complete.
    FSearch.Last.store(-1, std::memory_order_relaxed);
    FSearch.Checked.store(FModCount, std::memory_order_release);
}

// Needs no order among the points. A segment that runs backwards holds no station, and where
// several segments hold s the first one wins.
int32_t TDiagramma::SegmentByScan(double s) const
{
    for (int32_t i = 0; i + 1 < Count(); ++i)
        if (FPoints[static_cast<size_t>(i)].X <= s && s <= FPoints[static_cast<size_t>(i) + 1].X)
            return i;
    return -1;
}

// In line: every value asks for its segment.
inline int32_t TDiagramma::FindSegment(double s) const
{
    const int32_t n = Count();
    if (n < 2)
        return -1;
    // The acquire load pairs with the release store in CheckAscending, so a thread that sees the
    // current count also sees the finished stations.
    if (FSearch.Checked.load(std::memory_order_acquire) != FModCount)
        CheckAscending();
    if (!FSearch.Ascending)
        return SegmentByScan(s);
    const double* x = FSearch.Stations.data();
    // The segment of the last query answers when it is the first to hold
    // the station: its start lies below the station (or it is the first).
    const int32_t h = FSearch.Last.load(std::memory_order_relaxed);
    // With stations 0, 10, 20 and a kept guess of 1, a query at 10 is refused because segment 1
    // starts exactly there; the search then gives 0, the same answer as the scan.
    if (h >= 0 && h + 1 < n && s <= x[h + 1] && (x[h] < s || (h == 0 && x[0] <= s)))
        return h;
    // The first i with s <= x[i + 1] is the first segment that can hold s.
    const double* at = std::lower_bound(x + 1, x + n, s);
    if (at == x + n)
        return -1;
    // With stations 0, 10, 20 and s = 15 the search stops at 20, the second element after x[0],
    // which gives segment 1.
    const auto i = static_cast<int32_t>(at - (x + 1));
    // Reached for a station before the first point, and for NaN, for which the search stops at
    // once on segment 0.
    if (!(x[i] <= s))
        return -1;
    // Threads may overwrite each other's guess; as it is tested before use, the worst result is
    // one more search.
    FSearch.Last.store(i, std::memory_order_relaxed);
    return i;
}

int32_t TDiagramma::Segment(double s) const { return FindSegment(s); }

inline double TDiagramma::SnapToEnds(double s) const
{
    // Needs at least one point, which the callers check. With the last point at 100, a query at
    // 100.0003 becomes 100 instead of falling outside the diagram.
    const double first = FPoints.front().X, last = FPoints.back().X;
    if (std::fabs(s - first) <= DiagrammaKeyTolerance)
        return first;
    if (std::fabs(s - last) <= DiagrammaKeyTolerance)
        return last;
    return s;
}

// Roundings.

TDiagramma::TRounding TDiagramma::RoundingAt(int32_t v, int32_t a, int32_t b) const
{
    // Rounds vertex v between its neighbours a and b. For an end point the callers pass v itself
    // as the absent neighbour. Without a rounding both tangent stations stay at the vertex, which
    // GetArcPoints hands on as an arc of no length.
    const TDiagrammaPoint& V = FPoints[static_cast<size_t>(v)];
    const TDiagrammaPoint& A = FPoints[static_cast<size_t>(a)];
    const TDiagrammaPoint& B = FPoints[static_cast<size_t>(b)];
    TRounding r;
    r.T1x = r.T2x = V.X;
    if ((A.Y == V.Y && B.Y == V.Y) || V.R == 0)
        return r;
    // An end point's leg of no length gives no rounding.
    if ((A.X == V.X && A.Y == V.Y) || (B.X == V.X && B.Y == V.Y))
        return r;
    double cx, cy, t1x, t1y, t2x, t2y, a1, a2;
    bool clockwise;
    FilletXY(V.X, V.Y, V.R, A.X, A.Y, B.X, B.Y, cx, cy, t1x, t1y, t2x, t2y, a1, a2, clockwise);
    // A fillet that cannot be computed is treated as no rounding, so infinities and NaN do not
    // reach the values.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(t1x) || !std::isfinite(t2x))
        return r;
    r.Round = true;
    r.Cx = cx;
    r.Cy = cy;
    r.T1x = t1x;
    r.T2x = t2x;
    return r;
}

inline double TDiagramma::Straight(int32_t i, int32_t j, double s) const
{
    const TDiagrammaPoint& P = FPoints[static_cast<size_t>(i)];
    const TDiagrammaPoint& Q = FPoints[static_cast<size_t>(j)];
    const double dx = Q.X - P.X;
    // On a nearly vertical segment the division would blow up, so the earlier point's value
    // answers for the whole of it.
    if (std::fabs(dx) < 1e-5)
        return P.Y;
    // Measured back from the later point, so at s = Q.X the result is exactly Q.Y. From (0, 2) to
    // (10, 4), s = 5 gives 4 - 0.2 * 5 = 3.
    return Q.Y - (Q.Y - P.Y) / dx * (Q.X - s);
}

// A station beyond the circle's reach has no place on it: the straight
// line answers there.
double TDiagramma::OnRounding(const TRounding& r, int32_t v, double s, double straight) const
{
    const double R = FPoints[static_cast<size_t>(v)].R;
    const double d = R * R - (s - r.Cx) * (s - r.Cx);
    if (!(d >= 0))
        return straight;
    // A centre at or below the vertex means a crest, so the upper half of the circle is taken;
    // otherwise it is a sag and the lower half. On a crest with R = 10, Cy = -5 and s 6 away from
    // Cx, the value is -5 + 8 = 3.
    const double sign = r.Cy <= FPoints[static_cast<size_t>(v)].Y ? 1.0 : -1.0;
    return r.Cy + sign * std::sqrt(d);
}

double TDiagramma::RoundingSlope(const TRounding& r, int32_t v, double s, double straight) const
{
    const double R = FPoints[static_cast<size_t>(v)].R;
    const double d = R * R - (s - r.Cx) * (s - r.Cx);
    // Stricter than in OnRounding: at d = 0 the tangent is vertical and the last line would divide
    // by zero.
    if (!(d > 0))
        return straight;
    const double sign = r.Cy <= FPoints[static_cast<size_t>(v)].Y ? 1.0 : -1.0;
    // The derivative of the circle formula in OnRounding. On a crest with R = 10 and s 6 past the
    // centre it is -6 / 8 = -0.75.
    return -sign * (s - r.Cx) / std::sqrt(d);
}

double TDiagramma::ArcValue(int32_t i, double s) const
{
    // Without radii at its ends a segment is straight.
    if (FPoints[static_cast<size_t>(i)].R == 0 && FPoints[static_cast<size_t>(i) + 1].R == 0)
        return Straight(i, i + 1, s);
    const int32_t n = Count();
    // The rounding at the segment's start answers up to its second tangent point, the one at the
    // end from its first tangent point on, and the straight line in between. Should the two
    // overlap, the start's rounding wins because it is asked first.
    const TRounding first = RoundingAt(i, i > 0 ? i - 1 : i, i + 1);
    if (first.Round && s < first.T2x)
        return OnRounding(first, i, s, Straight(i, i + 1, s));
    const TRounding second = RoundingAt(i + 1, i, i + 2 < n ? i + 2 : i + 1);
    if (!second.Round || s <= second.T1x)
        return Straight(i, i + 1, s);
    return OnRounding(second, i + 1, s, Straight(i, i + 1, s));
}

double TDiagramma::ArcSlope(int32_t i, double s) const
{
    const int32_t n = Count();
    const TDiagrammaPoint& P = FPoints[static_cast<size_t>(i)];
    const TDiagrammaPoint& Q = FPoints[static_cast<size_t>(i) + 1];
    // A segment of no length has no slope.
    const double straight = std::fabs(Q.X - P.X) >= 1e-5 ? (Q.Y - P.Y) / (Q.X - P.X) : Undefined;
    // The same order and limits as in ArcValue; keep the two in step, or the slope will belong to
    // another piece of the line than the value.
    const TRounding first = RoundingAt(i, i > 0 ? i - 1 : i, i + 1);
    if (first.Round && s < first.T2x)
        return RoundingSlope(first, i, s, straight);
    const TRounding second = RoundingAt(i + 1, i, i + 2 < n ? i + 2 : i + 1);
    if (!second.Round || s <= second.T1x)
        return straight;
    return RoundingSlope(second, i + 1, s, straight);
}

// Transitions.

bool TDiagramma::VertexValue(int32_t v, int32_t a, int32_t b, double x, bool leading, double& value) const
{
    // Gives the value at x as shaped by vertex v, or false when this vertex does not answer and
    // the caller must try something else. With leading set it also answers for the straight line
    // before its curve.
    const TDiagrammaPoint& V = FPoints[static_cast<size_t>(v)];
    const TDiagrammaPoint& A = FPoints[static_cast<size_t>(a)];
    const TDiagrammaPoint& B = FPoints[static_cast<size_t>(b)];
    // The flat leg decides the case. With dir 1 the ramp leaves the vertex, with -1 it arrives
    // there; dY and L are the ramp's rise and length. With two sloping legs the vertex is treated
    // as an ordinary circular rounding, and with two flat ones its own value holds.
    const bool flatAV = std::fabs(V.Y - A.Y) < 1e-7;
    const bool flatVB = std::fabs(B.Y - V.Y) < 1e-7;
    double dY, L, dir;
    if (flatAV && !flatVB) {
        dY = B.Y - V.Y;
        L = B.X - V.X;
        dir = 1;
    } else if (flatVB && !flatAV) {
        dY = V.Y - A.Y;
        L = V.X - A.X;
        dir = -1;
    } else if (!flatAV && !flatVB) {
        const int32_t i = Segment(x);
        if (i < 0)
            return false;
        value = ArcValue(i, x);
        return true;
    } else {
        value = V.Y;
        return true;
    }
    const double R = V.R;
    if (std::fabs(L) < 1e-7) {
        if (R == 0) {
            // A step: the mean at its station, the flat legs' values on
            // either side.
            const double before = dir > 0 ? V.Y : A.Y;
            const double after = dir > 0 ? B.Y : V.Y;
            // For a step from 2 to 5 at station 100 this gives 2 before it, 3.5 at 100 and 5 after
            // it.
            value = std::fabs(x - V.X) < 1e-7 ? (before + after) / 2 : (x < V.X ? before : after);
            return true;
        }
    }
    const double theta = std::fabs(L) < 1e-7 ? std::numbers::pi / 2 : std::atan(std::fabs(dY) / L);
    double before = 0, after = 0;
    switch (V.pCode) {
    case 0: {
        // T is the tangent length. It counts in full along the flat leg but only by its horizontal
        // part along the ramp: R = 10 and a ramp of 45 degrees give about 4.14 on the flat side
        // and 2.93 on the ramp side.
        const double T = R * std::tan(theta / 2);
        before = dir > 0 ? T : T * std::cos(theta);
        after = dir > 0 ? T * std::cos(theta) : T;
        break;
    }
    case 1:
        // Here R is not a radius but the length of the curve on either side of the vertex.
        before = after = R;
        break;
    case 2:
    case 3:
    case 4:
        // These curves cover only the half of the ramp next to the vertex; the other half belongs
        // to the vertex at its far end.
        before = dir > 0 ? 0 : L / 2;
        after = dir > 0 ? L / 2 : 0;
        break;
    default:
        // Kinds not known: the straight line between the points answers.
        return false;
    }
    const double start = V.X - before, end = V.X + after;
    if (leading) {
        // Past its curve the leading vertex gives way, so that TransitionValue can ask the next
        // one.
        if (end <= x)
            return false;
        if (x <= start) {
            value = std::fabs(V.X - A.X) < 1e-7 ? V.Y : V.Y - (V.Y - A.Y) / (V.X - A.X) * (V.X - x);
            return true;
        }
    } else if (x <= start) {
        return false;
    }
    // The distance from the curve's flat end, counted forwards when the ramp leaves and backwards
    // when it arrives. One formula per kind thus serves both, with dir turning the sign.
    const double t = dir > 0 ? x - start : end - x;
    const double H = t / L;
    const double sgn = dY > 0 ? 1.0 : (dY < 0 ? -1.0 : 0.0);
    double curve;
    switch (V.pCode) {
    case 0:
        // Beyond the radius asin has no result. Within it the circle departs from the flat by R(1
        // - cos): for R = 10 and t = 6 that is 10 * (1 - 0.8) = 2.
        if (R == 0 || std::fabs(t) > std::fabs(R))
            return false;
        curve = V.Y + R * (1 - std::cos(std::asin(t / R))) * sgn * dir;
        break;
    case 1:
        if (R == 0 || std::fabs(L) < 1e-7)
            return false;
        // A parabola that meets the ramp at its end. With dY = 2, L = 20 and R = 5, t reaches 10
        // and the curve has risen 0.5, just what the ramp has gained 5 past the vertex.
        curve = V.Y + dY / (4 * R * L) * t * t * dir;
        break;
    case 2:
        // At the middle of the ramp H is 0.5 and this gives half of dY. The formulas of kinds 3
        // and 4 also give half there, which is why the curves from both ends of a ramp join
        // without a jump.
        curve = V.Y + 2 * dY * H * H * dir;
        break;
    case 3:
        curve = V.Y + 4 * dY * H * H * H * dir;
        break;
    default:
        // Only kind 4 arrives here, as the first switch has already turned away the unknown kinds.
        curve = V.Y + dY * (3 * H * H - 2 * H * H * H) * dir;
        break;
    }
    if (!std::isfinite(curve))
        return false;
    value = curve;
    return true;
}

double TDiagramma::TransitionValue(int32_t i, double s) const
{
    const int32_t n = Count();
    if (n == 2)
        return Straight(0, 1, s);
    // Three points have a single inner vertex, so both segments are answered from it.
    if (n == 3)
        i = 0;
    // The end points have no second leg and cannot be vertices, so segment 0 starts from vertex 1.
    // With 5 points, segment 2 asks vertex 2 and then vertex 3, while segment 3 asks only vertex
    // 3.
    const int32_t k = i == 0 ? 1 : i;
    double value;
    if (VertexValue(k, k - 1, k + 1, s, true, value))
        return value;
    if (k + 1 < n - 1 && VertexValue(k + 1, k, k + 2, s, false, value))
        return value;
    return Straight(k, k + 1, s);
}

double TDiagramma::RadiusValue(double s) const
{
    const TRoad* road = Diagrammata ? Diagrammata->Road() : nullptr;
    // The points only bound the stations that may be asked for; the value itself comes from the
    // road. Without a set, a road or an element at the station there is none.
    if (!road)
        return Undefined;
    double x = 0, y = 0;
    int koryfi = -1, element = -1;
    road->ItemsofAxis(s, x, y, koryfi, element, 0);
    if (koryfi < 0 || element < 0)
        return Undefined;
    const TRoadPI* pi = road->iPI(koryfi);
    const TKorElement* e = pi ? pi->Element(element) : nullptr;
    if (!e)
        return Undefined;
    const double r = e->RadiusAtKiloPos(s);
    return r == -1 || !std::isfinite(r) ? Undefined : r;
}

// Queries. Values too large for a double (of points near its range) are
// no values.

namespace {

double FiniteOrUndefined(double v) { return std::isfinite(v) ? v : Undefined; }

}  // namespace

double TDiagramma::ValueAt(double KmAA) const
{
    if (Count() < 2)
        return Undefined;
    // Snapping must come before the search, or a station a hair outside the ends would find no
    // segment.
    const double s = SnapToEnds(KmAA);
    const int32_t i = FindSegment(s);
    if (i < 0)
        return Undefined;
    if (TransitionCode(Code))
        return FiniteOrUndefined(TransitionValue(i, s));
    if (Code == 15)
        return RadiusValue(s);
    // Without radii at its ends a segment is straight.
    if (FPoints[static_cast<size_t>(i)].R == 0 && FPoints[static_cast<size_t>(i) + 1].R == 0)
        return FiniteOrUndefined(Straight(i, i + 1, s));
    return FiniteOrUndefined(ArcValue(i, s));
}

double TDiagramma::ExtValueAt(double KmAA, double Ext) const
{
    if (Count() == 0)
        return Undefined;
    const double e = FPoints.back().X;
    double s = KmAA;
    if (Ext == 0) {
        // The lower end is station 0, not the first point: if the first point lies at 5, a query
        // at -3 becomes 0 and still gives no value.
        if (s < 0)
            s = 0;
        else if (s > e)
            s = e;
    } else {
        // Both limits are exclusive. With Ext = 10 and the last point at 100, 104 is pulled to
        // 100, while 110 stays where it is and gives no value.
        if (s > -Ext && s < 0)
            s = 0;
        else if (s > e && s < e + Ext)
            s = e;
    }
    return ValueAt(s);
}

double TDiagramma::SlopeAt(double KmAA) const
{
    if (Count() < 2)
        return Undefined;
    const double s = SnapToEnds(KmAA);
    if (s < FPoints.front().X || s > FPoints.back().X)
        return Undefined;
    const int32_t i = FindSegment(s);
    return i < 0 ? Undefined : FiniteOrUndefined(ArcSlope(i, s));
}

int32_t TDiagramma::PolySlopeAt(double KmAA, double& Slope) const
{
    const int32_t n = Count();
    if (n < 2)
        return -1;
    const auto X = [this](int32_t i) { return FPoints[static_cast<size_t>(i)].X; };
    // A separate halving over the points themselves, without snapping and without regard to R; m
    // is the later point of the segment tried. For stations 0, 10, 20, 30 and a query at 25, m
    // goes from 2 to 3. At a shared station it may choose another segment than Segment does: 10
    // gives m = 2, the segment after it.
    int32_t lo = 1, hi = n - 1, m = n / 2;
    bool found = false;
    while (lo <= hi && !found) {
        if (X(m - 1) <= KmAA && KmAA <= X(m)) {
            found = true;
            break;
        }
        if (KmAA < X(m))
            hi = m - 1;
        else
            lo = m + 1;
        m = (lo + hi) / 2;
        // Ends the search when m leaves the list or meets points out of order.
        if (m - 1 < 0 || m >= n || X(m - 1) > X(m))
            break;
    }
    if (!found || !(std::fabs(X(m) - X(m - 1)) > 1e-5))
        return -1;
    Slope = (FPoints[static_cast<size_t>(m)].Y - FPoints[static_cast<size_t>(m) - 1].Y) / (X(m) - X(m - 1));
    return m;
}

bool TDiagramma::YRValueAt(double KmAA, double& YValue, double& RValue) const
{
    YValue = RValue = Undefined;
    if ((Code != 6 && Code != -6) || Count() < 2)
        return false;
    const double s = SnapToEnds(KmAA);
    if (s < FPoints.front().X || s > FPoints.back().X)
        return false;
    for (size_t i = 0; i + 1 < FPoints.size(); ++i) {
        const TDiagrammaPoint& P = FPoints[i];
        const TDiagrammaPoint& Q = FPoints[i + 1];
        // A station on a point returns the stored pair as it is, even if it holds the undefined
        // marker, and the result is still true. At a step the earlier point answers.
        if (std::fabs(s - P.X) <= DiagrammaKeyTolerance) {
            YValue = P.Y;
            RValue = P.R;
            return true;
        }
        if (std::fabs(s - Q.X) <= DiagrammaKeyTolerance) {
            YValue = Q.Y;
            RValue = Q.R;
            return true;
        }
        if (s < Q.X - DiagrammaKeyTolerance) {
            const double t = Q.X != P.X ? (s - P.X) / (Q.X - P.X) : 0.0;
            if (IsUndefined(P.Y) || IsUndefined(Q.Y))
                return false;
            // Halfway between (Y 4, R 1) and (Y 6, R 3) the results are 5 and 2. If only R is
            // undefined at an end, YValue keeps this result although the method returns false.
            YValue = FiniteOrUndefined(P.Y + (Q.Y - P.Y) * t);
            if (IsUndefined(P.R) || IsUndefined(Q.R))
                return false;
            RValue = FiniteOrUndefined(P.R + (Q.R - P.R) * t);
            return YValue != Undefined && RValue != Undefined;
        }
    }
    return false;
}

bool TDiagramma::GetArcPoints(int32_t p, double& XS, double& XE) const
{
    if (Count() == 0 || p < 0 || p >= Count() - 1)
        return false;
    const TRounding r = RoundingAt(p, p > 0 ? p - 1 : p, p + 1);
    XS = r.T1x;
    XE = r.T2x;
    return true;
}

std::vector<const TDiagrammaPoint*> TDiagramma::FindStraightLines() const
{
    std::vector<const TDiagrammaPoint*> list;
    // Runs of coinciding points are first reduced to one, so that the test below does not meet
    // segments of no length.
    for (const TDiagrammaPoint& p : FPoints)
        if (list.empty() || CompareReal1e4(p.X, list.back()->X) != 0 || CompareReal1e4(p.Y, list.back()->Y) != 0)
            list.push_back(&p);
    if (list.size() <= 2)
        return list;
    for (bool removed = true; removed && list.size() > 2;) {
        removed = false;
        for (size_t k = 1; k + 1 < list.size(); ++k) {
            const TDiagrammaPoint &p = *list[k - 1], &q = *list[k], &r = *list[k + 1];
            double t = 0;
            const double d = SegmentOffsetOfXY(q.X, q.Y, p.X, p.Y, r.X, r.Y, t);
            // A point goes when it lies on the line between its neighbours and not beyond them: of
            // (0, 0), (10, 1), (20, 2) the middle one is dropped. The pass then starts again,
            // since the removal gave the points around it new neighbours.
            if (CompareReal1e4(d, 0) == 0 && BetweenReal1e4(0, t, 1)) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
                removed = true;
                break;
            }
        }
    }
    return list;
}

void TDiagramma::Translate(double XOff, double YOff)
{
    Changed();
    for (TDiagrammaPoint& p : FPoints) {
        p.X += XOff;
        p.Y += YOff;
    }
}

void TDiagramma::CopyTo(TDiagramma& cln) const
{
    if (&cln == this)
        return;
    // The points are appended to those cln already holds, so clear it first for an exact copy. The
    // owning set is not copied.
    cln.Code = Code;
    cln.Name = Name;
    cln.ReadOnly = ReadOnly;
    CopyPointsTo(cln);
}

void TDiagramma::CopyPointsTo(TDiagramma& cln) const
{
    // Inserting a vector's own range into itself is not allowed, so copying onto itself does
    // nothing.
    if (&cln == this)
        return;
    cln.Changed();
    cln.FPoints.insert(cln.FPoints.end(), FPoints.begin(), FPoints.end());
}

namespace {

// Ascending by station; stations within the key's tolerance keep their
// order.
void SortByStation(std::vector<TDiagrammaPoint>& points)
{
    std::stable_sort(points.begin(), points.end(), [](const TDiagrammaPoint& a, const TDiagrammaPoint& b) {
        return a.X < b.X - DiagrammaKeyTolerance;
    });
}

}  // namespace

void TDiagramma::InvertDiagram(double EndKmPos)
{
    Changed();
    // Stations 0, 30, 100 with an end of 100 become 100, 70, 0, and the sort restores the
    // ascending order 0, 70, 100.
    for (TDiagrammaPoint& p : FPoints)
        p.X = EndKmPos - p.X;
    SortByStation(FPoints);
}

bool TDiagramma::CalculateLimits(double& MinX, double& MinY, double& MaxX, double& MaxY) const
{
    // On an empty diagram the four results are left untouched, so check the return value before
    // using them.
    if (FPoints.empty())
        return false;
    MinX = MaxX = FPoints.front().X;
    MinY = MaxY = FPoints.front().Y;
    for (const TDiagrammaPoint& p : FPoints) {
        MinX = std::min(MinX, p.X);
        MaxX = std::max(MaxX, p.X);
        MinY = std::min(MinY, p.Y);
        MaxY = std::max(MaxY, p.Y);
    }
    return true;
}

std::string TDiagramma::NameShort() const
{
    const auto trim = [](std::string_view s) {
        // The cast matters: the bytes of Greek letters in UTF-8 would be negative in a signed char
        // and would be trimmed as blanks.
        while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
            s.remove_prefix(1);
        while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
            s.remove_suffix(1);
        return s;
    };
    const std::string_view name = trim(Name);
    // The word is looked up in the current language, so a name written in another language keeps
    // its leading word.
    const std::string word = TranslateText("Διάγραμμα");
    if (name.size() >= word.size() && SameTextIgnoringCase(name.substr(0, word.size()), word))
        return std::string(trim(name.substr(word.size())));
    return std::string(name);
}

void TDiagramma::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    // The header record comes first, then one record per point inside a multi-record.
    // LoadFromStream reads the fields by position, so a change of order or type here must be made
    // there too.
    StreamBeginRecord(St);
    w.Int32(Code);
    w.AnsiText(Name);
    w.Int32(Count());
    w.Bool(ReadOnly);
    StreamEndRecord(St);
    StreamBeginMultiRecord(St);
    for (const TDiagrammaPoint& p : FPoints) {
        StreamBeginRecord(St);
        w.Double(p.R);
        w.Double(p.X);
        w.Double(p.Y);
        w.Int32(p.pCode);
        w.Int32(p.I1);
        w.Int32(p.I2);
        w.Double(p.HorX);
        w.Double(p.HorY);
        StreamEndRecord(St);
    }
    StreamEndMultiRecord(St);
}

bool TDiagramma::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    {
        TRecordReader r(St, length);
        r.Int32(Code);
        r.Text(Name);
        // Read only to step over the field; the number of points comes from the multi-record
        // below.
        int32_t count = 0;
        r.Int32(count);
        StreamEndRecord(St);
    }
    ReadOnly = false;
    Changed();
    const int32_t count = StreamReadMultiRecord(St);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t len = StreamReadRecord(St);
        // A missing point record ends the reading, but the points read so far are kept and the
        // load still succeeds.
        if (len < 0)
            break;
        TRecordReader r(St, len);
        TDiagrammaPoint p;
        r.Double(p.R);
        r.Double(p.X);
        r.Double(p.Y);
        r.Int32(p.pCode);
        r.Int32(p.I1);
        r.Int32(p.I2);
        r.Double(p.HorX);
        r.Double(p.HorY);
        StreamEndRecord(St);
        FPoints.push_back(p);
    }
    if (count >= 0)
        StreamEndMultiRecord(St);
    // The sort covers the whole list, because the loaded points were put behind those the diagram
    // already held.
    SortByStation(FPoints);
    return true;
}

}  // namespace vialtro
