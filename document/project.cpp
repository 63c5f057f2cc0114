/*
 * Runs the root object of an open document: builds its models from registered factories, ends them
 * in a fixed order, finds or creates its views, and passes news of changes, terrains, roads and
 * scene objects to the views, the 3D scene and the callbacks. A model without a factory stays
 * null, so optional models are tested or cast before use. The project's own lists of views,
 * profiles and section sets are walked without a lock. Two mutexes guard the process-wide lists of
 * existing projects and of projects with attributes, and a thread-local flag turns change news
 * into a list that can be read later.
 */
#include "document/project.h"

#include "core/case_fold.h"
#include "document/attribute_ends.h"
#include "document/color_scale.h"
#include "document/held_project_changes.h"
#include "document/item_changes.h"
#include "document/manager.h"
#include "document/prefs.h"
#include "document/project_window.h"
#include "document/undo.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace vialtro {

bool SafeOpenMode = false;

// Built at the first call, so code that registers during static initialisation finds it ready.
// Model factories must be registered before a TProject is made, since its constructor reads them
// once; the view factories are looked up at each creation, so a later registration still counts.
TProjectModelRegistry& ProjectModelRegistry()
{
    static TProjectModelRegistry registry;
    return registry;
}

bool TProjectFileSectionSet::Has(TProjectFileSections s) const
{
    switch (s) {
    case TProjectFileSections::fsDrawing: return Drawing;
    case TProjectFileSections::fsRoad: return Road;
    case TProjectFileSections::fs3DEditor: return Editor3D;
    case TProjectFileSections::fs3DRendering: return Rendering3D;
    }
    // Reached only by a value outside the four enumerators.
    return false;
}

namespace {

// An empty std::function throws when called, so an unregistered factory is answered with null and
// the model stays absent.
template <class T>
std::unique_ptr<T> Make(const std::function<std::unique_ptr<T>(TProject&)>& factory, TProject& project)
{
    return factory ? factory(project) : nullptr;
}

// Days since 1899-12-30 as date and time text, "YYYY-MM-DD hh:mm:ss".
std::string DateTimeText(TDateTime value)
{
    // Exactly -1.0 means "never", the default of OpenedOn and SavedOn.
    if (value == -1.0)
        return std::string();
    // Half a day past UnixEpochDateTime gives 0.5 * 86400 = 43200 seconds, so "1970-01-01
    // 12:00:00". Rounding matters because a fraction of a day is seldom exact in binary:
    // 43199.9999 cut to an integer would show 11:59:59. gmtime_r applies no time zone, so the
    // stored value is shown as it stands.
    const double seconds = std::round((value - UnixEpochDateTime) * 86400.0);
    const time_t t = static_cast<time_t>(seconds);
    struct tm parts {};
    gmtime_r(&t, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &parts);
    return buffer;
}

}  // namespace

namespace {
// The projects that hold attributes, for the end of an object of any of
// them (objects end on calculation threads too).
std::mutex& AttributedMutex()
{
    // Allocated and left in place, so that an object ending during static destruction at program
    // exit can still lock it. The list below is kept the same way.
    static auto* m = new std::mutex;
    return *m;
}
// Holds a project from its first attribute until its last one is erased or the project ends. Read
// and change it only under AttributedMutex.
std::vector<TProject*>& AttributedList()
{
    static auto* list = new std::vector<TProject*>;
    return *list;
}
// Under the mutex.
void LeaveAttributedList(TProject* Project)
{
    auto& list = AttributedList();
    if (const auto it = std::find(list.begin(), list.end(), Project); it != list.end()) {
        list.erase(it);
        // The count moves only when an entry was really removed, so it stays equal to the list's
        // length; calling this for a project that is not listed changes nothing.
        attribute_ends::AttributedProjects.fetch_sub(1, std::memory_order_relaxed);
    }
}
}  // namespace

