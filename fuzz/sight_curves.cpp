// A sight curve from any bytes: as the curve fields of a road's record (a
// memory stream, so the count is bounded only by the bytes that come) and
// as a dump file. Nothing may crash or run on; a curve read from the record
// bytes saves and reads back to the same bytes.
#include "core/memory_stream.h"
#include "fuzz_temp_file.h"
#include "road/sight/sight_curve.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace vialtro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        TMemoryStream in;
        if (size)
            in.Write(data, static_cast<int32_t>(size));
        in.SetPosition(0);
        sight::TCurve c(64);
        const bool whole = c.LoadFromStream(in);
        if (c.Count() > static_cast<int>(size / 26) + 1)
            std::abort();
        TMemoryStream out;
        c.SaveToStream(out);
        out.SetPosition(0);
        sight::TCurve again(64);
        if (!again.LoadFromStream(out) || again.Count() != c.Count())
            std::abort();
        TMemoryStream out2;
        again.SaveToStream(out2);
        if (out2.DataSize() != out.DataSize() ||
            std::memcmp(out2.Memory(), out.Memory(), static_cast<size_t>(out.DataSize())) != 0)
            std::abort();
        (void)whole;
    }
    {
        const auto& file = fuzz::WriteTempFile("sight.dump", data, size);
        sight::TCurve c(64);
        c.LoadFromDumpFile(file.string());
        if (c.Count() > static_cast<int>(size / 4) + 1)
            std::abort();
        c.Reverse();
        c.RemoveDuplicates(0);
        sight::TDouglasPeuckerCurveSimplifier s;
        s.fCurve = &c;
        s.fTolerance = 0.01;
        s.Simplify();
    }
    return 0;
}
