/*
 * Implements the vertices of section lines, their binary records and the list that holds them.
 * Geometry changed through the setters ends in Invalidate, which marks the owner's limits stale.
 * Saving runs from SaveSecPointRecord to PutFields, reading from ReadSecPointRecord through the
 * caller's make to GetFields, and both sides must keep one field order. Circles and arcs append
 * their own reals through the virtual ExtraCount, GetExtra and SetExtra. The constructors set
 * _Typos and the class's kind bit together, but reading and assigning overwrite _Typos alone.
 */
#include "sections/sec_point.h"

#include "core/block_pool.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "core/real_point.h"
#include "document/record_stream.h"
#include "road/record_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vialtro {

TSecPoint::TSecPoint(TCloneable* aOwner)
    : TSecPoint(aOwner, dynamic_cast<const TSecPointOwner*>(aOwner), dynamic_cast<TGrxItem*>(aOwner))
{
}

TSecPoint::TSecPoint(TCloneable* aOwner, const TSecPointOwner* source, TGrxItem* ownerItem)
    : TBoundedGrxItem(aOwner), FOwnerItem(ownerItem)
{
    RSecPointCodes codes;
    // When the owner hands out no codes, the defaults of the class stand, whatever was written
    // into codes.
    if (source && source->NewPointCodes(codes)) {
        fCode = codes.fCode;
        eCode = codes.eCode;
        eId = codes.eId;
        Klados = codes.Klados;
        Road = codes.Road;
    }
}

// FOwnerItem is the cast result kept from construction, so the usual call costs a comparison
// instead of a dynamic_cast. If Owner has changed since, or was not drawable then, the two
// pointers differ and the cast is made anew.
void TSecPoint::Invalidate()
{
    // Marked once: a curve read point by point tells its project once.
    if (FOwnerItem && FOwnerItem == Owner && !FOwnerItem->GetLimitsInvalidated())
        FOwnerItem->SetLimitsInvalidated(true);
    else if (FOwnerItem != Owner)
        if (auto* owner = dynamic_cast<TGrxItem*>(Owner); owner && !owner->GetLimitsInvalidated())
            owner->SetLimitsInvalidated(true);
}

void TSecPoint::SetX(double aX)
{
    _X = aX;
    Invalidate();
}

void TSecPoint::SetY(double aY)
{
    _Y = aY;
    Invalidate();
}

void TSecPoint::CopyXY(TSecPoint* t) const
{
    if (!t)
        return;
    t->SetX(_X);
    t->SetY(_Y);
}

void TSecPoint::CopyProperties(TSecPoint* t) const
{
    if (!t)
        return;
    t->SetPenUp(_PenUp);
    t->fCode = fCode;
    t->eCode = eCode;
    t->eId = eId;
    t->Side = Side;
    t->Klados = Klados;
    t->Road = Road;
    t->Tomh = Tomh;
    t->FytFlag = FytFlag;
    t->DimSet = DimSet;
    t->DistF = DistF;
    t->TypPointRec = TypPointRec;
    t->IsWhat = IsWhat;
    t->IsWhatSide = IsWhatSide;
    t->InOut = InOut;
    t->isNew = isNew;
}

int32_t TSecPoint::GetIndex() const
{
    const auto* owner = dynamic_cast<const TSecPointOwner*>(Owner);
    const TSecPointList* points = owner ? owner->IndexedPoints() : nullptr;
    // IndexOf gives -1 for a point the list does not hold, so adding 1 turns that into 0 and the
    // first point into 1.
    return points ? points->IndexOf(this) + 1 : 0;
}

std::string TSecPoint::ObjectName(bool Plural, const TFloatData&) const
{
    return TranslateText(Plural ? "Σημεία γραμμών" : "Σημείο γραμμής");
}

// The owner passed in is ignored: the clone is made for this point's Owner and starts with the
// codes that owner hands out.
std::unique_ptr<TCloneable> TSecPoint::NewClone(TCloneable*) const { return std::make_unique<TSecPoint>(Owner); }

void TSecPoint::AssignTo(TCloneable& clone) const
{
    auto& t = dynamic_cast<TSecPoint&>(clone);
    t._Typos = _Typos;
    t.SetX(_X);
    t.SetY(_Y);
    CopyProperties(&t);
}

