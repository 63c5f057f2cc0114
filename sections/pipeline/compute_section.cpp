/*
 * Runs the computation of one cross section from the ground check to the earthwork quantities.
 * ComputeSection first validates and repairs the input lines, then optionally adds works, and
 * finally closes them by the ordinary or the composite route. These phases walk the catalogue's
 * CalcOrder and call the stage registered for each family code, so the catalogue decides the order
 * and the stages do the geometry. Dia.CalcOk is shared by the closing passes and a false value
 * ends them. The outlines such as FysPer and TexPer carry results from one stage to the next,
 * which is why they are cleared before a phase starts.
 */
#include "sections/pipeline/compute_section.h"

#include "core/date_time.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "sections/diatomh.h"
#include "sections/pipeline/computed_columns.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_set.h"
#include "sections/sec_splitters.h"
#include "sections/section_index.h"
#include "sections/typical/typ_typikh.h"
#include "sections/works_catalogue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vialtro {

namespace {

// Stands for a missing height or diagram value. It is compared exactly, so it has to pass through
// the lookups unchanged.
constexpr double NoValue = -98765;

// Without an error list the message is dropped and the computation goes on as it would otherwise.
void Message(TDiatomh& dia, SecMsgKind kind, const std::string& text, const void* data = nullptr)
{
    if (dia.Errors)
        dia.Errors->AddMsg(kind, &dia, text, data);
}

// The heights where the vertical at x meets the straight segments of the
// list: the first met walking from its start and the first walking from
// its end; false when none does.
bool VerticalCrossings(const TCurve& c, double x, double& fromStart, double& fromEnd)
{
    const auto at = [&](int32_t i, double& y) {
        const TSecPoint& a = c.Point(i);
        const TSecPoint& b = c.Point(i + 1);
        // The type of a segment is held by its end point, so a segment ending in anything but a
        // plain point is passed over.
        if (b.Typos() != spPoint)
            return false;
        const double x1 = a.X(), x2 = b.X();
        // The 0.00001 margin lets a vertical through a shared end point hit despite rounding. The
        // negated form also turns away an x that is not a number.
        if (!(std::min(x1, x2) <= x + 0.00001 && x <= std::max(x1, x2) + 0.00001))
            return false;
        // A vertical segment has no single height at x and would divide by nearly zero below, so
        // its lower end is taken.
        if (std::fabs(x2 - x1) <= 0.00001) {
            y = std::min(a.Y(), b.Y());
        } else {
            // Linear interpolation: from (0, 10) to (4, 12), x = 1 gives 10 + 2 * 1 / 4 = 10.5.
            y = a.Y() + (b.Y() - a.Y()) * (x - x1) / (x2 - x1);
        }
        return std::isfinite(y);
    };
    bool found = false;
    for (int32_t i = 0; i + 1 < c.Count() && !found; ++i)
        found = at(i, fromStart);
    if (!found)
        return false;
    // A second walk from the end, since a line that folds over itself can cross the vertical at
    // several heights. With a single crossing both answers are the same.
    for (int32_t i = c.Count() - 2; i >= 0; --i)
        if (at(i, fromEnd))
            return true;
    fromEnd = fromStart;
    return true;
}

bool FirstCrossing(const TCurve& c, double x, double& y)
{
    double other = 0;
    return VerticalCrossings(c, x, y, other);
}

}  // namespace

bool ComputeSectionInSet(TDiatomh& dia, bool inBatchMode, bool asIs, bool WithAddItems)
{
    auto* set = dynamic_cast<TSecProjectModel*>(dia.Set());
    // Stays null for a section computed without a typical section or outside a project model; the
    // steps that need it are then skipped.
    TTypikh* typ = set && dia.MeTypikh != 0 ? set->TypikhById(dia.TypikhId) : nullptr;
    const TDiagrammata* diagrams = set ? set->TypCurDiagrammata() : nullptr;
    return TSectionComputation(dia, typ, diagrams).ComputeSection(inBatchMode, asIs, WithAddItems);
}

void AdvanceSecBuild(TBuildInfo& info)
{
    int32_t& no = info.SecBuildNo;
    // Restarts at 1 after 2147483647, because adding one to the largest value would overflow a
    // signed integer.
    no = no == std::numeric_limits<int32_t>::max() ? 1 : no + 1;
    info.SecBuildDate = DateTimeNow();
}