namespace attribute_ends {
std::atomic<int> AttributedProjects{0};

// Drops the attributes of an object that is ending, in whichever projects hold some. Gone serves
// as a map key alone and is not dereferenced, so it may be partly destroyed already. Attribute
// values are text or numbers, so erasing them ends no other TCloneable and cannot come back here
// for the mutex, which is not recursive.
void ObjectEnds(const TCloneable* Gone)
{
    const std::lock_guard lock(AttributedMutex());
    // Walks a copy, because LeaveAttributedList erases from the list itself and would invalidate
    // the loop's iterators.
    for (TProject* project : std::vector<TProject*>(AttributedList())) {
        project->ItemAttributes.erase(Gone);
        if (project->ItemAttributes.empty())
            LeaveAttributedList(project);
    }
}
}  // namespace attribute_ends

namespace {

// Every project with the thread that made it.
struct TExistingProjects {
    std::mutex Lock;
    std::vector<std::pair<TProject*, std::thread::id>> List;
};

TExistingProjects& ExistingProjects()
{
    static TExistingProjects existing;
    return existing;
}

}  // namespace

// Copies the matching pointers under the lock and gives the lock up on return. The pointers own
// nothing, so the caller must see that no listed project ends while it uses them.
std::vector<TProject*> TProject::ExistingOnThisThread()
{
    TExistingProjects& existing = ExistingProjects();
    const std::lock_guard lock(existing.Lock);
    std::vector<TProject*> list;
    for (const auto& [project, thread] : existing.List)
        if (thread == std::this_thread::get_id())
            list.push_back(project);
    return list;
}

TProject::TProject() : TCloneable(nullptr)
{
    static uint64_t made = 0;
    {
        TExistingProjects& existing = ExistingProjects();
        const std::lock_guard lock(existing.Lock);
        // The counter is a plain static shared by all threads; the lock makes each number unique
        // and keeps the list in the order of the numbers. The first project gets 1.
        FSerial = ++made;
        existing.List.emplace_back(this, std::this_thread::get_id());
    }
    AddKind(ckProject);
    // The factories run while Prefs, Manager and OrizUndo are still null, so a model's constructor
    // must not reach for them through the project.
    CreateModels();
    Prefs = std::make_unique<TPrefs>(this);
    Manager = std::make_unique<TManager>(this);
    ColorScales = DefaultColorScales();
    OrizUndo = std::make_unique<TUndo>(this);
}

void TProject::CreateModels()
{
    const TProjectModelRegistry& registry = ProjectModelRegistry();
    TerrainSet = Make(registry.TerrainSet, *this);
    PlanDrawing = Make(registry.PlanDrawing, *this);
    Horiz = Make(registry.PlanNetwork, *this);
    Vialtro3d = Make(registry.Scene3d, *this);
    KthmErgo = Make(registry.ParcelsWork, *this);
    Printing = Make(registry.PrintPages, *this);
    ImageSet = Make(registry.ImageSet, *this);
    PolygonPatterns = Make(registry.PolygonPatterns, *this);
    DrawingLineTypes = Make(registry.DrawingLineTypes, *this);
}

// Leaves the shared lists first, then ends the parts one by one. Left to the language, members
// would end in reverse order of declaration, and the views would go before the undo history.
TProject::~TProject()
{
    {
        TExistingProjects& existing = ExistingProjects();
        const std::lock_guard lock(existing.Lock);
        std::erase_if(existing.List, [this](const auto& e) { return e.first == this; });
    }
    // The objects ending below take their attributes with them, from a
    // dictionary that ends with the project.
    {
        // Both steps share one lock, so an object ending on another thread finds the project
        // either listed with its attributes or not listed at all. Once this block is done,
        // ObjectEnds no longer touches this project while its models end.
        const std::lock_guard lock(AttributedMutex());
        LeaveAttributedList(this);
        ItemAttributes.clear();
    }
    // The views and the models may point at each other's objects; the
    // history goes first, since its acts hold objects of the models.
    OrizUndo.reset();
    ListOfGrx.clear();
    // The 3D scene shows the set's terrains and its road objects' own
    // terrains belong to the set: it goes before the set.
    Vialtro3d.reset();
    TerrainSet.reset();
    Manager.reset();
    Horiz.reset();
    PlanDrawing.reset();
    KthmErgo.reset();
    LseList.clear();
    SecList.clear();
    ImageSet.reset();
    PolygonPatterns.reset();
    DrawingLineTypes.reset();
    Prefs.reset();
    Printing.reset();
}

