/*
 * Rebuilds a composite section out of the sections of the roads it joins, and merges what those
 * roads brought in. SyncComp_AllCurves checks the links first, then empties the composite, then
 * copies the curves in with converted work codes and offsets moved by TransferCurveX;
 * Comp_JoinDiatsInComposite runs it over a whole set. JoinStepseis works on a composite that
 * already has its curves: it shapes each road's design line into one outline and cuts that up
 * again. Sides are decided against a road's axis, which lies at the sub-section's axis X plus its
 * DistFromMain.
 */
#include "sections/works/composite_join.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/curve_trim_shape.h"
#include "sections/embado.h"
#include "sections/project/sec_project_model.h"
#include "sections/works_catalogue.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/section_index.h"
#include "sections/works/composite_transfer.h"

#include <cmath>
#include <vector>

namespace vialtro {

namespace {

constexpr int32_t GuideFamily = 19;

// Codes outside the table, negative ones included, come back unchanged: with the table {0, 1, 7},
// code 2 becomes 7 while 5 and -1 stay as they are.
int32_t Convert(const TWorkConversion& conv, int32_t code)
{
    return code >= 0 && static_cast<size_t>(code) < conv.size() ? conv[static_cast<size_t>(code)] : code;
}

// link is not null, since Links drops empty records, but sub may be, so code that reads the
// sub-section has to test it.
struct TLinkRef {
    const TDiatJoinOrderItem* link;
    TDiatomh* sub;
};

std::vector<TLinkRef> Links(const TDiatomh& comp)
{
    std::vector<TLinkRef> r;
    if (!comp.SubDiats)
        return r;
    for (int32_t k = 0; k < comp.SubDiats->Diat->Count(); ++k)
        if (const TDiatJoinOrderItem* link = comp.SubDiats->DiatRec(k))
            r.push_back({link, link->Diatomh});
    return r;
}

void DeleteSplitters(TObjectListOf<TSplitterItem>& list, bool keepLocked)
{
    // Walks from the end, because a deletion moves the later items down.
    for (int32_t i = list.Count() - 1; i >= 0; --i)
        if (!keepLocked || !list.GetItem(i)->Locked)
            list.Delete(i);
}

}  // namespace

bool SyncComp_AllCurves(TDiatomh& comp, const TConversionLookup& conversion)
{
    if (!comp.Composite)
        return false;
    const std::vector<TLinkRef> links = Links(comp);
    // Links that are not valid are tested too, although their curves would not be copied.
    for (const TLinkRef& l : links)
        if (l.sub && l.sub->MeTypikh == 3) {
            if (comp.Errors)
                comp.Errors->AddMsg(secWarning, &comp,
                                    TranslateText("Η σύνθεση των διατομών δεν μπορεί να γίνει γιατί οι επιμέρους "
                                                  "διατομές έχουν προκύψει από διάσπαση σύνθετης."));
            return false;
        }
    // Every road's conversion is looked up before anything changes.
    std::vector<const TWorkConversion*> convs;
    for (const TLinkRef& l : links) {
        const TWorkConversion* c = l.link->Valid && l.sub ? conversion(l.link->RoadId) : nullptr;
        if (l.link->Valid && l.sub && !c) {
            ShowMessageBox(TranslateText("Η σύνθεση των διατομών δεν μπορεί να γίνει γιατί οι Τυπικές Εργασίες δεν "
                                         "έχουν συγχρονισθεί."),
                           TMsgKind::Error);
            return false;
        }
        // Links that the copying skips still get a null entry, so that convs[k] keeps belonging to
        // links[k].
        convs.push_back(c);
    }

    for (int32_t i = comp.Curves.Count() - 1; i >= 0; --i)
        if (comp.Curves.GetItem(i)->eCode() != 1)
            comp.DelCurve(comp.Curves.GetItem(i));
    comp.Embada.Clear();
    comp.CalcedSthles.Clear();
    comp.MeTypikh = 0;
    comp.TypikhId = -1;
    comp.NeedSave = true;
    comp.CalcOk = false;
    comp.FytType = 4;
    comp.FytYfistamenosDel = false;
    comp.OdoYfistamenosDel = false;
    DeleteSplitters(comp.FysSplitter, true);
    DeleteSplitters(comp.BelowTexSplitter, false);
    DeleteSplitters(comp.AboveTexSplitter, false);

    for (size_t k = 0; k < links.size(); ++k) {
        const TLinkRef& l = links[k];
        if (!l.link->Valid || !l.sub)
            continue;
        TDiatomh& sub = *l.sub;
        const TWorkConversion& conv = *convs[k];
        sub.CompLocked = true;
        std::vector<TCurve*> added;
        for (const TCurve* src : sub.Curves) {
            // The composite kept its own curves of work 1 above, so the sub-section's are not
            // brought in beside them.
            if (src->eCode() <= 1 || src->fCode == GuideFamily)
                continue;
            const int32_t work = Convert(conv, src->eCode());
            TCurve* c = comp.NewCurveByEKS(work, src->Klados, src->Side());
            // The properties are copied before the codes are set, so that the source's own codes
            // cannot replace the converted ones.
            src->CopyPropertiesTo(c);
            const RSectionWork w = comp.Works().Ergasia(work);
            c->SeteCode(w.eCode);
            c->fCode = w.fCode;
            c->Road = l.link->RoadId;
            // Remembers which source curve this copy came from; the snap pass below searches by
            // it.
            c->TmpReal = src->id;
            for (const TSecPoint* p : src->PList) {
                TSecPoint* q = c->NewPointXY(-1, *p);
                if (!q)
                    continue;
                CopyGroupPointMarks(*p, *q);
                q->eCode = Convert(conv, p->eCode);
            }
            // OrgFirst and OrgLast point into the source's list, so they are carried over as
            // positions and turned into the addresses of the copy's own points. Null, or a
            // position the copy does not have, gives null.
            const int32_t f = src->PList.OrgFirst ? src->PList.IndexOf(src->PList.OrgFirst) : -1;
            const int32_t g = src->PList.OrgLast ? src->PList.IndexOf(src->PList.OrgLast) : -1;
            c->PList.OrgFirst = f >= 0 && f < c->Count() ? &c->Point(f) : nullptr;
            c->PList.OrgLast = g >= 0 && g < c->Count() ? &c->Point(g) : nullptr;
            TransferCurveX(sub, comp, *c);
            added.push_back(c);
        }
        // Runs after all curves of the sub-section are copied, because a curve may snap to one
        // that comes later. Only this sub-section's copies are searched, so an equal id from
        // another road cannot match. If a source curve snapped to id 15 and the copy of 15 got id
        // 40, the snap becomes 40.
        for (TCurve* c : added) {
            if (c->SnapTo() != 1)
                continue;
            for (const TCurve* t : added)
                if (std::lround(t->TmpReal) == c->id2SnapTo()) {
                    c->Setid2SnapTo(t->id);
                    break;
                }
        }
    }
    return true;
}

bool Comp_JoinDiatsInComposite(TSecProjectModel& set, const TConversionLookup& conversion)
{
    if (!set.Composite())
        return false;
    if (set.Ergasies)
        set.Ergasies->FixErgasiesComposite();
    bool ok = true;
    for (TIndexItem* entry : set.SecIndex)
        if (TDiatomh* comp = entry->Diatomh.get(); comp && comp->Composite)
            ok = SyncComp_AllCurves(*comp, conversion) && ok;
    return ok;
}

void ConvertErgasies(TDiatomh& section, const TWorkConversion& eConv, const TWorkConversion& sConv)
{
    for (TCurve* c : section.Curves)
        c->ConverteCodes(eConv);
    for (TEmbado* e : section.Embada)
        e->SeteCode(Convert(eConv, e->eCode()));
    for (TKeyItem* item : section.CalcedSthles)
        if (auto* s = dynamic_cast<TCalcedSthlh*>(item))
            s->sCode = Convert(sConv, s->sCode);
}

void CompFixToixiaInTexPer(TDiatomh& comp, TCurve& tp, int32_t aRoadId)
{
    if (!comp.SubDiats)
        return;
    const TDiatomh* sub = comp.SubDiats->DiatByRoadId(aRoadId);
    if (!sub)
        return;
    const double a = sub->Axes[2].X + sub->DistFromMain;
    // With the axis at 12.5, a wall point at 10 gets side 1, one at 14 gets side 2 and one exactly
    // at 12.5 gets side 3.
    for (TSecPoint* p : tp.PList)
        if (p->fCode == 12)
            p->Side = p->X() < a ? 1 : (p->X() > a ? 2 : 3);
    for (TCurve* c : comp.Curves)
        if (c->fCode == 12)
            SetWallSideByAxis(*c, a);
}

void JoinStepseis(TDiatomh& comp)
{
    if (!comp.SubDiats)
        return;
    // W gathers the roads in join order, so each line is shaped against what the earlier roads
    // left in it.
    TCurve W(&comp);
    comp.TexPer()->CopyPointsTo(&W);
    W.ReCalcLimits();
    bool any = false;
    for (const TLinkRef& l : Links(comp)) {
        if (!l.link->Valid)
            continue;
        // Stays on the last valid road after the function returns.
        comp.CurRoad = l.link->RoadId;
        TCurve* tex = comp.Tex();
        if (!tex || tex->Count() <= 1)
            continue;
        CompFixToixiaInTexPer(comp, W, l.link->RoadId);
        tex->ReCalcLimits();
        W.ReCalcLimits();
        // A line that could not be shaped in stays in the section, and the outline is still cut
        // into curves below.
        if (TrimAndShapeTexSecondStage(*tex, W, false, true, false))
            comp.DelCurve(tex);
        any = true;
    }
    if (!any)
        return;
    const int32_t n = W.Count();
    // Each run of points with fCode 1 becomes one curve, led by the point before it. With fCodes
    // 5, 1, 1, 5 the run starts at i = 1, the curve takes points 0, 1 and 2, and the search goes
    // on at point 3.
    for (int32_t i = 0; i + 1 < n; ++i) {
        if (W.Point(i).fCode != 1)
            continue;
        TCurve* c = comp.NewCurveByEKS(2, klSingle, 0);
        c->isMainStrosi = false;
        c->Road = W.Point(i).Road;
        if (i > 0)
            c->NewPoint(-1, W.Point(i - 1));
        int32_t j = i;
        for (; j < n && W.Point(j).fCode == 1; ++j)
            c->NewPoint(-1, W.Point(j));
        c->ReCalcLimits();
        if (c->Count() < 2) {
            comp.DelCurve(c);
        } else if (c->Count() >= 3) {
            // Roads are compared from point 1 on, because point 0 is usually the point before the
            // run and may belong to something else.
            const int32_t road = c->Point(1).Road;
            for (int32_t k = 2; k < c->Count(); ++k)
                if (c->Point(k).Road != road) {
                    c->isCompCurve = true;
                    break;
                }
        }
        i = j - 1;
    }
}

void CompFixOdostrosiesSide(TDiatomh& comp, int32_t aRoad)
{
    if (!comp.SubDiats)
        return;
    const TDiatomh* sub = comp.SubDiats->DiatByRoadId(aRoad);
    if (!sub)
        return;
    // The same axis position as for the wall sides, in the composite's offsets.
    const double axis = sub->Axes[2].X + sub->DistFromMain;
    for (TCurve* c : comp.Curves)
        if (c->fCode == 6 || c->fCode == 8 || c->fCode == 15)
            c->FixPointsSide(axis);
}

}  // namespace vialtro
