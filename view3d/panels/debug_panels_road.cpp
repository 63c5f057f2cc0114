/*
 * Builds the tree pages that show and change the road settings of the 3D view: a page of links,
 * pages of rendering options and pages of template settings. Apart from the page of links, a
 * page's constructor makes its nodes and binds clicks to fields of the object that T3dSwitches()
 * returns, and its Update writes those fields and the T3dDebug() counts into the same nodes.
 * Clicks write and Update reads that one shared object, so the displayed text follows the switches
 * and not the clicks themselves. Where drawn data depends on a switch, the click changes the
 * switch first and then runs a hook of TDebugPanelViewInfo. The number of choices given to a click
 * and the list of names in Update are separate literals that have to stay in step.
 */
#include "view3d/panels/debug_panels_road.h"

#include "engine/polygon_pattern.h"
#include "view3d/panels/debug_panel_settings.h"
#include "view3d/resources/common_resources.h"
#include "view3d/tuning/tuning_switches.h"

#include <algorithm>
#include <cstdio>
#include <numbers>

namespace vialtro::panels3d {

namespace {

// Gives every page class a factory with one common signature, so that its address fits the last
// field of a class record. T needs a constructor taking the parent panel.
template <class T>
std::unique_ptr<TDebugPanelMainControl> Make(TDebugPanel* AParent)
{
    return std::make_unique<T>(AParent);
}

// Formats through a fixed buffer of 128 bytes, so a longer result is cut to 127 characters and
// still terminated. F is a runtime string: the arguments must match its conversions, and a
// std::string cannot be passed for %s.
template <class... A>
std::string Format(const char* F, A... Args)
{
    // Long enough for the short numbers and rectangles shown here; a new caller with longer text
    // has to enlarge it or lose the tail.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, F, Args...);
    return buffer;
}

// A real in general form.
std::string General(double V) { return Format("%g", V); }

// Shared by the pages that have a source switch, so that they show the same two words for the same
// flag.
const char* SourceName(bool RoadAsSource) { return RoadAsSource ? "Road" : "CrossSection"; }
// Index 0 is white and 1 is yellow. The stripe, line and marking templates all use this order and
// cycle their color over 2 values.
const char* ColorName(int32_t Index) { return Pick({"White", "Yellow"}, Index); }
// Five names in the order of the join style index. Both the line and its fill use them, and their
// clicks pass 5 as the count; a new style needs the list and both counts changed.
const char* JoinName(int32_t Index) { return Pick({"None", "Butt", "Miter", "Bevel", "Round"}, Index); }
// Five names in the order of the cap style index, again shared by line and fill. The order differs
// from that of the joins: index 0 is "Butt" here but "None" there.
const char* CapName(int32_t Index) { return Pick({"Butt", "Axis aligned", "Triangular", "Square", "Round"}, Index); }
// Three names for the cap alignment of both line and fill, matching the count of 3 in their
// clicks.
const char* AlignmentName(int32_t Index) { return Pick({"Major axis", "Horizontal axis", "Vertical axis"}, Index); }

// Changes the referenced switch in place. A bit-field cannot bind to this parameter, so the
// switches used with it must be ordinary bool members.
void Toggle(bool& Value) { Value = !Value; }

// A toggle followed by a hook of the view.
std::function<void()> ToggleThen(bool& Value, const TDebugPanel* Panel, std::function<void()> TDebugPanelViewInfo::*Hook)
{
    // Value is captured by reference and Panel as a bare pointer, so both must outlive the
    // returned function. Hook only names a member of TDebugPanelViewInfo and holds no function
    // itself; the function is looked up at the click, so it need not be set yet when the page is
    // built.
    return [&Value, Panel, Hook] {
        // The switch changes before the hook runs, so whatever the hook makes again already reads
        // the new value.
        Toggle(Value);
        Call(Panel, Hook);
    };
}

// The counterpart of ToggleThen for switches with more than two values. T is deduced from the
// switch, and Count is the number of its choices.
template <class T>
std::function<void()> NextThen(T& Value, int32_t Count, const TDebugPanel* Panel,
                               std::function<void()> TDebugPanelViewInfo::*Hook)
{
    return [&Value, Count, Panel, Hook] {
        // Same order as in ToggleThen: with the hook first, data would be made again from the old
        // choice.
        Next(Value, Count);
        Call(Panel, Hook);
    };
}

// "None" for 0, else the step of the table at Value - 1 in the format.
template <size_t N>
std::string SnapText(int32_t Value, const std::array<double, N>& Steps, double Scale, const char* F)
{
    // The value is one-based, which leaves 0 free for "None". A negative value or one above the
    // table size gives "None" too, so the index below stays within the table: Value 1 reads
    // Steps[0] and Value N reads Steps[N - 1].
    if (Value < 1 || Value > int32_t(N))
        return "None";
    // Scale converts the stored unit to the displayed one, and F has to contain exactly one
    // conversion for a double.
    return Format(F, Steps[size_t(Value - 1)] * Scale);
}

// Both sizes are printed with %d, so the fields have to be of type int or promote to it.
std::string ImageSize(const vialtro::TThickLineTexture& T) { return Format("[%d x %d]", T.ImageSizeX, T.ImageSizeY); }

// Shows the first and the last pixel of the image, both inclusive.
std::string ImageRect(const vialtro::TThickLineTexture& T)
{
    // The -1 makes the second corner inclusive: position 10 with size 4 covers 10 to 13, where 14
    // would already be outside. A size of 0 gives a last pixel one before the first.
    return Format("(%d, %d) : (%d, %d)", T.ImagePosX, T.ImagePosY, T.ImagePosX + T.ImageSizeX - 1,
                  T.ImagePosY + T.ImageSizeY - 1);
}

}  // namespace

// Derives the stripe width in metres from road kind and width flag. Kind 0, shown as "Highway",
// has its own pair of widths; every other value, including one out of range, takes the second
// pair. Kind 0 and wide gives 0.30, kind 2 and not wide gives 0.12.
double StripeTemplateWidth(int32_t RoadKind, bool Wide)
{
    if (RoadKind == 0)
        return Wide ? 0.30 : 0.15;
    return Wide ? 0.25 : 0.12;
}

// A class record joins the page's name, the record of its base class and its factory. Only the
// address of the base record is taken, so the order in which the records of different source files
// are initialized does not matter here.
const TDebugPanelMainControlClassRec TDebugPanelRoad::Class{"TDebugPanelRoad", &TDebugPanelCustomTree::Class,
                                                            Make<TDebugPanelRoad>};
const TDebugPanelMainControlClassRec TDebugPanelCrossSections::Class{
    "TDebugPanelCrossSections", &TDebugPanelCustomTree::Class, Make<TDebugPanelCrossSections>};
const TDebugPanelMainControlClassRec TDebugPanelStripes::Class{"TDebugPanelStripes", &TDebugPanelCustomTree::Class,
                                                               Make<TDebugPanelStripes>};
const TDebugPanelMainControlClassRec TDebugPanelLines::Class{"TDebugPanelLines", &TDebugPanelCustomTree::Class,
                                                             Make<TDebugPanelLines>};
const TDebugPanelMainControlClassRec TDebugPanelMarkings::Class{"TDebugPanelMarkings", &TDebugPanelCustomTree::Class,
                                                                Make<TDebugPanelMarkings>};
const TDebugPanelMainControlClassRec TDebugPanelBarriers::Class{"TDebugPanelBarriers", &TDebugPanelCustomTree::Class,
                                                                Make<TDebugPanelBarriers>};
const TDebugPanelMainControlClassRec TDebugPanelTags::Class{"TDebugPanelTags", &TDebugPanelCustomTree::Class,
                                                            Make<TDebugPanelTags>};
const TDebugPanelMainControlClassRec TDebugPanelModels::Class{"TDebugPanelModels", &TDebugPanelCustomTree::Class,
                                                              Make<TDebugPanelModels>};
const TDebugPanelMainControlClassRec TDebugPanelCar::Class{"TDebugPanelCar", &TDebugPanelCustomTree::Class,
                                                           Make<TDebugPanelCar>};
const TDebugPanelMainControlClassRec TDebugPanelEditor::Class{"TDebugPanelEditor", &TDebugPanelCustomTree::Class,
                                                              Make<TDebugPanelEditor>};
const TDebugPanelMainControlClassRec TDebugPanelTemplateStripes::Class{
    "TDebugPanelTemplateStripes", &TDebugPanelCustomTree::Class, Make<TDebugPanelTemplateStripes>};
const TDebugPanelMainControlClassRec TDebugPanelTemplateLines::Class{
    "TDebugPanelTemplateLines", &TDebugPanelCustomTree::Class, Make<TDebugPanelTemplateLines>};
const TDebugPanelMainControlClassRec TDebugPanelTemplateMarkings::Class{
    "TDebugPanelTemplateMarkings", &TDebugPanelCustomTree::Class, Make<TDebugPanelTemplateMarkings>};

// Every leaf is a link holding the address of a page's class record; no page is constructed here.
// A new page needs its record defined above and a link here to be reachable from this tree.
// "Stripes", "Lines" and "Markings" occur twice, first for the rendering options and then for the
// templates.
TDebugPanelRoad::TDebugPanelRoad(TDebugPanel* AParent) : TDebugPanelCustomTree(AParent)
{
    Title = "Road";
    TDebugPanelTreeNode* options = NewNode("Options");
    options->NewNode("Cross Sections")->SetOnClick(&TDebugPanelCrossSections::Class);
    options->NewNode("Stripes")->SetOnClick(&TDebugPanelStripes::Class);
    options->NewNode("Lines")->SetOnClick(&TDebugPanelLines::Class);
    options->NewNode("Markings")->SetOnClick(&TDebugPanelMarkings::Class);
    options->NewNode("Barriers")->SetOnClick(&TDebugPanelBarriers::Class);
    options->NewNode("Tags")->SetOnClick(&TDebugPanelTags::Class);
    options->NewNode("Models")->SetOnClick(&TDebugPanelModels::Class);
    options->NewNode("Car")->SetOnClick(&TDebugPanelCar::Class);
    options->NewNode("Editor")->SetOnClick(&TDebugPanelEditor::Class);
    TDebugPanelTreeNode* templates = NewNode("Templates");
    templates->NewNode("Stripes")->SetOnClick(&TDebugPanelTemplateStripes::Class);
    templates->NewNode("Lines")->SetOnClick(&TDebugPanelTemplateLines::Class);
    templates->NewNode("Markings")->SetOnClick(&TDebugPanelTemplateMarkings::Class);
}

// Visibility, wireframe, curves and variation change only their switches, without a view hook. The
// triangle count is a pair without a click and gets its value in Update.
TDebugPanelCrossSections::TDebugPanelCrossSections(TDebugPanel* AParent) : TDebugPanelCustomTree(AParent)
{
    Title = "CrossSections";
    // The lambdas capture this reference, which refers to the object behind T3dSwitches() and not
    // to a local copy. They therefore stay usable after the constructor returns, as long as that
    // object lives.
    T3dTuningSwitches& s = T3dSwitches();
    TDebugPanelTreeNode* options = NewNode("Options");
    NodeVisible = Setting(options, "Visible", [&s] { Toggle(s.CrossSectionsVisible); });
    NodeWireframe = Setting(options, "Wireframe", [&s] { Toggle(s.CrossSectionsWireframe); });
    NodeCurves = Setting(options, "Curves", [&s] { Toggle(s.CrossSectionsCurves); });
    // Variation is stored as a step number with 20 choices, not as a fraction; Update does the
    // conversion.
    NodeVariation = Setting(options, "Variation", [&s] { Next(s.CrossSectionsVariation, 20); });
    NodeTriangles = NewNode("Primitives")->NewPair("Triangles", "");
}

void TDebugPanelCrossSections::Update()
{
    const T3dTuningSwitches& s = T3dSwitches();
    NodeVisible->SetBoolean(s.CrossSectionsVisible);
    NodeWireframe->SetBoolean(s.CrossSectionsWireframe);
    NodeCurves->SetBoolean(s.CrossSectionsCurves);
    // Divides by 20.0 to get a fraction, so step 5 shows 0.25 and step 19 shows 0.95. An integer
    // divisor would turn every step below 20 into 0.
    NodeVariation->SetString(General(s.CrossSectionsVariation / 20.0));
    NodeTriangles->SetInteger(T3dDebug().Primitives.CrossSectionTriangles);
}

// Sampling step, level of detail and its tolerance affect how the stripes are made, so their
// clicks also run InvalidateStripes. Visible and Wireframe only change the switch.
TDebugPanelStripes::TDebugPanelStripes(TDebugPanel* AParent) : TDebugPanelCustomTree(AParent)
{
    Title = "Stripes";
    T3dTuningSwitches& s = T3dSwitches();
    // A pointer to a member, not a call: it selects which hook the clicks below will run.
    const auto hook = &TDebugPanelViewInfo::InvalidateStripes;
    TDebugPanelTreeNode* options = NewNode("Options");
    NodeVisible = Setting(options, "Visible", [&s] { Toggle(s.StripesVisible); });
    NodeSamplingStep = Setting(options, "Sampling step", NextThen(s.StripesSamplingStep, 4, AParent, hook));
    NodeLod = Setting(options, "Lod", ToggleThen(s.StripesLod, AParent, hook));
    NodeLodTolerance = Setting(options, "Lod tolerance", NextThen(s.StripesLodTolerance, 4, AParent, hook));
    NodeWireframe = Setting(options, "Wireframe", [&s] { Toggle(s.StripesWireframe); });
    NodeTriangles = NewNode("Primitives")->NewPair("Triangles", "");
}

// Writes the current choices and the stripe triangle count into the nodes made by the constructor.
void TDebugPanelStripes::Update()
{
    const T3dTuningSwitches& s = T3dSwitches();
    NodeVisible->SetBoolean(s.StripesVisible);
    // The switch is a zero-based index while SnapText counts from 1 and keeps 0 for "None".
    // Without the +1 the first step would show as "None" and each other step would show its
    // predecessor. Index 2 is passed as 3 and reads entry 2 of the table.
    NodeSamplingStep->SetString(SnapText(s.StripesSamplingStep + 1, StripeSamplingSteps, 1, "%4.3f m"));
    NodeLod->SetBoolean(s.StripesLod);
    NodeLodTolerance->SetString(SnapText(s.StripesLodTolerance + 1, StripeLodTolerances, 1, "%4.3f m"));
    NodeWireframe->SetBoolean(s.StripesWireframe);
    NodeTriangles->SetInteger(T3dDebug().Primitives.StripeTriangles);
}

// Source, clipping and strip merging run InvalidateLines after the change; visibility, multipass
// and wireframe do not. The primitive counts are split into a flat and a 3D branch.
TDebugPanelLines::TDebugPanelLines(TDebugPanel* AParent) : TDebugPanelCustomTree(AParent)
{
    Title = "Lines";
    T3dTuningSwitches& s = T3dSwitches();
    const auto hook = &TDebugPanelViewInfo::InvalidateLines;
    TDebugPanelTreeNode* rendering = NewNode("Rendering");
    NodeVisible = Setting(rendering, "Visible", [&s] { Toggle(s.LinesVisible); });
    NodeSource = Setting(rendering, "Source", ToggleThen(s.LinesRoadAsSource, AParent, hook));
    NodeClipping = Setting(rendering, "Clipping", ToggleThen(s.LinesClipping, AParent, hook));
    NodeMultipass = Setting(rendering, "Multipass", [&s] { Toggle(s.LinesMultipass); });
    NodeWireframe = Setting(rendering, "Wireframe", [&s] { Toggle(s.LinesWireframe); });
    TDebugPanelTreeNode* misc = NewNode("Misc");
    NodeMergeStrips = Setting(misc, "Merge strips", ToggleThen(s.LinesMergeStrips, AParent, hook));
    // Shown for information: the pair has no click, but Update still writes the switch into it.
    NodeClipStrips = misc->NewPair("Clip strips", "");
    TDebugPanelTreeNode* primitives = NewNode("Primitives");
    TDebugPanelTreeNode* flat = primitives->NewNode("2-Dimensional");
    // The array index fixes the meaning of each counter, and Update relies on the same order: 0 to
    // 2 are the flat vertices, lines and triangles, 3 is the 3D triangles.
    NodePrimitives[0] = flat->NewPair("Vertices", "");
    NodePrimitives[1] = flat->NewPair("Lines", "");
    NodePrimitives[2] = flat->NewPair("Triangles", "");
    NodePrimitives[3] = primitives->NewNode("3-Dimensional")->NewPair("Triangles", "");
}

void TDebugPanelLines::Update()
{
    const T3dTuningSwitches& s = T3dSwitches();
    NodeVisible->SetBoolean(s.LinesVisible);
    NodeSource->SetString(SourceName(s.LinesRoadAsSource));
    NodeClipping->SetBoolean(s.LinesClipping);
    NodeMultipass->SetBoolean(s.LinesMultipass);
    NodeWireframe->SetBoolean(s.LinesWireframe);
    NodeMergeStrips->SetBoolean(s.LinesMergeStrips);
    NodeClipStrips->SetBoolean(s.LinesClipStrips);
    const TT3dDebugPrimitives& p = T3dDebug().Primitives;
    NodePrimitives[0]->SetInteger(p.Line2dVertices);
    NodePrimitives[1]->SetInteger(p.Line2dLines);
    NodePrimitives[2]->SetInteger(p.Line2dTriangles);
    NodePrimitives[3]->SetInteger(p.Line3dTriangles);
}

// Type, source, clipping and both tesselation settings run InvalidateMarkings after their change.
// Visible and Wireframe leave the existing markings alone.
TDebugPanelMarkings::TDebugPanelMarkings(TDebugPanel* AParent) : TDebugPanelCustomTree(AParent)
{
    Title = "Markings";
    T3dTuningSwitches& s = T3dSwitches();
    const auto hook = &TDebugPanelViewInfo::InvalidateMarkings;
    TDebugPanelTreeNode* rendering = NewNode("Rendering");
    NodeVisible = Setting(rendering, "Visible", [&s] { Toggle(s.MarkingsVisible); });
    NodeClipping = Setting(rendering, "Clipping", ToggleThen(s.MarkingsClipping, AParent, hook));
    NodeWireframe = Setting(rendering, "Wireframe", [&s] { Toggle(s.MarkingsWireframe); });
    NodeType = Setting(rendering, "Type", ToggleThen(s.MarkingsTextureBased, AParent, hook));
    NodeSource = Setting(rendering, "Source", ToggleThen(s.MarkingsRoadAsSource, AParent, hook));
    NodeTesselation = Setting(rendering, "Tesselation", ToggleThen(s.MarkingsTesselation, AParent, hook));
    NodeTesselationStep =
        Setting(rendering, "Tesselation step", NextThen(s.MarkingsTesselationStep, 4, AParent, hook));
    NodeTriangles = NewNode("Primitives")->NewPair("Triangles", "");
}

void TDebugPanelMarkings::Update()
{
    const T3dTuningSwitches& s = T3dSwitches();
    NodeVisible->SetBoolean(s.MarkingsVisible);
    NodeClipping->SetBoolean(s.MarkingsClipping);
    NodeWireframe->SetBoolean(s.MarkingsWireframe);
    // The type is a bool with two names, which is why its click is a toggle and not a cycle.
    NodeType->SetString(s.MarkingsTextureBased ? "Texture based" : "Geometry based");
    NodeSource->SetString(SourceName(s.MarkingsRoadAsSource));
    NodeTesselation->SetBoolean(s.MarkingsTesselation);
    // The names are literals here and are not computed from a table: index 0 shows "1.0 m" and
    // index 3 "0.1 m". If the choices change, this list and the count of 4 in the constructor must
    // change together.
    NodeTesselationStep->SetString(Pick({"1.0 m", "0.5 m", "0.2 m", "0.1 m"}, s.MarkingsTesselationStep));
    NodeTriangles->SetInteger(T3dDebug().Primitives.MarkingTriangles);
}

// Only the post type runs a hook, InvalidateRoadStreams, which concerns the road models' rendering
// data as a whole. The other clicks just flip a switch.
TDebugPanelBarriers::TDebugPanelBarriers(TDebugPanel* AParent) : TDebugPanelCustomTree(AParent)
{
    Title = "Barriers";
    T3dTuningSwitches& s = T3dSwitches();
    TDebugPanelTreeNode* options = NewNode("Options");
    NodeVisible = Setting(options, "Visible", [&s] { Toggle(s.BarriersVisible); });
    NodePostType =
        Setting(options, "Post type", NextThen(s.BarriersPostType, 4, AParent, &TDebugPanelViewInfo::InvalidateRoadStreams));
    NodeLod = Setting(options, "Lod", [&s] { Toggle(s.BarriersLod); });
    NodeBoundingVolume = Setting(options, "BoundingVolume", [&s] { Toggle(s.BarriersBoundingVolume); });
    NodeTriangles = options->NewPair("Triangles", "");
}

void TDebugPanelBarriers::Update()
{
    const T3dTuningSwitches& s = T3dSwitches();
    NodeVisible->SetBoolean(s.BarriersVisible);
    // Names in the order of the post type index, four of them to match the count in the click.
    NodePostType->SetString(Pick({"I-Beam", "Block", "Extended block", "Cylinder"}, s.BarriersPostType));
    NodeLod->SetBoolean(s.BarriersLod);
    NodeBoundingVolume->SetBoolean(s.BarriersBoundingVolume);
    NodeTriangles->SetInteger(T3dDebug().Primitives.BarrierTriangles);
}

// A page with one switch and one counter; the visibility click needs no hook.
TDebugPanelTags::TDebugPanelTags(TDebugPanel* AParent) : TDebugPanelCustomTree(AParent)
{
    Title = "Tags";
    T3dTuningSwitches& s = T3dSwitches();
    TDebugPanelTreeNode* options = NewNode("Options");
    NodeVisible = Setting(options, "Visible", [&s] { Toggle(s.TagsVisible); });
    NodeTriangles = options->NewPair("Triangles", "");
}

void TDebugPanelTags::Update()
{
    NodeVisible->SetBoolean(T3dSwitches().TagsVisible);
    NodeTriangles->SetInteger(T3dDebug().Primitives.TagTriangles);
}

// All three clicks are plain toggles without a hook, and the triangle count sits with them under
// the same node.
TDebugPanelModels::TDebugPanelModels(TDebugPanel* AParent) : TDebugPanelCustomTree(AParent)
{
    Title = "Models";
    T3dTuningSwitches& s = T3dSwitches();
    TDebugPanelTreeNode* options = NewNode("Options");
    NodeVisible = Setting(options, "Visible", [&s] { Toggle(s.ModelsVisible); });
    NodeLod = Setting(options, "Lod", [&s] { Toggle(s.ModelsLod); });
    NodeBoundingVolume = Setting(options, "Bounding volume", [&s] { Toggle(s.ModelsBoundingVolume); });
    NodeTriangles = options->NewPair("Triangles", "");
}

void TDebugPanelModels::Update()
{
    const T3dTuningSwitches& s = T3dSwitches();
    NodeVisible->SetBoolean(s.ModelsVisible);
    NodeLod->SetBoolean(s.ModelsLod);
    NodeBoundingVolume->SetBoolean(s.ModelsBoundingVolume);
    NodeTriangles->SetInteger(T3dDebug().Primitives.ModelTriangles);
}

// Has the same shape as the tags page, with its own switch and counter.
TDebugPanelCar::TDebugPanelCar(TDebugPanel* AParent) : TDebugPanelCustomTree(AParent)
{
    Title = "Car";
    T3dTuningSwitches& s = T3dSwitches();
    TDebugPanelTreeNode* options = NewNode("Options");
    NodeVisible = Setting(options, "Visible", [&s] { Toggle(s.CarVisible); });
    NodeTriangles = options->NewPair("Triangles", "");
}

void TDebugPanelCar::Update()
{
    NodeVisible->SetBoolean(T3dSwitches().CarVisible);
    NodeTriangles->SetInteger(T3dDebug().Primitives.CarTriangles);
}

// Each snap setting has 5 choices: 0 turns it off in the display and 1 to 4 select a step. X and Y
// have separate switches, so one axis can snap while the other shows "None".
TDebugPanelEditor::TDebugPanelEditor(TDebugPanel* AParent) : TDebugPanelCustomTree(AParent)
{
    Title = "Editor";
    T3dTuningSwitches& s = T3dSwitches();
    TDebugPanelTreeNode* snap = NewNode("Snap");
    NodePositionX = Setting(snap, "Position X", [&s] { Next(s.SnapPositionX, 5); });
    NodePositionY = Setting(snap, "Position Y", [&s] { Next(s.SnapPositionY, 5); });
    NodeRotation = Setting(snap, "Rotation", [&s] { Next(s.SnapAngle, 5); });
}

// The snap switches are already one-based with 0 for "None", so they go to SnapText without the +1
// that the stripe page needs. Both axes read the same table of position steps.
void TDebugPanelEditor::Update()
{
    const T3dTuningSwitches& s = T3dSwitches();
    NodePositionX->SetString(SnapText(s.SnapPositionX, SnapPositionSteps, 1, "%3.1f m"));
    NodePositionY->SetString(SnapText(s.SnapPositionY, SnapPositionSteps, 1, "%3.1f m"));
    // The factor turns radians into degrees, so the table has to hold radians: an entry of pi / 12
    // would show as "15.0 degrees".
    NodeRotation->SetString(SnapText(s.SnapAngle, SnapAngleSteps, 180 / std::numbers::pi, "%3.1f degrees"));
}

// The clicks change only the template switches and run no view hook. Width has no click because it
// follows from road type and the wide flag.
TDebugPanelTemplateStripes::TDebugPanelTemplateStripes(TDebugPanel* AParent) : TDebugPanelCustomTree(AParent)
{
    Title = "Stripe Template";
    T3dTuningSwitches& s = T3dSwitches();
    TDebugPanelTreeNode* description = NewNode("Description");
    NodeType = Setting(description, "Type", [&s] { Next(s.StripeKind, 7); });
    NodeRoadType = Setting(description, "Road type", [&s] { Next(s.StripeRoadKind, 3); });
    NodeWide = Setting(description, "Wide", [&s] { Toggle(s.StripeWide); });
    NodeWidth = description->NewPair("Width", "");
    NodeColor = Setting(description, "Color", [&s] { Next(s.StripeColor, 2); });
    TDebugPanelTreeNode* position = NewNode("Position");
    NodeSource = Setting(position, "Source", [&s] { Toggle(s.StripeRoadAsSource); });
    NodeDiagram = Setting(position, "Diagram", [&s] { Next(s.StripeDiagram, 2); });
}

// Each name list is ordered by its switch's index and is as long as the count in the matching
// click: 7 types, 3 road types, 2 diagrams.
void TDebugPanelTemplateStripes::Update()
{
    const T3dTuningSwitches& s = T3dSwitches();
    NodeType->SetString(Pick({"Single continuous", "Single dashed 1:2", "Single dashed 1:1", "Single dashed 2:1",
                              "Double continuous", "Double dashed 2:1", "Double continuous dashed 1:2"},
                             s.StripeKind));
    NodeRoadType->SetString(Pick({"Highway", "Residential", "Non residential"}, s.StripeRoadKind));
    NodeWide->SetBoolean(s.StripeWide);
    // Computed at each update, so a click on either Road type or Wide shows up here as well.
    // Residential and wide gives "0.25 m".
    NodeWidth->SetString(Format("%4.2f m", StripeTemplateWidth(s.StripeRoadKind, s.StripeWide)));
    NodeColor->SetString(ColorName(s.StripeColor));
    NodeSource->SetString(SourceName(s.StripeRoadAsSource));
    NodeDiagram->SetString(Pick({"Straight", "Drunk"}, s.StripeDiagram));
}

// Groups the line's own style, its fill, colour and arc quality, and the textures. Pairs without a
// click show either a stored value, such as the widths, or one that follows from another choice,
// such as the pattern's axis and length or the image sizes.
TDebugPanelTemplateLines::TDebugPanelTemplateLines(TDebugPanel* AParent) : TDebugPanelCustomTree(AParent)
{
    Title = "Line Template";
    T3dTuningSwitches& s = T3dSwitches();
    TDebugPanelTreeNode* line = NewNode("Line");
    NodeWidth = line->NewPair("Width", "");
    NodeJoinStyle = Setting(line, "Join style", [&s] { Next(s.LineJoinStyle, 5); });
    NodeCapStyle = Setting(line, "Cap style", [&s] { Next(s.LineCapStyle, 5); });
    NodeCapAlignment = Setting(line, "Cap alignment", [&s] { Next(s.LineCapAlignment, 3); });
    NodeClosed = Setting(line, "Closed", [&s] { Toggle(s.LineClosed); });
    TDebugPanelTreeNode* pattern = line->NewNode("Pattern");
    NodeStyle = Setting(pattern, "Style", [&s] { Next(s.LineStyle, 3); });
    NodeAxis = pattern->NewPair("Axis", "");
    NodeSegments = Setting(pattern, "Segments", [&s] { Next(s.LineSegments, 4); });
    NodeLength = pattern->NewPair("Length", "");
    TDebugPanelTreeNode* fill = NewNode("Fill");
    NodeFillWidth = fill->NewPair("Width", "");
    NodeFillJoinStyle = Setting(fill, "Join style", [&s] { Next(s.LineFillJoinStyle, 5); });
    NodeFillCapStyle = Setting(fill, "Cap style", [&s] { Next(s.LineFillCapStyle, 5); });
    NodeFillCapAlignment = Setting(fill, "Cap alignment", [&s] { Next(s.LineFillCapAlignment, 3); });
    TDebugPanelTreeNode* hatch = fill->NewNode("Pattern");
    // One choice more than there are patterns, since 0 stands for "None". The size is read at the
    // click, so the cycle follows the table without a literal to maintain.
    NodePatternName = Setting(hatch, "Name", [&s] { Next(s.LinePatternName, int32_t(RoadLinePatterns.size()) + 1); });
    NodePatternAngle = Setting(hatch, "Angle", [&s] { Next(s.LinePatternAngle, 36); });
    NodePatternScale = Setting(hatch, "Scale", [&s] { Next(s.LinePatternScale, 16); });
    TDebugPanelTreeNode* misc = NewNode("Misc");
    NodeColor = Setting(misc, "Color", [&s] { Next(s.LineColor, 2); });
    NodeArcQuality = Setting(misc, "Arc quality", [&s] { Next(s.LineArcQuality, 5); });
    TDebugPanelTreeNode* texture = NewNode("Texture");
    NodeTextureMode = Setting(texture, "Mode", [&s] { Next(s.LineTextureMode, 2); });
    NodeTextureSet = Setting(texture, "Set", [&s] { Next(s.LineTextureSet, 3); });
    TDebugPanelTreeNode* lineImage = texture->NewNode("Line");
    NodeLineSize = lineImage->NewPair("Size", "");
    NodeLineImage = lineImage->NewPair("Image", "");
    TDebugPanelTreeNode* joinImage = texture->NewNode("Round Join");
    NodeJoinSize = joinImage->NewPair("Size", "");
    NodeJoinImage = joinImage->NewPair("Image", "");
    NodeTextureScaled = Setting(texture, "Scaled", [&s] { Toggle(s.LineTextureScaled); });
}

// Besides copying switches, this resolves the chosen dash pattern, hatch pattern and texture set
// and shows their details.
void TDebugPanelTemplateLines::Update()
{
    const T3dTuningSwitches& s = T3dSwitches();
    NodeWidth->SetString(General(s.LineWidth));
    NodeJoinStyle->SetString(JoinName(s.LineJoinStyle));
    NodeCapStyle->SetString(CapName(s.LineCapStyle));
    NodeCapAlignment->SetString(AlignmentName(s.LineCapAlignment));
    NodeClosed->SetBoolean(s.LineClosed);
    NodeStyle->SetString(Pick({"Continuous", "Adjusted", "Adjusted centered"}, s.LineStyle));
    const auto& patterns = LineDashPatterns();
    // The clamp keeps the index within the four choices of the click even if the switch holds
    // something else; the list needs at least four patterns for this to hold. Axis, segments and
    // length below all come from this one entry.
    const polyra::TStyledThickLinePattern& p = patterns[size_t(std::clamp(s.LineSegments, 0, 3))];
    NodeAxis->SetString(Pick({"Clear", "Solid", "Segments"}, p.Axis));
    // Joins the segment lengths with commas between them and none before the first: lengths 3 and
    // 9 give "[3, 9]", and a pattern without segments gives "[]".
    std::string segments = "[";
    for (size_t i = 0; i < p.Segments.size(); ++i)
        segments += (i ? ", " : "") + General(p.Segments[i]);
    NodeSegments->SetString(segments + "]");
    NodeLength->SetString(General(p.CycleLength));
    NodeFillWidth->SetString(General(s.LineFillWidth));
    NodeFillJoinStyle->SetString(JoinName(s.LineFillJoinStyle));
    NodeFillCapStyle->SetString(CapName(s.LineFillCapStyle));
    NodeFillCapAlignment->SetString(AlignmentName(s.LineFillCapAlignment));
    const int32_t name = s.LinePatternName;
    // The range test must come before the table access, and the test of the entry before the use
    // of its Name. A choice of 0, one out of range and an empty table entry all show "None";
    // choice 1 shows entry 0.
    NodePatternName->SetString(name >= 1 && name <= int32_t(RoadLinePatterns.size()) && RoadLinePatterns[size_t(name - 1)]
                                   ? RoadLinePatterns[size_t(name - 1)]->Name
                                   : std::string("None"));
    // Stored in steps of 10 degrees: 9 shows "90 degrees", and the last of the 36 choices, 35,
    // shows "350 degrees".
    NodePatternAngle->SetString(std::to_string(s.LinePatternAngle * 10) + " degrees");
    // Maps the 16 choices linearly to scales from 0.16 to 0.46 in steps of 0.02; choice 4 gives (8
    // + 16) * 0.01 = 0.24. This is only the displayed value, so the formula has to agree with the
    // one used for drawing.
    NodePatternScale->SetString(Format("%.2f", (s.LinePatternScale * 2 + 16) * 0.01));
    NodeColor->SetString(ColorName(s.LineColor));
    NodeArcQuality->SetInteger(s.LineArcQuality);
    NodeTextureMode->SetString(Pick({"Single", "Separate"}, s.LineTextureMode));
    NodeTextureSet->SetString(Pick({"Paint", "Test pattern 1", "Test pattern 2"}, s.LineTextureSet));
    // Clamped to the three named sets before indexing. Taken by reference, so the sizes and
    // rectangles below show what the set holds at this moment.
    const TRoadLineTextureSet& set = RoadLineTextures[size_t(std::clamp(s.LineTextureSet, 0, 2))];
    NodeLineSize->SetString(ImageSize(set.Line.Texture));
    NodeLineImage->SetString(ImageRect(set.Line.Texture));
    NodeJoinSize->SetString(ImageSize(set.JoinRound.Texture));
    NodeJoinImage->SetString(ImageRect(set.JoinRound.Texture));
    NodeTextureScaled->SetBoolean(s.LineTextureScaled);
}

// Two cycling switches, 4 kinds and 2 colors, both without a view hook.
TDebugPanelTemplateMarkings::TDebugPanelTemplateMarkings(TDebugPanel* AParent) : TDebugPanelCustomTree(AParent)
{
    Title = "Marking Template";
    T3dTuningSwitches& s = T3dSwitches();
    TDebugPanelTreeNode* appearance = NewNode("Appearance");
    NodeKind = Setting(appearance, "Kind", [&s] { Next(s.MarkingKind, 4); });
    NodeColor = Setting(appearance, "Color", [&s] { Next(s.MarkingColor, 2); });
}

void TDebugPanelTemplateMarkings::Update()
{
    const T3dTuningSwitches& s = T3dSwitches();
    // The order of the names gives each kind index its meaning on this page: 0 is "Arrow" and 3 is
    // "Test".
    NodeKind->SetString(Pick({"Arrow", "Text", "Zebra", "Test"}, s.MarkingKind));
    NodeColor->SetString(ColorName(s.MarkingColor));
}

}  // namespace vialtro::panels3d