namespace {
// Kept per thread: holding changes on one thread leaves the others notifying as usual, so each
// worker thread that decodes objects needs its own THeldProjectChanges.
thread_local bool ChangesHeld = false;
// The projects whose changes this thread held, in the order they came (a
// project once for each run of its changes).
thread_local std::vector<TProject*> HeldChanges;
}  // namespace

// Remembers the flag it found, so holders can be nested: the inner one puts back true and the
// changes stay held until the outermost ends.
THeldProjectChanges::THeldProjectChanges() : FHeld(ChangesHeld) { ChangesHeld = true; }

THeldProjectChanges::~THeldProjectChanges()
{
    ChangesHeld = FHeld;
    // Only the outermost holder empties the list. HeldProjectChangesSince must therefore be called
    // while a holder is still alive, or it finds nothing.
    if (!FHeld)
        HeldChanges.clear();
}

size_t HeldProjectChangesMark() { return HeldChanges.size(); }

// Gives each project once, in the order of its first entry from Mark on: entries A, B, A, B with
// Mark 1 give B, A. A mark beyond the end of the list gives an empty answer.
std::vector<TProject*> HeldProjectChangesSince(size_t Mark)
{
    std::vector<TProject*> changed;
    for (size_t i = std::min(Mark, HeldChanges.size()); i < HeldChanges.size(); ++i)
        if (std::find(changed.begin(), changed.end(), HeldChanges[i]) == changed.end())
            changed.push_back(HeldChanges[i]);
    return changed;
}

namespace {
// Every view draws again, but one that draws nothing of Item.
void TellViews(TProject& Project, const TCloneable* Item)
{
    if (ChangesHeld) {
        // Only a change of the same project as the last entry is folded into it: changes of A, A,
        // B, A are stored as A, B, A. This keeps the list short when thousands of objects of one
        // project report in a row.
        if (HeldChanges.empty() || HeldChanges.back() != &Project)
            HeldChanges.push_back(&Project);
        return;
    }
    for (const auto& view : Project.ListOfGrx) {
        // Without an Item, or for a view that does not implement IItemChangeView, filter is null
        // and the view draws again. OnChange below fires even when every view was filtered out.
        const auto* filter = Item ? dynamic_cast<const IItemChangeView*>(view.get()) : nullptr;
        if (!filter || !filter->DrawsNothingOf(*Item))
            view->ChangeWorld();
    }
    if (Project.OnChange)
        Project.OnChange();
}
}  // namespace

void TProject::Change() { TellViews(*this, nullptr); }

void ChangeProjectItem(TProject& Project, const TCloneable& Item) { TellViews(Project, &Item); }

void TProject::InitializeSec()
{
    for (auto& sec : SecList)
        if (sec->Composite())
            sec->InitializeComposite();
}

std::vector<TUndo*> TProject::Histories() const
{
    std::vector<TUndo*> list;
    if (OrizUndo)
        list.push_back(OrizUndo.get());
    for (const auto& lse : LseList)
        if (TUndo* undo = lse->History())
            list.push_back(undo);
    // A section set appends its own histories to the list, so they too count in HistoriesModified
    // and MarkHistoriesSaved.
    for (const auto& sec : SecList)
        sec->AddHistories(list);
    return list;
}

bool TProject::HistoriesModified() const
{
    for (const TUndo* undo : Histories())
        if (!undo->AtSavedPos())
            return true;
    return false;
}

// Touches the histories alone. ForceSave keeps its value, so Modified can still answer true after
// this.
void TProject::MarkHistoriesSaved()
{
    for (TUndo* undo : Histories())
        undo->MarkSaved();
}

TProfileModel* TProject::LseByRoadSetId(int32_t roadSetId) const
{
    for (const auto& lse : LseList)
        if (lse->RoadSetId() == roadSetId)
            return lse.get();
    return nullptr;
}

