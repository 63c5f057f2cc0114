#pragma once
// The 3D road model: one road set turned into a triangulated surface built
// from its computed cross sections (TCSectionList), and the set of road
// models of one 3D scene object (TCSectionListSet).
//
// Spaces. Plan space (names ending in Hal, and every TCSectionVertex.Pos):
// X east, Y north, Z elevation. Object space of the scene object (T3d
// names): X east offset, Y elevation offset, Z north offset, reached
// through TRoadModelObjectSpace. U and V of a vertex are scratch
// coordinates that every tessellation phase overwrites with its own
// projection; no phase relies on the values of an earlier one.
//
// A section profile (Points[0]) runs from the right edge (first point) to
// the left edge (last point) looking in the direction of increasing
// station; offsets (Distance) are positive to the right.
//
// Build: Update1 (sections, frames, lanes, class, sight distances), then
// the terrain clipping adds cut points to the sections (SidePoints,
// Points[1], NewSharedVertex), then Update2 registers, tessellates, walls,
// caps, links and moves everything into object space. Failures are
// EVialtroError with fixed English texts.
#include "core/block_list.h"
#include "core/error.h"
#include "core/hash_table.h"
#include "engine/colors.h"
#include "engine/triangle_mesh.h"
#include "engine/vector_types.h"
#include "view3d/road/road_model_source.h"
#include "view3d/road/road_graphs.h"
#include "view3d/road/road_lines.h"
#include "view3d/road/road_markings.h"
#include "view3d/road/road_visibility_marker.h"
#include "visuals/integer_list.h"
#include "visuals/section_stripe.h"
#include "visuals/segment_matcher.h"
#include "visuals/t3d_model.h"
#include "visuals/t3d_road_frame.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace polyra {
class TNode3ds;
class vcTQuadTree;
}

namespace vialtro {

class TStream;
class TCSection;
class TCSectionList;
class TCSectionListStripeRoad;
class TRoadModelView;
class TCSectionListSet;
class TCSectionTriangle;
class TMarking;
namespace road3d {
class TStripe;
class TLine;
}  // namespace road3d

enum class TBreaklineLevel { tmNoBreaklines, tmSurfaceBreaklines, tmAllBreaklines };
enum class TCSectionMaterial { mtAsphalt, mtDirt, mtGrass, mtGround, mtOverlay, mtSolid, mtUnknown, mtWall };
enum class TCSectionLaneSide { lsLeft, lsRight };

// The colour of a material as the model draws it (red, green, blue).
polyra::vcTVector3 GetColorFromMaterial(TCSectionMaterial Material);
// The material of a catalogue family code.
TCSectionMaterial MaterialOfFamily(int32_t Family);

struct TCSectionSegmentTask {
    int32_t Id = 0;
    int32_t Family = 0;
    std::string Name;
    polyra::vcTVector3 Color{};
    TCSectionMaterial Material = TCSectionMaterial::mtUnknown;
    TCSectionMaterial GetMaterial() const { return MaterialOfFamily(Family); }
};

struct TCSectionPoint {
    int32_t TaskId = 0;
    int32_t TaskIndex = 0;
    bool Axis = false;
    double Distance = 0;
    int32_t Index = 0;
};

struct TCSectionSidePoint {
    int32_t SideZ = 0;
    double Distance = 0;
    int32_t Index = 0;
};

struct TCSectionVertex {
    bool Shared = false;
    int32_t SharedIndex = -1;
    polyra::vcTVector3 Pos{};
    double U = 0, V = 0;
    int32_t UniqueId = 0;
    TCSectionTriangle* Triangle = nullptr;
};

struct TCSectionCurvePoint {
    polyra::vcTVector3 PosHal{};
    polyra::vcTVector2 PosCSec{};
    polyra::vcTVector3 PosT3d{};
};

struct TT3dRoadVertex {
    polyra::vcTVector3 Pos{};
    int32_t Triangle = -1;
    polyra::vcTVector3 NormalE{};
};

struct TT3dRoadSideLaneSettings {
    double Surface = 0, Emergency = 0;
    bool SideStripe = false;
};
struct TT3dRoadLaneSettings {
    TT3dRoadSideLaneSettings Left, Right;
    double Circulation = 0;
    int32_t LaneCountL = 0, LaneCountR = 0;
};

class TCSectionSegment {
public:
    TCSection* Owner = nullptr;
    int32_t Side = 0;
    int32_t TaskIndex = 0;
    std::vector<int32_t> Indices;
    int32_t IndexCount() const { return static_cast<int32_t>(Indices.size()); }
    void NewIndex(int32_t Index) { Indices.push_back(Index); }
};

class TCSectionCurve {
public:
    TCSection* Owner = nullptr;
    int32_t TaskId = 0;
    std::vector<TCSectionCurvePoint> Points;
    int32_t PointCount() const { return static_cast<int32_t>(Points.size()); }
    void NewPoint(const polyra::vcTVector3& PosHal, const polyra::vcTVector2& PosCSec);
};

// bkDouble is never made by the section build.
enum class TCSectionBarrierKind { bkSingleLeft, bkSingleRight, bkDouble };
// A guard rail curve of a section (its side and offset) and, once the
// rendering data are built, its place in its run and its meshes: the beam
// to the next barrier of the run, the sloping end pieces, the posts and
// the reflectors, all in the scene object's space.
struct TCSectionBarrier {
    TCSectionBarrierKind Kind = TCSectionBarrierKind::bkSingleLeft;
    double Distance = 0;
    TCSection* Owner = nullptr;
    bool Assigned = false;
    polyra::vcTVector3 Position{};
    TCSectionBarrier* NextBarrier = nullptr;
    std::unique_ptr<polyra::vcTTriangleMesh> MeshBeam{};
    std::unique_ptr<polyra::vcTTriangleMesh> MeshBeamFalloffs[2]{};
    std::vector<std::unique_ptr<polyra::vcTTriangleMesh>> MeshLights{}, MeshPosts{};
    bool Visible = true;
    polyra::vcTSphere BoundingSphere{};
    polyra::vcTAxisAlignedBox3 BoundingBox{};

