// THoriz: what happens before a road or a junction leaves the plan (the
// question, the junctions' effects on their roads undone) and the road
// sub-objects that the undo history takes out and puts back.
#include "core/message_box.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/texniko.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace vialtro {

namespace {

void Record(int32_t act, TCloneable* obj)
{
    if (!obj)
        return;
    if (TUndo* undo = obj->GetUndo(); undo && undo->StartedBlock())
        undo->AddAction(act, obj);
}

template <class T>
std::unique_ptr<TCloneable> TakeOut(std::vector<std::unique_ptr<T>>& list, const TCloneable* item)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == item) {
            std::unique_ptr<TCloneable> out(it->release());
            list.erase(it);
            return out;
        }
    return nullptr;
}

template <class T>
bool PutBack(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<TCloneable>& item)
{
    auto* t = dynamic_cast<T*>(item.get());
    if (!t)
        return false;
    item.release();
    list.emplace_back(t);
    return true;
}

// The roads a junction's deletion changes (their widenings, lanes and
// edge lines, and with them the road sets' diagrams, profiles and
// sections), each recorded once before any of them changes.
void RecordJunctionRoads(std::initializer_list<TRoad*> Roads)
{
    std::vector<TRoad*> done;
    for (TRoad* road : Roads)
        if (road && std::find(done.begin(), done.end(), road) == done.end()) {
            done.push_back(road);
            Record(atModified, road);
        }
}

// The road a sub-object belongs to, when it is one of this plan's.
TRoad* OwnerRoad(const THoriz& plan, const TCloneable* item)
{
    auto* road = dynamic_cast<TRoad*>(item ? item->Owner : nullptr);
    return road && plan.IndexOfRoad(road) >= 0 ? road : nullptr;
}

}  // namespace

bool THoriz::ExtractRoadItem(TCloneable* item, std::unique_ptr<TCloneable>& out)
{
    TRoad* road = OwnerRoad(*this, item);
    if (!road)
        return false;
    if (dynamic_cast<TDiaPlace*>(item)) {
        out = TakeOut(road->DiaPlaceList, item);
        return out != nullptr;
    }
    if (auto* d = dynamic_cast<TDiaplat*>(item)) {
        if (d->Master && d->Master->Slave == d)
            d->Master->Slave = nullptr;
        const int side = d->ParID < 0 ? -1 : 1;
        const double end = d->Xth2;
        const int32_t kor = d->MasterKor;
        // Links of the others to it go with it.
        for (const auto& o : road->DiaplatList)
            if (o.get() != d) {
                if (o->Master == d)
                    o->Master = nullptr;
                if (o->Slave == d)
                    o->Slave = nullptr;
            }
        out = TakeOut(road->DiaplatList, item);
        road->DiaplatChanged();
        MarkForRecalcInterchanges(*road, end, side);
        if (kor != -1)
            if (TRoadPI* pi = road->iPI(kor)) {
                bool any = false;
                for (const auto& o : road->DiaplatList)
                    any = any || (o->MasterKor == kor && o->Valid);
                pi->AutoDiaplat = any;
            }
        return out != nullptr;
    }
    if (dynamic_cast<TParLine*>(item)) {
        out = TakeOut(road->ParLinesList, item);
        return out != nullptr;
    }
    if (dynamic_cast<TRoadPI*>(item)) {
        out = TakeOut(road->PIList, item);
        return out != nullptr;
    }
    if (dynamic_cast<TOrzTexniko*>(item)) {
        // The land-take lines are cut again without the culvert.
        road->ResetPranhForTexnika();
        out = TakeOut(road->Texnika, item);
        road->FixPranhForTexnika();
        return out != nullptr;
    }
    return false;
}

bool THoriz::AddRoadItem(std::unique_ptr<TCloneable>& item)
{
    TRoad* road = OwnerRoad(*this, item.get());
    if (!road)
        return false;
    if (auto* s = dynamic_cast<TDiaPlace*>(item.get())) {
        // Back in its place among the stations, which run in chainage order.
        auto at = std::upper_bound(road->DiaPlaceList.begin(), road->DiaPlaceList.end(), s->KiloPos,
                                   [](double k, const std::unique_ptr<TDiaPlace>& p) { return k < p->KiloPos; });
        item.release();
        road->DiaPlaceList.emplace(at, s);
        return true;
    }
    if (auto* culvert = dynamic_cast<TOrzTexniko*>(item.get())) {
        // The counter goes past the number of a culvert that comes back.
        if (TProject* project = Project(); project && project->Manager)
            project->Manager->MaxTexnikoID = std::max(project->Manager->MaxTexnikoID, culvert->ID() + 1);
        // The land-take lines are cut again with the culvert back.
        road->ResetPranhForTexnika();
        PutBack(road->Texnika, item);
        road->FixPranhForTexnika();
        return true;
    }
    return PutBack(road->DiaplatList, item) || PutBack(road->ParLinesList, item) || PutBack(road->PIList, item);
}

