/*
 * Builds the curves that accompany a section's typical design: safety barriers, slope linings, the
 * excavation under the road and the selected drawings. Positions come from points of the typical
 * section, from library shapes or from diagrams, and become curves of the section that carry ids
 * leading back to their typical module. CalcMsoPos stores a barrier's position in section.Mso,
 * from which AddAutoMSO and AddMSOCurve draw it. Linings and selected drawings look up curves made
 * earlier through those ids, so the typical section's own curves must exist first. Problems are
 * reported through the section's error list or a returned message.
 */
#include "sections/works/linings.h"

#include "core/beep.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/libraries/mso.h"
#include "sections/sec_set.h"
#include "sections/tomes.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_point.h"
#include "sections/typical/typ_slopes.h"
#include "sections/typical/typ_typikh.h"
#include "sections/works/walls.h"
#include "sections/works/works_closing.h"

#include <cmath>
#include <memory>
#include <string>

namespace vialtro {

namespace {

// Long enough for helper lines to run past the section, so that trimming finds a crossing.
constexpr double Far = 1e9;
constexpr double Tol = 1e-5;
// A slope in percent; from this size on a step is treated as vertical.
constexpr double Vertical = 100000;

// Without an error list the message is dropped, so callers need not test for one.
void AddMsg(TDiatomh& section, SecMsgKind kind, const std::string& text, const void* data = nullptr)
{
    if (section.Errors)
        section.Errors->AddMsg(kind, &section, text, data);
}

// A section that does not belong to a TSec gets the default of freshly made options.
double MaxEpiklish(const TDiatomh& section)
{
    if (const auto* set = dynamic_cast<const TSec*>(section.Owner))
        return set->Options.MaxEpiklish;
    return TSecRoadOptions{}.MaxEpiklish;
}

// The families the slope of a parallel lining may run along; the walk over the design outline
// stops at the first point of another one.
bool Followed(int32_t fCode) { return fCode == 1 || fCode == PavementFamily || fCode == LinedDitchesFamily; }

// The point a section curve made from the typical point; nullptr for none.
const TSecPoint* PointFromTypPoint(const TDiatomh& section, const TTypPoint* tp)
{
    const TCurve* c = CurveFromTypPoint(section, tp);
    if (!c)
        return nullptr;
    // The point is identified by four ids together, since a point id is looked up within its
    // module, level and typical side.
    TTypPointRec rec;
    rec.OdoId = tp->OdostrId;
    rec.LvlId = tp->LevelId;
    rec.ModId = tp->ModuleId;
    rec.PntId = tp->id;
    std::string at;
    // The number counts from 1, and anything below that means no match.
    const int32_t no = c->GetPointFromTypPoint(rec, at);
    return no > 0 ? &c->Point(no - 1) : nullptr;
}

// A lining step's slope or width at the typical section's station; the
// undefined value when its diagram gives none or its mode takes none.
double StepValue(const TTypikh& typ, double fixed, int32_t mode, int32_t code)
{
    // Modes 0 and 4 use the fixed number alone, while mode 2 adds the diagram's value to it: a
    // fixed 2 and a diagram value of 1.5 give 3.5.
    if (mode == 0 || mode == 4)
        return fixed;
    if (mode != 2)
        return Undefined;
    const TDiagrammata* d = typ.CurDiagrammata();
    if (!d || !d->DiagrammaByCode(code))
        return Undefined;
    const double v = d->ValueAt(code, typ.KmAA);
    if (v == Undefined || !std::isfinite(v))
        return Undefined;
    return fixed + v;
}

// Copies the slope from the design outline, drops its flat inner part, offsets it by paxos and
// cuts it at ref. On failure the lining may be left half built, and the caller deletes it.
bool MakeParal(TDiatomh& section, TCurve& lining, TCurve& ref, double paxos, const TSecPoint& pnt, int32_t aSide,
               bool withOdo, TDimSet aDim, int32_t aOdoId)
{
    const bool left = aSide == 1;
    TCurve* tp = section.TexPer();
    tp->ReCalcLimits();
    ref.ReCalcLimits();
    TTomes tomes;
    ref.FindTomes(*tp, tomes);
    const TTomhPoint* start = nullptr;
    // Crossings come in order along ref, which the caller draws from the outside towards the axis.
    // The last one that fits is thus the nearest to pnt on its outer side.
    for (int32_t k = 0; k < tomes.GetCount(); ++k) {
        const TTomhPoint* t = tomes.GetTomh(k, swCurve1);
        // The outline point whose family applies at the crossing: a crossing at the segment's
        // first point belongs to the point before t2.
        const int32_t at = t->s2 == 1 ? t->t2 - 1 : t->t2;
        if (at < 0 || at >= tp->Count() || !Followed(tp->Point(at).fCode))
            continue;
        if (left ? t->X <= pnt.X() + Tol : t->X >= pnt.X() - Tol)
            start = t;
    }
    if (!start)
        return false;
    // Without withOdo just family 1 is copied, though the walk still passes over the other
    // followed families.
    const auto copied = [&](int32_t fCode) { return withOdo ? Followed(fCode) : fCode == 1; };
    const auto put = [&](int32_t index, int32_t i) {
        const TSecPoint& o = tp->Point(i);
        TSecPoint* p = lining.NewPoint(index, spPoint, o.X(), o.Y(), 0);
        p->DimSet = o.DimSet;
        p->TypPointRec = o.TypPointRec;
    };
    // Starts from the inner end of the crossed segment, so that segment is copied whole.
    const int32_t from = std::clamp(left ? start->t2 : start->t2 - 1, 0, tp->Count() - 1);
    if (left) {
        int32_t i = from;
        for (; i >= 0 && Followed(tp->Point(i).fCode); --i)
            if (copied(tp->Point(i).fCode))
                put(0, i);
        // The walk stopped at the start of the last followed segment; without this point its outer
        // end would be missing.
        if (lining.Count() > 0 && i >= 0)
            put(0, i);
    } else {
        // The family sits on a segment's end point, so a point is also copied when the next one
        // qualifies, which brings in the segment's start.
        for (int32_t i = from; i < tp->Count() && Followed(tp->Point(i).fCode); ++i)
            if (copied(tp->Point(i).fCode) || (i + 1 < tp->Count() && copied(tp->Point(i + 1).fCode)))
                put(-1, i);
    }
    // The flat part next to the pavement is no slope to line.
    const double maxKlish = MaxEpiklish(section);
    // Strips points from the inner end until a segment is steeper than the limit. With a limit of
    // 10, a segment 2 wide and 0.1 high has 5 percent and goes, while one 1.5 wide and 1 high has
    // 66.7 and ends the loop. A vertical segment goes too, which also avoids dividing by zero.
    while (lining.Count() > 1) {
        const int32_t a = left ? lining.Count() - 1 : 0;
        const int32_t b = left ? a - 1 : 1;
        const double dx = std::fabs(lining.GetX(a) - lining.GetX(b));
        const double dy = std::fabs(lining.GetY(a) - lining.GetY(b));
        if (dx == 0 || dy * 100 / dx <= maxKlish)
            lining.DeletePoint(a);
        else
            break;
    }
    if (lining.Count() < 2)
        return false;
    if (!lining.Offset(paxos))
        return false;
    const int32_t innerEnd = left ? esLast : esFirst;
    // The offset line may stop short of ref, so its inner end is lengthened before it is cut
    // there.
    lining.ExtentCurve(Far, innerEnd);
    lining.ReCalcLimits();
    if (!lining.TrimCurve(ref, innerEnd, 2, 2, 1, 1, false) || lining.Count() < 2)
        return false;
    TSecPoint& inner = left ? lining.Point(lining.Count() - 1) : lining.Point(0);
    inner.DimSet = aDim;
    // Joins the cut end to the reference point, which becomes the new inner end of the lining.
    lining.NewPoint(left ? -1 : 0, spPoint, pnt.X(), pnt.Y(), 0);
    // The ids copied from the outline would claim that these points come from the road's own
    // modules. After clearing them, the cut end alone is given an id, that of the typical side.
    for (TSecPoint* p : lining.PList)
        p->TypPointRec = TTypPointRec{};
    TSecPoint& next = left ? lining.Point(lining.Count() - 2) : lining.Point(1);
    next.TypPointRec.OdoId = aOdoId;
    lining.ReCalcLimits();
    return true;
}

// The edge point the barrier is placed from and its distance: the point
// before the last of the first level's last module of the lined ditches
// and barriers family, else the last point of its first module.
const TTypPoint* BarrierBase(const TDiatomh& section, const TTypOdostrosia& odo, double& d)
{
    // Set before any return. The shorter distance below applies to a ditch with at least two
    // points; a smaller ditch falls back to the first module and keeps 0.6.
    d = 0.6;
    const TTypLevel* level = odo.Level(0);
    if (!level)
        return nullptr;
    const TTypModule* ditch = nullptr;
    for (int32_t i = 0; i < level->Modules.Count(); ++i) {
        const TTypModule* m = level->Module(i);
        if (m && section.Works().Ergasia(m->eCode).fCode == LinedDitchesFamily)
            ditch = m;
    }
    if (ditch && ditch->Points.Count() >= 2) {
        d = 0.3;
        return ditch->Point(ditch->Points.Count() - 2);
    }
    const TTypModule* first = level->Module(0);
    if (!first || first->Points.Count() == 0)
        return nullptr;
    return first->Point(first->Points.Count() - 1);
}

}  // namespace

// The first call creates the barrier's module and stores its point relative to the base point;
// later calls just work out the position again from those references. Without a generic level or a
// point in its module, section.Mso stays as it was.
std::string CalcMsoPos(TDiatomh& section, TTypikh& typ, TTypOdostrosia& aOdo, const std::array<TMso, 2>& mso)
{
    const int32_t s = aOdo.Side == 1 ? 1 : 2;
    const double c = s == 1 ? -1 : 1;
    const TMso& def = mso[static_cast<size_t>(s - 1)];
    TTypLevel* generic = aOdo.GenericLevel.get();
    if (!generic)
        return {};
    if (generic->Modules.Count() == 0) {
        TTypModule* m = generic->NewModule(-1);
        m->eCode = def.eCode;
        m->fCode = def.fCode;
        TTypPoint* P = m->NewPoint(-1);
        double d = 0;
        if (const TTypPoint* B = BarrierBase(section, aOdo, d)) {
            const double x0 = def.C.Count() > 0 ? def.C.GetPoint(0)->X : 0;
            const double y0 = def.C.Count() > 0 ? def.C.GetPoint(0)->Y : 0;
            // Dx is stored as a distance outwards, positive on both sides. On the left with the
            // base at -5, d of 0.6 and a library shape starting at 0, X becomes -5.6 and Dx
            // becomes 0.6.
            P->X = x0 + c * d + B->X;
            P->Y = y0 + B->Y;
            P->Kind = 0;
            P->Dx = c * (P->X - B->X);
            P->DxF = 1;
            SetTypPointRef(B, P->DxPointRec);
            P->Dy = B->Y - P->Y;
            P->DyF = 1;
            SetTypPointRef(B, P->DyPointRec);
        }
    }
    TTypModule* first = generic->Module(0);
    TTypPoint* P = first && first->Points.Count() > 0 ? first->Point(0) : nullptr;
    if (!P)
        return {};
    // Both start as undefined, the value AddAutoMSO tests for before it falls back to the base
    // point.
    double X = Undefined, Y = Undefined;
    const std::string message = typ.FindXYfromTypPoint(X, Y, *P);
    P->X = X;
    P->Y = Y;
    section.Mso[static_cast<size_t>(s - 1)].X = X;
    section.Mso[static_cast<size_t>(s - 1)].Y = Y;
    return message;
}

// The returned text is empty in either outcome; a barrier without a usable position is simply not
// drawn.
std::string AddAutoMSO(TDiatomh& section, TTypOdostrosia& aOdo, int32_t aKlados, const std::array<TMso, 2>& mso)
{
    const int32_t s = aOdo.Side == 1 ? 1 : 2;
    TBarrierRec& rec = section.Mso[static_cast<size_t>(s - 1)];
    const TMso& def = mso[static_cast<size_t>(s - 1)];
    if (rec.X == Undefined) {
        double d = 0;
        if (const TTypPoint* B = BarrierBase(section, aOdo, d)) {
            rec.X = B->X + d * section.DxFactor;
            rec.Y = B->Y;
        }
    }
    if (rec.X == Undefined || rec.Y == Undefined || !std::isfinite(rec.X) || !std::isfinite(rec.Y))
        return {};
    TCurve* c = section.NewCurveByEKS(def.eCode, aKlados, s);
    c->NewPoint(-1, spPoint, rec.X, rec.Y, 0);
    // The shape is shifted so that its first point lands on the stored position: from (0, 0) to
    // (5.6, 100), a library point at (0.2, 0.7) comes to (5.8, 100.7).
    if (def.C.Count() > 0) {
        const double dx = rec.X - def.C.GetPoint(0)->X, dy = rec.Y - def.C.GetPoint(0)->Y;
        for (int32_t i = 1; i < def.C.Count(); ++i)
            c->NewPoint(-1, spPoint, def.C.GetPoint(i)->X + dx, def.C.GetPoint(i)->Y + dy, 0);
    }
    c->AutoRemove = true;
    c->UsedState = 0;
    c->ReCalcLimits();
    rec.CurveId = c->id;
    rec.Active = true;
    TTypLevel* generic = aOdo.GenericLevel.get();
    TTypModule* m = generic ? generic->Module(0) : nullptr;
    // Links curve and typical module both ways, so that later lookups by typical point find this
    // curve. Done before MakeClockWise, while point 0 is certainly the placed one.
    if (m && m->Points.Count() > 0) {
        TTypPoint* P = m->Point(0);
        P->X = c->GetX(0);
        P->Y = c->GetY(0);
        TSecPoint& first = c->Point(0);
        first.TypPointRec.OdoId = P->OdostrId;
        first.TypPointRec.LvlId = P->LevelId;
        first.TypPointRec.ModId = P->ModuleId;
        first.TypPointRec.PntId = P->id;
        first.DimSet = P->DimSet;
        first.IsWhat = P->IsWhat;
        first.IsWhatSide = m->Side();
        m->CurveId = c->id;
        c->Ref.Norm.OdoId = aOdo.id;
        c->Ref.Norm.LvlId = generic->id;
        c->Ref.Norm.ModId = m->id;
    }
    c->MakeClockWise();
    c->ReCalcLimits();
    return {};
}

// Prepares the cutting line and the new curve, and leaves the shaping to MakeParal. The section
// must be calculated already, because the lining follows the finished design outline.
TCurve* AddParalEpendysh(TDiatomh& section, int32_t aeCode, double paxos, const TSecPoint& pnt, int32_t aSide,
                         bool withOdo, bool OdoEpikl, double EpiklNum, TDimSet aDim, int32_t aOdoId)
{
    // Written this way round so that NaN is refused as well as zero and negative thicknesses.
    if (!(paxos > 0))
        return nullptr;
    if (!section.CalcOk) {
        AddMsg(section, secError,
               TranslateText("Η διατομή δεν έχει υπολογιστεί και η επένδυση παράλληλη πρανών δεν μπορεί να υπολογιστεί."));
        return nullptr;
    }
    const bool left = aSide == 1;
    const int32_t side = left ? 1 : 2;
    // The line the lining's inner end is cut at, through pnt.
    auto ref = section.NewCurveByEKSNoAdd(aeCode, 0, 0);
    // Both branches draw ref from the outside inwards, the order MakeParal needs to find the
    // nearest crossing. This one extends the road's own slope, taken from pnt and its neighbour
    // towards the axis.
    if (OdoEpikl) {
        const auto* curve = dynamic_cast<const TCurve*>(pnt.Owner);
        const int32_t i = curve ? curve->PList.IndexOf(&pnt) : -1;
        const int32_t j = left ? i + 1 : i - 1;
        ref->NewPoint(-1, spPoint, pnt.X(), pnt.Y(), 0);
        // i is -1 when pnt has no curve, and j would then be 0 on the left, so both are tested.
        // The fallback is a horizontal line.
        if (i >= 0 && j >= 0 && j < curve->Count())
            ref->NewPoint(-1, spPoint, curve->GetX(j), curve->GetY(j), 0);
        else
            ref->NewPoint(-1, spPoint, pnt.X() + (left ? 0.1 : -0.1), pnt.Y(), 0);
        ref->ExtentCurve(Far, esFirst);
    } else {
        // A positive slope falls outwards: with 4 percent the line is 0.04 lower for each metre
        // away from pnt.
        ref->NewPoint(-1, spPoint, pnt.X() + (left ? -Far : Far), pnt.Y() - EpiklNum / 100 * Far, 0);
        ref->NewPoint(-1, spPoint, pnt.X(), pnt.Y(), 0);
        ref->ExtentCurve(Far, esLast);
    }
    TCurve* lining = section.NewCurveByEKS(aeCode, 0, side);
    lining->AutoRemove = true;
    if (!std::isfinite(pnt.X()) || !std::isfinite(pnt.Y()) ||
        !MakeParal(section, *lining, *ref, paxos, pnt, side, withOdo, aDim, aOdoId)) {
        AddMsg(section, secError,
               TranslateText(left ? "Η επένδυση παράλληλη αριστερών πρανών δεν μπορεί να δημιουργηθεί."
                                  : "Η επένδυση παράλληλη δεξιών πρανών δεν μπορεί να δημιουργηθεί."));
        section.DelCurve(lining);
        return nullptr;
    }
    return lining;
}

// Replaces the automatic linings as a whole. A side that fails makes the result false but does not
// keep the other side from being built.
bool AddAutoEpendyseis(TDiatomh& section, const TTypikh& typ)
{
    // Collected first and deleted afterwards, so the deletions do not disturb the search. Linings
    // with both ids set are kept.
    std::vector<TCurve*> old;
    for (TCurve* c : section.CurvesOfFamily(LiningFamily))
        if (c->Ref.Norm.OdoId == -1 || c->Ref.Norm.ModId == -1)
            old.push_back(c);
    for (TCurve* c : old)
        section.DelCurve(c);

    bool ok = true;
    for (int32_t side : {1, 2}) {
        const bool left = side == 1;
        const TTypOdostrosia* odo = typ.OdostrosiaById(left ? section.OdoLid : section.OdoRid);
        if (!odo || !odo->Ependysh || !odo->Ependysh->Valid)
            continue;
        const TTypEpendysh& e = *odo->Ependysh;
        const TSecPoint* refPnt = PointFromTypPoint(section, e.RefPoint());
        // Kind 2 without a positive thickness matches neither branch, so it gives no lining and no
        // error.
        if (e.Kind == 2 && e.Paxos > 0) {
            if (!refPnt) {
                AddMsg(section, secError,
                       TranslateText(left ? "Η επένδυση παράλληλη αριστερών πρανών δεν έχει σημείο αναφοράς."
                                          : "Η επένδυση παράλληλη δεξιών πρανών δεν έχει σημείο αναφοράς."));
                ok = false;
                continue;
            }
            TCurve* c = AddParalEpendysh(section, e.eCode, e.Paxos, *refPnt, side, e.UseOdo, e.EpiklFromOdo, e.Epikl,
                                         e.DimSet, odo->id);
            if (!c) {
                ok = false;
                continue;
            }
            c->Ref.Norm.OdoId = odo->id;
            c->EpendAuto = true;
            c->EpendKind = 2;
        } else if (e.Kind == 3) {
            const char* failed = left ? "Η επένδυση αριστερών πρανών με κλίσεις δεν μπορεί να δημιουργηθεί."
                                      : "Η επένδυση δεξιών πρανών με κλίσεις δεν μπορεί να δημιουργηθεί.";
            if (!refPnt) {
                AddMsg(section, secError, TranslateText(failed));
                ok = false;
                continue;
            }
            // Every step is read first: an undefined one makes no lining.
            const int32_t n = std::clamp(e.Count, 0, TypKliseisMax);
            std::vector<std::pair<double, double>> pts{{refPnt->X(), refPnt->Y()}};
            bool defined = n > 0;
            for (int32_t i = 0; i < n && defined; ++i) {
                const TTypKlish& k = e.KliseisDx[i];
                const double s = StepValue(typ, k.Klish, k.KlishF, k.KlishCalcCode);
                double w = StepValue(typ, k.D, k.DF, k.DCalcCode);
                if (s == Undefined || w == Undefined || !std::isfinite(s) || !std::isfinite(w)) {
                    defined = false;
                    break;
                }
                // A last step without width would end on the point before it, so it gets a width
                // of 1.
                if (i == n - 1 && w == 0)
                    w = 1;
                const auto [x0, y0] = pts.back();
                // Widths count by size alone, and the side decides the direction. On the left from
                // (-5, 100), a slope of 50 and a width of 2 lead to (-7, 99). For a vertical step
                // the width is used as the height.
                const double aw = std::fabs(w);
                if (std::fabs(s) >= Vertical)
                    pts.emplace_back(x0, y0 + (s > 0 ? aw : -aw));
                else if (std::fabs(s) <= Tol)
                    pts.emplace_back(x0 + (left ? -aw : aw), y0);
                else
                    pts.emplace_back(x0 + (left ? -aw : aw), y0 - s / 100 * aw);
            }
            if (!defined) {
                AddMsg(section, secError, TranslateText(failed));
                ok = false;
                continue;
            }
            TCurve* c = section.NewCurveByEKS(e.eCode, 0, 0);
            c->SetSide(side);
            c->Ref.Norm.OdoId = odo->id;
            c->EpendAuto = true;
            c->EpendKind = 3;
            c->AutoRemove = true;
            for (size_t i = 0; i < pts.size(); ++i) {
                TSecPoint* p = c->NewPoint(-1, spPoint, pts[i].first, pts[i].second, 0);
                // The first point is the reference point itself and gets no step data. For the
                // others TypRecLining marks the record as a lining's, ModId holds the typical side
                // and PntId the step, counted from 0.
                if (i > 0) {
                    const int32_t step = static_cast<int32_t>(i) - 1;
                    p->DimSet = e.KliseisDx[step].DimSet;
                    p->TypPointRec.OdoId = TypRecLining;
                    p->TypPointRec.LvlId = TypRecLining;
                    p->TypPointRec.ModId = odo->id;
                    p->TypPointRec.PntId = step;
                }
            }
            c->ReCalcLimits();
        }
    }
    return ok;
}

// Lays a bottom line, cuts it with a slope from either side and ties the ends to the ground
// outline. False does not mean that no curve was left: with one side cut, the curve stays in the
// section.
bool AddAutoExyg(TDiatomh& section, const TAutoExygRec& eRec, const TDiagrammata* diagrams)
{
    TCurve* g = section.FysPer();
    const auto& V = eRec.Vals;
    TCurve* r = nullptr;
    int32_t seen = 0;
    // Takes the curve number AA[0] of that work, counted from 1 in the section's order; zero or
    // less finds none.
    for (TCurve* c : section.Curves)
        if (c->eCode() == eRec.RefeCode && ++seen == eRec.AA[0]) {
            r = c;
            break;
        }
    // V[2] and V[3] are slopes that are divided by below, so zero cannot be accepted.
    if (!r || r->Count() < 1 || V[2] == 0 || V[3] == 0 || g->Count() <= 1)
        return false;
    for (double v : V)
        if (!std::isfinite(v))
            return false;
    // Counts from 1 at the start or from -1 at the end and is held within the curve. With 5
    // points, 1 gives 0, -1 gives 4, and 9 is held at 4.
    const auto index = [&](int32_t no) {
        const int32_t n = r->Count();
        const int32_t i = no < 0 ? n + no : no - 1;
        return std::clamp(i, 0, n - 1);
    };
    int32_t i1 = index(eRec.AA[1]), i2 = index(eRec.AA[2]);
    if (i1 > i2)
        std::swap(i1, i2);
    double xL = r->GetX(i1) - V[0];
    double xR = r->GetX(i2) + V[1];
    g->ReCalcLimits();
    double yL, yR;
    int32_t at = -1;
    // Where the ground outline does not reach, the excavation starts at its end point instead.
    if (!g->YatX(xL, yL, at, 1)) {
        xL = g->GetX(0);
        yL = g->GetY(0);
    }
    if (!g->YatX(xR, yR, at, 2)) {
        xR = g->GetX(g->Count() - 1);
        yR = g->GetY(g->Count() - 1);
    }
    // Helper lines that are not added to the section. A positive slope runs inwards as it goes
    // down: at 200 percent it moves 0.5 sideways for each metre of depth.
    auto leftSlope = section.NewCurveByEKSNoAdd(eRec.ExygeCode, 0, 0);
    leftSlope->NewPoint(-1, spPoint, xL, yL, 0);
    leftSlope->NewPoint(-1, spPoint, xL + Far / (V[2] / 100), yL - Far, 0);
    leftSlope->ReCalcLimits();
    auto rightSlope = section.NewCurveByEKSNoAdd(eRec.ExygeCode, 0, 0);
    rightSlope->NewPoint(-1, spPoint, xR, yR, 0);
    rightSlope->NewPoint(-1, spPoint, xR - Far / (V[3] / 100), yR - Far, 0);
    rightSlope->ReCalcLimits();

    std::vector<std::pair<double, double>> bottom;
    // The bottom either follows the ground lowered by V[6], or is two straight slopes meeting at
    // the main axis.
    if (eRec.ParalFys) {
        const TCurve* ground = section.Fys();
        for (int32_t i = 0; i < ground->Count(); ++i)
            bottom.emplace_back(ground->GetX(i), ground->GetY(i) - V[6]);
        if (bottom.size() < 2)
            return false;
    } else {
        const double axis = section.Axes[2].X;
        double y0 = Undefined;
        if (eRec.ApoFys) {
            TCurve* ground = section.Fys();
            ground->ReCalcLimits();
            if (!ground->YatX(axis, y0, at, 1))
                return false;
        } else {
            const TDiagramma* d = diagrams ? diagrams->DiagrammaByCode(eRec.DiagCode) : nullptr;
            if (!d)
                return false;
            y0 = d->ValueAt(section.KmAA());
            if (y0 == Undefined || !std::isfinite(y0))
                return false;
            if (eRec.DiagRev)
                y0 = -y0;
        }
        y0 -= V[6];
        // Positive slopes fall away from the axis. With a height of 100 there, V[6] of 0.5 and
        // V[4] of 4, the bottom is at 99.5 on the axis and at 99.1 ten metres to the left.
        bottom = {{axis - Far, y0 - V[4] / 100 * Far}, {axis, y0}, {axis + Far, y0 - V[5] / 100 * Far}};
    }
    // Added to the section after all the input checks, so the earlier returns leave no curve
    // behind.
    TCurve* c = section.NewCurveByEKS(eRec.ExygeCode, 0, 0);
    for (auto [x, y] : bottom)
        c->NewPoint(-1, spPoint, x, y, 0);
    c->ReCalcLimits();
    const bool leftOk = c->TrimCurve(*leftSlope, esFirst, c->GetFirstTOrder(), c->GetLastTOrder(),
                                     c->GetFirstTDepth(), c->GetLastTDepth(), false);
    // The ground point goes in after the cut; before it, the point would become the end being
    // trimmed.
    if (leftOk)
        c->NewPoint(0, spPoint, xL, yL, 0);
    c->ReCalcLimits();
    const bool rightOk = c->TrimCurve(*rightSlope, esLast, c->GetFirstTOrder(), c->GetLastTOrder(),
                                      c->GetFirstTDepth(), c->GetLastTDepth(), false);
    if (rightOk)
        c->NewPoint(-1, spPoint, xR, yR, 0);
    c->ReCalcLimits();
    if (leftOk && rightOk)
        return true;
    if (!leftOk && !rightOk) {
        section.DelCurve(c);
        AddMsg(section, secError, TranslateText("Η Εξυγίανση δεν μπόρεσε να υπολογισθεί."));
        return false;
    }
    // A bottom cut on one side is kept for the user to see, but the section no longer counts as
    // calculated.
    section.CalcOk = false;
    // Pulls the uncut end, possibly very far out, back to the given X. The height is read before
    // the point moves, while the line still has its shape; where it has no height at x, the old
    // height stays.
    const auto moveEnd = [&](int32_t i, double x, int32_t from) {
        double y;
        int32_t k = -1;
        c->ReCalcLimits();
        if (c->YatX(x, y, k, from))
            c->SetY(i, y);
        c->SetX(i, x);
        c->ReCalcLimits();
    };
    if (!leftOk) {
        AddMsg(section, secWarning, TranslateText("Η Εξυγίανση δεν μπόρεσε να υπολογισθεί από αριστερά."), c);
        moveEnd(0, xL, 1);
    } else {
        AddMsg(section, secWarning, TranslateText("Η Εξυγίανση δεν μπόρεσε να υπολογισθεί από δεξιά."), c);
        moveEnd(c->Count() - 1, xR, 2);
    }
    return false;
}

TCurve* AddMSOCurve(TDiatomh& section, const std::array<TMso, 2>& mso, int32_t aKlados, int32_t aSide)
{
    if (aSide != 1 && aSide != 2)
        return nullptr;
    TBarrierRec& rec = section.Mso[static_cast<size_t>(aSide - 1)];
    // Cleared first, so a barrier that is not drawn leaves no id of an earlier curve behind.
    rec.CurveId = -1;
    if (rec.X == Undefined || rec.Y == Undefined || !std::isfinite(rec.X) || !std::isfinite(rec.Y))
        return nullptr;
    const TMso& def = mso[static_cast<size_t>(aSide - 1)];
    TCurve* c = section.NewCurveByEKS(def.eCode, aKlados, aSide);
    c->NewPoint(-1, spPoint, rec.X, rec.Y, 0);
    if (def.C.Count() > 0) {
        const double x0 = def.C.GetPoint(0)->X, y0 = def.C.GetPoint(0)->Y;
        const double k = section.DxFactor;
        for (int32_t i = 1; i < def.C.Count(); ++i) {
            const TLibPoint* p = def.C.GetPoint(i);
            // Widths are scaled by the section's factor and heights are not. With k of 2, x0 of 1
            // and rec.X of 6, a library point at 1.5 comes to 7, so 0.5 becomes 1 and the first
            // point still falls on rec.X.
            c->NewPoint(-1, spPoint, p->X * k + (rec.X - x0 * k), p->Y + (rec.Y - y0), 0);
        }
    }
    c->AutoRemove = true;
    c->UsedState = 0;
    c->ReCalcLimits();
    rec.CurveId = c->id;
    rec.Active = true;
    c->MakeClockWise();
    c->ReCalcLimits();
    return c;
}

}  // namespace vialtro

