#pragma once
// Writing and reading the value lists of the alignment elements' records.
#include "document/field_stream.h"

#include <initializer_list>

namespace vialtro::element_fields {

inline void Write(TStream& St, std::initializer_list<double> values)
{
    TFieldWriter w(St);
    for (double v : values)
        w.Double(v);
}

// Reads until the first value that does not come whole: a shorter record
// leaves the values it lacks as they were. False when one was missing.
inline bool Read(TStream& St, std::initializer_list<double*> values)
{
    TFieldReader r(St);
    for (double* v : values) {
        const double d = r.Double();
        if (!r.Complete())
            return false;
        *v = d;
    }
    return true;
}

}  // namespace vialtro::element_fields
