#pragma once
// TTerrain: one terrain of a project, a triangulated irregular network of
// points, triangles and their edges, the terrain lines that constrain it,
// layers that group its points, two quadtrees, and a raster terrain that
// answers in its place in raster mode (TerrainMode 1).
//
// Storage and links. Points, triangles, edges and lines are kept by value in
// contiguous lists; they name each other by list index, never by pointer:
//   triangle  Points[3] point indexes, Lines[3] edge indexes (LinesOf)
//             (Lines[k] joins Points[k] and Points[(k + 1) % 3])
//   edge      Points[2] point indexes, Triangles[2] the side triangles
//   line      POBPointList, point indexes in order
// -1 is none; in the point-to-line table -2 is several. Every element's Index
// equals its position in its list. Lists are reordered only through the
// elements' SwapWith, which rewrites every link, and shrunk from the tail
// (QuickDelete, DeleteTriangle, the edge's DeleteItem), so no link breaks.
// A reference to a list entry is valid only until the list grows.
//
// Side tables indexed like PointList: PointPOBData (always the length of
// PointList), PointTriangleData and PointTextLabelData (block lists, absent
// until created; PointListAdd and PointListExchange keep them in step).
//
// Relinking, after any change of the triangle set, in this order:
// SetVertexOrder (every triangle clockwise), LinkTriangles (all edges rebuilt
// from the triangles: two neighbours running their shared edge in opposite
// directions share one edge), LinkPointsToTriangles, LinkPointsToLines,
// GenerateNormals. The per-point recorded triangle and the point fans that
// GetTriangleList uses are products of LinkPointsToTriangles: code that
// writes triangles' Points directly relinks before walking around points.
//
// Quadtrees: PointTree and TriangleTree are built lazily by UpdatePointTree
// and UpdateTriangleTree; changed elements are queued (InvalidatePoint,
// InvalidateTriangle) and taken on the next update. An element leaves its
// tree before its box changes.
//
// Threads: main thread only; the terrain's own walks keep their scratch in
// the terrain (OwnWalk, gItem), so they neither nest nor run concurrently.
// The exception are the const walks that take the caller's scratch
// (TTerrainWalk): once PrepareWalks has made what they read, they may run
// on several threads at once while nothing changes the terrain.
#include "terrain/fixed_list.h"
#include "terrain/terrain_clipper.h"
#include "terrain/terrain_contour.h"
#include "terrain/quad_tree.h"
#include "terrain/terrain_dem2.h"
#include "terrain/terrain_element_kind.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_point_item_blocks.h"
#include "terrain/terrain_settings.h"
#include "terrain/terrain_text_label.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain_triangle_edge.h"
#include "terrain/terrain_walk.h"

#include "engine/vector_types.h"
#include "graphics/grx_item.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace polyra {
struct vcTVector2;
struct vcTVector3;
}

namespace vialtro {

class TQueue;
class TStack;
class TStream;
class TTerrainSet;
class TTerrainDEM;
class TTerrainElementItem;
class TTerrainPath;
class TTerrainWalkNetwork;
struct TTerrainSetShading;
class TGrx;
struct TColorScale;
class TT3dObject;
class TTerrainViewSettings;
struct TTerrainPlanStreams;
struct TSideWeights;

enum class TTerrainMergePointName { mnKeep, mnReplace, mnReplaceOnEmpty, mnReplaceOnEmptyOrConcatenate };
enum class TTerrainMergePointZ { mzKeep, mzReplace, mzReplaceOnZero, mzReplaceOnZeroOrSelect };

// The plan boxes of a terrain's points and triangles, for its quadtrees.
struct TTerrainPointBoxes {
    const TTerrain* Terrain;
    void Box(int32_t item, double& minX, double& minY, double& maxX, double& maxY) const;
};
struct TTerrainTriangleBoxes {
    const TTerrain* Terrain;
    void Box(int32_t item, double& minX, double& minY, double& maxX, double& maxY) const;
};
using TTerrainPointTree = TQuadTree<TTerrainPointBoxes>;
using TTerrainTriangleTree = TQuadTree<TTerrainTriangleBoxes>;

// One 3D vertex of a terrain point in the 3D object's frame (second axis
// up), with what the 3D renderers read of the point.
struct TT3dVertex {
    double Pos[3] = {0, 0, 0};
    const TTerrainLayer* Layer = nullptr;
    bool Visible = true;
    double TexCoord[2] = {0, 0};
    uint32_t Color = 0;
    double Slope = 0;
    int32_t Triangle = -1;
    double Distance = 0;
};

// A contour and an elevation boundary in the 3D object's frame.
struct TT3dContour {
    bool Major = false;
    double Z = 0;
    uint32_t Color = 0;
    std::vector<polyra::vcTVector3> Vertices;
};
struct TT3dZoneBoundary {
    bool Major = false;
    double Z = 0;
    std::vector<polyra::vcTVector3> Vertices;
};

struct TTerrainSoftware3dStreams;
struct TTerrainGLStreams;
class TT3dVegetationBlock;
struct TVegetationTriangle;

class TTerrain : public TBoundedGrxItem {
public:
    // The owner is the terrain set (or none for a temporary terrain). Id is 1
    // + the highest id among the set's terrains (0 for the first), the name
    // the translated "Έδαφος %s" with Id + 1.
    explicit TTerrain(TTerrainSet* AOwner);
    ~TTerrain() override;
    // How many terrains were destroyed or taken out of their set (into the
    // history) so far, on any thread. Code that found a terrain by its
    // address once may use it again while this count stays the same: no
    // terrain has gone, so neither has that one.
    static uint64_t DestroyedCount() { return FDestroyed.load(std::memory_order_acquire); }
    // A terrain taken out of its set, held elsewhere: gone as far as
    // DestroyedCount tells.
    static void NoteTakenOut() { FDestroyed.fetch_add(1, std::memory_order_acq_rel); }