void THoriz::CreationUndone(const TCloneable& item)
{
    // A culvert placed took the counter's next number (undone in the order
    // they were made): it goes back when nothing took a later one.
    const auto* culvert = dynamic_cast<const TOrzTexniko*>(&item);
    TProject* project = Project();
    if (culvert && culvert->ID() >= 0 && project && project->Manager &&
        culvert->ID() == project->Manager->MaxTexnikoID - 1)
        project->Manager->MaxTexnikoID = culvert->ID();
}

std::vector<std::string> THoriz::JunctionNamesOfRoad(int32_t id) const
{
    std::vector<std::string> junctions;
    for (const auto& i : InterChangeList)
        if (i->MainRoadId == id || i->DivergeRoadId == id)
            junctions.push_back(i->ObjectName(false, {}));
    for (const auto& m : InterMergeList)
        if (m->MainRoadId == id || m->Road1Id == id || m->Road2Id == id)
            junctions.push_back(m->ObjectName(false, {}));
    for (const auto& x : InterSectionList)
        if (x->MainRoadId == id || x->SecondaryRoadId == id)
            junctions.push_back(x->ObjectName(false, {}));
    return junctions;
}

namespace {

// "A, B and C".
std::string NamesList(const std::vector<std::string>& Names)
{
    std::string list;
    for (size_t k = 0; k < Names.size(); ++k)
        list += (k == 0 ? "" : k + 1 == Names.size() ? " " + TranslateText("και") + " " : ", ") + Names[k];
    return list;
}

}  // namespace