void ArrangeOrientation(TDiatomh& dia)
{
    for (TCurve* c : dia.Curves) {
        // Arranged before being given its direction, the same order that the closing phases use.
        c->Arrange();
        c->MakeClockWise();
    }
}

TSectionComputation::TSectionComputation(TDiatomh& dia, TTypikh* typ, const TDiagrammata* diagrams,
                                         const TSectionStages* stages)
    : Dia(dia), Typ(typ), Diagrams(diagrams), Stages(stages ? *stages : DefaultSectionStages())
{
}

TSec* TSectionComputation::Set() const { return dynamic_cast<TSec*>(Dia.Set()); }

int32_t TSectionComputation::State() const
{
    const TSectionSetLink* s = Dia.Set();
    // A section that belongs to no set is treated as an ordinary section, so it also gets the
    // diagram checks.
    return s ? s->SetState() : ssSections;
}

const TErgasies& TSectionComputation::Catalogue() const
{
    const TErgasies* c = Dia.CurveCatalogue();
    return c ? *c : BuiltInErgasies();
}

// An empty step counts as success, so leaving a stage out does not stop a pass.
bool TSectionComputation::Run(const TSectionStages::Step& s) { return s ? s(*this) : true; }

double TSectionComputation::DiagramAt(int32_t code, double def) const
{
    // A missing diagram and a diagram without a value here both give def. A caller that must tell
    // them apart has to look for the diagram first, as the check in ComputeSection does.
    if (!Diagrams || !Diagrams->DiagrammaByCode(code))
        return def;
    return Diagrams->DiagValueAt(code, Dia.KmAA(), def);
}

void TSectionComputation::DeleteShortCurves(bool arrange)
{
    // Walked backwards so that a deletion does not shift the lines still to be visited.
    for (int32_t i = Dia.Curves.Count() - 1; i >= 0; --i) {
        TCurve* c = Dia.Curves[i];
        if (arrange)
            c->Arrange();
        // Families up to 3 are kept even when short. The message is built before the deletion,
        // since it needs the line's name.
        if (c->fCode > 3 && c->Count() < 2) {
            Message(Dia, secWarning,
                    TranslateTextFmt("Η γραμμή \"%s\" έχει λιγότερα από 2 σημεία και διαγράφεται.", {c->GetName()}));
            Dia.Curves.Delete(i);
        }
    }
}

void TSectionComputation::DeleteComputedAreas()
{
    for (int32_t i = Dia.Embada.Count() - 1; i >= 0; --i)
        if (Dia.Embada[i]->Kind != ekUserDrawn)
            Dia.Embada.Delete(i);
}

void TSectionComputation::Sweep()
{
    for (int32_t i = Dia.Curves.Count() - 1; i >= 0; --i) {
        const TCurve* c = Dia.Curves[i];
        // A line is removed on request only when it is marked and also allows automatic removal.
        // Unlike DeleteShortCurves, this spares no family and gives no message.
        if (c->Count() < 2 || (c->ToBeRemoved && c->AutoRemove))
            Dia.Curves.Delete(i);
    }
    // The marks hold for one sweep; left set, they could remove a surviving line in the next one.
    for (TCurve* c : Dia.Curves)
        c->ToBeRemoved = false;
}

void TSectionComputation::FailedWithoutAreas()
{
    // A section that failed has no earthworks: the areas of an earlier
    // computation would pass for its own.
    Dia.CalcOk = false;
    Dia.CalcedSthles.Clear();
}

void TSectionComputation::SideOfGroundOutline() { Dia.FysPer()->SetPointsSide(Dia.Axes[2].X); }

