// The plan's quick settings: the trees of the plan's areas and switches
// and the mapping of every node to its setting.
#include "road/road.h"

#include "plan/ui/hor_quick_settings_form.h"

#include "core/error.h"
#include "core/natural_compare.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/layer_view_vars.h"
#include "plan/grx_oriz.h"
#include "plan/terrain_set_view_settings.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_set.h"

#include <algorithm>
#include <cstdio>

namespace vialtro {

namespace {

std::string Tr(const char* s) { return TranslateText(s); }

// The colours of intersection names, by the name's place modulo 6.
constexpr uint32_t IntersectionColors[] = {32896, 42495, 15780518, 2139610, 3329434, 11200750};

// Null without a project, and also when its Horiz is empty or of another type, so the result has
// to be tested.
THoriz* PlanOf(const TProject* P) { return P ? dynamic_cast<THoriz*>(P->Horiz.get()) : nullptr; }
TTerrainSet* TerrainsOf(const TProject* P) { return P ? dynamic_cast<TTerrainSet*>(P->TerrainSet.get()) : nullptr; }

// The intersection whose in or out road the road is.
TIntersection* IntersectionOfHelper(const THoriz& Plan, const TRoad& Road)
{
    // The first match in list order wins. The main road of an intersection is not looked at here.
    for (const auto& x : Plan.InterSectionList)
        if (x->InRoadId == Road.RoadSetID || x->OutRoadId == Road.RoadSetID)
            return x.get();
    return nullptr;
}

// The intersections a road takes part in, for its extra text and hint.
struct TRoadIntersections {
    TIntersection* Helper = nullptr;
    std::vector<TIntersection*> Secondary;
    std::vector<TIntersection*> Main;
};

TRoadIntersections IntersectionsOf(const THoriz& Plan, const TRoad& Road)
{
    TRoadIntersections r;
    r.Helper = IntersectionOfHelper(Plan, Road);
    // A helper road is reported with its one intersection alone; Secondary and Main stay empty.
    if (r.Helper)
        return r;
    TIntersection *first = nullptr, *last = nullptr;
    const int n = Plan.GetIntersectionsWithSecRoad_Connected(&Road, first, last);
    if (n >= 1 && first)
        r.Secondary.push_back(first);
    // Both pointers may name the same intersection, which is then listed once.
    if (n >= 2 && last && last != first)
        r.Secondary.push_back(last);
    // With exactly one secondary intersection the main ones are not asked for. Main is therefore
    // filled only beside none or two secondary ones.
    if (r.Secondary.size() != 1)
        r.Main = Plan.GetIntersectionsWithMainRoad_Connected(&Road);
    return r;
}

// Each argument replaces the first "%s" still in the text: "%s, %s" with K1 and K2 becomes "K1,
// K2". Arguments without a placeholder are dropped, and placeholders without an argument stay in
// the text.
std::string Replace(std::string Format, std::initializer_list<std::string> Args)
{
    for (const std::string& a : Args)
        if (const size_t at = Format.find("%s"); at != std::string::npos)
            Format.replace(at, 2, a);
    return Format;
}

}  // namespace

THorQuickSettingsForm::THorQuickSettingsForm(QWidget* Parent) : TQuickSettingsForm(Parent)
{
    setObjectName("HorQuickSettingsForm");
    setWindowTitle(QString::fromStdString(Tr("Επιλογές Οριζοντιογραφίας")));
    // The timer repeats until FlashStep or a new NodeActivated stops it.
    FlashTimer.setInterval(250);
    connect(&FlashTimer, &QTimer::timeout, this, [this] { FlashStep(); });
}

// Six upper-case hex digits of the low 24 bits: 42495 gives "00A5FF". Without the mask a set high
// byte would make the code longer than six digits.
std::string THorQuickSettingsForm::ColorCode(uint32_t Color)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", Color & 0xFFFFFFu);
    return buf;
}

// In the plan's own order, which is what the Index of a road node counts in. The pointers belong
// to the plan and hold only while its roads exist.
std::vector<TRoad*> THorQuickSettingsForm::PlanRoads() const
{
    std::vector<TRoad*> roads;
    if (THoriz* plan = PlanOf(Project))
        for (const auto& r : plan->RoadList)
            roads.push_back(r.get());
    return roads;
}