TSectionSetModel* TProject::SecByRoadSetId(int32_t roadSetId, bool composite) const
{
    for (const auto& sec : SecList)
        if (sec->RoadSetId() == roadSetId && sec->Composite() == composite)
            return sec.get();
    return nullptr;
}

// Views that are not workspace views are passed over. For the plan (0) and 3D (4) roadSetId is
// ignored, and callers pass -1; an aType outside 0 to 4 matches nothing and gives null.
TProjectView* TProject::FindWorkspaceGrx(int32_t roadSetId, int aType) const
{
    for (const auto& view : ListOfGrx) {
        if (!view->Workspace)
            continue;
        const int32_t type = view->ViewType();
        const bool match = (aType == 0 && type == ViewTypePlan) || (aType == 4 && type == ViewType3d) ||
                           (aType == 1 && type == ViewTypeProfile && view->RoadSetId() == roadSetId) ||
                           (aType == 2 && type == ViewTypeSections && view->RoadSetId() == roadSetId &&
                            !view->Composite()) ||
                           (aType == 3 && type == ViewTypeSections && view->RoadSetId() == roadSetId &&
                            view->Composite());
        if (match)
            return view.get();
    }
    return nullptr;
}

// Gives null when no factory is registered for the type or the factory makes no view; ListOfGrx is
// then unchanged. It does not look for an existing view, so the FindOrCreate methods search first.
TProjectView* TProject::CreateWorkspaceView(int32_t viewType, int32_t roadSetId, bool composite)
{
    const auto& views = ProjectModelRegistry().Views;
    auto it = views.find(viewType);
    if (it == views.end() || !it->second)
        return nullptr;
    std::unique_ptr<TProjectView> view = it->second(*this, roadSetId, composite);
    if (!view)
        return nullptr;
    view->Workspace = true;
    ListOfGrx.push_back(std::move(view));
    // The pointer stays good when the list grows later: the vector moves its unique_ptrs, not the
    // views they own.
    return ListOfGrx.back().get();
}

TProjectView* TProject::FindOrCreateGrxOriz()
{
    if (TProjectView* view = FindWorkspaceGrx(-1, 0))
        return view;
    return CreateWorkspaceView(ViewTypePlan, -1, false);
}

TProjectView* TProject::FindOrCreateGrxLse(int32_t roadSetId)
{
    if (TProjectView* view = FindWorkspaceGrx(roadSetId, 1))
        return view;
    return CreateWorkspaceView(ViewTypeProfile, roadSetId, false);
}

TProjectView* TProject::FindOrCreateGrxSec(int32_t roadSetId, bool composite)
{
    if (TProjectView* view = FindWorkspaceGrx(roadSetId, composite ? 3 : 2))
        return view;
    return CreateWorkspaceView(ViewTypeSections, roadSetId, composite);
}

TProjectView* TProject::FindOrCreateGrx3d()
{
    if (TProjectView* view = FindWorkspaceGrx(-1, 4))
        return view;
    TProjectView* view = CreateWorkspaceView(ViewType3d, -1, false);
    // Called for a newly made view only, once it is marked as a workspace view and stands in
    // ListOfGrx; a view that was found is returned without it.
    if (view)
        view->MadeForWorkspace();
    return view;
}

// Walks the views of one type over repeated calls. With plan, profile, plan in the list and
// startIndex 0, the plan type gives view 0 and startIndex 1, then view 2 and startIndex 3, then
// null with startIndex still 3. Adding or removing views between calls shifts the positions.
TProjectView* TProject::GetGrxByClass(int32_t viewType, size_t& startIndex) const
{
    for (size_t i = startIndex; i < ListOfGrx.size(); ++i) {
        if (ListOfGrx[i]->ViewType() == viewType) {
            startIndex = i + 1;
            return ListOfGrx[i].get();
        }
    }
    return nullptr;
}

TProjectView* TProject::GetGrxByClass(int32_t viewType) const
{
    size_t start = 0;
    return GetGrxByClass(viewType, start);
}

