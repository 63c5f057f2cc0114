#include "document/manager.h"

#include "core/shared_tools.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/project.h"
#include "document/project_window.h"
#include "document/record_stream.h"
#include "document/road_set_design.h"
#include "document/stream_helpers.h"
#include "document/undo.h"

#include <algorithm>
#include <limits>
#include <set>

namespace vialtro {

namespace {

constexpr const char* ManagerBlock = TManager::Block;

std::string DiagramsBlockName(int32_t id) { return "UniDiagrams " + std::to_string(id); }

// The number after "Δρόμος " in a name (at most 10 characters of it), 0
// when there is none.
int RoadNumber(const std::string& name, const std::string& prefix)
{
    if (name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    std::string digits = name.substr(prefix.size(), 10);
    int value = 0;
    return TryTextToInt(digits, value) ? value : 0;
}

}  // namespace

TRoadSetModelsRemoval::TRoadSetModelsRemoval(TManager* aOwner, int32_t aRoadSetId)
    : TCloneable(aOwner), RoadSetId(aRoadSetId)
{
}

TRoadSetModelsRemoval::~TRoadSetModelsRemoval() = default;

TManager::TManager(TProject* aOwner) : TUndoClient(aOwner), FProject(aOwner) {}

TManager::~TManager() = default;

std::unique_ptr<TRoadSet> TManager::NewRoadSet() { return std::make_unique<TRoadSet>(this); }

TRoadSet* TManager::AddRoadSet(int32_t id)
{
    std::unique_ptr<TRoadSet> rs = NewRoadSet();
    if (id == -1)
        id = NextFreeId();
    else
        MaxId = std::max(MaxId, id);
    rs->Id = id;
    rs->LseExists = rs->SecExists = rs->CompSecExists = false;
    if (rs->Diagrammata)
        rs->Diagrammata->SetRoadSetId(id);

    const std::string prefix = TranslateText("Δρόμος") + " ";
    int64_t k = 0;
    for (auto it = RoadSets.rbegin(); it != RoadSets.rend() && k <= 0; ++it)
        k = RoadNumber((*it)->Name, prefix);
    rs->Name = TranslateTextFmt("Δρόμος %s", {std::to_string(k > 0 ? k + 1 : 1)});

    RoadSets.push_back(std::move(rs));
    TRoadSet* added = RoadSets.back().get();
    if (FProject)
        FProject->RegisterRoadSet(added);
    return added;
}

int32_t TManager::NextFreeId()
{
    if (MaxId < std::numeric_limits<int32_t>::max())
        return ++MaxId;
    // Every id up to the largest has been handed out (a file can claim so):
    // the lowest id no road set uses.
    std::set<int32_t> used;
    for (const auto& set : RoadSets)
        used.insert(set->Id);
    int32_t id = 0;
    while (used.count(id))
        ++id;
    return id;
}

TRoadSet* TManager::RoadSetById(int32_t id) const
{
    for (const auto& rs : RoadSets)
        if (rs->Id == id)
            return rs.get();
    return nullptr;
}

int TManager::HorRoadCount() const
{
    return static_cast<int>(std::count_if(RoadSets.begin(), RoadSets.end(), [](const auto& rs) { return rs->RoadExists(); }));
}

int64_t TManager::AllocateTexnikoID() { return MaxTexnikoID++; }

TStructureCounterState::TStructureCounterState(TManager* aLive) : TCloneable(aLive), FLive(aLive) {}

std::unique_ptr<TCloneable> TStructureCounterState::NewClone(TCloneable*) const
{
    return std::make_unique<TStructureCounterState>();
}

void TStructureCounterState::AssignTo(TCloneable& clone) const
{
    auto& target = static_cast<TStructureCounterState&>(clone);
    const int64_t value = FLive ? FLive->MaxTexnikoID : FHeld;
    if (target.FLive)
        target.FLive->MaxTexnikoID = value;
    else
        target.FHeld = value;
}

namespace {
void UpdateModelFlags(TProject* project, TRoadSet& set);
}  // namespace

void TManager::GiveBack(TRoadSetModelsRemoval& removal)
{
    // Back in their places: the lists run in the order of the road sets'
    // ids.
    for (auto& lse : removal.Profiles) {
        auto& list = FProject->LseList;
        const int32_t id = lse->RoadSetId();
        list.insert(std::find_if(list.begin(), list.end(), [id](const auto& l) { return l->RoadSetId() > id; }),
                    std::move(lse));
    }
    for (auto& sec : removal.Sections) {
        auto& list = FProject->SecList;
        const int32_t id = sec->RoadSetId();
        list.insert(std::find_if(list.begin(), list.end(), [id](const auto& l) { return l->RoadSetId() > id; }),
                    std::move(sec));
    }
    removal.Profiles.clear();
    removal.Sections.clear();
    // The other sets as the sections' leaving found them.
    GiveBackToOthers(removal.LeftInOthers);
    for (auto& sec : FProject->SecList)
        sec->Comp_FixLinksIntegrity();
    // The composite set last, as it went first: in its place, its links to
    // the sections now back and those sections as it found them.
    if (removal.Composite) {
        auto& list = FProject->SecList;
        TSectionSetModel* composite = removal.Composite.get();
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(removal.CompositeAt, list.size())),
                    std::move(removal.Composite));
        if (removal.CompositeLeft)
            composite->Comp_SetReturns(*removal.CompositeLeft);
        removal.CompositeLeft.reset();
    }
    // The set's flags, which the management window and the work window
    // buttons read, follow the models given back.
    if (TRoadSet* set = RoadSetById(removal.RoadSetId)) {
        UpdateModelFlags(FProject, *set);
        if (FProject->MainForm)
            FProject->MainForm->UpdateRoads();
    }
}