    void GenerateBeam();
    void GenerateBeamFalloff(int32_t Side);
    void GenerateLights(double& LightPosition, double LightStep);
    void GeneratePosts(double& PostPosition, double PostStep);
    void GeneratePost(const polyra::vcTVector3& Base);
    std::unique_ptr<polyra::vcTTriangleMesh> GeneratePostIBeam() const;
    std::unique_ptr<polyra::vcTTriangleMesh> GeneratePostBlock() const;
    std::unique_ptr<polyra::vcTTriangleMesh> GeneratePostBlockExt() const;
    std::unique_ptr<polyra::vcTTriangleMesh> GeneratePostCylinder() const;
    void GetBoundingVolumes();
    // The sky's light: direction, colour, ambient and the two diffuse levels.
    void Light(const polyra::vcTVector3& D, const polyra::vcTColor3& C, double La, double L1d, double L2d);
    // Drops the run's links and the meshes.
    void ClearRun();
};

// A chain of barriers of consecutive sections, one per section, of one
// kind, whose offsets change by less than 5 m from one to the next. The
// barriers stay their sections'.
class TCSectionBarrierRun {
public:
    explicit TCSectionBarrierRun(TCSectionList* AOwner) : Owner(AOwner) {}
    TCSectionList* Owner;
    TCSectionBarrierKind Kind = TCSectionBarrierKind::bkSingleLeft;
    double Distance = 0;
    std::vector<TCSectionBarrier*> Barriers;

    bool CanAccept(const TCSectionBarrier& Barrier) const;
    void Add(TCSectionBarrier& Barrier);
    void GenerateMeshes();
    void Light(const polyra::vcTVector3& D, const polyra::vcTColor3& C, double La, double L1d, double L2d);
};

// A signpost at a section: a post with a rounded plate that carries a text
// on both faces, in the scene object's space.
class TCSectionTag {
public:
    explicit TCSectionTag(TCSection* AOwner) : Owner(AOwner) {}
    TCSection* Owner;
    polyra::vcTVector3 Position{};
    // The section's rotation: X right, Y up, Z forward.
    polyra::vcTMatrix4 Transform{};
    polyra::vcTColor4 LabelColor{1, 1, 1, 1};
    std::string Text;
    polyra::vcTColor4 TextColor{0, 0, 0, 1};
    // The lit text colours of the two faces.
    polyra::vcTColor4 ColorT1{0, 0, 0, 1}, ColorT2{0, 0, 0, 1};
    std::unique_ptr<polyra::vcTTriangleMesh> MeshLabel, MeshPost;
    bool Visible = true;
    polyra::vcTSphere BoundingSphere{};
    polyra::vcTAxisAlignedBox3 BoundingBox{};

