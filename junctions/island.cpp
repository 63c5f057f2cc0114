/*
 * Builds an outline from points, arcs and lines, measures it by length from its first element,
 * searches it for the crossing with a line, and cuts it at a given length. Walk() turns the
 * elements into a table of lengths that GetPointAtLength() looks up, and the crossing searches
 * halve ranges of length on top of that. The table is kept between calls, so code that changes an
 * element or the list has to clear FWalkValid, or later lengths describe the outline before the
 * change.
 */
#include "junctions/island.h"

#include "core/beep.h"
#include "geometry/circle_geometry.h"
#include "geometry/clothoid.h"
#include "geometry/plane_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vialtro {

namespace {

double Dist(TRealPoint a, TRealPoint b) { return std::hypot(b.xi - a.xi, b.yi - a.yi); }

// The point at distance d from a towards b (a itself when they coincide).
TRealPoint Towards(TRealPoint a, TRealPoint b, double d)
{
    const double l = Dist(a, b);
    if (!(l > 0))
        return a;
    return {a.xi + (b.xi - a.xi) * d / l, a.yi + (b.yi - a.yi) * d / l};
}

// The crossing of the lines P1-P2 and A-B; false (and the flags cleared)
// when they are parallel.
bool LinesCross(TRealPoint P1, TRealPoint P2, TRealPoint A, TRealPoint B, TRealPoint& T, bool& onFirst,
                bool& onSecond)
{
    TRealPoint c;
    SegmentsIntersection(P1, P2, A, B, c, onFirst, onSecond);
    const bool parallel = !onFirst && !onSecond && c.xi == 0 && c.yi == 0;
    if (!parallel)
        T = c;
    return !parallel;
}

}  // namespace

double TIslandArc::Sweep() const
{
    // The sweep runs upwards from A1 to A2: 350 to 20 gives -330 + 360 = 30, while 0 to 360 stays
    // a full circle. Equal angles give 0.
    double s = A2 - A1;
    if (s < 0)
        s += 360;
    return s;
}

double TIslandArc::Length() const { return R * 2 * std::numbers::pi * Sweep() / 360; }

TRealPoint TIslandArc::PointAt(double angle) const
{
    const double a = DegToRad(angle);
    return {K.xi + R * std::cos(a), K.yi + R * std::sin(a)};
}

// ---- building ----

TIslandElement* TIsland::EditElement(int i)
{
    // The table is dropped before the caller changes anything, so the change has to be made before
    // the next measurement; one in between would rebuild the table from the old values. i is not
    // checked.
    FWalkValid = false;
    return FElements[static_cast<size_t>(i)].get();
}

TPolygonPattern* TIsland::GetPattern() const
{
    const auto& source = PatternSource();
    return source ? source(PatternAngle >= 0) : nullptr;
}

std::function<TPolygonPattern*(bool Hatched)>& TIsland::PatternSource()
{
    static std::function<TPolygonPattern*(bool)> source;
    return source;
}

void TIsland::Clear()
{
    FElements.clear();
    FWalkValid = false;
}

template <class E>
E* TIsland::Insert(std::unique_ptr<E> e, int Index)
{
    // Taken before e is moved from. The pointer stays usable while the element is in the list,
    // since a growing vector moves the owning pointers and not the elements.
    E* raw = e.get();
    raw->OnCut = OnCut;
    raw->PenUp = false;
    // A negative Index appends, and one past the end is cut down to it: with 3 elements, 1 inserts
    // before the second and 9 appends.
    if (Index < 0)
        FElements.push_back(std::move(e));
    else
        FElements.insert(FElements.begin() + std::min<size_t>(static_cast<size_t>(Index), FElements.size()),
                         std::move(e));
    FWalkValid = false;
    return raw;
}

TIslandPoint* TIsland::AddPoint(TRealPoint P, int Index)
{
    auto e = std::make_unique<TIslandPoint>();
    e->P = P;
    return Insert(std::move(e), Index);
}

TIslandArc* TIsland::AddArc(TRealPoint K, double R, double A1, double A2, bool CCW, int Index)
{
    auto e = std::make_unique<TIslandArc>();
    e->K = K;
    e->R = R;
    e->A1 = A1;
    e->A2 = A2;
    e->CCW = CCW;
    return Insert(std::move(e), Index);
}

