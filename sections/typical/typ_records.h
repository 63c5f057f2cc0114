#pragma once
// The record helpers the parts of a typical section store themselves with.
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "road/record_reader.h"
#include "sections/typical/typ_point.h"

namespace vialtro {

// dst emptied and given clones of every part of src (owner owner) in
// order, ids and the next id as they are, a part without an id included.
inline void CloneTypParts(const TTypRootList& src, TTypRootList& dst, TCloneable* owner)
{
    dst.Clear();
    for (const TTypRoot* part : src) {
        auto* c = static_cast<TTypRoot*>(part->CloneObject(owner).release());
        dst.Add(c);
        c->id = part->id;
    }
    dst.idMax = src.idMax;
}

// A record's reference to its carriageway moved to another id; the empty
// reference stays empty.
inline void MoveToCarriageway(TTypPointRec& r, int32_t odoId)
{
    if (r.OdoId != -1)
        r.OdoId = odoId;
}

// f(reference) for each reference a point's kind uses, the kind's own
// first and the slope's last: those of a flag of 1, the segment and the
// second-slope points always; points of two slopes only with twoSlopes.
template <class Point, class F>
void ForUsedTypRefs(Point& q, bool twoSlopes, F&& f)
{
    const auto use = [&](bool used, auto& r) {
        if (used)
            f(r);
    };
    switch (q.Kind) {
    case 0: use(q.DxF == 1, q.DxPointRec), use(q.DyF == 1, q.DyPointRec); return;
    case 1: use(q.DxF == 1, q.DxPointRec); break;
    case 2: use(q.DyF == 1, q.DyPointRec); break;
    case 3: use(q.MhkosF == 1, q.MhkosPointRec); break;
    case 4: use(true, q.SegPointRec); break;
    case 5:
        if (!twoSlopes)
            return;
        use(true, q.Klish2PointRec);
        break;
    default: return;
    }
    use(q.KlishF == 1, q.KlishPointRec);
}

inline void ReadTypPointRec(TRecordReader& r, TTypPointRec& rec)
{
    r.Int32(rec.OdoId);
    r.Int32(rec.LvlId);
    r.Int32(rec.ModId);
    r.Int32(rec.PntId);
}

inline void WriteTypPointRec(TFieldWriter& w, const TTypPointRec& rec)
{
    w.Int32(rec.OdoId);
    w.Int32(rec.LvlId);
    w.Int32(rec.ModId);
    w.Int32(rec.PntId);
}

// The dimension marks: the marker and the set, or an older record's kind
// and place.
inline void ReadTypDimSet(TRecordReader& r, TDimSet& set)
{
    int32_t first = 0;
    int32_t second = 0;
    r.Int32(first);
    r.Int32(second);
    if (!r.Complete())
        return;
    set = first == TypDimSetMarker ? static_cast<TDimSet>(second) : DimSetFromOldForm(first, second);
}

inline void WriteTypDimSet(TFieldWriter& w, TDimSet set)
{
    w.Int32(TypDimSetMarker);
    w.Int32(static_cast<int32_t>(set));
}

}  // namespace vialtro
