#include "profile/model/mhko_point.h"

#include "core/real_point.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/section.h"
#include "road/record_reader.h"

#include <algorithm>

namespace vialtro {

static_assert(sizeof(TMhkoPoint) <= 24, "a profile holds a point for each station and ground line");

int TMhkoPoint::Index() const
{
    const TMhkoLine* line = Line();
    if (!line)
        return -1;
    const TMhkoPointList& points = line->Points;
    if (FIndex >= 0 && FIndex < points.Count() && points[FIndex] == this)
        return FIndex;
    // Not asked yet, or an insertion or deletion moved the points: number
    // them all in one pass, so that a line is not searched once a point.
    for (int64_t i = 0; i < points.Count(); ++i)
        points[i]->FIndex = static_cast<int>(i);
    if (!(FIndex >= 0 && FIndex < points.Count() && points[FIndex] == this))
        FIndex = -1;
    return FIndex;
}

TSection* TMhkoPoint::Station() const
{
    const TLse* lse = TLse::Of(FLine);
    const int i = Index();
    if (!lse || i < 0 || i >= lse->Sections.Count())
        return nullptr;
    return lse->Sections[i];
}

double TMhkoPoint::x() const
{
    const TSection* s = Station();
    return s ? s->x : Undefined;
}

double TMhkoPoint::xs() const
{
    const TSection* s = Station();
    return s ? s->xs() : Undefined;
}

void TMhkoPoint::SetX(double v)
{
    TSection* s = Station();
    if (!s)
        return;
    const TSectionList& sections = TLse::Of(FLine)->Sections;
    const int i = Index();
    const double upper = i < sections.Count() - 1 ? sections[i + 1]->x : 1e100;
    const double lower = i > 0 ? sections[i - 1]->x : -1e100;
    s->Setx(std::max(lower, std::min(v, upper)));
}

void TMhkoPoint::SetXS(double v)
{
    TSection* s = Station();
    if (!s)
        return;
    const TSectionList& sections = TLse::Of(FLine)->Sections;
    const int i = Index();
    const double upper = i < sections.Count() - 1 ? sections[i + 1]->xs() : 1e100;
    const double lower = i > 0 ? sections[i - 1]->xs() : -1e100;
    s->Setxs(std::max(lower, std::min(v, upper)));
}

void TMhkoPoint::SetY(double v)
{
    y = v;
    Valid = true;
    if (TMhkoLine* line = Line())
        line->SetLimitsInvalidated(true);
}

void TMhkoPoint::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Double(y);
    w.Bool(Valid);
    StreamEndRecord(St);
}

bool TMhkoPoint::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length >= 0) {
        TRecordReader r(St, length);
        r.Double(y);
        r.Bool(Valid);
        StreamEndRecord(St);
    }
    return length >= 0;
}

int TMhkoPointList::YatX(double aX, double& aY) const
{
    const int n = static_cast<int>(Count());
    if (n < 2)
        return -1;
    const TSectionList* sections = FSections;
    if (!sections) {
        const TLse* lse = TLse::Of(First()->Line());
        sections = lse ? &lse->Sections : nullptr;
    }
    if (!sections || sections->Count() < n)
        return -1;
    const TSectionList& s = *sections;
    const auto holds = [&](int i) { return i >= 1 && i < n && s[i - 1]->x <= aX && aX <= s[i]->x; };
    int mid = -1;
    if (holds(FLast))
        mid = FLast;
    else if (holds(FLast + 1))
        mid = FLast + 1;
    else
        mid = FindInterval(n, aX, [&s](int i) { return s[i]->x; });
    if (mid < 0)
        return -1;
    FLast = mid;
    const double x0 = s[mid - 1]->x, x1 = s[mid]->x;
    const double y0 = GetItem(mid - 1)->y, y1 = GetItem(mid)->y;
    // A segment of zero length answers its right point.
    aY = x1 == x0 ? y1 : y0 + (y1 - y0) / (x1 - x0) * (aX - x0);
    return mid;
}

}  // namespace vialtro