    int32_t Id = 0;
    std::string Name;
    int32_t TerrainMode = 0;
    // The 3D scene object that shows this terrain, or owns it as its
    // clipped copy; none until one binds it.
    TT3dObject* T3dObject = nullptr;
    TTerrainDEM2 DEM2;
    // The terrain's 3D height mesh, or none; the OpenGL lighting pass
    // lights it, casts its shadows and makes its light map.
    std::unique_ptr<TTerrainDEM> DEM;
    TTerrainSettings Settings;
    // The ground along plan geometry (one question at a time).
    std::unique_ptr<TTerrainPath> Path;

    std::vector<TTerrainPoint> PointList;
    std::vector<TTerrainTriangle> TriangleList;
    // The corner shading of the triangles, made by the 3D shading passes
    // (EnsureTriangleShading); empty until then.
    std::vector<TTerrainTriangleShading> TriangleShading;
    // The plan light of the triangles (Light), entry i for triangle i;
    // empty until the first lighting.
    std::vector<float> TriangleIntensity;
    std::vector<TTerrainLine> POBList;
    // Contours in order, and the copies kept while contours are clipped for output.
    std::vector<std::unique_ptr<TTerrainContour>> ContourList;
    std::vector<std::unique_ptr<TTerrainContour>> StoredContourList;
    std::vector<TTerrainPointPOBdata> PointPOBData;
    std::unique_ptr<TFixedList<TTerrainPointTriangleData>> PointTriangleData;
    std::unique_ptr<TFixedList<TTerrainPointShadingData>> PointShadingData;
    // Point i's shading entry: for reading, none without one; for writing,
    // none without the triangle table, else made (zero) with its table.
    const TTerrainPointShadingData* PointShading(int32_t i) const
    {
        return PointTriangleData && PointShadingData ? PointShadingData->Items(i) : nullptr;
    }
    TTerrainPointShadingData* PointShadingForWrite(int32_t i);
    std::unique_ptr<TFixedList<TTerrainPointTextData>> PointTextLabelData;

    std::unique_ptr<TTerrainPointTree> PointTree;
    std::unique_ptr<std::vector<int32_t>> PointTreeInvalid;
    std::unique_ptr<TTerrainTriangleTree> TriangleTree;
    std::unique_ptr<std::vector<int32_t>> TriangleTreeInvalid;

    std::vector<std::unique_ptr<TTerrainLayer>> Layers;
    TTerrainLayer* CurrentLayer = nullptr;

    bool ValidExtentsPosition = false;
    double MinimumX = 0, MinimumY = 0, MinimumZ = 0, MaximumX = 0, MaximumY = 0, MaximumZ = 0;
    bool ValidExtentsSlope = false;
    double MinimumSlope = 0, MaximumSlope = 0;

    bool UpdateStreams2 = true, UpdateStreamsC = true, UpdateStreamsE = true, UpdateStreamsR = true;
    bool PointsChanged = false, ContoursChanged = false;
    bool Flagged = false;
    TTerrainMergePointName MergePointName = TTerrainMergePointName::mnReplace;
    TTerrainMergePointZ MergePointZ = TTerrainMergePointZ::mzReplace;
    int32_t ZIndex = 0, SecondaryZIndex = 0;
    double CachedArea = std::numeric_limits<double>::quiet_NaN();
    double CachedSurface = std::numeric_limits<double>::quiet_NaN();
    // The scratch list of triangle and edge walks.
    std::vector<int32_t> gItem;
    int32_t gItemCount = 0;

    // Crossing points found by FindEdgeIntersections, and the closed edges of
    // an interactive triangle insertion (three places).
    std::vector<polyra::vcTVector2> Intersections;
    int32_t IntersectionCount = 0;
    std::array<int32_t, 3> ClosedEdges{-1, -1, -1};
    int32_t ClosedEdgeCount = 0;

    // 3D vertex data (scene coordinates), one per point, and the number of
    // triangles using each point.
    std::vector<TT3dVertex> T3dVertices;
    std::vector<int32_t> T3dVertexConnectivity;
    std::vector<TT3dContour> T3dContours;
    std::vector<TT3dZoneBoundary> T3dZoneBoundaries;

    // ---- counts and access ----
    int32_t PointCount() const { return static_cast<int32_t>(PointList.size()); }
    int32_t TriangleCount() const { return static_cast<int32_t>(TriangleList.size()); }
    // The edges and the triangles' links to them. An opened terrain makes
    // them when they are first asked for, through these (also on a const
    // terrain: they are derived from the triangles), as LinkTriangles would
    // have made them at the open.
    std::vector<TTerrainTriangleEdge>& TriangleEdges()
    {
        EnsureTriangleEdges();
        return FTriangleEdgeList;
    }
    const std::vector<TTerrainTriangleEdge>& TriangleEdges() const
    {
        EnsureTriangleEdges();
        return FTriangleEdgeList;
    }
    // The edges of a triangle of this terrain's list: Lines[k] joins
    // Points[k] and Points[(k + 1) % 3].
    std::array<int32_t, 3>& LinesOf(TTerrainTriangle& Triangle)
    {
        EnsureTriangleEdges();
        return Triangle.FLines;
    }
    const std::array<int32_t, 3>& LinesOf(const TTerrainTriangle& Triangle) const
    {
        EnsureTriangleEdges();
        return Triangle.FLines;
    }
    std::array<int32_t, 3>& LinesOf(int32_t Triangle) { return LinesOf(TriangleList[static_cast<size_t>(Triangle)]); }
    const std::array<int32_t, 3>& LinesOf(int32_t Triangle) const
    {
        return LinesOf(TriangleList[static_cast<size_t>(Triangle)]);
    }
    // Makes the edges that an open left to be made. Every change of the
    // triangles makes them first, so that they come out of the triangles as
    // they were opened.
    void EnsureTriangleEdges() const
    {
        if (FEdgesPending) [[unlikely]]
            const_cast<TTerrain*>(this)->MakePendingEdges();
    }
    // Drops the edges, also those still to be made, for a caller that gives
    // every triangle its edges anew.
    void ClearTriangleEdges()
    {
        FEdgesPending = false;
        FTriangleEdgeList.clear();
        ++FEditCount;
    }
    // Whether the edges are still to be made (an open that nothing has asked
    // for edges since).
    bool TriangleEdgesPending() const { return FEdgesPending; }
    int32_t TriangleLineCount() const { return static_cast<int32_t>(TriangleEdges().size()); }
    int32_t POBCount() const { return static_cast<int32_t>(POBList.size()); }
    // std::out_of_range outside the list.
    TTerrainPoint& GetPoint(int32_t Index) { return PointList.at(static_cast<size_t>(Index)); }
    TTerrainTriangle& GetTriangle(int32_t Index) { return TriangleList.at(static_cast<size_t>(Index)); }
    TTerrainTriangleEdge& GetTriangleEdge(int32_t Index) { return TriangleEdges().at(static_cast<size_t>(Index)); }
    TTerrainLine& GetLine(int32_t Index) { return POBList.at(static_cast<size_t>(Index)); }
    const TTerrainPoint& GetPoint(int32_t Index) const { return PointList.at(static_cast<size_t>(Index)); }
    const TTerrainTriangle& GetTriangle(int32_t Index) const { return TriangleList.at(static_cast<size_t>(Index)); }
    const TTerrainTriangleEdge& GetTriangleEdge(int32_t Index) const
    {
        return TriangleEdges().at(static_cast<size_t>(Index));
    }
    TTerrainSet* OwnerSet() const;

