#include "profile/model/curve_point.h"

#include "core/real_point.h"
#include "document/field_stream.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "geometry/circle_geometry.h"
#include "profile/model/record_bytes.h"
#include "road/record_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vialtro {

std::unique_ptr<TCloneable> TCurvePoint::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TCurvePoint>(aOwner ? aOwner : Owner);
}

void TCurvePoint::AssignTo(TCloneable& clone) const
{
    TCloneable::AssignTo(clone);
    auto& c = dynamic_cast<TCurvePoint&>(clone);
    c.isArc = isArc;
    c.f = f;
    c.cx = cx;
    c.cy = cy;
    c.x = x;
    c.y = y;
    c.Radious = Radious;
    c.Ok = Ok;
    c.isInterpolation = isInterpolation;
    c.isBreak = isBreak;
    c.isClockWise = isClockWise;
}

void TCurvePoint::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Bool(isArc);
    for (double v : {f, cx, cy, x, y, Radious})
        w.Double(v);
    for (bool b : {Ok, isInterpolation, isBreak, isClockWise})
        w.Bool(b);
    StreamEndRecord(St);
}

bool TCurvePoint::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length >= 0) {
        TRecordReader r(St, length);
        r.Bool(isArc);
        for (double* v : {&f, &cx, &cy, &x, &y, &Radious})
            r.Double(*v);
        for (bool* b : {&Ok, &isInterpolation, &isBreak, &isClockWise})
            r.Bool(*b);
        StreamEndRecord(St);
    }
    return length >= 0;
}

namespace {

// A point's record: the arc flag, six reals and four flags.
constexpr int32_t CurveRecordSize = 1 + 6 * 8 + 4;
constexpr int32_t CurveRunSize = 4 + CurveRecordSize;

using record_bytes::GetReal;
using record_bytes::Put;

}  // namespace

void TCurvePointList::SaveToStream(TStream& St) const
{
    auto* rs = TRecordStream::ForRecordRuns(St);
    if (!rs) {
        for (const auto& p : FItems)
            p->SaveToStream(St);
        return;
    }
    // A grade line holds a few hundred points: the run is no larger than
    // they need.
    TRecordRunWriter run(*rs, std::min(TRecordRunWriter::DefaultRunBytes, FItems.size() * CurveRunSize));
    run.Records(static_cast<int64_t>(FItems.size()), CurveRecordSize, [this](uint8_t* at, int64_t i) {
        const TCurvePoint& p = *FItems[static_cast<size_t>(i)];
        *at++ = p.isArc ? 1 : 0;
        for (double v : {p.f, p.cx, p.cy, p.x, p.y, p.Radious})
            at = Put(at, v);
        for (bool b : {p.Ok, p.isInterpolation, p.isBreak, p.isClockWise})
            *at++ = b ? 1 : 0;
    });
    run.Flush();
}

int32_t TCurvePointList::LoadRun(TStream& St, int32_t n, TCloneable* owner)
{
    if (n <= 0)
        return 0;
    TRecordRunReader run(St, record_bytes::LoadRunBytes);
    return run.ReadSized(n, CurveRecordSize, [this, owner](const uint8_t* records, int32_t count) {
        for (int32_t k = 0; k < count; ++k) {
            const uint8_t* field = records + k * CurveRunSize + 4;
            auto p = std::make_unique<TCurvePoint>(owner);
            p->isArc = *field++ != 0;
            for (double* v : {&p->f, &p->cx, &p->cy, &p->x, &p->y, &p->Radious}) {
                *v = GetReal(field);
                field += 8;
            }
            for (bool* b : {&p->Ok, &p->isInterpolation, &p->isBreak, &p->isClockWise})
                *b = *field++ != 0;
            Add(std::move(p));
        }
    });
}

TCurvePoint* TCurvePointList::Add(std::unique_ptr<TCurvePoint> item)
{
    FItems.push_back(std::move(item));
    Changed();
    return FItems.back().get();
}

TCurvePoint* TCurvePointList::Insert(int64_t i, std::unique_ptr<TCurvePoint> item)
{
    auto it = FItems.insert(FItems.begin() + i, std::move(item));
    LastAcquired = -1;
    Changed();
    return it->get();
}

void TCurvePointList::Delete(int64_t i)
{
    FItems.erase(FItems.begin() + i);
    LastAcquired = -1;
    Changed();
}

std::unique_ptr<TCurvePoint> TCurvePointList::Extract(int64_t i)
{
    std::unique_ptr<TCurvePoint> taken = std::move(FItems[static_cast<size_t>(i)]);
    Delete(i);
    return taken;
}

