#pragma once
// The 3D scene of a project: a list of scene objects, each one terrain with
// zero or more 3D road models. A terrain-only object shows a project terrain
// as it is (the object does not own it); a road object owns a copy of a
// terrain clipped against its roads and the road models built from the
// cross sections of its road sets.
//
// The list is saved as the block "Vialtro3d (2006.12.22)": an int32 count
// outside any record; per object a record (Id, name, has-roads byte, road
// set id, terrain id and the two build stamps of the first road model), and
// for a road object that model's stream and the clipped terrain's stream;
// last a record with LastUpdated. That block carries only the first road
// model of an object, so the models after the first go to the block
// "Vialtro3d road models", keyed by object id, which older readers skip.
//
// The road models and the project's road, terrain and registration
// services come in through TT3dRoadModel and TVialtro3dHost.
// Main thread only.
#include "document/project_models.h"
#include "engine/vector_types.h"
#include "view3d/camera/camera.h"
#include "visuals/t3d_road_frame.h"

#include <array>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace polyra {
class vcTQuadTree;
}

namespace vialtro {

class TStream;
class TKesFile;
class TTerrain;
class TTerrainSet;
class TProject;
class TT3dObject;

using TRoadSetIds = std::vector<int32_t>;
// Step Index of Count.
using TProgressCallback = std::function<void(int32_t Index, int32_t Count)>;

TRoadSetIds MakeRoadSetIds(std::initializer_list<int32_t> Ids);

// One 3D road model, built from the cross sections of one road set.
// What the sight-distance labels show of a marker: where it and its
// obstacle stand, its station and how far the road is seen from it.
struct TT3dSightMarker {
    bool ObstacleVisible = false;
    polyra::vcTMatrix4 Transform{}, ObstacleTransform{};
    double Position = 0, ObstacleDistance = 0;
};

class TT3dRoadModel {
public:
    virtual ~TT3dRoadModel() = default;
    virtual int32_t RoadSetId() const = 0;
    // The build stamps of the plan road and of its sections.
    virtual int32_t RoadHorBuild() const = 0;
    virtual int32_t RoadSecBuild() const = 0;
    // A model read from a file takes the stamps it was stored with: those
    // of the road it was built from, which may be older than the road's.
    // A model that keeps no stamps ignores them.
    virtual void SetBuildStamps(int32_t HorBuild, int32_t SecBuild) {}
    // The build stage before the terrain is clipped against the road, and
    // the one after.
    virtual void Update1() = 0;
    virtual void Update2() = 0;
    virtual void SaveToStream(TStream& St) const = 0;
    virtual void LoadFromStream(TStream& St) = 0;
    virtual void InvalidateStreams() = 0;
    // The model's vertices into the object's local frame.
    virtual void TransformHalCoordinates(const TT3dObject& Object) = 0;
    // The model's box in project coordinates; false when it has none.
    virtual bool GetBoundingBox(polyra::vcTAxisAlignedBox3& Box) const = 0;
    // The road's triangles: three vertex indices each, the vertices in the
    // object's local frame and in the section plane (lateral offset, along).
    virtual int32_t TriangleCount() const = 0;
    virtual std::array<int32_t, 3> Triangle(int32_t Index) const = 0;
    virtual polyra::vcTVector3 T3dVertex(int32_t Index) const = 0;
    virtual polyra::vcTVector2 CSectionVertex(int32_t Index) const = 0;
    // One frame per metre of road.
    virtual int32_t FrameCount() const = 0;
    virtual TT3dRoadFrame GetFrame(double Position) const = 0;
    // The two sight-distance markers (Side 0 and 1): whether the marker is
    // placed, and the matrix that places the unit box around its origin.
    virtual bool MarkerValid(int32_t Side) const = 0;
    virtual polyra::vcTMatrix4 MarkerTransform(int32_t Side) const = 0;
    // A placed marker (Side 0 or 1), or with Side 2 the marker of the
    // camera's position as the last frame placed it, for its labels; false
    // when there is no such marker (a model without sight distances has
    // none).
    virtual bool SightMarker(int32_t Side, TT3dSightMarker& Marker) const { return false; }
    // The station the ray points to; false when no stretch of the road is
    // near the ray.
    virtual bool GetPositionOfPoint(const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd,
                                    double& Position) const = 0;
    // The road's cross sections the model's last first build stage left
    // out for their chainage is no station of the road any more (the road
    // moved since the sections were calculated): how many, of how many,
    // and the first of them with its chainage as the road shows it. None
    // for a model read from a file and not built since.
    struct TSectionsLeftOut {
        int32_t Count = 0;
        int32_t Of = 0;
        std::string FirstName;
        double FirstChainage = 0;
    };
    virtual TSectionsLeftOut SectionsLeftOut() const { return {}; }
};

// The result of picking a scene object.
struct THitWorld {
    int32_t ItemId = 0;    // triangle of the terrain or of its road model; -1 for a raster hit
    uint8_t ItemClass = 0; // 1 terrain, 2 road
    int32_t ItemIndex = 0;
    polyra::vcTVector2i DEMCell{};
    int32_t DEMTriangle = 0;
    polyra::vcTVector3 WorldP{};  // local frame
    polyra::vcTVector2 CSectionP{};
    bool HitMarker = false;
    int32_t HitMarkerSide = 0;
    double HitMarkerPosition = 0;
};

// Item classes of the picking index.
inline constexpr int32_t T3dClassTerrain = 1;
inline constexpr int32_t T3dClassRoad = 2;

// The road models of one road object.
class TT3dRoadSet {
public:
    std::vector<std::unique_ptr<TT3dRoadModel>> CSectionLists;
    int32_t Count() const { return int32_t(CSectionLists.size()); }
    TT3dRoadModel& GetCSectionList(int32_t Index) const { return *CSectionLists.at(size_t(Index)); }
    // As many models as ids, and a model for every id.
    bool ConsistsOfRoads(const TRoadSetIds& Ids) const;
    // The union of the models' boxes; false when none has a box.
    bool GetBoundingBox(polyra::vcTAxisAlignedBox3& Box) const;
};

// What the scene list needs of its project.
class TVialtro3dHost {
public:
    virtual ~TVialtro3dHost() = default;
    virtual TTerrainSet& TerrainSet() = 0;
    // The terrain the plan works on, none when the project has none.
    virtual TTerrain* CurrentTerrain() = 0;
    virtual std::string RoadSetName(int32_t RoadSetId) = 0;
    // Whether the road of that set can be built in 3D; the reason when not.
    virtual bool IsRoadReadyFor3D(int32_t RoadSetId, std::string& Message) = 0;
    // A new, unbuilt road model of the road set for the object, whose
    // local frame its vertices go to. Its LoadFromStream raises
    // EVialtroError for a stream it cannot use, after reading past it.
    virtual std::unique_ptr<TT3dRoadModel> NewCSectionList(int32_t RoadSetId, const TT3dObject& Object) = 0;
    // The terrain cut along the road, its inner part dropped; Progress
    // reports the clip's steps.
    virtual std::unique_ptr<TTerrain> ClipAgainstRoad(TTerrain& Terrain, TT3dRoadModel& Road,
                                                      const TProgressCallback& Progress) = 0;
    // The 3D views of the project gain or drop the object's settings.
    virtual void RegisterT3dObject(TT3dObject& Object) = 0;
    virtual void UnregisterT3dObject(TT3dObject& Object) = 0;
    // The project is opened in safe mode: the 3D block is not read.
    virtual bool SafeMode() const { return false; }
};

class TVialtro3d;

class TT3dObject : public TCameraScene {
public:
    TVialtro3d* Owner;
    int32_t Id = 0;
    std::string Name;
    int32_t TerrainId = -1;
    TTerrain* Terrain = nullptr;
    // Present exactly when the object owns its terrain.
    std::unique_ptr<TT3dRoadSet> CSectionListSet;
    // The owner's LastUpdated before this object took it (AddTerrain), for
    // the owner to go back to when the object leaves while it holds it.
    int32_t LastUpdatedBefore = -1;
    polyra::vcTAxisAlignedBox3 BoundingBox{};
    // The next load or save passes the compact in-memory form to the
    // terrain's stream; cleared after every load and save.
    bool UsingMemoryStream = false;
    // Terrain and road triangles in the local frame, for picking and for
    // the height under the roaming camera; none until UpdateQuadTree.
    std::unique_ptr<polyra::vcTQuadTree> QuadTree;