bool TSectionComputation::ComputeSection(bool /*inBatchMode*/, bool asIs, bool WithAddItems)
{
    // Such a section is reported as successful with its lines, messages and CalcOk untouched.
    if (Dia.MeTypikh == 3)
        return true;
    Dia.CurRoad = -1;
    if (Dia.Errors)
        Dia.Errors->ClearMsgs(&Dia);
    const int32_t state = State();
    // The build number advances before the checks below, so an attempt that fails on the ground
    // line is counted too.
    if (state == ssSections) {
        if (TSec* s = Set(); s && CountBuild)
            AdvanceSecBuild(s->BuildInfo);
    } else {
        Dia.tMods.Clear();
    }

    TCurve* fys = Dia.Fys();
    if (fys->Count() < 2) {
        if (fys->Count() == 1)
            Message(Dia, secError, TranslateTextFmt("Η γραμμή \"%s\" έχει μόνο ένα σημείο.", {fys->GetName()}), fys);
        else
            Message(Dia, secError, TranslateTextFmt("Η γραμμή \"%s\" δεν έχει κανένα σημείο.", {fys->GetName()}));
        FailedWithoutAreas();
        return false;
    }
    // A ground point without a finite offset or height would reach the
    // outlines and the topsoil before any step could refuse it.
    for (int32_t i = 0; i < fys->Count(); ++i)
        if (!std::isfinite(fys->GetX(i)) || !std::isfinite(fys->GetY(i))) {
            Message(Dia, secError,
                    TranslateTextFmt("Η γραμμή \"%s\" έχει σημείο χωρίς έγκυρες συντεταγμένες (%s).",
                                     {fys->GetName(), std::to_string(i + 1)}),
                    fys);
            FailedWithoutAreas();
            return false;
        }

    DeleteShortCurves(true);

    // The checks concern sections whose axes and works come from a typical section, and they only
    // warn.
    if (state == ssSections && Dia.MeTypikh != 0) {
        const auto undefined = [&](int32_t code) {
            // A diagram that does not exist is no reason for a warning; only one that exists but
            // has no value at this section is.
            return Diagrams && Diagrams->DiagrammaByCode(code) && DiagramAt(code, NoValue) == NoValue;
        };
        // The diagram of the negative code first, then that of the positive
        // one; one warning at most.
        const auto check = [&](int32_t code, const char* text) {
            if (undefined(-code) || undefined(code))
                Message(Dia, secWarning, TranslateTextFmt(text, {Dia.Name()}));
        };
        check(4, "Το διάγραμμα επικλίσεων δεν έχει τιμή στην διατομή %s.");
        check(2, "Το διάγραμμα πλάτους δεν έχει τιμή στην διατομή %s.");
    }

    Dia.YfistamenosCalced = false;
    // A composite section takes its works from its sub-sections, so nothing is added from a
    // typical section. With MeTypikh at 0 the block after the closing also leaves the kept-choice
    // flags alone.
    if (Dia.Composite) {
        if (Dia.FytType != 1 && Dia.FytType != 4)
            Dia.FytType = 4;
        Dia.MeTypikh = 0;
        WithAddItems = false;
    }
    FixStereaEnds();
    FixToixiaEnds();
    Run(Stages.MarkToixia);

    bool ok = true;
    // When adding works fails the closing is skipped, since it would run on incomplete lines.
    if (WithAddItems)
        ok = ComputeSection_AddItems(asIs);
    if (ok)
        ok = Dia.Composite ? ComputeSection_CloseItemsComposite(WithAddItems) : ComputeSection_CloseItems(WithAddItems);
    if (ok) {
        // The choices used in this successful run are marked as kept, so that the next run starts
        // from them and not from the defaults.
        if (Dia.MeTypikh != 0)
            Dia.ManOdos = Dia.ManPranh = Dia.ManFytika = Dia.ManKladoi = true;
        Run(Stages.FillDimPoints);
        if (state == ssTypicals) {
            // Mods is rebuilt from clones, so it does not share curves with tMods. release hands
            // each clone over to Mods.
            Dia.Mods.Clear();
            for (const TCurve* c : Dia.tMods) {
                std::unique_ptr<TCloneable> cl = c->CloneObject(&Dia);
                Dia.Mods.Add(static_cast<TCurve*>(cl.release()));
            }
        }
    }
    Dia.CalcOk = ok;
    if (!ok)
        FailedWithoutAreas();
    // These steps run after a failed computation too, because they depend only on how the section
    // belongs to a composite one.
    if (Dia.Composite || Dia.CompositeDia)
        Run(Stages.SendFysikoToOthers);
    if (Dia.CompositeDia)
        Run(Stages.SendGuideToOthers);
    DeleteShortCurves(false);
    return ok;
}

