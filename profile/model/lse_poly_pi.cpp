/*
 * Keeps one vertical PI and looks up elevations and lengths along a list of them. An edit goes
 * through a setter, which stores the value and then has the owning grade line recompute its PIs; a
 * PI without such an owner just stores it. Stations are held relative to the profile's start, and
 * the XS forms convert by the start kilometre. The stream methods rely on one fixed field order,
 * followed by the flag's own record.
 */
#include "profile/model/lse_poly_pi.h"

#include "core/real_point.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "profile/model/lse.h"
#include "profile/model/pi_flag.h"
#include "profile/model/poly_line.h"
#include "road/record_reader.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

TLsePolyPI::TLsePolyPI(TCloneable* aOwner) : TCloneable(aOwner), Flag(std::make_unique<TPIFlag>(this))
{
    const TLse* lse = TLse::Of(aOwner);
    _ArcRadius = lse ? lse->DefaultArcRadius : 300.0;
}

TLsePolyPI::~TLsePolyPI() = default;

TPolyLine* TLsePolyPI::Line() const { return dynamic_cast<TPolyLine*>(Owner); }

double TLsePolyPI::xs() const { return x + TLse::StartKilometerOf(this); }
double TLsePolyPI::ArcXS() const { return _ArcX + TLse::StartKilometerOf(this); }
double TLsePolyPI::ArcE1XS() const { return _ArcE1X + TLse::StartKilometerOf(this); }
double TLsePolyPI::ArcE2XS() const { return _ArcE2X + TLse::StartKilometerOf(this); }

void TLsePolyPI::Changed()
{
    if (TPolyLine* line = Line()) {
        line->CalcAllPIs();
        line->SetLimitsInvalidated(true);
    }
}

void TLsePolyPI::SetX(double v)
{
    // The neighbours bound the station, so a move cannot reorder the list: between PIs at 100 and
    // 200, a request for 250 stores 200. Equality is allowed, which is why the lookups below
    // handle segments of zero length. The first and last PI are free on their outer side.
    if (TPolyLine* line = Line()) {
        const int64_t i = line->PIList.IndexOf(this);
        const int64_t n = line->PIList.Count();
        const double upper = i >= 0 && i < n - 1 ? line->PIList[i + 1]->x : 1e100;
        const double lower = i > 0 ? line->PIList[i - 1]->x : -1e100;
        v = std::max(lower, std::min(v, upper));
    }
    x = v;
    Changed();
}

void TLsePolyPI::SetXS(double v) { SetX(v - TLse::StartKilometerOf(this)); }

void TLsePolyPI::SetY(double v)
{
    y = v;
    Changed();
}

void TLsePolyPI::SetRadius(double v)
{
    _ArcRadius = v;
    Changed();
}

std::unique_ptr<TCloneable> TLsePolyPI::NewClone(TCloneable* aOwner) const
{
    // Falls back on this PI's owner so that the clone's constructor can still look for a profile;
    // the radius it picks is overwritten by AssignTo.
    return std::make_unique<TLsePolyPI>(aOwner ? aOwner : Owner);
}

void TLsePolyPI::AssignTo(TCloneable& clone) const
{
    auto& c = dynamic_cast<TLsePolyPI&>(clone);
    c.x = x;
    c.y = y;
    c._ArcRadius = _ArcRadius;
    c._ArcX = _ArcX;
    c._ArcY = _ArcY;
    c._ArcF1 = _ArcF1;
    c._ArcF2 = _ArcF2;
    c._ArcE1X = _ArcE1X;
    c._ArcE1Y = _ArcE1Y;
    c._ArcE2X = _ArcE2X;
    c._ArcE2Y = _ArcE2Y;
    c.T = T;
    c.d = d;
    c.OkL = OkL;
    c.OkR = OkR;
    c.isInterpolation = isInterpolation;
    c.isBreak = isBreak;
    c.isClockWise = isClockWise;
    // The clone has its own flag from its constructor; the contents are copied into it, not the
    // pointer.
    Flag->CloneObject(static_cast<TCloneable&>(*c.Flag));
}

void TLsePolyPI::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    for (double v : {x, y, _ArcRadius, _ArcX, _ArcY, _ArcF1, _ArcF2, _ArcE1X, _ArcE1Y, _ArcE2X, _ArcE2Y})
        w.Double(v);
    // OkR comes last, apart from OkL; LoadFromStream must use the same order.
    for (bool b : {OkL, isInterpolation, isBreak, isClockWise, OkR})
        w.Bool(b);
    w.Double(T);
    w.Double(d);
    StreamEndRecord(St);
    Flag->SaveToStream(St);
}

bool TLsePolyPI::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length >= 0) {
        TRecordReader r(St, length);
        for (double* v : {&x, &y, &_ArcRadius, &_ArcX, &_ArcY, &_ArcF1, &_ArcF2, &_ArcE1X, &_ArcE1Y, &_ArcE2X, &_ArcE2Y})
            r.Double(*v);
        for (bool* b : {&OkL, &isInterpolation, &isBreak, &isClockWise, &OkR})
            r.Bool(*b);
        r.Double(T);
        r.Double(d);
        StreamEndRecord(St);
    }
    if (length < 0)
        return false;
    Flag->LoadFromStream(St);
    return true;
}

int TLsePolyPointList::YatX(double aX, double& aY) const
{
    aY = Undefined;
    for (int64_t i = 1; i < Count(); ++i) {
        const TLsePolyPI& a = *GetItem(i - 1);
        const TLsePolyPI& b = *GetItem(i);
        // At a station shared by two segments the earlier one answers. From (0, 10) to (100, 12),
        // station 25 gives 12 - 0.02 * 75 = 10.5.
        if (aX < b.x + 0.0005 && aX > a.x - 0.0005) {
            // A segment of zero length answers its right PI.
            aY = b.x == a.x ? b.y : b.y - (b.y - a.y) / (b.x - a.x) * (b.x - aX);
            return static_cast<int>(i);
        }
    }
    return -1;
}

double TLsePolyPointList::LengthAtX(double aX) const
{
    double total = 0;
    for (int64_t i = 1; i < Count(); ++i) {
        const TLsePolyPI& a = *GetItem(i - 1);
        const TLsePolyPI& b = *GetItem(i);
        // Whole segments are summed until the one holding the station adds its part: with PIs (0,
        // 0), (30, 40) and (60, 40), station 45 gives 50 + 15 = 65.
        if (b.x + 0.0005 > aX && aX > a.x - 0.0005) {
            const double yA = b.x == a.x ? b.y : b.y - (b.y - a.y) / (b.x - a.x) * (b.x - aX);
            return total + std::hypot(a.x - aX, a.y - yA);
        }
        total += std::hypot(b.x - a.x, b.y - a.y);
    }
    return total;
}

}  // namespace vialtro
