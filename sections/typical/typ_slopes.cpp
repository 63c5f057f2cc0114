#include "sections/typical/typ_slopes.h"

#include "core/translate.h"
#include "sections/typical/typ_lookup.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_records.h"

#include <cmath>

namespace vialtro {

namespace {

constexpr double SameTolerance = 1e-5;

bool Near(double a, double b) { return std::fabs(a - b) <= SameTolerance; }

}  // namespace

int32_t ConvertCode(const TConvArray& eConv, int32_t code)
{
    return code >= 0 && static_cast<size_t>(code) < eConv.size() ? eConv[static_cast<size_t>(code)] : code;
}

bool SameWorkCode(const TConvArray& eConv, int32_t code, int32_t target)
{
    return (eConv.empty() ? code : ConvertCode(eConv, code)) == target;
}

// Steps.

void TTypKlish::ZeroKlish()
{
    Klish = D = 0;
    KlishF = KlishCalcCode = DF = DCalcCode = 0;
    Required = Pagina = false;
    DimSet = 0;
}

void TTypKlish::CopyTo(TTypKlish& t) const
{
    t.Klish = Klish;
    t.KlishF = KlishF;
    t.KlishCalcCode = KlishCalcCode;
    t.D = D;
    t.DF = DF;
    t.DCalcCode = DCalcCode;
    t.Required = Required;
    t.DimSet = DimSet;
    t.Pagina = Pagina;
}

bool TTypKlish::IsSameWith(const TTypKlish* a) const
{
    return a && Near(Klish, a->Klish) && Near(D, a->D) && KlishF == a->KlishF &&
           KlishCalcCode == a->KlishCalcCode && DF == a->DF && DCalcCode == a->DCalcCode &&
           Required == a->Required && Pagina == a->Pagina && DimSet == a->DimSet;
}

std::unique_ptr<TCloneable> TTypKlish::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TTypKlish>(aOwner ? aOwner : Owner);
}

void TTypKlish::AssignTo(TCloneable& clone) const { CopyTo(dynamic_cast<TTypKlish&>(clone)); }

bool TTypKlish::LoadFromStream(TStream& St)
{
    Pagina = false;
    return ReadRecordFields(St, [&](TRecordReader& r) {
        r.Double(Klish);
        r.Int32(KlishF);
        r.Int32(KlishCalcCode);
        r.Double(D);
        r.Int32(DF);
        r.Int32(DCalcCode);
        r.Bool(Required);
        ReadTypDimSet(r, DimSet);
    });
}

void TTypKlish::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Double(Klish);
    w.Int32(KlishF);
    w.Int32(KlishCalcCode);
    w.Double(D);
    w.Int32(DF);
    w.Int32(DCalcCode);
    w.Bool(Required);
    WriteTypDimSet(w, DimSet);
    StreamEndRecord(St);
}

TTypKliseisArray::TTypKliseisArray(TCloneable* aOwner)
{
    for (auto& s : FSteps)
        s = std::make_unique<TTypKlish>(aOwner);
}

void TTypKliseisArray::CopyTo(TTypKliseisArray& t) const
{
    for (int32_t i = 0; i < TypKliseisMax; ++i)
        (*this)[i].CopyTo(t[i]);
}

bool TTypKliseisArray::IsSameWith(const TTypKliseisArray& t) const
{
    for (int32_t i = 0; i < TypKliseisMax; ++i)
        if (!(*this)[i].IsSameWith(&t[i]))
            return false;
    return true;
}

void TTypKliseisArray::Save(TStream& St, int32_t count) const
{
    for (int32_t i = 0; i < count && i < TypKliseisMax; ++i)
        (*this)[i].SaveToStream(St);
}

