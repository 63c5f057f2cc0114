/*
 * Counts ids upward in a single number, which undo and redo can move back or forward and which is
 * saved as one record.
 */
#include "parcels/kernel/id_broker.h"

#include "core/error.h"
#include "core/stream.h"
#include "document/stream_helpers.h"

namespace vialtro::parcels {

uint32_t TIDBroker::Allocate()
{
    if (fNextID == 4294967295u)
        throw EVialtroError("Cannot allocate ID");
    return fNextID++;
}

void TIDBroker::GiveBack(int64_t ID)
{
    // With 6 next, giving back 5 makes 5 next, while giving back 3 changes nothing.
    if (fNextID > 0 && ID == static_cast<int64_t>(fNextID) - 1)
        --fNextID;
}

void TIDBroker::Hold(int64_t ID)
{
    // The upper bound keeps ID + 1 within 32 bits.
    if (ID >= static_cast<int64_t>(fNextID) && ID < 4294967295)
        fNextID = static_cast<uint32_t>(ID + 1);
}

void TIDBroker::SaveToStream(TStream& st) const
{
    StreamBeginRecord(st);
    const uint32_t v = fNextID;
    st.Write(&v, 4);
    StreamEndRecord(st);
}

bool TIDBroker::LoadFromStream(TStream& st)
{
    const int32_t length = StreamReadRecord(st);
    if (length < 0)
        return false;
    uint32_t v = 0;
    const bool whole = length >= 4 && st.Read(&v, 4) == 4;
    StreamEndRecord(st);
    if (whole)
        fNextID = v;
    return whole;
}

}  // namespace vialtro::parcels