namespace {

// The fixed part of a point record: kind, X, Y, six codes, pen up, topsoil
// flag, marker, dimension set and three more codes.
constexpr int PointRecordBytes = 4 + 8 + 8 + 6 * 4 + 1 + 4 + 4 + 4 + 3 * 4;
constexpr int MostExtras = 5;
// The sum above is 4 + 8 + 8 + 24 + 1 + 4 + 4 + 4 + 12 = 69, and 69 + 40 = 109. The build stops
// when this layout and the size in the header drift apart.
static_assert(TSecPoint::MostFieldBytes == PointRecordBytes + MostExtras * 8);

// The fields of a record read at once: a field the record does not hold
// whole keeps its value, a real that is no number reads as undefined.
// Unchecked, the caller knows the fields it reads lie in the record.
template <bool Checked>
class TPointBytes {
public:
    TPointBytes(const uint8_t* at, int size) : FAt(at), FLeft(size) {}
    void Int32(int32_t& v)
    {
        // Take has already moved FAt past the field, hence the negative offset. memcpy is needed
        // because the one-byte pen flag at offset 44 leaves later fields unaligned, FytFlag for
        // instance at 45.
        if (Take(4))
            std::memcpy(&v, FAt - 4, 4);
    }
    void Double(double& v)
    {
        if (Take(8)) {
            double d;
            std::memcpy(&d, FAt - 8, 8);
            v = std::isfinite(d) ? d : Undefined;
        }
    }
    void Bool(bool& v)
    {
        if (Take(1))
            v = FAt[-1] != 0;
    }
    int Left() const { return FLeft; }

private:
    bool Take(int n)
    {
        // The rest is given up too: with 3 bytes left an Int32 fails, and a Bool after it must not
        // pick up a byte of the broken field.
        if (Checked && FLeft < n) {
            FLeft = 0;
            return false;
        }
        FAt += n;
        FLeft -= n;
        return true;
    }
    const uint8_t* FAt;
    int FLeft;
};

}  // namespace

// Needs room for MostFieldBytes and returns the end of what it wrote: 69 bytes for a plain point,
// 77 for a circle, 109 for an arc. TypPointRec, DistF, InOut and isNew are not written, so reading
// does not bring them back.
uint8_t* TSecPoint::PutFields(uint8_t* at) const
{
    using W = TRecordRunWriter;
    at = W::Put(at, _Typos);
    at = W::Put(at, _X);
    at = W::Put(at, _Y);
    for (int32_t v : {fCode, eCode, eId, Side, Klados, Road})
        at = W::Put(at, v);
    at = W::Put(at, static_cast<uint8_t>(_PenUp ? 1 : 0));
    at = W::Put(at, FytFlag);
    at = W::Put(at, SecPointRecordMarker);
    at = W::Put(at, DimSet);
    for (int32_t v : {Tomh, IsWhat, IsWhatSide})
        at = W::Put(at, v);
    double extra[MostExtras];
    GetExtra(extra);
    for (int i = 0; i < ExtraCount(); ++i)
        at = W::Put(at, extra[i]);
    return at;
}

void TSecPoint::SaveToStream(TStream& St) const
{
    uint8_t bytes[MostFieldBytes];
    const uint8_t* end = PutFields(bytes);
    StreamBeginRecord(St);
    St.WriteBuffer(bytes, static_cast<int32_t>(end - bytes));
    StreamEndRecord(St);
}

void TSecPoint::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return;
    uint8_t bytes[MostFieldBytes + 4];
    const int32_t wanted = std::min<int32_t>(length, static_cast<int32_t>(sizeof bytes));
    // A failed or empty read still reaches GetFields with 0 bytes, which empties DimSet and marks
    // the limits invalid but keeps the other fields.
    const int32_t got = wanted > 0 ? std::max(St.Read(bytes, wanted), 0) : 0;
    GetFields(bytes, got);
    StreamEndRecord(St);
}

