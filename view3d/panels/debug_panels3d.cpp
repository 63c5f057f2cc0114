/*
 * Sets up the concrete debug panels of the 3D view: their shared colours and text styles, a host
 * panel with a rack at the top and one at the bottom, and the pages that fill the space between. A
 * settings page builds its nodes with empty values and binds clicks to shared switches or gadgets;
 * its Update copies the current state into the nodes, so a click shows after the next Update.
 * Pages reach the view through the hooks of the panel's manager and fall back to zeros, dashes or
 * no action when these are absent. A tree page also puts a tool bar into the host's bottom rack
 * and removes it in its destructor, so it has to die while its host is still whole.
 */
#include "view3d/panels/debug_panels3d.h"

#include "view3d/panels/debug_panel_settings.h"
#include "view3d/panels/debug_panels_road.h"

#include "view3d/gadgets/gui3_object.h"
#include "view3d/tuning/tuning_switches.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace vialtro::panels3d {

namespace panel_look {

// A is the alpha, which the panel's Opacity scales again when drawing. These functions share one
// signature so that BuildTreeStyles can take one by pointer and ask for the same colour at
// different alphas.
vcTColor4 Black(double A) { return {0, 0, 0, A}; }
vcTColor4 White(double A) { return {1, 1, 1, A}; }
vcTColor4 LightGrey(double A) { return {0.7, 0.7, 0.7, A}; }
vcTColor4 Amber(double A) { return {1, 0.8, 0, A}; }
vcTColor4 Green(double A) { return {0, 0.5, 0, A}; }
vcTColor4 Olive(double A) { return {0.5, 0.5, 0, A}; }

namespace {
TDebugPanelFontStyles Styles(std::initializer_list<TDebugPanelFontStyle> L)
{
    TDebugPanelFontStyles s;
    for (auto f : L)
        s.Include(f);
    return s;
}
}  // namespace

// Text14 serves the racks and tool bars, Text10 and Text9 the two node styles of a tree, Text8 its
// leaves and the log's default text.
TDebugPanelTextStyle Text14() { return PanelTextStyle("Arial", Styles({fsBold, fsItalics, fsShadowed}), 14); }
TDebugPanelTextStyle Text10() { return PanelTextStyle("Arial", Styles({fsBold, fsItalics, fsShadowed}), 10); }
TDebugPanelTextStyle Text9() { return PanelTextStyle("Arial", Styles({fsItalics, fsShadowed}), 9); }
TDebugPanelTextStyle Text8() { return PanelTextStyle("Arial", Styles({fsShadowed}), 8); }

// StatusStyle forwards to this style, so a change here restyles the bottom rack together with the
// title. Tool bars differ from both by their olive brush alone.
TDebugPanelNodeStyle TitleStyle() { return PanelNodeStyle({{{8, 4}}}, PanelColors(White(), Green(0.5)), Text14()); }
TDebugPanelNodeStyle StatusStyle() { return TitleStyle(); }
TDebugPanelNodeStyle ToolBarStyle() { return PanelNodeStyle({{{8, 4}}}, PanelColors(White(), Olive(0.5)), Text14()); }

// Returned by value, so a page can alter its own copy without touching the others, as the memo
// does with Brush.
TDebugPanelScrollBarSettings ScrollBars()
{
    TDebugPanelScrollBarSettings s;
    s.Pen = Black(0.4);
    s.Brush = Black(0.5);
    s.Width = 17;
    s.Margin = 2;
    s.ButtonSize = 17;
    s.ButtonColor = Green(0.5);
    s.ThumbMargin = 2;
    s.ThumbSizeMin = 17;
    s.Step = 1;
    s.Page = 2;
    return s;
}

}  // namespace panel_look

using namespace panel_look;

