#include "sections/typical/typ_odostrosia.h"

#include "core/translate.h"
#include "sections/typical/typ_lookup.h"
#include "sections/typical/typ_records.h"
#include "sections/works_catalogue.h"

#include <cmath>

namespace vialtro {

namespace {

constexpr double SameTolerance = 1e-5;

bool Near(double a, double b) { return std::fabs(a - b) <= SameTolerance; }

template <class T>
T* ItemAt(const TTypRootList& list, int32_t index)
{
    return static_cast<T*>(list.Item(index));
}

// The first part with that id and its position; nullptr and -1 when none.
template <class T>
T* ItemById(const TTypRootList& list, int32_t id, int32_t& index)
{
    for (index = 0; index < list.Count(); ++index)
        if (list.Item(index)->id == id)
            return ItemAt<T>(list, index);
    index = -1;
    return nullptr;
}

// Reads count parts made by make(), stopping where the records end; then
// the list's next id is fixed.
template <class Make>
void LoadParts(TStream& St, TTypRootList& list, int32_t count, Make make)
{
    for (int32_t i = 0; i < count; ++i) {
        auto* part = make();
        if (!part->LoadFromStream(St)) {
            list.Remove(part);
            break;
        }
    }
    list.FixIdAfterLoad();
}

}  // namespace

// Modules.

std::string TTypModule::Name() const
{
    const TTypikhLookup* typ = TypikhOf(this);
    TErgasies* works = typ ? typ->Ergasies() : nullptr;
    return works ? works->GeteName(eCode) : std::string();
}

TTypLevel* TTypModule::OwnerLevel() const { return dynamic_cast<TTypLevel*>(Owner); }

TTypOdostrosia* TTypModule::Odostr() const
{
    const TTypLevel* lvl = OwnerLevel();
    return lvl ? lvl->Odostr() : nullptr;
}

int32_t TTypModule::Side() const
{
    const TTypOdostrosia* odo = Odostr();
    return odo ? odo->Side : 1;
}

TTypPoint* TTypModule::NewPoint(int32_t index)
{
    auto* p = new TTypPoint(this);
    Points.Insert(index, p);
    return p;
}

TTypPoint* TTypModule::Point(int32_t index) const { return ItemAt<TTypPoint>(Points, index); }

TTypPoint* TTypModule::PointById(int32_t Pid, int32_t& index) const
{
    if (Pid == 0) {
        index = -1;
        const TTypLevel* lvl = OwnerLevel();
        return lvl ? lvl->LevelAxis() : nullptr;
    }
    return ItemById<TTypPoint>(Points, Pid, index);
}

TTypPoint* TTypModule::Next(const TTypPoint* cur) const
{
    const int32_t i = Points.IndexOf(cur);
    return i < 0 ? Point(0) : Point(i + 1);
}

TTypPoint* TTypModule::Prev(const TTypPoint* cur) const
{
    const int32_t i = Points.IndexOf(cur);
    return i <= 0 ? nullptr : Point(i - 1);
}

void TTypModule::Move(double Xoff, double YOff)
{
    TTypPoint* first = Point(0);
    if (!first || first->Kind != 0)
        return;
    first->Dx += Side() == 1 ? -Xoff : Xoff;
    first->Dy -= YOff;
    for (TTypRoot* part : Points) {
        auto* p = static_cast<TTypPoint*>(part);
        p->X += Xoff;
        p->Y += YOff;
    }
}

void TTypModule::CopyTo(TTypModule& t) const
{
    t.ModuleIsChecked = false;
    t.eCode = eCode;
    t.fCode = fCode;
    t.id = id;
    t.SnapTo = SnapTo;
    t.Mid2SnapTo = Mid2SnapTo;
    t.Oid2SnapTo = Oid2SnapTo;
    t.Lid2SnapTo = Lid2SnapTo;
    t.CurveId = CurveId;
    t.SSide = SSide;
    for (const TTypRoot* p : Points)
        static_cast<const TTypPoint*>(p)->CopyTo(t.NewPoint(-1));
    t.Points.FixIdAfterLoad();
}

bool TTypModule::IsSameWith(const TTypModule* a, const TConvArray& eConv) const
{
    if (!a || id != a->id || SnapTo != a->SnapTo || Points.Count() != a->Points.Count() ||
        Oid2SnapTo != a->Oid2SnapTo || Mid2SnapTo != a->Mid2SnapTo || Lid2SnapTo != a->Lid2SnapTo ||
        !SameWorkCode(eConv, eCode, a->eCode) || fCode != a->fCode || SSide != a->SSide)
        return false;
    for (int32_t i = 0; i < Points.Count(); ++i)
        if (!Point(i)->IsSameWith(a->Point(i)))
            return false;
    return true;
}

std::unique_ptr<TCloneable> TTypModule::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TTypModule>(aOwner ? aOwner : Owner);
}