void TProject::AllGrxClearZSearchSeed()
{
    for (auto& view : ListOfGrx)
        view->ClearZSearchSeed();
}

void TProject::AllGrxClearSelected()
{
    for (auto& view : ListOfGrx)
        view->ClearSelected();
}

void TProject::AllGrxItemsLeaving()
{
    for (auto& view : ListOfGrx)
        view->ItemsLeaving();
}

void TProject::InitializeGrxObjects(bool newProject)
{
    TProjectView* const old = GrxInProject;
    for (auto& view : ListOfGrx) {
        // GrxInProject stands on the view being computed, so code that asks the project for its
        // current view, such as GetSecInProject, gets this one. The former value is put back after
        // the loop.
        GrxInProject = view.get();
        view->ReCalcLimits(view->ViewType() == ViewTypePlan);
        if (newProject)
            view->ZoomExtents();
    }
    GrxInProject = old;
}

TSectionSetModel* TProject::GetSecInProject() const
{
    return GrxInProject && GrxInProject->ViewType() == ViewTypeSections ? GrxInProject->SecDuVRoot() : nullptr;
}

namespace {

bool SameStation(double a, double b)
{
    // The tolerance grows with the larger station: near 5000 it is 5e-9. The floor of 1e-12 serves
    // stations below 1, where the relative part would shrink towards zero.
    const double tolerance = std::max(1e-12, 1e-12 * std::max(std::fabs(a), std::fabs(b)));
    return std::fabs(a - b) <= tolerance;
}

}  // namespace

// Works in two steps: a search through the whole target list for the same station or name, then a
// comparison with the entry at the same index. targetIndex changes only when the search succeeds.
int TProject::XSectionExist(int32_t roadSetId, int32_t xSectionIndex, int fromWhat, int toWhat,
                            int32_t& targetIndex) const
{
    targetIndex = xSectionIndex;
    const TRoadSet* set = Manager->RoadSetById(roadSetId);
    if (!set || !Horiz || !Horiz->RoadByRoadSetId(roadSetId))
        return -1;
    // A list of the road set; nothing when its model does not exist.
    auto list = [&](int what) -> std::optional<std::vector<TSectionStation>> {
        switch (what) {
        case 0: return Horiz->RoadSectionStations(roadSetId);
        case 1:
            if (const TProfileModel* lse = LseByRoadSetId(roadSetId))
                return lse->SectionStations();
            break;
        case 2:
        case 3:
            if (const TSectionSetModel* sec = SecByRoadSetId(roadSetId, what == 3))
                return sec->SectionStations();
            break;
        default: break;
        }
        // A missing model is kept apart from a model with an empty list: as the target, the first
        // answers -1 and the second -2.
        return std::nullopt;
    };
    const double start = set->Options.StartKilometer;
    auto valid = [](const std::vector<TSectionStation>& l, int32_t i) {
        return i >= 0 && static_cast<size_t>(i) < l.size();
    };

    const std::optional<std::vector<TSectionStation>> target = list(toWhat);
    if (!target)
        return -1;
    std::string name;
    double station = 0;
    if (const auto source = list(fromWhat); source && valid(*source, xSectionIndex)) {
        name = (*source)[static_cast<size_t>(xSectionIndex)].Name;
        station = (*source)[static_cast<size_t>(xSectionIndex)].Station + start;
    }
    if (toWhat != 3) {
        for (size_t i = 0; i < target->size(); ++i) {
            // The first entry that meets either test wins, so a name match at index 2 is taken
            // before a station match at index 5. Both tests are exact here: with a start of 1000,
            // 250 in both lists gives 1250 == 1250, while 250.001 matches only by name, and the
            // name's letter case counts.
            if ((*target)[i].Station + start == station || (*target)[i].Name == name) {
                targetIndex = static_cast<int32_t>(i);
                return 0;
            }
        }
    }
    if (!valid(*target, xSectionIndex))
        return -2;
    const TSectionStation& at = (*target)[static_cast<size_t>(xSectionIndex)];
    // This comparison is looser than the search: letter case is ignored and stations need only
    // agree within SameStation. For the composite list it is the only test made.
    return SameTextIgnoringCase(at.Name, name) && SameStation(at.Station + start, station) ? 0 : 1;
}