void TSecPoint::GetFields(const uint8_t* bytes, int size)
{
    // A point made for the reading is invalid already; its project is told
    // by its curve.
    if (!GetLimitsInvalidated())
        SetLimitsInvalidated(true);
    const auto read = [this](auto& r) {
        r.Int32(_Typos);
        // Both coordinates, then the owner told once, as their setters would.
        r.Double(_X);
        r.Double(_Y);
        Invalidate();
        r.Int32(fCode);
        r.Int32(eCode);
        r.Int32(eId);
        r.Int32(Side);
        r.Int32(Klados);
        r.Int32(Road);
        bool penUp = _PenUp;
        r.Bool(penUp);
        SetPenUp(penUp);
        r.Int32(FytFlag);
        // Unlike the other fields, the set does not keep its value when the record ends early.
        // Because a starts as the marker, a record that stops before it takes the newer branch and
        // leaves the set empty.
        DimSet = 0;
        int32_t a = SecPointRecordMarker;
        r.Int32(a);
        if (a == SecPointRecordMarker) {
            int32_t set = 0;
            r.Int32(set);
            DimSet = static_cast<TDimSet>(set);
        } else {
            // The older record held two codes in place of the set.
            if (a == 1 || a == 3)
                DimSet |= DimFlagBit(dfDx);
            if (a == 2 || a == 3)
                DimSet |= DimFlagBit(dfKliseis);
            // Code b counts from 1 into this table: a = 3 with b = 2 yields dfDx, dfKliseis and
            // dfKat. Values outside the tested ones add nothing.
            static constexpr TDimFlag second[] = {dfOdo, dfKat, dfTafBi, dfTafBo, dfTaf, dfTexBegin, dfTexEnd};
            int32_t b = 0;
            r.Int32(b);
            if (b >= 1 && b <= 7)
                DimSet |= DimFlagBit(second[b - 1]);
        }
        // Both branches have taken eight bytes, so Tomh lies at offset 57 in either form of the
        // record.
        r.Int32(Tomh);
        r.Int32(IsWhat);
        r.Int32(IsWhatSide);
        // Only circles and arcs hold more.
        if (!HasKind(ckSecCircle | ckSecArc))
            return;
        double extra[MostExtras];
        GetExtra(extra);
        // Only whole reals count. An arc record with 20 bytes after the common fields gives 20 / 8
        // = 2, so the radius and _Xk are read and the other three stay.
        const int n = std::min(ExtraCount(), r.Left() / 8);
        for (int i = 0; i < n; ++i)
            r.Double(extra[i]);
        if (ExtraCount() > 0)
            SetExtra(extra, n);
    };
    // A record that holds the whole fixed part (every record written now)
    // is read without a check at each field.
    if (size >= PointRecordBytes) {
        TPointBytes<false> r(bytes, size);
        read(r);
    } else {
        TPointBytes<true> r(bytes, size);
        read(r);
    }
}

// Circles and arcs inherit this pair, so the size asked for can exceed the pool's block. It is
// passed on both ways, and one object must be given back with the size it was taken with.
void* TSecPoint::operator new(size_t size) { return TBlockPool<sizeof(TSecPoint)>::Take(size); }

void TSecPoint::operator delete(void* p, size_t size) noexcept { TBlockPool<sizeof(TSecPoint)>::Give(p, size); }

// TSecCircle

TSecCircle::TSecCircle(TCloneable* aOwner) : TSecPoint(aOwner)
{
    _Typos = spCircle;
    AddKind(ckSecCircle);
}
TSecCircle::TSecCircle(TCloneable* aOwner, const TSecPointOwner* source, TGrxItem* ownerItem)
    : TSecPoint(aOwner, source, ownerItem)
{
    _Typos = spCircle;
    AddKind(ckSecCircle);
}

void TSecCircle::Setr(double value)
{
    _R = std::fabs(value);
    Invalidate();
}

void TSecCircle::CopyXY(TSecPoint* t) const
{
    if (!t)
        return;
    TSecPoint::CopyXY(t);
    if (auto* c = dynamic_cast<TSecCircle*>(t))
        c->Setr(_R);
}

std::string TSecCircle::ObjectName(bool Plural, const TFloatData&) const
{
    return TranslateText(Plural ? "Κύκλοι διατομών" : "Κύκλος διατομών");
}

