#include "view3d/scene/project/project_scene.h"

#include "core/error.h"
#include "core/translate.h"
#include "diagrams/model/road_diagrams.h"
#include "document/manager.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "road/horiz.h"
#include "terrain/clipping/terrain_clip.h"
#include "terrain/terrain.h"
#include "view3d/scene/project/road_section_hints.h"
#include "terrain/terrain_set.h"
#include "view3d/road/road_model_clip.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/grx3d_road_passes.h"
#include "view3d/scene/project/project_road_model.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vialtro {

TTerrainSet& TProjectVialtro3dHost::TerrainSet()
{
    auto* set = dynamic_cast<TTerrainSet*>(Project.TerrainSet.get());
    if (!set)
        throw EVialtroError("The project has no terrain set");
    return *set;
}

TTerrain* TProjectVialtro3dHost::CurrentTerrain()
{
    auto* set = dynamic_cast<TTerrainSet*>(Project.TerrainSet.get());
    return set ? set->CurrentTerrain : nullptr;
}

std::string TProjectVialtro3dHost::RoadSetName(int32_t RoadSetId)
{
    const TRoadSet* set = Project.Manager ? Project.Manager->RoadSetById(RoadSetId) : nullptr;
    return set ? set->Name : std::string();
}

bool TProjectVialtro3dHost::IsRoadReadyFor3D(int32_t RoadSetId, std::string& Message)
{
    const auto* plan = dynamic_cast<const THoriz*>(Project.Horiz.get());
    const TRoad* road = plan ? plan->RoadByRoadSetID(RoadSetId) : nullptr;
    if (!road) {
        Message = TranslateTextFmt("Δεν βρέθηκε ο δρόμος %s στην Οριζοντιογραφία", {RoadSetName(RoadSetId)});
        return false;
    }
    return vialtro::IsRoadReadyFor3D(*road, Message);
}

std::unique_ptr<TT3dRoadModel> TProjectVialtro3dHost::NewCSectionList(int32_t RoadSetId, const TT3dObject& Object)
{
    return std::make_unique<TProjectRoadModel>(Project, RoadSetId, Object);
}

std::unique_ptr<TTerrain> TProjectVialtro3dHost::ClipAgainstRoad(TTerrain& Terrain, TT3dRoadModel& Road,
                                                                  const TProgressCallback& Progress)
{
    auto* model = dynamic_cast<TProjectRoadModel*>(&Road);
    if (!model)
        throw EVialtroError("The road model is not a project road set's");
    TRoadModelClipOutline outline(model->Model());
    return vialtro::ClipAgainstRoad(Terrain, outline, false, Progress);
}

void TProjectVialtro3dHost::RegisterT3dObject(TT3dObject& Object) { Project.RegisterT3dObject(Object); }

void TProjectVialtro3dHost::UnregisterT3dObject(TT3dObject& Object) { Project.UnregisterT3dObject(Object); }

bool TProjectVialtro3dHost::SafeMode() const { return SafeOpenMode; }

// ------------------------------------------------------------ the scene list

TProjectVialtro3d::TProjectVialtro3d(TProject& Project)
    : scene_detail::TProjectHostHolder(Project), TVialtro3d(ProjectHost)
{
}

namespace {

// The scene's objects that left with a terrain or a road set, each with
// the place it had, in the order they were taken (last place first), and
// the object last updated then.
class TT3dObjectsLeft final : public TCloneable {
public:
    std::vector<std::pair<int32_t, std::unique_ptr<TT3dObject>>> Objects;
    int32_t LastUpdated = -1;
    // The road objects that were named after a terrain that left: each
    // object's id and the name it had.
    std::vector<std::pair<int32_t, std::string>> Renamed;
};

std::unique_ptr<TCloneable> Taken(TVialtro3d& Scene, const std::vector<int32_t>& Indices, int32_t LastUpdated)
{
    auto left = std::make_unique<TT3dObjectsLeft>();
    left->LastUpdated = LastUpdated;
    // From the last place down, so that each place is the one it had
    // with those before it still there.
    int32_t before = -1;
    for (auto i = Indices.rbegin(); i != Indices.rend(); ++i) {
        if (*i == Scene.LastUpdated)
            before = Scene.GetT3dObject(*i)->LastUpdatedBefore;
        if (std::unique_ptr<TT3dObject> o = Scene.TakeT3dObject(Scene.GetT3dObject(*i)))
            left->Objects.emplace_back(*i, std::move(o));
    }
    // An object made current by its coming (a new terrain's) leaves the
    // scene's last update where it was before it came.
    if (Scene.LastUpdated < 0 && before >= 0 && before < Scene.Count())
        Scene.LastUpdated = before;
    return left;
}

// False when LeftWith is not what the scene handed out.
bool GivenBack(TVialtro3d& Scene, TCloneable* LeftWith)
{
    auto* left = dynamic_cast<TT3dObjectsLeft*>(LeftWith);
    if (!left)
        return false;
    // The names first: the objects' coming tells the views.
    for (auto& [id, name] : left->Renamed)
        for (const auto& o : Scene.T3dObjects)
            if (o->Id == id)
                o->Name = name;
    left->Renamed.clear();
    for (auto o = left->Objects.rbegin(); o != left->Objects.rend(); ++o)
        Scene.InsertT3dObjectAt(o->first, std::move(o->second));
    left->Objects.clear();
    if (left->LastUpdated < Scene.Count())
        Scene.LastUpdated = left->LastUpdated;
    return true;
}

}  // namespace