bool THoriz::CheckToDelIntersection(TRoad& Item, bool AskUser)
{
    // The question names the road and every junction that goes with it.
    const int32_t id = Item.RoadSetID;
    // An access whose helper road goes no longer names it, as a file read
    // again has it: recorded as it was in the open step.
    const auto forgetHelper = [&] {
        for (const auto& x : InterSectionList)
            if (x->InRoadId == id || x->OutRoadId == id) {
                if (TUndo* undo = x->GetUndo(); undo && undo->StartedBlock())
                    undo->AddAction(atModified, x.get());
                for (int32_t* helper : {&x->InRoadId, &x->OutRoadId})
                    if (*helper == id)
                        *helper = -1;
            }
    };
    const std::vector<std::string> junctions = JunctionNamesOfRoad(id);
    if (junctions.empty()) {
        forgetHelper();
        return false;
    }
    const std::string list = NamesList(junctions);
    const std::string q = TranslateTextFmt(
        junctions.size() == 1 ? "Ο δρόμος \"%s\" θα διαγραφεί μαζί με τον κόμβο του: %s. Θέλετε να συνεχίσετε;"
                              : "Ο δρόμος \"%s\" θα διαγραφεί μαζί με τους κόμβους του: %s. Θέλετε να συνεχίσετε;",
        {Item.Name(), list});
    if (AskUser &&
        ShowMessageBoxEx(q, TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return true;

    forgetHelper();
    // The other roads of its junctions, which stay (an access's helper
    // roads go with it).
    std::vector<TRoad*> stay;
    const auto stays = [&](int32_t other) {
        TRoad* road = other == id ? nullptr : RoadByRoadSetID(other);
        if (road && std::find(stay.begin(), stay.end(), road) == stay.end())
            stay.push_back(road);
    };
    for (const auto& i : InterChangeList)
        if (i->MainRoadId == id || i->DivergeRoadId == id)
            for (const int32_t other : {i->MainRoadId, i->DivergeRoadId})
                stays(other);
    for (const auto& m : InterMergeList)
        if (m->MainRoadId == id || m->Road1Id == id || m->Road2Id == id)
            for (const int32_t other : {m->Road1Id, m->Road2Id})
                stays(other);
    for (const auto& x : InterSectionList)
        if (x->MainRoadId == id || x->SecondaryRoadId == id)
            for (const int32_t other : {x->MainRoadId, x->SecondaryRoadId})
                stays(other);
    std::erase_if(stay, [&](TRoad* road) {
        for (const auto& x : InterSectionList)
            if ((x->MainRoadId == id || x->SecondaryRoadId == id) &&
                (road->RoadSetID == x->InRoadId || road->RoadSetID == x->OutRoadId))
                return true;
        return false;
    });
    DeleteThenDesignRoads(stay, [&] { DeleteJunctionsOfRoad(id); });
    return false;
}

void THoriz::DeleteJunctionsOfRoad(int32_t id)
{
    for (size_t k = InterChangeList.size(); k-- > 0;) {
        if (k >= InterChangeList.size())
            continue;
        TInterchange* i = InterChangeList[k].get();
        if (i->MainRoadId != id && i->DivergeRoadId != id)
            continue;
        DeletingInterchange(*i);
        if (TUndo* undo = i->GetUndo(); undo && undo->StartedBlock())
            undo->AddAction(atDeleted, i);
        else
            DeleteJunction(i);
        FinalizeInterchanges();
    }
    for (size_t k = InterMergeList.size(); k-- > 0;) {
        if (k >= InterMergeList.size())
            continue;
        TInterMerge* m = InterMergeList[k].get();
        if (m->MainRoadId != id && m->Road1Id != id && m->Road2Id != id)
            continue;
        DeletingIntermerge(*m);
        if (TUndo* undo = m->GetUndo(); undo && undo->StartedBlock())
            undo->AddAction(atDeleted, m);
        else
            DeleteJunction(m);
    }
    for (size_t k = InterSectionList.size(); k-- > 0;) {
        if (k >= InterSectionList.size())
            continue;
        TIntersection* x = InterSectionList[k].get();
        if (x->MainRoadId != id && x->SecondaryRoadId != id)
            continue;
        DeletingIntersection(*x);
        if (TUndo* undo = x->GetUndo(); undo && undo->StartedBlock())
            undo->AddAction(atDeleted, x);
        else
            DeleteJunction(x);
        FinalizeInterchanges();
    }
}

void THoriz::DeleteJunctionAndDesignItsRoads(TPlanJunction& Junction)
{
    std::vector<TRoad*> roads;
    if (auto* i = dynamic_cast<TInterchange*>(&Junction))
        roads = {i->MainRoad(), i->DivergeRoad()};
    else if (auto* m = dynamic_cast<TInterMerge*>(&Junction))
        roads = {m->Road1(), m->Road2()};
    else if (auto* x = dynamic_cast<TIntersection*>(&Junction))
        roads = {x->MainRoad(), x->SecRoad()};
    std::erase(roads, nullptr);
    DeleteThenDesignRoads(roads, [&] {
        if (auto* i = dynamic_cast<TInterchange*>(&Junction))
            DeletingInterchange(*i);
        else if (auto* m = dynamic_cast<TInterMerge*>(&Junction))
            DeletingIntermerge(*m);
        else if (auto* x = dynamic_cast<TIntersection*>(&Junction))
            DeletingIntersection(*x);
        if (TUndo* undo = Junction.GetUndo(); undo && undo->StartedBlock())
            undo->AddAction(atDeleted, &Junction);
        else
            DeleteJunction(&Junction);
        FinalizeInterchanges();
    });
}

void THoriz::DeleteThenDesignRoads(const std::vector<TRoad*>& Roads, const std::function<void()>& Delete,
                                   bool AxesChanged)
{
    RebuildJunctionsThenDesign(Roads, [&] {
        Delete();
        // Each road on what it keeps (its widths without the junction's
        // widenings, which their removal rebuilt; calculated when its axis
        // changed), its junctions built again where they stand.
        for (TRoad* road : Roads) {
            if (IndexOfRoad(road) < 0)
                continue;
            Record(atModified, road);
            if (AxesChanged)
                road->Calculate();
            MarkForRecalcInterchanges(*road, true);
        }
    });
}

void THoriz::DeletingInterchange(TInterchange& myInter)
{
    TRoad* main = myInter.MainRoad();
    TRoad* div = myInter.DivergeRoad();
    // Recorded before anything of them changes (the lane lines go first).
    RecordJunctionRoads({main, div});
    Record(atModified, &myInter);
    if (main) {
        TInterchange* weave = nullptr;
        myInter.WeavingInvolved(weave);
        for (const auto& i : InterChangeList) {
            if (i->MainRoadId != myInter.MainRoadId)
                continue;
            if (i.get() == weave)
                i->DoRecalc = true;
            else
                i->SetDoCutParlines(true);
        }
        for (int k = main->ParLinesCount() - 1; k >= 0; --k)
            if (std::abs(main->ParLine(k)->ID) == 42)
                main->DelParLine(main->ParLine(k));
    }
    ResetDstOptions(myInter);
    ResetDiverge(myInter, false);
    if (main)
        main->DiaplatChanged();
}

void THoriz::DeletingIntersection(TIntersection& myInter)
{
    // Both roads recorded before their lanes and widenings go.
    RecordJunctionRoads({myInter.MainRoad(), myInter.SecRoad()});
    myInter.DeleteAccelLanes();
    for (TRoad* road : {myInter.MainRoad(), myInter.SecRoad()})
        if (road) {
            myInter.ClearDiaplats(road);
            road->DiaplatChanged();
        }
    if (!myInter.ConnectedRoad)
        if (TIntersection* twin = myInter.TwinIntersection())
            MarkForRecalcIntersection(*twin, 1);
    // An access's helper roads go whole: the road, its profile and
    // sections, then the road set they leave empty, each recorded.
    TProject* project = Project();
    TManager* manager = project ? project->Manager.get() : nullptr;
    TUndo* undo = project ? project->GetUndo() : nullptr;
    if (undo && !undo->StartedBlock())
        undo = nullptr;
    for (const int32_t id : {myInter.InRoadId, myInter.OutRoadId}) {
        if (id < 0)
            continue;
        if (TRoad* help = RoadByRoadSetID(id))
            Record(atDeleted, help);
        if (!manager)
            continue;
        manager->DeleteLseAndSec(id);
        if (TRoadSet* set = undo && !RoadByRoadSetID(id) ? manager->RoadSetById(id) : nullptr)
            undo->AddAction(atDeleted, set);
    }
}

void THoriz::DeletingIntermerge(TInterMerge& myInter)
{
    RecordJunctionRoads({myInter.Road1(), myInter.Road2()});
    for (TRoad* road : {myInter.Road1(), myInter.Road2()})
        if (road) {
            myInter.ClearDiaplats(road);
            road->DiaplatChanged();
        }
}

void THoriz::DeleteInterMergeAndReset(TInterMerge& m)
{
    const int32_t mainId = m.MainRoadId;
    const double ox = m.OriginalX, oy = m.OriginalY;
    const bool sign = m.MainRoadSign;
    const int32_t help = m.HelpRoadId, r1 = m.Road1Id, r2 = m.Road2Id;
    TProject* project = Project();
    TManager* manager = project ? project->Manager.get() : nullptr;
    TUndo* undo = project ? project->GetUndo() : nullptr;
    if (undo && !undo->StartedBlock())
        undo = nullptr;
    if (project)
        project->AllGrxClearSelected();
    // The roads whose widths the branches' junctions changed, which stay:
    // their design is made once, on what the deletion leaves.
    const auto going = [&](int32_t id) { return id >= 0 && (id == help || id == r1 || id == r2); };
    std::vector<TRoad*> roads;
    const auto stays = [&](int32_t id) {
        if (TRoad* road = going(id) ? nullptr : RoadByRoadSetID(id))
            if (std::find(roads.begin(), roads.end(), road) == roads.end())
                roads.push_back(road);
    };
    stays(mainId);
    for (const auto& i : InterChangeList)
        if (going(i->MainRoadId) || going(i->DivergeRoadId))
            for (const int32_t id : {i->MainRoadId, i->DivergeRoadId})
                stays(id);
    DeleteThenDesignRoads(roads, [&] {
        // Each road set goes whole: its road (its junctions first), its
        // profile and sections, the set, each recorded in the step.
        for (const int32_t id : {help, r1, r2}) {
            if (id < 0 || !manager)
                continue;
            if (!undo) {
                manager->DeleteRoadSet(id, false);
                continue;
            }
            if (TRoad* road = RoadByRoadSetID(id)) {
                CheckToDelIntersection(*road, false);
                undo->AddAction(atDeleted, road);
            }
            if (TRoadSet* set = manager->RoadSetById(id)) {
                manager->DeleteLseAndSec(id);
                undo->AddAction(atDeleted, set);
            }
        }
        if (manager)
            manager->FixIntegrity();
        if (const auto& update = RoadServices().UpdateWorkspaceButtons)
            update();
        TRoad* main = RoadByRoadSetID(mainId);
        if (main && main->PICount() > 0 && ox != Undefined && oy != Undefined) {
            Record(atModified, main);
            TRoadPI* pi = main->iPI(sign ? 0 : -1);
            pi->X = ox;
            pi->Y = oy;
        }
    }, true);
    // The merge went with its branches; one the deletion left is reset.
    for (const auto& left : InterMergeList)
        if (left.get() == &m)
            m.LeaCrossX2 = m.LeaCrossY2 = Undefined;
}

}  // namespace vialtro
