#include "sections/typical/typ_point.h"

#include "core/translate.h"
#include "sections/typical/typ_lookup.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_records.h"
#include "sections/typical/typ_slopes.h"

#include <cmath>

namespace vialtro {

namespace {

constexpr double SameTolerance = 1e-5;

bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

// One value of a point: its number, its source, its reference and its code.
struct TValueView {
    double Value;
    int32_t Flag;
    const TTypPointRec& Rec;
    int32_t Code;
};

TValueView DxView(const TTypPoint& p) { return {p.Dx, p.DxF, p.DxPointRec, p.DXCalcCode}; }
TValueView DyView(const TTypPoint& p) { return {p.Dy, p.DyF, p.DyPointRec, p.DYCalcCode}; }
TValueView MhkosView(const TTypPoint& p) { return {p.Mhkos, p.MhkosF, p.MhkosPointRec, p.MhkosCalcCode}; }
TValueView KlishView(const TTypPoint& p) { return {p.Klish, p.KlishF, p.KlishPointRec, p.KlishCalcCode}; }

// A flag of 1 asks for the reference, the flags listed in codeFlags for the
// code; other flags ask nothing more.
bool SameValue(const TValueView& a, const TValueView& b, double tolerance, int32_t lastCodeFlag)
{
    if (!Near(a.Value, b.Value, tolerance) || a.Flag != b.Flag)
        return false;
    if (a.Flag == 1)
        return SameTypPointRec(a.Rec, b.Rec);
    if (a.Flag >= 2 && a.Flag <= lastCodeFlag)
        return a.Code == b.Code;
    return true;
}

// Whether the values that a kind uses match, value by value.
template <class Dx, class Dy, class Mhkos, class Klish, class Klish2, class Seg>
bool SameByKind(int32_t kind, Dx dx, Dy dy, Mhkos mhkos, Klish klish, Klish2 klish2, Seg seg)
{
    switch (kind) {
    case 0: return dx() && dy();
    case 1: return dx() && klish();
    case 2: return dy() && klish();
    case 3: return mhkos() && klish();
    case 4: return seg() && klish();
    case 5: return klish2() && klish();
    default: return true;
    }
}

}  // namespace

bool SameTypPointRec(const TTypPointRec& a, const TTypPointRec& b)
{
    return a.OdoId == b.OdoId && a.LvlId == b.LvlId && a.ModId == b.ModId && a.PntId == b.PntId;
}

TDimSet DimSetFromOldForm(int32_t dimKind, int32_t dimPlace)
{
    TDimSet set = 0;
    if (dimKind == 1 || dimKind == 3)
        set |= DimFlagBit(dfDx);
    if (dimKind == 2 || dimKind == 3)
        set |= DimFlagBit(dfKliseis);
    static constexpr TDimFlag places[] = {dfOdo, dfKat, dfTafBi, dfTafBo, dfTaf, dfTexBegin, dfTexEnd};
    if (dimPlace >= 1 && dimPlace <= 7)
        set |= DimFlagBit(places[dimPlace - 1]);
    return set;
}

// The point.

TTypPoint::TTypPoint(TCloneable* aOwner) : TTypRoot(aOwner) { Update(); }

void TTypPoint::Update()
{
    OdostrId = LevelId = ModuleId = -1;
    if (auto* lvl = dynamic_cast<TTypLevel*>(Owner)) {
        LevelId = lvl->id;
        if (auto* odo = lvl->Odostr())
            OdostrId = odo->id;
    } else if (auto* mod = dynamic_cast<TTypModule*>(Owner)) {
        ModuleId = mod->id;
        if (auto* lvl = mod->OwnerLevel()) {
            LevelId = lvl->id;
            if (auto* odo = lvl->Odostr())
                OdostrId = odo->id;
        }
    }
}

TTypikhLookup* TTypPoint::Typikh() const { return TypikhOf(this); }

TTypOdostrosia* TTypPoint::Odostr() const
{
    const TTypikhLookup* typ = Typikh();
    return typ ? typ->OdostrosiaById(OdostrId) : nullptr;
}

TTypLevel* TTypPoint::Level() const
{
    TTypOdostrosia* odo = Odostr();
    int32_t index = -1;
    return odo ? odo->LevelById(LevelId, index) : nullptr;
}

TTypModule* TTypPoint::Module() const
{
    TTypLevel* lvl = Level();
    int32_t index = -1;
    return lvl ? lvl->ModuleById(ModuleId, index) : nullptr;
}

void TTypPoint::SetOdostr(const TTypOdostrosia* o) { OdostrId = o ? o->id : -1; }
void TTypPoint::SetLevel(const TTypLevel* l) { LevelId = l ? l->id : -1; }
void TTypPoint::SetModule(const TTypModule* m) { ModuleId = m ? m->id : -1; }

TTypPoint* TTypPoint::Resolve(const TTypPointRec& r) const { return ResolveTypPointRef(r, Typikh()); }

std::unique_ptr<TCloneable> TTypPoint::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TTypPoint>(aOwner ? aOwner : Owner);
}