// What left earlier goes to the scene before the window refreshes its roads, so the refresh sees
// the scene restored. Without a 3D scene, leftWith ends with this call.
void TProject::RegisterRoadSet(TRoadSet* roadSet, std::unique_ptr<TCloneable> leftWith)
{
    if (auto* scene = dynamic_cast<TScene3dModel*>(Vialtro3d.get()); scene && roadSet && leftWith)
        scene->RoadSetRegistered(roadSet->Id, std::move(leftWith));
    if (MainForm)
        MainForm->UpdateRoads();
}

// The scene gives up its objects before the window refreshes. The caller owns the result and can
// pass it to RegisterRoadSet later to bring them back; dropping it destroys them.
std::unique_ptr<TCloneable> TProject::UnregisterRoadSet(TRoadSet* roadSet)
{
    std::unique_ptr<TCloneable> left;
    if (auto* scene = dynamic_cast<TScene3dModel*>(Vialtro3d.get()); scene && roadSet)
        left = scene->RoadSetUnregistered(roadSet->Id);
    if (MainForm)
        MainForm->UpdateRoads();
    return left;
}

namespace {

// What the views and the 3D scene dropped when a terrain left: each view's
// part under its serial, the scene's part.
class TTerrainLeft final : public TCloneable {
public:
    std::vector<std::pair<uint64_t, std::unique_ptr<TCloneable>>> Views;
    std::unique_ptr<TCloneable> Scene;
};

}  // namespace

void TProject::RegisterTerrain(TCloneable& terrain, std::unique_ptr<TCloneable> leftWith)
{
    // Null when nothing was kept or when the object is of another type; the views and the scene
    // are then told of the terrain without a kept part.
    auto* left = dynamic_cast<TTerrainLeft*>(leftWith.get());
    for (auto& view : ListOfGrx) {
        std::unique_ptr<TCloneable> part;
        // Parts are matched by the view's Serial, not by its position, since views may have come
        // or gone since the terrain left. A view made in the meantime gets null, and the part of a
        // view that is gone ends with leftWith.
        if (left)
            for (auto& [serial, kept] : left->Views)
                if (serial == view->Serial)
                    part = std::move(kept);
        view->RegisterTerrain(terrain, std::move(part));
    }
    if (auto* scene = dynamic_cast<TScene3dModel*>(Vialtro3d.get()))
        scene->TerrainRegistered(terrain, left ? std::move(left->Scene) : nullptr);
    if (OnTerrainsChanged)
        OnTerrainsChanged();
}

// Gathers the parts from the views and the scene into one object that RegisterTerrain can take
// apart again. A view that dropped nothing adds no entry, and the object is returned even when it
// holds no part at all.
std::unique_ptr<TCloneable> TProject::UnregisterTerrain(TCloneable& terrain)
{
    auto left = std::make_unique<TTerrainLeft>();
    for (auto& view : ListOfGrx)
        if (std::unique_ptr<TCloneable> part = view->UnregisterTerrain(terrain))
            left->Views.emplace_back(view->Serial, std::move(part));
    if (auto* scene = dynamic_cast<TScene3dModel*>(Vialtro3d.get()))
        left->Scene = scene->TerrainUnregistered(terrain);
    if (OnTerrainsChanged)
        OnTerrainsChanged();
    // The properties read their views' selection again, which holds
    // nothing of the terrain now.
    if (MainForm)
        MainForm->PlanItemsLeft();
    return left;
}

void TProject::HistoryStepped()
{
    if (auto* scene = dynamic_cast<TScene3dModel*>(Vialtro3d.get()))
        scene->HistoryStepped();
    if (OnHistoryStepped)
        OnHistoryStepped();
}

void TProject::RegisterT3dObject(TT3dObject& object)
{
    for (auto& view : ListOfGrx)
        view->RegisterT3dObject(object);
    // Fires after every view has been told, so a listener that reads the views finds them up to
    // date. The terrain methods keep the same order.
    if (OnT3dObjectsChanged)
        OnT3dObjectsChanged();
}

