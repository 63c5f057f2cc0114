#pragma once
// TGrx3d: the view object of a 3D view. It shows one scene object of the
// project's scene list at a time through the two cameras of that object's
// view settings, in the software back end (the editor: ground grid, planar
// shadows, terrain and road models, on paper or as a hatched sketch) or
// through OpenGL. Every frame places the view panels by the object's view
// mode, draws each panel's camera picture and lays the overlay on top.
//
// The view picks what lies under the pointer (the ground grid or the
// current object), converts between project and scene coordinates and
// keeps its settings in a block of the project file: its record (the
// elevation, the current object's id and whether its window shows), the
// view settings, the back end, the sky and the video states' bytes, and the
// terrain settings of its objects in a block of its own beside the one that
// every 3D view of the project shares.
//
// The road models draw through TT3dRoadPasses, which the road model's
// renderer implements; the plan drawing's lines come in through
// DrawingItems. Main thread only.
#include "engine/control.h"
#include "document/item_changes.h"
#include "engine/off_screen.h"
#include "graphics/grx.h"
#include "terrain/terrain_view.h"
#include "view3d/camera/camera.h"
#include "view3d/overlay/overlay.h"
#include "view3d/scene/grx3d_hints.h"
#include "view3d/scene/scene_objects.h"
#include "view3d/scene/view_settings.h"
#include "visuals/hints.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class TGrx3d;
class TT3dSky;
class TCelestialBody;
class TTerrainDEMRenderer;
class TT3dTexture;
class TGrx3dEditor;
class TInputManager;

// The texture of a terrain pass (0..7) from the common resources: blurred
// and detail grass, dirt, rock; null outside 0..7 or before the rendering
// resources are loaded.
const TT3dTexture* TerrainPassTexture(int32_t Pass);
// The placement of the rotation pivot mark: at Pivot, upright, its face
// turned horizontally towards Eye, stretched by (0.5, 2, 1).
polyra::vcTMatrix4 RotationMarkTransform(const polyra::vcTVector3& Pivot, const polyra::vcTVector3& Eye);

enum TUseSoftwareOnlyReason : uint8_t {
    soNone,
    soMandatedByUser,
    soCompositionEnabled,
    soDriverDoesNotSupportOpenGL,
    soDriverDoesNotSupportOpenGL13,
    soCannotInitializeOpenGL
};

// What the OpenGL of the last context made offers; all false until then.
struct TGLCapabilities {
    bool GLVersion13 = false, GLVertexBufferObjects = false, GLPBuffers = false, GLVertexShaders = false,
         GLFragmentShaders = false, GLShadingLanguage = false, GLShaders = false, GLAvailable = false;
};
TGLCapabilities& GLCapabilities();
void ClearOpenGLCapabilities();
// From the binding's flags of the context that is current.
void QueryOpenGLCapabilities();

// The multisampling of a new OpenGL context: quality 0 gives 2 samples,
// 1 gives 4, 2 and 3 give 8, anything else (and antialiasing off) none.
int32_t AntialiasingSamples(bool Antialiasing, int32_t Quality);

// What the view found under the pointer.
struct TGrx3dHit {
    THitTag Tag = hcNone;
    THitWorld AsWorld;
    double T = 0;
    polyra::vcTVector3 P{};
};

// The drawing passes of a scene object's road models.
class TT3dRoadPasses {
public:
    virtual ~TT3dRoadPasses() = default;
    virtual void RenderS(TGrx3d& View, TT3dObject& Object) = 0;
    virtual void RenderShadowS(TGrx3d& View, TT3dObject& Object) = 0;
    virtual void RenderH(TGrx3d& View, TT3dObject& Object) = 0;
};

// One panel of a 3D view: the cell the placement gives it and the camera
// it shows.
class TT3dViewPanel {
public:
    explicit TT3dViewPanel(TGrx3d* AGrx, int32_t AIndex) : Grx(AGrx), Index(AIndex) { }
    virtual ~TT3dViewPanel() = default;

    TGrx3d* Grx;
    int32_t Index;
    polyra::vcTVector2i Position{}, Size{};
    int32_t Border = 0;
    TCamera* Camera = nullptr;
    TCamera* CameraExt = nullptr;