// Leaf affects plain text alone: its pen becomes light grey instead of white. Properties and trees
// look the same in leaves and in nodes, apart from TextStyle.
TDebugPanelTreeCompositeStyles BuildTreeStyles(bool Leaf, const TDebugPanelTextStyle& TextStyle)
{
    auto style = [&](const vcTColor4& Pen, const vcTColor4& Brush) {
        return PanelNodeStyle({{{8, 4}}}, PanelColors(Pen, Brush), TextStyle);
    };
    // Builds three variants in the order PanelNodeStyleSet takes them: Pen with brush alpha 0.5,
    // Pen with 0.8, and DisabledPen with 0.5 again. Brush is a function rather than a colour
    // because its alpha differs between them.
    auto set = [&](const vcTColor4& Pen, const vcTColor4& DisabledPen, vcTColor4 (*Brush)(double)) {
        return PanelNodeStyleSet(style(Pen, Brush(0.5)), style(Pen, Brush(0.8)), style(DisabledPen, Brush(0.5)));
    };
    const vcTColor4 textPen = Leaf ? LightGrey() : White();
    TDebugPanelTreeCompositeStyles s;
    // Text passes one pen for both roles, so disabled text looks like enabled text, while
    // properties and trees fade from white to light grey. The green brush sets the right part of a
    // text or property apart from its black left part; a tree is black throughout.
    s.Single.AsText = s.Left.AsText = set(textPen, textPen, Black);
    s.Right.AsText = set(textPen, textPen, Green);
    s.Single.AsProperty = s.Left.AsProperty = set(White(), LightGrey(), Black);
    s.Right.AsProperty = set(White(), LightGrey(), Green);
    s.Single.AsTree = s.Left.AsTree = s.Right.AsTree = set(White(), LightGrey(), Black);
    return s;
}

// The host panel.

TDebugPanelCustomPanel::TDebugPanelCustomPanel()
{
    MaximumSize = {{{512, 512}}};
    Settings.BorderColor = PanelColors(Black(), Black(0.5));
    Settings.BorderSize = {{{8, 8}}};
    Settings.Borders = Settings.BordersShadow = true;
    Settings.ButtonColors = {White(), Amber(), LightGrey()};
    Settings.CornerRadius = 8;
    Settings.Opacity = 1.0;
    Settings.Rounded = true;
    Settings.ShadowColor = {0, 0, 0, 0.4};
    Settings.ShadowOffset = {{{2, 2}}};
    // Both racks share these settings. A scale of 1.25 draws the 10 x 10 icon grid at 12.5 x 12.5
    // pixels.
    const TDebugPanelRackSettings rackSettings{{{{12, 16}}}, 4, 1.25};

    // Rack1, Rack2 and Title are plain pointers to objects held by unique_ptr in Controls and
    // Rackables, so they stay valid when those vectors grow. No page is made here; MainControl
    // stays null until one is opened.
    Rack1 = NewControl<TDebugPanelRack>();
    Rack1->Style = TitleStyle();
    Rack1->Alignment = caTop;
    Rack1->BorderColor = Black(0.4);
    Rack1->Borders = true;
    Rack1->Settings = rackSettings;
    // Keeps the title rack shown when the panel is minimized (see Shown), so its window buttons
    // remain within reach. Rack2 and the tree pages don't set this and vanish then.
    Rack1->Persistent = true;
    TDebugPanelText* title = Rack1->NewRackable<TDebugPanelText>();
    title->Style = TitleStyle();
    title->Alignment = paClient;
    Title = title;
    TDebugPanelToolBar* windowBar = Rack1->NewRackable<TDebugPanelToolBar>();
    windowBar->Style = ToolBarStyle();
    windowBar->Alignment = paRight;
    windowBar->NewButton<TDebugPanelToolBarButtonMinimize>();
    windowBar->NewButton<TDebugPanelToolBarButtonMaximize>();
    windowBar->NewButton<TDebugPanelToolBarButtonClose>();

    Rack2 = NewControl<TDebugPanelRack>();
    Rack2->Style = StatusStyle();
    Rack2->Alignment = caBottom;
    Rack2->BorderColor = Black(0.4);
    Rack2->Borders = true;
    Rack2->Settings = rackSettings;
    // History buttons belong to the panel and live as long as it does. A tree page appends its own
    // tool bar behind them and the status text, and takes it away again.
    TDebugPanelToolBar* history = Rack2->NewRackable<TDebugPanelToolBar>();
    history->Style = ToolBarStyle();
    history->NewButton<TDebugPanelToolBarButtonBack>();
    history->NewButton<TDebugPanelToolBarButtonForward>();
    TDebugPanelText* status = Rack2->NewRackable<TDebugPanelText>();
    status->Style = StatusStyle();
    status->Alignment = paClient;
}

// Destroys the page before the base class destroys the remaining controls. The page's destructor
// finds Rack2 by casting the panel to this class, which works only while this destructor runs;
// later the cast would fail and the rack might already be gone.
TDebugPanelCustomPanel::~TDebugPanelCustomPanel()
{
    if (TDebugPanelControl* page = MainControl) {
        // Cleared first, so that nothing reached from the page's destructor finds a page that is
        // half destroyed.
        MainControl = nullptr;
        // The page is matched by address and its destructor runs inside this call. That destructor
        // changes the Rackables of Rack2, not Controls, so the vector being erased from isn't
        // disturbed.
        std::erase_if(Controls, [page](const auto& c) { return c.get() == page; });
    }
}