    void GeneratePost();
    std::unique_ptr<polyra::vcTTriangleMesh> GeneratePostCylinder() const;
    void GenerateLabel();
    void GetBoundingVolumes();
    void Light(const polyra::vcTVector3& D, const polyra::vcTColor3& C, double La, double L1d, double L2d);
};

class TCSectionTagRun {
public:
    explicit TCSectionTagRun(TCSectionList* AOwner) : Owner(AOwner) {}
    TCSectionList* Owner;
    std::vector<std::unique_ptr<TCSectionTag>> Tags;
    void GenerateMeshes();
    void Light(const polyra::vcTVector3& D, const polyra::vcTColor3& C, double La, double L1d, double L2d);
};

// A station as the station tags write it: whole kilometres, " + ", the
// metres left as "000.00".
std::string RoadTagStationText(double Station);

class TCSection {
public:
    explicit TCSection(TCSectionList* AOwner);

    TCSectionList* Owner;
    std::string Name;
    double Position = 0;
    polyra::vcTVector2 PositionHal{};
    double Angle = 0;
    double Slope = 0;
    TCSection* PrevCSection = nullptr;
    TCSection* NextCSection = nullptr;
    std::vector<std::unique_ptr<TCSectionSegment>> Segments;
    std::vector<TCSectionPoint> Points[2];
    std::vector<TCSectionSidePoint> SidePoints[2];
    std::vector<TCSectionVertex> Vertices;
    std::vector<std::unique_ptr<TCSectionCurve>> Curves;
    std::vector<TCSectionBarrier> Barriers;
    double MinX, MinY, MaxX, MaxY;
    std::vector<int32_t> SidePolygonIndices;
    std::vector<int32_t> CapPolygonIndices[2];
    TMatchResult MatchResult;

    TCSectionSegment* NewSegment(int32_t Side, int32_t TaskIndex);
    TCSectionCurve* NewCurve();
    int32_t NewVertex(const polyra::vcTVector3& Pos, int32_t UniqueId);
    // The terrain clipping's vertex: an existing one at the same (U, height)
    // within 1e-5 is marked shared and returned instead of a new one.
    int32_t NewSharedVertex(const polyra::vcTVector3& Pos, double U, double V, int32_t UniqueId);
    // U of the section's own profile vertices: relative plan distance from
    // the first point; V their height.
    void ProjectPoints2Local();
    // The same on model vertices.
    void ProjectPoints2();

    void GetPoints(const TRoadModelCrossSection& D, double X, double Y);
    void FilterPoints();
    void RegisterTasks();
    void GetCurves(const TRoadModelCrossSection& D);
    void GetBarriers(const TRoadModelCrossSection& D);
    void RegisterPoints();
    void GetPointDistances();
    void GetSidePointDistances();
    void GetTaskIndices();
    void GetSegments();
    double CapDistance(double Distance) const;
    bool GetPointFromDistance(double Distance, polyra::vcTVector3& P) const;
    // Object-space axes: X to the right, Y up, Z forward tilted by the grade.
    polyra::vcTMatrix4 GetTransform() const;

    void ProjectPoints3H();
    void NormalizePoints3H();
    void ProjectSidePointsH();
    void CenterPointsAroundAxis();
    void ProjectSidePoints3H();

    void ProjectSidePointsV();
    void TesselateSides();
    void ProjectPoints3V();
    void TesselateCap(bool Reverse);
    void SidePolygonClearVertices() { SidePolygonIndices.clear(); }
    void SidePolygonAddVertex(int32_t Index) { SidePolygonIndices.push_back(Index); }
    void SidePolygonTesselate(int32_t Side, int32_t SideZ);
    void CapPolygonClear();
    void CapPolygonIndex(int32_t IndexType, int32_t Index) { CapPolygonIndices[IndexType].push_back(Index); }
    void CapPolygonTesselate(bool Reverse);