    // The drawing rectangle inside the cell for the view mode: panels that
    // meet at a split keep one pixel on the side they share, the inset
    // panel one pixel all round. An unknown mode leaves X..Height as given.
    void GetViewportBoundaries(TT3dViewMode Mode, int32_t& X, int32_t& Y, int32_t& Width, int32_t& Height) const;
    virtual void Render() = 0;
};

class TT3dViewPanelSoftware : public TT3dViewPanel {
public:
    using TT3dViewPanel::TT3dViewPanel;
    // Raises EGrxError "Not implemented" in the sketch mode.
    void Render() override;
    void RenderScene();
    void RenderWorld();
    void RenderPaper();
    // The mark of a locked rotation pivot.
    void RenderRotationAxis();
};

class TT3dViewPanelOpenGL : public TT3dViewPanel {
public:
    using TT3dViewPanel::TT3dViewPanel;
    void Render() override;
    void RenderScene();
    void RenderWorld();
    void RenderScreen();
    void RenderPlane();
    void RenderRotationAxis();
    // The share of 7 x 7 rays around the body's screen position (8 pixels
    // apart) that meet no terrain; 0 without a screen position.
    double GetCelestialBodyVisibility(const TCelestialBody& Body);
    // The labels of the current object's sight-distance markers (and of
    // the camera's marker when the road camera shows it) in panel pixels.
    void RenderVisibilityMarkers();
    void RenderVisibilityOnCamera();
    void RenderVisibilityMarker(const TT3dSightMarker& Marker);
    // A callout from (X, Y), y downwards: leader, box in Color, text.
    static void RenderVisibilityValue(double X, double Y, const polyra::vcTColor3& Color, const std::string& Text);
};

// The hatched-sketch fill: every opaque pixel of Target (green the class,
// 0 terrain and 1 road; blue the shade) becomes the class's colour times
// the shade / 256 with the alpha of Hatch at its place; Hatch's sides are
// powers of two. Pixels that are not fully opaque stay.
void ApplyHatchFill(polyra::vcTSurface& Target, const polyra::vcTSurface& Hatch, const polyra::vcTColor3& TerrainColor,
                    const polyra::vcTColor3& RoadColor);

// A hint text in the single-cell mark-up unless it is mark-up already.
std::string WrapHintText(const std::string& Text);

class TGrx3d : public TGrx, public ITerrainView, public ITerrain3dView, public TCameraView, public IItemChangeView {
public:
    // The view of the project's scene list; settings for every object in it.
    TGrx3d(TCloneable* AOwner, TVialtro3d& AScene, int32_t RoadCount = 0);
    ~TGrx3d() override;

    TVialtro3d& Scene;
    double Elevation = 128;
    double AxisSize = 1000;
    double Heading = 0;
    double FElevationSum = 0;
    double AxisElevation = 0;
    std::unique_ptr<TT3dSky> Sky;
    std::array<TCamera*, 2> Cameras{};
    std::array<TCamera*, 2> CamerasExt{};
    TCamera* ActiveCamera = nullptr;
    TCamera* ActiveCameraExt = nullptr;
    TCamera* FFocusCamera = nullptr;
    polyra::vcTVector3 WorldOffset{};
    std::unique_ptr<TT3dViewSettings> ViewSettings;
    // The video states' bytes as the file held them, written back unchanged.
    std::vector<uint8_t> VideoStatesBytes;
    // The box the welcome screen's views mark, between two corners in the
    // scene frame.
    bool SelectBoxVisible = false;
    polyra::vcTVector3 SelectBox{}, SelectBox2{};
    TGrx3dHit CurrentHits;
    bool FWorldDepthBufferReq = false, FPolygonOffsetReq = false, ShadowsReq = false;
    bool InitializedEditor = false, InitializedRendering = false;
    bool FUseSoftware = true;
    bool UseSoftwareOnly = false;
    TUseSoftwareOnlyReason UseSoftwareOnlyReason = soNone;
    std::function<void(TGrx3d&)> OnCachedDraw;
    // The road models' drawing (none: the objects draw their terrains only).
    TT3dRoadPasses* RoadPasses = nullptr;
    // The plan drawing's line items, in layer and item order.
    std::function<void(std::vector<TGrxItem*>&)> DrawingItems;
    // The project's items that the view's picture does not show as they
    // change (a plan road, which it shows only in the scene objects that
    // the road's updates build); none: every item's change draws again.
    std::function<bool(const TCloneable&)> UnseenItem;
    bool DrawsNothingOf(const TCloneable& Item) const override { return UnseenItem && UnseenItem(Item); }
    // The panels and overlays of the two back ends.
    std::array<std::unique_ptr<TT3dViewPanelSoftware>, 2> PanelsS;
    std::array<std::unique_ptr<TT3dViewPanelOpenGL>, 2> PanelsH;
    TT3dOverlaySoftware OverlayS;
    TT3dOverlayOpenGL OverlayH;
    std::unique_ptr<TTerrainDEMRenderer> TerrainDEMRenderer;
    TTerrainTextureSwitches FTextureSwitches;
    // The colours and templates the view's hints take (made at creation).
    TGrx3dHintSetup HintSetup;
    // The hint box of the view, with the view's palette and templates; the
    // software overlay draws it while it shows.
    std::unique_ptr<THints> Hints;
    // The gadgets and in-view panels of the editor (grx3d_editor.h), made
    // when a back end first starts.
    std::unique_ptr<TGrx3dEditor> Editor;