    // ---- creation (each returns the new element, valid until its list grows) ----
    // In the current layer, named prefix + suffix when naming is on (the
    // suffix then advances), queued for the point tree.
    TTerrainPoint& NewPoint();
    TTerrainTriangle& NewTriangle();
    TTerrainTriangleEdge& NewTriangleEdge();
    TTerrainLine& NewLine(int32_t POBType);
    // An empty white contour at the end of ContourList; invalidates the streams.
    TTerrainContour& NewContour();
    int32_t ContourCount() const { return static_cast<int32_t>(ContourList.size()); }
    // StoredContourList := copies of every contour.
    void StoreContours();
    // The contours become the kept copies again, in their order; the copies go.
    void RestoreContours();

    // ---- point list maintenance (keeps the side tables the length of the list) ----
    int32_t PointListAdd(const TTerrainPoint& Point);
    // Exchanges two points with their side-table entries; Index fields and
    // links are the caller's (TTerrainPoint::SwapWith).
    void PointListExchange(int32_t Index1, int32_t Index2);
    void PointListRemoveLast();

    // ---- deletion ----
    // Removes every marked element with its dependants: triangles with a
    // marked point, edges without an unmarked triangle, lines left with too few
    // points; compacts the lists from both ends through SwapWith, splits
    // breaklines at deleted points, and relinks points to triangles and lines.
    void PerformDelete();
    // Marks the triangles whose centroid lies inside (or outside) the
    // boundary, unmarks the others, then PerformDelete.
    void DeleteTriangles(const TTerrainLine& Boundary, bool Inside);
    // 0 valid, 1 a segment crosses a triangle edge, 2 it crosses a breakline.
    int32_t ValidateBoundary(const TTerrainLine& Perimeter) const;
    // Adjusts a perimeter of this terrain (an entry of POBList) until it runs
    // along triangle edges and encloses whole triangles, keeping every point
    // it enclosed. All or nothing: on any failure the point list is restored
    // entry for entry and the result is false.
    bool ExpandBoundary(TTerrainLine& Perimeter);
    // The steps, each raising ETerrainException on failure. Snapping gives up
    // after more insertions than the terrain has points.
    void ExpandBoundarySnapPoints(TTerrainLine& Perimeter, int32_t Order);
    void ExpandBoundaryValidate(const TTerrainLine& Perimeter, int32_t MaxPointInclusionCount) const;
    void ExpandBoundaryRemoveIdentical(TTerrainLine& Perimeter);
    void ExpandBoundaryRemoveLoops(TTerrainLine& Perimeter, int32_t Order);
    void ExpandBoundaryIncludeTriangles(TTerrainLine& Perimeter);
    void DeleteAllPoints();
    void DeleteAllTriangles();
    // -1: lines of every kind.
    void DeleteAllPOB(int32_t APOBType);
    // Deletes a layer with its points; false for the only layer.
    bool DeleteLayer(TTerrainLayer* Layer);
    // The layer's points out of the terrain, the layer left.
    void DeleteLayerPoints(const TTerrainLayer& Layer);
    void ClearFlags();
    // Loads the line's points into the program's point buffer (cleared, filled, trimmed).
    void FillPointBuffer(const TTerrainLine& Line) const;
    // Removes every edge with no triangle on either side.
    void DeleteRogueEdges();
    // Removes the triangle at Index: its edges forget it, the last triangle
    // moves into its slot with every edge that named it rewritten, then
    // LinkPointsToTriangles and DeleteRogueEdges.
    void DeleteTriangle(int32_t Index);

    // ---- linking ----
    // Creates the point-to-triangle table; every point records the last
    // triangle that uses it, -1 for free points.
    void LinkPointsToTriangles();
    // Every point's line and segment: -1 none, -2 several lines; a point twice
    // in one line keeps the line and gets segment -2. The table is made anew,
    // the length of the point list.
    void LinkPointsToLines();
    // The first edge joining the two points in either order, -1 when none.
    int32_t GetEdge(int32_t P1, int32_t P2) const;
    // The edge of triangle T joining P1 and P2.
    int32_t GetEdge(int32_t P1, int32_t P2, int32_t T) const;
    // E the edge of triangle T joining P1 and P2, S the side of the other
    // triangle (2 when T is the first, 1 when the second), B that triangle
    // (-1 at the boundary). ETerrainStructureInvalid when T has no such edge
    // or the edge does not name T.
    void GetEdge(int32_t P1, int32_t P2, int32_t T, int32_t& E, int32_t& B, int32_t& S) const;