    void AdjustPoints(double Adjustment);
    void DisplacePoints(bool Reverse, double Displacement);
    void DisplaceSidePoints(double Displacement);

private:
    TCSectionVertex& ModelVertex(int32_t Index) const;
    void SampleEdge(int32_t Side, int32_t& E, int32_t& N) const;
};

class TCSectionEdge {
public:
    TCSectionList* Owner = nullptr;
    int32_t Index = 0;
    int32_t V[2] = {0, 0};
    TCSectionTriangle* Triangles[2] = {nullptr, nullptr};

    void GetOppositePoints(int32_t& P1, int32_t& P2) const;
    bool GetOriented(const TCSectionTriangle* T) const;
    // 0 can flip, 1 one triangle only, 2 quad not strictly convex in plan,
    // 3 the two triangles are of different works.
    int32_t GetFlipStatus() const;
    void Flip();
};

// The corners and edges come first, together, so that the linking, which
// reads and writes only those, touches the fewest lines of each triangle.
class TCSectionTriangle {
public:
    int32_t V[3] = {0, 0, 0};
    int32_t TaskIndex = 0;
    TCSectionEdge* Edges[3] = {nullptr, nullptr, nullptr};
    TCSectionList* Owner = nullptr;
    polyra::vcTVector2 TexCoords[3]{};
    int32_t Plane = 0;
    // The texture's resource name; empty for none.
    std::string Texture;
    polyra::vcTVector3 NormalE{};
    double IntensityE = 0;
    polyra::vcTVector3 NormalsE[3]{};
    double IntensitiesE[3] = {0, 0, 0};
    polyra::vcTVector3 NormalsR[3]{};
    double IntensitiesR[3] = {0, 0, 0};

    TCSectionEdge* GetEdge(int32_t P1, int32_t P2) const;
    TCSectionTriangle* GetAdjacentTriangle(const TCSectionEdge* E) const;
    TCSectionEdge* GetClosestEdge(const polyra::vcTVector3& P) const;
};

class TCSectionTerrainTriangle {
public:
    int32_t V[3] = {0, 0, 0};
};

class TCSectionTerrainLine {
public:
    explicit TCSectionTerrainLine(int32_t APOBType) : POBType(APOBType) {}
    int32_t POBType;
    std::vector<int32_t> Points;
    void NewPoint(int32_t Index) { Points.push_back(Index); }
};

class TCSectionLane {
public:
    TCSectionLaneSide Side = TCSectionLaneSide::lsLeft;
    double Position = 0;
    double Width = 0;
};

// Where a road model's plan-space points land in the scene object.
class TRoadModelObjectSpace {
public:
    virtual ~TRoadModelObjectSpace() = default;
    virtual polyra::vcTVector3 TransformVector(const polyra::vcTVector3& V) const = 0;
    // The scene object's tree of terrain (class 1) and road (class 2)
    // triangles; null when it has none.
    virtual polyra::vcTQuadTree* QuadTree() const { return nullptr; }
    // The first object of a loaded 3D Studio model resource ("Lamp1-L0.3ds");
    // null when the scene has not loaded it.
    virtual polyra::TNode3ds* ModelResource(const char* Name) const { return nullptr; }
    // The texture manager's id of the road stripe texture; -1 for none.
    virtual int32_t StripeTextureId() const { return -1; }
};

// The asphalt triangles by the road coordinates of their corners (the U and
// V that ProjectPointsDistance leaves: lateral distance and position), in
// order of their lowest position; rebuilt on first use after a change.
struct TCSectionAsphaltIndex {
    bool Valid = false;
    std::vector<int32_t> Order;
    std::vector<double> VLo, VHi, ULo, UHi;
    // The longest position range of one triangle.
    double Span = 0;
};

// Consecutive runs of surface triangles in a tree of their object-space
// boxes, for culling the surface pass before the per-triangle test.
struct TCSectionSurfaceTree {
    struct TNode {
        polyra::vcTVector3 Center{};
        double Radius = 0;
        int32_t First = 0, Last = 0;  // triangles First .. Last - 1
        int32_t Children[2] = {-1, -1};
    };
    bool Valid = false;
    std::vector<TNode> Nodes;  // the root last
};

struct TAxisAlignedBox3 {
    polyra::vcTVector3 Min{}, Max{};
};

class TCSectionList {
public:
    TCSectionList(const TRoadModelSource* ASource, const TRoadModelObjectSpace* AT3dObject);
    ~TCSectionList();
    TCSectionList(const TCSectionList&) = delete;
    TCSectionList& operator=(const TCSectionList&) = delete;

