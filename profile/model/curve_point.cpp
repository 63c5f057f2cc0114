#include "profile/model/curve_point.h"

#include "core/real_point.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "geometry/circle_geometry.h"
#include "road/record_reader.h"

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
    }
    StreamEndRecord(St);
    return length >= 0;
}

TCurvePoint* TCurvePointList::Add(std::unique_ptr<TCurvePoint> item)
{
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

TCurvePoint* TCurvePointList::Insert(int64_t i, std::unique_ptr<TCurvePoint> item)
{
    auto it = FItems.insert(FItems.begin() + i, std::move(item));
    LastAcquired = -1;
    return it->get();
}

void TCurvePointList::Delete(int64_t i)
{
    FItems.erase(FItems.begin() + i);
    LastAcquired = -1;
}

void TCurvePointList::Clear()
{
    FItems.clear();
    LastAcquired = -1;
}

int TCurvePointList::YatX(double aX, double& aY)
{
    aY = Undefined;
    int result = -1;
    const int n = static_cast<int>(FItems.size());
    int start = 1;
    if (LastAcquired != -1 && LastAcquired < n && LastAcquired >= 1 &&
        aX > FItems[static_cast<size_t>(LastAcquired - 1)]->x - 0.0005)
        start = LastAcquired;
    for (int i = start; i < n; ++i) {
        const TCurvePoint& a = *FItems[static_cast<size_t>(i - 1)];
        const TCurvePoint& b = *FItems[static_cast<size_t>(i)];
        if (!(aX > a.x - 0.0005 && aX < b.x + 0.0005))
            continue;
        if (!b.isArc) {
            // A piece of zero length answers its right point.
            aY = b.x == a.x ? b.y : b.y - (b.y - a.y) / (b.x - a.x) * (b.x - aX);
            result = i;
        } else {
            const double R = b.Radious;
            double lx, ly, ux, uy;
            if (SegmentCirclePoints(aX, b.cy + R + 20, aX, b.cy - R - 20, b.cx, b.cy, R, lx, ly, ux, uy)) {
                if (lx != Undefined && PointWithinArc(a.x, a.y, b.x, b.y, b.cx, b.cy, lx, ly)) {
                    aY = ly;
                    result = i;
                } else if (ux != Undefined && PointWithinArc(a.x, a.y, b.x, b.y, b.cx, b.cy, ux, uy)) {
                    aY = uy;
                    result = i;
                }
            }
        }
        break;
    }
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