void TCurvePointList::Clear()
{
    FItems.clear();
    LastAcquired = -1;
    Changed();
}

void TCurvePointList::Prepare() const
{
    const size_t n = FItems.size();
    FPieces.resize(n);
    FEnds.assign(n, -std::numeric_limits<double>::infinity());
    FAscending = true;
    for (size_t i = 1; i < n; ++i) {
        const TCurvePoint& a = *FItems[i - 1];
        const TCurvePoint& b = *FItems[i];
        TPiece& p = FPieces[i];
        p.ax = a.x, p.ay = a.y, p.bx = b.x, p.by = b.y;
        p.slope = b.x == a.x ? 0.0 : (b.y - a.y) / (b.x - a.x);
        p.grade = p.slope;
        p.arc = b.isArc;
        if (!p.arc) {
            // The straight's grade from the curve it leaves, else from the
            // one it meets: the normal to the radius at the tangent point.
            const TCurvePoint* next = i + 1 < n ? FItems[i + 1].get() : nullptr;
            if (a.isArc && a.Ok && a.y != a.cy)
                p.grade = -(a.x - a.cx) / (a.y - a.cy);
            else if (next && next->isArc && b.Ok && b.y != next->cy)
                p.grade = -(b.x - next->cx) / (b.y - next->cy);
        }
        p.cx = b.cx, p.cy = b.cy, p.r2 = b.Radious * b.Radious;
        const bool ccw = (a.x - b.cx) * (b.y - b.cy) - (a.y - b.cy) * (b.x - b.cx) > 0;
        p.ox = ccw ? a.x : b.x;
        p.oy = ccw ? a.y : b.y;
        p.ux = ccw ? b.x - a.x : a.x - b.x;
        p.uy = ccw ? b.y - a.y : a.y - b.y;
        p.slack = 4 * std::numeric_limits<double>::epsilon() *
                  (std::abs(b.cy) + std::abs(b.Radious) + std::abs(p.oy)) * (std::abs(p.ux) + std::abs(p.uy));
        FEnds[i] = p.bx + 0.0005;
        if (!(b.x >= a.x))  // a station that goes back, or is not a number
            FAscending = false;
    }
    // Buckets of equal width over the stations that pieces can hold, as
    // many as there are pieces: bucket k starts at FBucketStart + k width,
    // and FBuckets[k] is the first piece whose end lies beyond that start
    // (less the tolerance).
    FBuckets.clear();
    if (FAscending && n >= 2) {
        const size_t count = n - 1;
        const double from = FPieces[1].ax - 0.0005, to = FEnds[n - 1];
        const double width = (to - from) / static_cast<double>(count);
        // A bucket many times wider than the rounding of stations of that
        // size, so that a station's bucket is off by one at most.
        const double size = std::max({std::abs(from), std::abs(to), 1.0});
        if (std::isfinite(from) && std::isfinite(to) && width > size * 1e-12) {
            FBucketStart = from;
            FBucketScale = 1 / width;
            FBuckets.resize(count + 1);
            size_t piece = 1;
            for (size_t k = 0; k <= count; ++k) {
                const double start = from + static_cast<double>(k) * width;
                while (piece < n && FEnds[piece] <= start)
                    ++piece;
                FBuckets[k] = static_cast<int>(piece);
            }
        }
    }
    FPrepared = true;
}

[[gnu::always_inline]] inline int TCurvePointList::FirstEndBeyond(int lo, int hi, double aX) const
{
    if (hi <= lo)
        return lo;
    // Bisection by selects rather than branches: the steps of a random
    // station mispredict nothing.
    const double* ends = FEnds.data();
    const double* first = ends + lo;
    size_t count = static_cast<size_t>(hi - lo);
    while (count > 1) {
        const size_t half = count / 2;
        first = first[half] <= aX ? first + half : first;
        count -= half;
    }
    return static_cast<int>(first - ends) + (*first <= aX ? 1 : 0);
}