// Names is shared by the calls of one rebuild: an intersection met again is found at its old
// place, and so has the same colour on each road that takes part in it.
std::string THorQuickSettingsForm::RoadExtraText(const TRoad& Road, std::vector<std::string>& Names) const
{
    THoriz* plan = PlanOf(Project);
    if (!plan)
        return {};
    const TRoadIntersections x = IntersectionsOf(*plan, Road);
    std::vector<TIntersection*> listed;
    if (x.Helper)
        listed.push_back(x.Helper);
    listed.insert(listed.end(), x.Secondary.begin(), x.Secondary.end());
    listed.insert(listed.end(), x.Main.begin(), x.Main.end());
    std::string text;
    for (TIntersection* i : listed) {
        auto at = std::find(Names.begin(), Names.end(), i->Name);
        // insert returns the position in the vector as it is after any reallocation, so the
        // distance from begin() below is right for a new name too.
        if (at == Names.end())
            at = Names.insert(Names.end(), i->Name);
        // The seventh name, at place 6, takes the first colour again, since 6 % 6 = 0.
        const size_t place = static_cast<size_t>(at - Names.begin()) % 6;
        text += " \\c" + ColorCode(IntersectionColors[place]) + i->Name;
    }
    return text;
}

// The Id of a node ties the form together: DoRegenerateRightSide builds the right side from the Id
// and Index of a left node, and CheckField and RadioValue find the setting by Id. An Id changed
// here has to change there as well.
void THorQuickSettingsForm::DoRegenerateLeftSide()
{
    NewRootHeading(Tr("Γενικά"), 0);
    NewRootCheck(Tr("Σχέδιο"), 5);
    TQuickSettingsObject& terrain = NewRootCheck(Tr("Έδαφος"), 9);
    terrain.NewCheck(Tr("Ογκομέτρηση"), 10);
    TQuickSettingsObject& model = terrain.NewCheck(Tr("Μοντέλο"), 21);
    model.NewHeading(Tr("Χρωματισμός"), 22);
    TQuickSettingsObject& terrains = model.NewHeading(Tr("Εδάφη"), 49);
    if (TTerrainSet* set = TerrainsOf(Project))
        for (int32_t i = 0; i < set->Count(); ++i) {
            const TTerrain& t = *set->GetTerrain(i);
            // The kind of terrain is carried by the Id, 66 for DEM and 50 for TIN, because the two
            // have different right sides. Index is the place in the terrain set.
            const bool dem = t.TerrainMode != 0;
            terrains.NewCheck(t.Name, dem ? 66 : 50, i)
                .SetExtra(" \\c" + ColorCode(dem ? 42495 : 32896) + (dem ? "DEM" : "TIN"));
        }
    TQuickSettingsObject& roads = NewRootCheck(Tr("Χάραξη"), 67);
    roads.NewCheck(Tr("Κόμβοι"), 68);
    TQuickSettingsObject& list = roads.NewHeading(Tr("Δρόμοι"), 76);
    std::vector<TRoad*> sorted = PlanRoads();
    // The roads are shown by name but numbered by their place in the plan, because plan->Road and
    // RoadSettings are asked with that Index. Roads stored as B, A are shown as A with Index 1,
    // then B with Index 0.
    const std::vector<TRoad*> order = sorted;
    // Stable, so roads with equal names keep their plan order from one rebuild to the next.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](TRoad* a, TRoad* b) { return LogicalStringCompare(a->Name(), b->Name()) < 0; });
    // Filled in the order shown, so the colours are handed out from the top of the list down.
    std::vector<std::string> names;
    for (TRoad* r : sorted) {
        const int32_t index = static_cast<int32_t>(std::find(order.begin(), order.end(), r) - order.begin());
        list.NewCheck(r->Name(), 77, index).SetExtra(RoadExtraText(*r, names));
    }
    TQuickSettingsObject& legends = NewRootHeading(Tr("Υπομνήματα"), 67);
    legends.NewCheck(Tr("Χρωματισμού εδάφους"), 123);
    legends.NewCheck(Tr("Διατομής#Cross section#"), 121);
    if (InternalFeaturesEnabled)
        legends.NewCheck("Debug", 122);
    NewRootCheck(Tr("Προσέγγιση"), 124);
}