    // The id is one more than the largest in the owner's list, 0 when empty.
    explicit TT3dObject(TVialtro3d* AOwner);
    ~TT3dObject() override;
    TT3dObject(const TT3dObject&) = delete;
    TT3dObject& operator=(const TT3dObject&) = delete;

    // A project terrain, shown as it is.
    void SetTerrain(TTerrain* ATerrain);
    // A copy the object owns, under the id of the terrain it came from.
    void SetOwnTerrain(int32_t ATerrainId, std::unique_ptr<TTerrain> ATerrain);
    bool OwnsTerrain() const { return FOwnTerrain != nullptr; }

    void CalculateBoundingBox();
    // Project (X east, Y north, Z height) to the local frame (y up).
    polyra::vcTVector3 TransformVector(double X, double Y, double Z) const;
    polyra::vcTVector3 TransformVector(const polyra::vcTVector3& V) const;

    // The object's record and, for a road object, its first road model and
    // its terrain. False when the object cannot be used (a terrain-only
    // object whose terrain the project no longer has).
    bool LoadFromStream(TStream& St, TVialtro3dHost& Host);
    void SaveToStream(TStream& St);

    // A new picking index: every terrain triangle (item id its index, class
    // 1), then every road model's triangles (item id the index within its
    // model, class 2), at most six levels deep.
    void UpdateQuadTree();
    // The nearest triangle along a ray of the view's world frame, which
    // stands ElevationSum above the local frame. TerrainMode 0 picks the
    // triangulated terrain and the roads, and then, with a camera at the
    // pointer, the first road model's sight-distance markers (a marker hit
    // alone does not make the result true); 1 picks the terrain's raster,
    // any other value nothing. T receives the distance.
    bool DoPicking(const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd, double ElevationSum,
                   int32_t TerrainMode, double& T, THitWorld& HitWorld, TCamera* Camera = nullptr);

