// The links between the composite sections of a composite set and the
// sections of other roads they join (the sub-sections): built, ordered,
// resolved after a load, repaired when a road's sections went, and removed.
#include "sections/sec_set.h"

#include "document/project.h"
#include "sections/sec_item.h"

#include <map>
#include <memory>
#include <set>

namespace vialtro {

namespace {

// Guide curves of the roads a composite section joins.
constexpr int32_t GuideWorkCode = 27;

void ResetGroundSplitters(TDiatomh& d)
{
    for (TSplitterItem* s : d.FysSplitter)
        s->Setx(s->x());
}

TDiatJoinOrderItem* LinkAt(const TDiatJoinOrder& order, int32_t i)
{
    return static_cast<TDiatJoinOrderItem*>(order.Diat->GetItem(i));
}

template <class F>
void ForEachSection(const TSecIndexList& index, F f)
{
    for (TIndexItem* entry : index)
        if (entry->Diatomh)
            f(*entry->Diatomh);
}

}  // namespace

TSec* TSec::OrdinarySetOf(int32_t roadSetId) const
{
    const TProject* project = Project();
    return project ? dynamic_cast<TSec*>(project->SecByRoadSetId(roadSetId, false)) : nullptr;
}

template <class F>
void TSec::Comp_LinkSubSections(F onLink)
{
    const TProject* project = Project();
    if (!project)
        return;
    for (const auto& model : project->SecList) {
        auto* other = dynamic_cast<TSec*>(model.get());
        if (!other || other == this || other->Composite())
            continue;
        ForEachSection(other->SecIndex, [&](TDiatomh& sub) {
            if (sub.MainRoadId != _RoadSetId)
                return;
            TDiatomh* comp = GetCSectionByIndex(SecIndex.KmAAExist(sub.KPosofMain, StationTolerance));
            if (!comp)
                return;
            sub.CompositeDia = comp;
            if (comp->SubDiats && comp->SubDiats->AddDiat(other->RoadSetId(), sub.id(), &sub, other->RoadSetId()))
                onLink(other->RoadSetId());
        });
    }
}

void TSec::Comp_BuildLinks()
{
    if (!_Composite)
        return;
    ForEachSection(SecIndex, [](TDiatomh& d) {
        if (d.SubDiats)
            d.SubDiats->Clear();
    });
    Comp_LinkSubSections([](int32_t) {});
}

void TSec::Comp_ReBuildLinks()
{
    if (!_Composite)
        return;
    TDiatJoinOrder oldRoads;
    if (DefRoadOrder)
        DefRoadOrder->CopyTo(oldRoads);
    DefRoadOrder = std::make_unique<TDiatJoinOrder>();
    std::map<const TDiatomh*, std::unique_ptr<TDiatJoinOrder>> old;
    ForEachSection(SecIndex, [&](TDiatomh& d) {
        if (!d.SubDiats)
            return;
        auto copy = std::make_unique<TDiatJoinOrder>();
        d.SubDiats->CopyTo(*copy);
        old[&d] = std::move(copy);
        d.SubDiats->Clear();
    });
    Comp_LinkSubSections([&](int32_t road) { DefRoadOrder->AddRoad(road, road); });
    ForEachSection(SecIndex, [&](TDiatomh& d) {
        const auto was = old.find(&d);
        if (!d.SubDiats || was == old.end())
            return;
        const TDiatJoinOrder& before = *was->second;
        d.SubDiats->OneTex = before.OneTex;
        d.SubDiats->WithOrder = before.WithOrder;
        for (int32_t i = 0; i < d.SubDiats->Diat->Count(); ++i) {
            TDiatJoinOrderItem* link = LinkAt(*d.SubDiats, i);
            for (int32_t k = 0; k < before.Diat->Count(); ++k) {
                const TDiatJoinOrderItem* b = LinkAt(before, k);
                if (b->RoadId == link->RoadId && b->DiaId == link->DiaId && b->Diatomh == link->Diatomh) {
                    link->Valid = b->Valid;
                    link->Order = b->Order;
                }
            }
        }
        d.SubDiats->Diat->Sort();
        d.SubDiats->SortX();
    });
    for (int32_t i = 0; i < DefRoadOrder->Diat->Count(); ++i) {
        TDiatJoinOrderItem* road = LinkAt(*DefRoadOrder, i);
        for (int32_t k = 0; k < oldRoads.Diat->Count(); ++k) {
            const TDiatJoinOrderItem* b = LinkAt(oldRoads, k);
            if (b->RoadId == road->RoadId) {
                road->Valid = b->Valid;
                road->Order = b->Order;
            }
        }
    }
    DefRoadOrder->Diat->Sort();
}

void TSec::Comp_FixLinksIntegrity()
{
    if (!_Composite)
        return;
    std::set<int32_t> noted;
    ForEachSection(SecIndex, [&](TDiatomh& d) {
        if (!d.SubDiats)
            return;
        for (int32_t i = d.SubDiats->Diat->Count() - 1; i >= 0; --i) {
            TDiatJoinOrderItem* link = LinkAt(*d.SubDiats, i);
            const TSec* set = OrdinarySetOf(link->RoadId);
            if (set && set->SecIndex.idExist(link->DiaId) >= 0) {
                noted.insert(link->RoadId);
            } else {
                d.SubDiats->DelDiat(link);
            }
        }
        d.SubDiats->SortX();
    });
    if (!DefRoadOrder)
        return;
    for (int32_t i = DefRoadOrder->Diat->Count() - 1; i >= 0; --i) {
        TDiatJoinOrderItem* road = LinkAt(*DefRoadOrder, i);
        if (!noted.count(road->RoadId))
            DefRoadOrder->DelDiat(road);
    }
    DefRoadOrder->Diat->Sort();
}

void TSec::Comp_BuildDefRoadOrder()
{
    if (!_Composite)
        return;
    DefRoadOrder = std::make_unique<TDiatJoinOrder>();
    ForEachSection(SecIndex, [&](TDiatomh& d) {
        if (!d.SubDiats)
            return;
        for (int32_t i = 0; i < d.SubDiats->Diat->Count(); ++i) {
            const int32_t road = LinkAt(*d.SubDiats, i)->RoadId;
            DefRoadOrder->AddRoad(road, road);
        }
    });
}

void TSec::Comp_OrderDiatsByDefRoadOrder()
{
    if (!_Composite)
        return;
    if (!DefRoadOrder)
        DefRoadOrder = std::make_unique<TDiatJoinOrder>();
    DefRoadOrder->Diat->Sort();
    ForEachSection(SecIndex, [&](TDiatomh& d) {
        if (!d.SubDiats)
            return;
        d.SubDiats->SortSameAs(*DefRoadOrder);
        d.SubDiats->SortX();
        ResetGroundSplitters(d);
    });
}

void TSec::FixCompositeStructure()
{
    if (!_Composite)
        return;
    ForEachSection(SecIndex, [&](TDiatomh& d) {
        if (d.SubDiats) {
            for (int32_t i = d.SubDiats->Diat->Count() - 1; i >= 0; --i) {
                TDiatJoinOrderItem* link = LinkAt(*d.SubDiats, i);
                TSec* set = OrdinarySetOf(link->RoadId);
                TDiatomh* sub = set ? set->GetCSectionById(link->DiaId) : nullptr;
                if (!sub) {
                    d.SubDiats->DelDiat(link);
                    continue;
                }
                link->Diatomh = sub;
                ResetGroundSplitters(*sub);
                sub->CompositeDia = &d;
            }
            d.SubDiats->SortX();
        }
        ResetGroundSplitters(d);
    });
}

void TSec::DelCrossSectionLinks(TDiatomh* aDia)
{
    if (!aDia)
        return;
    if (aDia->Composite && aDia->SubDiats) {
        TDiatJoinOrder& links = *aDia->SubDiats;
        for (int32_t i = links.Diat->Count() - 1; i >= 0; --i) {
            TDiatJoinOrderItem* link = LinkAt(links, i);
            TSec* set = OrdinarySetOf(link->RoadId);
            if (TDiatomh* sub = set ? set->GetCSectionById(link->DiaId) : nullptr)
                if (sub->CompositeDia == aDia)
                    sub->CompositeDia = nullptr;
            links.DelDiat(link);
        }
        links.SortX();
    }
    if (TDiatomh* comp = aDia->CompositeDia) {
        if (comp->SubDiats) {
            for (int32_t i = comp->SubDiats->Diat->Count() - 1; i >= 0; --i)
                if (TDiatJoinOrderItem* link = LinkAt(*comp->SubDiats, i); link->Diatomh == aDia)
                    comp->SubDiats->DelDiat(link);
            comp->SubDiats->SortX();
        }
        aDia->CompositeDia = nullptr;
    }
}

void TSec::Comp_DeleteGuides(int32_t RoadId)
{
    ForEachSection(SecIndex, [&](TDiatomh& d) {
        for (int32_t i = d.Curves.Count() - 1; i >= 0; --i) {
            TCurve* c = d.Curves.GetItem(i);
            if (c->eCode() == GuideWorkCode && c->Road == RoadId) {
                d.DelCurve(c);
                break;
            }
        }
    });
}

namespace {

// What a road's sections leaving changed in a set: sections as they were
// (by id), the links of composite sections (by id) and the default order.
class TCompRoadLeft final : public TCloneable {
public:
    std::vector<std::pair<int32_t, std::unique_ptr<TCloneable>>> Sections;
    std::vector<std::pair<int32_t, std::unique_ptr<TDiatJoinOrder>>> Links;
    std::unique_ptr<TDiatJoinOrder> DefRoadOrder;
};

std::unique_ptr<TDiatJoinOrder> CopyOf(const TDiatJoinOrder& Order)
{
    auto copy = std::make_unique<TDiatJoinOrder>();
    Order.CopyTo(*copy);
    return copy;
}

}  // namespace

std::unique_ptr<TCloneable> TSec::Comp_RoadLeaves(int32_t RoadId)
{
    auto left = std::make_unique<TCompRoadLeft>();
    ForEachSection(SecIndex, [&](TDiatomh& d) {
        for (TCurve* c : d.Curves)
            if (c->eCode() == GuideWorkCode && c->Road == RoadId) {
                left->Sections.emplace_back(d.id(), d.CloneObject(nullptr));
                break;
            }
        if (_Composite && d.SubDiats)
            left->Links.emplace_back(d.id(), CopyOf(*d.SubDiats));
    });
    if (_Composite && DefRoadOrder)
        left->DefRoadOrder = CopyOf(*DefRoadOrder);
    Comp_FixLinksIntegrity();
    Comp_DeleteGuides(RoadId);
    if (left->Sections.empty() && left->Links.empty() && !left->DefRoadOrder)
        return nullptr;
    return left;
}

void TSec::Comp_RoadReturns(TCloneable& Left)
{
    auto* left = dynamic_cast<TCompRoadLeft*>(&Left);
    if (!left)
        return;
    for (auto& [id, state] : left->Sections)
        if (TDiatomh* d = GetCSectionById(id))
            state->CloneObject(*d);
    RestoreLinks(left->Links);
    if (left->DefRoadOrder && DefRoadOrder)
        left->DefRoadOrder->CopyTo(*DefRoadOrder);
}

std::unique_ptr<TCloneable> TSec::Comp_LinksKept() const
{
    if (!_Composite)
        return nullptr;
    auto kept = std::make_unique<TCompRoadLeft>();
    ForEachSection(SecIndex, [&](TDiatomh& d) {
        if (d.SubDiats)
            kept->Links.emplace_back(d.id(), CopyOf(*d.SubDiats));
    });
    if (DefRoadOrder)
        kept->DefRoadOrder = CopyOf(*DefRoadOrder);
    return kept;
}

void TSec::RestoreLinks(const std::vector<std::pair<int32_t, std::unique_ptr<TDiatJoinOrder>>>& Links)
{
    // The sections joined now no longer name their composite section; those
    // the links kept name it again below.
    for (const auto& [id, links] : Links)
        if (TDiatomh* d = GetCSectionById(id); d && d->SubDiats)
            for (int32_t i = 0; i < d->SubDiats->Diat->Count(); ++i)
                if (TDiatomh* sub = LinkAt(*d->SubDiats, i)->Diatomh; sub && sub->CompositeDia == d)
                    sub->CompositeDia = nullptr;
    for (const auto& [id, links] : Links) {
        TDiatomh* d = GetCSectionById(id);
        if (!d || !d->SubDiats)
            continue;
        links->CopyTo(*d->SubDiats);
        // The sections joined are found again by their ids: the same ones,
        // or those that replaced them.
        for (int32_t i = d->SubDiats->Diat->Count() - 1; i >= 0; --i) {
            TDiatJoinOrderItem* link = LinkAt(*d->SubDiats, i);
            TSec* set = OrdinarySetOf(link->RoadId);
            TDiatomh* sub = set ? set->GetCSectionById(link->DiaId) : nullptr;
            if (!sub) {
                d->SubDiats->DelDiat(link);
                continue;
            }
            link->Diatomh = sub;
            sub->CompositeDia = d;
        }
    }
}

namespace {

// What a composite set's leaving changed: the sub-sections of the other
// sets as they were (under their road set's id and their own), and the
// links of its composite cross sections (by id); for a command over the
// sub-sections, the build stamps of their sets too (by road set id).
class TCompSetLeft final : public TCloneable {
public:
    struct TSubSection {
        int32_t RoadSetId;
        int32_t Id;
        std::unique_ptr<TCloneable> State;
    };
    std::vector<TSubSection> SubSections;
    std::vector<std::pair<int32_t, std::unique_ptr<TDiatJoinOrder>>> Links;
    std::vector<std::pair<int32_t, TBuildInfo>> Builds;
};

}  // namespace

std::unique_ptr<TCloneable> TSec::Comp_SubSectionsKept() const
{
    if (!_Composite)
        return nullptr;
    auto kept = std::make_unique<TCompSetLeft>();
    std::set<std::pair<int32_t, int32_t>> seen;
    std::set<int32_t> sets;
    ForEachSection(SecIndex, [&](TDiatomh& comp) {
        if (!comp.SubDiats)
            return;
        kept->Links.emplace_back(comp.id(), CopyOf(*comp.SubDiats));
        for (int32_t i = 0; i < comp.SubDiats->Diat->Count(); ++i) {
            const TDiatJoinOrderItem* link = LinkAt(*comp.SubDiats, i);
            TSec* set = OrdinarySetOf(link->RoadId);
            TDiatomh* sub = set ? set->GetCSectionById(link->DiaId) : nullptr;
            if (!sub || !seen.insert({link->RoadId, sub->id()}).second)
                continue;
            std::unique_ptr<TCloneable> state = sub->CloneObject(nullptr);
            // A copy of the history's own, tied to no set's messages: it may
            // outlive the set.
            if (auto* copy = dynamic_cast<TDiatomh*>(state.get()))
                copy->Errors = nullptr;
            kept->SubSections.push_back({link->RoadId, sub->id(), std::move(state)});
            if (sets.insert(link->RoadId).second)
                kept->Builds.emplace_back(link->RoadId, set->BuildInfo);
        }
    });
    return kept;
}

std::unique_ptr<TCloneable> TSec::Comp_SetLeaves()
{
    if (!_Composite) {
        Comp_ReleaseSubSections();
        return nullptr;
    }
    auto left = std::make_unique<TCompSetLeft>();
    std::set<std::pair<int32_t, int32_t>> kept;
    ForEachSection(SecIndex, [&](TDiatomh& comp) {
        if (!comp.SubDiats)
            return;
        left->Links.emplace_back(comp.id(), CopyOf(*comp.SubDiats));
        for (int32_t i = 0; i < comp.SubDiats->Diat->Count(); ++i) {
            const TDiatJoinOrderItem* link = LinkAt(*comp.SubDiats, i);
            TSec* set = OrdinarySetOf(link->RoadId);
            TDiatomh* sub = set ? set->GetCSectionById(link->DiaId) : nullptr;
            if (sub && kept.insert({link->RoadId, sub->id()}).second)
                left->SubSections.push_back({link->RoadId, sub->id(), sub->CloneObject(nullptr)});
        }
    });
    Comp_ReleaseSubSections();
    if (left->SubSections.empty() && left->Links.empty())
        return nullptr;
    return left;
}

void TSec::Comp_SetReturns(TCloneable& Left)
{
    auto* left = dynamic_cast<TCompSetLeft*>(&Left);
    if (!left || !_Composite)
        return;
    for (const auto& sub : left->SubSections)
        if (TSec* set = OrdinarySetOf(sub.RoadSetId))
            if (TDiatomh* d = set->GetCSectionById(sub.Id))
                sub.State->CloneObject(*d);
    for (const auto& [roadSetId, build] : left->Builds)
        if (TSec* set = OrdinarySetOf(roadSetId))
            set->BuildInfo = build;
    RestoreLinks(left->Links);
}

void TSec::Comp_ReleaseSubSections()
{
    if (!_Composite)
        return;
    ForEachSection(SecIndex, [&](TDiatomh& comp) {
        if (!comp.SubDiats)
            return;
        for (int32_t i = 0; i < comp.SubDiats->Diat->Count(); ++i) {
            const TDiatJoinOrderItem* link = LinkAt(*comp.SubDiats, i);
            TSec* set = OrdinarySetOf(link->RoadId);
            TDiatomh* sub = set ? set->GetCSectionById(link->DiaId) : nullptr;
            if (!sub)
                continue;
            sub->CompositeDia = nullptr;
            for (int32_t k = sub->Curves.Count() - 1; k >= 0; --k) {
                TCurve* c = sub->Curves.GetItem(k);
                if (c->eCode() == GuideWorkCode && c->Road != set->RoadSetId())
                    sub->DelCurve(c);
            }
        }
        comp.SubDiats->Clear();
    });
}

void TSec::InitializeComposite()
{
    if (!_Composite)
        return;
    if (DefRoadOrder && DefRoadOrder->Diat->Count() > 0) {
        Comp_FixLinksIntegrity();
        return;
    }
    Comp_BuildLinks();
    Comp_BuildDefRoadOrder();
    Comp_OrderDiatsByDefRoadOrder();
}

}  // namespace vialtro
