#pragma once
// The models a project owns that later subsystems define (the plan drawing,
// the terrain set, the plan network, the print pages, the 3D scene, profiles,
// cross-section sets, diagrams, views ...), as the project sees them, and the
// registry through which those subsystems make them.
//
// The project root lives below every domain library, so it knows these
// models only by the small interfaces here. At start-up each subsystem
// registers its factory (for instance the terrain library sets
// ProjectModelRegistry().TerrainSet); every project created afterwards asks
// the registry for its models. A model whose subsystem has registered nothing
// is absent: the project holds no object for it, reads none of its blocks and
// writes none.
#include "document/cloneable.h"
#include "document/rgb_image.h"

#include "core/real_point.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vialtro {

class TKesFile;
class TProject;
class TT3dObject;
class TRecordStream;
class TTerrainLayer;
struct TTerrainVolumeChunk;
class TTerrainVolumeClass;

// One cross-section station of a list: its name and its station in metres
// along the road, without the road set's start kilometre.
struct TSectionStation {
    std::string Name;
    double Station = 0;
};

// A model that reads and writes its own blocks of the project file. A model
// reading a block that is missing keeps its defaults; one that finds a block
// it cannot use marks the container Corrupt and keeps what it could read.
//
// This is an interface beside the model's place in the object model: a
// model class derives from TCloneable (or TUndoClient, when it is a
// container the undo history takes objects from) and from the interface of
// its kind here.
class TProjectModel {
public:
    virtual ~TProjectModel() = default;
    virtual void Load(TKesFile& archive) = 0;
    virtual void Save(TKesFile& archive) = 0;
    // Repairs the model's links after a load.
    virtual void FixIntegrity() {}
    // The last step of a load, after every model has been read and repaired.
    virtual void EndLoad() {}
    // The print scale of the preferences changed: items whose size depends on
    // it (texts of the plan drawing, print pages) recompute their limits.
    virtual void PrintScaleChanged() {}
};

// The plan drawing. Besides its own block it keeps the symbol components,
// which symbol templates carry from one project to another; a component
// writes and reads itself as records of a record stream.
class TPlanDrawingModel : public TProjectModel {
public:
    virtual int32_t SymbolComponentCount() const = 0;
    virtual void SaveSymbolComponent(int32_t index, TRecordStream& stream) = 0;
    // Appends a new symbol component that reads itself from the stream;
    // false, with nothing appended, when the stream holds no whole one.
    virtual bool LoadNewSymbolComponent(TRecordStream& stream) = 0;
};

// The plan network: the roads of the plan, found by their road-set ids.
class TPlanNetworkModel : public TProjectModel {
public:
    virtual TCloneable* RoadByRoadSetId(int32_t roadSetId) const = 0;
    // The road-set ids of the plan's roads, in plan order.
    virtual std::vector<int32_t> RoadSetIds() const = 0;
    // The build record of a road, nothing when there is no such road.
    virtual std::optional<TBuildInfo> RoadBuildInfo(int32_t roadSetId) const = 0;
    // Prepares the deletion of a road (its intersections, asking the user
    // when told to); true stops the deletion.
    virtual bool DeletingRoad(TCloneable& road, bool askUser) = 0;
    // The section stations of a road (KiloPos), in order; nothing when the
    // plan has no such road.
    virtual std::optional<std::vector<TSectionStation>> RoadSectionStations(int32_t roadSetId) const = 0;
    // A copy of a road of another plan appended as a new road with a new
    // road set (recorded in the open undo block): the copy keeps no link to
    // the junctions that made its widenings and carries the new road set's
    // id. Nothing when this plan takes no roads in.
    virtual TCloneable* AddCopyOfRoad(const TCloneable& road) { return nullptr; }
};

// The print pages, which also keep the page type stored with the
// preferences.
class TPrintPagesModel : public TProjectModel {
public:
    virtual int32_t PageType() const = 0;
    virtual void SetPageType(int32_t pageType) = 0;
};