bool TSectionComputation::ComputeSection_AddItems(bool asIs)
{
    const bool axes = Dia.MeTypikh != 0 ? CalcAxesMeTypikh() : CalcAxesMeShmeia();
    // Only MeTypikh 1 builds its pavement from the axis heights, so only there does a missing
    // height stop the phase.
    if (Dia.MeTypikh == 1 && !axes)
        return false;
    DeleteComputedAreas();
    ArrangeOrientation(Dia);
    Dia.FysPer()->ClearPoints();
    Dia.TexPer()->ClearPoints();
    Dia.AnabPer()->ClearPoints();
    Dia.AkatPer()->ClearPoints();
    if (Dia.MeTypikh != 0 && Typ) {
        // Set before the evaluation below, so that the typical section is linked to this section
        // when it is calculated.
        Typ->CurDia = &Dia;
        if (Dia.WithObliqueData())
            Typ->CalcOblique();
        else
            Typ->CalcNormal();
    }
    // The design line and the generated curves are produced again by the pavement stage; the old
    // ones would otherwise stay beside them.
    if (Dia.MeTypikh == 1) {
        Dia.Tex()->ClearPoints();
        Dia.RemoveCurvesWithAutoRmv();
    }
    for (int32_t i = Dia.Curves.Count() - 1; i >= 0; --i) {
        TCurve* c = Dia.Curves[i];
        c->Arrange();
        // The same exemption as in DeleteShortCurves: families below 4 stay even when short.
        // Clearing UsedState lets the family closings take the line again.
        if (c->Count() > 1 || c->fCode < 4) {
            c->UsedState = 0;
            if (c->GetLimitsInvalidated())
                c->ReCalcLimits();
        } else {
            Message(Dia, secWarning,
                    TranslateTextFmt("Η γραμμή \"%s\" έχει λιγότερα από 2 σημεία και διαγράφεται.", {c->GetName()}));
            Dia.Curves.Delete(i);
        }
    }
    // This phase only adds and shapes works; areas are left to the closing.
    Dia.CalcWithEmbado = false;
    bool a = true;
    for (const TOrderItem& item : Catalogue().CalcOrder) {
        if (!a)
            break;
        switch (item.fCode) {
        case 1:
            if (Dia.MeTypikh == 1) {
                // The variant must agree with DyoKladoi, since each of the two refuses a section
                // of the other kind.
                const auto& step = Dia.DyoKladoi ? Stages.AutoOdostrosiaPranh2KladoiNew : Stages.AutoOdostrosiaPranhNew;
                a = step ? step(*this, asIs) : true;
            }
            break;
        case 3: a = Run(Stages.AddFytika); break;
        case 4: a = Run(Stages.CalcSkafes); break;
        case 12: a = Run(Stages.AddToixiaEpix); break;
        case 17: a = Run(Stages.CalcPlhroseis); break;
        default: break;
        }
    }
    Dia.CalcOk = a;
    return a;
}