std::unique_ptr<TCloneable> TSecCircle::NewClone(TCloneable*) const { return std::make_unique<TSecCircle>(Owner); }

void TSecCircle::AssignTo(TCloneable& clone) const
{
    TSecPoint::AssignTo(clone);
    if (auto* c = dynamic_cast<TSecCircle*>(&clone))
        c->Setr(_R);
}

int TSecCircle::ExtraCount() const { return 1; }

void TSecCircle::GetExtra(double* v) const { v[0] = _R; }

void TSecCircle::SetExtra(const double* v, int count)
{
    if (count > 0)
        Setr(v[0]);
}

// TSecArc

TSecArc::TSecArc(TCloneable* aOwner) : TSecPoint(aOwner)
{
    _Typos = spArc;
    AddKind(ckSecArc);
}
TSecArc::TSecArc(TCloneable* aOwner, const TSecPointOwner* source, TGrxItem* ownerItem)
    : TSecPoint(aOwner, source, ownerItem)
{
    _Typos = spArc;
    AddKind(ckSecArc);
}

void TSecArc::Setr(double value)
{
    _R = value;
    Invalidate();
}
void TSecArc::Setxk(double value)
{
    _Xk = value;
    Invalidate();
}
void TSecArc::Setyk(double value)
{
    _Yk = value;
    Invalidate();
}
void TSecArc::Setxt(double value)
{
    _Xt = value;
    Invalidate();
}
void TSecArc::Setyt(double value)
{
    _Yt = value;
    Invalidate();
}

void TSecArc::CopyXY(TSecPoint* t) const
{
    if (!t)
        return;
    TSecPoint::CopyXY(t);
    if (auto* a = dynamic_cast<TSecArc*>(t)) {
        a->Setr(_R);
        a->Setxk(_Xk);
        a->Setyk(_Yk);
        a->Setxt(_Xt);
        a->Setyt(_Yt);
    }
}

std::string TSecArc::ObjectName(bool Plural, const TFloatData&) const
{
    return TranslateText(Plural ? "Τόξα διατομών" : "Τοξο διατομών");
}

std::unique_ptr<TCloneable> TSecArc::NewClone(TCloneable*) const { return std::make_unique<TSecArc>(Owner); }

void TSecArc::AssignTo(TCloneable& clone) const
{
    TSecPoint::AssignTo(clone);
    if (auto* a = dynamic_cast<TSecArc*>(&clone)) {
        a->Setr(_R);
        a->Setxk(_Xk);
        a->Setyk(_Yk);
        a->Setxt(_Xt);
        a->Setyt(_Yt);
    }
}

int TSecArc::ExtraCount() const { return 5; }

// The order of the array is the order in the record, so SetExtra has to match it. There, fields
// beyond a short count keep their values.
void TSecArc::GetExtra(double* v) const
{
    v[0] = _R;
    v[1] = _Xk;
    v[2] = _Yk;
    v[3] = _Xt;
    v[4] = _Yt;
}

void TSecArc::SetExtra(const double* v, int count)
{
    if (count > 0)
        Setr(v[0]);
    if (count > 1)
        Setxk(v[1]);
    if (count > 2)
        Setyk(v[2]);
    if (count > 3)
        Setxt(v[3]);
    if (count > 4)
        Setyt(v[4]);
}

std::unique_ptr<TSecPoint> NewSecPointOfKind(int32_t kind, TCloneable* aOwner)
{
    return NewSecPointOfKind(kind, aOwner, dynamic_cast<const TSecPointOwner*>(aOwner),
                             dynamic_cast<TGrxItem*>(aOwner));
}

std::unique_ptr<TSecPoint> NewSecPointOfKind(int32_t kind, TCloneable* aOwner, const TSecPointOwner* source,
                                             TGrxItem* ownerItem)
{
    switch (kind) {
    case spPoint: return std::make_unique<TSecPoint>(aOwner, source, ownerItem);
    case spCircle: return std::make_unique<TSecCircle>(aOwner, source, ownerItem);
    case spArc: return std::make_unique<TSecArc>(aOwner, source, ownerItem);
    default: return nullptr;
    }
}