void TTypModule::AssignTo(TCloneable& clone) const
{
    auto& t = dynamic_cast<TTypModule&>(clone);
    t.id = id;
    t.ModuleIsChecked = false;
    t.eCode = eCode;
    t.fCode = fCode;
    t.SnapTo = SnapTo;
    t.Mid2SnapTo = Mid2SnapTo;
    t.Lid2SnapTo = Lid2SnapTo;
    t.Oid2SnapTo = Oid2SnapTo;
    t.CurveId = CurveId;
    t.SSide = SSide;
    CloneTypParts(Points, t.Points, &t);
}

bool TTypModule::LoadFromStream(TStream& St)
{
    int32_t count = 0;
    const bool read = ReadRecordFields(St, [&](TRecordReader& r) {
        r.Int32(id);
        r.Int32(eCode);
        r.Int32(fCode);
        r.Int32(SnapTo);
        r.Int32(Mid2SnapTo);
        r.Int32(Lid2SnapTo);
        r.Int32(Oid2SnapTo);
        std::string reserved;
        r.Text(reserved);
        r.Int32(CurveId);
        r.Int32(SSide);
        r.Int32(count);
    });
    if (!read)
        return false;
    Points.Clear();
    LoadParts(St, Points, count, [&] { return NewPoint(-1); });
    return true;
}

void TTypModule::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(id);
    w.Int32(eCode);
    w.Int32(fCode);
    w.Int32(SnapTo);
    w.Int32(Mid2SnapTo);
    w.Int32(Lid2SnapTo);
    w.Int32(Oid2SnapTo);
    w.AnsiText("");
    w.Int32(CurveId);
    w.Int32(SSide);
    w.Int32(Points.Count());
    StreamEndRecord(St);
    for (const TTypRoot* p : Points)
        static_cast<const TTypPoint*>(p)->SaveToStream(St);
}

// Levels.

TTypLevel::TTypLevel(TCloneable* aOwner) : TTypRoot(aOwner), LevelAxisPnt(std::make_unique<TTypPoint>(this))
{
    LevelAxisPnt->id = 0;
}

TTypPoint* TTypLevel::LevelAxis() const { return ResolveTypPointRef(LevelAxisRec, TypikhOf(this)); }

TTypOdostrosia* TTypLevel::Odostr() const { return dynamic_cast<TTypOdostrosia*>(Owner); }

int32_t TTypLevel::Side() const
{
    const TTypOdostrosia* odo = Odostr();
    return odo ? odo->Side : 1;
}

TTypModule* TTypLevel::NewModule(int32_t index)
{
    auto* m = new TTypModule(this);
    Modules.Insert(index, m);
    return m;
}

TTypModule* TTypLevel::Module(int32_t index) const { return ItemAt<TTypModule>(Modules, index); }

TTypModule* TTypLevel::ModuleById(int32_t Mid, int32_t& index) const
{
    return ItemById<TTypModule>(Modules, Mid, index);
}

void TTypLevel::FindModuleDependencies()
{
    for (TTypRoot* m : Modules)
        static_cast<TTypModule*>(m)->ModuleIsChecked = false;
}

void TTypLevel::CopyTo(TTypLevel& t) const
{
    t.Paxos = Paxos;
    t.Eniaio = Eniaio;
    const TTypPoint* axis = LevelAxis();
    if (TTypPoint* tAxis = t.LevelAxis()) {
        if (axis)
            axis->CopyTo(tAxis);
        tAxis->Dy = Paxos;
    }
    for (const TTypRoot* m : Modules)
        static_cast<const TTypModule*>(m)->CopyTo(*t.NewModule(-1));
    t.Modules.FixIdAfterLoad();
}

bool TTypLevel::IsSameWith(const TTypLevel* a, const TConvArray& eConv) const
{
    if (!a || id != a->id || !Near(Paxos, a->Paxos) || Eniaio != a->Eniaio ||
        !SameTypPointRec(LevelAxisRec, a->LevelAxisRec) || Modules.Count() != a->Modules.Count())
        return false;
    for (int32_t i = 0; i < Modules.Count(); ++i)
        if (!Module(i)->IsSameWith(a->Module(i), eConv))
            return false;
    return true;
}

void TTypLevel::ConvertErgasies(const TConvArray& eConv)
{
    for (TTypRoot* m : Modules)
        static_cast<TTypModule*>(m)->ConvertErgasies(eConv);
}

std::unique_ptr<TCloneable> TTypLevel::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TTypLevel>(aOwner ? aOwner : Owner);
}