bool TSectionComputation::ComputeSection_CloseItems(bool WithAddItems)
{
    DeleteComputedAreas();
    for (TCurve* c : {Dia.FysPer(), Dia.TexPer(), Dia.AnabPer(), Dia.AkatPer(), Dia.SFPer(), Dia.SekPer()})
        c->ClearPoints();
    const double axisX = Dia.Axes[2].X;
    for (int32_t i = Dia.Curves.Count() - 1; i >= 0; --i) {
        TCurve* c = Dia.Curves[i];
        // Only empty lines go at this point; a line with a single point stays until Sweep.
        if (c->Count() == 0) {
            Dia.Curves.Delete(i);
            continue;
        }
        if (c->fCode == 12)
            c->SetSnapTo(2);
        c->Arrange();
        c->UsedState = 0;
        c->MakeClockWise();
        // Clears what an earlier closing wrote on the points, so that the passes below start from
        // the line's own values. The -1 for pfTomh resets that mark.
        c->SetPointFlags({pfFCode, pfECode, pfEId, pfRoad, pfKlados, pfTomh},
                         {PointFlagDefault, PointFlagDefault, PointFlagDefault, PointFlagDefault, PointFlagDefault, -1},
                         -1, -1);
        // A wall's points get the default side and not one derived from their position, so a wall
        // reaching across the axis is not split between two sides.
        if (c->fCode == 12)
            c->SetPointFlags({pfSide}, {PointFlagDefault}, -1, -1);
        else
            c->SetPointsSide(axisX);
        if (c->GetLimitsInvalidated())
            c->ReCalcLimits();
    }
    // Repeated because works may have been added since the call in ComputeSection.
    FixStereaEnds();
    // An inactive barrier loses its curve and its id. An active one without a curve gets a new
    // one, for branch 1 or 2 on a section with two branches and for branch 3 on a single road.
    for (int32_t side = 1; side <= 2; ++side) {
        TBarrierRec& m = Dia.Mso[side - 1];
        if (!m.Active) {
            if (TCurve* c = m.CurveId >= 0 ? Dia.CurveById(m.CurveId) : nullptr)
                Dia.DelCurve(c);
            m.CurveId = -1;
        } else if (m.CurveId < 1 || !Dia.CurveById(m.CurveId)) {
            if (Stages.AddMSOCurve)
                Stages.AddMSOCurve(*this, side, Dia.DyoKladoi ? side : 3);
        }
    }
    Dia.CalcOk = true;
    Dia.YfistamenosCalced = false;
    Dia.CalcWithEmbado = false;
    const auto& order = Catalogue().CalcOrder;

    double left = 1e9, right = -1e9;
    const auto odostrosia = [&] {
        return Stages.CalcOdostrosia ? Stages.CalcOdostrosia(*this, left, right) : true;
    };
    const auto gen = [&](int32_t code) { return Stages.CalcGenCurves ? Stages.CalcGenCurves(*this, code) : true; };
    const auto ependysh = [&] { return Stages.CalcEpendysh ? Stages.CalcEpendysh(*this, WithAddItems) : true; };
    const auto plirToix = [&] {
        // The snap curves are added only after the first step succeeded, as they build on its
        // result.
        const bool r = Run(Stages.CalcPlirToixOryg);
        return r ? Run(Stages.AddShapeSnapCurvesToTexPer) : r;
    };

    // First pass, without areas: it settles the geometry of the works that influence each other.
    // The reference to Dia.CalcOk makes each assignment visible to the test at the top of the
    // loop.
    for (const TOrderItem& item : order) {
        if (!Dia.CalcOk)
            break;
        bool& a = Dia.CalcOk;
        switch (item.fCode) {
        case 1: a = Run(Stages.CalcTex); break;
        case 3: a = Run(Stages.CalcFytika); break;
        case 4: a = Run(Stages.CalcSkafes); break;
        case 6: a = odostrosia(); break;
        case 12:
            // The outline was cleared at the start of this phase, so its points need their sides
            // again before the walls use them.
            SideOfGroundOutline();
            a = Run(Stages.AddToixiaEpix);
            break;
        case 13: a = ependysh(); break;
        case 17: a = Run(Stages.CalcPlhroseis); break;
        case 20: a = Run(Stages.CalcThemOryg); break;
        case 21: a = gen(21); break;
        case 22: a = plirToix(); break;
        default: break;
        }
    }

    Sweep();
    // Runs between the passes, so that the second one already works with the corrected topsoil.
    if (Dia.FytType == 3)
        Run(Stages.FixFytikaApoPranh);
    // The first pass marked the lines it closed. Without this reset the family closings would skip
    // them in the second pass and produce no areas.
    for (TCurve* c : Dia.Curves)
        c->UsedState = 0;
    Dia.CalcWithEmbado = true;

    // Second pass, with areas. It covers more families than the first, and the default branch
    // sends the ones without a step of their own to the generic closing.
    for (const TOrderItem& item : order) {
        if (!Dia.CalcOk)
            break;
        bool& a = Dia.CalcOk;
        const int32_t f = item.fCode;
        switch (f) {
        case 1: a = Run(Stages.CalcTex); break;
        // Named so that they do not reach the default branch, which would close them as generic
        // families.
        case 2:
        case 16:
        case 19: break;
        case 3: a = Run(Stages.CalcFytika); break;
        case 4: a = Run(Stages.CalcSkafes); break;
        case 5: a = Run(Stages.CalcSxedia); break;
        case 6: a = odostrosia(); break;
        case 9: a = Run(Stages.CalcKStrosT); break;
        case 10: a = Run(Stages.CalcAnabs); break;
        case 12:
            SideOfGroundOutline();
            a = Run(Stages.AddToixiaEpix);
            Run(Stages.CalcToixiaEmb);
            break;
        case 13: a = ependysh(); break;
        case 14: a = Run(Stages.CalcMSO); break;
        case 17: a = Run(Stages.CalcPlhroseis); break;
        case 20: a = Run(Stages.CalcThemOryg); break;
        case 22: a = plirToix(); break;
        case 23: a = Run(Stages.CalcSek); break;
        default:
            // 8, 11, 15, 18, 21 and every other family of a positive code.
            if (f > 0)
                a = gen(f);
            break;
        }
    }

    // Computed even when a pass failed; ComputeSection then clears the result through
    // FailedWithoutAreas.
    CalcedSthlesCompute(Dia, Catalogue());
    // Without a typical section the axis heights are read off the design outline, which is
    // complete only after the passes.
    if (Dia.MeTypikh == 0)
        CalcAxesMeShmeia();
    return Dia.CalcOk;
}