// Makes the arc that joins P1 and P2 through PM. Points without a finite circle add nothing and
// return null, so callers must test the result. CCW is false whatever the order of P1 and P2; the
// bearings, not the arguments, decide which one becomes A1.
TIslandArc* TIsland::AddArc(TRealPoint P1, TRealPoint P2, TRealPoint PM)
{
    TRealPoint K;
    double R = 0;
    if (!CircleThrough3Points(P1, P2, PM, K, R) || !std::isfinite(R) || !(R > 0))
        return nullptr;
    const double a1 = PointBearing(K, P1), a2 = PointBearing(K, P2), am = PointBearing(K, PM);
    double start = a1, end = a2;
    // Orders the ends so that going up from start to end passes am. For bearings 10 and 350 with
    // am 0, start becomes 350 and end 10 + 360 = 370; stored as 350 and 10, they give a sweep of
    // 20 through PM and not the 340 on the other side.
    if (a2 < am && am < a1) {
        start = a2;
        end = a1;
    } else if (am < a1 || am > a2) {
        if (a1 < a2) {
            start = a2;
            end = a1;
        }
        end += 360;
    }
    return AddArc(K, R, NormalizeAngle360(start), NormalizeAngle360(end), false);
}

TIslandArc* TIsland::AddCircle(TRealPoint K, double R) { return AddArc(K, R, 0, 360, true); }

TIslandLine* TIsland::AddLine(TRealPoint P1, TRealPoint P2)
{
    auto e = std::make_unique<TIslandLine>();
    e->P1 = P1;
    e->P2 = P2;
    return Insert(std::move(e), -1);
}

TIslandArc* TIsland::AddCloth(const KlothItemType& Params)
{
    const double L = Params.LenStop;
    const auto G = [&](double s) { return Params.GetPoint(s); };
    // Four arcs replace the clothoid, each through the ends and the middle of a quarter: for L =
    // 80 the ends lie at 0, 20, 40, 60 and 80, the middles at 10, 30, 50 and 70. A quarter that
    // gives no circle is left out.
    const TRealPoint ends[5] = {{Params.Xstart, Params.Ystart}, G(L / 4), G(L / 2), G(3 * L / 4),
                                {Params.XStop, Params.YStop}};
    TIslandArc* last = nullptr;
    for (int k = 0; k < 4; ++k)
        if (TIslandArc* a = AddArc(ends[k], ends[k + 1], G((2 * k + 1) * L / 8)))
            last = a;
    return last;
}

double TIsland::LargestGap() const
{
    const auto ends = [](const TIslandElement& e, TRealPoint& first, TRealPoint& last) {
        if (e.Kind == TIslandElement::TKind::Arc) {
            const auto& a = static_cast<const TIslandArc&>(e);
            first = a.FirstPoint();
            last = a.LastPoint();
        } else if (e.Kind == TIslandElement::TKind::Line) {
            const auto& l = static_cast<const TIslandLine&>(e);
            first = l.P1;
            last = l.P2;
        } else {
            first = last = static_cast<const TIslandPoint&>(e).P;
        }
    };
    double gap = 0;
    const size_t n = FElements.size();
    // The modulo closes the ring, so the way from the last element back to the first counts as
    // well. An empty list gives 0.
    for (size_t i = 0; i < n; ++i) {
        TRealPoint f0, l0, f1, l1;
        ends(*FElements[i], f0, l0);
        ends(*FElements[(i + 1) % n], f1, l1);
        const double d = std::hypot(f1.xi - l0.xi, f1.yi - l0.yi);
        // Tested here because std::max(gap, NaN) returns gap and would hide a coordinate that is
        // not finite.
        if (!std::isfinite(d))
            return std::numeric_limits<double>::infinity();
        gap = std::max(gap, d);
    }
    return gap;
}

bool TIsland::PenUpLastPoint()
{
    if (FElements.empty() || FElements.back()->Kind != TIslandElement::TKind::Point)
        return false;
    FElements.back()->PenUp = true;
    return true;
}

// ---- measuring and walking ----