void TTypPoint::AssignTo(TCloneable& clone) const
{
    auto& t = dynamic_cast<TTypPoint&>(clone);
    CopyRecsOnlyTo(&t);
}

void TTypPoint::CopyValuesTo(TTypPoint& t) const
{
    t.id = id;
    t.X = X;
    t.Y = Y;
    t.DimSet = DimSet;
    t.IsWhat = IsWhat;
    t.Kind = Kind;
    t.Dx = Dx;
    t.Dy = Dy;
    t.Mhkos = Mhkos;
    t.Klish = Klish;
    t.Klish2 = Klish2;
    t.SegDx = SegDx;
    t.DxF = DxF;
    t.DyF = DyF;
    t.MhkosF = MhkosF;
    t.KlishF = KlishF;
    t.DXCalcCode = DXCalcCode;
    t.DYCalcCode = DYCalcCode;
    t.KlishCalcCode = KlishCalcCode;
    t.MhkosCalcCode = MhkosCalcCode;
}

void TTypPoint::CopyRecsOnlyTo(TTypPoint* t) const
{
    if (!t)
        return;
    CopyValuesTo(*t);
    t->LevelId = LevelId;
    t->ModuleId = ModuleId;
    t->OdostrId = OdostrId;
    t->DxPointRec = DxPointRec;
    t->DyPointRec = DyPointRec;
    t->KlishPointRec = KlishPointRec;
    t->Klish2PointRec = Klish2PointRec;
    t->MhkosPointRec = MhkosPointRec;
    t->SegPointRec = SegPointRec;
}

void TTypPoint::CopyTo(TTypPoint* t) const
{
    if (!t)
        return;
    CopyValuesTo(*t);
    SetTypPointRef(DxPoint(), t->DxPointRec);
    SetTypPointRef(DyPoint(), t->DyPointRec);
    SetTypPointRef(KlishPoint(), t->KlishPointRec);
    SetTypPointRef(Klish2Point(), t->Klish2PointRec);
    SetTypPointRef(MhkosPoint(), t->MhkosPointRec);
    SetTypPointRef(SegPoint(), t->SegPointRec);
}

void TTypPoint::MakeRecsNil()
{
    DxPointRec = DyPointRec = KlishPointRec = Klish2PointRec = MhkosPointRec = SegPointRec = TTypPointRec{};
    OdostrId = LevelId = ModuleId = -1;
    Kind = 0;
    Dx = Dy = Mhkos = Klish = Klish2 = SegDx = 0;
    DxF = DyF = MhkosF = KlishF = 0;
    DXCalcCode = DYCalcCode = KlishCalcCode = MhkosCalcCode = -1;
    X = Y = 0;
    DimSet = 0;
    IsWhat = -1;
    id = -1;
}