void TTypLevel::AssignTo(TCloneable& clone) const
{
    auto& t = dynamic_cast<TTypLevel&>(clone);
    t.id = id;
    t.Paxos = Paxos;
    t.Eniaio = Eniaio;
    t.LevelAxisPnt = std::make_unique<TTypPoint>(&t);
    LevelAxisPnt->CloneObject(*t.LevelAxisPnt);
    t.LevelAxisRec = LevelAxisRec;
    CloneTypParts(Modules, t.Modules, &t);
}

bool TTypLevel::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    {
        TRecordReader r(St, length);
        r.Int32(id);
        r.Double(Paxos);
        r.Bool(Eniaio);
        ReadTypPointRec(r, LevelAxisRec);
    }
    LevelAxisPnt->LoadFromStream(St);
    int32_t count = 0;
    {
        // What is left of the record bounds the count.
        TRecordReader r(St, -1);
        r.Int32(count);
    }
    StreamEndRecord(St);
    Modules.Clear();
    LoadParts(St, Modules, count, [&] { return NewModule(-1); });
    return true;
}

void TTypLevel::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(id);
    w.Double(Paxos);
    w.Bool(Eniaio);
    WriteTypPointRec(w, LevelAxisRec);
    LevelAxisPnt->SaveToStream(St);
    w.Int32(Modules.Count());
    StreamEndRecord(St);
    for (const TTypRoot* m : Modules)
        static_cast<const TTypModule*>(m)->SaveToStream(St);
}

// Carriageways.

TTypOdostrosia::TTypOdostrosia(TCloneable* aOwner)
    : TTypRoot(aOwner), Ependysh(std::make_unique<TTypEpendysh>(this))
{
}

std::string TTypOdostrosia::NameSide() const
{
    if (Side == 1)
        return Name + " " + TranslateText("[Α]");
    if (Side == 2)
        return Name + " " + TranslateText("[Δ]");
    return Name;
}

TTypPoint* TTypOdostrosia::AutoZAKPoint() const { return ResolveTypPointRef(AutoZAKPntRec, TypikhOf(this)); }

TTypPoint* TTypOdostrosia::MSOExtraDxPoint() const
{
    return ResolveTypPointRef(MSOExtraDxPntRec, TypikhOf(this));
}

TTypLevel* TTypOdostrosia::Level(int32_t index) const { return ItemAt<TTypLevel>(Levels, index); }

TTypLevel* TTypOdostrosia::LevelById(int32_t Lid, int32_t& index) const
{
    if (GenericLevel && GenericLevel->id == Lid) {
        index = GenericLevelIndex;
        return GenericLevel.get();
    }
    return ItemById<TTypLevel>(Levels, Lid, index);
}

TTypModule* TTypOdostrosia::ModuleById(int32_t Lid, int32_t Mid, int32_t& index) const
{
    TTypLevel* lvl = LevelById(Lid, index);
    if (!lvl) {
        index = -1;
        return nullptr;
    }
    return lvl->ModuleById(Mid, index);
}

TTypPoint* TTypOdostrosia::PointById(int32_t Lid, int32_t Mid, int32_t Pid, int32_t& index) const
{
    if (Pid == 0) {
        index = -1;
        TTypLevel* lvl = LevelById(Lid, index);
        index = -1;
        return lvl ? lvl->LevelAxis() : nullptr;
    }
    TTypModule* mod = ModuleById(Lid, Mid, index);
    if (!mod) {
        index = -1;
        return nullptr;
    }
    return mod->PointById(Pid, index);
}

void TTypOdostrosia::BindAxis(TTypLevel& lvl)
{
    TTypPoint& axis = *lvl.LevelAxisPnt;
    axis.OdostrId = id;
    axis.LevelId = lvl.id;
    axis.ModuleId = -1;
    lvl.LevelAxisRec = TTypPointRec{{id, lvl.id, -1}, 0};
}

TTypLevel* TTypOdostrosia::NewLevel(int32_t index)
{
    auto* lvl = new TTypLevel(this);
    Levels.Insert(index, lvl);
    BindAxis(*lvl);
    return lvl;
}

TTypLevel& TTypOdostrosia::NewGenericLevel()
{
    GenericLevel = std::make_unique<TTypLevel>(this);
    GenericLevel->id = GenericLevelId;
    GenericLevel->Paxos = 0;
    BindAxis(*GenericLevel);
    return *GenericLevel;
}

TTypOdostrosia* TTypOdostrosia::Syzyghs() const
{
    const TTypikhLookup* typ = TypikhOf(this);
    return typ && SyzygesId != -1 ? typ->OdostrosiaById(SyzygesId) : nullptr;
}

void TTypOdostrosia::SetBothNames(const std::string& aName)
{
    Name = aName;
    if (TTypOdostrosia* pair = Syzyghs())
        pair->Name = aName;
}