void TIsland::Walk() const
{
    if (FWalkValid)
        return;
    // Each element gets the range of length it covers. Points (0, 0) and (3, 4), then an arc of
    // radius 10 and 90 degrees starting 1 away, end at 0, 5 and 5 + 1 + 15.708 = 21.708. A line
    // gets an empty range and leaves pos and cut alone.
    FWalk.assign(FElements.size(), {});
    TRealPoint pos;
    double sum = 0;
    bool cut = false;
    for (size_t i = 0; i < FElements.size(); ++i) {
        TWalkStep& w = FWalk[i];
        const TIslandElement& e = *FElements[i];
        w.Begin = sum;
        w.From = pos;
        w.CutBefore = cut;
        if (e.Kind == TIslandElement::TKind::Point) {
            const auto& p = static_cast<const TIslandPoint&>(e);
            if (i > 0)
                sum += Dist(pos, p.P);
            pos = p.P;
            cut = p.OnCut;
        } else if (e.Kind == TIslandElement::TKind::Arc) {
            const auto& a = static_cast<const TIslandArc&>(e);
            // Only an arc right after a point gets a gap, the straight that joins the two; 0.001
            // or less is taken as touching.
            if (i > 0 && FElements[i - 1]->Kind == TIslandElement::TKind::Point) {
                const double gap = Dist(pos, a.FirstPoint());
                if (gap > 0.001)
                    w.Gap = gap;
            }
            sum += w.Gap + a.Length();
            pos = a.LastPoint();
            cut = a.OnCut;
        }
        w.End = sum;
    }
    FLength = sum;
    FWalkValid = true;
}

double TIsland::GetLength() const
{
    Walk();
    return FLength;
}

TRealPoint TIsland::GetPointAtLength(double L) const
{
    double angle = 0;
    bool onCut = false;
    const TIslandElement* e = nullptr;
    return GetPointAtLength(L, angle, onCut, e);
}

TRealPoint TIsland::GetPointAtLength(double L, double& Angle, bool& onCut, const TIslandElement*& myElement) const
{
    Walk();
    double s = L;
    if (!(s >= 0))
        s = 0;
    if (s > FLength)
        s = std::max(FLength - 1e-4, 0.0);
    onCut = false;
    myElement = nullptr;
    // Takes the first step that ends beyond s, which passes over steps without length, such as the
    // first point or a line.
    const auto it =
        std::upper_bound(FWalk.begin(), FWalk.end(), s, [](double v, const TWalkStep& w) { return v < w.End; });
    if (it == FWalk.end())
        return {};
    const size_t i = static_cast<size_t>(it - FWalk.begin());
    const TWalkStep& w = *it;
    const TIslandElement& e = *FElements[i];
    if (e.Kind == TIslandElement::TKind::Point) {
        const auto& p = static_cast<const TIslandPoint&>(e);
        // On a straight, Angle is the bearing of travel less 90 degrees; on an arc it is the angle
        // about K, the form TrimToEnd() needs for an arc end.
        Angle = PointBearing(w.From, p.P) - 90;
        onCut = p.OnCut;
        myElement = &p;
        return Towards(w.From, p.P, s - w.Begin);
    }
    // Only points and arcs have length, so this is an arc.
    const auto& a = static_cast<const TIslandArc&>(e);
    // The straight across the gap is credited to the point before the arc. Walk() sets a gap only
    // behind a point, so element i - 1 exists.
    if (s < w.Begin + w.Gap) {
        const TRealPoint first = a.FirstPoint();
        Angle = PointBearing(w.From, first) - 90;
        onCut = w.CutBefore;
        myElement = FElements[i - 1].get();
        return Towards(w.From, first, s - w.Begin);
    }
    // Length into degrees: 15.708 on a radius of 10 is 90. The angle is not normalised, so 350 +
    // 30 gives 380.
    const double d = (s - w.Begin - w.Gap) * 360 / (2 * std::numbers::pi * a.R);
    Angle = a.CCW ? a.A1 + d : a.A2 - d;
    onCut = a.OnCut;
    myElement = &a;
    return a.PointAt(Angle);
}

// ---- crossing searches ----

bool TIsland::ChordCrossInRange(TRealPoint P1, TRealPoint P2, double x, double y, TRealPoint& T, int& Count) const
{
    if (x > y || x < 0 || y < 0)
        return false;
    return ChordCrossBetween(P1, P2, x, y, GetPointAtLength(x), GetPointAtLength(y), T, Count);
}

