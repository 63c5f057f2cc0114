#include "profile/model/section.h"

#include "core/real_point.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "profile/model/lse.h"
#include "road/record_reader.h"

namespace vialtro {

double TSection::xs() const { return x + TLse::StartKilometerOf(Owner); }

void TSection::Setxs(double v) { x = v - TLse::StartKilometerOf(Owner); }

std::unique_ptr<TCloneable> TSection::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TSection>(aOwner ? aOwner : Owner);
}

void TSection::AssignTo(TCloneable& clone) const
{
    auto& c = dynamic_cast<TSection&>(clone);
    c.x = x;
    c.Name = Name;
    c.dy = dy;
    c.BreakPoint = BreakPoint;
    c.Frozen = Frozen;
}

void TSection::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Double(x);
    w.AnsiText(Name);
    w.Double(dy);
    w.Bool(BreakPoint);
    w.Bool(Frozen);
    StreamEndRecord(St);
}

void TSection::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length >= 0) {
        TRecordReader r(St, length);
        r.Double(x);
        r.Text(Name);
        r.Double(dy);
        r.Bool(BreakPoint);
        r.Bool(Frozen);
        StreamEndRecord(St);
    }
}

int TSectionList::SectionAfter(double ax) const
{
    const int n = static_cast<int>(Count());
    if (n == 0)
        return -1;
    if (First()->x > ax)
        return 0;
    if (ax > Last()->x)
        return -1;
    return FindInterval(n, ax, [this](int i) { return GetItem(i)->x; });
}

double TSectionList::SectionDy(double KmPos, bool) const
{
    double result = Undefined;
    for (const auto& s : *this) {
        result = s->dy;
        if (s->x > KmPos - 0.0005)
            break;
    }
    return result;
}

}  // namespace vialtro