// Id and Index are those of the left node. New nodes repeat Index where their setting belongs to
// one terrain or one road. An Id without a case adds nothing.
void THorQuickSettingsForm::DoRegenerateRightSide(int32_t Id, int32_t Index)
{
    // Takes the caption untranslated. The default Index of -1 marks a setting that belongs to no
    // single item.
    const auto check = [this](const char* caption, int32_t id, int32_t index = -1) -> TQuickSettingsObject& {
        return NewRootCheck(Tr(caption), id, index);
    };
    switch (Id) {
    case 0:
        check("Κάνναβος", 1);
        check("Χάρακες", 2);
        check("Μπάρες κύλισης", 3);
        check("Εικόνα WMS", 4);
        break;
    case 5: {
        check("Σημεία γραμμών σχεδίου", 7);
        TQuickSettingsObject& layers = NewRootHeading(Tr("Ενότητες"), 6);
        // Emptied even when there is no drawing: CheckField tests a node's Index against this
        // list, and old entries could point at layers that are gone.
        LayerList.clear();
        if (THoriz* plan = PlanOf(Project))
            if (TDrawing* d = plan->Drawing())
                for (const auto& l : d->LayerList)
                    LayerList.push_back(l.get());
        // Sorted before the nodes are made, because here, unlike for roads, Index is the place in
        // the sorted list. CheckField reads the same LayerList, so its order must not change while
        // these nodes are in use.
        std::stable_sort(LayerList.begin(), LayerList.end(), [](TDrawingLayer* a, TDrawingLayer* b) {
            return LogicalStringCompare(a->Name, b->Name) < 0;
        });
        for (size_t i = 0; i < LayerList.size(); ++i)
            layers.NewCheck(LayerList[i]->Name, 8, static_cast<int32_t>(i));
        break;
    }
    case 10: {
        // The volume's chunks come with the terrain volume.
        check("Ορύγματα", 11);
        check("Επιχώσεις", 13);
        TQuickSettingsObject& prisms = check("Πρίσματα", 15);
        prisms.NewCheck(Tr("Πλευρές"), 16);
        prisms.NewCheck(Tr("Φωτοσκίαση"), 17);
        check("Επιφάνειες", 18);
        check("Κέντρα βάρους", 19);
        check("Υπόμνημα", 20);
        break;
    }
    case 22: {
        // The group number is the colour source the button stands for: RadioValue reads the stored
        // source as a number, and SetRadioValue casts a number back to
        // TTerrainSetShadingColorSource. The numbers given below therefore have to agree with that
        // enumeration.
        const auto radio = [](TQuickSettingsObject& under, const char* caption, int32_t id, int32_t group)
            -> TQuickSettingsObject& {
            TQuickSettingsObject& r = under.NewRadio(Tr(caption), id);
            r.SetGroupIndex(group);
            return r;
        };
        TQuickSettingsObject& points = NewRootHeading(Tr("Σημεία"), 28);
        radio(points, "Χρώμα εδάφους", 29, 0);
        radio(points, "Χρώμα ενότητας", 30, 1);
        radio(points, "Χρώμα", 31, 2);
        radio(points, "Υψόμετρο", 32, 4);
        TQuickSettingsObject& triangles = NewRootHeading(Tr("Τρίγωνα"), 33);
        radio(triangles, "Χρώμα εδάφους", 34, 0);
        radio(triangles, "Χρώμα", 35, 2);
        // The checks hang under the button of their source but are settings of their own:
        // CheckField finds them whichever source is chosen.
        TQuickSettingsObject& elevation = radio(triangles, "Υψόμετρο", 37, 4);
        elevation.NewCheck(Tr("Όρια"), 38);
        elevation.NewCheck(Tr("Συνεχής σκίαση"), 39);
        radio(triangles, "Κλίση", 40, 5).NewCheck(Tr("Συνεχής σκίαση"), 41);
        triangles.NewHeading(Tr("Φωτοσκίαση"), 42).NewCheck(Tr("Ενεργοποιημένη"), 43);
        TQuickSettingsObject& contours = NewRootHeading(Tr("Ισοϋψείς"), 44);
        radio(contours, "Χρώμα εδάφους", 45, 0);
        radio(contours, "Χρώμα", 46, 2);
        radio(contours, "Υψόμετρο", 47, 4);
        NewRootHeading(Tr("Γενικά"), 48);
        break;
    }
    case 50: {
        TQuickSettingsObject& points = check("Σημεία", 51, Index);
        // A layer node is told apart by its SubIndex within the one terrain of Index, so the
        // layers are listed only for a single selection.
        if (!MultipleItemsSelected) {
            TQuickSettingsObject& layers = points.NewHeading(Tr("Ενότητες"), 54, Index);
            if (TTerrainSet* set = TerrainsOf(Project); set && Index >= 0 && Index < set->Count()) {
                const TTerrain& t = *set->GetTerrain(Index);
                // SubIndex is the place in t.Layers, unsorted, because case 55 of CheckField looks
                // it up there.
                for (size_t i = 0; i < t.Layers.size(); ++i)
                    layers.NewCheck(t.Layers[i]->Name, 55, Index, static_cast<int32_t>(i));
            }
        }
        points.NewCheck(Tr("Ονόματα"), 53, Index);
        points.NewCheck(Tr("Υψόμετρα"), 52, Index);
        TQuickSettingsObject& lines = check("Γραμμές", 56, Index);
        lines.NewCheck(Tr("ΓΑΚ#Breaklines#"), 57, Index);
        lines.NewCheck(Tr("Όρια"), 58, Index);
        TQuickSettingsObject& triangles = check("Τρίγωνα", 59, Index);
        triangles.NewCheck(Tr("Πλευρές"), 60, Index);
        triangles.NewCheck(Tr("Εσωτερικό"), 61, Index);
        TQuickSettingsObject& contours = check("Ισοϋψείς", 62, Index);
        contours.NewCheck(Tr("Υψόμετρα"), 63, Index);
        contours.NewCheck(Tr("Καμπύλες"), 64, Index);
        break;
    }
    case 66: {
        // These are the Ids of a TIN's nodes as well, so both kinds of terrain use the same
        // fields: the surface check below, Id 59, switches Triangles.
        check("Σημεία", 51, Index);
        check("Επιφάνεια", 59, Index);
        TQuickSettingsObject& contours = check("Ισοϋψείς", 62, Index);
        contours.NewCheck(Tr("Υψόμετρα"), 63, Index);
        contours.NewCheck(Tr("Καμπύλες"), 64, Index);
        break;
    }
    case 68:
        check("Λαβές", 73);
        check("Ζέβρες", 72);
        check("Βοηθητικές γραμμές", 69);
        check("Βοηθητικά στοιχεία", 70);
        check("Βοηθητικά σημεία", 71);
        check("Διαπλατύνσεις", 74);
        if (InternalFeaturesEnabled)
            NewRootCheck("Debug", 75);
        break;
    case 77: {
        // NewCheck returns the node it made, so chained calls nest: 79 lies under 78, and further
        // down 82 lies under 81, which lies under 80.
        check("Συμπαγής", 78, Index).NewCheck(Tr("Χρωματισμός κλίσεων"), 79, Index);
        TQuickSettingsObject& poly = check("Πολυγωνική", 80, Index);
        poly.NewCheck(Tr("Λεπτομέρεια κορυφής"), 81, Index).NewCheck(Tr("Οπτικές γραμμές"), 82, Index);
        check("Άξονας", 83, Index);
        TQuickSettingsObject& deck = check("Κατάστρωμα", 84, Index);
        deck.NewCheck(Tr("Πρανή"), 85, Index);
        deck.NewCheck(Tr("Διαπλατύνσεις"), 86, Index);
        TQuickSettingsObject& secs = check("Διατομές#HOR#", 91, Index);
        secs.NewCheck(Tr("Γραμμές"), 92, Index);
        secs.NewCheck(Tr("Ονόματα"), 93, Index);
        check("Απαιτ. πλευρικός ελ. χώρος", 94, Index);
        check("Διαθ. πλευρικός ελ. χώρος", 95, Index);
        TQuickSettingsObject& structures = check("Τεχνικά", 96, Index);
        structures.NewCheck(Tr("Κείμενο τεχνικού"), 97, Index);
        structures.NewCheck(Tr("Συμπαγή"), 98, Index);
        TQuickSettingsObject& helpers = NewRootHeading(Tr("Βοηθητικά στοιχεία"), 87, Index);
        helpers.NewCheck(Tr("Βέλη κατευθύνσεων"), 88, Index);
        helpers.NewCheck(Tr("Κορυφές μηκοτομής"), 89, Index);
        helpers.NewCheck(Tr("Υποχρ. σημεία μηκοτομής"), 90, Index);
        TQuickSettingsObject& swept = NewRootHeading(Tr("Τροχιές οχημάτων"), 99, Index);
        swept.NewCheck(Tr("Περιβάλλουσα τροχιάς"), 105, Index);
        swept.NewCheck(Tr("Άξονας τροχιάς"), 106, Index);
        swept.NewCheck(Tr("Τροχιές μπροστινών τροχών"), 104, Index);
        swept.NewCheck(Tr("Ανάλυση τροχιάς"), 103, Index);
        const char* sides[] = {"Όλες#Both#", "Αριστερά", "Δεξιά"};
        // Three buttons for one number: the Ids 100 to 102 all lead to ShowPathAllLeftRight, and
        // the group number g is the value a button stands for. The last one has Id 102 and value
        // 2.
        for (int32_t g = 0; g < 3; ++g)
            swept.NewRadio(Tr(sides[g]), 100 + g, Index).SetGroupIndex(g);
        break;
    }
    case 124: {
        // The heading only holds its checks together; CheckField has no field for 125, 134, 137 or
        // 150.
        const auto group = [this](const char* caption, int32_t id,
                                  std::initializer_list<std::pair<const char*, int32_t>> items) {
            TQuickSettingsObject& h = NewRootHeading(Tr(caption), id);
            for (const auto& [c, i] : items)
                h.NewCheck(Tr(c), i);
        };
        group("Σχέδιο", 125,
              {{"Σε σημείο", 126}, {"Σε γραμμή", 127}, {"Σε επέκταση γραμμής", 128}, {"Σε τομή γραμμών", 129},
               {"Σε μέσο γραμμής", 130}, {"Σε κατακόρυφο", 131}, {"Σε οριζόντιο", 132}, {"Σε κάθετο", 133}});
        group("Έδαφος", 134, {{"Σε σημείο", 135}, {"Σε τρίγωνο", 136}});
        group("Δρόμος", 137,
              {{"Σε κορυφή", 138}, {"Σε διατομή", 139}, {"Σε οριογραμμή", 140}, {"Σε σημείο οριογραμμής", 141},
               {"Σε στοιχείο κόμβου", 142}});
        group("Διάφορα", 150, {{"Στον Κάνναβο", 151}});
        break;
    }
    default: break;
    }
}

