#pragma once
// TGrxOriz: the plan view, the world of the plan work window. Every drawing,
// picking, snapping and limits pass starts from the item list FillGrxList
// builds from the project (terrain lines and, when asked, points and
// triangles of the current terrain; the drawing layer by layer, images
// first; roads with their lines, widenings and structures; junctions; PI
// tables and print pages), by the switches of the view's settings and the
// per-layer and per-road settings it keeps. Drawing sorts the list by a
// z-order key (lower first, equal keys in list order), terrains among them;
// picking answers the topmost item near a point, a terrain triangle only
// when nothing else is near.
//
// The view is stored in a record block of the project file ("Grx<i>"):
// view position and scales, 49 switch bytes, then the drawing-layer and the
// road settings as multi-records. A block whose lists do not match the
// project is reconciled: missing entries get defaults, extras are dropped.
#include "graphics/drawing_view.h"
#include "graphics/grx2d.h"
#include "graphics/layer_view_vars.h"
#include "road/horiz.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_view.h"

#include "engine/colors.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace polyra {
class vcTImage;
}

namespace vialtro {

class TDebugPanel;
class TDrawablePanel;
class TDrawing;
class TDrawingLayer;
class TPlanContents;
class TRoad;
class TSecPanel;
class TTerrain;
class TTerrainSet;
class TTerrainSetViewSettings;
class TTerrainVolumeRenderer2d;
class TTerrainViewSettings;

// The fill options of FillGrxList (bits). The first three keep the values of
// the 2D view's own options.
inline constexpr int optAll = GrxAllItems;                    // not only what is in sight; triangles too
inline constexpr int optSelectable = GrxSelectableLayers;     // only what may be picked
inline constexpr int optTerrainIfTriangles = GrxTriangles;    // the terrain itself when triangles show
inline constexpr int optDraw = 8;                             // for drawing: the terrain draws its own elements
inline constexpr int optSeparate = 256;                       // the five group lists instead of GrxList
inline constexpr int optHolders = 512;                        // at-grade junctions twice, below and above
// Internal: the limits pass leaves the triangle faces out (their limits
// are read from the terrain at each use and are never stale).
inline constexpr int optNoTriangleFaces = 1024;

// The groups of the separate lists.
inline constexpr int GroupTerrain = 0, GroupDrawing = 1, GroupRoads = 2, GroupPrinting = 4;

// What a list entry is, which gives its z-order key.
enum class TPlanItemKind : uint8_t {
    Other,
    Terrain,
    TerrainElement,
    Drawing,
    Road,
    ParLine,
    Widening,
    Structure,
    JunctionUnder,  // an at-grade junction's pass under its secondary road
    JunctionOver,   // ... and over its main road
    Junction,       // an interchange, a merge, or an at-grade junction listed once
    Printing,       // PI tables and print pages
    Parcels,        // the parcels work's parcels, zones, axes and labels
    Volume,         // the terrain set's calculated volume (no item)
};

// The z-index of PI tables and print pages: above everything.
inline constexpr int32_t TopZIndex = 2147483647;

struct TGrxPlanViewSettings {
    bool OrizSelectable = true, RoadsVisible = true, SecWindowVisible = true, DebugPanelVisible = false,
         DrawingSelectable = true, DrawingVisible = true, DrawingPointsVisible = false;
    polyra::vcTColor4 DrawingSketchColor{0, 0.5, 1, 1};
    std::unique_ptr<TTerrainSetViewSettings> TerrainSet;
    bool TerrainSelectable = true, EktypSelectable = false, PlaisiaVisible = true;
    polyra::vcTColor4 PrintSketchColor{1, 0.5, 0, 1};
    bool GridVisible = false, RulersVisible = true, ScrollBarsVisible = true, WMSVisible = false,
         IntersectionsVisible = true, IntersectionsHelperVisible = false, IntersectionsHelpElementsVisible = false,
         IntersectionsHelpPointsVisible = false, IntersectionsZebrasVisible = true,
         IntersectionsHandlesVisible = true, IntersectionsDebugVisible = false, IntersectionsDiaplatVisible = false;
    bool Snap = true, SnapDrawingPoint = false, SnapDrawingLine = false, SnapDrawingExt = false,
         SnapDrawingIntersection = false, SnapRoadKor = false, SnapRoadDia = false, SnapRoadLine = false,
         SnapRoadLinePoint = false, SnapRoadIntersection = false, SnapGroundPoint = false,
         SnapGroundTriangleLine = false, SnapGrid = false, SnapDrawingMiddleOfLine = false, SnapVertical = false,
         SnapHorizontal = false, SnapPerp = false;
    std::vector<std::unique_ptr<TLayerViewVars>> DrawingLayers;
    std::vector<std::unique_ptr<TRoadLayerViewVars>> RoadLayers;