// The tree pages.

namespace {

// Gives Create a plain function pointer for each page class, since a constructor has no address of
// its own.
template <class T>
std::unique_ptr<TDebugPanelMainControl> Make(TDebugPanel* AParent)
{
    return std::make_unique<T>(AParent);
}

// Null for a null panel and for a panel of another class; callers then do without a tool bar.
TDebugPanelRack* StatusRack(TDebugPanel* Panel)
{
    auto* host = dynamic_cast<TDebugPanelCustomPanel*>(Panel);
    return host ? host->Rack2 : nullptr;
}

}  // namespace

// The common base of the tree pages, there to be found by InheritsFrom. Create is null because
// this class isn't a page to open, so the record must not reach code that calls Create. The
// records hold just literals and addresses, which are constant initialized, so their order here
// doesn't matter.
const TDebugPanelMainControlClassRec TDebugPanelCustomTree::Class{"TDebugPanelCustomTree", nullptr, nullptr};
const TDebugPanelMainControlClassRec TDebugPanelRoot::Class{"TDebugPanelRoot", &TDebugPanelCustomTree::Class,
                                                            Make<TDebugPanelRoot>};
const TDebugPanelMainControlClassRec TDebugPanelDebug::Class{"TDebugPanelDebug", &TDebugPanelCustomTree::Class,
                                                             Make<TDebugPanelDebug>};
const TDebugPanelMainControlClassRec TDebugPanelInput::Class{"TDebugPanelInput", &TDebugPanelCustomTree::Class,
                                                             Make<TDebugPanelInput>};
const TDebugPanelMainControlClassRec TDebugPanelTerrain::Class{"TDebugPanelTerrain", &TDebugPanelCustomTree::Class,
                                                               Make<TDebugPanelTerrain>};
const TDebugPanelMainControlClassRec TDebugPanelTerrainTIN::Class{"TDebugPanelTerrainTIN", &TDebugPanelCustomTree::Class,
                                                                  Make<TDebugPanelTerrainTIN>};
const TDebugPanelMainControlClassRec TDebugPanelTerrainDEM::Class{"TDebugPanelTerrainDEM", &TDebugPanelCustomTree::Class,
                                                                  Make<TDebugPanelTerrainDEM>};
const TDebugPanelMainControlClassRec TDebugPanelMisc::Class{"TDebugPanelMisc", &TDebugPanelCustomTree::Class,
                                                            Make<TDebugPanelMisc>};
const TDebugPanelMainControlClassRec TDebugPanelGui3::Class{"TDebugPanelGui3", &TDebugPanelCustomTree::Class,
                                                            Make<TDebugPanelGui3>};
// Has no Base, so a search for the tree class doesn't find the log page.
const TDebugPanelMainControlClassRec TDebugPanelCustomMemo::Class{"TDebugPanelCustomMemo", nullptr,
                                                                  Make<TDebugPanelCustomMemo>};

TDebugPanelCustomTree::TDebugPanelCustomTree(TDebugPanel* AParent) : TDebugPanelTree(AParent)
{
    Alignment = caClient;
    BorderColor = Black(0.4);
    Borders = true;
    // Leaves get the smallest text and the dimmed pen; the two node styles step down from 10 to 9.
    Settings.LeafStyle = BuildTreeStyles(true, Text8());
    Settings.NodeStyles[0] = BuildTreeStyles(false, Text10());
    Settings.NodeStyles[1] = BuildTreeStyles(false, Text9());
    Settings.IndentSize = 16;
    Settings.ButtonSize = {{{12, 12}}};
    Settings.ButtonHeader = 4;
    Settings.ShowButtons = true;
    Settings.ColumnLengthStep = 8;
    Settings.RootClass = &TDebugPanelRoot::Class;
    HasScrollBar = true;
    ScrollBarSettings = ScrollBars();
    // The tool bar belongs to the rack, not to this page, and ToolBar merely points to it. In a
    // panel that isn't a TDebugPanelCustomPanel the page works without one.
    if (TDebugPanelRack* rack = StatusRack(AParent)) {
        ToolBar = rack->NewRackable<TDebugPanelToolBar>();
        ToolBar->Style = ToolBarStyle();
        ToolBar->Alignment = paLeft;
        ToolBar->NewButton<TDebugPanelToolBarButtonRoot>();
        ToolBar->NewButton<TDebugPanelToolBarButtonToggleButtons>();
        ToolBar->NewButton<TDebugPanelToolBarButtonExpand>();
        ToolBar->NewButton<TDebugPanelToolBarButtonCollapse>();
    }
}