// What profiles and cross-section sets have in common for the project: the
// road set they belong to and their build record.
class TRoadSetModel : public TProjectModel {
public:
    virtual int32_t RoadSetId() const = 0;
    virtual void SetRoadSetId(int32_t roadSetId) = 0;
    virtual TBuildInfo BuildInfo() const = 0;
    // The model's cross sections in order: a profile's sections at their
    // stations, a section set's stations.
    virtual std::vector<TSectionStation> SectionStations() const = 0;
};

// A road set's longitudinal profile.
class TProfileModel : public TRoadSetModel {
public:
    // The profile's own undo history, beside the project's; none when the
    // profile keeps none.
    virtual TUndo* History() { return nullptr; }
};

// A road set's ordinary or composite cross-section set.
class TSectionSetModel : public TRoadSetModel {
public:
    virtual bool Composite() const = 0;
    virtual void SetComposite(bool composite) = 0;
    // A composite set read from the file fixes its structure.
    virtual void FixCompositeStructure() = 0;
    // Composite links between sets: repaired after a set went away, and the
    // guide curves of a removed road dropped.
    virtual void Comp_FixLinksIntegrity() = 0;
    virtual void Comp_DeleteGuides(int32_t roadSetId) = 0;
    // Another road set's ordinary sections leave the project: both of the
    // above for that road, and what they changed in this set handed back
    // (nothing when they changed nothing). Given back to RoadReturns when
    // those sections come back, it puts the set as it was.
    virtual std::unique_ptr<TCloneable> Comp_RoadLeaves(int32_t roadSetId)
    {
        Comp_FixLinksIntegrity();
        Comp_DeleteGuides(roadSetId);
        return nullptr;
    }
    virtual void Comp_RoadReturns(TCloneable& left) {}
    // A composite set about to be removed: every sub-section of its stations
    // drops its link to the composite cross section and the guide curves of
    // other roads.
    virtual void Comp_ReleaseSubSections() = 0;
    // The same, with what it changed handed back (nothing when it changed
    // nothing); given to Comp_SetReturns once the set is back in the
    // project, it puts the sub-sections and the links as they were.
    virtual std::unique_ptr<TCloneable> Comp_SetLeaves()
    {
        Comp_ReleaseSubSections();
        return nullptr;
    }
    virtual void Comp_SetReturns(TCloneable& left) {}
    // Composite sets after a load or a new project: links built (or, when
    // the default road order already lists sections, repaired) and the
    // sections ordered.
    virtual void InitializeComposite() = 0;
    // The undo histories of the set's sections and of its typical section,
    // beside the project's.
    virtual void AddHistories(std::vector<TUndo*>& List) const {}
    // Some section holds an edit by hand that the plan's ground update
    // would lose.
    virtual bool HoldsHandEdits() const { return false; }
};

// A road set's diagrams, stored in "UniDiagrams %d".
class TRoadSetDiagrams : public TCloneable {
public:
    using TCloneable::TCloneable;
    virtual void SetRoadSetId(int32_t roadSetId) = 0;
    virtual void Clear() = 0;
    // Reads the block when present; diagrams of an existing code are
    // replaced.
    virtual void Load(TKesFile& archive, const std::string& blockName) = 0;
    virtual void Save(TKesFile& archive, const std::string& blockName) = 0;
    // Removes the diagram of the code; false when the set has none of it
    // (or keeps its diagrams in a form that cannot lose one).
    virtual bool DeleteDiagram(int32_t Code) { return false; }
    // The diagram of the code copied into Dst, replacing Dst's diagram of
    // that code; false when this set has none of it or Dst keeps its
    // diagrams in another form.
    virtual bool CopyDiagramTo(int32_t Code, TRoadSetDiagrams& Dst) const { return false; }
};