    // ---- relinking, normals and lighting ----
    // Every triangle clockwise; a triangle naming a point beyond the point
    // list is logged and skipped.
    void SetVertexOrder();
    // Rebuilds all edges from the triangles through a table of directed point
    // pairs (each pair listed at its start point): triangles in list order,
    // edges k = 0, 1, 2 from Points[k] to Points[k + 1]; the reversed pair's
    // edge takes the triangle as its second side (a third triangle overwrites
    // it), otherwise a new edge is made and the pair names it. A triangle
    // naming a point beyond the list gets no edges (-1).
    void LinkTriangles();
    void GenerateNormals();
    void GenerateVertexConnectivity();
    // The smooth normal at point V seen from triangle T (3D scene coordinates).
    polyra::vcTVector3 GetVertexNormal(int32_t V, int32_t T, double Threshold) const;
    // Gives every triangle its corner shading entry (new ones zero).
    void EnsureTriangleShading();
    // Triangle i's corner shading; all zero before the shading passes.
    const TTerrainTriangleShading& ShadingOf(size_t i) const
    {
        static const TTerrainTriangleShading none{};
        return i < TriangleShading.size() ? TriangleShading[i] : none;
    }
    // Triangle i's plan light; 0 before the lighting.
    float IntensityOf(size_t i) const { return i < TriangleIntensity.size() ? TriangleIntensity[i] : 0.0f; }
    // Stores triangle i's plan light, giving every triangle its entry first.
    void SetIntensity(size_t i, float Value);
    void GenerateNormalsE(bool Smooth);
    void GenerateNormalsR();
    // Every triangle's CalculateLighting with the direction and ambient level.
    void Light(const polyra::vcTVector3& Direction, double Ambient);
    void LightE(const polyra::vcTVector3& Direction, double Ambient);
    void LightRAmbient(double Intensity);
    void LightRDirectional(const polyra::vcTVector3& Direction, double Intensity);

    // ---- copy and merge ----
    void CopySettingsFrom(const TTerrain& Other);
    // Replaces points, triangles, edges and lines by Other's (layers are
    // added, not cleared), then relinks.
    void CopyElementsFrom(TTerrain& Other);
    void CopyFrom(TTerrain& Other);
    // Adds Other's points, triangles and lines, fusing points closer than
    // 0.001 in plan under the MergePointName and MergePointZ policies;
    // triangles that would repeat a vertex are dropped.
    void MergeWith(TTerrain& Other);
    // The point nearest (aX, aY) by max(|dx|, |dy|) below margin, -1 when none.
    int32_t FindShmeioNearest(double aX, double aY, double margin) const;

    // ---- layers ----
    // A layer named "Ενότητα %d" with the first free number (not registered
    // with the project).
    TTerrainLayer* NewLayer();
    // The project's views, print and export settings learn of the layer.
    void RegisterLayer(TTerrainLayer* Layer);
    void UnregisterLayer(TTerrainLayer* Layer);
    TTerrainLayer* GetLayer(int32_t Index) const { return Layers.at(static_cast<size_t>(Index)).get(); }
    // Ignoring case; null when none.
    TTerrainLayer* GetLayer(const std::string& Name) const;
    // The named layer, else a new one given the name and registered.
    TTerrainLayer* GetOrCreateLayer(const std::string& Name);
    int32_t LayerIndex(const TTerrainLayer* Layer) const;

    // ---- moving, reordering, raster ----
    // Moves the limits, every point and every contour; both quadtrees are
    // dropped (the next query rebuilds them).
    void Translate(double OffsetX, double OffsetY, double OffsetZ) override;
    // Reorders the triangles so that each is followed by the first later
    // one that shares a point with it (through the point fans), then
    // relinks edges and points.
    void Optimize();
    // Empties the raster and recomputes the extents.
    void EmptyDEM();

    // ---- contour clippers ----
    std::vector<std::unique_ptr<TTerrainClipper>> ClipperList;
    int32_t ClipperCount() const { return static_cast<int32_t>(ClipperList.size()); }
    TTerrainClipper& NewClipper(TTerrainClipperModeSet Mode);
    // Clip of every clipper in list order.
    void ApplyClippers();
    // The clippers made anew from the project (ClipperSource), then applied.
    void ClipContours();
    // Fills a terrain's clipper list from what the project's drawing and
    // roads ask (lines marked for contour clipping, printed road outlines);
    // set by the plan subsystem, nothing before.
    static std::function<void(TTerrain&)> ClipperSource;

    // ---- quadtrees, streams, extents ----
    void InvalidatePoint(int32_t Point, bool isnew);
    void InvalidateTriangle(int32_t Triangle, bool isnew);
    void UpdatePointTree();
    void UpdateTriangleTree();
    void ClearPointTree();
    void ClearTriangleTree();
    void CreateTriangleData(bool enable);
    // Creates (true, only when absent) or drops the per-point label table;
    // true only when it was created just now.
    bool CreateTextLabelData(bool enable);
    void InvalidateStreams();
    bool CalculateExtentsPosition();
    bool CalculateExtentsSlope();
    void CalculateExtents();
    // From the point tree when it exists, else from the extents.
    void ReCalcLimits() override;
    void ClearList() { gItemCount = 0; }
    void InsertItem(int32_t Value);
    // Marks the project changed, when the terrain belongs to one.
    void Change();
    // The terrain made a network (0) or a raster (1): the windows that name
    // the project's terrains by their kind follow a change.
    void SetTerrainMode(int32_t Mode);