// Deletes the tool bar through its owner, the rack. Left behind, it would stay in the rack next to
// the tool bar that the next tree page adds.
TDebugPanelCustomTree::~TDebugPanelCustomTree()
{
    if (TDebugPanelRack* rack = StatusRack(Parent); rack && ToolBar)
        rack->DeleteRackable(ToolBar);
}

// The menu of pages. Each leaf stores the address of a class record, not a page, so building this
// menu creates no other page.
TDebugPanelRoot::TDebugPanelRoot(TDebugPanel* AParent) : TDebugPanelCustomTree(AParent)
{
    Title = "Root";
    TDebugPanelTreeNode* options = NewNode("Options");
    options->NewNode("Terrain")->SetOnClick(&TDebugPanelTerrain::Class);
    options->NewNode("Road")->SetOnClick(&TDebugPanelRoad::Class);
    TDebugPanelTreeNode* various = NewNode("Various");
    various->NewNode("Gui3")->SetOnClick(&TDebugPanelGui3::Class);
    various->NewNode("Misc")->SetOnClick(&TDebugPanelMisc::Class);
    various->NewNode("Debug")->SetOnClick(&TDebugPanelDebug::Class);
    TDebugPanelTreeNode* system = NewNode("System");
    system->NewNode("Input")->SetOnClick(&TDebugPanelInput::Class);
    system->NewNode("Log")->SetOnClick(&TDebugPanelCustomMemo::Class);
}

TDebugPanelDebug::TDebugPanelDebug(TDebugPanel* AParent) : TDebugPanelCustomTree(AParent)
{
    Title = "Debug";
    TDebugPanelTreeNode* group = NewNode("Variables");
    // The order is a contract with Update, which writes the values by index: a caption inserted
    // here shifts the rows after it and needs the same shift there.
    const char* captions[15] = {"Frame",         "MousePos",        "Hit",          "HitTag",         "HitT",
                                "HitPoint",      "HitPointCSection", "Camera target", "Camera position", "Ray / Box",
                                "Ray / Triangle", "FPS",             "V85 speed",    "Debug Real 1",   "Debug Integer 1"};
    for (size_t i = 0; i < 15; ++i)
        Nodes3d[i] = group->NewPair(captions[i], "");
}

namespace {

// Format must hold exactly two conversions for doubles; as it isn't a literal here, the compiler
// may not check it. Output longer than 95 characters is cut, not overrun.
std::string Format2(const char* Format, double A, double B)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, Format, A, B);
    return buffer;
}

// Fixed notation can need over 300 digits for a huge double; snprintf then cuts the text at 127
// characters and still terminates it.
std::string Format3(double A, double B, double C)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.2f %.2f %.2f", A, B, C);
    return buffer;
}

}  // namespace

// Node i receives the value for caption i of the constructor. The state is read afresh from
// T3dDebug at each call and nothing is kept between calls.
void TDebugPanelDebug::Update()
{
    const TT3dDebug& d = T3dDebug();
    Nodes3d[0]->SetInteger(d.FrameCount);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d %d", d.MousePos.X, d.MousePos.Y);
    Nodes3d[1]->SetString(buffer);
    Nodes3d[2]->SetBoolean(d.Hit);
    Nodes3d[3]->SetString(d.HitTag);
    Nodes3d[4]->SetReal(d.HitT);
    Nodes3d[5]->SetString(Format3(d.HitPoint.X, d.HitPoint.Y, d.HitPoint.Z));
    Nodes3d[6]->SetString(Format2("%.2f %.2f", d.HitPointCSection.X, d.HitPointCSection.Y));
    Nodes3d[7]->SetString(Format3(d.CameraTarget.X, d.CameraTarget.Y, d.CameraTarget.Z));
    Nodes3d[8]->SetString(Format3(d.CameraSpherical.X, d.CameraSpherical.Y, d.CameraSpherical.Z));
    Nodes3d[9]->SetInteger(d.RayBox);
    Nodes3d[10]->SetInteger(d.RayTriangle);
    const TDebugPanelViewInfo* info = ViewInfoOf(Parent);
    // Both the view info and the hook can be missing, and calling an empty std::function throws,
    // so both are tested first. The row shows 0 then.
    const double fps = info && info->FramesPerSecond ? info->FramesPerSecond() : 0;
    Nodes3d[11]->SetReal(fps, 3, 2);
    const double angle = info && info->CameraSurveyAngle ? info->CameraSurveyAngle() : 0;
    Nodes3d[12]->SetReal(angle * 180 / std::numbers::pi, 5, 2);
    Nodes3d[13]->SetReal(d.DebugReal1, 5, 2);
    Nodes3d[14]->SetInteger(d.DebugInteger1);
}