    const TRoadModelObjectSpace* T3dObject;
    TCSectionListSet* Parent = nullptr;
    int32_t RoadSetId = 0;
    const TRoadModelSource* Source;
    int32_t RoadHorBuild = -1, RoadSecBuild = -1;

    std::vector<TCSectionSegmentTask> SegmentTasks;
    std::vector<std::unique_ptr<TCSection>> CSections;
    std::vector<TCSectionVertex> CSectionVertices;
    // Edges and triangles point at each other: they keep their addresses.
    TBlockList<TCSectionEdge> CSectionEdges;
    TBlockList<TCSectionTriangle> CSectionTriangles;
    std::vector<TIntegerList> CSectionPolygons;
    std::vector<TCSectionTerrainTriangle> TerrainTriangles;
    std::vector<std::unique_ptr<TCSectionTerrainLine>> TerrainLines;
    int32_t UniqueId = 0;
    TIntegerList VertexRows[2], VertexCols[2], VertexColsR[2];
    TAxisAlignedBox3 BoundingBox;
    bool UpdateStreamsC = false, UpdateStreamsE = false, UpdateStreamsR = false;
    std::vector<TT3dRoadVertex> T3dVertices;
    std::vector<std::unique_ptr<TCSectionLane>> Lanes[2];
    std::vector<int32_t> T3dVertexConnectivity;
    std::vector<TT3dRoadFrame> T3dFrames;
    TT3dRoadLaneSettings LaneSettings;
    bool VisibilityValid = false;
    // Where the two sight-distance markers stand (side 0 right, 1 left), as
    // the model's stream keeps them.
    struct TVisibilityMarkerPlace {
        bool Valid = false;
        double Position = 0;
    };
    TVisibilityMarkerPlace VisibilityMarkerPlaces[2];
    bool TwoBranches = false;
    int32_t RoadClass = 0;
    // The cross sections the last build (GetCrossSections) left out, for
    // their chainage is no station of the road any more (the road moved
    // since they were calculated): how many, of how many sections with a
    // profile, and the first of them. Not kept in the model's stream.
    struct TSectionsOffStations {
        int32_t Count = 0;
        int32_t Of = 0;
        std::string FirstName;
        double FirstKm = 0;
    };
    TSectionsOffStations OffStations;

    // Furniture made by the rendering data's rebuild.
    std::vector<std::unique_ptr<TCSectionStripe>> Stripes;
    std::vector<std::unique_ptr<TCSectionLine>> Lines;
    std::vector<std::unique_ptr<TCSectionMarkingNode>> Markings;
    // The markings the user placed with the marking manager.
    std::vector<std::unique_ptr<TMarking>> ManagedMarkings;
    // The stripes and lines the user placed with the stripe and line
    // managers.
    std::vector<std::unique_ptr<road3d::TStripe>> ManagedStripes;
    std::vector<std::unique_ptr<road3d::TLine>> ManagedLines;
    std::vector<std::unique_ptr<TT3dModel>> Models;
    std::vector<std::unique_ptr<TCSectionGraph>> Graphs;
    std::vector<std::unique_ptr<TCSectionBarrierRun>> BarrierRuns;
    std::vector<std::unique_ptr<TCSectionTagRun>> TagRuns;
    // The slope map of the surface, sampled by class.
    std::unique_ptr<TCSectionGraph2d> SlopeGraph;
    // What the stripes read of this model.
    std::unique_ptr<TCSectionListStripeRoad> StripeRoad;
    // The sight-distance markers of side 0 and 1 and the one at the camera.
    std::unique_ptr<TT3dVisibilityMarker> VisibilityMarkers[2];
    std::unique_ptr<TT3dVisibilityMarker> VisibilityMarkerCamera;
    // Where the car pass last found the road's start (object space).
    polyra::vcTVector3 CarPosition{};

    int32_t T3dVertexCount() const { return static_cast<int32_t>(T3dVertices.size()); }