    // ---- text labels ----
    // Every label of the points and contours, contour labels first; the
    // grid thins them (cells of at least 64, border 8).
    std::vector<std::unique_ptr<TTerrainTextLabel>> TextLabels;
    TTextGrid TextGrid{64, 8};
    bool ReqPointNames = false, ReqPointElevations = false, ReqContourElevations = false;
    TTerrainTextLabel& NewTextLabel();
    // Empties TextLabels; the vertices' and points' references go with them.
    void ClearTextLabels();
    // One label per point (every layer) with the box of its stored text
    // sizes at its device anchor; nothing unless names or elevations are
    // requested or without the per-point label table.
    void GeneratePointTextLabels(const TTerrainLabelView& View);
    // Contour labels of every contour with spacings s / 2 and s and border
    // s / 4 (s = HeightTextDistance / 1.5), then the point labels, then the
    // grid's thinning: an earlier label wins, so contour labels beat point
    // labels. The labels made before are emptied first.
    void GenerateTextLabels(const TTerrainLabelView& View, const TTerrainViewSettings& VS);

    // ---- plan render streams ----
    // Absent until the first build.
    std::unique_ptr<TTerrainPlanStreams> Streams2;
    // Empties the plan set's arrays and frees its attributes and streams.
    void FreeStreams2();
    // The point colours and the five per-triangle colour arrays of the plan
    // set; the triangles' Intensity must be current (Light).
    void CalculateColors(const TTerrainViewSettings& VS, const TTerrainSetShading& Shading);
    // Rebuilds the plan set for a view with these settings and clears
    // UpdateStreams2. BlueRamp: the view draws a demonstration hatched sketch.
    void CreateStreams2(TTerrainViewSettings& VS, const TTerrainSetShading& Shading, bool BlueRamp = false);
    // The terrain-line validation and point inclusion settings, inverted
    // while Ctrl (validation) or Shift (inclusion) is held down.
    static bool GetReqValidateItem();
    static bool GetReqIncludePoints();

    // ---- the plan-view face of the elements ----
    // The item of an element for views' lists, picking and selection: made
    // on the first request and kept, at a stable address, while the terrain
    // lives (see TTerrainElementItem).
    TTerrainElementItem& ElementItem(TTerrainElementKind Kind, int32_t Index)
    {
        // A point's item made before: at once (a million points are
        // selected through here).
        if (Kind == TTerrainElementKind::tePoint && static_cast<size_t>(Index) < FPointItems.size())
            if (TTerrainElementItem* item = FPointItems[static_cast<size_t>(Index)])
                return *item;
        return MakeElementItem(Kind, Index);
    }
    // The element lists are about to shift (elements removed, or every list
    // replaced): every view lets go of this terrain's element items, which
    // would name other elements at their indexes afterwards. One notice for
    // the whole change; the selected elements lose their mark.
    void ElementItemsLeaveViews();
    // Which arrangement of the point list this is: a new number whenever
    // points leave the list and others move into their indexes; the undo
    // history's states of the elements keep it and give it back with the
    // lists. A state bound to a point's index writes only into the
    // arrangement it was read from.
    uint64_t PointListGeneration() const { return FPointListGeneration; }
    void SetPointListGeneration(uint64_t Generation) { FPointListGeneration = Generation; }
    // A number no terrain's arrangement had.
    void NewPointListGeneration();
    // The elements as the undo history records them: a state bound to this
    // terrain, made on the first request (see terrain_undo_state.h).
    TCloneable& ElementsUndoState();
    // The name of the terrain, or of one of its layers, as the history
    // records a rename (see TTerrainNameState).
    TCloneable& NameUndoState(TTerrainLayer* Layer = nullptr);
    // The point whose item is at this address, told from the address alone
    // (the item is not read); -1 for any other item.
    int32_t PointOfItem(const TGrxItem* Item) const { return FPointItemBlocks.PointOf(Item); }

    // ---- plan drawing ----
    // The view's settings of this terrain and the view's terrain shading
    // (ITerrainView); std::runtime_error "TTerrain.GetViewSettings: Unknown
    // Grx type" ("...GetViewSettingsShading...") for a view that shows no
    // terrains.
    TTerrainViewSettings& GetViewSettings(TGrx& AGrx) const;
    TTerrainSetShading& GetViewSettingsShading(TGrx& AGrx) const;
    // The whole plan drawing into the view being rendered (RenderingGrx),
    // nothing outside a render.
    void Draw() override;
    // The whole plan drawing into AGrx, whose world transform is current:
    // the plan set rebuilt when invalid, labels made again when needed,
    // then faces and edges, breaklines, boundaries, contours, points and
    // labels, each as the view's settings ask. A network terrain without
    // points draws nothing.
    void Draw(TGrx& AGrx);
    // The steps of Draw, into TerrainDrawGrx with the current plan set.
    void DrawTriangles();
    void DrawBreaklines();
    void DrawBoundaries();
    void DrawContours();
    void DrawPoints();
    void DrawText();
    void DrawContourText();
    void DrawPointText();
    // Text in the engine's vector glyphs at FixedFontHeight / 32, device
    // pixels (the demonstration's labels).
    void DrawVectorText(double X, double Y, const std::string& Text);
    // The labels of the view anew when the request, the view scale, the
    // font or the points or contours changed since the last time; the text
    // sizes are measured again when the font or the data changed.
    void GenerateTextLabels(TGrx& AGrx);
    // The pixel sizes of every point's name and elevation, and of every
    // contour's elevation, in this font (styles FontStyleBold and
    // FontStyleItalics, height in points).
    void GetPointTextLabelSizes(const std::string& Font, unsigned FontStyle, int32_t FontHeight, TGrx& AGrx);
    void GetContourTextLabelSizes(const std::string& Font, unsigned FontStyle, int32_t FontHeight, TGrx& AGrx);
    // The font the label sizes were measured with; the request code (1
    // names, 2 elevations, 4 contour elevations) and view scale of the last
    // label generation; whether the demonstration made its labels.
    std::string FixedFont;
    unsigned FixedFontStyle = 0;
    int32_t FixedFontHeight = 0;
    int32_t PreviousTextLabelSetting = -1;
    double PreviousTextLabelScale = 0;
    bool TextProcessedOnce = false;