TDebugPanelInput::TDebugPanelInput(TDebugPanel* AParent) : TDebugPanelCustomTree(AParent)
{
    Title = "Input";
    const char* groups[2][2] = {{"Waiting", "Priority"}, {"Active", "Action"}};
    for (int32_t g = 0; g < 2; ++g) {
        TDebugPanelTreeNode* group = NewNode(groups[g][0]);
        TDebugPanelTreeNode* header = group->NewPair("System", groups[g][1]);
        header->ShowButton = false;
        // Twelve rows per group share one array: Waiting takes 0 to 11 and Active 12 to 23. For g
        // = 1 and i = 3 the index is 1 * 12 + 3 = 15.
        for (int32_t i = 0; i < 12; ++i)
            Rows[size_t(g * 12 + i)] = header->NewPair("", "");
    }
    // Set on the first waiting row alone; no row of the Active group gets a minimum width here.
    Rows[0]->Columns[1].MinSize.X = 112;
}

void TDebugPanelInput::Update()
{
    // Blanks both columns of all rows first. The lists can be shorter than last time, and without
    // this the names of objects that have left would stay on view, also when there is no input
    // manager.
    for (TDebugPanelTreeNode* row : Rows) {
        row->SetString("", 0);
        row->SetString("", 1);
    }
    // Owner may be null or another kind of manager; the cast gives null for both. Parent itself is
    // dereferenced and must be set.
    auto* manager = dynamic_cast<const TDebugPanelManagerInput*>(Parent->Owner);
    const TInputManager* input = manager ? manager->InputManager : nullptr;
    if (!input)
        return;
    // A leading tilde marks a disabled object, so a disabled Pan would read ~Pan.
    auto name = [](const TInputObject& O) { return (O.Enabled() ? "" : "~") + O.Name; };
    // Objects beyond the twelfth are left out, since index 12 would already be the first Active
    // row.
    for (size_t i = 0; i < input->WaitingObjects.size() && i < 12; ++i) {
        Rows[i]->SetString(name(*input->WaitingObjects[i]), 0);
        Rows[i]->SetInteger(input->WaitingObjects[i]->Priority());
    }
    // Same limit, shifted by 12 into the second half of Rows; the second column holds the action
    // here instead of the priority.
    for (size_t i = 0; i < input->ActiveObjects.size() && i < 12; ++i) {
        Rows[12 + i]->SetString(name(*input->ActiveObjects[i]), 0);
        Rows[12 + i]->SetString(input->ActiveObjects[i]->GetActionString());
    }
}

// The terrain pages.

TDebugPanelTerrain::TDebugPanelTerrain(TDebugPanel* AParent) : TDebugPanelCustomTree(AParent)
{
    Title = "Terrain";
    // The mode toggles between 0 and 1. Next casts and wraps, so 1 becomes (1 + 1) % 2 = 0.
    NodeMode = Setting(NewNode("Options"), "Mode", [] { Next(T3dSwitches().TerrainMode, 2); });
    TDebugPanelTreeNode* modes = NewNode("Modes");
    modes->NewNode("TIN")->SetOnClick(&TDebugPanelTerrainTIN::Class);
    modes->NewNode("DEM")->SetOnClick(&TDebugPanelTerrainDEM::Class);
}

// The names stand in the order of the mode's values, and their number matches the count given to
// Next. Pick shows an empty text for a value outside the list, so a new mode needs a change in
// both places.
void TDebugPanelTerrain::Update() { NodeMode->SetString(Pick({"TIN", "DEM"}, T3dSwitches().TerrainMode)); }

