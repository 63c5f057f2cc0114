// Turning a road round: its vertices, curve elements, width options,
// widenings and the junctions that refer to it follow the new direction.
#include "document/undo.h"
#include "geometry/cycle_element.h"
#include "geometry/egg_element.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/interchange_hooks.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace vialtro {

namespace {

// Marks a vertex whose curve group moved onto the vertex before it; the
// walk that sets it also clears it.
constexpr int32_t KorMovedGroup = 98765;

void Record(TCloneable* obj)
{
    if (TUndo* undo = obj ? obj->GetUndo() : nullptr; undo && undo->StartedBlock())
        undo->AddAction(atModified, obj);
}

// The offset of the line at the station, or nothing without the line.
bool Width(const TRoad& road, int id, double xth, double& w)
{
    const TParLine* line = road.ParLineByID(id);
    if (!line)
        return false;
    const double v = line->GetWidthAtXth(xth);
    if (v == Undefined)
        return false;
    w = v;
    return true;
}

// The vertices in reverse order, each with its elements reversed and the
// values of an element that depend on the direction exchanged.
void ReverseVertices(TRoad& road, const TRoad& old)
{
    const int n = old.PICount();
    for (int i = 0; i < n; ++i) {
        TRoadPI& dst = *road.iPI(n - 1 - i);
        old.iPI(i)->CloneObject(static_cast<TCloneable&>(dst));
        // The kind's layout stays: the entering transition takes the values
        // of the one that left before, and the other way round.
        std::vector<int32_t> layout;
        for (const auto& e : dst.Elements)
            layout.push_back(e->ElementType);
        std::reverse(dst.Elements.begin(), dst.Elements.end());
        for (size_t k = 0; k < dst.Elements.size(); ++k) {
            TKorElement* e = dst.Elements[k].get();
            e->ElementType = layout[k];
            e->Koryfi = &dst;
            if (e->ElementType == ElementArc) {
                if (auto* arc = dynamic_cast<TCycleElement*>(e))
                    std::swap(arc->e1, arc->e2);
            } else if (e->ElementType == ElementEgg) {
                if (auto* egg = dynamic_cast<TEggElement*>(e)) {
                    std::swap(egg->R1, egg->R2);
                    std::swap(egg->L1, egg->L2);
                }
            }
        }
    }
}

// A curve group over two vertices keeps its kind on its first vertex and
// the auxiliary kind on its second, whose elements it holds: once the order
// is reversed the auxiliary vertex comes first and takes the group over.
void MoveTwoVertexGroups(TRoad& road)
{
    const int n = road.PICount();
    for (int i = 0; i + 1 < n; ++i) {
        TRoadPI& pi = *road.iPI(i);
        if (pi.KorType == KorMovedGroup) {
            pi.KorType = KorAuxiliary;
            continue;
        }
        if (pi.KorType != KorAuxiliary)
            continue;
        TRoadPI& next = *road.iPI(i + 1);
        pi.KorType = next.KorType;
        next.KorType = KorMovedGroup;
        while (!next.Elements.empty()) {
            std::unique_ptr<TKorElement> e = std::move(next.Elements.back());
            next.Elements.pop_back();
            e->Koryfi = &pi;
            e->Owner = &pi;
            pi.Elements.insert(pi.Elements.begin(), std::move(e));
        }
    }
    // The last vertex can only be marked (a group cannot start there).
    if (n > 0 && road.iPI(n - 1)->KorType == KorMovedGroup)
        road.iPI(n - 1)->KorType = KorAuxiliary;
}

// The width options of the turned road from the lines of the road as it
// was, at its end station: its right side becomes the left one.
void MirrorOptions(TRoad& road, const TRoad& old)
{
    const double xth = old.iPI(-1)->KKiloPos;
    TRoadOptions& o = road.Options;
    double w = 0;
    if (Width(old, 51, xth, w))
        o.PlatosLeft = w;
    if (Width(old, -51, xth, w))
        o.PlatosRight = -w;
    if (Width(old, 101, xth, w))
        o.ErismaLeft = w - o.PlatosLeft;
    if (Width(old, -101, xth, w))
        o.ErismaRight = -w - o.PlatosRight;
    o.LeaLeft = Width(old, 245, xth, w) ? o.PlatosLeft - w : 0;
    o.LeaRight = Width(old, -245, xth, w) ? o.PlatosRight + w : 0;
    if (Width(old, 240, xth, w))
        o.SecAxisLeft = w;
    if (Width(old, -240, xth, w))
        o.SecAxisRight = -w;
    std::swap(o.NisidaLeft, o.NisidaRight);
    std::swap(o.PlatosCircLeft, o.PlatosCircRight);
    std::swap(o.EpNormLeft, o.EpNormRight);
    std::swap(o.EpErismaLeft, o.EpErismaRight);
}

// Invalid widenings go, with every widening of a chain below them.
void DropInvalidWidenings(TRoad& road)
{
    for (size_t i = road.DiaplatList.size(); i-- > 0;) {
        TDiaplat& d = *road.DiaplatList[i];
        if (d.Valid)
            continue;
        if (d.Master) {
            d.Master->Slave = nullptr;
            d.Master = nullptr;
        }
        for (TDiaplat* s = d.Slave; s; s = s->Slave)
            s->Valid = false;
    }
    for (size_t i = road.DiaplatList.size(); i-- > 0;)
        if (!road.DiaplatList[i]->Valid)
            road.DiaplatList[i]->DeleteItem();
    road.DiaplatChanged();
}

}  // namespace