    // ---- 3D rendering (views that implement ITerrainView and ITerrain3dView) ----
    // The common 3D set: a vertex per point, the contours and the view's
    // elevation boundaries in the 3D object's frame; clears UpdateStreamsC.
    void CreateStreamsC(TGrx& AGrx);
    // The software set from the common one (built first): lighting, texture
    // coordinates, the position, colour and index arrays and their streams;
    // clears UpdateStreamsE.
    void CreateStreamsE(TGrx& AGrx);
    void FreeStreamsE();
    // Every 3D vertex's elevation texture coordinate over the finite
    // limits of the view's elevation scale ((0, 0) when they are equal).
    void GenerateTexCoordsE(TGrx& AGrx);
    // The terrain through the software 3D pipeline in the view's current
    // transform, and its shadow silhouette (the view flattens the scene).
    void RenderS(TGrx& AGrx);
    void RenderShadowS(TGrx& AGrx);
    std::unique_ptr<TTerrainSoftware3dStreams> StreamsE;
    // The OpenGL data: smooth normals, the sky's light at every corner
    // (LightR: ambient, the light and its mirror about the vertical axis),
    // texture planes, coordinates and layer weights; clears UpdateStreamsR.
    void CreateStreamsR(TGrx& AGrx);
    void LightR(TGrx& AGrx);
    std::unique_ptr<TTerrainGLStreams> StreamsR;
    // The terrain through OpenGL (compatibility profile) in the view's
    // current transform: by the view's TexViewMode the blended texture
    // passes (a depth pass first) or a diagnostic view of planes, slopes or
    // selection; a raster terrain as lit quads in the terrain colour.
    // Blending is the view's to enable.
    void RenderH(TGrx& AGrx);
    // The grass of the view's visible leaves.
    void RenderVegetation(TGrx& AGrx);
    // The grass blocks of the quadtree leaves rendered so far; the 3D
    // object empties the cache when it rebuilds its quadtree.
    std::vector<std::unique_ptr<TT3dVegetationBlock>> T3dVegetationCache;
    // The cached block of a leaf, else a new one populated from the leaf's
    // triangle records and kept.
    TT3dVegetationBlock& GetVegetationBlock(const void* Node, const std::vector<TVegetationTriangle>& Leaf);

    // ---- height, slope, triangle and edge queries ----
    // Elevation on the plane of triangle T.
    double GetZFromTriangle(double X, double Y, int32_t T) const;
    // The raster answers in raster mode; otherwise the plane of the triangle
    // under the point (through the triangle quadtree); Z = 0 and false
    // outside the triangles. The seed is accepted and not used.
    bool GetZFromXY(double X, double Y, double& Z);
    bool GetZFromXY(double X, double Y, int32_t Seed, double& Z);
    double GetSlopeFromTriangle(int32_t T) const;
    // Slope 0 and false outside the triangles. Without a seed the candidates
    // come from the triangle quadtree and the lowest-index containing triangle
    // answers (what a scan of the list finds); with a seed, the walk answers.
    bool GetSlopeFromXY(double X, double Y, double& Slope);
    bool GetSlopeFromXY(double X, double Y, int32_t Seed, double& Slope);
    int32_t GetTriangleFromVertices(int32_t P1, int32_t P2, int32_t P3) const;
    // The first triangle in list order containing the point; -1 none.
    int32_t GetTriangleFromXY(double X, double Y) const;
    // Seed >= 0: a breadth-first walk from the seed over neighbours through the
    // terrain's own walk scratch; -1 when the seed's part of the network does
    // not hold the point.
    int32_t GetTriangleFromXY(double X, double Y, int32_t Seed);
    // The same answer through the caller's scratch, reading the terrain only.
    int32_t GetTriangleFromXY(double X, double Y, int32_t Seed, TTerrainWalk& Walk) const;
    // The triangle across the side of triangle T facing its corner K (the
    // side joining Points[(K + 1) % 3] and Points[(K + 2) % 3]), as the edge
    // list names it; -1 at the boundary, when no edge of T joins those
    // corners, or when the edge names T on both sides. Answers are kept in a
    // table beside the triangle list and checked on every read (the triangle
    // kept must still be another one with both corners of the side), so a
    // network changed without ForgetAcross costs a search, never a wrong
    // answer.
    int32_t TriangleAcross(int32_t T, size_t K);
    // The same answer reading the table only (a search where it does not
    // know the side yet).
    int32_t TriangleAcross(int32_t T, size_t K) const;
    // Drops the table of triangles across sides; every change of the network
    // calls it (new, moved and removed triangles, relinking, the quadtree's
    // reset).
    void ForgetAcross()
    {
        FAcross.clear();
        ++FEditCount;
    }
    // The first triangle the quadtree visits that contains the point.
    int32_t GetTriangleFromXYWithTree(double X, double Y, int32_t Seed = -1);
    // The same through the quadtree as it stands (PrepareWalks brings it up
    // to date); -1 without one.
    int32_t GetTriangleFromXYWithTree(double X, double Y) const;
    // Makes what the const walks read and would otherwise leave to be made
    // on first use: the edges and the triangle quadtree; and the walks' copy
    // of the network in plan order (TTerrainWalkNetwork), made again only
    // after the terrain changed.
    void PrepareWalks();
    // The walks' copy of the network when it still matches the terrain;
    // none before PrepareWalks, after a change, or for a network the walks
    // refuse.
    const TTerrainWalkNetwork* WalkNetwork() const;
    // How many changes the terrain was told of: every change of its points,
    // triangles, edges or their marks goes through InvalidateStreams,
    // Change, ClearFlags, ClearTriangleEdges or ForgetAcross, and each of
    // them counts one. What is derived from the network and kept keeps the
    // count it was made at.
    uint64_t EditCount() const { return FEditCount; }
    // Method 0 minimum, 1 maximum, 2 average, 3 median of the point elevations
    // in the square X +- Delta, Y +- Delta; the network's plane when no point
    // is there (or for any other method). False without points.
    bool GetZFromXYWithTree(double X, double Y, double Delta, uint8_t Method, double& z);
    // The containing triangle and its edge nearest the point's line.
    void GetTriangleEdgeFromXY(double X, double Y, int32_t Seed, int32_t& Edge, int32_t& Triangle);
    void GetTriangleEdgeFromXY(double X, double Y, int32_t& Edge, int32_t& Triangle);
    int32_t GetClosestEdge(double X, double Y) const;
    int32_t GetSuitableEdge(double X, double Y, int32_t Index) const;
    // The plan area and the sloping surface of the terrain's triangles, or of
    // a raster's cells (ForEachSurfaceTriangle).
    double CalculateArea();
    double CalculateSurface();
    double GetCalculatedArea();
    double GetCalculatedSurface();
    // Whether the segments cross with -0.00001 < U, V < 1.00001.
    static bool EdgeIntersected(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4,
                                double Y4, double& U, double& V);
    // Appends to Walk.Items the unflagged edges the segment crosses that the
    // walk has not taken yet (a scan of every edge).
    void GetEdgeListFromLineLinear(double X1, double Y1, double X2, double Y2, TTerrainWalk& Walk) const;
    // The walk from T1 (Walk.Items cleared first).
    void GetEdgeListFromLineQuick(double X1, double Y1, double X2, double Y2, int32_t T1, int32_t& T2,
                                  bool& Discontinuity, TTerrainWalk& Walk) const;
    // The edges the segment crosses, in the walk's order, in Walk.Items.
    void GetEdgeListFromLine(double X1, double Y1, double X2, double Y2, int32_t& T1, int32_t& T2,
                             bool& Discontinuity, TTerrainWalk& Walk) const;
    // The same through the terrain's own scratch, the edges in gItem[0 .. gItemCount - 1].
    void GetEdgeListFromLine(double X1, double Y1, double X2, double Y2, int32_t& T1, int32_t& T2,
                             bool& Discontinuity);
    bool CheckEdgeForOpenness(int32_t P1, int32_t P2, int32_t& Index) const;
    bool CheckEdgeForIntersection(int32_t P1, int32_t P2, polyra::vcTVector2& P) const;
    void FindEdgeIntersections(int32_t P1, int32_t P2);
    // At most three closed edges; a fourth is ignored.
    void AddClosedEdge(int32_t Index);
    void AddIntersection(const polyra::vcTVector2& P);
    // Areas[k] := the plan area of the triangles whose slope (per cent) falls
    // in zone k of the scale (ColorScaleIndexFromValue); one entry per zone.
    void CalculateSlopeAreas(const TColorScale& ColorScale, std::vector<double>& Areas) const;
    // Every triangle of the terrain's surface with its slope in per cent:
    // the triangles of a TIN with their stored slopes, or, in raster mode,
    // the raster's cells split in two (TTerrainDEM2::ForEachCellTriangle).
    // Corners as X, Y, Z triples.
    void ForEachSurfaceTriangle(const std::function<void(const double (&)[3][3], double Slope)>& Visit) const;
    // Appends the points inside the box (bounds included) whose layer is
    // visible and selectable in the settings; nothing without points.
    void AddPointsInBox(double X1, double Y1, double X2, double Y2, std::vector<int32_t>& List,
                        const TTerrainViewSettings& ViewSettings);
    // Every triangle whose box meets the square X +- Delta, Y +- Delta.
    void AddTrianglesNear(double X, double Y, double Delta, std::vector<int32_t>& List);