void SaveSecPointRecord(TStream& St, const TSecPoint& p)
{
    // Blocks below version 1 nest two records: the outer one holds the kind, the inner one is the
    // point's own.
    if (StreamBlockVersion(St) < 1) {
        TFieldWriter w(St);
        StreamBeginRecord(St);
        w.Int32(p.Typos());
        p.SaveToStream(St);
        StreamEndRecord(St);
        return;
    }
    // The kind, the packed size of the point's record and its fields, made
    // here in one piece.
    uint8_t bytes[8 + TSecPoint::MostFieldBytes];
    // The kind goes to offset 0, the packed size to 4, the fields from 8. The size comes last
    // because PutFields decides it: a plain point packs 69, and the whole piece is 77 bytes.
    TRecordRunWriter::Put(bytes, p.Typos());
    const uint8_t* end = p.PutFields(bytes + 8);
    TRecordRunWriter::Put(bytes + 4, TRecordStream::PackRecSize(static_cast<int32_t>(end - bytes - 8), 0));
    const int32_t size = static_cast<int32_t>(end - bytes);
    if (TRecordStream* rs = TRecordStream::Of(St); rs && rs->WriteWholeRecord(bytes, size))
        return;
    StreamBeginRecord(St);
    St.WriteBuffer(bytes, size);
    StreamEndRecord(St);
}

bool ReadSecPointRecord(TStream& St, const std::function<TSecPoint*(int32_t kind)>& make)
{
    const int32_t pointLength = StreamReadRecord(St);
    if (pointLength < 0)
        return false;
    // The short way takes the record into one local buffer, up to 8 + 109 + 64 = 181 bytes. Other
    // lengths and older blocks go through TRecordReader and LoadFromStream below.
    if (StreamBlockVersion(St) >= 1 && pointLength >= 8 && pointLength <= 8 + TSecPoint::MostFieldBytes + 64) {
        uint8_t bytes[8 + TSecPoint::MostFieldBytes + 64];
        const int32_t got = St.Read(bytes, pointLength);
        int32_t kind = 0;
        uint32_t packed = 0;
        std::memcpy(&kind, bytes, 4);
        std::memcpy(&packed, bytes + 4, 4);
        int32_t size = 0, flag = 0;
        TRecordStream::UnpackRecSize(packed, size, flag);
        StreamEndRecord(St);
        // A cut or flagged record is passed over without calling make. The answer is still true,
        // since false would tell the caller that no record was there.
        if (got != pointLength || flag != 0)
            return true;
        // The inner size is held to the bytes really read, so that a larger size field does not
        // lead GetFields past them.
        if (TSecPoint* p = make(kind))
            p->GetFields(bytes + 8, std::min(size, pointLength - 8));
        return true;
    }
    TRecordReader k(St, pointLength);
    int32_t kind = 0;
    k.Int32(kind);
    // make is called only when the kind was read whole. If it answers nullptr, the inner record
    // stays unread and the outer one is closed.
    if (TSecPoint* p = k.Complete() ? make(kind) : nullptr)
        p->LoadFromStream(St);
    StreamEndRecord(St);
    return true;
}

// TSecPointList

int32_t TSecPointList::Add(TSecPoint* ASecPoint) { return InsertLast(ASecPoint); }

void TSecPointList::Insert(int32_t Index, TSecPoint* ASecPoint) { InsertAt(Index, ASecPoint); }

int32_t TSecPointList::Remove(TSecPoint* ASecPoint)
{
    // The index has to be found before Delete, after which the list no longer knows the point.
    const int32_t at = IndexOf(ASecPoint);
    if (at >= 0)
        Delete(at);
    return at;
}

std::unique_ptr<TSecPoint> TSecPointList::Extract(TSecPoint* Item) { return Extract(IndexOf(Item)); }

void TSecPointList::Clear()
{
    // Dropped first, so that neither is left pointing at a point the base class lets go.
    OrgFirst = nullptr;
    OrgLast = nullptr;
    TObjectListOf::Clear();
}

void TSecPointList::Removing(TSecPoint* item)
{
    // Two separate tests, since in a one-point curve the same item can be both.
    if (item == OrgFirst)
        OrgFirst = nullptr;
    if (item == OrgLast)
        OrgLast = nullptr;
}

}  // namespace vialtro