int32_t TTypKliseisArray::Load(TStream& St, int32_t count)
{
    int32_t i = 0;
    for (; i < count && i < TypKliseisMax; ++i) {
        if (!(*this)[i].LoadFromStream(St))
            return i;
    }
    // The surplus of a count beyond the table: read and dropped, as long as
    // records come.
    TTypKlish surplus;
    for (int32_t j = i; j < count; ++j) {
        if (!surplus.LoadFromStream(St))
            break;
    }
    return i;
}

// Slope sets.

void TTypPranes::CopyTo(TTypPranes& t) const
{
    t.Kind = Kind;
    t.Name = Name;
    t.Bmax = Bmax;
    t.Bfac = Bfac;
    t.Tmax = Tmax;
    t.Tfac = Tfac;
    t.Hlim = Hlim;
    t.Rounded = Rounded;
    t.Count = Count;
    t.CalcMode = CalcMode;
    t.DyLimmit = DyLimmit;
    KliseisDy.CopyTo(t.KliseisDy);
}

bool TTypPranes::IsSameWith(const TTypPranes* a) const
{
    return a && Kind == a->Kind && Bfac == a->Bfac && Tfac == a->Tfac && Bmax == a->Bmax && Tmax == a->Tmax &&
           Hlim == a->Hlim && Rounded == a->Rounded && Count == a->Count && CalcMode == a->CalcMode &&
           DyLimmit == a->DyLimmit && KliseisDy.IsSameWith(a->KliseisDy);
}

void TTypPranes::RefreshAllNames() { Name = TranslateText(Name); }

std::unique_ptr<TCloneable> TTypPranes::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TTypPranes>(aOwner ? aOwner : Owner);
}

void TTypPranes::AssignTo(TCloneable& clone) const
{
    auto& t = dynamic_cast<TTypPranes&>(clone);
    t.id = id;
    CopyTo(t);
}

bool TTypPranes::LoadFromStream(TStream& St)
{
    int32_t count = 0;
    const bool read = ReadRecordFields(St, [&](TRecordReader& r) {
        r.Int32(id);
        r.Int32(Kind);
        r.Text(Name);
        r.Double(Bmax);
        r.Double(Bfac);
        r.Double(Tmax);
        r.Double(Tfac);
        r.Double(Hlim);
        r.Bool(Rounded);
        r.Int32(CalcMode);
        r.Int32(count);
        r.Double(DyLimmit);
    });
    Count = KliseisDy.Load(St, count);
    return read;
}

void TTypPranes::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(id);
    w.Int32(Kind);
    w.AnsiText(Name);
    w.Double(Bmax);
    w.Double(Bfac);
    w.Double(Tmax);
    w.Double(Tfac);
    w.Double(Hlim);
    w.Bool(Rounded);
    w.Int32(CalcMode);
    w.Int32(Count);
    w.Double(DyLimmit);
    StreamEndRecord(St);
    KliseisDy.Save(St, Count);
}

// Linings.

TTypPoint* TTypEpendysh::RefPoint() const { return ResolveTypPointRef(Ref, TypikhOf(this)); }

void TTypEpendysh::CopyTo(TTypEpendysh& t) const
{
    t.Valid = Valid;
    t.UseOdo = UseOdo;
    t.eCode = eCode;
    t.Kind = Kind;
    t.Paxos = Paxos;
    t.Ref.LvlId = Ref.LvlId;
    t.Ref.ModId = Ref.ModId;
    t.Ref.PntId = Ref.PntId;
    t.Count = Count;
    t.DimSet = DimSet;
    t.EpiklFromOdo = EpiklFromOdo;
    t.Epikl = Epikl;
    KliseisDx.CopyTo(t.KliseisDx);
}

bool TTypEpendysh::IsSameWith(const TTypEpendysh* a, const TConvArray& eConv) const
{
    return a && Valid == a->Valid && UseOdo == a->UseOdo && SameWorkCode(eConv, eCode, a->eCode) &&
           SameTypPointRec(Ref, a->Ref) && Kind == a->Kind && Near(Paxos, a->Paxos) && Count == a->Count &&
           KliseisDx.IsSameWith(a->KliseisDx);
}