// The halves share their ends with the range, so each point at length is
// found once.
bool TIsland::ChordCrossBetween(TRealPoint P1, TRealPoint P2, double x, double y, TRealPoint Px, TRealPoint Py,
                                TRealPoint& T, int& Count) const
{
    // One count bounds the whole recursion; at MaxEvaluations the search ends as if there were no
    // crossing.
    ++Count;
    if (Count >= MaxEvaluations)
        return false;
    TRealPoint c;
    bool onFirst = false, onSecond = false;
    // A range whose chord is not crossed is dropped without looking at the curve inside it. T is
    // set on the way down and may have changed even when the result is false, so GetLineSect()
    // passes copies.
    if (!SegmentsIntersection(P1, P2, Px, Py, c, onFirst, onSecond))
        return false;
    T = c;
    if (std::abs(x - y) < 0.1)
        return true;
    const double m = (x + y) / 2;
    const TRealPoint Pm = GetPointAtLength(m);
    if (ChordCrossBetween(P1, P2, x, m, Px, Pm, T, Count))
        return true;
    return ChordCrossBetween(P1, P2, m, y, Pm, Py, T, Count);
}

double TIsland::CrossLengthInRange(TRealPoint P1, TRealPoint P2, double x, double y, TRealPoint& T, int& Count) const
{
    if (x > y || x < 0 || y < 0)
        return -1;
    ++Count;
    const TRealPoint Px = GetPointAtLength(x), Py = GetPointAtLength(y);
    // The estimate from the level above. Once the crossing moves less than 1e-4 from it, the chord
    // has settled and the length is x plus the way from Px to T.
    const TRealPoint T0 = T;
    bool onFirst = false, onSecond = false;
    LinesCross(P1, P2, Px, Py, T, onFirst, onSecond);
    bool hit = onFirst && onSecond;
    if (hit && Count > 1 && Dist(T, T0) < 1e-4)
        return x + Dist(T, Px) * (y > x ? 1 : y < x ? -1 : 0);
    if (!hit && onSecond) {
        // A segment that stops just short of the chord still counts when
        // one of its ends lies over the chord within a tenth of its length.
        const double c = Dist(Px, Py);
        for (const TRealPoint& p : {P1, P2}) {
            if (!(c > 0))
                break;
            const double ux = (Py.xi - Px.xi) / c, uy = (Py.yi - Px.yi) / c;
            const double along = (p.xi - Px.xi) * ux + (p.yi - Px.yi) * uy;
            const double off = std::abs((p.xi - Px.xi) * uy - (p.yi - Px.yi) * ux);
            if (along >= 0 && along <= c && off < c / 10) {
                hit = true;
                break;
            }
        }
    }
    if (!hit || Count >= MaxEvaluations)
        return -1;
    if (std::abs(x - y) < 0.01)
        return (x + y) / 2;
    // The halves overlap so that a crossing at the middle is not lost between them. A range w
    // shrinks to w / 2 + 0.001, so 0.02 goes to 0.011, then 0.0065, and passes the 0.01 test
    // above; with 0.005 in place of 0.001 it would not get below 0.01.
    const double m = (x + y) / 2;
    const double r = CrossLengthInRange(P1, P2, x, m + 0.001, T, Count);
    if (r != -1)
        return r;
    return CrossLengthInRange(P1, P2, m - 0.001, y, T, Count);
}

bool TIsland::GetLineSectSingle(TRealPoint P1, TRealPoint P2, double EndDist, TRealPoint& T,
                                double& CrossLength) const
{
    CrossLength = -1;
    const double total = GetLength();
    double lo = 0, hi = 0;
    // Both ranges stop 0.001 short of the end, since GetPointAtLength() finds no element at
    // exactly the full length. With a total of 50.001 and EndDist 20, the second branch searches
    // 30 to 50.
    if (SearchesFromStart()) {
        lo = 0;
        hi = std::min(total - 0.001, EndDist);
    } else {
        lo = std::max(0.0, total - 0.001 - EndDist);
        hi = total - 0.001;
    }
    const double m = (lo + hi) / 2;
    TRealPoint T1 = T, T2 = T;
    int c1 = 0, c2 = 0;
    const double r1 = CrossLengthInRange(P1, P2, lo, m + 0.001, T1, c1);
    const double r2 = CrossLengthInRange(P1, P2, m - 0.001, hi, T2, c2);
    if (r1 >= 0 && r2 >= 0) {
        if (Dist(T1, P1) < Dist(T2, P1)) {
            T = T1;
            CrossLength = r1;
        } else {
            T = T2;
            CrossLength = r2;
        }
    } else if (r1 >= 0) {
        T = T1;
        CrossLength = r1;
    } else if (r2 >= 0) {
        T = T2;
        CrossLength = r2;
    }
    return CrossLength >= 0;
}

