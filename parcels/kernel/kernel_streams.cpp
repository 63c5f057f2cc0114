/*
 * Writes and reads string lists, each framed as one record, and bare vectors of two 8-byte doubles
 * with no frame, whose reader must know where they stand.
 */
#include "parcels/kernel/kernel_streams.h"

#include "core/stream.h"
#include "document/stream_helpers.h"

#include <algorithm>

namespace vialtro::parcels {

void SaveStringList(const std::vector<std::string>& List, TStream& St)
{
    StreamBeginRecord(St);
    const int32_t n = static_cast<int32_t>(List.size());
    St.Write(&n, 4);
    for (const std::string& s : List)
        StreamWriteAnsiText(s, St);
    StreamEndRecord(St);
}

bool LoadStringList(std::vector<std::string>& List, TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    int32_t n = 0;
    bool ok = length >= 4 && St.Read(&n, 4) == 4 && n >= 0;
    if (ok) {
        // Each string takes at least its 4-byte length: a count beyond what
        // the record can hold reads what it holds and fails.
        const int32_t fit = (length - 4) / 4;
        // Strings are appended to List and stay there even on failure: a 12-byte record claiming 5
        // strings has fit = 2, so two are read and the result is false.
        for (int32_t i = 0; i < std::min(n, fit); ++i) {
            std::string s;
            StreamReadAnsiText(s, St);
            List.push_back(std::move(s));
        }
        ok = n <= fit;
    }
    StreamEndRecord(St);
    return ok;
}

void WriteVector(TStream& St, const TVector2& v)
{
    St.Write(&v.X, 8);
    St.Write(&v.Y, 8);
}

bool ReadVector(TStream& St, TVector2& v)
{
    // Reading into locals leaves v unchanged when the stream ends early.
    double x = 0, y = 0;
    if (St.Read(&x, 8) != 8 || St.Read(&y, 8) != 8)
        return false;
    v = TVector2{x, y};
    return true;
}

}  // namespace vialtro::parcels
