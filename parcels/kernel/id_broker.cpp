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