// The view of a work window, saved with the project. Types in the file:
// 1 plan, 2 cross sections, 3 profile, 5 3D.
class TProjectView {
public:
    virtual ~TProjectView() = default;
    // A number no other view of the process had: what names a view past
    // one call names it by this, and finds it among the project's views.
    const uint64_t Serial = NextSerial();
    virtual int32_t ViewType() const = 0;
    // Each view writes and reads its settings in its own block; the load
    // answers false when it cannot use the block.
    virtual bool Load(TKesFile& archive, const std::string& blockName) = 0;
    // The user's settings a view keeps in blocks of their own beside its
    // view block (the plan view's terrain display options): read with the
    // view, and also when the views are not (a safe open), since the
    // project's options dialogs edit them.
    virtual void LoadSharedSettings(TKesFile& archive) {}
    virtual void Save(TKesFile& archive, const std::string& blockName) = 0;
    // The road set a profile or section view shows, -1 for others.
    virtual int32_t RoadSetId() const { return -1; }
    virtual bool Composite() const { return false; }
    // The thumbnail of the document, taken from what the view shows, in the
    // given size; nothing when the view cannot picture itself.
    virtual std::optional<TRgbImage> ThumbnailPicture(int width, int height) { return std::nullopt; }
    // The limits of the view's world computed again: forced for plan views,
    // whose cached limits would otherwise stand.
    virtual void ReCalcLimits(bool force) = 0;
    // The whole world in sight.
    virtual void ZoomExtents() = 0;
    // The terrain search seed back to none (-1), and the selection cleared.
    virtual void ClearZSearchSeed() = 0;
    virtual void ClearSelected() = 0;
    // Items leave the project (deleted, taken out or replaced by an undo or
    // a redo): the view drops every list of items it fills for itself (the
    // items under the pointer, the items listed for a search or a paint),
    // which it fills again from the project when it needs them.
    virtual void ItemsLeaving() {}
    // Everything the view shows is to be drawn again at the next paint
    // (the project changed).
    virtual void ChangeWorld() {}
    // A terrain or a terrain layer added to or removed from the project
    // after a load: views that keep per-terrain or per-layer settings add or
    // drop them (a plan view also forgets its height-search seed). A
    // terrain's settings that leave are handed back (nothing when the view
    // kept none); given back with the terrain, they return where they were,
    // else the terrain gets new ones.
    virtual void RegisterTerrain(TCloneable& terrain, std::unique_ptr<TCloneable> leftWith) {}
    virtual std::unique_ptr<TCloneable> UnregisterTerrain(TCloneable& terrain) { return nullptr; }
    virtual void RegisterTerrainLayer(TTerrainLayer& layer) {}
    virtual void UnregisterTerrainLayer(TTerrainLayer& layer) {}
    // A chunk of a volume class made or about to go: views that keep
    // per-chunk settings in the class's volume settings add or drop it.
    virtual void RegisterTerrainVolumeChunk(TTerrainVolumeChunk& chunk, TTerrainVolumeClass& volumeClass) {}
    virtual void UnregisterTerrainVolumeChunk(TTerrainVolumeChunk& chunk, TTerrainVolumeClass& volumeClass) {}
    // The section set a cross-section view shows; nothing for other views.
    virtual TSectionSetModel* SecDuVRoot() const { return nullptr; }
    // An object of the 3D scene made or about to go: 3D views add or drop
    // its view settings and video states.
    virtual void RegisterT3dObject(TT3dObject& object) {}
    virtual void UnregisterT3dObject(TT3dObject& object) {}
    // A road of the plan joined at position index of the plan's roads, or
    // about to leave from there: views that keep settings by road position
    // add or drop them.
    virtual void RegisterRoad(int32_t index) {}
    virtual void UnregisterRoad(int32_t index) {}
    // Made for a work window by the project's FindOrCreate: a 3D view turns
    // to the scene object its scene names for the next such view.
    virtual void MadeForWorkspace() {}

    bool Workspace = false;
    bool WorkspaceVisible = false;

private:
    static uint64_t NextSerial()
    {
        static std::atomic<uint64_t> next{1};
        return next++;
    }
};