    // ---- storage ----
    // Set while the terrain record goes to or comes from a plain memory
    // stream (no record markers): lines and contours then store their
    // vertices as a count and a plain list.
    bool UsingMemoryStream = false;
    // The layer position each loaded point stored, until the set binds the
    // layers (FixLayers); empty otherwise.
    std::vector<int32_t> LoadedLayerIndexes;
    // The terrain record: header, two empty records, then the points,
    // triangles, lines and contours.
    void SaveToStream(TStream& St) const override;
    // Replaces the elements by the record's. Bad input never breaks the
    // network: counts are bounded by the bytes left, a point with a
    // non-finite coordinate is dropped with the triangles and line vertices
    // that use it, a triangle naming a point outside the list is dropped and
    // logged ("Link error, points " and its three indexes), line vertices
    // outside the list are dropped. Then relinks, leaving the edges to be
    // made when first asked for (EnsureTriangleEdges). False when the record
    // was damaged (what came whole is kept).
    bool ReadTerrainRecord(TStream& St);
    // ReadTerrainRecord, for callers that only know the drawing item.
    void LoadFromStream(TStream& St) override { ReadTerrainRecord(St); }
    std::string ObjectIdentifier() const override { return "Terrain"; }
    // The extension record: layers, current layer, settings, mode and the
    // raster's header.
    void SaveToStreamEx(TStream& St) const;
    // False when the record was damaged or the raster header refused.
    bool LoadFromStreamEx(TStream& St);
    // Binds every point to the layer at the position it stored (or, with no
    // layers, to one new current layer); positions outside the list bind to
    // the first layer and are logged.
    void FixLayers();

    // ---- point fans (point -> triangles using it, by triangle index) ----
    // Built on demand from the triangle list; dropped by every change of the
    // triangle set made through the terrain and by LinkPointsToTriangles;
    // kept through point and triangle exchanges.
    void InvalidatePointFans() { FFansValid = false; }
    // The triangles that use point P (lowest first after a build; any order
    // after exchanges).
    void PointFan(int32_t P, const int32_t*& First, int32_t& Count);

