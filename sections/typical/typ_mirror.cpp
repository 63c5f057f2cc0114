// Copies of a carriageway's build-up into another carriageway: mirrored
// (references mapped by position) or duplicated (references keep their ids
// and change carriageway). Offsets are measured away from the axis and
// take the side sign at evaluation, so a definition copied unchanged gives
// the mirror image; what changes are references into the source and the
// diagram codes that name a side.
#include "sections/typical/typ_lookup.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_records.h"

namespace vialtro {

namespace {

// Codes below 100 choose a diagram by a signed number, negative for the
// left side.
constexpr int32_t SideCodedLimit = 100;

const TTypOdostrosia* OdostrOfLevel(const TTypPoint& p)
{
    const TTypLevel* lvl = p.Level();
    return lvl ? lvl->Odostr() : nullptr;
}

// Both points belong to modules and their carriageways lie on different
// sides.
bool SidesDiffer(const TTypPoint& f, const TTypPoint& t)
{
    if (!f.Module() || !t.Module())
        return false;
    const TTypOdostrosia* fo = OdostrOfLevel(f);
    const TTypOdostrosia* to = OdostrOfLevel(t);
    return fo && to && fo->Side != to->Side;
}

void NegateSideCode(int32_t& code, bool differ)
{
    if (differ && code < SideCodedLimit)
        code = -code;
}

}  // namespace

const TTypPoint* TTypOdostrosia::MapByPosition(const TTypPoint* R, const TTypPoint& fPnt,
                                               const TTypPoint& tPnt) const
{
    if (!R)
        return nullptr;
    const TTypLevel* rLvl = R->Level();
    const TTypOdostrosia* target = OdostrOfLevel(tPnt);
    if (!rLvl || !target || target == this)
        return R;
    const TTypOdostrosia* rOdo = rLvl->Odostr();
    const int32_t L = rOdo ? rOdo->Levels.IndexOf(rLvl) : -1;
    if (L < 0)
        return R;
    const TTypLevel* tLvl = target->Level(L);
    const TTypModule* rMod = R->Module();
    if (!rMod) {
        const TTypPoint* axis = tLvl ? tLvl->LevelAxis() : nullptr;
        return axis ? axis : R;
    }
    if (rMod == fPnt.Module()) {
        const TTypModule* tMod = tPnt.Module();
        const TTypPoint* p = tMod ? tMod->Point(rMod->Points.IndexOf(R)) : nullptr;
        return p ? p : R;
    }
    const int32_t M = rLvl->Modules.IndexOf(rMod);
    const int32_t P = rMod->Points.IndexOf(R);
    if (M < 0 || P < 0 || !tLvl)
        return R;
    const TTypModule* tMod = tLvl->Module(M);
    const TTypPoint* p = tMod ? tMod->Point(P) : nullptr;
    return p ? p : R;
}

void TTypOdostrosia::MirrorPoint(const TTypPoint& f, TTypPoint& t)
{
    f.CopyTo(&t);
    const bool differ = SidesDiffer(f, t);
    const auto rule = [&](int32_t flag, TTypPointRec& rec, int32_t& code) {
        if (flag == 1)
            SetTypPointRef(MapByPosition(f.Resolve(rec), f, t), rec);
        else if (flag == 2)
            NegateSideCode(code, differ);
    };
    const auto offset = [&] { rule(t.DxF, t.DxPointRec, t.DXCalcCode); };
    const auto height = [&] { rule(t.DyF, t.DyPointRec, t.DYCalcCode); };
    const auto slope = [&] { rule(t.KlishF, t.KlishPointRec, t.KlishCalcCode); };
    switch (t.Kind) {
    case 0: offset(), height(); break;
    case 1: offset(), slope(); break;
    case 2: height(), slope(); break;
    case 3: slope(); break;
    case 4:
        SetTypPointRef(MapByPosition(f.Resolve(t.SegPointRec), f, t), t.SegPointRec);
        slope();
        break;
    default: break;
    }
}

void TTypOdostrosia::MirrorEpendysh(const TTypEpendysh& fE, TTypEpendysh& tE)
{
    const auto* tOdo = dynamic_cast<const TTypOdostrosia*>(tE.Owner);
    tE.Ref.OdoId = tOdo ? tOdo->id : -1;
    fE.CopyTo(tE);
    int32_t index = -1;
    const TTypLevel* lvl = tOdo ? tOdo->LevelById(fE.Ref.LvlId, index) : nullptr;
    const TTypModule* mod = lvl ? lvl->ModuleById(fE.Ref.ModId, index) : nullptr;
    const TTypPoint* pnt = nullptr;
    if (mod && fE.Ref.PntId != 0)
        pnt = mod->PointById(fE.Ref.PntId, index);
    if (!pnt) {
        tE.Valid = false;
        return;
    }
    tE.Ref.LvlId = lvl->id;
    tE.Ref.ModId = mod->id;
    tE.Ref.PntId = pnt->id;
}

void TTypOdostrosia::MirrorLevel(const TTypLevel& S, TTypOdostrosia& tod, TTypLevel& T)
{
    T.id = S.id;
    T.Paxos = S.Paxos;
    tod.BindAxis(T);
    MirrorPoint(*S.LevelAxisPnt, *T.LevelAxisPnt);
    for (const TTypRoot* part : S.Modules) {
        const auto* sm = static_cast<const TTypModule*>(part);
        TTypModule* nm = T.NewModule(-1);
        nm->id = sm->id;
        nm->eCode = sm->eCode;
        nm->fCode = sm->fCode;
        nm->SnapTo = sm->SnapTo;
        nm->Mid2SnapTo = sm->Mid2SnapTo;
        nm->Lid2SnapTo = sm->Lid2SnapTo;
        for (const TTypRoot* p : sm->Points)
            MirrorPoint(*static_cast<const TTypPoint*>(p), *nm->NewPoint(-1));
        nm->Points.FixIdAfterLoad();
    }
    T.Modules.FixIdAfterLoad();
}

void TTypOdostrosia::CopyDevicesTo(TTypOdostrosia& tod) const
{
    tod.AutoZAK = AutoZAK;
    tod.AutoZAKDx = AutoZAKDx;
    tod.MSOExtraDx = MSOExtraDx;
    tod.AutoZAKPntRec = AutoZAKPntRec;
    tod.MSOExtraDxPntRec = MSOExtraDxPntRec;
    MoveToCarriageway(tod.AutoZAKPntRec, tod.id);
    MoveToCarriageway(tod.MSOExtraDxPntRec, tod.id);
}

void TTypOdostrosia::MirrorTo(TTypOdostrosia& tod)
{
    tod.Levels.Clear();
    for (const TTypRoot* l : Levels)
        MirrorLevel(*static_cast<const TTypLevel*>(l), tod, *tod.NewLevel(-1));
    tod.Levels.FixIdAfterLoad();
    MirrorEpendysh(*Ependysh, *tod.Ependysh);
    if (GenericLevel && tod.GenericLevel)
        MirrorLevel(*GenericLevel, tod, *tod.GenericLevel);
    CopyDevicesTo(tod);
}

void TTypOdostrosia::DuplicatePoint(const TTypPoint* f, TTypPoint* t)
{
    if (!f || !t)
        return;
    t->id = f->id;
    t->LevelId = f->LevelId;
    t->ModuleId = f->ModuleId;
    const auto retarget = [&](const TTypPointRec& from, TTypPointRec& to) {
        to = from;
        if (to.OdoId >= 0)
            to.OdoId = t->OdostrId;
    };
    retarget(f->DxPointRec, t->DxPointRec);
    retarget(f->DyPointRec, t->DyPointRec);
    retarget(f->KlishPointRec, t->KlishPointRec);
    retarget(f->Klish2PointRec, t->Klish2PointRec);
    retarget(f->MhkosPointRec, t->MhkosPointRec);
    retarget(f->SegPointRec, t->SegPointRec);
    t->X = -f->X;
    t->Y = f->Y;
    t->DimSet = f->DimSet;
    t->IsWhat = f->IsWhat;
    t->Kind = f->Kind;
    t->Dx = f->Dx;
    t->Dy = f->Dy;
    t->Mhkos = f->Mhkos;
    t->Klish = f->Klish;
    t->Klish2 = f->Klish2;
    t->SegDx = f->SegDx;
    t->DxF = f->DxF;
    t->DyF = f->DyF;
    t->MhkosF = f->MhkosF;
    t->KlishF = f->KlishF;
    t->DXCalcCode = f->DXCalcCode;
    t->DYCalcCode = f->DYCalcCode;
    t->KlishCalcCode = f->KlishCalcCode;
    t->MhkosCalcCode = f->MhkosCalcCode;
    if (!SidesDiffer(*f, *t))
        return;
    const auto negate = [](int32_t flag, int32_t& code) {
        if (flag == 2 || flag == 3)
            NegateSideCode(code, true);
    };
    switch (t->Kind) {
    case 0: negate(t->DxF, t->DXCalcCode), negate(t->DyF, t->DYCalcCode); break;
    case 1: negate(t->DxF, t->DXCalcCode), negate(t->KlishF, t->KlishCalcCode); break;
    case 2: negate(t->DyF, t->DYCalcCode), negate(t->KlishF, t->KlishCalcCode); break;
    case 3:
    case 4:
    case 5: negate(t->KlishF, t->KlishCalcCode); break;
    default: break;
    }
}

void TTypOdostrosia::DuplicateLevel(const TTypLevel& fLev, TTypLevel& tLev)
{
    tLev.id = fLev.id;
    tLev.Paxos = fLev.Paxos;
    DuplicatePoint(fLev.LevelAxisPnt.get(), tLev.LevelAxisPnt.get());
    TTypOdostrosia* tOdo = tLev.Odostr();
    if (tOdo)
        tOdo->BindAxis(tLev);
    for (const TTypRoot* part : fLev.Modules) {
        const auto* sm = static_cast<const TTypModule*>(part);
        TTypModule* nm = tLev.NewModule(-1);
        nm->id = sm->id;
        nm->eCode = sm->eCode;
        nm->fCode = sm->fCode;
        nm->SnapTo = sm->SnapTo;
        nm->Mid2SnapTo = sm->Mid2SnapTo;
        nm->Lid2SnapTo = sm->Lid2SnapTo;
        nm->SSide = sm->SSide;
        nm->Oid2SnapTo = tOdo ? tOdo->id : -1;
        nm->CurveId = -1;
        for (const TTypRoot* p : sm->Points)
            DuplicatePoint(static_cast<const TTypPoint*>(p), nm->NewPoint(-1));
        nm->Points.FixIdAfterLoad();
    }
    tLev.Modules.FixIdAfterLoad();
}

void TTypOdostrosia::DuplicateEpendysh(TTypEpendysh& tE)
{
    Ependysh->CopyTo(tE);
    tE.Ref = Ependysh->Ref;
    const auto* tOdo = dynamic_cast<const TTypOdostrosia*>(tE.Owner);
    tE.Ref.OdoId = tOdo ? tOdo->id : -1;
}

void TTypOdostrosia::DuplicateTo(TTypOdostrosia& tod)
{
    tod.Levels.Clear();
    for (const TTypRoot* l : Levels)
        DuplicateLevel(*static_cast<const TTypLevel*>(l), *tod.NewLevel(-1));
    tod.Levels.FixIdAfterLoad();
    DuplicateEpendysh(*tod.Ependysh);
    if (tod.GenericLevel) {
        tod.GenericLevel->Modules.Clear();
        if (GenericLevel)
            DuplicateLevel(*GenericLevel, *tod.GenericLevel);
    }
    CopyDevicesTo(tod);
}

}  // namespace vialtro
