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
    FAscending = true;
    for (size_t i = 1; i < n; ++i) {
        const TCurvePoint& a = *FItems[i - 1];
        const TCurvePoint& b = *FItems[i];
        TPiece& p = FPieces[i];
        p.ax = a.x, p.ay = a.y, p.bx = b.x, p.by = b.y;
        p.arc = b.isArc;
        p.cx = b.cx, p.cy = b.cy, p.r2 = b.Radious * b.Radious;
        const bool ccw = (a.x - b.cx) * (b.y - b.cy) - (a.y - b.cy) * (b.x - b.cx) > 0;
        p.ox = ccw ? a.x : b.x;
        p.oy = ccw ? a.y : b.y;
        p.ux = ccw ? b.x - a.x : a.x - b.x;
        p.uy = ccw ? b.y - a.y : a.y - b.y;
        if (!(b.x >= a.x))  // a station that goes back, or is not a number
            FAscending = false;
    }
    FPrepared = true;
}

int TCurvePointList::FirstPiece(double aX, int hint) const
{
    const int n = static_cast<int>(FItems.size());
    // Over ascending stations the pieces that hold aX are those from the
    // first whose end lies beyond aX less the tolerance, for as long as
    // their start lies before aX plus the tolerance.
    const auto endsBeyond = [&](int i) { return aX < FPieces[static_cast<size_t>(i)].bx + 0.0005; };
    int lo = 1, hi = n;
    if (hint >= 1 && hint < n) {
        // Lookups at increasing stations find their first piece at the hint
        // or a few pieces after it; any other station is searched for.
        if (hint > 1 && endsBeyond(hint - 1)) {
            hi = hint - 1;
        } else {
            lo = hint;
            for (int k = 0; k < 4 && lo < n && !endsBeyond(lo); ++k)
                ++lo;
        }
    }
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (endsBeyond(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// The elevation on piece i, which holds aX: its index, or -1 when the
// vertical through aX misses the arc.
int TCurvePointList::PieceElevation(int i, double aX, double& aY) const
{
    const TPiece& p = FPieces[static_cast<size_t>(i)];
    if (!p.arc) {
        // A piece of zero length answers its right point.
        aY = p.bx == p.ax ? p.by : p.by - (p.by - p.ay) / (p.bx - p.ax) * (p.bx - aX);
        return i;
    }
    // The vertical through aX meets the circle at cy -+ h; the lower point
    // is tried first.
    const double dx = aX - p.cx;
    const double h2 = p.r2 - dx * dx;
    if (!(h2 >= 0))
        return -1;
    const double h = std::sqrt(h2);
    const double side = (aX - p.ox) * p.uy;
    if (side - (p.cy - h - p.oy) * p.ux >= 0) {
        aY = p.cy - h;
        return i;
    }
    if (side - (p.cy + h - p.oy) * p.ux >= 0) {
        aY = p.cy + h;
        return i;
    }
    return -1;
}

int TCurvePointList::YatX(double aX, double& aY)
{
    if (!FPrepared)
        Prepare();
    aY = Undefined;
    int result = -1;
    const int n = static_cast<int>(FItems.size());
    // The answer is that of the first piece, in the line's order, that holds
    // the station and has a point on it: a curve's circle may refuse a
    // station within the tolerance of its ends, which the tangent beside it
    // then answers. LastAcquired only tells where to start looking.
    if (FAscending) {
        for (int i = FirstPiece(aX, LastAcquired); i < n && aX > FPieces[static_cast<size_t>(i)].ax - 0.0005; ++i)
            if ((result = PieceElevation(i, aX, aY)) >= 0)
                break;
    } else {
        for (int i = 1; i < n; ++i)
            if (Holds(i, aX) && (result = PieceElevation(i, aX, aY)) >= 0)
                break;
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
    double ym = 0, yp = 0, y0 = 0;
    // The lookups run in increasing station so that each resumes the last.
    const bool hasM = YatX(ax - 0.001, ym) >= 0;
    if (hasM) {
        if (YatX(ax + 0.001, yp) >= 0) {
            slope = (yp - ym) / 0.002 * factor;
            return 1;
        }
        if (YatX(ax, y0) >= 0) {
            slope = (y0 - ym) / 0.001 * factor;
            return 1;
        }
        return -1;
    }
    if (YatX(ax, y0) >= 0 && YatX(ax + 0.001, yp) >= 0) {
        slope = (yp - y0) / 0.001 * factor;
        return 1;
    }
    return -1;
}

}  // namespace vialtro
