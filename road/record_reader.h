#pragma once
// TRecordReader: reads the fields of one record of a road's stream in
// order while they come whole. A field that does not come whole keeps the
// value it had, and so does every later one, so that a short record leaves
// the fields it lacks at their creation values. A real that is not finite
// reads as undefined (-98765); a text is bounded by the record's bytes.
#include "core/real_point.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace vialtro {

class TRecordReader {
public:
    TRecordReader(TStream& St, int64_t length) : FReader(St, length) {}
    void Double(double& v)
    {
        const double d = FReader.Double();
        if (FReader.Complete())
            v = std::isfinite(d) ? d : Undefined;
    }
    // A real that comes whole and is finite replaces v; any other keeps it.
    void FiniteDouble(double& v)
    {
        const double d = FReader.Double();
        if (FReader.Complete() && std::isfinite(d))
            v = d;
    }
    void Int32(int32_t& v)
    {
        const int32_t d = FReader.Int32();
        if (FReader.Complete())
            v = d;
    }
    void Byte(uint8_t& v)
    {
        const uint8_t d = FReader.Byte();
        if (FReader.Complete())
            v = d;
    }
    void Bool(bool& v)
    {
        const uint8_t d = FReader.Byte();
        if (FReader.Complete())
            v = d != 0;
    }
    void Text(std::string& v)
    {
        std::string t = FReader.AnsiText();
        if (FReader.Complete())
            v = std::move(t);
    }
    void Skip(int32_t count) { FReader.Skip(count); }
    bool Complete() const { return FReader.Complete(); }

private:
    TFieldReader FReader;
};

// Reads one record of fields with read(reader), the reader bounded by the
// record's length; false when no record follows.
template <class F>
bool ReadRecordFields(TStream& St, F&& read)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    TRecordReader r(St, length);
    read(r);
    StreamEndRecord(St);
    return true;
}

}  // namespace vialtro