void TManager::Take(TRoadSetModelsRemoval& removal)
{
    // The composite set first, while every section it links is there.
    if (removal.TakesComposite)
        removal.Composite = TakeCompSec(removal.RoadSetId, removal.CompositeAt, removal.CompositeLeft);
    if (removal.TakesProfiles)
        removal.Profiles = TakeLse(removal.RoadSetId);
    if (removal.TakesSections)
        removal.Sections = TakeSec(removal.RoadSetId, &removal.LeftInOthers);
    if (TRoadSet* set = FProject ? RoadSetById(removal.RoadSetId) : nullptr) {
        UpdateModelFlags(FProject, *set);
        if (FProject->MainForm)
            FProject->MainForm->UpdateRoads();
    }
}

std::unique_ptr<TCloneable> TManager::AddItem(std::unique_ptr<TCloneable> item)
{
    if (auto* removal = dynamic_cast<TRoadSetModelsRemoval*>(item.get())) {
        if (!FProject)
            return item;
        GiveBack(*removal);
        item.release();
        FUndoneRemovals.emplace_back(removal);
        return nullptr;
    }
    auto* rs = dynamic_cast<TRoadSet*>(item.get());
    if (!rs)
        return item;
    item.release();
    RoadSets.emplace(std::find_if(RoadSets.begin(), RoadSets.end(), [rs](const auto& s) { return s->Id > rs->Id; }),
                     rs);
    MaxId = std::max(MaxId, rs->Id);
    if (FProject)
        FProject->RegisterRoadSet(rs, std::move(rs->LeftWith));
    rs->LeftWith.reset();
    // The models it took with it, back with it.
    if (std::unique_ptr<TCloneable> models = std::move(rs->ModelsLeftWith); FProject && models)
        if (auto* removal = dynamic_cast<TRoadSetModelsRemoval*>(models.get()))
            GiveBack(*removal);
    return nullptr;
}