// What the project tells its 3D scene (the model of the registry's
// Scene3d, when it has this interface besides TProjectModel) so that the
// scene keeps in step with the terrains and road sets.
class TScene3dModel {
public:
    virtual ~TScene3dModel() = default;
    // A terrain added to or about to leave the project after a load.
    // Leaving, the scene's objects of it go and come back as what left
    // with it (nothing when none went); joining with what left with it, the
    // scene holds those objects again where they were, else it makes the
    // objects a new terrain has.
    virtual void TerrainRegistered(TCloneable& terrain, std::unique_ptr<TCloneable> leftWith) = 0;
    virtual std::unique_ptr<TCloneable> TerrainUnregistered(TCloneable& terrain) = 0;
    // A road set taken out of the project, and one given back with what
    // left with it.
    virtual std::unique_ptr<TCloneable> RoadSetUnregistered(int32_t roadSetId) = 0;
    virtual void RoadSetRegistered(int32_t roadSetId, std::unique_ptr<TCloneable> leftWith) = 0;
    // A step of a history made, undone or redone: the roads may be others.
    virtual void HistoryStepped() {}
};

inline constexpr int32_t ViewTypePlan = 1;
inline constexpr int32_t ViewTypeSections = 2;
inline constexpr int32_t ViewTypeProfile = 3;
inline constexpr int32_t ViewType3d = 5;

struct TProjectModelRegistry {
    template <class T>
    using TFactory = std::function<std::unique_ptr<T>(TProject&)>;

    // The images ("ImageList", "ImageListPNG"), the hatch patterns
    // ("Polygon patterns (r2011.03.03)") and the program's drawing line types
    // ("DrawingLineTypes") as read and written with a project.
    TFactory<TProjectModel> ImageSet;
    TFactory<TProjectModel> PolygonPatterns;
    TFactory<TProjectModel> DrawingLineTypes;
    TFactory<TPlanDrawingModel> PlanDrawing;
    TFactory<TProjectModel> TerrainSet;
    TFactory<TPlanNetworkModel> PlanNetwork;
    TFactory<TPrintPagesModel> PrintPages;
    TFactory<TProjectModel> Scene3d;
    TFactory<TProjectModel> ParcelsWork;
    std::function<std::unique_ptr<TProfileModel>(TProject&)> Profile;
    std::function<std::unique_ptr<TSectionSetModel>(TProject&)> SectionSet;
    std::function<std::unique_ptr<TRoadSetDiagrams>(TProject&)> Diagrams;
    // View factories by view type: a view of a road set (profile, sections)
    // gets its id and composite flag; a view read from a file gets -1 and
    // false and reads them from its block.
    std::map<int32_t, std::function<std::unique_ptr<TProjectView>(TProject&, int32_t roadSetId, bool composite)>>
        Views;
    // Blocks a view writes under a name of no view of its own (a copy of
    // settings every view shares, kept for older readers): what a window
    // shows, left aside with the views' blocks when the project compares
    // what it holds with its file. A project read without that view keeps
    // such a block unread and writes it back.
    std::vector<std::string> SharedViewBlocks;
    // Blocks an open drops when no model read them, each kind by a test of
    // its name: copies of data kept elsewhere that a model writes anew at
    // every save for older readers (a road set's diagrams beside its
    // "UniDiagrams <id>"), and the blocks an earlier release wrote under a
    // spoilt name. Kept unread, such a block would be written back,
    // unchanged, by every save after its data changed or went.
    std::vector<std::function<bool(const std::string& blockName)>> OutdatedBlocks;
    // Every model of the program is registered (the program's start): a
    // block that none of them reads is then no part the program lacks but
    // one it cannot read, which an open names. A registry of a few models
    // (a library's tests, a tool) leaves the blocks of the others unread
    // without a word.
    bool EveryModel = false;
    // The part of the project a block of the file holds, in words of the
    // interface's language, as the first words of a line ("The profile of
    // road A"), for the message of an open that could not read it; empty
    // when the block is none of the subsystem's. Asked of the project as
    // the open left it, so that a road is named by its road set and a
    // section by its station where those could be read.
    std::vector<std::function<std::string(const TProject& project, const std::string& blockName)>> BlockParts;
};

// The registry of the program; subsystems fill it at start-up, tests fill and
// clear it around a test.
TProjectModelRegistry& ProjectModelRegistry();

}  // namespace vialtro