    // The first terrain point, in order, that the camera shows less than a
    // pixel from the ray's foot point next to it (TerrainMode 0 only):
    // ItemId is its index. The points sit in a tree of spheres; a sphere
    // that cannot come that near the ray, or holds only later points than
    // one already found, is passed over, which finds the same point as
    // testing every one.
    bool DoPickPoint(const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd, double ElevationSum,
                     int32_t TerrainMode, TCamera& Camera, THitWorld& HitWorld);

    // What the cameras read: the box, the first road model's frames and the
    // height of the triangles under a local point (0 where there are none).
    polyra::vcTAxisAlignedBox3 SceneBox() const override { return BoundingBox; }
    bool HasRoads() const override { return CSectionListSet && CSectionListSet->Count() > 0; }
    int32_t FrameCount() const override;
    TT3dRoadFrame GetFrame(double Position) const override;
    double SupportHeight(double X, double Z) const override;

private:
    std::unique_ptr<TTerrain> FOwnTerrain;
    // The terrain points in the local frame and a tree of bounding spheres
    // over the finite ones (a node holds the points FPointOrder[First ..
    // First + Count) and knows the smallest index among them); made anew
    // when the points or the frame change.
    struct TPointNode {
        polyra::vcTVector3 Center{};
        double Radius = 0;
        polyra::vcTVector3 Lo{}, Hi{};
        int32_t First = 0, Count = 0, MinIndex = 0;
        int32_t Left = -1, Right = -1;
    };
    std::vector<polyra::vcTVector3> FPoints;
    std::vector<int32_t> FPointOrder;
    std::vector<TPointNode> FPointNodes;
    const TTerrain* FPointsTerrain = nullptr;
    size_t FPointsCount = 0;
    polyra::vcTVector3 FPointsOrigin{};
    void UpdatePointTree();
    void PickMarkers(const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd, double ElevationSum, TCamera& Camera,
                     double& T, THitWorld& HitWorld);
    int32_t BuildPointNode(int32_t First, int32_t Count);
};

class TVialtro3d : public TProjectModel {
public:
    TVialtro3dHost& Host;
    TProgressCallback UpdateT3dObjectCallback;
    std::vector<std::unique_ptr<TT3dObject>> T3dObjects;
    int32_t LastUpdated = -1;

