// The upkeep of references when a level is copied below itself and before
// a level is deleted.
#include "sections/section_line_geometry.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_records.h"

#include <cmath>

namespace vialtro {

namespace {

// R moved from level F to level T: a point of F to the point at the same
// module and point position of T, F's axis to T's axis; a reference into
// no level to T's axis when there is no F.
const TTypPoint* Repoint(const TTypPoint* R, const TTypLevel* F, const TTypLevel& T)
{
    const TTypLevel* rLvl = R ? R->Level() : nullptr;
    if (!rLvl)
        return F ? R : T.LevelAxis();
    if (rLvl != F)
        return R;
    const TTypModule* rMod = R->Module();
    if (!rMod)
        return T.LevelAxis();
    const int32_t M = F->Modules.IndexOf(rMod);
    const int32_t P = rMod->Points.IndexOf(R);
    const TTypModule* tMod = M < 0 || P < 0 ? nullptr : T.Module(M);
    const TTypPoint* p = tMod ? tMod->Point(P) : nullptr;
    return p ? p : R;
}

void RepointRef(TTypPoint& p, TTypPointRec& rec, const TTypLevel* F, const TTypLevel& T)
{
    SetTypPointRef(Repoint(p.Resolve(rec), F, T), rec);
}

// The references of p's kind follow a copied level; those of two slopes
// stay.
void RepointPoint(TTypPoint& p, const TTypLevel* F, const TTypLevel& T)
{
    ForUsedTypRefs(p, false, [&](TTypPointRec& rec) { RepointRef(p, rec, F, T); });
}

void RepointLevel(TTypLevel& L, const TTypLevel* F, const TTypLevel& T)
{
    RepointPoint(*L.LevelAxisPnt, F, T);
    for (TTypRoot* m : L.Modules)
        for (TTypRoot* p : static_cast<TTypModule*>(m)->Points)
            RepointPoint(*static_cast<TTypPoint*>(p), F, T);
}

bool OnLevel(const TTypPointRec& r, const TTypLevel& lvl) { return r.OdoId != -1 && r.LvlId == lvl.id; }

// p placed by offset and height from B where it stands now.
void OffsetsFrom(TTypPoint& p, const TTypPoint& B, double s, bool dx, bool dy)
{
    if (dx) {
        p.DxF = 1;
        SetTypPointRef(&B, p.DxPointRec);
        p.Dx = s * (p.X - B.X);
    }
    if (dy) {
        p.DyF = 1;
        SetTypPointRef(&B, p.DyPointRec);
        p.Dy = B.Y - p.Y;
    }
}

}  // namespace

void TTypOdostrosia::CopyLevel(const TTypLevel& SrcLev, TTypLevel& DstLev)
{
    SrcLev.CopyTo(DstLev);
    RepointLevel(DstLev, &SrcLev, DstLev);
    const int32_t src = Levels.IndexOf(&SrcLev);
    const TTypLevel* above = src > 0 ? Level(src - 1) : nullptr;
    RepointPoint(*DstLev.LevelAxisPnt, above, SrcLev);
    for (TTypRoot* m : DstLev.Modules)
        for (TTypRoot* part : static_cast<TTypModule*>(m)->Points) {
            auto* p = static_cast<TTypPoint*>(part);
            const TTypPoint* ref = p->DyPoint();
            if ((p->Kind == 0 || p->Kind == 2) && p->DyF == 1 && ref && ref->LevelId != p->LevelId)
                p->Dy += SrcLev.Paxos;
        }
    const int32_t dst = Levels.IndexOf(&DstLev);
    if (dst >= 0 && dst + 1 < Levels.Count())
        RepointLevel(*Level(dst + 1), &SrcLev, DstLev);
}

void TTypOdostrosia::FixLevelForDeletion(TTypLevel& CurLev, const TTypLevel& DelLev, const TTypLevel& ReplLev)
{
    const double s = Side == 1 ? -1 : 1;
    if (const TTypPoint* A = ReplLev.LevelAxis()) {
        TTypPoint& axis = *CurLev.LevelAxisPnt;
        const bool slope = axis.KlishF == 1 && OnLevel(axis.KlishPointRec, DelLev);
        switch (axis.Kind) {
        case 0:
            OffsetsFrom(axis, *A, s, axis.DxF == 1 && OnLevel(axis.DxPointRec, DelLev),
                        axis.DyF == 1 && OnLevel(axis.DyPointRec, DelLev));
            break;
        case 1:
        case 2:
        case 3:
        case 4: {
            const bool own = (axis.Kind == 1 && axis.DxF == 1 && OnLevel(axis.DxPointRec, DelLev)) ||
                             (axis.Kind == 2 && axis.DyF == 1 && OnLevel(axis.DyPointRec, DelLev)) ||
                             (axis.Kind == 3 && axis.MhkosF == 1 && OnLevel(axis.MhkosPointRec, DelLev)) ||
                             (axis.Kind == 4 && OnLevel(axis.SegPointRec, DelLev));
            if (own || slope) {
                axis.Kind = 0;
                OffsetsFrom(axis, *A, s, true, true);
            }
            break;
        }
        default:
            break;
        }
    }
    for (TTypRoot* m : CurLev.Modules) {
        auto* mod = static_cast<TTypModule*>(m);
        for (int32_t i = 0; i < mod->Points.Count(); ++i) {
            TTypPoint& p = *mod->Point(i);
            const TTypPoint* B = i > 0 ? mod->Point(i - 1) : CurLev.LevelAxis();
            if (!B)
                continue;
            const bool dx = p.DxF == 1 && OnLevel(p.DxPointRec, DelLev);
            const bool dy = p.DyF == 1 && OnLevel(p.DyPointRec, DelLev);
            const auto slopeRule = [&] {
                if (p.KlishF == 1 && OnLevel(p.KlishPointRec, DelLev)) {
                    p.KlishF = 0;
                    p.KlishPointRec = TTypPointRec{};
                    p.Klish = SignedSlopePercent(B->X, B->Y, p.X, p.Y);
                }
            };
            switch (p.Kind) {
            case 0: OffsetsFrom(p, *B, s, dx, dy); break;
            case 1: OffsetsFrom(p, *B, s, dx, false), slopeRule(); break;
            case 2: OffsetsFrom(p, *B, s, false, dy), slopeRule(); break;
            case 3:
                if (p.MhkosF == 1 && OnLevel(p.MhkosPointRec, DelLev)) {
                    p.MhkosF = 0;
                    p.MhkosPointRec = TTypPointRec{};
                    p.Mhkos = std::hypot(p.X - B->X, p.Y - B->Y);
                }
                slopeRule();
                break;
            case 4:
                if (OnLevel(p.SegPointRec, DelLev) || (p.KlishF == 1 && OnLevel(p.KlishPointRec, DelLev))) {
                    p.Kind = 0;
                    OffsetsFrom(p, *B, s, true, true);
                }
                break;
            default:
                break;
            }
        }
    }
}

}  // namespace vialtro