std::unique_ptr<TCloneable> TManager::ExtractItem(TCloneable* item)
{
    if (auto* removal = dynamic_cast<TRoadSetModelsRemoval*>(item)) {
        auto held = std::find_if(FUndoneRemovals.begin(), FUndoneRemovals.end(),
                                 [&](const auto& r) { return r.get() == removal; });
        if (held == FUndoneRemovals.end())
            return nullptr;
        std::unique_ptr<TRoadSetModelsRemoval> taken = std::move(*held);
        FUndoneRemovals.erase(held);
        Take(*taken);
        return taken;
    }
    auto it = std::find_if(RoadSets.begin(), RoadSets.end(), [&](const auto& rs) { return rs.get() == item; });
    if (it == RoadSets.end())
        return nullptr;
    // A set leaves with whatever models of it the project still holds:
    // those made outside the history (the profile and sections the
    // automatic updates made for a new road) go with the road whose
    // creation is undone, and come back with it; left behind they named a
    // road set that was no longer there.
    if (FProject && (FProject->LseByRoadSetId((*it)->Id) || FProject->SecByRoadSetId((*it)->Id, false) ||
                     FProject->SecByRoadSetId((*it)->Id, true))) {
        auto models = std::make_unique<TRoadSetModelsRemoval>(this, (*it)->Id);
        models->TakesComposite = true;
        Take(*models);
        (*it)->ModelsLeftWith = std::move(models);
    }
    std::unique_ptr<TRoadSet> taken = std::move(*it);
    RoadSets.erase(it);
    // The set's 3D objects go with it, to come back with it.
    if (FProject)
        taken->LeftWith = FProject->UnregisterRoadSet(taken.get());
    return taken;
}

void TManager::CreationUndone(const TCloneable& item)
{
    const auto* rs = dynamic_cast<const TRoadSet*>(&item);
    if (!rs || rs->Id != MaxId || MaxId < 0)
        return;
    // The id was the counter's next (undone in the order they were made);
    // no road set in use lies above what it goes back to (the first set's
    // undone, to -1, where a new project's counter starts).
    int32_t used = -1;
    for (const auto& set : RoadSets)
        used = std::max(used, set->Id);
    MaxId = std::max(MaxId - 1, used);
}

void TManager::Save(TKesFile& archive)
{
    // A road set with nothing of it left (a road set made alone, whose road
    // never came) is not written: an open would drop it (FixIntegrity), and
    // the file would give back other road sets than it was given.
    std::vector<const TRoadSet*> kept;
    for (const auto& set : RoadSets)
        if (OutlivesAnOpen(*set))
            kept.push_back(set.get());
    {
        TRecordStream rs = TRecordStream::CreateNew(archive, ManagerBlock);
        TFieldWriter w(rs);
        StreamBeginRecord(rs);
        w.Int32(MaxId);
        w.Int32(static_cast<int32_t>(kept.size()));
        w.Int64(MaxTexnikoID);
        StreamEndRecord(rs);
        for (const TRoadSet* set : kept) {
            StreamBeginRecord(rs);
            w.Int32(set->Id);
            w.AnsiText(set->Name);
            w.Bool(set->RoadExists());
            w.Bool(set->LseExists);
            w.Bool(set->SecExists);
            w.Bool(set->CompSecExists);
            w.Bool(set->AutoUpdateOrizToLseGround);
            w.Bool(set->AutoUpdateOrizToLsePoly);
            w.Bool(set->AutoUpdateOrizToSec);
            w.Bool(set->AutoUpdateSecToOriz);
            StreamEndRecord(rs);
        }
        rs.Close();
    }
    for (const TRoadSet* set : kept)
        if (set->Diagrammata)
            set->Diagrammata->Save(archive, DiagramsBlockName(set->Id));
}