TDebugPanelTerrainTIN::TDebugPanelTerrainTIN(TDebugPanel* AParent) : TDebugPanelCustomTree(AParent)
{
    Title = "TIN";
    // The clicks capture s by reference. As s is itself a reference, they refer to the shared
    // switches and not to this local, and stay valid after the constructor returns.
    T3dTuningSwitches& s = T3dSwitches();
    TDebugPanel* panel = AParent;
    // Copied into the clicks that need it. The hook is looked up at the click, not here, and a
    // view without it is skipped silently.
    auto invalidate = [panel] { Call(panel, &TDebugPanelViewInfo::InvalidateTerrainStreams); };
    TDebugPanelTreeNode* rendering = NewNode("Rendering");
    NodeTexViewMode = Setting(rendering, "View mode", [&s] { Next(s.TinViewMode, 4); });
    NodeWireframe = Setting(rendering, "Wireframe", [&s] { s.TinWireframe = !s.TinWireframe; });
    TDebugPanelTreeNode* textures = NewNode("Textures");
    // The four texture settings change their switch first and invalidate the terrain streams
    // afterwards, so that whatever the hook does already sees the new value. View mode, wireframe
    // and grass change their switch alone.
    NodeTexGenMode = Setting(textures->NewNode("Generation"), "Mode", [&s, invalidate] {
        Next(s.TinTextureMode, 2);
        invalidate();
    });
    NodeTexWeightsSlopeThreshold = Setting(textures->NewNode("Slope"), "Threshold", [&s, invalidate] {
        Next(s.TinSlopeThreshold, 18);
        invalidate();
    });
    TDebugPanelTreeNode* select = textures->NewNode("Select");
    NodeTexWeightsSelectTileFactor = Setting(select, "Tiling", [&s, invalidate] {
        Next(s.TinTileFactor, 4);
        invalidate();
    });
    NodeTexWeightsSelectFunc = Setting(select, "Function", [&s, invalidate] {
        Next(s.TinSelectFunction, 5);
        invalidate();
    });
    NodeGrass = Setting(NewNode("Objects"), "Grass", [&s] { s.TinGrass = !s.TinGrass; });
}

void TDebugPanelTerrainTIN::Update()
{
    const T3dTuningSwitches& s = T3dSwitches();
    NodeTexViewMode->SetString(Pick({"Textured", "Planes", "Slopes", "Select"}, s.TinViewMode));
    NodeWireframe->SetBoolean(s.TinWireframe);
    NodeTexGenMode->SetString(Pick({"Planar", "Adaptive"}, s.TinTextureMode));
    // The switch counts steps of 5 degrees. With 18 steps it runs from 0 to 85 degrees: 17 gives
    // 17 * 5 = 85, and the next click returns to 0.
    NodeTexWeightsSlopeThreshold->SetString(std::to_string(s.TinSlopeThreshold * 5) + " degrees");
    // The switch is an exponent of ten, so its values 0 to 3 show as 1, 10, 100 and 1000.
    NodeTexWeightsSelectTileFactor->SetReal(std::pow(10.0, s.TinTileFactor));
    NodeTexWeightsSelectFunc->SetString(Pick({"None", "EaseTo1", "EaseTo2", "EaseTo3", "Step"}, s.TinSelectFunction));
    NodeGrass->SetBoolean(s.TinGrass);
}

TDebugPanelTerrainDEM::TDebugPanelTerrainDEM(TDebugPanel* AParent) : TDebugPanelCustomTree(AParent)
{
    Title = "DEM";
    T3dTuningSwitches& s = T3dSwitches();
    TDebugPanel* panel = AParent;
    TDebugPanelTreeNode* rendering = NewNode("Rendering");
    NodePipeline = Setting(rendering, "Pipeline", [&s] { s.DemPipeline = !s.DemPipeline; });
    NodeRendering = Setting(rendering, "Rendering", [&s] { s.DemRendering = !s.DemRendering; });
    NodeDrawingDistance = Setting(rendering, "Drawing distance", [&s] { Next(s.DemDrawingDistance, 11); });
    // The switch is flipped before the call, so the lightmap is rebuilt with the new tile setting
    // in place.
    NodeTiles = Setting(rendering, "Tiles", [&s, panel] {
        s.DemTiles = !s.DemTiles;
        Call(panel, &TDebugPanelViewInfo::RebuildTerrainLightmap);
    });
    NodeWireframe = Setting(rendering, "Wireframe", [&s] { s.DemWireframe = !s.DemWireframe; });
    TDebugPanelTreeNode* lod = NewNode("Level of Detail");
    NodeLod = Setting(lod, "Enabled", [&s] { s.DemLod = !s.DemLod; });
    // Cycles from 1 to 16 without passing 0, unlike Next, which starts at 0: 15 % 16 + 1 = 16,
    // then 16 % 16 + 1 = 1.
    NodeScreenError = Setting(lod, "Screen error", [&s] { s.DemLodScreenError = s.DemLodScreenError % 16 + 1; });
    NodeLinkMerging = Setting(lod, "Link merging", [&s] { s.DemLodLinkMerging = !s.DemLodLinkMerging; });
    NodeLinkColoring = Setting(lod, "Link coloring", [&s] { s.DemLodLinkColoring = !s.DemLodLinkColoring; });
    NodeCrackFixing = Setting(lod, "Crack fixing", [&s] { s.DemLodCrackFixing = !s.DemLodCrackFixing; });
    TDebugPanelTreeNode* info = NewNode("Information");
    // The first four follow the order of the counts from the view's hook; the fifth is summed in
    // Update.
    const char* captions[5] = {"Patches", "Patch triangles", "Links", "Link triangles", "Total triangles"};
    for (size_t i = 0; i < 5; ++i)
        NodeInfo[i] = info->NewPair(captions[i], "");
}