    // Rendering data and drawing. The view is the current 3D view during a
    // render call.
    TRoadModelView* CurrentView = nullptr;
    void CreateStreamsC();
    void CreateStreamsE(TRoadModelView& AGrx);
    void CreateStreamsR(TRoadModelView& AGrx);
    void RenderH(TRoadModelView& AGrx);
    void RenderS(TRoadModelView& AGrx);
    void RenderShadowS();
    void RenderCrossSectionsH();
    void RenderCrossSectionCurvesH();
    void RenderCrossSectionsS(TRoadModelView& AGrx);
    // The placed sight-distance markers in the editing look.
    void RenderVisibilityMarkersS();
    // The passes of the furniture; drawn only inside a render call.
    void RenderStripes();
    void RenderLines(TCSectionLineTags Tags);
    void RenderMarkings();
    void RenderGraphs();
    void RenderGraph2d(const TCSectionGraph2d& Graph);
    void RenderModels();
    // The guard rail runs: made from the sections' barriers, drawn, culled.
    void GenerateBarrierRuns();
    void RenderBarriers();
    // Station tags along the right edge and section-name tags along the
    // left, from station 100 on, at least 100 m apart.
    void GenerateTagRuns();
    void RenderTags();
    void RenderCar();
    void RenderVisibilityMarkers();
    void RenderVisibilityOnCamera();
    void RenderVisibilityMarker(TT3dVisibilityMarker& Marker, bool ObstacleOnly);
    // The axes of every section and frame, for debugging.
    void RenderTransforms();
    void GetPrimitiveCounts();
    // Per-frame culling of the barriers, tags and lamp models.
    void GetVisibility(const std::array<polyra::vcTPlane, 6>& Frustum);
    // The surface triangles the surface pass draws, in list order: those in
    // tree nodes not outside the frustum whose quadtree flag is set.
    void GetVisibleTriangles(std::vector<int32_t>& Result) const;

    // Furniture.
    TCSectionStripeRoad* GetStripeRoad();
    TCSectionStripe* NewStripe();
    TT3dModel* NewT3dModel();
    void GenerateStripe(TCSectionStripeKind Kind, bool Wide, const polyra::vcTColor4& Color, double RangeLo,
                        double RangeHi, double Displacement, bool RoadAsSource, TCSectionStripeDiagram* Diagram);
    void GenerateStripes();
    TCSectionLine* NewLine(TCSectionLineTag Tag);
    // Empties Lines.
    void GenerateLines();
    // A dashed line across the road at every section but the first and the
    // last, through the section's surface profile.
    void GenerateCrossSections();
    // The outline and the hatch of a widening taper at a road position.
    void GenerateWidening(const polyra::vcTVector2& Position);
    // The line counters from the lines' last generation.
    void CountLines() const;
    // Sign generators: a generated root node owned by the caller.
    std::unique_ptr<TCSectionMarkingNode> GenerateArrowSign(const polyra::vcTVector2& Position, double Angle,
                                                            const polyra::vcTColor4& Color);
    std::unique_ptr<TCSectionMarkingNode> GenerateTextSign(const polyra::vcTVector2& Position, double Angle,
                                                           const polyra::vcTColor4& Color);
    std::unique_ptr<TCSectionMarkingNode> GenerateZebraCrossing(const polyra::vcTVector2& Position, double Angle,
                                                                const polyra::vcTColor4& Color);
    std::unique_ptr<TCSectionMarkingNode> GenerateTest(const polyra::vcTVector2& Position, double Angle,
                                                       const polyra::vcTColor4& Color);
    void GenerateMarkings();
    TCSectionGraph* NewGraph();
    // The sight-distance graphs on the first lane of each side, coloured by
    // the view's sight-distance scale.
    void GenerateGraphs(TRoadModelView& AGrx);
    void InvalidateGraphs();
    void GenerateModels();
    void InvalidateStripes();
    void InvalidateMarkings();
    // Position: lateral offset (positive right), height above the surface,
    // station; in object space.
    polyra::vcTVector3 GetObjectPosition(const polyra::vcTVector3& Position) const;
    polyra::vcTMatrix4 GetObjectTransform(const polyra::vcTVector3& Position) const;
    polyra::vcTMatrix4 GetObjectTransform(const polyra::vcTVector3& Position, double Angle) const;