[[gnu::always_inline]] inline int TCurvePointList::FirstPiece(double aX, int hint) const
{
    const int n = static_cast<int>(FItems.size());
    if (n < 2)
        return n;
    const double* ends = FEnds.data();
    // Lookups at increasing stations find their piece at the hint or just
    // after it. The tests are joined without a branch between them, so that
    // random stations, which rarely meet the hint, mispredict nothing.
    if (hint >= 1 && hint < n) {
        if ((ends[hint - 1] <= aX) & (aX < ends[hint]))
            return hint;
        if (hint + 1 < n && ((ends[hint] <= aX) & (aX < ends[hint + 1])))
            return hint + 1;
    }
    const int buckets = static_cast<int>(FBuckets.size()) - 1;
    const double t = buckets > 0 ? (aX - FBucketStart) * FBucketScale : -1.0;
    if (t >= 0 && t < buckets) {
        // The station's bucket and one on either side, against rounding at
        // their bounds: the pieces from the first that ends beyond the
        // bucket before to the first that ends beyond the bucket after.
        const int k = static_cast<int>(t);
        const int lo = FBuckets[static_cast<size_t>(std::max(k - 1, 0))];
        const int hi = FBuckets[static_cast<size_t>(std::min(k + 2, buckets))];
        return FirstEndBeyond(lo, std::min(hi + 1, n), aX);
    }
    return FirstEndBeyond(1, n, aX);
}

// The elevation on piece i, which holds aX: its index, or -1 when the
// vertical through aX misses the arc. Both of the arc's points and the
// straight elevation are formed and the answer selected among them, so that
// lookups that go from arcs to straight pieces at random mispredict little.
[[gnu::always_inline]] inline int TCurvePointList::PieceElevation(int i, double aX, double& aY) const
{
    const TPiece& p = FPieces[static_cast<size_t>(i)];
    // A straight piece of zero length answers its right point.
    const double straight = p.bx == p.ax ? p.by : p.by - p.slope * (p.bx - aX);
    // The vertical through aX meets the circle at cy -+ h; the lower point
    // is tried first.
    const double dx = aX - p.cx;
    const double h2 = p.r2 - dx * dx;
    const double h = std::sqrt(std::max(h2, 0.0));
    const double lower = p.cy - h, upper = p.cy + h;
    const double side = (aX - p.ox) * p.uy;
    const bool lowerOn = side - (lower - p.oy) * p.ux >= -p.slack;
    const bool upperOn = side - (upper - p.oy) * p.ux >= -p.slack;
    aY = p.arc ? (lowerOn ? lower : upper) : straight;
    return !p.arc || ((h2 >= 0) & (lowerOn | upperOn)) ? i : -1;
}

int TCurvePointList::YatX(double aX, double& aY)
{
    if (!FPrepared)
        Prepare();
    aY = Undefined;
    int result = -1;
    const int n = static_cast<int>(FItems.size());
    // The answer is that of the piece whose own stations hold the station
    // and that has a point there, the first such in the line's order; only
    // when none has, the first piece that holds it within the tolerance of
    // its ends: past the joint of two curves the earlier circle, carried
    // on, would answer off the later one, while a curve's circle that
    // refuses a station within the tolerance of its ends leaves it to the
    // tangent beside it. LastAcquired only tells where to start looking.
    int near = -1;
    double nearY = Undefined;
    const auto tryPiece = [&](int i) {
        const TPiece& p = FPieces[static_cast<size_t>(i)];
        const bool own = aX >= p.ax && aX <= p.bx;
        if (!own && near >= 0)
            return false;
        double y = Undefined;
        if (PieceElevation(i, aX, y) < 0)
            return false;
        if (own) {
            result = i;
            aY = y;
            return true;
        }
        near = i;
        nearY = y;
        return false;
    };
    if (FAscending) {
        for (int i = FirstPiece(aX, LastAcquired); i < n && aX > FPieces[static_cast<size_t>(i)].ax - 0.0005; ++i)
            if (tryPiece(i))
                break;
    } else {
        for (int i = 1; i < n; ++i)
            if (Holds(i, aX) && tryPiece(i))
                break;
    }
    if (result < 0 && near >= 0) {
        result = near;
        aY = nearY;
    }
    if (result < 0)
        aY = Undefined;
    LastAcquired = result;
    return result;
}

int TCurvePointList::SlopeAtX(double ax, double& slope, bool PerMil, int)
{
    const double factor = PerMil ? 1000.0 : 100.0;
    slope = 0;
    double y = 0;
    const int i = YatX(ax, y);
    if (i < 0)
        return -1;
    // The slope of the piece that gives the elevation, in closed form: a
    // difference of two elevations a few millimetres apart loses most of its
    // digits to their rounding, which on a flat curve (R 1e9) is of the size
    // of the rise itself.
    const TPiece& p = FPieces[static_cast<size_t>(i)];
    const double rise = y - p.cy;  // -+ the half chord of the vertical through ax
    if (p.arc && rise != 0)
        slope = -(ax - p.cx) / rise * factor;  // normal to the radius through (ax, y)
    else
        slope = p.grade * factor;
    return 1;
}

}  // namespace vialtro