    // ---- current object ----
    int32_t CurrentT3dObjectIndex() const { return FCurrentT3dObjectIndex; }
    // -1 (or an index past the list) leaves the view without an object.
    void SetCurrentT3dObjectIndex(int32_t Value);
    // Raises EGrxError "TGrx3d.SetCurrentT3dObjectId: T3dObjectId not found".
    void SetCurrentT3dObjectId(int32_t Id);
    // A view made for the 3D work window shows the object the scene's
    // LastUpdated names, when it names one, and the scene forgets it.
    void MadeForWorkspace() override;
    // The thumbnail leaves out the frame the view draws round its picture.
    int32_t ThumbnailInset() const override { return 4; }
    TT3dObject* CurrentT3dObject() const;
    TT3dObjectViewSettings* GetT3dObjectViewSettings() const;
    TT3dObjectViewSettings* GetT3dObjectViewSettings(int32_t Index) const;
    TT3dObjectViewSettings* GetT3dObjectViewSettings(const TT3dObject* Object) const;
    // The current object is lit again under the sky: its terrain keeps the
    // lighting in its streams, which are made anew at the next frame.
    void RelightCurrentObject();
    // An object of the terrain and roads of a current object that went
    // before it (a rebuild from the plan) takes that object's view and
    // becomes current; so does a new road object built on the terrain that
    // the current object shows alone.
    void InsertT3dObject(TT3dObject& Object);
    // Object 0 becomes current (none when it was the last); the view of a
    // current road object is kept for its successor.
    void RemoveT3dObject(TT3dObject& Object);
    // True once after the view went on to the successor of its object, or
    // to the road built on its terrain.
    bool TakeFollowedRebuild() { return std::exchange(FFollowedRebuild, false); }
    // The project's scene made or is about to drop an object.
    void RegisterT3dObject(TT3dObject& Object) override { InsertT3dObject(Object); }
    void UnregisterT3dObject(TT3dObject& Object) override { RemoveT3dObject(Object); }
    // The road settings follow the plan's roads.
    void RegisterRoad(int32_t Index) override { ViewSettings->InsertRoad(Index); }
    void UnregisterRoad(int32_t Index) override { ViewSettings->RemoveRoad(Index); }

    // ---- cameras ----
    void CamerasSet();
    void CamerasSetPriorities();
    void CamerasSwap();

    // ---- contexts ----
    // The window's context: software when the settings ask for it or
    // OpenGL cannot start, else OpenGL with the settings' multisampling.
    void CreateContext(polyra::vcTControlHost* Control) override;
    // A window context without OpenGL, for the editing back end.
    void CreateSoftwareContext(polyra::vcTControlHost* Control);
    // Whether the window's context draws through OpenGL.
    bool WindowContextHasOpenGL() const;
    void CreateDemonstrationContext(int32_t Width, int32_t Height) override;
    polyra::vcTContext* GetContext() override;