bool TSectionComputation::ComputeSection_CloseItemsComposite(bool /*WithAddItems*/)
{
    DeleteComputedAreas();
    for (TCurve* c : {Dia.FysPer(), Dia.TexPer(), Dia.AnabPer(), Dia.AkatPer(), Dia.SFPer(), Dia.SekPer()})
        c->ClearPoints();
    // The ordinary closing starts with an empty ground outline, but here the topsoil lines of pass
    // A are trimmed straight into it and need the ground in place.
    Dia.Fys()->CopyPointsTo(Dia.FysPer());
    for (TCurve* c : Dia.Curves) {
        if (c->fCode == 12)
            c->SetSnapTo(2);
        c->Arrange();
        c->UsedState = 0;
        c->MakeClockWise();
        if (c->fCode == 12 && c->OrygEpix == 0)
            c->ToixioActive = false;
        // Lines of family 1 keep the flags they carry, including those for road and branch, while
        // the other lines are reset.
        if (c->fCode != 1)
            c->SetPointFlags(
                {pfFCode, pfECode, pfEId, pfRoad, pfKlados, pfTomh},
                {PointFlagDefault, PointFlagDefault, PointFlagDefault, PointFlagDefault, PointFlagDefault, -1}, -1, -1);
        if (c->GetLimitsInvalidated())
            c->ReCalcLimits();
    }
    FixStereaEnds();
    Dia.CalcOk = true;
    const TErgasies& cat = Catalogue();
    // The marks of the order items of a set's own catalogue; the built-in
    // catalogue is shared and never marked.
    if (const TErgasies* own = Dia.CurveCatalogue())
        for (TOrderItem& item : const_cast<TErgasies*>(own)->CalcOrder)
            item.Calced = false;
    Dia.MeTypikh = 0;
    Dia.FytYfistamenosDel = false;
    Dia.OdoYfistamenosDel = false;
    Dia.FytType = 4;
    Dia.CurRoad = -1;
    // On from the start, because each family is closed once here and there is no earlier pass
    // without areas.
    Dia.CalcWithEmbado = true;
    const auto& order = cat.CalcOrder;
    const auto gen = [&](int32_t code) { return Stages.CalcGenCurves ? Stages.CalcGenCurves(*this, code) : true; };
    // A section without sub-sections is handled as having one design line.
    const bool oneTex = !Dia.SubDiats || Dia.SubDiats->OneTex;

    // Pass A: topsoil, troughs, walls and fillings of fill foundations.
    for (const TOrderItem& item : order) {
        if (!Dia.CalcOk)
            break;
        bool& a = Dia.CalcOk;
        switch (item.fCode) {
        case 3: a = Run(Stages.CalcFytikaComposite); break;
        case 4: a = Run(Stages.CalcSkafes); break;
        case 12: a = Run(Stages.AddToixiaEpix); break;
        case 17: a = Run(Stages.CalcPlhroseis); break;
        default: break;
        }
    }
    Sweep();
    TCurve* fysPer = Dia.FysPer();
    // These outlines and the design outline start from the ground as pass A left it, with walls
    // and fillings considered, so the copies must wait until that pass is over.
    for (TCurve* c : {Dia.AkatPer(), Dia.AnabPer()}) {
        c->ClearPoints();
        fysPer->CopyPointsTo(c);
        c->ReCalcLimits();
    }
    Dia.TexPer()->ClearPoints();
    fysPer->CopyPointsTo(Dia.TexPer());

    // The design lines of the roads.
    if (Dia.CalcOk)
        Dia.CalcOk = Run(oneTex ? Stages.CalcTexSingleComposite : Stages.CalcTexAndKStrosTMultiComposite);
    // Placed between the design lines and pass B, so that the works closed next meet the corrected
    // splitters.
    FixBelowTexSplitters(Dia);
    Dia.CurRoad = -1;

    // Pass B: the works that rest on the design lines.
    TCurve* texPer = Dia.TexPer();
    for (const TOrderItem& item : order) {
        if (!Dia.CalcOk)
            break;
        bool& a = Dia.CalcOk;
        const int32_t f = item.fCode;
        switch (f) {
        case 6:
            a = Stages.CalcOdostrosiaComposite ? Stages.CalcOdostrosiaComposite(*this, *texPer) : true;
            break;
        case 9:
            // Families 9 and 23 have a step here only with a single design line; with several, the
            // pass goes on without one.
            if (oneTex)
                a = Run(Stages.CalcKStrosTCompositeOneTex);
            break;
        case 13:
            a = Stages.CalcEpendyseisComposite ? Stages.CalcEpendyseisComposite(*this, *texPer) : true;
            break;
        case 15:
        case 18:
        case 21: a = gen(f); break;
        case 20: a = Run(Stages.CalcThemOryg); break;
        case 22:
            a = Run(Stages.CalcPlirToixOryg);
            if (a)
                a = Run(Stages.AddShapeSnapCurvesToTexPer);
            break;
        case 23:
            if (oneTex)
                a = Run(Stages.CalcSekCompositeOneTex);
            break;
        default: break;
        }
    }
    // The steps that visit sub-sections leave CurRoad at the last road. Kept there, it would make
    // the family closings skip the lines of the other roads in what follows.
    Dia.CurRoad = -1;
    if (Dia.CalcOk)
        Run(Stages.CalcToixiaEmb);
    Dia.CurRoad = -1;

    // Pass C: drawings, generic families, benches and metal barriers.
    for (const TOrderItem& item : order) {
        if (!Dia.CalcOk)
            break;
        bool& a = Dia.CalcOk;
        switch (item.fCode) {
        case 5: a = Run(Stages.CalcSxedia); break;
        case 8: a = gen(8); break;
        case 10: Run(Stages.CalcAnabsComposite); break;
        case 11: a = gen(11); break;
        case 14: a = Run(Stages.CalcMSO); break;
        default: break;
        }
    }
    // Added once pass C is finished, and before the quantities are computed so that they take
    // these splitters into account.
    AddAboveTexSplitters(Dia);
    Sweep();
    CalcedSthlesCompute(Dia, cat);
    CalcAxesMeShmeia();
    return Dia.CalcOk;
}