bool TTypEpendysh::LoadFromStream(TStream& St)
{
    int32_t count = 0;
    int32_t dims = static_cast<int32_t>(DimSet);
    const bool read = ReadRecordFields(St, [&](TRecordReader& r) {
        r.Bool(Valid);
        r.Bool(UseOdo);
        r.Int32(eCode);
        r.Int32(Kind);
        r.Double(Paxos);
        ReadTypPointRec(r, Ref);
        r.Int32(count);
        r.Int32(dims);
        r.Bool(EpiklFromOdo);
        r.Double(Epikl);
    });
    DimSet = static_cast<TDimSet>(dims);
    Count = KliseisDx.Load(St, count);
    return read;
}

void TTypEpendysh::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Bool(Valid);
    w.Bool(UseOdo);
    w.Int32(eCode);
    w.Int32(Kind);
    w.Double(Paxos);
    WriteTypPointRec(w, Ref);
    w.Int32(Count);
    w.Int32(static_cast<int32_t>(DimSet));
    w.Bool(EpiklFromOdo);
    w.Double(Epikl);
    StreamEndRecord(St);
    KliseisDx.Save(St, Count);
}

// Drawing lists.

TTypModule* TTypEpilSxedia::NewModule(int32_t index)
{
    auto* m = new TTypModule(this);
    Modules.Insert(index, m);
    return m;
}

TTypModule* TTypEpilSxedia::Module(int32_t index) const { return static_cast<TTypModule*>(Modules.Item(index)); }

TTypModule* TTypEpilSxedia::ModuleById(int32_t Mid, int32_t& index) const
{
    for (index = 0; index < Modules.Count(); ++index)
        if (Modules.Item(index)->id == Mid)
            return Module(index);
    index = -1;
    return nullptr;
}

void TTypEpilSxedia::CopyTo(TTypLevel& tLvl) const
{
    for (const TTypRoot* m : Modules)
        static_cast<const TTypModule*>(m)->CopyTo(*tLvl.NewModule(-1));
    tLvl.Modules.FixIdAfterLoad();
}

bool TTypEpilSxedia::IsSameWith(const TTypEpilSxedia* a, const TConvArray& eConv) const
{
    if (!a || Modules.Count() != a->Modules.Count())
        return false;
    for (int32_t i = 0; i < Modules.Count(); ++i)
        if (!Module(i)->IsSameWith(a->Module(i), eConv))
            return false;
    return true;
}

void TTypEpilSxedia::ConvertErgasies(const TConvArray& eConv)
{
    for (TTypRoot* m : Modules)
        static_cast<TTypModule*>(m)->ConvertErgasies(eConv);
}

std::unique_ptr<TCloneable> TTypEpilSxedia::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TTypEpilSxedia>(aOwner ? aOwner : Owner);
}

void TTypEpilSxedia::AssignTo(TCloneable& clone) const
{
    auto& t = dynamic_cast<TTypEpilSxedia&>(clone);
    t.id = id;
    CloneTypParts(Modules, t.Modules, &t);
}

bool TTypEpilSxedia::LoadFromStream(TStream& St)
{
    int32_t count = 0;
    const bool read = ReadRecordFields(St, [&](TRecordReader& r) {
        r.Int32(id);
        r.Int32(count);
    });
    Modules.Clear();
    for (int32_t i = 0; i < count; ++i) {
        TTypModule* m = NewModule(-1);
        if (!m->LoadFromStream(St)) {
            Modules.Remove(m);
            break;
        }
    }
    Modules.FixIdAfterLoad();
    return read;
}

void TTypEpilSxedia::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(id);
    w.Int32(Modules.Count());
    StreamEndRecord(St);
    for (const TTypRoot* m : Modules)
        static_cast<const TTypModule*>(m)->SaveToStream(St);
}

}  // namespace vialtro