    // The asphalt triangles whose road-coordinate box overlaps the closed
    // box [U1, U2] x [V1, V2], in list order.
    void GetAsphaltTriangles(double U1, double V1, double U2, double V2, std::vector<int32_t>& Result) const;

    // Factories.
    TCSection* NewCSection();
    int32_t NewVertex(const polyra::vcTVector3& Pos, bool Shared, int32_t AUniqueId);
    TCSectionEdge* NewEdge(int32_t V1, int32_t V2, TCSectionTriangle* Triangle1, TCSectionTriangle* Triangle2)
    {
        TCSectionEdge& e = CSectionEdges.emplace_back();
        e.Owner = this;
        e.Index = static_cast<int32_t>(CSectionEdges.size()) - 1;
        e.V[0] = V1;
        e.V[1] = V2;
        e.Triangles[0] = Triangle1;
        e.Triangles[1] = Triangle2;
        return &e;
    }
    // Keeps (I1, I2, I3) for Direction 1, stores (I3, I2, I1) otherwise.
    TCSectionTriangle* NewTriangle(int32_t TaskIndex, int32_t Direction, int32_t Index1, int32_t Index2,
                                   int32_t Index3);
    TCSectionTerrainTriangle* NewTerrainTriangle(int32_t Index1, int32_t Index2, int32_t Index3);
    TCSectionTerrainLine* NewTerrainPOBLine(int32_t POBType);
    // -counter, then the counter grows: -1, -2, ... after a build start.
    int32_t GetUniqueId() { return -(UniqueId++); }

    // Tasks.
    int32_t RegisterTask(int32_t TaskId);
    int32_t GetTaskIndexByTaskId(int32_t TaskId) const;
    TCSectionSegmentTask GetTaskByTaskId(int32_t TaskId) const;

    // Render data flags.
    void InvalidateStreamsC();
    void InvalidateStreamsE();
    void InvalidateStreamsR();
    void InvalidateStreams();

    void CalculateBoundingBox();

    // Build stages.
    void Update1();
    void Update2();

    // Sections from cross sections.
    void GetCrossSections();
    void RegisterPoints();
    void GetPointDistances();
    void GetTaskIndices();
    void GetSegments();
    void ProjectPoints2();

    // Surface.
    void ProjectPoints3H();
    void NormalizePoints3H();
    void ProjectSidePointsH();
    void CenterPointsAroundAxis();
    void ProjectSidePoints3H();
    void MatchFamilies();
    void TesselateMain(TBreaklineLevel BreaklineLevel);
    int32_t GetTaskIndex(int32_t CountC, int32_t CountN, int32_t IndexC, int32_t IndexN, int32_t TaskIndexIndex,
                         const TCSection& CSection1, const TCSection& CSection2) const;
    void MainPolygonTesselate(int32_t TaskIndex, int32_t Side, int32_t Direction, std::vector<int32_t> Indices);

    // Walls and caps.
    void ProjectSidePointsV();
    void TesselateSides();
    void ProjectPoints3V();
    void TesselateCaps();

    // Mesh.
    void LinkTriangles();
    void LinkPointsToTriangles();
    void GenerateVertexConnectivity();
    polyra::vcTVector3 GetVertexNormal(int32_t V, const TCSectionTriangle* T, double Threshold) const;
    void GenerateNormalsE(bool Smooth);
    void GenerateNormalsR();
    void LightE(const polyra::vcTVector3& Direction, double Ambient);
    void LightRAmbient(double Intensity);
    void LightRDirectional(const polyra::vcTVector3& Direction, double Intensity);
    // The sky's light: direction, ambient level and the two diffuse levels.
    void LightR(const polyra::vcTVector3& Direction, double Ambient, double Diffuse1, double Diffuse2);
    void ProjectPointsDistance();
    void GenerateTexCoordsR();
    void TransformHalCoordinates();