namespace vialtro {

// Works in two passes: first every module becomes a curve, then the snapping modules are tied to
// curves of the section's own typical side. Those curves must already exist, since they are found
// through the CurveId of their modules.
std::string AddEpilSxedia(TDiatomh& section, TTypikh& typ, int32_t aKlados, TWorksClosing& closing)
{
    if (section.DyoKladoi ? !section.EpilSxediaApplyDouble : !section.EpilSxediaApplySingle)
        return {};
    TTypOdostrosia* odo =
        aKlados >= 1 && aKlados <= 3 ? typ.EpilSxedia[static_cast<size_t>(aKlados - 1)].get() : nullptr;
    TTypLevel* level = odo ? odo->Level(0) : nullptr;
    if (!level || level->Modules.Count() == 0)
        return TranslateText("Δεν βρέθηκαν Επιλεγμένα Σχέδια.");
    // The modules are placed from this point, so it is moved to the axis of the requested branch
    // before any conversion.
    if (level->LevelAxisPnt) {
        level->LevelAxisPnt->X = section.Axes[static_cast<size_t>(aKlados - 1)].X;
        level->LevelAxisPnt->Y = section.Axes[static_cast<size_t>(aKlados - 1)].Y;
    }
    for (int32_t i = 0; i < level->Modules.Count(); ++i) {
        TTypModule* m = level->Module(i);
        TCurve* c = section.NewCurveByEKS(m->eCode, aKlados, m->Side());
        const std::string message = closing.ConvertModuleToCurve(section, typ, *m, *c);
        c->MakeClockWise();
        m->CurveId = c->id;
        c->AutoRemove = true;
        c->UsedState = 0;
        c->ReCalcLimits();
        c->Ref.Norm.OdoId = odo->id;
        c->Ref.Norm.LvlId = level->id;
        c->Ref.Norm.ModId = m->id;
        // Stops at the first failure. The curves made so far, this one included, stay in the
        // section with their ids set, but no snapping is done.
        if (!message.empty())
            return message;
        // A copy with the same id goes into tMods, which allows it to be matched with the curve.
        auto clone = section.NewCurveByEKSNoAdd(c->eCode(), c->Klados, c->Side());
        c->CopyTo(clone.get());
        clone->id = c->id;
        section.tMods.AddNotOwned(clone.release());
    }
    // Branch 2 snaps to the typical side of OdoResid, branches 1 and 3 to that of OdoLid.
    const TTypOdostrosia* own = typ.OdostrosiaById(aKlados == 2 ? section.OdoResid : section.OdoLid);
    for (int32_t i = 0; i < level->Modules.Count(); ++i) {
        const TTypModule* m = level->Module(i);
        TCurve* c = section.CurveById(m->CurveId);
        if (m->SnapTo != 1 || !c)
            continue;
        c->SetSnapTo(1);
        const TTypOdostrosia* snap = typ.OdostrosiaById(m->Oid2SnapTo);
        if (!snap)
            continue;
        int32_t position = -1;
        // The stored target belongs to the typical side the drawing was defined with, so it is
        // carried over by position: a level found at position 2 there leads to the level at
        // position 2 here.
        if (!snap->LevelById(m->Lid2SnapTo, position))
            continue;
        const TTypLevel* target = own ? own->Level(position) : nullptr;
        const TTypModule* first = target ? target->Module(0) : nullptr;
        // The first module of the level stands for the whole level. Without a curve for it, the
        // snapping flag stays set with no new target, and a beep is the only sign.
        if (first && section.CurveById(first->CurveId))
            c->Setid2SnapTo(first->CurveId);
        else
            SystemBeep();
    }
    return {};
}

}  // namespace vialtro
