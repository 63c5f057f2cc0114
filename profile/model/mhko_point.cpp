/*
 * Streams single ground points and interpolates a ground line's height between the profile
 * stations. The station list comes from the constructor or, failing that, from the line's profile
 * at each call; it must hold at least as many stations as there are points.
 */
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

static_assert(sizeof(TMhkoPoint) <= 16, "a profile holds a point for each station and ground line");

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
    // Without a record, y and Valid keep their values.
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
        const TLse* lse = FLine ? FLine->Lse() : nullptr;
        sections = lse ? &lse->Sections : nullptr;
    }
    if (!sections || sections->Count() < n)
        return -1;
    const TSectionList& s = *sections;
    // Tests whether segment i, from station i - 1 to i, contains aX, ends included.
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
    // Kept for the next lookup; a stale index does no harm, since holds checks it against the
    // current stations first.
    FLast = mid;
    const double x0 = s[mid - 1]->x, x1 = s[mid]->x;
    // Heights 100 and 104 at stations 20 and 40 give 101 at 25.
    const double y0 = GetItem(mid - 1)->y, y1 = GetItem(mid)->y;
    // A segment of zero length answers its right point.
    aY = x1 == x0 ? y1 : y0 + (y1 - y0) / (x1 - x0) * (aX - x0);
    return mid;
}

}  // namespace vialtro