void TDebugPanelTerrainDEM::Update()
{
    const T3dTuningSwitches& s = T3dSwitches();
    NodePipeline->SetString(s.DemPipeline ? "Programmable" : "Fixed function");
    NodeRendering->SetString(s.DemRendering ? "Vertex buffer objects" : "Vertex arrays");
    // Eleven steps of 1000 from 10000: step 0 shows 10000, step 3 shows 13000 and step 10 shows
    // 20000.
    NodeDrawingDistance->SetInteger(int64_t(s.DemDrawingDistance) * 1000 + 10000);
    NodeTiles->SetBoolean(s.DemTiles);
    NodeWireframe->SetBoolean(s.DemWireframe);
    NodeLod->SetBoolean(s.DemLod);
    NodeScreenError->SetInteger(s.DemLodScreenError);
    NodeLinkMerging->SetBoolean(s.DemLodLinkMerging);
    NodeLinkColoring->SetBoolean(s.DemLodLinkColoring);
    NodeCrackFixing->SetBoolean(s.DemLodCrackFixing);
    // Starts at zero, so a view without the hook shows zeros rather than stale counts.
    std::array<int32_t, 4> counts{};
    if (const TDebugPanelViewInfo* info = ViewInfoOf(Parent); info && info->TerrainRendererCounts)
        counts = info->TerrainRendererCounts();
    for (size_t i = 0; i < 4; ++i)
        NodeInfo[i]->SetInteger(counts[i]);
    // Patch triangles plus link triangles; counts of 10, 200, 5 and 40 give 240. The cast widens
    // the sum to 64 bits, so two large 32-bit counts can't overflow.
    NodeInfo[4]->SetInteger(int64_t(counts[1]) + counts[3]);
}

TDebugPanelMisc::TDebugPanelMisc(TDebugPanel* AParent) : TDebugPanelCustomTree(AParent)
{
    Title = "Misc";
    T3dTuningSwitches& s = T3dSwitches();
    TDebugPanel* panel = AParent;
    TDebugPanelTreeNode* common = NewNode("Common");
    // The hook runs after the flip, so the view can read the new state from the switches.
    NodeExternalView = Setting(common, "External view", [&s, panel] {
        s.ExternalView = !s.ExternalView;
        Call(panel, &TDebugPanelViewInfo::ExternalViewChanged);
    });
    NodeQuadTree = Setting(common, "View quadtree", [&s] { s.ViewQuadTree = !s.ViewQuadTree; });
    NodeFramesPerSecond = Setting(common, "Frames per second", [&s] { s.FramesPerSecond = !s.FramesPerSecond; });
    // Shown only: the road model reads it, no click changes it.
    NodeSlopeGraph = NewNode("Graphs")->NewPair("SlopeGraph", "");
    NodeInsetPosition = Setting(NewNode("Views"), "Inset position", [&s] { Next(s.InsetPosition, 4); });
    NodeInfiniteGrid = Setting(NewNode("Software"), "Infinite grid", [&s] { s.InfiniteGrid = !s.InfiniteGrid; });
    NodeAnisotropicFiltering = Setting(NewNode("OpenGL"), "Anisotropic filtering",
                                       [&s] { s.AnisotropicFiltering = !s.AnisotropicFiltering; });
}

void TDebugPanelMisc::Update()
{
    const T3dTuningSwitches& s = T3dSwitches();
    NodeExternalView->SetBoolean(s.ExternalView);
    NodeQuadTree->SetBoolean(s.ViewQuadTree);
    NodeFramesPerSecond->SetBoolean(s.FramesPerSecond);
    NodeSlopeGraph->SetBoolean(s.SlopeGraphVisible);
    // Four names for the four values that the click's Next cycles through, in value order.
    NodeInsetPosition->SetString(Pick({"Right", "Top", "Left", "Bottom"}, s.InsetPosition));
    NodeInfiniteGrid->SetBoolean(s.InfiniteGrid);
    NodeAnisotropicFiltering->SetBoolean(s.AnisotropicFiltering);
}