    // Frames and queries.
    void GetFrames();
    TT3dRoadFrame GetFrame(double Position) const;
    static double SampleCurveR(const TRoadSightCurveNodes& Curve, double Position, size_t& CurrentNode);
    static double SampleCurveL(const TRoadSightCurveNodes& Curve, double Position, size_t& CurrentNode);
    void ImportVisibility();
    void GetCSectionsFromPosition(double Position, TCSection*& CSection1, TCSection*& CSection2) const;
    bool GetPointFromDistance(double Position, double Distance, const TCSection* CSection1,
                              const TCSection* CSection2, polyra::vcTVector3& P) const;
    bool GetPositionOfPoint(const polyra::vcTVector3& P, polyra::vcTVector2& Q, polyra::vcTVector3& R,
                            int32_t& Side) const;
    bool GetPositionOfPoint(const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd, double& Position,
                            polyra::vcTVector3& ClosestPointR, polyra::vcTVector3& ClosestPointA,
                            int32_t& Side) const;

    // Lanes, class, terrain conversion.
    void GetLaneSettings();
    void CreateLanes();
    void ClassifyRoad();
    void AdjustPoints(double Adjustment);
    void DisplacePoints(double Displacement);
    void DisplaceSidePoints(double Displacement);
    std::vector<std::string> GetDebugList1() const;

    // The model as a scene object keeps it in the project: tasks, sections
    // (profiles, side points, curves, barriers, family matches), frames,
    // lane settings, branches, visibility, vertices, triangles and strip
    // outlines, nine records. Loading goes into a model fresh from its
    // constructor and re-derives the segments, lanes, class and links. A
    // stream with a count, index, task code, kind or number the writer
    // could not have made raises EVialtroError after the model's records
    // have been read past, so the stream stands after the model either way.
    void SaveToStream(TStream& St) const;
    void LoadFromStream(TStream& St);

private:
    mutable TCSectionAsphaltIndex AsphaltIndex;
    mutable TCSectionSurfaceTree SurfaceTree;
    void BuildSurfaceTree() const;
    void RegisterT3dTasks();
    void GetSidePoints(const TCSection& CS1, const TCSection& CS2);
    void AddRowVertex(int32_t Row, int32_t Index) { VertexRows[Row].Append(Index); }
    int32_t AddSegment(int32_t Row, const TCSectionSegment& Segment);
    void Tesselate1(int32_t TaskIndex);
    void Tesselate2(int32_t TaskIndex);
    void TesselateRows(int32_t TaskIndex, bool Submit);
    void SubmitTriangle(int32_t TaskIndex, int32_t Direction, int32_t Index1, int32_t Index2, int32_t Index3);
    void DropUnusableSections();
};

class TCSectionListSet {
public:
    explicit TCSectionListSet(const TRoadModelObjectSpace* AT3dObject) : T3dObject(AT3dObject) {}

    const TRoadModelObjectSpace* T3dObject;
    TAxisAlignedBox3 BoundingBox;
    std::vector<std::unique_ptr<TCSectionList>> CSectionLists;
    bool UpdateStreamsC = false, UpdateStreamsE = false, UpdateStreamsR = false;

    TCSectionList* NewCSectionList(int32_t RoadSetId, const TRoadModelSource* Source);
    TCSectionList* GetCSectionList(int32_t Index) const { return CSectionLists.at(size_t(Index)).get(); }
    TCSectionList* GetCSectionListByRoadSetId(int32_t RoadSetId) const;
    bool ContainsRoad(int32_t RoadSetId) const { return GetCSectionListByRoadSetId(RoadSetId) != nullptr; }
    bool ConsistsOfRoads(const std::vector<int32_t>& RoadSetIds) const;
    void CalculateBoundingBox();
    void LightE(const polyra::vcTVector3& Direction, double Ambient);
    void LightR(const polyra::vcTVector3& Direction, double Ambient, double Diffuse1, double Diffuse2);
    void ImportVisibility();
    void InvalidateStreamsC();
    void InvalidateStreamsE();
    void InvalidateStreamsR();
    void InvalidateStreams();
};

// The texture resource of a surface of that material; empty for none.
const char* RoadTextureOfMaterial(TCSectionMaterial Material);

// The orientation test of the tessellation: +1, -1 or 0 (|d| <= 1e-9) for
// d = (x3 - x1)(y2 - y1) - (x2 - x1)(y3 - y1).
int32_t RoadModelOrientation(double X1, double Y1, double X2, double Y2, double X3, double Y3);

}  // namespace vialtro
