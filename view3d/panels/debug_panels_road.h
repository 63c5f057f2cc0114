/*
 * Declares one tree page for each road topic, all built on TDebugPanelCustomTree and created with
 * a TDebugPanel as parent. Apart from the road page, whose Update is empty, each page keeps
 * pointers to its tree nodes as members, so that any method of the page can reach a node again
 * after it was created. Update is the virtual hook through which a page is refreshed by way of its
 * base class. A local macro gives each page its own class record and is undefined once the last
 * page is declared.
 */
#pragma once
// The road settings pages of the 3D panels: the road page with its links,
// the build and drawing switches of cross sections, stripes, lines,
// markings, barriers, tags, models and the car, the editor's snap steps,
// and the templates that new stripes, lines and markings receive. Clicks
// change the 3D tuning switches at once and make again what they change.
#include "view3d/panels/debug_panels3d.h"

namespace vialtro::panels3d {

// Expands to a static class record and the override that returns its address, so all objects of
// one page type answer with the same pointer. The record is only declared here: each page that
// uses the macro needs one definition of Class in a source file, or linking fails. Both members
// take the access level in force where the macro stands, which is public in these pages.
#define VIALTRO_PANEL_CLASS()                                                                                      \
    static const TDebugPanelMainControlClassRec Class;                                                              \
    TDebugPanelMainControlClass ClassType() const override { return &Class; }

class TDebugPanelRoad : public TDebugPanelCustomTree {
public:
    // Explicit, as in the other pages, so that a TDebugPanel pointer is never silently converted
    // into a new page.
    explicit TDebugPanelRoad(TDebugPanel* AParent);
    // Overridden with an empty body because this page holds no node pointers that would have to be
    // brought up to date.
    void Update() override {}
    VIALTRO_PANEL_CLASS()
};

class TDebugPanelCrossSections : public TDebugPanelCustomTree {
public:
    explicit TDebugPanelCrossSections(TDebugPanel* AParent);
    void Update() override;
    // Node pointers start as null in every page, so a node that was not created can be told from
    // one that was. They are raw pointers, and destroying the page does not delete what they point
    // to. Each name needs its own star and its own initialiser when one is added to such a list.
    TDebugPanelTreeNode *NodeVisible = nullptr, *NodeWireframe = nullptr, *NodeCurves = nullptr,
                        *NodeVariation = nullptr, *NodeTriangles = nullptr;
    VIALTRO_PANEL_CLASS()
};

class TDebugPanelStripes : public TDebugPanelCustomTree {
public:
    explicit TDebugPanelStripes(TDebugPanel* AParent);
    void Update() override;
    TDebugPanelTreeNode *NodeVisible = nullptr, *NodeSamplingStep = nullptr, *NodeLod = nullptr,
                        *NodeLodTolerance = nullptr, *NodeWireframe = nullptr, *NodeTriangles = nullptr;
    VIALTRO_PANEL_CLASS()
};

class TDebugPanelLines : public TDebugPanelCustomTree {
public:
    explicit TDebugPanelLines(TDebugPanel* AParent);
    void Update() override;
    TDebugPanelTreeNode *NodeVisible = nullptr, *NodeSource = nullptr, *NodeClipping = nullptr,
                        *NodeMultipass = nullptr, *NodeWireframe = nullptr, *NodeMergeStrips = nullptr,
                        *NodeClipStrips = nullptr;
    // One slot for each of four primitive nodes. The empty braces matter: without them the array
    // would hold indeterminate pointers instead of four nulls.
    std::array<TDebugPanelTreeNode*, 4> NodePrimitives{};
    VIALTRO_PANEL_CLASS()
};

class TDebugPanelMarkings : public TDebugPanelCustomTree {
public:
    explicit TDebugPanelMarkings(TDebugPanel* AParent);
    void Update() override;
    TDebugPanelTreeNode *NodeVisible = nullptr, *NodeClipping = nullptr, *NodeWireframe = nullptr,
                        *NodeType = nullptr, *NodeSource = nullptr, *NodeTesselation = nullptr,
                        *NodeTesselationStep = nullptr, *NodeTriangles = nullptr;
    VIALTRO_PANEL_CLASS()
};

class TDebugPanelBarriers : public TDebugPanelCustomTree {
public:
    explicit TDebugPanelBarriers(TDebugPanel* AParent);
    void Update() override;
    TDebugPanelTreeNode *NodeVisible = nullptr, *NodePostType = nullptr, *NodeLod = nullptr,
                        *NodeBoundingVolume = nullptr, *NodeTriangles = nullptr;
    VIALTRO_PANEL_CLASS()
};

class TDebugPanelTags : public TDebugPanelCustomTree {
public:
    explicit TDebugPanelTags(TDebugPanel* AParent);
    void Update() override;
    TDebugPanelTreeNode *NodeVisible = nullptr, *NodeTriangles = nullptr;
    VIALTRO_PANEL_CLASS()
};

class TDebugPanelModels : public TDebugPanelCustomTree {
public:
    explicit TDebugPanelModels(TDebugPanel* AParent);
    void Update() override;
    TDebugPanelTreeNode *NodeVisible = nullptr, *NodeLod = nullptr, *NodeBoundingVolume = nullptr,
                        *NodeTriangles = nullptr;
    VIALTRO_PANEL_CLASS()
};

class TDebugPanelCar : public TDebugPanelCustomTree {
public:
    explicit TDebugPanelCar(TDebugPanel* AParent);
    void Update() override;
    TDebugPanelTreeNode *NodeVisible = nullptr, *NodeTriangles = nullptr;
    VIALTRO_PANEL_CLASS()
};

class TDebugPanelEditor : public TDebugPanelCustomTree {
public:
    explicit TDebugPanelEditor(TDebugPanel* AParent);
    void Update() override;
    TDebugPanelTreeNode *NodePositionX = nullptr, *NodePositionY = nullptr, *NodeRotation = nullptr;
    VIALTRO_PANEL_CLASS()
};

class TDebugPanelTemplateStripes : public TDebugPanelCustomTree {
public:
    explicit TDebugPanelTemplateStripes(TDebugPanel* AParent);
    void Update() override;
    // NodeRoadType and NodeWide correspond to the two arguments of StripeTemplateWidth, declared
    // at the end of this header, while NodeWidth stands for a width of its own.
    TDebugPanelTreeNode *NodeType = nullptr, *NodeRoadType = nullptr, *NodeWide = nullptr, *NodeWidth = nullptr,
                        *NodeColor = nullptr, *NodeSource = nullptr, *NodeDiagram = nullptr;
    VIALTRO_PANEL_CLASS()
};

class TDebugPanelTemplateLines : public TDebugPanelCustomTree {
public:
    explicit TDebugPanelTemplateLines(TDebugPanel* AParent);
    void Update() override;
    TDebugPanelTreeNode *NodeWidth = nullptr, *NodeJoinStyle = nullptr, *NodeCapStyle = nullptr,
                        *NodeCapAlignment = nullptr, *NodeClosed = nullptr, *NodeStyle = nullptr, *NodeAxis = nullptr,
                        *NodeSegments = nullptr, *NodeLength = nullptr;
    // The fill has its own width, join, cap and cap alignment nodes beside those of the line
    // itself, so code that handles NodeWidth or NodeJoinStyle does not cover the fill.
    TDebugPanelTreeNode *NodeFillWidth = nullptr, *NodeFillJoinStyle = nullptr, *NodeFillCapStyle = nullptr,
                        *NodeFillCapAlignment = nullptr, *NodePatternName = nullptr, *NodePatternAngle = nullptr,
                        *NodePatternScale = nullptr;
    TDebugPanelTreeNode *NodeColor = nullptr, *NodeArcQuality = nullptr, *NodeTextureMode = nullptr,
                        *NodeTextureSet = nullptr, *NodeLineSize = nullptr, *NodeLineImage = nullptr,
                        *NodeJoinSize = nullptr, *NodeJoinImage = nullptr, *NodeTextureScaled = nullptr;
    VIALTRO_PANEL_CLASS()
};

class TDebugPanelTemplateMarkings : public TDebugPanelCustomTree {
public:
    explicit TDebugPanelTemplateMarkings(TDebugPanel* AParent);
    void Update() override;
    TDebugPanelTreeNode *NodeKind = nullptr, *NodeColor = nullptr;
    VIALTRO_PANEL_CLASS()
};

#undef VIALTRO_PANEL_CLASS

// The width of a stripe of that road kind (0 highway, 1 residential, 2 non
// residential), metres.
double StripeTemplateWidth(int32_t RoadKind, bool Wide);

}  // namespace vialtro::panels3d