bool TIsland::GetLineSect(TRealPoint P1, TRealPoint P2, double EndDist, TRealPoint& T, double& CrossLength) const
{
    // The second try covers half the distance. Its chords fall differently and can meet a crossing
    // that the first ones missed.
    return GetLineSectSingle(P1, P2, EndDist, T, CrossLength) || GetLineSectSingle(P1, P2, EndDist / 2, T, CrossLength);
}

bool TIsland::GetLineSect4(TRealPoint P1, TRealPoint P2, double EndDist, TRealPoint& T, double& CrossLength) const
{
    CrossLength = -1;
    const double total = GetLength();
    double lo = 0, hi = 0;
    if (Reversed()) {
        lo = 0;
        hi = std::min(total - 0.01, EndDist);
    } else {
        lo = std::max(0.0, total - 0.01 - EndDist);
        hi = total - 0.01;
    }
    const double m = (lo + hi) / 2, q1 = (lo + m) / 2, q3 = (m + hi) / 2;
    const double bounds[5] = {lo, q1, m, q3, hi};
    TRealPoint Ts[4] = {T, T, T, T};
    double r[4] = {-1, -1, -1, -1};
    int count = 0;
    for (int k = 0; k < 4; ++k)
        r[k] = CrossLengthInRange(P1, P2, bounds[k], bounds[k + 1], Ts[k], count);
    // Distance to P1 decides only when the first two quarters both hit. Otherwise the lowest
    // quarter with a hit wins, so hits in 2 and 3 give 2.
    int win = -1;
    if (r[0] >= 0 && r[1] >= 0)
        win = Dist(Ts[0], P1) < Dist(Ts[1], P1) ? 0 : 1;
    else
        for (int k = 0; k < 4 && win < 0; ++k)
            if (r[k] >= 0)
                win = k;
    if (win < 0)
        return false;
    T = Ts[win];
    CrossLength = r[win];
    return true;
}

bool TIsland::GetLineSect(TRealPoint P1, TRealPoint P2, TRealPoint& T) const
{
    // An outline shorter than 0.1 makes h negative, and ChordCrossInRange() rejects both ranges.
    const double h = GetLength() - 0.1;
    TRealPoint T1 = T, T2 = T;
    int count = 0;
    const bool f1 = ChordCrossInRange(P1, P2, 0, h / 2, T1, count);
    const bool f2 = ChordCrossInRange(P1, P2, h / 2, h, T2, count);
    if (f1 && f2)
        T = Dist(T1, P1) < Dist(T2, P1) ? T1 : T2;
    else if (f1)
        T = T1;
    else if (f2)
        T = T2;
    return f1 || f2;
}

// ---- trimming ----

