#pragma once
// The in-view panels of the 3D window: the host panel with its title and
// status racks, the common base of its tree pages with their tool bar, the
// shared look, the root page and the diagnostic pages (debug variables,
// input routing, log). Texts are fixed English literals.
#include "view3d/panels/panel_manager.h"
#include "view3d/panels/panel_tree.h"

#include <functional>

namespace vialtro {
class TGui3ObjectManager;
}

namespace vialtro::panels3d {

// The look shared by the panels.
namespace panel_look {
vcTColor4 Black(double A = 1);
vcTColor4 White(double A = 1);
vcTColor4 LightGrey(double A = 1);
vcTColor4 Amber(double A = 1);
vcTColor4 Green(double A = 1);
vcTColor4 Olive(double A = 1);
TDebugPanelTextStyle Text14();
TDebugPanelTextStyle Text10();
TDebugPanelTextStyle Text9();
TDebugPanelTextStyle Text8();
TDebugPanelNodeStyle TitleStyle();
TDebugPanelNodeStyle StatusStyle();
TDebugPanelNodeStyle ToolBarStyle();
TDebugPanelScrollBarSettings ScrollBars();
}  // namespace panel_look

TDebugPanelTreeCompositeStyles BuildTreeStyles(bool Leaf, const TDebugPanelTextStyle& TextStyle);

// What the diagnostic pages read of the 3D view that shows the panels.
struct TDebugPanelViewInfo {
    std::function<double()> FramesPerSecond;
    // The first road-survey angle of the active camera, radians.
    std::function<double()> CameraSurveyAngle;
    // The current object's terrain computes its texture coordinates and
    // weights again.
    std::function<void()> InvalidateTerrainStreams;
    // The current object's raster terrain makes its lightmap again.
    std::function<void()> RebuildTerrainLightmap;
    // The raster renderer's counts of the last frame: patches, patch
    // triangles, links, link triangles.
    std::function<std::array<int32_t, 4>()> TerrainRendererCounts;
    // The external cameras take input exactly while the external view is on.
    std::function<void()> ExternalViewChanged;
    // The stripes, lines or markings of the road model the window's managers
    // are bound to (theirs and the model's own) are made again.
    std::function<void()> InvalidateStripes, InvalidateLines, InvalidateMarkings;
    // The current object's road models build their rendering data again.
    std::function<void()> InvalidateRoadStreams;
    // The view's gadget manager; none before the view made its gadgets.
    std::function<TGui3ObjectManager*()> Gui3Manager;
};

// The manager of a 3D window's panels, with what its pages read of the view.
class TDebugPanelManager3d : public TDebugPanelManagerInput {
public:
    using TDebugPanelManagerInput::TDebugPanelManagerInput;
    TDebugPanelViewInfo ViewInfo;
};

class TDebugPanelCustomPanel : public TDebugPanel {
public:
    TDebugPanelCustomPanel();
    // The page goes first: a tree page takes its tool bar out of Rack2.
    ~TDebugPanelCustomPanel() override;
    TDebugPanelRack* Rack1 = nullptr;  // title
    TDebugPanelRack* Rack2 = nullptr;  // status
    std::unique_ptr<TDebugPanel> NewOfSameClass() const override { return std::make_unique<TDebugPanelCustomPanel>(); }
};

class TDebugPanelCustomTree : public TDebugPanelTree {
public:
    explicit TDebugPanelCustomTree(TDebugPanel* AParent);
    ~TDebugPanelCustomTree() override;
    TDebugPanelToolBar* ToolBar = nullptr;
    static const TDebugPanelMainControlClassRec Class;
    TDebugPanelMainControlClass ClassType() const override { return &Class; }
};

class TDebugPanelRoot : public TDebugPanelCustomTree {
public:
    explicit TDebugPanelRoot(TDebugPanel* AParent);
    void Update() override { }
    static const TDebugPanelMainControlClassRec Class;
    TDebugPanelMainControlClass ClassType() const override { return &Class; }
};

class TDebugPanelDebug : public TDebugPanelCustomTree {
public:
    explicit TDebugPanelDebug(TDebugPanel* AParent);
    void Update() override;
    std::array<TDebugPanelTreeNode*, 15> Nodes3d{};
    static const TDebugPanelMainControlClassRec Class;
    TDebugPanelMainControlClass ClassType() const override { return &Class; }
};

class TDebugPanelInput : public TDebugPanelCustomTree {
public:
    explicit TDebugPanelInput(TDebugPanel* AParent);
    void Update() override;
    std::array<TDebugPanelTreeNode*, 24> Rows{};
    static const TDebugPanelMainControlClassRec Class;
    TDebugPanelMainControlClass ClassType() const override { return &Class; }
};

// The terrain settings: the terrain mode and links to the two renderers'
// pages. Clicks change the 3D tuning switches at once.
class TDebugPanelTerrain : public TDebugPanelCustomTree {
public:
    explicit TDebugPanelTerrain(TDebugPanel* AParent);
    void Update() override;
    TDebugPanelTreeNode* NodeMode = nullptr;
    static const TDebugPanelMainControlClassRec Class;
    TDebugPanelMainControlClass ClassType() const override { return &Class; }
};

class TDebugPanelTerrainTIN : public TDebugPanelCustomTree {
public:
    explicit TDebugPanelTerrainTIN(TDebugPanel* AParent);
    void Update() override;
    TDebugPanelTreeNode *NodeTexViewMode = nullptr, *NodeWireframe = nullptr, *NodeTexGenMode = nullptr,
                        *NodeTexWeightsSlopeThreshold = nullptr, *NodeTexWeightsSelectTileFactor = nullptr,
                        *NodeTexWeightsSelectFunc = nullptr, *NodeGrass = nullptr;
    static const TDebugPanelMainControlClassRec Class;
    TDebugPanelMainControlClass ClassType() const override { return &Class; }
};

class TDebugPanelTerrainDEM : public TDebugPanelCustomTree {
public:
    explicit TDebugPanelTerrainDEM(TDebugPanel* AParent);
    void Update() override;
    TDebugPanelTreeNode *NodePipeline = nullptr, *NodeRendering = nullptr, *NodeDrawingDistance = nullptr,
                        *NodeTiles = nullptr, *NodeWireframe = nullptr, *NodeLod = nullptr, *NodeScreenError = nullptr,
                        *NodeLinkMerging = nullptr, *NodeLinkColoring = nullptr, *NodeCrackFixing = nullptr;
    std::array<TDebugPanelTreeNode*, 5> NodeInfo{};
    static const TDebugPanelMainControlClassRec Class;
    TDebugPanelMainControlClass ClassType() const override { return &Class; }
};

// Options of the view that fit no other page.
class TDebugPanelMisc : public TDebugPanelCustomTree {
public:
    explicit TDebugPanelMisc(TDebugPanel* AParent);
    void Update() override;
    TDebugPanelTreeNode *NodeExternalView = nullptr, *NodeQuadTree = nullptr, *NodeFramesPerSecond = nullptr,
                        *NodeSlopeGraph = nullptr, *NodeInsetPosition = nullptr, *NodeInfiniteGrid = nullptr,
                        *NodeAnisotropicFiltering = nullptr;
    static const TDebugPanelMainControlClassRec Class;
    TDebugPanelMainControlClass ClassType() const override { return &Class; }
};

// The options of the view's gadgets: the focused gadget's control panel
// side, the manager's panel style and its debug drawing. Without a focused
// gadget its values show "-" and their clicks do nothing.
class TDebugPanelGui3 : public TDebugPanelCustomTree {
public:
    explicit TDebugPanelGui3(TDebugPanel* AParent);
    void Update() override;
    TDebugPanelTreeNode *NodeControlSide = nullptr, *NodeControlSideways = nullptr, *NodePanelStyle = nullptr,
                        *NodeDebugHit = nullptr, *NodeDebugControl = nullptr;
    static const TDebugPanelMainControlClassRec Class;
    TDebugPanelMainControlClass ClassType() const override { return &Class; }
};

class TDebugPanelCustomMemo : public TDebugPanelMemo {
public:
    explicit TDebugPanelCustomMemo(TDebugPanel* AParent);
    void Compose() override;
    static const TDebugPanelMainControlClassRec Class;
    TDebugPanelMainControlClass ClassType() const override { return &Class; }
};

// The 3D window's panels: the manager hidden, one host panel at (32, 32)
// on the root page, sized to its content.
void CreateDebugPanels3d(TDebugPanelManagerInput& Manager);

}  // namespace vialtro::panels3d