void TProject::UnregisterT3dObject(TT3dObject& object)
{
    for (auto& view : ListOfGrx)
        view->UnregisterT3dObject(object);
    if (OnT3dObjectsChanged)
        OnT3dObjectsChanged();
}

void TProject::RegisterRoad(int32_t index)
{
    for (auto& view : ListOfGrx)
        view->RegisterRoad(index);
}

void TProject::UnregisterRoad(int32_t index)
{
    for (auto& view : ListOfGrx)
        view->UnregisterRoad(index);
}

void TProject::RegisterTerrainLayer(TTerrainLayer& layer)
{
    for (auto& view : ListOfGrx)
        view->RegisterTerrainLayer(layer);
    if (OnTerrainsChanged)
        OnTerrainsChanged();
}

void TProject::UnregisterTerrainLayer(TTerrainLayer& layer)
{
    for (auto& view : ListOfGrx)
        view->UnregisterTerrainLayer(layer);
    if (OnTerrainsChanged)
        OnTerrainsChanged();
}

void TProject::RegisterTerrainVolumeChunk(TTerrainVolumeChunk& chunk, TTerrainVolumeClass& volumeClass)
{
    for (auto& view : ListOfGrx)
        view->RegisterTerrainVolumeChunk(chunk, volumeClass);
}

void TProject::UnregisterTerrainVolumeChunk(TTerrainVolumeChunk& chunk, TTerrainVolumeClass& volumeClass)
{
    for (auto& view : ListOfGrx)
        view->UnregisterTerrainVolumeChunk(chunk, volumeClass);
}

// Either model may be absent, in which case it is skipped.
void TProject::PrintScaleChanged()
{
    if (PlanDrawing)
        PlanDrawing->PrintScaleChanged();
    if (Printing)
        Printing->PrintScaleChanged();
}


// Attributes add up: a second one of the same name for the same item is appended, not replaced.
// The item is held by its bare address as the key, which is why ObjectEnds must erase the entry
// before that address can be used by another object.
void TProject::AddAttribute(const TCloneable* item, TAttribute attr)
{
    const std::lock_guard lock(AttributedMutex());
    // Tested before the insertion below, since only the step from no attributes to the first one
    // enters the project in the list and raises the count. Testing afterwards would find the map
    // filled and never enter it, and ObjectEnds would then pass the project over.
    if (ItemAttributes.empty()) {
        AttributedList().push_back(this);
        attribute_ends::AttributedProjects.fetch_add(1, std::memory_order_relaxed);
    }
    ItemAttributes[item].push_back(std::move(attr));
}

void TProject::AddStringAttribute(const TCloneable* item, const std::string& name, const std::string& value)
{
    AddAttribute(item, {name, value});
}

// The argument's type picks the kind of value stored: 5 given here is kept as a uint32_t, while 5
// given to AddRealAttribute is kept as a double. A reader of the variant must ask for the same
// type.
void TProject::AddIntegerAttribute(const TCloneable* item, const std::string& name, uint32_t value)
{
    AddAttribute(item, {name, value});
}

void TProject::AddRealAttribute(const TCloneable* item, const std::string& name, double value)
{
    AddAttribute(item, {name, value});
}

// Appends without looking for an equal entry, so the same colour added twice gets two indices. The
// first entry has index 0. AddCustomLineWidth works the same way.
int TProject::AddCustomColor(uint32_t rgb, const std::string& name)
{
    CustomColors.push_back({name, rgb});
    return static_cast<int>(CustomColors.size()) - 1;
}

int TProject::AddCustomLineWidth(double lineWidth)
{
    CustomLineWidths.push_back(lineWidth);
    return static_cast<int>(CustomLineWidths.size()) - 1;
}

std::string TProject::GetOpenedOn() const { return DateTimeText(OpenedOn); }

std::string TProject::GetSavedOn() const { return DateTimeText(SavedOn); }

}  // namespace vialtro