void TTypOdostrosia::RefreshAllNames() { Name = TranslateText(Name); }

bool TTypOdostrosia::IsSameWith(const TTypOdostrosia* a, const TConvArray& eConv) const
{
    if (!a || Name != a->Name || id != a->id || SyzygesId != a->SyzygesId || Side != a->Side ||
        Levels.Count() != a->Levels.Count() || !Near(MSOExtraDx, a->MSOExtraDx) ||
        !Near(AutoZAKDx, a->AutoZAKDx) || AutoZAK != a->AutoZAK ||
        !SameTypPointRec(AutoZAKPntRec, a->AutoZAKPntRec) || !SameTypPointRec(MSOExtraDxPntRec, a->MSOExtraDxPntRec))
        return false;
    if (!GenericLevel != !a->GenericLevel || (GenericLevel && !GenericLevel->IsSameWith(a->GenericLevel.get(), eConv)))
        return false;
    if (!Ependysh != !a->Ependysh || (Ependysh && !Ependysh->IsSameWith(a->Ependysh.get(), eConv)))
        return false;
    for (int32_t i = 0; i < Levels.Count(); ++i)
        if (!Level(i)->IsSameWith(a->Level(i), eConv))
            return false;
    return true;
}

void TTypOdostrosia::ConvertErgasies(const TConvArray& eConv)
{
    for (TTypRoot* l : Levels)
        static_cast<TTypLevel*>(l)->ConvertErgasies(eConv);
    if (GenericLevel)
        GenericLevel->ConvertErgasies(eConv);
    Ependysh->ConvertErgasies(eConv);
}

std::unique_ptr<TCloneable> TTypOdostrosia::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TTypOdostrosia>(aOwner ? aOwner : Owner);
}

void TTypOdostrosia::AssignTo(TCloneable& clone) const
{
    auto& t = dynamic_cast<TTypOdostrosia&>(clone);
    t.id = id;
    t.SyzygesId = SyzygesId;
    t.Side = Side;
    t.Klados = Klados;
    t.Name = Name;
    CloneTypParts(Levels, t.Levels, &t);
    Ependysh->CopyTo(*t.Ependysh);
    t.Ependysh->Ref.OdoId = t.id;
    t.GenericLevel.reset();
    if (GenericLevel)
        GenericLevel->CloneObject(t.NewGenericLevel());
    t.AutoZAK = AutoZAK;
    t.AutoZAKDx = AutoZAKDx;
    t.MSOExtraDx = MSOExtraDx;
    t.AutoZAKPntRec = AutoZAKPntRec;
    t.MSOExtraDxPntRec = MSOExtraDxPntRec;
    MoveToCarriageway(t.AutoZAKPntRec, t.id);
    MoveToCarriageway(t.MSOExtraDxPntRec, t.id);
}

bool TTypOdostrosia::LoadFromStream(TStream& St)
{
    int32_t count = 0;
    int32_t generic = 0;
    const bool read = ReadRecordFields(St, [&](TRecordReader& r) {
        r.Int32(id);
        r.Int32(Side);
        r.Int32(Klados);
        r.Text(Name);
        r.Int32(count);
        r.Int32(generic);
        r.Int32(SyzygesId);
        r.Skip(1);
        r.Bool(AutoZAK);
        ReadTypPointRec(r, AutoZAKPntRec);
        r.Double(AutoZAKDx);
        r.Double(MSOExtraDx);
        ReadTypPointRec(r, MSOExtraDxPntRec);
    });
    if (!read)
        return false;
    Levels.Clear();
    LoadParts(St, Levels, count, [&] { return NewLevel(-1); });
    Ependysh->LoadFromStream(St);
    if (generic == 1) {
        if (!GenericLevel)
            NewGenericLevel();
        GenericLevel->LoadFromStream(St);
    } else if (GenericLevel) {
        // Bound anew to the id read: an older record stores none.
        NewGenericLevel();
    }
    return true;
}

void TTypOdostrosia::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(id);
    w.Int32(Side);
    w.Int32(Klados);
    w.AnsiText(Name);
    w.Int32(Levels.Count());
    w.Int32(GenericLevel ? 1 : 0);
    w.Int32(SyzygesId);
    w.Byte(0);
    w.Bool(AutoZAK);
    WriteTypPointRec(w, AutoZAKPntRec);
    w.Double(AutoZAKDx);
    w.Double(MSOExtraDx);
    WriteTypPointRec(w, MSOExtraDxPntRec);
    StreamEndRecord(St);
    for (const TTypRoot* l : Levels)
        static_cast<const TTypLevel*>(l)->SaveToStream(St);
    Ependysh->SaveToStream(St);
    if (GenericLevel)
        GenericLevel->SaveToStream(St);
}

}  // namespace vialtro