    TGrxPlanViewSettings();
    ~TGrxPlanViewSettings();
    // Every switch to its default except SnapGrid; the lists stay.
    void SetDefaults();
};

// The name of the companion block of the terrain view settings.
inline constexpr const char* TerrainViewSettingsBlock = "Terrain view settings (r2011.03.03)";

class TGrxOriz : public TGrx2d, public TGrxDrawingView, public ITerrainView, public TPlanPickView {
public:
    // The view of the project (aOwner), reading the plan from the project's
    // models; empty of layer and road settings until
    // CreateDefaultViewSettings or Load.
    explicit TGrxOriz(TCloneable* aOwner);
    // The same over other contents (tests).
    TGrxOriz(TCloneable* aOwner, std::unique_ptr<TPlanContents> Contents);
    ~TGrxOriz() override;

    int32_t ViewType() const override { return ViewTypePlan; }
    TPlanContents& Contents() const { return *FContents; }

    // ---- the web map under the plan ----
    // The map image, gamma-corrected, drawn under everything while the
    // view's WMSVisible is on; its lower-left corner and size in the world.
    std::unique_ptr<polyra::vcTImage> GeoImage;
    double GeoImageX = 0, GeoImageY = 0, GeoImageWidth = 0, GeoImageHeight = 0;
    // The window the image was asked for (left, right, bottom, top and its
    // size in pixels); a request for the same window fetches nothing.
    std::array<double, 6> GeoImageWindow{};
    void SetGeoImage(std::unique_ptr<polyra::vcTImage> Image, double X, double Y, double Width, double Height);
    // Labels drawn over the plan in white, 20 pixels high, centred on their
    // points (the quarters while the quarter dialog asks).
    std::vector<std::pair<TRealPoint, std::string>> OverlayLabels;
    void DropGeoImage();

    // ---- settings ----
    // One entry per drawing layer and per road, default terrain settings
    // for every terrain.
    void CreateDefaultViewSettings();
    // The settings of road iRoad of the plan: a road without its entry gets
    // one with the defaults; nothing for an index outside the plan.
    TRoadLayerViewVars* RoadSettings(int32_t iRoad);
    TLayerViewVars* DrawingLayerSettings(int32_t iLayer);
    TLayerViewVars* GetDrawingViewVarsByLayer(const void* Layer) const;
    TRoadLayerViewVars* GetRoadViewVarsByLayer(const void* Layer) const;
    // The plan's road list changes: a road about to leave it takes its
    // settings aside (they come back when the same road joins again, as an
    // undo puts it back), a road that joined gets its place in the list, so
    // that the settings stay with their roads.
    void RoadLeaving(const TRoad& Road);
    void RoadJoined(TRoad& Road);
    void StoreRoadViewSettings();
    void RestoreRoadViewSettings();
    // The terrain view settings of a terrain, made when missing.
    TTerrainViewSettings& TerrainViewSettings(const TTerrain* Terrain);
    // What the terrains ask of the view they draw in.
    TTerrainViewSettings& TerrainViewSettings(const TTerrain& Terrain) override
    {
        return TerrainViewSettings(&Terrain);
    }
    TTerrainSetShading& TerrainShading() override;
    bool SnapGroundPoint() const override { return ViewVars.SnapGroundPoint; }
    bool SnapGroundTriangleLine() const override { return ViewVars.SnapGroundTriangleLine; }
    void RegisterTerrain(TCloneable& terrain, std::unique_ptr<TCloneable> leftWith) override;
    std::unique_ptr<TCloneable> UnregisterTerrain(TCloneable& terrain) override;
    void RegisterTerrainLayer(TTerrainLayer& layer) override;
    void UnregisterTerrainLayer(TTerrainLayer& layer) override;
    // What the history records of an edit of the terrain's (or, with a
    // layer, the layer's) visible, selectable and colour switches of this
    // view, and of the terrain's points shown, which Save keeps with it: the state bound to the view's entry,
    // found afresh each time it is read or put back (nothing while the view
    // shows the terrain no more).
    TCloneable& TerrainViewUndoState(TTerrain& Terrain, TTerrainLayer* Layer = nullptr);
    // What the history records of an edit of the project's colour scales,
    // which Save keeps with the project: the state bound to the scales of
    // the project this view shows. Put back, the roads' slope colouring and
    // the terrains' pictures are made again from the scales.
    TCloneable& ColorScalesUndoState();