    // ---- drawing ----
    void Initialize();
    void InitializeEditor();
    // The sky of the view (made on the first OpenGL frame).
    void InitializeRendering();
    void Draw() override;
    void DrawSoftware();
    void DrawOpenGL();
    // The context's picture as 32-bit pixels (an OpenGL one read back).
    std::unique_ptr<polyra::vcTSurface> ReadPicture();
    void DrawDemonstration() override { Draw(); }
    void RenderSceneDefault() override { Draw(); }
    void RenderSceneDemonstration() override { Draw(); }
    // The colour-scale legends the view settings ask for, drawn over the
    // editing picture and dragged by their captions.
    void GetVisiblePanels(std::vector<TDrawablePanel*>& VisiblePanels) override;
    // The legends dock beside the editor's panels, never under them.
    void NarrowPanelArea(double& Left, double& Top, double& Right, double& Bottom) const override;
    void GetViewPanelPlacement();
    void DrawLoadingState(int32_t TaskIndex, const std::string& TaskDescription);
    // A frame that failed shows why in the view: the reason on the cleared
    // context in the back end in use; the caller presents it.
    void DrawPaintError(const std::string& Text);
    // The view mode and second software panel of the current object.
    TT3dOverlayLayout OverlayLayout() const;
    TT3dOverlayLayout OverlayLayoutH() const;

    // The highlight of the box on the current object's terrain, anew;
    // nothing while the object or its terrain is hidden.
    void BuildSelectionHighlight();

    // ---- recording (snapshots and videos) ----
    // The off-screen context of the window's size: OpenGL when the window
    // has it and pbuffers are offered, else software; with a depth buffer.
    void CreateRecordingContext();
    void DestroyRecordingContext() { ContextR.reset(); }
    void DestroyContext() { ContextW.reset(); }
    // Keeps the current object, its view mode, the cameras' states and the
    // focus, and the sky and sight-distance settings in OpenGL, for
    // RecordingEnd to put back.
    void RecordingBegin();
    void RecordingEnd();
    // Exchanges the current and the kept state; Recording flips.
    void RecordingSwitch();
    // One frame drawn into the recording context, as a new 32-bit surface
    // (the display gamma applied in the software back end).
    std::unique_ptr<polyra::vcTSurface> GetRecordingSurface();

    // ---- the view of an object that is rebuilt ----
    // A rebuild from the plan replaces the current object by a new one,
    // which the view would show with settings of its own. Kept before it:
    // the object's layout and link, its cameras and the focus, the gadgets'
    // place and its terrain and road display; given after it to the object
    // at Index, which becomes current.
    struct TKeptObjectView;
    std::shared_ptr<TKeptObjectView> KeepCurrentObjectView() const;
    void PutObjectView(const TKeptObjectView& View, int32_t Index);

    // ---- coordinates and limits ----
    polyra::vcTVector3 HalToT3d(const polyra::vcTVector3& P) const;
    polyra::vcTVector3 T3dToHal(const polyra::vcTVector3& P) const;
    void ReCalcLimits() override;
    void ZoomExtents() override;
    void ChangeElevation(double Value);
    void OnGui3ChangeAxisSize(double Value);
    void OnGui3ChangeHeading(double Value) { Heading += Value; }

    // ---- picking ----
    bool GetCamera(int32_t X, int32_t Y, TCamera*& Camera);
    bool GetRay(int32_t X, int32_t Y, polyra::vcTVector3& Ro, polyra::vcTVector3& Rd);
    TGrx3dHit DoPicking(int32_t X, int32_t Y, const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd);
    bool GetHint(int X, int Y, std::string& Hint) override;
    // The hint at a client point: the road cross section under the pointer
    // gives it (through RoadHint). Its text goes into the one-cell mark-up
    // unless it is mark-up already, and a hint at a world point is
    // projected by the camera under the pointer.
    bool GetHint(int32_t X, int32_t Y, THint& Hint);
    // The hint of the road section under the ray of the last pick (whose
    // origin is in the view's world frame); none: no section hints.
    std::function<bool(const TGrx3dHit& Hit, const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd,
                       THint& Hint)>
        RoadHint;
    // Whether the window's input manager has an action under way (no hint
    // then); none: no window.
    std::function<bool()> InputActive;

    // ---- items ----
    void FillGrxList(int Options) override;
    void SelectItemsInBox(double aX1, double aY1, double aX2, double aY2) override;
    // A 3D view finds no items by plan points.
    std::vector<TGrxItem*> FindItemListNear(double, double, double) override { return {}; }
    TGrxItem* FindItemNear(double, double, double, TFloatData&) override { return nullptr; }
    // The drawing item nearest the pick ray, within 6 (the later of equal
    // ones), with its part in FloatData; none when none is that near. An
    // item that gives no distance is never near.
    TGrxItem* FindItemNear3(const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd, TFloatData& FloatData);
    // Every drawing item within 6 of the pick ray, in list order (not owned).
    std::vector<TGrxItem*> FindItemNearList3(const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd);
    double SnapOnItem(double, double, double&, double&) override { return 0; }