    // The list part of an exchange of two points or two triangles (used by
    // their SwapWith once the links are rewritten): the entries change places
    // with their side-table entries, point fans, quadtree entries and pending
    // quadtree entries.
    void ExchangePoints(int32_t I, int32_t A);
    void ExchangeTriangles(int32_t I, int32_t A);
    // Takes the last triangle out of the triangle tree, its pending list and
    // the fans before it leaves the list.
    void ForgetLastTriangle();

private:
    inline static std::atomic<uint64_t> FDestroyed{0};
    friend class TTerrainEdgeLinker;
    std::vector<TTerrainTriangleEdge> FTriangleEdgeList;
    // Set by the open, which leaves the edges to the first that asks.
    bool FEdgesPending = false;
    void MakePendingEdges();
    // In checked builds: what the edges are made from (the point count and
    // every triangle's corners in list order) as the open left it, so that
    // a change of the triangles that did not make the edges first is
    // caught when they are made.
    uint64_t TrianglesMadeOf() const;
    uint64_t FPendingTriangles = 0;
    void BuildPointFans();
    // ElementItem's way when the item is not made yet, or not a point's.
    TTerrainElementItem& MakeElementItem(TTerrainElementKind Kind, int32_t Index);
    // While the points asked of GetTriangleFromXY stay in its seed, the
    // first call brings what a step out of it reads towards the cache: the
    // triangles across its sides, their corners off the sides and their
    // entries of the table (the edges instead where the table does not know
    // them yet, found on the next call). Only memory hints: no answer depends
    // on them.
    void PrefetchAround(int32_t T);
    // The seeded search past a seed that does not clearly hold the point: S
    // the point's side weights in the seed, none when a corner index of the
    // seed is outside the point list.
    int32_t WalkFrom(double X, double Y, int32_t Seed, const TSideWeights* S);
    // The seeded search's first steps over the walks' copy where it serves:
    // the seed when it clearly holds the point, else the straight walk's
    // answer; -1 when these do not answer (or without a copy), and the
    // search over the lists decides.
    int32_t SeededOnCopy(double X, double Y, int32_t Seed) const;
    // The scratch of the terrain's own walks, made on first use.
    TTerrainWalk& OwnWalk();
    std::unique_ptr<TTerrainWalk> FOwnWalk;
    uint64_t FEditCount = 0;
    uint64_t FPointListGeneration = 0;
    std::unique_ptr<TTerrainWalkNetwork> FWalkNetwork;
    int32_t FAheadTriangle = -1;
    int32_t FAheadStage = 0;
    std::array<int32_t, 3> FAheadAcross{-1, -1, -1};
    // TriangleAcross's table, six entries per triangle or none: entry 6 T + K
    // the triangle across side K (-2 where not asked yet), entry 6 T + 3 + K
    // that triangle's corner off the side (a memory hint for PrefetchAround,
    // never checked; -1 where unknown).
    std::vector<int32_t> FAcross;
    // SetVertexOrder, gathering the least and the largest of what each
    // ordered triangle's CalculateNormals answers (a skipped triangle
    // counts with its normal as it is).
    void SetVertexOrder(double& MinimumTangent, double& MaximumTangent);
    // The slope extents from those, announced to the set.
    bool SetExtentsSlope(double MinimumTangent, double MaximumTangent);
    std::unordered_map<uint64_t, std::unique_ptr<TTerrainElementItem>> FElementItems;
    // The point items by index (a selection of many points walks them in
    // order, where the map's lookups missed the cache at every point), made
    // in the point's slot of the blocks; items of points past the end, made
    // before in the map, are kept in FMovedPointItems.
    TTerrainPointItemBlocks FPointItemBlocks;
    std::vector<std::unique_ptr<TTerrainElementItem>> FMovedPointItems;
    std::vector<TTerrainElementItem*> FPointItems;
    // Point items in the map (of indexes past the points when made).
    int32_t FMapPointItems = 0;
    std::unique_ptr<TCloneable> FElementsUndoState;
    std::unordered_map<const TTerrainLayer*, std::unique_ptr<TCloneable>> FNameUndoStates;
    bool FFansValid = false;
    std::vector<int32_t> FFanRow;     // point -> row
    std::vector<int32_t> FFanStart;   // row -> first entry (row count + 1)
    std::vector<int32_t> FFanItems;   // triangle indexes
};

// LinkTriangles a run of triangles at a time, so that a reader can link the
// triangles while they are still at hand: the edges are made anew (room for
// Triangles triangles taken at once), Link takes the triangles First to
// Last - 1 of the list, the runs in list order from the first triangle on,
// and Finish ends the rebuilding. The point list must not change meanwhile.
// The edges and links come out as LinkTriangles makes them.
class TTerrainEdgeLinker {
public:
    TTerrainEdgeLinker(TTerrain& T, size_t Triangles);
    TTerrainEdgeLinker(const TTerrainEdgeLinker&) = delete;
    TTerrainEdgeLinker& operator=(const TTerrainEdgeLinker&) = delete;
    void Link(size_t First, size_t Last);
    void Finish();

private:
    // The edge of triangle T from P1 to P2: the reversed pair's edge gets T
    // as its second triangle, else a new edge (P1, P2) with T as its first.
    int32_t LinkEdge(int32_t T, int32_t P1, int32_t P2);
    TTerrain& FTerrain;
    std::vector<int32_t> FHead;  // point -> its newest edge, -1 for none
};

// The last zone of the scale whose value does not exceed Value; 0 below the
// second zone's value (and for a scale of one zone).
int32_t ColorScaleIndexFromValue(const TColorScale& ColorScale, double Value);

// Elevation statistics of the points a box search of the point tree visits;
// each returns the number of points visited. Minimum and maximum start from
// the largest and the lowest single-precision value and write it when no
// point is found; average and median leave z unchanged then.
int32_t ZMinFromTree(const TTerrain& T, const TTerrainPointTree& Tree, const TQuadTreeSearch& Search, double& z);
int32_t ZMaxFromTree(const TTerrain& T, const TTerrainPointTree& Tree, const TQuadTreeSearch& Search, double& z);
int32_t ZAverageFromTree(const TTerrain& T, const TTerrainPointTree& Tree, const TQuadTreeSearch& Search, double& z);
int32_t ZMedianFromTree(const TTerrain& T, const TTerrainPointTree& Tree, const TQuadTreeSearch& Search, double& z);

}  // namespace vialtro