void TManager::Load(TKesFile& archive)
{
    FPlanRoadsInFile = false;
    TRecordStream rs(archive, ManagerBlock);
    if (!rs.HasBlock())
        return;
    int32_t length = StreamReadRecord(rs);
    TFieldReader head(rs, length);
    const int32_t maxId = head.Int32();
    const int32_t count = head.Int32();
    const int64_t maxTexnikoId = head.Int64();
    StreamEndRecord(rs);
    if (length < 0 || !head.Complete() || count < 0) {
        archive.SetCorrupt();
        return;
    }
    MaxId = std::max(maxId, -1);
    MaxTexnikoID = std::max<int64_t>(maxTexnikoId, 0);
    if (maxTexnikoId < 0)
        archive.SetCorrupt();

    std::set<int32_t> ids;
    for (const auto& set : RoadSets)
        ids.insert(set->Id);
    // One record per road set; the count cannot promise more records than
    // the block holds.
    for (int32_t i = 0; i < count; ++i) {
        length = StreamReadRecord(rs);
        if (length < 0) {
            archive.SetCorrupt();
            break;
        }
        TFieldReader r(rs, length);
        std::unique_ptr<TRoadSet> set = NewRoadSet();
        set->Id = r.Int32();
        set->Name = r.AnsiText();
        const bool planRoad = r.Byte() != 0;  // whether the plan road existed when saved
        set->LseExists = r.Bool();
        set->SecExists = r.Bool();
        set->CompSecExists = r.Bool();
        const bool known = r.Complete();
        // A record written without the switches leaves them off.
        bool* switches[] = {&set->AutoUpdateOrizToLseGround, &set->AutoUpdateOrizToLsePoly,
                            &set->AutoUpdateOrizToSec, &set->AutoUpdateSecToOriz};
        for (bool* s : switches)
            *s = false;
        for (bool* s : switches) {
            const bool v = r.Bool();
            if (r.Complete())
                *s = v;
        }
        StreamEndRecord(rs);
        if (!known || set->Id < 0 || !ids.insert(set->Id).second) {
            archive.SetCorrupt();
            continue;
        }
        FPlanRoadsInFile = FPlanRoadsInFile || planRoad;
        // Every id in use stays within MaxId, so that a new id never repeats one.
        MaxId = std::max(MaxId, set->Id);
        if (set->Diagrammata)
            set->Diagrammata->SetRoadSetId(set->Id);
        RoadSets.push_back(std::move(set));
    }
    rs.Close();

    for (const auto& set : RoadSets) {
        if (!set->Diagrammata)
            continue;
        set->Diagrammata->Clear();
        set->Diagrammata->Load(archive, DiagramsBlockName(set->Id));
    }
    if (FProject)
        for (const auto& set : RoadSets)
            FProject->RegisterRoadSet(set.get());
}

namespace {

// Each flag follows its model. Where a model's subsystem is absent from the
// program, the flag read from the file stands.
void UpdateModelFlags(TProject* project, TRoadSet& set)
{
    const TProjectModelRegistry& registry = ProjectModelRegistry();
    if (project && registry.Profile)
        set.LseExists = project->LseByRoadSetId(set.Id);
    if (project && registry.SectionSet) {
        set.SecExists = project->SecByRoadSetId(set.Id, false);
        set.CompSecExists = project->SecByRoadSetId(set.Id, true);
    }
}

}  // namespace

TRoadSet* TManager::RoadSetOnlyOfRoad(int32_t id) const
{
    TRoadSet* set = RoadSetById(id);
    if (!set || !FProject || !FProject->Horiz)
        return nullptr;
    UpdateModelFlags(FProject, *set);
    return set->LseExists || set->SecExists || set->CompSecExists ? nullptr : set;
}

TRoadSet* TManager::RoadSetOfNewRoad(int32_t id) const
{
    TRoadSet* set = RoadSetById(id);
    if (set && set->MadeWithItsRoad && FProject && FProject->Horiz)
        return set;
    return RoadSetOnlyOfRoad(id);
}

bool TManager::OutlivesAnOpen(TRoadSet& set) const
{
    // Without the plan network nobody can tell that a road is gone: every
    // road set stays.
    TPlanNetworkModel* plan = FProject ? FProject->Horiz.get() : nullptr;
    UpdateModelFlags(FProject, set);
    return !plan || set.LseExists || set.SecExists || set.CompSecExists || plan->RoadByRoadSetId(set.Id);
}

void TManager::FixIntegrity()
{
    TPlanNetworkModel* plan = FProject ? FProject->Horiz.get() : nullptr;
    for (size_t i = RoadSets.size(); i-- > 0;) {
        TRoadSet& set = *RoadSets[i];
        if (OutlivesAnOpen(set))
            continue;
        std::unique_ptr<TRoadSet> gone = std::move(RoadSets[i]);
        RoadSets.erase(RoadSets.begin() + static_cast<std::ptrdiff_t>(i));
        if (FProject)
            FProject->UnregisterRoadSet(gone.get());
        // A set that leaves with no act of the history (the set of a new
        // road thrown away half made) takes with it whatever the history
        // recorded of it meanwhile: a step taken while the road was being
        // drawn holds its design.
        if (TUndo* undo = GetUndo()) {
            undo->ForgetObject(gone->MadeDesign());
            undo->ForgetObject(gone.get());
        }
        // Its id goes back to the counter, as when Undo takes a new road
        // away: the file is as before the road was begun.
        if (gone->MadeWithItsRoad)
            CreationUndone(*gone);
    }
    if (plan)
        for (int32_t id : plan->RoadSetIds())
            if (!RoadSetById(id))
                AddRoadSet(id);
}