// Returns the address of the flag itself, through which DataToState reads and StateToData writes.
// It points into live settings, so use it at once and do not keep it. Null means no plan window,
// no settings for the item, an index out of range, or an Id that is not a check.
bool* THorQuickSettingsForm::CheckField(int32_t Id, int32_t Index, int32_t SubIndex)
{
    if (!Oriz)
        return nullptr;
    TGrxPlanViewSettings& v = Oriz->ViewVars;
    // May be null; the settings of the whole terrain set then have no field.
    TTerrainSetViewSettings* ts = v.TerrainSet.get();
    // Index is tested against the set as it is now, because a node can be older than the last
    // change to the terrains.
    const auto terrainView = [&]() -> TTerrainViewSettings* {
        TTerrainSet* set = TerrainsOf(Project);
        if (!set || Index < 0 || Index >= set->Count())
            return nullptr;
        return &Oriz->TerrainViewSettings(set->GetTerrain(Index));
    };
    const auto road = [&]() { return Oriz->RoadSettings(Index); };
    switch (Id) {
    case 1: return &v.GridVisible;
    case 2: return &v.RulersVisible;
    case 3: return &v.ScrollBarsVisible;
    case 4: return &v.WMSVisible;
    case 5: return &v.DrawingVisible;
    case 7: return &v.DrawingPointsVisible;
    case 8: {
        // LayerList is filled when the right side of node 5 is built; before that it has no entry
        // for any Index.
        if (Index < 0 || Index >= static_cast<int32_t>(LayerList.size()))
            return nullptr;
        TLayerViewVars* vars = Oriz->GetDrawingViewVarsByLayer(LayerList[static_cast<size_t>(Index)]);
        return vars ? &vars->Visible : nullptr;
    }
    case 9: return ts ? &ts->Visible : nullptr;
    case 10: return ts ? &ts->Volume.Visible : nullptr;
    case 11: return ts ? &ts->Volume.Cuttings.Visible : nullptr;
    case 13: return ts ? &ts->Volume.Fillings.Visible : nullptr;
    case 15: return ts ? &ts->Volume.Prisms : nullptr;
    case 16: return ts ? &ts->Volume.PrismEdges : nullptr;
    case 17: return ts ? &ts->Volume.PrismLighting : nullptr;
    case 18: return ts ? &ts->Volume.Verbose : nullptr;
    case 19: return ts ? &ts->Volume.Centroids : nullptr;
    case 20: return ts ? &ts->Volume.Legend : nullptr;
    case 21: return ts ? &ts->Terrain.Visible : nullptr;
    case 38: return ts ? &ts->Terrain.Shading.ColorMapping.Elevation.Boundaries : nullptr;
    case 39: return ts ? &ts->Terrain.Shading.ColorMapping.Elevation.Continuous : nullptr;
    case 41: return ts ? &ts->Terrain.Shading.ColorMapping.Slope.Continuous : nullptr;
    case 43: return ts ? &ts->Terrain.Shading.Triangles.Lighting.Enabled : nullptr;
    case 50:
    case 66: {
        TTerrainViewSettings* t = terrainView();
        return t ? &t->Visible : nullptr;
    }
    case 51:
    case 52:
    case 53:
    case 56:
    case 57:
    case 58:
    case 59:
    case 60:
    case 61:
    case 62:
    case 63:
    case 64: {
        TTerrainViewSettings* t = terrainView();
        if (!t)
            return nullptr;
        // Only the Ids listed above get here, so default stands for 64 alone. An Id added to that
        // list needs its own case here, or it would switch ContourSplines.
        switch (Id) {
        case 51: return &t->Points;
        case 52: return &t->PointElevations;
        case 53: return &t->PointNames;
        case 56: return &t->Lines;
        case 57: return &t->Breaklines;
        case 58: return &t->Boundaries;
        case 59: return &t->Triangles;
        case 60: return &t->TriangleEdges;
        case 61: return &t->TriangleFaces;
        case 62: return &t->Contours;
        case 63: return &t->ContourElevations;
        default: return &t->ContourSplines;
        }
    }
    case 55: {
        TTerrainViewSettings* t = terrainView();
        if (!t || SubIndex < 0)
            return nullptr;
        // terrainView has returned settings, so the terrain set exists and Index is in range;
        // neither is tested again.
        const TTerrain& terrain = *TerrainsOf(Project)->GetTerrain(Index);
        if (SubIndex >= static_cast<int32_t>(terrain.Layers.size()))
            return nullptr;
        return &t->GetLayerSettings(terrain.Layers[static_cast<size_t>(SubIndex)].get()).Visible;
    }
    case 67: return &v.RoadsVisible;
    case 68: return &v.IntersectionsVisible;
    case 69: return &v.IntersectionsHelperVisible;
    case 70: return &v.IntersectionsHelpElementsVisible;
    case 71: return &v.IntersectionsHelpPointsVisible;
    case 72: return &v.IntersectionsZebrasVisible;
    case 73: return &v.IntersectionsHandlesVisible;
    case 74: return &v.IntersectionsDiaplatVisible;
    case 75: return &v.IntersectionsDebugVisible;
    case 121: return &v.SecWindowVisible;
    case 122: return &v.DebugPanelVisible;
    case 123: return ts ? &ts->Terrain.Shading.ColorMapping.Legend : nullptr;
    case 124: return &v.Snap;
    case 126: return &v.SnapDrawingPoint;
    case 127: return &v.SnapDrawingLine;
    case 128: return &v.SnapDrawingExt;
    case 129: return &v.SnapDrawingIntersection;
    case 130: return &v.SnapDrawingMiddleOfLine;
    case 131: return &v.SnapVertical;
    case 132: return &v.SnapHorizontal;
    case 133: return &v.SnapPerp;
    case 135: return &v.SnapGroundPoint;
    case 136: return &v.SnapGroundTriangleLine;
    case 138: return &v.SnapRoadKor;
    case 139: return &v.SnapRoadDia;
    case 140: return &v.SnapRoadLine;
    case 141: return &v.SnapRoadLinePoint;
    case 142: return &v.SnapRoadIntersection;
    case 151: return &v.SnapGrid;
    default: break;
    }
    // Road settings are looked up only for this range. Within it 87 and 99 are headings and 100 to
    // 102 radio buttons; they match no case and end at the null below.
    if (Id >= 77 && Id <= 106) {
        TRoadLayerViewVars* r = road();
        if (!r)
            return nullptr;
        switch (Id) {
        case 77: return &r->Visible;
        case 78: return &r->RoadFilled;
        case 79: return &r->RoadSlopes;
        case 80: return &r->PolyLineVisible;
        case 81: return &r->KorDetail;
        case 82: return &r->ShowOpticalRays;
        case 83: return &r->AxisVisible;
        case 84: return &r->KatastrVisible;
        case 85: return &r->PranhVisible;
        case 86: return &r->DiaplatVisible;
        case 88: return &r->RoadHelpersVisible;
        case 89: return &r->MhkoVisible;
        case 90: return &r->MhkoMandatoryVisible;
        case 91: return &r->SecVisible;
        case 92: return &r->SecLinesVisible;
        case 93: return &r->SecNamesVisible;
        case 94: return &r->ShowNeededFreeSpace;
        case 95: return &r->ShowAvailFreeSpace;
        case 96: return &r->ShowTexnika;
        case 97: return &r->ShowTexnikaCaption;
        case 98: return &r->ShowTexnikaFilled;
        case 103: return &r->ShowSweptPathDetails;
        case 104: return &r->ShowSweptPathFrontWheels;
        case 105: return &r->ShowSweptPathEdges;
        case 106: return &r->ShowSweptPathAxis;
        default: break;
        }
    }
    return nullptr;
}

