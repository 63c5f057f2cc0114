#pragma once
// Field reads of the intersection records: a field that does not come whole
// keeps its value and so does every later one of the record; a real that is
// not finite becomes undefined.
#include "core/real_point.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"

#include <cmath>
#include <cstdint>

namespace vialtro::junction_fields {

inline void Real(TFieldReader& r, double& v)
{
    const double d = r.Double();
    if (r.Complete())
        v = std::isfinite(d) ? d : Undefined;
}
inline void Point(TFieldReader& r, TRealPoint& p)
{
    Real(r, p.xi);
    Real(r, p.yi);
}
inline void Int(TFieldReader& r, int32_t& v)
{
    const int32_t d = r.Int32();
    if (r.Complete())
        v = d;
}
inline void Flag(TFieldReader& r, bool& v)
{
    const uint8_t d = r.Byte();
    if (r.Complete())
        v = d != 0;
}
inline void Byte(TFieldReader& r, uint8_t& v)
{
    const uint8_t d = r.Byte();
    if (r.Complete())
        v = d;
}
inline void Point(TFieldWriter& w, TRealPoint p)
{
    w.Double(p.xi);
    w.Double(p.yi);
}

// Opens the next record, reads it with read(reader) and closes it; false
// when no record follows.
template <class F>
bool InRecord(TStream& St, F&& read)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    TFieldReader r(St, length);
    read(r);
    StreamEndRecord(St);
    return true;
}

}  // namespace vialtro::junction_fields