bool TManager::DeleteRoad(int32_t id, bool askUser)
{
    TRoadSet* set = RoadSetById(id);
    TPlanNetworkModel* plan = FProject ? FProject->Horiz.get() : nullptr;
    TCloneable* road = set && plan ? plan->RoadByRoadSetId(id) : nullptr;
    bool refused = false;
    if (road) {
        TUndo* undo = GetUndo();
        const bool own = undo && !undo->StartedBlock();
        if (own)
            undo->NewBlock(TranslateText("Διαγραφή Δρόμου"));
        refused = plan->DeletingRoad(*road, askUser);
        if (!refused && undo)
            undo->AddAction(atDeleted, road);
        if (own)
            undo->BlockDone();
    }
    FixIntegrity();
    return !refused;
}

std::vector<std::unique_ptr<TProfileModel>> TManager::TakeLse(int32_t id)
{
    std::vector<std::unique_ptr<TProfileModel>> taken;
    if (!RoadSetById(id) || !FProject || !FProject->LseByRoadSetId(id))
        return taken;
    if (FProject->MainForm)
        FProject->MainForm->DelLseFormGrx(id);
    auto& list = FProject->LseList;
    for (auto it = list.begin(); it != list.end();) {
        if ((*it)->RoadSetId() == id) {
            taken.push_back(std::move(*it));
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

std::vector<std::unique_ptr<TSectionSetModel>> TManager::TakeSec(int32_t id,
                                                                std::vector<TRoadSetModelsRemoval::TLeftInSet>* Left)
{
    std::vector<std::unique_ptr<TSectionSetModel>> taken;
    if (!RoadSetById(id) || !FProject || !FProject->SecByRoadSetId(id, false))
        return taken;
    if (FProject->MainForm)
        FProject->MainForm->DelDiaFormGrx(id, false);
    auto& list = FProject->SecList;
    for (auto it = list.begin(); it != list.end();) {
        if ((*it)->RoadSetId() == id && !(*it)->Composite()) {
            taken.push_back(std::move(*it));
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& sec : list)
        if (std::unique_ptr<TCloneable> left = sec->Comp_RoadLeaves(id); left && Left)
            Left->push_back({sec->RoadSetId(), sec->Composite(), std::move(left)});
    return taken;
}

std::vector<TRoadSetModelsRemoval::TLeftInSet> TManager::DeleteSecToReplace(int32_t id)
{
    std::vector<TRoadSetModelsRemoval::TLeftInSet> left;
    TakeSec(id, &left);
    return left;
}

void TManager::GiveBackToOthers(std::vector<TRoadSetModelsRemoval::TLeftInSet>& Left)
{
    for (auto it = Left.rbegin(); FProject && it != Left.rend(); ++it)
        if (TSectionSetModel* sec = FProject->SecByRoadSetId(it->RoadSetId, it->Composite))
            sec->Comp_RoadReturns(*it->Left);
    Left.clear();
}

void TManager::DeleteLse(int32_t id) { TakeLse(id); }

void TManager::DeleteSec(int32_t id) { TakeSec(id); }

void TManager::DeleteLseAndSec(int32_t id)
{
    TUndo* undo = FProject ? FProject->GetUndo() : nullptr;
    if (!undo || !undo->StartedBlock()) {
        DeleteLse(id);
        DeleteSec(id);
        return;
    }
    RecordModelsRemoval(*undo, id, true, true, false);
}

TRoadSetModelsRemoval* TManager::RecordModelsRemoval(TUndo& Undo, int32_t id, bool Profiles, bool Sections,
                                                     bool Composite)
{
    if (!FProject || !RoadSetById(id) ||
        ((!Profiles || !FProject->LseByRoadSetId(id)) && (!Sections || !FProject->SecByRoadSetId(id, false)) &&
         (!Composite || !FProject->SecByRoadSetId(id, true))))
        return nullptr;
    // Held here until the history takes it over through ExtractItem, which
    // fills it with the models.
    FUndoneRemovals.push_back(std::make_unique<TRoadSetModelsRemoval>(this, id));
    TRoadSetModelsRemoval* removal = FUndoneRemovals.back().get();
    removal->TakesProfiles = Profiles;
    removal->TakesSections = Sections;
    removal->TakesComposite = Composite;
    Undo.AddAction(atDeleted, removal);
    return removal;
}

void TManager::DeleteModelsStep(int32_t id, bool Profiles, bool Sections, bool Composite, const std::string& Caption)
{
    TUndo* undo = FProject ? FProject->GetUndo() : nullptr;
    if (!undo) {
        if (Composite)
            DeleteCompSec(id);
        if (Profiles)
            DeleteLse(id);
        if (Sections)
            DeleteSec(id);
        FixIntegrity();
        return;
    }
    if (!RoadSetById(id) || ((!Profiles || !FProject->LseByRoadSetId(id)) &&
                             (!Sections || !FProject->SecByRoadSetId(id, false)) &&
                             (!Composite || !FProject->SecByRoadSetId(id, true))))
        return;
    const bool own = !undo->StartedBlock();
    if (own)
        undo->NewBlock(Caption);
    RecordModelsRemoval(*undo, id, Profiles, Sections, Composite);
    // A set left with nothing goes in the same step, to come back with it.
    if (TRoadSet* set = RoadSetById(id); set && !OutlivesAnOpen(*set))
        undo->AddAction(atDeleted, set);
    if (own)
        undo->BlockDone();
    FixIntegrity();
}

void TManager::DeleteLseStep(int32_t id)
{
    DeleteModelsStep(id, true, false, false, TranslateText("Διαγραφή Μηκοτομής"));
}

void TManager::DeleteSecStep(int32_t id) { DeleteModelsStep(id, false, true, false, TranslateText("Διαγραφή Διατομών")); }

void TManager::DeleteCompSecStep(int32_t id)
{
    DeleteModelsStep(id, false, false, true, TranslateText("Διαγραφή Σύνθετων Διατομών"));
}

void TManager::RenameRoadSet(TRoadSet& set, const std::string& name)
{
    if (set.Name == name)
        return;
    set.Name = name;
    if (!FProject)
        return;
    FProject->MarkChanged();
    if (FProject->MainForm)
        FProject->MainForm->UpdateRoads();
    if (FProject->OnT3dObjectsChanged)
        FProject->OnT3dObjectsChanged();
    FProject->Change();
}

void TManager::RecordLseAndSecCreated(int32_t id)
{
    TUndo* undo = FProject ? FProject->GetUndo() : nullptr;
    if (!undo || !undo->StartedBlock() || !RoadSetById(id) ||
        (!FProject->LseByRoadSetId(id) && !FProject->SecByRoadSetId(id, false)))
        return;
    // Kept here while the models are in the project; the history's undo
    // takes it (ExtractItem), filled with the models.
    FUndoneRemovals.push_back(std::make_unique<TRoadSetModelsRemoval>(this, id));
    undo->AddAction(atCreated, FUndoneRemovals.back().get());
}

void TManager::RecordLseCreated(int32_t id)
{
    TUndo* undo = FProject ? FProject->GetUndo() : nullptr;
    if (!undo || !undo->StartedBlock() || !RoadSetById(id) || !FProject->LseByRoadSetId(id))
        return;
    FUndoneRemovals.push_back(std::make_unique<TRoadSetModelsRemoval>(this, id));
    FUndoneRemovals.back()->TakesSections = false;
    undo->AddAction(atCreated, FUndoneRemovals.back().get());
}

void TManager::RecordCompSecCreated(int32_t id)
{
    TUndo* undo = FProject ? FProject->GetUndo() : nullptr;
    if (!undo || !undo->StartedBlock() || !RoadSetById(id) || !FProject->SecByRoadSetId(id, true))
        return;
    FUndoneRemovals.push_back(std::make_unique<TRoadSetModelsRemoval>(this, id));
    FUndoneRemovals.back()->TakesProfiles = false;
    FUndoneRemovals.back()->TakesSections = false;
    FUndoneRemovals.back()->TakesComposite = true;
    undo->AddAction(atCreated, FUndoneRemovals.back().get());
}

bool TManager::CopyCompSecForEdit(int32_t id)
{
    TUndo* undo = FProject ? FProject->GetUndo() : nullptr;
    TSectionSetModel* comp = FProject && RoadSetById(id) ? FProject->SecByRoadSetId(id, true) : nullptr;
    const TProjectModelRegistry& registry = ProjectModelRegistry();
    if (!undo || !undo->StartedBlock() || !comp || !registry.SectionSet)
        return false;
    std::unique_ptr<TSectionSetModel> copy = registry.SectionSet(*FProject);
    if (!copy)
        return false;
    // The set as Save writes it, read back into the copy once the set has
    // left: the same blocks, whatever the edit then changes in the copy.
    std::unique_ptr<TKesFile> archive = TKesFile::CreateInMemory();
    comp->Save(*archive);
    TRoadSetModelsRemoval* removal = RecordModelsRemoval(*undo, id, false, false, true);
    if (!removal || !removal->Composite)
        return false;
    copy->SetComposite(true);
    copy->SetRoadSetId(id);
    TSectionSetModel* made = copy.get();
    auto& list = FProject->SecList;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(removal->CompositeAt, list.size())),
                std::move(copy));
    made->Load(*archive);
    archive->Close();
    made->FixCompositeStructure();
    // The other sets' sections as the set's leaving found them, linked to
    // the copy; the removal keeps them for its undo.
    if (removal->CompositeLeft)
        made->Comp_SetReturns(*removal->CompositeLeft);
    if (TRoadSet* set = RoadSetById(id)) {
        UpdateModelFlags(FProject, *set);
        if (FProject->MainForm)
            FProject->MainForm->UpdateRoads();
    }
    return true;
}

void TManager::DeleteCompSec(int32_t id)
{
    TRoadSet* set = RoadSetById(id);
    TSectionSetModel* comp = FProject ? FProject->SecByRoadSetId(id, true) : nullptr;
    if (!set || !comp)
        return;
    if (FProject->MainForm)
        FProject->MainForm->DelDiaFormGrx(id, true);
    comp->Comp_ReleaseSubSections();
    auto& list = FProject->SecList;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& sec) { return sec.get() == comp; }),
               list.end());
}