// The result tells radio buttons from checks: it is false, with Value untouched, for any other Id
// and when the settings are absent. DataToState and StateToData then turn to CheckField.
bool THorQuickSettingsForm::RadioValue(int32_t Id, int32_t Index, int32_t& Value)
{
    if (!Oriz)
        return false;
    // Handled before the terrain settings are fetched, since a road's choice does not depend on
    // them.
    if (Id >= 100 && Id <= 102) {
        TRoadLayerViewVars* r = Oriz->RoadSettings(Index);
        if (!r)
            return false;
        Value = r->ShowPathAllLeftRight;
        return true;
    }
    TTerrainSetViewSettings* ts = Oriz->ViewVars.TerrainSet.get();
    if (!ts)
        return false;
    TTerrainSetShading& s = ts->Terrain.Shading;
    // The buttons of one block read the same source, and the group number decides which of them is
    // the chosen one. With a triangle source of 4 that is button 37, made with group 4, and not
    // 34, 35 or 40.
    if (Id >= 29 && Id <= 32)
        Value = static_cast<int32_t>(s.Points.Source);
    else if (Id == 34 || Id == 35 || Id == 37 || Id == 40)
        Value = static_cast<int32_t>(s.Triangles.Source);
    else if (Id >= 45 && Id <= 47)
        Value = static_cast<int32_t>(s.Contours.Source);
    else
        return false;
    return true;
}