    // ---- what the plan's look-ups ask ----
    bool RoadsVisible() const override { return ViewVars.RoadsVisible; }
    bool RoadVisible(int roadIndex) const override;
    const TRoad* SelectedVertex(int& piIndex) const override;

    // ---- item lists ----
    void FillGrxList(int Options) override;
    // The lists with their kinds dropped.
    void ItemsLeaving() override;
    // The current terrain's points in the box, and its triangles near a
    // point, appended to the terrain group.
    void AddTerrainPointsToGrxList(double x1, double y1, double x2, double y2, int Options);
    void AddTerrainTrianglesToGrxList(double x, double y, double delta, int Options);
    // Trims five lists (ItemCount items in all) to 16 items, taking from the
    // longest list the items before its last.
    static void ReduceList(std::array<std::vector<TGrxItem*>, 5>& List, int ItemCount);
    // The z-order key of a list entry.
    std::pair<int64_t, int64_t> ZKey(const TGrxItem* Item, TPlanItemKind Kind) const;
    struct TZEntry {
        std::pair<int64_t, int64_t> Key;
        TGrxItem* Item;
        TPlanItemKind Kind;
    };
    // The entries with their keys, in ascending key order, equal keys in
    // their order.
    void SortByZ(std::vector<TZEntry>& Entries) const;
    // The kinds of the entries of GrxList and of each group list.
    std::vector<TPlanItemKind> GrxKinds;
    std::array<std::vector<TPlanItemKind>, 5> GrxListsKinds;
    // The item of a terrain element, kept by its terrain.
    static TTerrainElementItem* TerrainItem(TTerrain& Terrain, TTerrainElementKind Kind, int32_t Index);

    // ---- drawing ----
    // While a vertex of a road, or its radius, is dragged (the road is the
    // insertion item, its mode moves a vertex or sets a radius, and the
    // world is cached), the road with its lines, widenings and structures
    // stays out of the cached world. Each later frame restores from the
    // cache only the part of the window where the road changed since the
    // frame before and draws the road and its preview there, over the rest.
    void RenderSceneDefault() override;
    // The road being dragged as above, or nothing.
    TRoad* DraggedRoad() const;
    // Pixels of the window, corners included.
    struct TPixelRect {
        int32_t X1 = 0, Y1 = 0, X2 = -1, Y2 = -1;
        bool Empty() const { return X2 < X1 || Y2 < Y1; }
        bool Contains(const TPixelRect& R) const
        {
            return R.Empty() || (R.X1 >= X1 && R.Y1 >= Y1 && R.X2 <= X2 && R.Y2 <= Y2);
        }
    };
    // Runs Move, a move of the dragged road: the changes of the world it
    // reports are the road's own and are drawn by the next drag frame. The
    // move asks for no repaint itself; Dirty is the part of the window the
    // next frame draws again, and the answer is false when that is the
    // whole window (the world changed, or there is no frame before).
    bool MoveDraggedRoad(const std::function<void()>& Move, TPixelRect& Dirty);
    // The part of the window the last frame drew (all of it after a frame
    // of the whole world).
    const TPixelRect& LastFrameRect() const { return FFrameRect; }
    // Of a drag frame that drew part of the window, per row of that
    // rectangle from its top the first and last column whose pixels may have
    // changed (first > last where none did); null when all of it may have.
    const std::vector<std::pair<int32_t, int32_t>>* LastFrameRows() const
    {
        return FFrameRowsKnown ? &FFrameRows : nullptr;
    }
    // During a move of the dragged road, a request for the preview.
    void ChangeWorld() override;
    void Draw() override;
    void DrawDemonstration() override;
    void DrawZIndexedItems();
    // The lines beside the listed roads that have no draw points yet get
    // them, one road on each work thread: the first frame's longest part.
    void PrefillRoadLines();
    // The number of times the whole world was drawn.
    int64_t WorldDrawCount = 0;
    void DrawOverlay() override;
    void DrawTerrainMark();
    void DrawCurrentError();
    // The project's current terrain and every item but the current one, in
    // list order, into the current target.
    void DrawForRectangle();
    // The same with every item but Skipped (none when null).
    void DrawPlanItems(const TGrxItem* Skipped);
    // The whole plan, the current item too, fitted into a picture of the
    // given size: the project's thumbnail.
    std::optional<TRgbImage> ThumbnailPicture(int width, int height) override;
    bool WhitePrintMode() override { return false; }
    bool GetHint(int, int, std::string&) override { return false; }