void THoriz::InvertRoad(TRoad& Road)
{
    if (Road.PICount() < 2)
        return;
    // As every edit of the plan ends, in one calculation: the road turned
    // and calculated, its junctions built again on the turned axis, then
    // once what reads their widths (the width diagrams at the new end, the
    // profile's and the sections' automatic updates).
    TRoad::TJunctionsFirst design(Road);
    Record(&Road);
    DropInvalidWidenings(Road);
    MarkForRecalcInterchanges(Road, false);

    std::unique_ptr<TCloneable> cloneOwner = Road.CloneObject(nullptr);
    const auto* old = dynamic_cast<const TRoad*>(cloneOwner.get());
    if (!old)
        return;
    ReverseVertices(Road, *old);
    MoveTwoVertexGroups(Road);
    if (old->Calculated)
        MirrorOptions(Road, *old);
    if (Road.Options.UniDirectional) {
        if (Road.IsRoadClosed())
            Road.Options.RightTrafficDirection = !Road.Options.RightTrafficDirection;
        else
            Road.Options.SameDirection = !Road.Options.SameDirection;
    }

    Road.RenumberTopLabels(0, true);
    Road.Calculate();
    Road.DiaplatList.clear();

    const int32_t id = Road.RoadSetID;
    // The end station of the road as it was; a road calculated only now
    // measures its widenings from its new end.
    const double endXth = old->Calculated ? old->iPI(-1)->KKiloPos : Road.iPI(-1)->KKiloPos;
    if (Road.Calculated) {
        std::map<const TDiaplat*, TDiaplat*> made;
        for (size_t i = old->DiaplatList.size(); i-- > 0;) {
            const TDiaplat& d = *old->DiaplatList[i];
            if (const auto* inter = dynamic_cast<const TInterchange*>(d.CreatedBy); inter && inter->DivergeRoadId == id)
                continue;
            TDiaplat* m = Road.NewDiaplat(-d.ParID, endXth - d._Xth - d._Length, -d._Width, d._Length, d._R2, d._R1,
                                          d._DiaplType, nullptr);
            m->CreatedBy = d.CreatedBy;
            m->OwnerKind = d.OwnerKind;
            made[&d] = m;
        }
        // Chains keep their links.
        for (const auto& [from, to] : made)
            if (from->Master)
                if (auto it = made.find(from->Master); it != made.end()) {
                    to->Master = it->second;
                    it->second->Slave = to;
                }
        Road.DiaplatChanged();
    }

    for (const auto& inter : InterChangeList) {
        if (inter->MainRoadId == id) {
            Record(inter.get());
            TDivergeRec& rec = inter->DivergeRec;
            rec.SrcSide = -rec.SrcSide;
            rec.DstApoklisi = !rec.DstApoklisi;
            rec.Xth = endXth - rec.Xth;
        }
        if (inter->DivergeRoadId == id) {
            Record(inter.get());
            TDivergeRec& rec = inter->DivergeRec;
            rec.DstSign = -rec.DstSign;
            rec.DstInversed = !rec.DstInversed;
            if (const auto& points = InterchangeHooks().CreateLseObligPoints)
                points(*inter, true);
        }
    }
    for (const auto& x : InterSectionList) {
        if (x->MainRoadId != id)
            continue;
        Record(x.get());
        x->MainXth = endXth - x->MainXth;
        std::swap(x->Options[1], x->Options[4]);
        std::swap(x->Options[2], x->Options[3]);
        std::swap(x->StagonaOptions[0], x->StagonaOptions[1]);
    }
    // Of a twin pair, the intersection that owns quarters 1 and 3 hands its
    // island over to the other.
    for (const auto& x : InterSectionList) {
        if (x->MainRoadId != id || !x->Options[1].Active)
            continue;
        TIntersection* twin = x->TwinIntersection();
        if (!twin)
            continue;
        Record(twin);
        std::swap(x->IslandMaxWidth, twin->IslandMaxWidth);
        std::swap(x->IslandWidth, twin->IslandWidth);
        std::swap(x->IslandEndWidth, twin->IslandEndWidth);
        std::swap(x->IslandStartArc, twin->IslandStartArc);
        std::swap(x->IslandHeadArc, twin->IslandHeadArc);
        std::swap(x->IslandEndArc, twin->IslandEndArc);
        std::swap(x->IslandOpeningWidth, twin->IslandOpeningWidth);
        std::swap(x->IslandMargin, twin->IslandMargin);
    }
    MarkForRecalcInterchanges(Road, false);
    design.Release();
}

}  // namespace vialtro