// Tests neither Oriz nor the terrain settings for null: call it only after RadioValue has returned
// true for the same Id and Index, as StateToData does.
void THorQuickSettingsForm::SetRadioValue(int32_t Id, int32_t Index, int32_t Value)
{
    if (Id >= 100 && Id <= 102) {
        if (TRoadLayerViewVars* r = Oriz->RoadSettings(Index))
            r->ShowPathAllLeftRight = Value;
        return;
    }
    TTerrainSetShading& s = Oriz->ViewVars.TerrainSet->Terrain.Shading;
    const auto source = static_cast<TTerrainSetShadingColorSource>(Value);
    if (Id >= 29 && Id <= 32)
        s.Points.Source = source;
    else if (Id == 34 || Id == 35 || Id == 37 || Id == 40)
        s.Triangles.Source = source;
    else if (Id >= 45 && Id <= 47)
        s.Contours.Source = source;
}

int32_t THorQuickSettingsForm::DataToState(int32_t Id, int32_t Index, int32_t SubIndex, int32_t GroupIndex)
{
    int32_t value = 0;
    // Radio buttons are tried first, as CheckField has no field for their Ids.
    if (RadioValue(Id, Index, value))
        return RadioStateImage(value, GroupIndex);
    if (bool* field = CheckField(Id, Index, SubIndex))
        return CheckStateImage(*field);
    // Reached not only for an Id without a setting, but also without Oriz or with an Index out of
    // range, since both lookups fail then. StateToData passes over the same cases in silence.
    throw EVialtroError("Unknown node id: " + std::to_string(Id));
}

