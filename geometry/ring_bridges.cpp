#include "geometry/ring_bridges.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vialtro {

namespace {

bool SamePoint(TRealPoint a, TRealPoint b) { return a.xi == b.xi && a.yi == b.yi; }

// Whether the segment ab crosses an edge of a ring.
bool CrossesRing(TRealPoint a, TRealPoint b, const std::vector<TRealPoint>& Ring)
{
    const size_t n = Ring.size();
    for (size_t i = 0; i < n; ++i) {
        const TRealPoint c = Ring[i], d = Ring[(i + 1) % n];
        if (SamePoint(a, c) || SamePoint(a, d) || SamePoint(b, c) || SamePoint(b, d))
            continue;
        // Meeting at an end or touching is no crossing.
        if (SegmentsCrossXY(a.xi, a.yi, b.xi, b.yi, c.xi, c.yi, d.xi, d.yi, 0))
            return true;
    }
    return false;
}

// The ring's vertices in the turn asked for (counter-clockwise or not).
std::vector<TRingVertex> Turned(const std::vector<TRealPoint>& Ring, size_t Which, bool CounterClockwise)
{
    std::vector<TRingVertex> out(Ring.size());
    for (size_t i = 0; i < Ring.size(); ++i)
        out[i] = {Which, i};
    if ((RingDoubleArea(Ring) > 0) != CounterClockwise)
        std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

double RingDoubleArea(const std::vector<TRealPoint>& Ring)
{
    double s = 0;
    const size_t n = Ring.size();
    for (size_t i = 0; i < n; ++i) {
        const TRealPoint a = Ring[i], b = Ring[(i + 1) % n];
        s += a.xi * b.yi - b.xi * a.yi;
    }
    return s;
}

std::vector<TRingVertex> BridgeHoles(const std::vector<std::vector<TRealPoint>>& Rings)
{
    if (Rings.empty())
        return {};
    const auto at = [&](TRingVertex v) { return Rings[v.Ring][v.Index]; };
    std::vector<TRingVertex> ring = Turned(Rings[0], 0, true);
    std::vector<size_t> holes;
    const auto finite = [](const std::vector<TRealPoint>& r) {
        return std::all_of(r.begin(), r.end(), [](TRealPoint p) { return std::isfinite(p.xi) && std::isfinite(p.yi); });
    };
    // Nothing reaches a hole from an outline that is not all there.
    if (!finite(Rings[0]))
        return ring;
    for (size_t k = 1; k < Rings.size(); ++k)
        if (Rings[k].size() >= 3 && finite(Rings[k]))
            holes.push_back(k);
    std::vector<std::pair<TRealPoint, TRealPoint>> bridges;
    for (size_t h : holes) {
        const std::vector<TRealPoint>& hole = Rings[h];
        const std::vector<TRingVertex> turned = Turned(hole, h, false);
        // The hole's leftmost vertex, bridged to the nearest vertex of the
        // ring that sees it past every edge.
        size_t from = 0;
        for (size_t i = 1; i < turned.size(); ++i) {
            const TRealPoint p = at(turned[i]), q = at(turned[from]);
            if (p.xi < q.xi || (p.xi == q.xi && p.yi < q.yi))
                from = i;
        }
        const TRealPoint p = at(turned[from]);
        std::vector<size_t> order(ring.size());
        std::iota(order.begin(), order.end(), size_t{0});
        const auto distance = [&](size_t i) { return std::hypot(at(ring[i]).xi - p.xi, at(ring[i]).yi - p.yi); };
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return distance(a) < distance(b); });
        size_t to = ring.size();
        for (size_t candidate : order) {
            const TRealPoint q = at(ring[candidate]);
            bool clear = true;
            for (size_t k = 0; clear && k < Rings.size(); ++k)
                clear = !CrossesRing(p, q, Rings[k]);
            for (size_t k = 0; clear && k < bridges.size(); ++k)
                clear = !CrossesRing(p, q, {bridges[k].first, bridges[k].second});
            if (clear) {
                to = candidate;
                break;
            }
        }
        if (to == ring.size())
            continue;
        bridges.emplace_back(p, at(ring[to]));
        // Along the ring to its bridge end, round the hole from p back to p,
        // then from the bridge end on.
        std::vector<TRingVertex> joined;
        joined.reserve(ring.size() + turned.size() + 2);
        joined.insert(joined.end(), ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(to) + 1);
        for (size_t i = 0; i <= turned.size(); ++i)
            joined.push_back(turned[(from + i) % turned.size()]);
        joined.insert(joined.end(), ring.begin() + static_cast<std::ptrdiff_t>(to), ring.end());
        ring = std::move(joined);
    }
    return ring;
}

}  // namespace vialtro