void TIsland::GetItemsForTrim(double crossLength, TRealPoint& pEnd, TRealPoint& pCenter,
                              const TIslandElement*& myElement) const
{
    double angle = 0;
    bool onCut = false;
    GetPointAtLength(crossLength, angle, onCut, myElement);
    if (!myElement) {
        SystemBeep();
        return;
    }
    const bool reversed = Reversed();
    if (myElement->Kind == TIslandElement::TKind::Arc) {
        const auto* a = static_cast<const TIslandArc*>(myElement);
        // This is the end that TrimToEnd() leaves in place: it moves A1 when reversed and A2
        // otherwise.
        pEnd = a->PointAt(reversed ? a->A2 : a->A1);
        pCenter = a->K;
        return;
    }
    int i = 0;
    while (FElements[static_cast<size_t>(i)].get() != myElement)
        ++i;
    // Picks the neighbours that bound the straight ending at the element found. For element 3, the
    // forward case takes pCenter from 3 and pEnd from 2, the reversed case the other way round, so
    // pEnd lies on the kept side. The shifts below bring the pair back into the list at its
    // borders.
    if (reversed && i > 0)
        --i;
    int j = reversed ? i + 1 : i - 1;
    if (j < 0) {
        ++i;
        ++j;
    }
    if (j >= Count()) {
        --i;
        --j;
    }
    if (i < 0 || j < 0 || i >= Count() || j >= Count())
        return;
    const auto first = [](const TIslandElement& e) {
        switch (e.Kind) {
            case TIslandElement::TKind::Point: return static_cast<const TIslandPoint&>(e).P;
            case TIslandElement::TKind::Arc: return static_cast<const TIslandArc&>(e).K;
            case TIslandElement::TKind::Line: return static_cast<const TIslandLine&>(e).P1;
        }
        return TRealPoint{};
    };
    pCenter = first(*FElements[static_cast<size_t>(i)]);
    const TIslandElement& ej = *FElements[static_cast<size_t>(j)];
    if (ej.Kind == TIslandElement::TKind::Arc) {
        const auto& a = static_cast<const TIslandArc&>(ej);
        pEnd = a.PointAt(reversed ? a.A1 : a.A2);
    } else {
        pEnd = first(ej);
    }
}

void TIsland::TrimToEnd(double crossLength, bool& OnCut)
{
    double angle = 0;
    const TIslandElement* found = nullptr;
    const TRealPoint p = GetPointAtLength(crossLength, angle, OnCut, found);
    const bool reversed = Reversed();
    int idx = -1;
    for (int i = 0; i < Count(); ++i)
        if (FElements[static_cast<size_t>(i)].get() == found)
            idx = i;
    // The neighbour lies on the side being cut away; unless it is a line, its flag is what the
    // caller gets in OnCut.
    const int neighbour = reversed ? idx - 1 : idx + 1;
    if (idx >= 0 && neighbour >= 0 && neighbour < Count() &&
        FElements[static_cast<size_t>(neighbour)]->Kind != TIslandElement::TKind::Line)
        OnCut = FElements[static_cast<size_t>(neighbour)]->OnCut;
    if (idx >= 0) {
        TIslandElement& e = *FElements[static_cast<size_t>(idx)];
        if (e.Kind == TIslandElement::TKind::Arc) {
            auto& a = static_cast<TIslandArc&>(e);
            (reversed ? a.A1 : a.A2) = NormalizeAngle360(angle);
        } else if (e.Kind == TIslandElement::TKind::Point) {
            // The cut lies on the straight that ends at the point, or (in
            // the gap before an arc) on the one that leaves it. The point
            // stays where the kept part runs through it; the cut becomes a
            // point of its own then.
            double s = std::isfinite(crossLength) && crossLength > 0 ? crossLength : 0;
            if (s > FLength)
                s = std::max(FLength - 1e-4, 0.0);
            // Read before any insertion, while the indices of FWalk still match the list.
            const bool endsHere = s < FWalk[static_cast<size_t>(idx)].End;
            // Points at 0, 10 and 20 cut at 14 find the last one. Forward, it moves to 14;
            // reversed, a new point at 14 goes in before it and the first two are erased, leaving
            // 14 and 20. The flag replaces the one Insert() took from the island.
            if (reversed && endsHere && idx > 0) {
                const bool flag = e.OnCut;
                AddPoint(p, idx)->OnCut = flag;
            } else if (!reversed && !endsHere) {
                const bool flag = e.OnCut;
                AddPoint(p, idx + 1)->OnCut = flag;
                // The new point sits behind the old one; idx has to follow, or the erase below
                // would drop it.
                ++idx;
            } else {
                static_cast<TIslandPoint&>(e).P = p;
            }
        }
    }
    // Reversed keeps the cut and what follows it, forward the cut and what precedes it. Pointers
    // to the erased elements are invalid from here on.
    if (reversed) {
        if (idx > 0)
            FElements.erase(FElements.begin(), FElements.begin() + idx);
    } else {
        FElements.erase(FElements.begin() + (idx + 1), FElements.end());
    }
    FWalkValid = false;
}

}  // namespace vialtro