void THorQuickSettingsForm::StateToData(int32_t Id, int32_t StateIndex, int32_t Index, int32_t SubIndex,
                                         int32_t GroupIndex)
{
    if (!Oriz)
        return;
    int32_t value = 0;
    if (RadioValue(Id, Index, value)) {
        // value goes in holding the current choice, and whatever ReadRadioState leaves in it is
        // stored.
        ReadRadioState(StateIndex, GroupIndex, value);
        SetRadioValue(Id, Index, value);
    } else if (bool* field = CheckField(Id, Index, SubIndex)) {
        *field = IsCheckedImage(StateIndex);
    } else {
        return;
    }
    // Data derived from the terrain settings has to be made anew. The elevation texture is
    // invalidated for this whole range, the terrain streams only from 22 on: prism edges, Id 16,
    // touch the texture alone, point elevations, Id 52, both.
    if (Id >= 9 && Id <= 65) {
        if (TTerrainSetViewSettings* ts = Oriz->ViewVars.TerrainSet.get())
            ts->Terrain.Shading.ColorMapping.Elevation.InvalidateTexture();
        if (Id >= 22)
            if (TTerrainSet* set = TerrainsOf(Project))
                set->InvalidateStreams();
    }
}

// The hint of a road node; empty for other nodes, for an Index without a road and for a road in no
// intersection.
std::string THorQuickSettingsForm::DataToText(int32_t Id, int32_t Index, int32_t, int32_t)
{
    THoriz* plan = PlanOf(Project);
    if (Id != 77 || !plan)
        return {};
    TRoad* road = plan->Road(Index);
    if (!road)
        return {};
    const TRoadIntersections x = IntersectionsOf(*plan, *road);
    // An intersection without a main road gives an empty name, so the hint is still built.
    const auto mainName = [](TIntersection* i) {
        TRoad* main = i->MainRoad();
        return main ? main->Name() : std::string();
    };
    std::string hint;
    if (x.Helper) {
        return Replace(Tr("Συμμετέχει στον κόμβο %s, με κεντρικό τον %s"), {x.Helper->Name, mainName(x.Helper)});
    }
    if (x.Secondary.size() == 2)
        hint = Replace(Tr("Συμμετέχει στους κόμβους %s, %s"), {x.Secondary[0]->Name, x.Secondary[1]->Name});
    else if (x.Secondary.size() == 1)
        return Replace(Tr("Συμμετέχει στον κόμβο %s, με κεντρικό τον %s"),
                       {x.Secondary[0]->Name, mainName(x.Secondary[0])});
    if (!x.Main.empty()) {
        // The names are joined as "K1, K2", with the comma put before each name but the first. The
        // singular text is used for exactly one intersection.
        std::string names;
        for (size_t i = 0; i < x.Main.size(); ++i)
            names += (i ? ", " : "") + x.Main[i]->Name;
        hint = Replace(Tr(x.Main.size() == 1 ? "Συμμετέχει στον κόμβο %s" : "Συμμετέχει στους κόμβους %s"), {names});
    }
    return hint;
}