    explicit TVialtro3d(TVialtro3dHost& AHost) : Host(AHost) {}
    ~TVialtro3d() override;

    int32_t Count() const { return int32_t(T3dObjects.size()); }
    TT3dObject* GetT3dObject(int32_t Index) const;
    TT3dObject* GetT3dObjectById(int32_t Id) const;
    int32_t GetT3dObjectIndex(int32_t Id) const;
    int32_t GetT3dObjectIndex(const TT3dObject* Object) const;
    // The first terrain-only object of the terrain.
    int32_t GetT3dObjectIndexByContents(int32_t TerrainId) const;
    // The first road object of the terrain with exactly these road sets.
    int32_t GetT3dObjectIndexByContents(int32_t TerrainId, const TRoadSetIds& RoadSetIds) const;
    // The first road object on any terrain with exactly these road sets.
    int32_t GetT3dObjectIndexByContents(const TRoadSetIds& RoadSetIds) const;

    // An object with its id, not yet in the list.
    std::unique_ptr<TT3dObject> NewT3dObject();
    // Appends the object and registers it with the project.
    TT3dObject& InsertT3dObject(std::unique_ptr<TT3dObject> Object);
    // Unregisters and frees the object; LastUpdated follows the list.
    void RemoveT3dObject(TT3dObject* Object);
    // The same, the object handed to the caller instead of freed (nothing
    // when the list does not hold it).
    std::unique_ptr<TT3dObject> TakeT3dObject(TT3dObject* Object);
    // An object taken out put back at Index (at the end past it) and
    // registered with the project; a project terrain it shows links to it
    // again.
    TT3dObject& InsertT3dObjectAt(int32_t Index, std::unique_ptr<TT3dObject> Object);
    // A terrain-only object named after the terrain, LastUpdated at it.
    TT3dObject& AddTerrain(TTerrain& Terrain);

    // Whether the object shows a terrain the project no longer has: a road
    // object's copy of a terrain since deleted, or replaced by a DEM (which
    // no road object is built on). It is then neither drawn nor exported.
    bool TerrainGone(const TT3dObject& Object) const;

    // False with the message of the first failing check.
    bool ValidateRoads(const TRoadSetIds& RoadSetIds, std::string& ErrorMessage);
    // Creates or rebuilds the road object of the terrain and road sets,
    // reporting steps of 24. A new object takes LastUpdated from the
    // terrain-only object of its terrain.
    TT3dObject* UpdateT3dObject(int32_t TerrainId, const TRoadSetIds& RoadSetIds,
                                const TProgressCallback& AProgressCallback);
    // The id of the road object UpdateT3dObject adds as a new one, while
    // the project's views are told of it; -1 at any other time. A view that
    // shows the terrain it was built on alone goes on to it.
    int32_t NewRoadObjectId() const { return FNewRoadObjectId; }
    // The road objects follow the edits of their road sets. An object whose
    // road models, as its road sets give them now, differ from the ones it
    // was built from is built again in its place (id, name and place in the
    // list kept, the views on it staying on it), or takes back the version
    // it had before when that one was built from these (an undone edit
    // gives back the very object). An object met here for the first time is
    // taken as built from what its road sets give now. An object whose
    // roads cannot be built now, or whose terrain is gone, stays as it is.
    // True when an object changed.
    bool FollowRoads();
    // A step of the history was made, undone or redone: the road objects
    // follow their roads at the next FollowRoadsWhenDue, which every save
    // of the scene's block runs first, so that what Save writes is the
    // scene of the roads the step left.
    void MarkRoadsFollowDue() { FRoadsFollowDue = true; }
    bool RoadsFollowDue() const { return FRoadsFollowDue; }
    // FollowRoads when a step asked for it, holding the engine's drawing
    // turn (a render grid's thread may be drawing the objects): true when
    // an object changed.
    bool FollowRoadsWhenDue();
    // What the road object (by id) leaves out of its roads' cross sections
    // for their chainages are no stations of the roads any more, as its
    // last build or follow found it: one line a road, in the program's
    // language, naming the road, the sections left out and what to do;
    // empty when the object shows its roads whole (or was not built nor
    // followed since it was read).
    std::vector<std::string> SectionsLeftOut(int32_t ObjectId) const;
    // Told once of each road object whose roads the last build or follow
    // left cut, with the lines of SectionsLeftOut; told again only when
    // they change, after the object was whole again too. Without it the
    // log has them.
    std::function<void(const std::vector<std::string>&)> OnSectionsLeftOut;