bool TTypPoint::isSameDx(const TTypPoint& a) const { return SameValue(DxView(*this), DxView(a), SameTolerance, 3); }
bool TTypPoint::isSameDy(const TTypPoint& a) const { return SameValue(DyView(*this), DyView(a), SameTolerance, 3); }
bool TTypPoint::isSameMhkos(const TTypPoint& a) const
{
    return SameValue(MhkosView(*this), MhkosView(a), SameTolerance, 3);
}
bool TTypPoint::isSameKlish(const TTypPoint& a) const
{
    return SameValue(KlishView(*this), KlishView(a), SameTolerance, 4);
}
bool TTypPoint::isSameKlish2(const TTypPoint& a) const
{
    return Near(Klish2, a.Klish2, SameTolerance) && SameTypPointRec(Klish2PointRec, a.Klish2PointRec);
}
bool TTypPoint::isSameSeg(const TTypPoint& a) const
{
    return Near(SegDx, a.SegDx, SameTolerance) && SameTypPointRec(SegPointRec, a.SegPointRec);
}

bool TTypPoint::IsSameWith(const TTypPoint* a) const
{
    if (!a || id != a->id || Kind != a->Kind || DimSet != a->DimSet || IsWhat != a->IsWhat ||
        CanChange != a->CanChange)
        return false;
    return SameByKind(
        Kind, [&] { return isSameDx(*a); }, [&] { return isSameDy(*a); }, [&] { return isSameMhkos(*a); },
        [&] { return isSameKlish(*a); }, [&] { return isSameKlish2(*a); }, [&] { return isSameSeg(*a); });
}

bool TTypPoint::SameDefinition(const TTypPoint& o, int32_t accuracy) const
{
    if (Kind != o.Kind)
        return false;
    // A hair of room beyond one unit of the last place, so that a
    // difference of exactly one unit is not lost to rounding.
    const double t = 1.0 / std::pow(10.0, accuracy);
    const double tol = t + t * 1e-9;
    const auto value = [&](const TValueView& a, const TValueView& b) { return SameValue(a, b, tol, 4); };
    return SameByKind(
        Kind, [&] { return value(DxView(*this), DxView(o)); }, [&] { return value(DyView(*this), DyView(o)); },
        [&] { return value(MhkosView(*this), MhkosView(o)); },
        [&] { return value(KlishView(*this), KlishView(o)); },
        [&] { return Near(Klish2, o.Klish2, tol) && SameTypPointRec(Klish2PointRec, o.Klish2PointRec); },
        [&] { return Near(SegDx, o.SegDx, tol) && SameTypPointRec(SegPointRec, o.SegPointRec); });
}

bool TTypPoint::LoadFromStream(TStream& St)
{
    return ReadRecordFields(St, [&](TRecordReader& r) {
        r.Int32(id);
        r.Double(X);
        r.Double(Y);
        ReadTypDimSet(r, DimSet);
        r.Int32(IsWhat);
        r.Int32(LevelId);
        r.Int32(ModuleId);
        r.Int32(OdostrId);
        r.Int32(Kind);
        r.Double(Dx);
        r.Double(Dy);
        r.Double(Mhkos);
        r.Double(Klish);
        r.Int32(DxF);
        r.Int32(DyF);
        r.Int32(MhkosF);
        r.Int32(KlishF);
        r.Int32(DXCalcCode);
        r.Int32(DYCalcCode);
        r.Int32(KlishCalcCode);
        r.Int32(MhkosCalcCode);
        ReadTypPointRec(r, DxPointRec);
        ReadTypPointRec(r, DyPointRec);
        ReadTypPointRec(r, KlishPointRec);
        ReadTypPointRec(r, MhkosPointRec);
        ReadTypPointRec(r, SegPointRec);
        r.Double(SegDx);
        ReadTypPointRec(r, Klish2PointRec);
        r.Double(Klish2);
    });
}