    // ---- file ----
    int32_t ViewType() const override;
    bool Load(TKesFile& AFile, const std::string& AName) override;
    void Save(TKesFile& AFile, const std::string& AName) override;
    void SaveToStream(TStream& St) const;
    void LoadFromStream(TStream& St);
    void SaveTerrainSettings(TStream& St) const;
    void LoadTerrainSettings(TStream& St);

    // ---- ITerrainView ----
    TTerrainViewSettings& TerrainViewSettings(const TTerrain& Terrain) override;
    TTerrainSetShading& TerrainShading() override;

    // ---- ITerrain3dView ----
    polyra::vcTVector3 TransformVector(double X, double Y, double Z) const override;
    bool PolygonOffsetReq() const override { return FPolygonOffsetReq; }
    bool WorldDepthBufferReq() const override { return FWorldDepthBufferReq; }
    void DrawPointMarker3d(const polyra::vcTVector3& P, int32_t Kind) override;
    TTerrainSkyLight SkyLight() const override;
    const TTerrainTextureSwitches& TextureSwitches() const override { return FTextureSwitches; }
    polyra::vcTVector3 CameraPosition() const override;
    polyra::vcTMatrix4 CameraViewTransform() const override;
    bool TriangleVisible(int32_t) const override { return true; }
    bool EveryTriangleVisible() const override { return true; }
    void BindPassTexture(int32_t Pass) override;
    void BindGrassTexture(int32_t Kind) override;
    void
    ForEachVisibleLeaf(const std::function<void(const void*, const std::vector<TVegetationTriangle>&)>& Leaf) override;

    // ---- TCameraView ----
    bool DoPicking(int32_t X, int32_t Y, const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd,
                   THitRecord& Hit) override;
    double ElevationSum() const override { return FElevationSum; }
    bool UseSoftware() const override { return FUseSoftware || UseSoftwareOnly; }
    bool Demonstration() const override { return TGrx::Demonstration; }
    TCamera* FocusCamera() const override { return FFocusCamera; }
    void SetFocusCamera(TCamera* Camera) override { FFocusCamera = Camera; }
    bool ItemsBox(double& MinX, double& MinY, double& MaxX, double& MaxY) override;
    bool CursorPosition(int32_t& X, int32_t& Y) const override;
    polyra::vcTVector2 OverlayBorder() const override;
    polyra::vcTVector3* GadgetPosition() override;
    // Where the pointer is, for the cameras (none: unknown).
    std::function<bool(int32_t& X, int32_t& Y)> PointerPosition;

    // ---- editor (grx3d_editor.cpp) ----
    // The editor's pointer input goes through the window's input manager
    // (none: no input), now or once the editor is made.
    void RegisterEditorInput(TInputManager* AInputManager);
    // The window's timer: the gadget focus grace and the panels' animated
    // icons; true when the view must be drawn again.
    bool EditorTick();

private:
    int32_t FCurrentT3dObjectIndex = -1;
    // The view of the current road object that went, with its terrain and
    // roads, until the next object arrives.
    std::shared_ptr<TKeptObjectView> FReplacedView;
    int32_t FReplacedTerrainId = -1;
    std::vector<int32_t> FReplacedRoads;
    bool FFollowedRebuild = false;
    TInputManager* FEditorInput = nullptr;
    void CreateEditor();
    struct TStoredState {
        int32_t Index = -1;
        TT3dViewMode ViewMode = vmSingle;
        std::array<std::unique_ptr<TCamera>, 2> Cameras;
        int32_t FocusIndex = -1;
        std::vector<uint8_t> Sky;
        TT3dVisibilityViewSettings Visibility;
        bool Software = true;
        // Where the gadgets lie (the place a new current object would give
        // them is not where the user left them).
        bool HasGadgetPosition = false;
        polyra::vcTVector3 GadgetPosition{};
    };
    std::unique_ptr<TStoredState> FStored;
    std::unique_ptr<THintsView> FHintsView;
    std::unique_ptr<TStoredState> TakeState() const;
    void PutState(const TStoredState& S);
    void BindCameras();
};

// The name of the block with each view's own terrain settings.
std::string Grx3dTerrainBlockName(const std::string& ViewBlockName);
extern const char* const T3dTerrainSettingsBlockName;

}  // namespace vialtro