    // The panels to show this frame: the section preview while a station
    // of a road with a section set is selected, the statistics with the
    // internal features on.
    void GetVisiblePanels(std::vector<TDrawablePanel*>& VisiblePanels) override;
    // The panels stay off the rulers and the scroll bars.
    void NarrowPanelRoom(double& Left, double& Top, double& Right, double& Bottom) const override;
    bool HatchedPanelDockSites() const override { return true; }

    // ---- picking and snapping ----
    TGrxItem* FindItemNear(double xi, double yi, double MouseNear, TFloatData& floatData) override;
    std::vector<TGrxItem*> FindItemListNear(double xi, double yi, double MouseNear) override;
    std::array<std::vector<TGrxItem*>, 5> FindItemListNearSeparate(double X, double Y, double MouseNear);
    // The snap code (150 none, 16 crossing of drawing polylines, 154 grid,
    // or the snapping item's code); sX, sY the snapped point.
    double SnapOnItem(double xi, double yi, double& sX, double& sY) override;
    void SelectItemsInBox(double aX1, double aY1, double aX2, double aY2) override;
    void ZoomExtents() override;
    // The fit into the part of the window the rulers leave (they lie over
    // the scene along the left and the top), centred there.
    void ComputeExtents(double Left, double Right, double Bottom, double Top, int32_t w, int32_t h, double& vX,
                        double& vY, double& sX, double& sY) override;
    void ReCalcLimits() override;

    // ---- terrain queries of the status bar ----
    bool QueryTerrain(double X, double Y, double& Z, double& S);
    // 0 nothing, 1 volume data (not kept yet), 2 terrain height and slope.
    int QueryTerrainSet(double X, double Y, double& Area, double& Surface, double& Volume, double& Za, double& Zb,
                        double& Z, double& S);

    // ---- storage ----
    bool Load(TKesFile& AF, const std::string& BName) override;
    // The view's place (centre and scale) came from the project's file: a
    // window shown on it keeps that place instead of fitting the plan.
    bool PlaceRead = false;
    void LoadSharedSettings(TKesFile& AF) override;
    void Save(TKesFile& AF, const std::string& BName) override;

    // ---- what the drawing items ask of a plan view ----
    TDrawingViewKind ViewKind() const override { return TDrawingViewKind::Plan; }
    TDrawingSnapFlags SnapFlags() const override;
    bool DrawingPointsVisible() const override { return ViewVars.DrawingPointsVisible; }
    void RegisterDrawingLayer(TDrawingLayer& Layer) override;
    void UnregisterDrawingLayer(TDrawingLayer& Layer) override;
    TLayerViewVars* LayerViewVars(const TDrawingLayer& Layer) const override;
    // The project's plan print scales (1000 for 1:1000): texts and images
    // sized on paper, and line types, take their size in the plan from them.
    void GetPrintScales(double& PrintScaleX, double& PrintScaleY) const override;
    void WidenLimits(double x0, double y0, double x1, double y1) override
    {
        TGrxDrawingView::WidenLimits(x0, y0, x1, y1);
    }
    using TGrx::WidenLimits;
    // The view object's own fields and operations where the drawing items'
    // interface has members of the same names: unqualified names in and
    // on the plan view are the view object's.
    using TGrx::CurrentData;
    using TGrx::CurrentItem;
    using TGrx::Demonstration;
    using TGrx::DPIScale;
    using TGrx::ExtPntCandidate;
    using TGrx::ExtPntTimeLocked;
    using TGrx::GetExtents;
    using TGrx::MouseClickNearX;
    using TGrx::MouseSnapNearX;
    using TGrx::MouseSnapNearY;
    using TGrx::PreviewMode;
    using TGrx::Prn;
    using TGrx::SetExtPntCandidate;
    using TGrx::ViewScaleX;
    using TGrx::ViewScaleY;