void TTypPoint::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(id);
    w.Double(X);
    w.Double(Y);
    WriteTypDimSet(w, DimSet);
    w.Int32(IsWhat);
    w.Int32(LevelId);
    w.Int32(ModuleId);
    w.Int32(OdostrId);
    w.Int32(Kind);
    w.Double(Dx);
    w.Double(Dy);
    w.Double(Mhkos);
    w.Double(Klish);
    w.Int32(DxF);
    w.Int32(DyF);
    w.Int32(MhkosF);
    w.Int32(KlishF);
    w.Int32(DXCalcCode);
    w.Int32(DYCalcCode);
    w.Int32(KlishCalcCode);
    w.Int32(MhkosCalcCode);
    WriteTypPointRec(w, DxPointRec);
    WriteTypPointRec(w, DyPointRec);
    WriteTypPointRec(w, KlishPointRec);
    WriteTypPointRec(w, MhkosPointRec);
    WriteTypPointRec(w, SegPointRec);
    w.Double(SegDx);
    WriteTypPointRec(w, Klish2PointRec);
    w.Double(Klish2);
    StreamEndRecord(St);
}

// References.

TTypPoint* ResolveTypPointRef(const TTypPointRec& r, const TTypikhLookup* typ)
{
    if (r.OdoId == -1 || r.OdoId == TypRecLining || r.OdoId == TypRecSlopeSet || !typ)
        return nullptr;
    TTypOdostrosia* odo = typ->OdostrosiaById(r.OdoId);
    if (!odo)
        return nullptr;
    int32_t index = -1;
    if (r.PntId != 0)
        return odo->PointById(r.LvlId, r.ModId, r.PntId, index);
    // A level's own axis point, not its LevelAxis: that reference is bound
    // to the axis itself.
    const TTypLevel* lvl = r.LvlId == -1 ? nullptr : odo->LevelById(r.LvlId, index);
    return lvl ? lvl->LevelAxisPnt.get() : nullptr;
}

void SetTypPointRef(const TTypPoint* p, TTypPointRec& r)
{
    r = TTypPointRec{};
    if (!p)
        return;
    r.PntId = p->id;
    if (p->id != 0) {
        if (const TTypOdostrosia* o = p->Odostr())
            r.OdoId = o->id;
        if (const TTypLevel* l = p->Level())
            r.LvlId = l->id;
        if (const TTypModule* m = p->Module())
            r.ModId = m->id;
    } else if (const TTypLevel* l = p->Level()) {
        r.LvlId = l->id;
        if (const TTypOdostrosia* o = p->Odostr())
            r.OdoId = o->id;
    }
}

TTypKlish* ResolveTypKlishRef(const TTypPointRec& r, const TTypikhLookup* typ)
{
    if (!typ)
        return nullptr;
    if (r.OdoId == TypRecSlopeSet) {
        TTypPranes* set = typ->PranesById(r.ModId);
        return set && r.PntId >= 0 && r.PntId < set->Count && r.PntId < TypKliseisMax ? &set->KliseisDy[r.PntId]
                                                                                       : nullptr;
    }
    if (r.OdoId == TypRecLining) {
        TTypOdostrosia* odo = typ->OdostrosiaById(r.ModId);
        TTypEpendysh* lining = odo ? odo->Ependysh.get() : nullptr;
        return lining && r.PntId >= 0 && r.PntId < lining->Count && r.PntId < TypKliseisMax
                   ? &lining->KliseisDx[r.PntId]
                   : nullptr;
    }
    return nullptr;
}

bool RecRefersToPoint(const TTypPointRec& r, const TTypPoint& p)
{
    return r.OdoId == p.OdostrId && r.LvlId == p.LevelId && r.ModId == p.ModuleId && r.PntId == p.id;
}

bool SameTypPointRef(const TTypPoint* a, const TTypPoint* b)
{
    return a && b && a->OdostrId == b->OdostrId && a->LevelId == b->LevelId && a->ModuleId == b->ModuleId &&
           a->id == b->id;
}

std::string TypPointCaption(const TTypPoint* p)
{
    if (!p)
        return TranslateText("Μη ορισμένο");
    if (const TTypModule* m = p->Module()) {
        int32_t index = -1;
        m->PointById(p->id, index);
        return TranslateTextFmt("Νο %s της \"%s\"", {std::to_string(index + 1), m->Name()});
    }
    if (p->Level())
        return FinishText(TranslateText("Άξονας επιπέδου#CSEC#"));
    return TranslateText("Άξονας τυπικής");
}

}  // namespace vialtro
