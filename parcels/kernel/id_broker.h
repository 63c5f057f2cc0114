#pragma once
// TIDBroker: hands out the ids of the parcels, 0, 1, 2 ..., and keeps the
// next one in the parcels' stream.
#include <cstdint>

namespace vialtro {
class TStream;
}

namespace vialtro::parcels {

class TIDBroker {
public:
    // The next id; raises "Cannot allocate ID" rather than wrap around.
    uint32_t Allocate();
    uint32_t NextID() const { return fNextID; }
    // An id that no item holds any more: the newest given back (its item
    // thrown away as it was made, or its creation undone) is allocated
    // again; an older one stays used.
    void GiveBack(int64_t ID);
    // An id an item holds again (its creation redone): the next is past it.
    void Hold(int64_t ID);
    // One record holding the next id in 4 bytes.
    void SaveToStream(vialtro::TStream& st) const;
    // False, the broker unchanged, when the record is missing or short.
    bool LoadFromStream(vialtro::TStream& st);

private:
    uint32_t fNextID = 0;
};

}  // namespace vialtro::parcels