// Axis 2 is the main axis, 0 lies to its left and 1 to its right. Both are measured from the main
// one, so it is set first. With the main axis at 1, both Dx at 5 and both diagrams giving 0.5, the
// others fall at -4.5 and 6.5. An oblique section scales the results at the end, and a factor of 2
// gives 2, -9 and 13.
void TSectionComputation::AxisX()
{
    TDAxes& ax = Dia.Axes;
    const TDAxesRef& ref = Dia.AxesRef;
    if (ref[2].XApoDiag == 1)
        ax[2].X = ref[2].Dx + DiagramAt(ref[2].XDiag, 0);
    ax[0].X = ax[2].X - ref[0].Dx;
    if (ref[0].XApoDiag == 1)
        ax[0].X -= DiagramAt(ref[0].XDiag, 0);
    ax[1].X = ax[2].X + ref[1].Dx;
    if (ref[1].XApoDiag == 1)
        ax[1].X += DiagramAt(ref[1].XDiag, 0);
    if (Dia.WithObliqueData())
        for (auto& p : ax)
            p.X *= Dia.DxFactor;
}

bool TSectionComputation::CalcAxesMeShmeia()
{
    AxisX();
    TCurve* texPer = Dia.TexPer();
    TCurve* fys = Dia.Fys();
    for (int32_t axis : {2, 0, 1}) {
        texPer->ReCalcLimits();
        fys->ReCalcLimits();
        const double x = Dia.Axes[axis].X;
        double a = 0, b = 0;
        // Of the first and last crossing the lower counts, so 12.4 and 11.9 give 11.9. An outline
        // with no crossing, or no points, leaves the height to the ground line and finally to
        // NoValue.
        if (VerticalCrossings(*texPer, x, a, b))
            Dia.Axes[axis].Y = std::min(a, b);
        else if (double y = 0; FirstCrossing(*fys, x, y))
            Dia.Axes[axis].Y = y;
        else
            Dia.Axes[axis].Y = NoValue;
    }
    return true;
}