void TProjectVialtro3d::TerrainRegistered(TCloneable& Terrain, std::unique_ptr<TCloneable> LeftWith)
{
    auto* t = dynamic_cast<TTerrain*>(&Terrain);
    if (!t)
        return;
    // Names given back without an object coming back tell the views
    // themselves.
    const auto* left = dynamic_cast<const TT3dObjectsLeft*>(LeftWith.get());
    const bool renamed = left && !left->Renamed.empty() && left->Objects.empty();
    if (!GivenBack(*this, LeftWith.get())) {
        AddTerrain(*t);
        return;
    }
    // The road objects' names given back with their terrain.
    if (renamed && ProjectHost.Project.OnT3dObjectsChanged)
        ProjectHost.Project.OnT3dObjectsChanged();
}

std::unique_ptr<TCloneable> TProjectVialtro3d::TerrainUnregistered(TCloneable& Terrain)
{
    const auto* t = dynamic_cast<const TTerrain*>(&Terrain);
    if (!t)
        return nullptr;
    // Only the object that shows this very terrain: a road object's own
    // copy keeps the id of the terrain it came from.
    std::vector<int32_t> gone;
    for (size_t i = 0; i < T3dObjects.size(); ++i)
        if (!T3dObjects[i]->OwnsTerrain() && T3dObjects[i]->Terrain == t) {
            gone.push_back(int32_t(i));
            break;
        }
    // The road objects built on it keep their own copy of its ground, and
    // their roads' names: the terrain's part of their names goes with it
    // (the views named a terrain the project no longer has).
    std::vector<std::pair<int32_t, std::string>> renamed;
    const std::string end = ", " + t->Name;
    for (const auto& o : T3dObjects)
        if (o->CSectionListSet && o->TerrainId == t->Id && o->Name.size() > end.size() &&
            o->Name.compare(o->Name.size() - end.size(), end.size(), end) == 0) {
            renamed.emplace_back(o->Id, o->Name);
            o->Name.resize(o->Name.size() - end.size());
        }
    std::unique_ptr<TCloneable> left = Taken(*this, gone, LastUpdated);
    if (!renamed.empty()) {
        static_cast<TT3dObjectsLeft&>(*left).Renamed = std::move(renamed);
        // An object that went told the views already, the names changed.
        if (gone.empty() && ProjectHost.Project.OnT3dObjectsChanged)
            ProjectHost.Project.OnT3dObjectsChanged();
    }
    return left;
}

std::unique_ptr<TCloneable> TProjectVialtro3d::RoadSetUnregistered(int32_t RoadSetId)
{
    const TRoadSetIds alone{RoadSetId};
    std::vector<int32_t> gone;
    for (int32_t i = 0; i < Count(); ++i) {
        TT3dObject* o = T3dObjects[size_t(i)].get();
        if (o->CSectionListSet && o->CSectionListSet->ConsistsOfRoads(alone))
            gone.push_back(i);
    }
    return Taken(*this, gone, LastUpdated);
}

void TProjectVialtro3d::RoadSetRegistered(int32_t, std::unique_ptr<TCloneable> LeftWith)
{
    GivenBack(*this, LeftWith.get());
}

void RegisterProjectScene3d()
{
    ProjectModelRegistry().Scene3d = [](TProject& Project) -> std::unique_ptr<TProjectModel> {
        return std::make_unique<TProjectVialtro3d>(Project);
    };
    // The scene's objects and the road models beside them.
    ProjectModelRegistry().BlockParts.push_back([](const TProject&, const std::string& name) {
        return name.starts_with("Vialtro3d") ? TranslateText("Το τρισδιάστατο μοντέλο") : std::string();
    });
    // The terrain settings all 3D views share, which each view writes with
    // its own.
    std::vector<std::string>& shared = ProjectModelRegistry().SharedViewBlocks;
    if (std::find(shared.begin(), shared.end(), T3dTerrainSettingsBlockName) == shared.end())
        shared.push_back(T3dTerrainSettingsBlockName);
    // The project's 3D view: settings for every scene object and plan road,
    // the road models drawn by their passes, the first object current.
    ProjectModelRegistry().Views[ViewType3d] = [](TProject& Project, int32_t, bool) -> std::unique_ptr<TProjectView> {
        auto* scene = dynamic_cast<TVialtro3d*>(Project.Vialtro3d.get());
        if (!scene)
            return nullptr;
        const auto* plan = dynamic_cast<const THoriz*>(Project.Horiz.get());
        auto view = std::make_unique<TGrx3d>(&Project, *scene, plan ? plan->Count() : 0);
        view->RoadPasses = &ProjectRoadPasses();
        // The plan drawing's lines, which the view lists, draws, picks and
        // selects in a box.
        view->DrawingItems = [&Project](std::vector<TGrxItem*>& List) {
            const auto* drawing = dynamic_cast<const TDrawing*>(Project.PlanDrawing.get());
            if (!drawing)
                return;
            for (const auto& layer : drawing->LayerList)
                for (const auto& item : layer->List)
                    if (auto* line = dynamic_cast<TDrawingLine*>(item.get()))
                        List.push_back(line);
        };
        // The plan's roads and junctions draw in the view only through the
        // scene objects their updates build, which tell the view of their
        // own change: a plan edit, its previews among them, leaves the
        // picture as it is.
        view->UnseenItem = [&Project](const TCloneable& Item) {
            const TCloneable* plan = dynamic_cast<const THoriz*>(Project.Horiz.get());
            for (const TCloneable* o = &Item; o; o = o->Owner)
                if (o == plan)
                    return true;
            return false;
        };
        InstallRoadSectionHints(*view);
        if (scene->Count() > 0)
            view->SetCurrentT3dObjectIndex(0);
        return view;
    };
}

}  // namespace vialtro
