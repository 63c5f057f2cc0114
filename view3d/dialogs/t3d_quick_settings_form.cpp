// The 3D view's quick settings: the pages of its trees and the setting
// behind every node.
#include "view3d/dialogs/t3d_quick_settings_form.h"

#include "core/error.h"
#include "core/natural_compare.h"
#include "core/translate.h"
#include "document/project.h"
#include "road/horiz.h"
#include "road/road.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_view_settings.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/grx3d_editor.h"

#include <algorithm>

namespace vialtro {

namespace {

std::string Tr(const char* s) { return TranslateText(s); }

}  // namespace

TT3dQuickSettingsForm::TT3dQuickSettingsForm(QWidget* Parent) : TQuickSettingsForm(Parent)
{
    setObjectName("T3dQuickSettingsForm");
    setWindowTitle(QString::fromStdString(Tr("Επιλογές 3D")));
}

// Maps a check node's id to the Boolean itself, so DataToState reads and StateToData writes
// through the same table. A null result has two meanings, told apart by Known: true for a listed
// id whose object, terrain, layer or road is absent, false for an id not listed or when no view is
// bound.
bool* TT3dQuickSettingsForm::Setting(int32_t Id, int32_t Index, bool* Known) const
{
    if (Known)
        *Known = Grx3d != nullptr;
    if (!Grx3d)
        return nullptr;
    // A bound view must have its ViewSettings and their TerrainShading, as both are dereferenced
    // without a test.
    TT3dViewSettings& view = *Grx3d->ViewSettings;
    TT3dObjectViewSettings* object = Grx3d->GetT3dObjectViewSettings();
    // Null both without a current object and for an object without terrain settings; the terrain
    // cases below then return null while Known stays true.
    TTerrainViewSettings* terrain = object ? object->Terrain.get() : nullptr;
    TTerrainSetShading& shading = *view.TerrainShading;
    // Index is the road's position in the plan, as given to the node by DoRegenerateLeftSide. A
    // position past the end, such as 5 with three entries, gives null, so a tree older than the
    // settings does no harm.
    const auto road = [&]() -> TRoadViewSettings* {
        return Index >= 0 && size_t(Index) < view.RoadViewSettings.size() ? view.RoadViewSettings[size_t(Index)].get()
                                                                          : nullptr;
    };
    // These ids are the ones handed to NewCheck and NewRootCheck in the two regenerate methods,
    // and both sides must change together. Gaps are headings, such as 17, or radios, such as 24,
    // which Radio handles.
    switch (Id) {
    case 1: return &view.Grid;
    case 2: return &view.GridFilled;
    case 3: return &view.Shadows;
    case 15: return &view.T3dObject;
    case 16: return terrain ? &terrain->Visible : nullptr;
    case 28: return &shading.ColorMapping.Elevation.Boundaries;
    case 29: return &shading.ColorMapping.Elevation.Continuous;
    case 31: return &shading.ColorMapping.Slope.Continuous;
    case 33: return &shading.Triangles.Lighting.Enabled;
    case 39: return &shading.ColorMapping.Legend;
    case 41: return terrain ? &terrain->Points : nullptr;
    case 45:
        // Index counts in the view's own layer entries, not in the terrain's layer list. The
        // pointer leads into an element of that list, so it is for use at once and not for
        // keeping.
        return terrain && Index >= 0 && size_t(Index) < terrain->Layers.size() ? &terrain->Layers[size_t(Index)].Visible
                                                                              : nullptr;
    case 46: return terrain ? &terrain->Lines : nullptr;
    case 47: return terrain ? &terrain->Breaklines : nullptr;
    case 48: return terrain ? &terrain->Boundaries : nullptr;
    case 49: return terrain ? &terrain->Triangles : nullptr;
    case 50: return terrain ? &terrain->TriangleEdges : nullptr;
    case 51: return terrain ? &terrain->TriangleFaces : nullptr;
    case 52: return terrain ? &terrain->Contours : nullptr;
    case 57: return object ? &object->Road.CrossSections : nullptr;
    case 58: return object ? &object->Road.Lighting : nullptr;
    case 61: return &view.Drawing;
    case 62: return &view.Roads;
    case 63: return road() ? &road()->Visible : nullptr;
    case 64: return road() ? &road()->SecVisible : nullptr;
    case 65: return road() ? &road()->SecLinesVisible : nullptr;
    default:
        if (Known)
            *Known = false;
        return nullptr;
    }
}

// Value is the choice of the whole group, the same for each of its ids; a node is on when its own
// GroupIndex equals it. With Points.Source at 2, ids 19 to 22 all yield 2 and only 21, built with
// group index 2, is lit. For other ids Value is left untouched.
bool TT3dQuickSettingsForm::Radio(int32_t Id, int32_t& Value) const
{
    if (!Grx3d)
        return false;
    const TTerrainSetShading& shading = *Grx3d->ViewSettings->TerrainShading;
    const TT3dObjectViewSettings* object = Grx3d->GetT3dObjectViewSettings();
    if (Id >= 19 && Id <= 22)
        Value = int32_t(shading.Points.Source);
    else if (Id == 24 || Id == 25 || Id == 27 || Id == 30)
        Value = int32_t(shading.Triangles.Source);
    else if (Id >= 35 && Id <= 37)
        Value = int32_t(shading.Contours.Source);
    else if (Id == 59 || Id == 60)
        Value = object ? int32_t(object->Road.LightingMode) : -1;  // none chosen without an object
    else
        return false;
    return true;
}

// Needs a bound view, which StateToData has checked. Value is a group index cast straight to the
// enum, so the indexes given to the radios must be valid enum values. A lighting choice without a
// current object is dropped.
void TT3dQuickSettingsForm::SetRadio(int32_t Id, int32_t Value)
{
    TTerrainSetShading& shading = *Grx3d->ViewSettings->TerrainShading;
    const auto source = TTerrainSetShadingColorSource(Value);
    if (Id >= 19 && Id <= 22)
        shading.Points.Source = source;
    else if (Id == 24 || Id == 25 || Id == 27 || Id == 30)
        shading.Triangles.Source = source;
    else if (Id >= 35 && Id <= 37)
        shading.Contours.Source = source;
    else if (Id == 59 || Id == 60)
        if (TT3dObjectViewSettings* object = Grx3d->GetT3dObjectViewSettings())
            object->Road.LightingMode = TRoadLightingMode(Value);
}

int32_t TT3dQuickSettingsForm::DataToState(int32_t Id, int32_t Index, int32_t, int32_t GroupIndex)
{
    bool known = false;
    // Checks are tried before radios; the two sets of ids do not overlap.
    if (bool* value = Setting(Id, Index, &known))
        return CheckStateImage(*value);
    int32_t current = 0;
    if (Radio(Id, current))
        return RadioStateImage(current, GroupIndex);
    // A check whose target is gone shows as off. Id 45 with Index 7 and three layer entries, for
    // example, has no Boolean and is no radio, but it is known.
    if (known)
        return CheckStateImage(false);
    // Without a bound view neither lookup succeeds and each id ends here, so Grx3d must be set
    // before states are asked for.
    throw EVialtroError("Unknown node id: " + std::to_string(Id));
}

void TT3dQuickSettingsForm::StateToData(int32_t Id, int32_t StateIndex, int32_t Index, int32_t, int32_t GroupIndex)
{
    if (!Grx3d)
        return;
    if (bool* value = Setting(Id, Index)) {
        *value = IsCheckedImage(StateIndex);
    } else if (int32_t current = 0; Radio(Id, current)) {
        // The group's present choice goes in as the starting value, so if ReadRadioState leaves it
        // alone, SetRadio writes the same value back.
        ReadRadioState(StateIndex, GroupIndex, current);
        SetRadio(Id, current);
    }
    // From here on the work does not depend on whether a value was written: a check whose target
    // is absent still causes the refresh below.
    TT3dViewSettings& view = *Grx3d->ViewSettings;
    // The terrain's look: every scene object's terrain draws anew, with the
    // elevation colours made again.
    if (Id >= 16 && Id <= 54) {
        // The shading belongs to the view and not to one object, hence the loop over all scene
        // objects. The id range also takes in nodes such as the legend, 39, so they cause the same
        // redraw.
        view.TerrainShading->ColorMapping.Elevation.InvalidateTexture();
        for (const auto& o : Grx3d->Scene.T3dObjects)
            if (o->Terrain)
                o->Terrain->InvalidateStreams();
    }
    // The editing panels and the gadgets show as the view settings say.
    if (TGrx3dEditor* editor = Grx3d->Editor.get()) {
        // No id in this form sets Gui2 or Gui3; their values are merely applied again on each
        // change. Panels that do not exist are skipped.
        for (const auto& [panel, visible] : {std::pair{editor->ProjectionPanel, view.Gui2.Camera},
                                             std::pair{editor->SpacePanel, view.Gui2.World},
                                             std::pair{editor->TerrainPanel, view.Gui2.Terrain}})
            if (panel)
                panel->Visible = visible;
        const TT3dGui3ViewSettings& g3 = view.Gui3;
        // The pair type is written out so that each pointer converts to TGui3Object* and the
        // braced list has a single element type.
        for (const auto& [gadget, visible] :
             {std::pair<TGui3Object*, bool>{editor->Gui3AxisSystem.get(), g3.AxisSystem},
              std::pair<TGui3Object*, bool>{editor->Gui3AxisSystemS.get(), g3.AxisSystemS},
              std::pair<TGui3Object*, bool>{editor->Gui3Compass.get(), g3.Compass},
              std::pair<TGui3Object*, bool>{editor->Gui3Lighting.get(), g3.Lighting},
              std::pair<TGui3Object*, bool>{editor->Gui3Legend.get(), g3.Legend}})
            if (gadget)
                gadget->Visible = visible;
    }
    if (TT3dObject* o = Grx3d->CurrentT3dObject(); o && o->CSectionListSet)
        for (int32_t i = 0; i < o->CSectionListSet->Count(); ++i)
            o->CSectionListSet->GetCSectionList(i).InvalidateStreams();
}

// The ids 0, 17, 40, 56 and 63 are also page numbers that DoRegenerateRightSide switches on. The
// checks 15, 16, 61 and 62 have no page of their own.
void TT3dQuickSettingsForm::DoRegenerateLeftSide()
{
    NewRootHeading(Tr("Γενικά"), 0);
    TQuickSettingsObject& object = NewRootCheck(Tr("Αντικείμενο"), 15);
    TQuickSettingsObject& terrain = object.NewCheck(Tr("Έδαφος"), 16);
    terrain.NewHeading(Tr("Χρωματισμός"), 17);
    terrain.NewHeading(Tr("Στοιχεία"), 40);
    object.NewHeading(Tr("Δρόμος"), 56);
    NewRootCheck(Tr("Σχέδιο"), 61);
    TQuickSettingsObject& roads = NewRootCheck(Tr("Χάραξη"), 62);
    const auto* plan = Project ? dynamic_cast<const THoriz*>(Project->Horiz.get()) : nullptr;
    // Without a plan the road node stays in the tree, with no children.
    if (!plan)
        return;
    // Positions are sorted, not roads, so each node keeps its road's plan position as Index. With
    // "Road 10" at 0 and "Road 2" at 1 the order becomes 1, 0, and the node for "Road 2" still
    // carries 1, the entry that Setting looks up.
    std::vector<int32_t> order;
    for (int32_t i = 0; i < plan->Count(); ++i)
        order.push_back(i);
    const auto name = [plan](int32_t i) { return plan->RoadList[size_t(i)]->Name(); };
    // A stable sort keeps roads of the same name in plan order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t a, int32_t b) { return LogicalStringCompare(name(a), name(b)) < 0; });
    for (int32_t i : order)
        roads.NewCheck(name(i), 63, i);
}

void TT3dQuickSettingsForm::DoRegenerateRightSide(int32_t Id, int32_t Index)
{
    switch (Id) {
    case 0:
        NewRootCheck(Tr("Κάνναβος"), 1).NewCheck(Tr("Γεμάτος"), 2);
        NewRootCheck(Tr("Σκιές"), 3);
        break;
    case 17: {
        TQuickSettingsObject& points = NewRootHeading(Tr("Σημεία"), 18);
        const char* sources[] = {"Χρώμα εδάφους", "Χρώμα ενότητας", "Χρώμα", "Υψόμετρο"};
        // Group indexes are the colour source values that Radio compares and SetRadio stores, so
        // they follow the enum and not the row: the fourth radio, id 22, has index 4.
        const int32_t groups[] = {0, 1, 2, 4};
        for (int32_t i = 0; i < 4; ++i)
            points.NewRadio(Tr(sources[i]), 19 + i).SetGroupIndex(groups[i]);
        TQuickSettingsObject& triangles = NewRootHeading(Tr("Τρίγωνα"), 23);
        triangles.NewRadio(Tr("Χρώμα εδάφους"), 24).SetGroupIndex(0);
        triangles.NewRadio(Tr("Χρώμα"), 25).SetGroupIndex(2);
        // The checks below hang under this radio but are settings of their own; choosing another
        // source does not clear them.
        TQuickSettingsObject& elevation = triangles.NewRadio(Tr("Υψόμετρο"), 27);
        elevation.SetGroupIndex(4);
        elevation.NewCheck(Tr("Όρια"), 28);
        elevation.NewCheck(Tr("Συνεχής σκίαση"), 29);
        TQuickSettingsObject& slope = triangles.NewRadio(Tr("Κλίση"), 30);
        slope.SetGroupIndex(5);
        slope.NewCheck(Tr("Συνεχής σκίαση"), 31);
        triangles.NewHeading(Tr("Φωτοσκίαση"), 32).NewCheck(Tr("Ενεργοποιημένη"), 33);
        TQuickSettingsObject& contours = NewRootHeading(Tr("Ισοϋψείς"), 34);
        contours.NewRadio(Tr("Χρώμα εδάφους"), 35).SetGroupIndex(0);
        contours.NewRadio(Tr("Χρώμα"), 36).SetGroupIndex(2);
        contours.NewRadio(Tr("Υψόμετρο"), 37).SetGroupIndex(4);
        NewRootHeading(Tr("Γενικά"), 38).NewCheck(Tr("Υπόμνημα"), 39);
        break;
    }
    case 40: {
        const TT3dObject* o = Grx3d ? Grx3d->CurrentT3dObject() : nullptr;
        TTerrainViewSettings* t = Grx3d && Grx3d->GetT3dObjectViewSettings()
                                      ? Grx3d->GetT3dObjectViewSettings()->Terrain.get()
                                      : nullptr;
        // The fixed nodes are built with or without a terrain; without one, DataToState shows them
        // off. Only the layer nodes need both the terrain and its view settings.
        TQuickSettingsObject& points = NewRootCheck(Tr("Σημεία"), 41);
        TQuickSettingsObject& layers = points.NewHeading(Tr("Ενότητες"), 44);
        if (o && o->Terrain && t)
            for (const auto& layer : o->Terrain->Layers) {
                // The view keeps one entry per layer of its terrain.
                t->GetLayerSettings(layer.get());
                // The node stores the position in the view's entries, because Setting uses it as
                // an index there. A layer that is third in the terrain but first in t->Layers gets
                // 0.
                const auto it = std::find_if(t->Layers.begin(), t->Layers.end(),
                                             [&](const TTerrainLayerSettings& s) { return s.Layer == layer.get(); });
                if (it != t->Layers.end())
                    layers.NewCheck(layer->Name, 45, int32_t(it - t->Layers.begin()));
            }
        TQuickSettingsObject& lines = NewRootCheck(Tr("Γραμμές"), 46);
        lines.NewCheck(Tr("ΓΑΚ#Breaklines#"), 47);
        lines.NewCheck(Tr("Όρια"), 48);
        TQuickSettingsObject& triangles = NewRootCheck(Tr("Τρίγωνα"), 49);
        triangles.NewCheck(Tr("Πλευρές"), 50);
        triangles.NewCheck(Tr("Εσωτερικό"), 51);
        NewRootCheck(Tr("Ισοϋψείς"), 52);
        break;
    }
    case 56: {
        NewRootCheck(Tr("Διατομές"), 57);
        TQuickSettingsObject& lighting = NewRootCheck(Tr("Φωτισμός"), 58);
        // Numbered in order under their parent: flat 0, smooth 1.
        lighting.NewRadio(Tr("Επίπεδος"), 59);
        // These automatic numbers become the TRoadLightingMode that SetRadio stores, so swapping
        // the two calls would swap the modes.
        lighting.NewRadio(Tr("Απαλός"), 60);
        break;
    }
    case 63:
        // The road's Index is handed on to both checks, so they address the same road as the node
        // selected on the left.
        NewRootCheck(Tr("Διατομές#HOR#"), 64, Index).NewCheck(Tr("Γραμμές"), 65, Index);
        break;
    default: break;
    }
}

}  // namespace vialtro