std::unique_ptr<TSectionSetModel> TManager::TakeCompSec(int32_t id, size_t& At, std::unique_ptr<TCloneable>& Left)
{
    TSectionSetModel* comp = FProject && RoadSetById(id) ? FProject->SecByRoadSetId(id, true) : nullptr;
    if (!comp)
        return nullptr;
    if (FProject->MainForm)
        FProject->MainForm->DelDiaFormGrx(id, true);
    Left = comp->Comp_SetLeaves();
    auto& list = FProject->SecList;
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& sec) { return sec.get() == comp; });
    At = static_cast<size_t>(it - list.begin());
    std::unique_ptr<TSectionSetModel> taken = std::move(*it);
    list.erase(it);
    return taken;
}

void TManager::DeleteRoadSet(int32_t id, bool askUser)
{
    // One step: the road, its profile, sections and composite sections,
    // then the set they leave empty, each recorded, so that Undo gives the
    // set back whole (a set freed here while the history held its design
    // was reached again by Undo).
    TUndo* undo = GetUndo();
    const bool own = undo && !undo->StartedBlock();
    if (own)
        undo->NewBlock(TranslateText("Διαγραφή Δρόμου"));
    if (DeleteRoad(id, askUser)) {
        if (undo && undo->StartedBlock()) {
            RecordModelsRemoval(*undo, id, true, true, true);
        } else {
            DeleteCompSec(id);
            DeleteLseAndSec(id);
        }
        if (TRoadSet* set = undo && undo->StartedBlock() ? RoadSetById(id) : nullptr; set && !OutlivesAnOpen(*set))
            undo->AddAction(atDeleted, set);
    }
    if (own)
        undo->BlockDone();
    FixIntegrity();
}

}  // namespace vialtro