    void Load(TKesFile& AFile) override;
    void Save(TKesFile& AFile) override;
    // The block's contents on their own.
    void LoadFromStream(TStream& St);
    void SaveToStream(TStream& St);
    // The block of the road models after each object's first.
    void LoadMoreRoadModels(TStream& St);
    void SaveMoreRoadModels(TStream& St) const;
    // One terrain-only object per project terrain, in the set's order.
    void CreateTerrainObjects();

private:
    using TModelsDigest = std::array<uint8_t, 32>;
    // A road object of the road sets with its models through the first
    // build stage; the rest of the build clips the terrain and ends it.
    std::unique_ptr<TT3dObject> StartRoadObject(const TRoadSetIds& RoadSetIds);
    void FinishRoadObject(TT3dObject& Object, int32_t TerrainId, const TProgressCallback& Progress);
    // The roads' models of the object and the ground its terrain is clipped
    // from (the source terrain's points and triangles).
    TModelsDigest ModelsDigest(const TT3dObject& Object);
    // What each road object (by id) was built from, and the versions it
    // had before its last rebuilds with what each was built from, newest
    // last: an undo or redo of the edits takes the very object back.
    std::map<int32_t, TModelsDigest> FBuiltFrom;
    struct TKeptObject {
        TModelsDigest BuiltFrom{};
        std::unique_ptr<TT3dObject> Object;
    };
    static constexpr size_t MaxKeptVersions = 4;
    std::map<int32_t, std::vector<TKeptObject>> FKept;
    bool FRoadsFollowDue = false;
    int32_t FNewRoadObjectId = -1;
    // The object's (by id) lines of SectionsLeftOut, from the road models
    // of its last build or follow; those told.
    struct TRoadLeftOut {
        int32_t RoadSetId = 0;
        TT3dRoadModel::TSectionsLeftOut Sections;
        bool operator==(const TRoadLeftOut& O) const
        {
            return RoadSetId == O.RoadSetId && Sections.Count == O.Sections.Count && Sections.Of == O.Sections.Of &&
                   Sections.FirstName == O.Sections.FirstName && Sections.FirstChainage == O.Sections.FirstChainage;
        }
    };
    void NoteSectionsLeftOut(int32_t ObjectId, const TT3dObject& BuiltFrom);
    std::vector<std::string> LeftOutLines(const std::vector<TRoadLeftOut>& Roads) const;
    std::map<int32_t, std::vector<TRoadLeftOut>> FLeftOut;
    std::map<int32_t, std::vector<TRoadLeftOut>> FToldLeftOut;
};

// A terrain of the project renamed (from OldName, when known): the 3D object
// that shows it alone takes its name, an object of roads on it named after
// it as it was built ("road, terrain") takes the new name in the terrain's
// part, and the project's lists of 3D objects follow.
void TerrainRenamedIn3d(TProject& Project, const TTerrain& Terrain, const std::string& OldName = {});

}  // namespace vialtro