    // ---- fields ----
    std::vector<std::unique_ptr<TRoadLayerViewVars>> CopyOfRoadViewSettings;
    int32_t HintThemeIndex = 0, HintThemeLines = 2;
    bool HintThemeBorder = false;
    TGrxPlanViewSettings ViewVars;
    double BackSize = 100, BackX = 0, BackY = 0, BackLastCheckPos = 0;
    TWorldPoint CurrentError{Undefined, Undefined};
    std::unique_ptr<TSecPanel> SecPanel;
    std::unique_ptr<TDebugPanel> DebugPanel;
    std::unique_ptr<TTerrainVolumeRenderer2d> TerrainVolumeRenderer;

private:
    std::map<std::pair<const TTerrain*, const TTerrainLayer*>, std::unique_ptr<TCloneable>> FTerrainViewStates;
    std::unique_ptr<TCloneable> FColorScalesState;
    void Init();
    // The target list of a group and its kinds.
    std::vector<TGrxItem*>& Target(int Options, int Group);
    void Add(int Options, int Group, TGrxItem* Item, TPlanItemKind Kind);
    bool InWindow(int Options, const TGrxItem& Item);
    bool InWindow(int Options, double x0, double y0, double x1, double y1);
    void FillTerrain(int Options);
    void FillDrawing(int Options);
    void FillRoads(int Options);
    void FillPrinting(int Options);
    void FillParcels(int Options);
    TTerrain* CurrentTerrain() const;
    TTerrainViewSettings* CurrentTerrainSettings();
    bool TerrainPartVisible() const;
    // GrxList sorted by the z-order key (stable), with its kinds.
    void SortGrxList();
    int PolylineCrossingSnap(double xi, double yi, double& sX, double& sY);
    // Tries one candidate of SnapOnItem.
    void TrySnap(TGrxItem& Item, double xi, double yi, double& Best, double& sX, double& sY, int& Result);

    // Which items a world pass draws while a road is dragged.
    enum class TDragPart { Everything, WithoutRoad, RoadOnly };
    void DrawZIndexedItems(TDragPart Part);
    void DrawSelectedItems(TDragPart Part);
    // Item is the dragged road or hangs on it.
    bool OfDraggedRoad(const TGrxItem& Item) const;
    // One drag frame's road over the cached world.
    void DrawDragFrame(TRoad& Road, bool WholeWindow);
    void RenewDragLimits(TRoad& Road);
    // The dragged road as the last frame drew it: per vertex its position
    // and the ends and length of each of its elements; the points of each
    // of its lines; the boxes of its widenings and structures; the pointer.
    // Kept flat and filled again in place, so that a move allocates nothing.
    struct TDragShape {
        static constexpr size_t LineStride = 3;
        bool Valid = false, Calculated = false;
        // Vertex i is VertexData[VertexStart[i]] to VertexData[VertexStart[i + 1]]:
        // X, Y, then X1, Y1, X2, Y2 and the length of each element.
        std::vector<double> VertexData;
        std::vector<size_t> VertexStart;
        // Line l is LineData[LineStart[l]] to LineData[LineStart[l + 1]]:
        // X, Y and the offset from the axis of each point (a line that
        // follows the axis is drawn at its points' offsets).
        std::vector<double> LineData;
        std::vector<size_t> LineStart;
        std::vector<std::array<double, 4>> Boxes;
        double PreX = 0, PreY = 0;
        bool ExtSnaps = false;
        size_t VertexCount() const { return VertexStart.empty() ? 0 : VertexStart.size() - 1; }
        size_t LineCount() const { return LineStart.empty() ? 0 : LineStart.size() - 1; }
    };
    void DragShapeOf(TRoad& Road, TDragShape& Shape);
    bool AnyExtSnap() const;
    // The part of the window where the road drawn as Last differs from Now;
    // false for the whole window.
    bool DragRect(const TDragShape& Last, const TDragShape& Now, TPixelRect& Rect);
    TDragShape FDragShape;
    // What the last move of the road worked out for the frame that draws
    // it: the road's shape and the part of the window to draw again (with
    // FMovedRectValid false for the whole window).
    TDragShape FMovedShape;
    TPixelRect FMovedRect;
    bool FMoved = false, FMovedRectValid = false;
    TPixelRect FFrameRect;
    std::vector<std::pair<int32_t, int32_t>> FFrameRows;
    bool FFrameRowsKnown = false;
    // Per row of the window while a road is dragged, the columns outside
    // which the surface holds the cached world (the road and the preview
    // drawn over it lie inside), X1 > X2 for none; empty when not known.
    std::vector<std::pair<int32_t, int32_t>> FRoadSpans;
    // Puts the cached world back in Rect where the road was, draws the
    // road there by Draw, and works out what changed; Rect becomes the
    // whole window when the road's rows are not known.
    void RedrawRoadSpans(TPixelRect& Rect, bool WorldDrawn, const std::function<void()>& Draw);
    TRoad* FDraggedRoad = nullptr;  // set while a pass leaves it out or draws it alone
    int FRoadMoves = 0;             // moves and drag frames under way
    TDragPart FDragPart = TDragPart::Everything;

    std::unique_ptr<TPlanContents> FContents;
    // The settings of roads that left the plan, by road and road set.
    std::map<std::pair<const TRoad*, int32_t>, std::unique_ptr<TRoadLayerViewVars>> FLeftRoadSettings;
};

// Registers the plan view's factory (view type 1) with the project models.
void RegisterPlanView(TProjectModelRegistry& registry);

}  // namespace vialtro