bool TSectionComputation::AxisHeightFromDiagram(int32_t axis)
{
    const TDAxisRefRec& ref = Dia.AxesRef[axis];
    TDRealPoint& p = Dia.Axes[axis];
    // Without a diagram Dy is the height itself; with one it is added to the diagram's value, so a
    // Dy of -0.2 and a value of 105 give 104.8.
    if (ref.YApoDiag != 1) {
        p.Y = ref.Dy;
        return true;
    }
    const double v = DiagramAt(ref.YDiag, NoValue);
    if (v != NoValue && std::isfinite(v)) {
        p.Y = ref.Dy + v;
        return true;
    }
    double y = NoValue;
    // The ground height is only a stand-by that gives the axis a position; the missing diagram
    // value is still reported and the answer is still false.
    if (!FirstCrossing(*Dia.Fys(), p.X, y))
        y = NoValue;
    p.Y = y;
    Message(Dia, secError, TranslateText("Δεν υπάρχει το διάγραμμα Μηκοτομής ή η διατομή είναι εκτός ορίων."));
    return false;
}

bool TSectionComputation::CalcAxesMeTypikh()
{
    AxisX();
    bool ok = AxisHeightFromDiagram(2);
    if (Dia.DyoKladoi) {
        // The call stands before the && so that it runs even after an earlier axis failed. Each
        // axis thus gets its height and its own message.
        ok = AxisHeightFromDiagram(0) && ok;
        ok = AxisHeightFromDiagram(1) && ok;
    }
    return ok;
}

void TSectionComputation::FixStereaEnds()
{
    for (TCurve* c : Dia.Curves) {
        if (c->fCode != 8 || c->Count() == 0)
            continue;
        const TSecPoint& f = c->Point(0);
        const TSecPoint& l = c->Point(c->Count() - 1);
        const bool closed = c->Count() > 1 && f.X() == l.X() && f.Y() == l.Y();
        // SnapTo 1 wants an open line and 2 a closed one. A ring of 5 points whose last repeats
        // the first drops to 4 in the first case, and an open line of 4 points grows to 5 in the
        // second. The ends must agree exactly to count as closed.
        if (c->SnapTo() == 1 && closed)
            c->DeletePoint(c->Count() - 1);
        else if (c->SnapTo() == 2 && !closed)
            c->NewPoint(-1, spPoint, f.X(), f.Y(), 0);
    }
}

void TSectionComputation::FixToixiaEnds()
{
    for (TCurve* c : Dia.Curves) {
        if (c->fCode != 12 || c->Count() == 0)
            continue;
        // The direction is set before the ends are read, because turning the line round can change
        // which point comes first.
        c->MakeClockWise();
        const TSecPoint& f = c->Point(0);
        const TSecPoint& l = c->Point(c->Count() - 1);
        if (c->Count() == 1 || f.X() != l.X() || f.Y() != l.Y())
            c->NewPoint(-1, spPoint, f.X(), f.Y(), 0);
    }
}

void TSectionComputation::CompFixToixiaInTexPer(TCurve& tp, int32_t aRoadId)
{
    const TDiatomh* d = Dia.SubDiats ? Dia.SubDiats->DiatByRoadId(aRoadId) : nullptr;
    if (!d)
        return;
    // The sub-section's axis expressed in the main section's offsets. An axis at 0.5 in a
    // sub-section 12 away gives 12.5, so a wall point at 10 is on side 1, one at 14 on side 2 and
    // one exactly at 12.5 on side 3.
    const double a = d->Axes[2].X + d->DistFromMain;
    for (int32_t i = 0; i < tp.Count(); ++i) {
        TSecPoint& p = tp.Point(i);
        if (p.fCode == 12)
            p.Side = p.X() < a ? 1 : p.X() > a ? 2 : 3;
    }
    // The walls themselves are set by the same axis, so that they agree with their points in the
    // outline.
    for (TCurve* c : Dia.Curves)
        if (c->fCode == 12)
            SetWallSideByAxis(*c, a);
}

}  // namespace vialtro