namespace {

// Null when the panel has no view info, when the hook is unset, or when the hook itself returns
// null; callers have to test for it.
TGui3ObjectManager* Gui3ManagerOf(const TDebugPanel* Panel)
{
    const TDebugPanelViewInfo* info = ViewInfoOf(Panel);
    return info && info->Gui3Manager ? info->Gui3Manager() : nullptr;
}

TGui3Object* FocusedGadgetOf(const TDebugPanel* Panel)
{
    TGui3ObjectManager* m = Gui3ManagerOf(Panel);
    return m ? m->Gui3Object : nullptr;
}

}  // namespace

TDebugPanelGui3::TDebugPanelGui3(TDebugPanel* AParent) : TDebugPanelCustomTree(AParent)
{
    Title = "Gui3";
    TDebugPanel* panel = AParent;
    TDebugPanelTreeNode* rendering = NewNode("Rendering");
    // The gadget is looked up at the click instead of being captured here, because another one may
    // have the focus by then, or none. Without one the click does nothing.
    NodeControlSide = Setting(rendering, "Control side", [panel] {
        if (TGui3Object* g = FocusedGadgetOf(panel))
            Next(g->ControlSide, 4);
    });
    NodeControlSideways = Setting(rendering, "Control sideways", [panel] {
        if (TGui3Object* g = FocusedGadgetOf(panel))
            g->ControlSideways = !g->ControlSideways;
    });
    NodePanelStyle = Setting(rendering, "Panel style", [panel] {
        if (TGui3ObjectManager* m = Gui3ManagerOf(panel))
            Next(m->PanelStyle, 3);
    });
    TDebugPanelTreeNode* debug = NewNode("Debug");
    NodeDebugHit = Setting(debug, "View Hit Areas", [panel] {
        if (TGui3ObjectManager* m = Gui3ManagerOf(panel))
            m->DebugHit = !m->DebugHit;
    });
    NodeDebugControl = Setting(debug, "View Control Areas", [panel] {
        if (TGui3ObjectManager* m = Gui3ManagerOf(panel))
            m->DebugControl = !m->DebugControl;
    });
}

// The rows depend on two things: side and sideways need a focused gadget, the other three just the
// manager. With a manager but no gadget, the first two show a dash and the rest show values.
void TDebugPanelGui3::Update()
{
    const TGui3ObjectManager* m = Gui3ManagerOf(Parent);
    const TGui3Object* g = m ? m->Gui3Object : nullptr;
    if (g) {
        NodeControlSide->SetInteger(g->ControlSide);
        NodeControlSideways->SetBoolean(g->ControlSideways);
    } else {
        NodeControlSide->SetString("-");
        NodeControlSideways->SetString("-");
    }
    if (m) {
        NodePanelStyle->SetInteger(m->PanelStyle);
        NodeDebugHit->SetBoolean(m->DebugHit);
        NodeDebugControl->SetBoolean(m->DebugControl);
    } else {
        for (TDebugPanelTreeNode* n : {NodePanelStyle, NodeDebugHit, NodeDebugControl})
            n->SetString("-");
    }
}

TDebugPanelCustomMemo::TDebugPanelCustomMemo(TDebugPanel* AParent) : TDebugPanelMemo(AParent)
{
    Title = "Log";
    DefaultTextStyle = Text8();
    DefaultTextColor = White();
    Borders = true;
    BorderColor = Black(0.4);
    TextStyles = {Text8(), Text10()};
    Alignment = caClient;
    Colors = PanelColors(White(), Black(0.5));
    HasScrollBar = true;
    // Has to precede the change of Brush, since it overwrites the whole struct. The log then has a
    // lighter scroll bar than the trees, alpha 0.2 against 0.5.
    ScrollBarSettings = ScrollBars();
    ScrollBarSettings.Brush = Black(0.2);
}

// Replaces Lines as a whole with the debug log, so text put into Lines from elsewhere doesn't last
// beyond a compose.
void TDebugPanelCustomMemo::Compose()
{
    TDebugPanelMemo::Compose();
    Lines = T3dDebugLog();
}

// Leaves the manager hidden with one panel in it, ready on the Root page once Visible is set.
void CreateDebugPanels3d(TDebugPanelManagerInput& Manager)
{
    Manager.Visible = false;
    TDebugPanelCustomPanel* panel = Manager.NewPanel<TDebugPanelCustomPanel>();
    panel->Position = {{{32, 32}}};
    // The page has to be there before the size is measured; otherwise the required size would
    // leave out its content.
    panel->NewMainControl(&TDebugPanelRoot::Class);
    panel->GetRequiredSize();
    // Makes the measured size the starting value of the user's size, in place of the zero it is
    // initialized with.
    panel->UserSize = panel->RequiredSize;
}

}  // namespace vialtro::panels3d