// Starts the flash of a road and returns; FlashStep carries it on from the timer. Nodes other than
// roads do nothing here.
void THorQuickSettingsForm::NodeActivated(int32_t Id, int32_t Index, int32_t, int32_t)
{
    THoriz* plan = PlanOf(Project);
    if (Id != 77 || !plan || !Oriz)
        return;
    TRoad* road = plan->Road(Index);
    if (!road)
        return;
    // The flash: on, off, on, off, 250 ms apart on the event loop (the main
    // thread is never put to sleep).
    FlashTimer.stop();
    if (FFlashRoad)
        FFlashRoad->PreviewDraw = false;
    FFlashRoad = road;
    FFlashStep = 0;
    road->PreviewDraw = true;
    // The flag is set before ChangeWorld and the repaint, so that the repaint already shows it.
    Oriz->ChangeWorld();
    if (OnRepaint)
        OnRepaint();
    if (OnCenter)
        OnCenter(*road);
    FlashTimer.start();
}

void THorQuickSettingsForm::FlashStep()
{
    // The road may have been deleted or the project closed between two ticks, so the pointer is
    // looked up in the plan before anything is written through it.
    if (!FFlashRoad || !Oriz || !PlanOf(Project) || PlanOf(Project)->IndexOfRoad(FFlashRoad) < 0) {
        FlashTimer.stop();
        FFlashRoad = nullptr;
        return;
    }
    ++FFlashStep;
    // NodeActivated switched the road on at step 0. Here step 1 is off, step 2 on and step 3 off,
    // so the flash takes about 750 ms and ends with the flag cleared.
    FFlashRoad->PreviewDraw = FFlashStep == 2;
    Oriz->ChangeWorld();
    if (OnRepaint)
        OnRepaint();
    if (FFlashStep >= 3) {
        FlashTimer.stop();
        FFlashRoad = nullptr;
    }
}

}  // namespace vialtro
