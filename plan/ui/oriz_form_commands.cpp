// The plan window's tool bars, its main menu and the lock states of its
// four kinds of content.
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_form_delete_hatches.h"
#include "plan/ui/oriz_form_structures.h"
#include "plan/ui/points_on_grid_form.h"
#include "plan/ui/sub_pikn_dialog.h"
#include "plan/ui/road_drawing_copies.h"
#include "plan/ui/road_commands.h"
#include "plan/ui/junction_commands.h"
#include "plan/ui/sight_commands.h"
#include "plan/ui/runoff_commands.h"
#include "plan/ui/oriz_form_terrain_delete.h"
#include "plan/ui/oriz_form_terrain_raster.h"
#include "plan/ui/oriz_form_terrain_heights.h"
#include "terrain/terrain_line.h"
#include "plan/ui/diverge_form.h"
#include "plan/ui/direct_inter_form.h"
#include "plan/ui/small_plan_dialogs.h"
#include "plan/ui/oriz_form_slope_terrain.h"
#include "plan/ui/oriz_form_insert_tin.h"
#include "plan/ui/oriz_form_road_to_terrain.h"
#include "plan/ui/oriz_form_terrain_options.h"
#include "plan/ui/oriz_form_terrain_clip.h"
#include "plan/ui/oriz_form_terrain_simplify.h"
#include "plan/ui/oriz_form_terrain_gaps.h"
#include "plan/ui/oriz_form_reshape.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_image.h"
#include "graphics/drawing_layer.h"
#include "graphics/grx.h"
#include "road/intersection_dialogs.h"
#include "plan/ui/ground_previews.h"
#include "plan/ui/oriz_plan_link.h"
#include "plan/ui/print_prefs_form.h"
#include "plan/ui/print_road_prefs_form.h"
#include "plan/ui/quick_search_form.h"
#include "terrain/terrain_set.h"
#include "terrain/ui/terrain_analyzer_form.h"
#include "ui/docking/dockable_window_manager.h"
#include "ui/workwindow/command_replay.h"
#include "ui/workwindow/menu_tools.h"

#include <QAction>
#include <QFileDialog>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vialtro {

namespace {

// Captions, hints and messages are written as Greek source text and passed through TranslateText.
// The result is taken as UTF-8, which is how fromStdString reads a std::string.
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The insertion tool bars and menus of each kind.
struct TKindControls {
    // Object names of QToolBar children, resolved with findChild each time the locks change. A
    // name that finds nothing is skipped without notice, so renaming a bar means changing it here
    // too. The lists do not own their elements, but the arrays behind them live as long as these
    // namespace-scope constants.
    std::initializer_list<const char*> ToolBars;
    // Looked up as QAction, not as QMenu, both in this window and in the main window. A menu
    // therefore takes part in the locking only if its menuAction() carries the name, which is why
    // BuildMenus names the two alike.
    std::initializer_list<const char*> Menus;
};
const TKindControls DrawingControls{{"tbVerticalDrawing"}, {"mi_Drawing"}};
const TKindControls TerrainControls{{"tbVerticalTerrain"}, {"m_Terrain"}};
// The road button governs two bars and two menus, the second pair being the parcels'. LockStateSet
// matches this by switching ParcelsSelectable together with OrizSelectable.
const TKindControls RoadControls{{"tbVerticalRoad", "tbVerticalCadastre"}, {"m_Xaraksi", "m_Kthmata"}};
const TKindControls PrintControls{{"tbVerticalPrint"}, {"m_Print"}};

}  // namespace

// Makes three tool bars, for the locks, the terrain tools and the current terrain, and sets them
// side by side in one strip above the rest of the window. The four lock buttons made here are read
// by LockStateSet, ViewStateSet, InitializeForm and the terrain menu, so they must exist before
// any of those run.
void TOrizForm::BuildToolBars()
{
    tbSelectable = new QToolBar(this);
    tbSelectable->setObjectName("tbSelectable");
    tbSelectable->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Makes one lock button. A button that is down means its kind can be edited; one that is up
    // means the kind is locked.
    const auto state = [this](const char* name, const QString& caption, const QString& hint) {
        QAction* a = tbSelectable->addAction(caption);
        a->setObjectName(name);
        a->setToolTip(hint);
        a->setCheckable(true);
        a->setChecked(true);
        // Connected to triggered, not toggled: Qt emits triggered for a user's click but not for
        // setChecked. SetLockButtons can thus load the project's state into the buttons without
        // running LockStateSet, which would write the switches back.
        connect(a, &QAction::triggered, this, [this] { LockStateSet(); });
        return a;
    };
    bStateDrawing = state("bStateDrawing", Tr("Σχέδιο"), Tr("Κατάσταση επεξεργασίας σχεδίου"));
    bStateEdafos = state("bStateEdafos", Tr("Έδαφος"), Tr("Κατάσταση επεξεργασίας εδάφους"));
    bStateXaraji = state("bStateXaraji", Tr("Δρόμος"), Tr("Κατάσταση επεξεργασίας δρόμου"));
    bStatePrint = state("bStatePrint", Tr("Εκτύπωση"), Tr("Κατάσταση επεξεργασίας στοιχείων εκτύπωσης"));
    tbSelectable->addSeparator();
    QAction* settings = tbSelectable->addAction(Tr("Επιλογές εμφάνισης"));
    settings->setObjectName("b_QuickSettings");
    connect(settings, &QAction::triggered, this, [this] { miQuickSettingsClick(); });
    QAction* search = tbSelectable->addAction(Tr("Γρήγορη εύρεση"));
    search->setObjectName("b_QuickSearch");
    connect(search, &QAction::triggered, this, [this] { mi_QuickFindClick(); });
    QAction* centroid = tbSelectable->addAction(QString::fromUtf8("\u2211"));
    centroid->setObjectName("ToolButton1");
    connect(centroid, &QAction::triggered, this, [this] { ToolButton1Click(); });
    // The terrain tools.
    tbTerrain = new QToolBar(this);
    tbTerrain->setObjectName("tbTerrain");
    tbTerrain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The terrain tools' buttons remember their commands for the replay.
    const auto tool = [this](const char* name, const QString& caption, auto onClick) {
        QAction* a = tbTerrain->addAction(caption);
        a->setObjectName(name);
        a->setToolTip(caption);
        // Goes through the helper instead of a plain connect, so that a click is also recorded as
        // the command to repeat. The lock buttons and the other entries of the first bar use a
        // plain connect and are not recorded by this route.
        ConnectToolButtonCommand(*tbTerrain, *a, onClick);
        return a;
    };
    tool("tbTerrainManager", Tr("Διαχείριση εδάφους"), [this] { mi_TerrainManagerClick(); });
    tool("tbValidateTerrain", Tr("Έλεγχος εδάφους"), [this] { mi_ValidateTerrainClick(); });
    tool("tbCalculateTriangles", Tr("Υπολογισμός τριγώνων"), [this] { mi_CalculateTriangulationClick(); });
    tool("tbCalculateContours", Tr("Υπολογισμός ισοϋψών"), [this] { mi_CalculateContoursClick(); });
    tool("tbDeleteTriangles", Tr("Διαγραφή τριγώνων"), [this] { mi_DeleteTrianglesClick(); });
    tool("tbFlipTriangles", Tr("Διόρθωση τριγώνων"), [this] { mi_FlipTrianglesClick(); });
    tbTerrainAux = new QToolBar(this);
    tbTerrainAux->setObjectName("tbTerrainAux");
    // The menu is created without entries and hung on the action below. Triggering the action
    // itself goes to tbCurrentTerrainClick.
    pmCurrentTerrain = new QMenu(this);
    pmCurrentTerrain->setObjectName("pmCurrentTerrain");
    tbCurrentTerrain = tbTerrainAux->addAction(QString());
    tbCurrentTerrain->setObjectName("tbCurrentTerrain");
    tbCurrentTerrain->setMenu(pmCurrentTerrain);
    connect(tbCurrentTerrain, &QAction::triggered, this, [this] { tbCurrentTerrainClick(); });
    auto* bars = new QWidget(this);
    // Adding the bars to this row makes them children of the strip, no longer direct children of
    // the window. findChild searches the whole tree below the window, so they are still found by
    // name.
    auto* row = new QHBoxLayout(bars);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(tbSelectable);
    row->addWidget(tbTerrain);
    row->addWidget(tbTerrainAux);
    // The stretch takes up the spare width, which keeps the three bars packed to the left at their
    // own size.
    row->addStretch(1);
    // Index 0 puts the strip above whatever the layout already holds. With a layout of another
    // type, or none, the strip stays a child of the window but is not placed by a layout.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->insertWidget(0, bars);
}

// Fills OrizMenu from top to bottom in the order of the calls, partly here and partly through
// helpers that receive this window and the menu to extend. The object names matter as much as the
// captions: the locks, SetDrawingCommands and SetTerrainCommands reach the entries by name alone.
void TOrizForm::BuildMenus()
{
    // The window's own menu is never shown: the main window merges it into
    // its menu bar by group index while the plan shows. The group indexes
    // of the top entries place them among the main menu's ("Αρχείο" 10,
    // "Εμφάνιση" 30, "Εργαλεία" 40, "Εκτύπωση" 240, "Script" 250); the
    // entries inside take groups the main menu's do not use, so they are
    // placed, not merged.
    OrizMenu = new QMenuBar(this);
    OrizMenu->setObjectName("OrizMenu");
    // On platforms with a system-wide menu bar Qt would otherwise move this bar there, although it
    // exists only to be merged into the main window's.
    OrizMenu->setNativeMenuBar(false);
    OrizMenu->hide();
    BuildFileMenu();
    const auto top = [this](const char* name, const QString& caption, uint8_t group) {
        QMenu* m = OrizMenu->addMenu(caption);
        m->setObjectName(name);
        // The menu and its action are two objects, and both get the name. Command() and
        // LockStateSet search for a QAction, so a name on the QMenu alone would not be found.
        m->menuAction()->setObjectName(name);
        // Groups 30, 40 and 240 equal those of the main menu's own view, tools and print entries.
        // The drawing, terrain and road menus use 95, 100 and 110, which fall between 40 and 240
        // and so keep that order among themselves.
        SetGroupIndex(*m->menuAction(), group);
        return m;
    };
    // The program's own menu items: the command replay remembers them.
    const auto item = [](QMenu* menu, const char* name, const QString& caption, uint8_t group, auto onClick) {
        // The entry is appended to the given menu, so the order of the calls below is the order on
        // screen. Entries of the view and tools menus pass groups 20 and 50, because those menus
        // share their group with one of the main menu's; the menus that belong to the plan pass 0.
        QAction* a = AddMenuItem(menu, 0, caption, onClick, QString(), group);
        a->setObjectName(name);
        return a;
    };
    QMenu* view = top("m_View", Tr("Εμφάνιση#View#"), 30);
    item(view, "mi_CenterObject", Tr("Κεντράρισμα Επιλεγμένου"), 20, [this] {
        // Works on the current item, not on the whole selection. Without a view or a current item
        // the user gets a message, so the entry can stay enabled at all times.
        if (FGrx && FGrx->CurrentItem())
            AnimateCenterObject(*FGrx->CurrentItem());
        else
            ShowMessageBox(TranslateText("Δεν έχετε επιλέξει κανένα στοιχείο."), TMsgKind::Information);
    });
    QMenu* tools = top("m_Tools", Tr("Εργαλεία"), 40);
    item(tools, "mi_OrizStats", Tr("Στατιστικά Οριζοντιογραφίας"), 50, [this] { mi_OrizStatsClick(); });
    item(tools, "mi_Offset", Tr("Μετατόπιση Στοιχείων Έργου"), 50, [this] { ShiftProjectCommand(*this); });
    item(tools, "mi_GetHeights", Tr("Ενημέρωση Υψομέτρων Εδάφους"), 50, [this] { UpdateTerrainHeightsFromTexts(*this); });
    item(tools, "mi_EditColorScales", Tr("Χρωματικές Κλίμακες"), 50, [this] { mi_EditColorScalesClick(); });
    item(tools, "mi_TeacherVolume", Tr("Ορισμός Εδάφους Επαναληπτικής Ογκομέτρησης"), 50,
         [this] { mi_TeacherVolumeClick(); });
    item(tools, "mi_ImageFromWMS", Tr("Εικόνα από WMS"), 50, [this] { mi_ImageFromWMSClick(); });
    item(tools, "mi_QuickFind", Tr("Γρήγορη Εύρεση"), 50, [this] { mi_QuickFindClick(); });
    item(tools, "mi_Prefs", Tr("Γενικές Προδιαγραφές"), 50, [this] { mi_PrefsClick(); });
    // The drawing menu of the work-window base, after the main menu's.
    if (QMenu* drawing = CommonMenu()) {
        // The base class made this menu, so it gets its name here. DrawingControls and
        // LockStateSet look for the action under exactly this name.
        drawing->menuAction()->setObjectName("mi_Drawing");
        // 95 places the drawing menu just before the terrain menu's 100.
        SetGroupIndex(*drawing->menuAction(), 95);
        OrizMenu->addAction(drawing->menuAction());
        // After the base's "Νέα Εικόνα".
        QAction* geo = new QAction(Tr("Νέα Εικόνα με Γεωαναφορά"), drawing);
        geo->setObjectName("mi_NewGeoImage");
        connect(geo, &QAction::triggered, this, [this] { mi_NewGeoImageClick(); });
        QAction* after = drawing->findChild<QAction*>("mi_NewImage");
        const QList<QAction*> entries = drawing->actions();
        // insertAction puts the new entry before a given one, so the entry that follows
        // "mi_NewImage" is needed. With that entry at position 2 of 5, the new one goes before
        // position 3. If it is last or not found, the null argument makes Qt append the new entry
        // at the end.
        const qsizetype at = after ? entries.indexOf(after) : -1;
        drawing->insertAction(at >= 0 && at + 1 < entries.size() ? entries[at + 1] : nullptr, geo);
        drawing->addSeparator();
        QMenu* all = drawing->addMenu(Tr("Διαγραφή Όλων"));
        all->setObjectName("mi_DeleteAllDrawing");
        // The submenu's action is named as well as the menu, so that a lookup by QAction finds it.
        all->menuAction()->setObjectName("mi_DeleteAllDrawing");
        item(all, "mi_DeleteDrawingItems", Tr("Στοιχείων Σχεδίου"), 0, [this] { mi_DeleteDrawingItemsClick(); });
        item(all, "mi_DeleteEmptyLayers", Tr("Κενών Ενοτήτων"), 0, [this] { mi_DeleteEmptyLayersClick(); });
        item(all, "mi_DeleteDrawingPolygonPatterns", Tr("Διαγραμμίσεων"), 0,
             [this] { DeleteDrawingHatchPatterns(*this); });
    }
    QMenu* terrain = top("m_Terrain", Tr("Έδαφος"), 100);
    // Opened, the menu offers the commands of the current terrain as it is
    // now: terrains come and go, and change their kind, by routes that do
    // not all pass through this window (the terrain manager, Undo).
    connect(terrain, &QMenu::aboutToShow, this, [this] {
        // Skipped while the terrain is locked: SetTerrainCommands enables buttons of the terrain
        // from the state of the view alone and would undo what the lock has turned off.
        if (Project && FLink && bStateEdafos->isChecked())
            SetTerrainCommands();
    });
    BuildParcelsMenu();
    item(terrain, "mi_TerrainManager2", Tr("Διαχείριση Εδάφους"), 0, [this] { mi_TerrainManagerClick(); });
    // The same dialog function serves the print menu's terrain entry, which passes true in place
    // of false.
    item(terrain, "mi_TerrainSettings", Tr("Επιλογές Εδάφους"), 0, [this] { ShowTerrainOptions(*this, false); });
    terrain->addSeparator();
    item(terrain, "mi_ValidateTerrain", Tr("Έλεγχος Εδάφους"), 0, [this] { mi_ValidateTerrainClick(); });
    item(terrain, "mi_NewTerrain", Tr("Νέο Έδαφος"), 0, [this] { mi_NewTerrainClick(); });
    item(terrain, "mi_CreateTerrainSlope", Tr("Νέο Έδαφος με Πρανή"), 0, [this] { CreateTerrainSlope(*this); });
    item(terrain, "mi_ClipTerrain", Tr("Αποκοπή Εδάφους"), 0, [this] { ClipTerrain(*this); });
    item(terrain, "mi_InsertTIN", Tr("Εισαγωγή Εδάφους (*)"), 0, [this] { InsertTestTerrain(*this); });
    item(terrain, "mi_ConvertRoadToTerrain", Tr("Μετατροπή σε Έδαφος"), 0, [this] { ConvertRoadToTerrain(*this); });
    item(terrain, "mi_CreatePointsOnGrid", Tr("Νέο Έδαφος με Σημεία σε Κάναβο"), 0,
         [this] { CreatePointsOnGridCommand(*this); });
    item(terrain, "mi_SimplifyTerrain", Tr("Απλοποίηση Εδάφους"), 0, [this] { SimplifyTerrain(*this); });
    item(terrain, "mi_ConvertToDEM", Tr("Μετατροπή σε DEM"), 0, [this] { ConvertTerrainToDem(*this); });
    item(terrain, "mi_ConvertToTIN", Tr("Μετατροπή σε TIN"), 0, [this] { ConvertTerrainToTin(*this); });
    QMenu* adjust = terrain->addMenu(Tr("Προσαρμογή Ορίου"));
    // SetTerrainCommands shows or hides this submenu as a whole through its action, so the two
    // entries inside need no handling of their own.
    adjust->setObjectName("mi_AdjustBoundary");
    adjust->menuAction()->setObjectName("mi_AdjustBoundary");
    item(adjust, "mi_AdjustBoundary1", Tr("Συστολή"), 0, [this] { mi_AdjustBoundaryClick(510); });
    item(adjust, "mi_AdjustBoundary2", Tr("Διαστολή"), 0, [this] { mi_AdjustBoundaryClick(520); });
    item(terrain, "mi_AutoAdjustBoundary", Tr("Αυτόματη Προσαρμογή Ορίου"), 0,
         [this] { mi_AutoAdjustBoundaryClick(); });
    AddTerrainGapMenu(*this, *terrain);
    terrain->addSeparator();
    item(terrain, "mi_NewBreakline", Tr("Νέα Γραμμή Αλλαγής Κλίσης"), 0,
         [this] { mi_NewTerrainLineClick(pobBreakline); });
    item(terrain, "mi_NewPerimeter", Tr("Νέα Περίμετρος"), 0, [this] { mi_NewTerrainLineClick(pobPerimeter); });
    item(terrain, "mi_NewOasis", Tr("Νέα Όαση"), 0, [this] { mi_NewTerrainLineClick(pobOasis); });
    QMenu* triangles = terrain->addMenu(Tr("Νέα Τρίγωνα"));
    triangles->setObjectName("mi_NewTriangles");
    // The name on the action lets SetTerrainCommands hide and disable the whole submenu when
    // triangles cannot be added. The three entries differ only in the mode number they pass to one
    // handler.
    triangles->menuAction()->setObjectName("mi_NewTriangles");
    item(triangles, "mi_NewTrianglePoints", Tr("Ανεξάρτητα Σημεία"), 0, [this] { mi_NewTrianglesClick(0); });
    item(triangles, "mi_NewTriangleRepeatLast", Tr("Επανάληψη Τελευταίου Σημείου"), 0,
         [this] { mi_NewTrianglesClick(1); });
    item(triangles, "mi_NewTriangleClosestEdge", Tr("Σημείο και Πλευρά"), 0, [this] { mi_NewTrianglesClick(2); });
    terrain->addSeparator();
    item(terrain, "mi_CalculateConvexHull", Tr("Υπολογισμός Κυρτής Περιμέτρου"), 0,
         [this] { mi_CalculateConvexHullClick(); });
    item(terrain, "mi_CalculateAdjustedHull", Tr("Υπολογισμός Προσαρμοσμένης Περιμέτρου"), 0,
         [this] { mi_CalculateAdjustedHullClick(); });
    item(terrain, "mi_CalculateTriangulation", Tr("Υπολογισμός Τριγώνων"), 0,
         [this] { mi_CalculateTriangulationClick(); });
    item(terrain, "mi_CalculateContours", Tr("Υπολογισμός Ισοϋψών"), 0, [this] { mi_CalculateContoursClick(); });
    item(terrain, "mi_CalculateArea", Tr("Υπολογισμός Εμβαδού"), 0, [this] { mi_CalculateAreaClick(); });
    item(terrain, "mi_CalculateTerrainSlopeArea", Tr("Υπολογισμός Εμβαδού ανά Ζώνη"), 0,
         [this] { mi_CalculateTerrainSlopeAreaClick(); });
    item(terrain, "mi_CalculateVolumeDifference", Tr("Υπολογισμός Ογκομετρικής Διαφοράς"), 0,
         [this] { mi_CalculateVolumeDifferenceClick(); });
    // Enabled by SetTerrainCommands only when the project holds more than one terrain.
    item(terrain, "mi_FitZ", Tr("Προσαρμογή Υψομέτρων"), 0, [this] { mi_FitZClick(); });
    terrain->addSeparator();
    item(terrain, "mi_DeleteTriangles", Tr("Διαγραφή Τριγώνων"), 0, [this] { mi_DeleteTrianglesClick(); });
    terrain->addSeparator();
    AddTerrainDeleteMenu(*this, *terrain);
    item(terrain, "mi_FlipTriangles", Tr("Διόρθωση Τριγώνων"), 0, [this] { mi_FlipTrianglesClick(); });
    QMenu* road = top("m_Xaraksi", Tr("Χάραξη"), 110);
    item(road, "mi_NewRoad", Tr("Νέος Δρόμος"), 0, [this] { mi_NewRoadClick(); });
    item(road, "mi_NewCircularRoad", Tr("Νέος Κυκλικός Δρόμος"), 0, [this] { mi_NewCircularRoadClick(); });
    item(road, "mi_NewDivergeLeft", Tr("Νέος Δρόμος με Μερισμό Αριστερά/Συμβολή Δεξιά"), 0,
         [this] { mi_NewInterchangeClick(false); });
    item(road, "mi_NewDivergeRight", Tr("Νέος Δρόμος με Μερισμό Δεξιά/Συμβολή Αριστερά"), 0,
         [this] { mi_NewInterchangeClick(true); });
    const auto sub = [](QMenu* menu, const char* name, const QString& caption) {
        QMenu* m = menu->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        return m;
    };
    // The widening entries share NewDiaplatClick and differ in the code and the step text they
    // pass. The two carriageway axes use one code with opposite signs, -240 for the left and 240
    // for the right.
    QMenu* widenings = sub(road, "mi_RoadDiaplats", Tr("Διαπλατύνσεις"));
    item(widenings, "mi_NewDiaplat", Tr("Νέα Διαπλάτυνση Οδοστρώματος"), 0,
         [this] { NewDiaplatClick(51, "Νέα διαπλάτυνση"); });
    item(widenings, "mi_NewErisma", Tr("Νέα Διαπλάτυνση Ερείσματος"), 0,
         [this] { NewDiaplatClick(101, "Νέα διαπλάτυνση ερείσματος"); });
    item(widenings, "mi_NewLEA", Tr("Νέα Διαπλάτυνση ΛΕΑ"), 0, [this] { NewDiaplatClick(245, "Μεταβολή ΛΕΑ"); });
    item(widenings, "mi_NewLeftAxisDiaplat", Tr("Νέα Μεταβολή Άξονα Αριστερού Ρεύματος"), 0,
         [this] { NewDiaplatClick(-240, "Νέα Μεταβολή Αριστερού Βοηθ. Άξονα"); });
    item(widenings, "mi_NewRightAxisDiaplat", Tr("Νέα Μεταβολή Άξονα Δεξιού Ρεύματος"), 0,
         [this] { NewDiaplatClick(240, "Νέα Μεταβολή Δεξιού Βοηθ. Άξονα"); });
    item(widenings, "mi_NextInvlalidDiapl", Tr("Επόμενη Ανενεργή Διαπλάτυνση"), 0,
         [this] { mi_NextInvlalidDiaplClick(); });
    QMenu* junctions = sub(road, "mi_Intersections", Tr("Κόμβοι"));
    // Junctions and roundabout accesses start through one handler; the flag is false for the first
    // and true for the second.
    item(junctions, "mi_NewIntersection", Tr("Νέος Ισόπεδος Κόμβος"), 0, [this] { mi_NewIntersectionClick(false); });
    item(junctions, "mi_NewConnectedRoad", Tr("Νέα Πρόσβαση Κυκλικού Κόμβου"), 0,
         [this] { mi_NewIntersectionClick(true); });
    QMenu* calc = sub(road, "mi_RoadCalc", Tr("Υπολογισμοί Δρόμων"));
    // A road being drawn is left first (see AddPlanCommandEntry).
    item(calc, "mi_DecalcRoad", Tr("Αναίρεση Υπολογισμού Δρόμου"), 0, [this] {
        IdleAction();
        mi_DeCalcRoadClick();
    });
    QMenu* stations = sub(road, "mi_RoadSettingOut", Tr("Πύκνωση Διατομών"));
    item(stations, "mi_Pikn", Tr("Πύκνωση Διατομών#Command#"), 0, [this] { mi_PiknClick(); });
    item(stations, "mi_PiknEx", Tr("Πύκνωση Διατομών (Μερική/Εξαρτημένη)"), 0, [this] { SubPiknCommand(*this); });
    item(stations, "mi_PiknFromCSec", Tr("Πύκνωση με Θέσεις από Διατομές"), 0, [this] { PiknFromSecCommand(*this); });
    item(stations, "mi_unPikn", Tr("Διαγραφή Διατομών#HOR#"), 0, [this] { mi_unPiknClick(); });
    QAction* horToSec = item(road, "mi_HorToSec", Tr("Ενημέρωση Διατομών"), 0, [this] { mi_HorToSecClick(); });
    // The hook is tested once, while the menu is built. It must be assigned before the window is
    // created, or the entry stays disabled even though mi_HorToSecClick tests the hook again on
    // each click.
    horToSec->setEnabled(static_cast<bool>(UpdateSectionsCommand));
    QAction* secToHor =
        item(road, "mi_SecToHor", Tr("Ενημέρωση Οριζοντιογραφίας"), 0, [this] { mi_SecToHorClick(); });
    // Follows the same rule as the entry above: UpdatePlanFromSectionsCommand has to be set before
    // the menus are built.
    secToHor->setEnabled(static_cast<bool>(UpdatePlanFromSectionsCommand));
    QMenu* visibility = sub(road, "mi_RoadVisibility", Tr("Υπολογισμοί Ορατότητας"));
    item(visibility, "mi_ConvertToDrawingLines", Tr("Μετατροπή Περιβαλουσών σε Γραμμές Σχεδίου"), 0,
         [this] { ConvertEnvelopesToDrawingCommand(*this); });
    QMenu* swept = sub(road, "mi_Swept", Tr("Τροχιές Οχημάτων"));
    // The three entries are created inside the braces, which are evaluated from left to right, so
    // they appear in the menu in this order. They are then enabled or disabled together, depending
    // on whether the vehicle window's hook was set at this moment.
    for (QAction* a : {item(swept, "mi_SweptLibrary", Tr("Βιβλιοθήκη Οχημάτων"), 0, [this] { mi_SweptLibraryClick(); }),
                       item(swept, "mi_CalcSweptBoth", Tr("Υπολογισμός Τροχιών"), 0,
                            [this] { mi_CalcSweptBothClick(); }),
                       item(swept, "mi_SweptCar", Tr("Γραφική Τοποθέτηση Οχήματος"), 0,
                            [this] { BeginVehiclePlacement(); })})
        a->setEnabled(static_cast<bool>(VehicleWindowCommand));
    QMenu* roadTools = sub(road, "mi_RoadTools", Tr("Εργαλεία"));
    item(roadTools, "mi_LseElementsToDrawing", Tr("Αντιγραφή Θέσεων Κορυφών Μηκοτομής σε Σχέδιο"), 0,
         [this] { ProfileMarksToDrawingCommand(*this); });
    item(roadTools, "mi_CreateConnectedBreak", Tr("Εκτροπή Δρόμου"), 0, [this] { DetourRoad(*this); });
    item(roadTools, "mi_NewDiaplace", Tr("Νέα Διατομή"), 0, [this] { StartDiaplaceTool(0, "Νέα Διατομή"); });
    item(roadTools, "mi_NewSectionLine", Tr("Νέα γραμμή σχεδίου"), 0,
         [this] { StartDiaplaceTool(1, "Νέα γραμμή σχεδίου"); });
    item(roadTools, "mi_NewFlowLine", Tr("Νέα γραμμή ροής"), 0, [this] { BeginFlowLine(*this); });
    item(roadTools, "mi_NewUserMandatory", Tr("Νέο υποχρεωτικό σημείο"), 0,
         [this] { StartDiaplaceTool(4, "Νέο υποχρεωτικό σημείο"); });
    item(roadTools, "btnNewTexniko", Tr("Νέο τεχνικό"), 0, [this] { mi_NewTexnikoClick(); });
    AddStructureMenu(*this, *road);
    // Run-off lines.
    road->addSeparator();
    AddRunOffMenu(*this, *road);
    road->addSeparator();
    item(road, "mi_RoadKorifes", Tr("Πίνακας Κορυφών Δρόμου"), 0, [this] { mi_KoryfesListClick(); });
    item(road, "mi_RoadDefaultProperties", Tr("Προδιαγραφές Δρόμων (Εξ Ορισμού)"), 0,
         [this] { mi_RoadDefaultPropertiesClick(); });
    item(road, "mi_RoadProperties", Tr("Προδιαγραφές Δρόμου"), 0, [this] { mi_RoadPropertiesClick(); });
    item(road, "mi_LoopDefaultOptions", Tr("Προδιαγραφές Βρόχων (Εξ Ορισμού)"), 0,
         [this] { EditLoopDefaults(this, [this](QDialog& d) { return ShowModal(d); }); });
    item(road, "mi_DirectRampDefaultOptions", Tr("Προδιαγραφές Απευθείας Κλάδων (Εξ Ορισμού)"), 0,
         [this] { EditDirectRampDefaults(this, [this](QDialog& d) { return ShowModal(d); }); });
    item(road, "mi_DivergeDefaultProperties", Tr("Προδιαγραφές Μερισμών/Συμβολών (Εξ Ορισμού)"), 0,
         [this] { EditDefaultDivergeOptions(this, [this](QDialog& d) { return ShowModal(d); }); });
    item(road, "mi_IntersectionDefaultProperties", Tr("Προδιαγραφές Ισόπεδων Κόμβων (Εξ Ορισμού)"), 0, [this] {
        // The hook may be empty and the window may have no project; in either case the entry does
        // nothing. Testing both here also keeps the dereference of Project valid.
        if (const auto& edit = IntersectionDialogs().EditIntersectionDefaults; edit && Project)
            edit(*Project);
    });
    item(road, "mi_ConnectedIntersectionDefaultProperties", Tr("Προδιαγραφές Προσβάσεων (Εξ Ορισμού)"), 0, [this] {
        if (const auto& edit = IntersectionDialogs().EditAccessDefaults; edit && Project)
            edit(*Project);
    });
    AddRoadCommandEntries(*this, *road);
    AddJunctionCommandEntries(*this, *road);
    AddSightCommandEntries(*this, *road);
    AddProjectMenuEntries(*this, *OrizMenu);
    QMenu* print = top("m_Print", Tr("Εκτύπωση"), 240);
    item(print, "mi_PrintPrefs", Tr("Προδιαγραφές Εκτύπωσης"), 0, [this] { ShowPrintPrefs(*this); });
    item(print, "mi_RoadPrintPrefs", Tr("Προδιαγραφές Εκτύπωσης Δρόμων"), 0, [this] { ShowRoadPrintPrefs(*this); });
    item(print, "mi_TerrainPrintPrefs", Tr("Προδιαγραφές Εκτύπωσης Εδάφους"), 0, [this] { ShowTerrainOptions(*this, true); });
    BuildPrintPagesMenu(*print);
}

// Empties the drawing of its items after leaving any command in progress. A drawing that has
// layers but no items counts as empty and gives a message instead.
void TOrizForm::mi_DeleteDrawingItemsClick()
{
    TDrawing* drawing = GetDrawing();
    if (!drawing || !FGrx)
        return;
    // Comes before the count, because leaving a running command may itself change what the drawing
    // holds.
    IdleAction();
    // Adds up the items of each layer. Layers of 3, 0 and 4 items give 7; two empty layers give 0,
    // which leads to the message below.
    const auto items = [drawing] {
        int32_t n = 0;
        for (int32_t i = 0; i < drawing->Count(); ++i)
            n += drawing->Layer(i)->Count();
        return n;
    };
    if (items() == 0) {
        ShowMessageBox(TranslateText("Δεν υπάρχουν στοιχεία σχεδίου."), TMsgKind::Information);
        return;
    }
    // The selection holds pointers to items, so it is cleared while they still exist. Done after
    // DeleteAll, it could reach items that are gone.
    FGrx->ClearSelected();
    drawing->DeleteAll();
    // Lets whatever follows the selection see that it is now empty, before the view is redrawn.
    SelectionChanged();
    FGrx->ChangeWorld();
}

// Removes the layers that hold no items, then hands the drawing to the host again so that its
// layer controls match. Finding none to remove gives a message but does not stop the later steps.
void TOrizForm::mi_DeleteEmptyLayersClick()
{
    TDrawing* drawing = GetDrawing();
    if (!drawing || !FGrx)
        return;
    // Cleared before the layers go, for the same reason as in mi_DeleteDrawingItemsClick.
    FGrx->ClearSelected();
    if (drawing->DeleteEmptyLayers() == 0)
        ShowMessageBox(TranslateText("Δεν υπάρχουν κενές ενότητες."), TMsgKind::Information);
    SelectionChanged();
    // The layers were bound to the host before some of them were removed, so the binding is
    // renewed. A view that is not a TProjectView is passed on as null by the cast.
    if (Host)
        Host->BindDrawingLayers(this, drawing, dynamic_cast<TProjectView*>(FGrx), GetUndo());
    FGrx->ChangeWorld();
}

// Asks for a file and leaves the work to LoadGeoImage. A cancelled dialog returns an empty name,
// and nothing happens.
void TOrizForm::mi_NewGeoImageClick()
{
    // Qt's filter syntax: two semicolons separate the filters, and the patterns of one filter
    // stand in parentheses with spaces between them.
    const QString filter = Tr("Αρχεία εικόνας") + " (*.jpg *.jpeg *.bmp *.png *.tif *.img *.ecw);;" +
                           Tr("Όλα τα αρχεία") + " (*)";
    const QString file = QFileDialog::getOpenFileName(ParentForm ? ParentForm : this, QString(), QString(), filter);
    if (!file.isEmpty())
        LoadGeoImage(file.toStdString());
}

// Adds a raster as a new image item on the current layer, placed by the georeference it carries.
// Returns true only when the image has loaded and its georeference was used; otherwise the item is
// taken out again. Without a drawing, a current layer or a view it returns false with no message.
bool TOrizForm::LoadGeoImage(const std::string& FileName)
{
    TDrawing* drawing = GetDrawing();
    TDrawingLayer* layer = drawing ? drawing->CurrentLayer() : nullptr;
    if (!layer || !FGrx)
        return false;
    std::unique_ptr<TDrawingItem> made = NewDrawingItemOfKind(DrawingImageKind, *layer);
    // The factory returns the general item type. If the cast fails, the unique_ptr still owns the
    // item and destroys it on return, before the layer has been touched.
    auto* image = dynamic_cast<TDrawingImage*>(made.get());
    if (!image)
        return false;
    // Ownership passes to the layer here. Moving the unique_ptr does not move the object, so the
    // plain pointer taken above stays valid for the rest of the method until RemoveItem.
    layer->List.push_back(std::move(made));
    // Has to precede the two assignments below, so that the values set here for this image are the
    // ones that last.
    image->SetDefaults();
    image->Size = 5;
    image->ExternalFile = true;
    std::string error;
    // Success is judged from three signs together: the item's own failure flag, the error text and
    // whether a geolocation was used. A picture that loads without one is therefore refused too,
    // since there would be no position to give it.
    image->LoadImageFromGDAL(FileName, error);
    // A raster that did not load leaves nothing behind.
    if (image->LoadImageFailed || !error.empty() || !image->GeolocationUsed) {
        std::string text = TranslateText("Πρόβλημα κατά την εισαγωγή της εικόνας.");
        if (!error.empty())
            text += " " + error;
        ShowMessageBox(text, TMsgKind::Error);
        // The pointer must not be used after this. The undo step has not been opened yet, so a
        // failed load leaves no entry in the undo list.
        layer->RemoveItem(image);
        FGrx->ChangeWorld();
        return false;
    }
    image->SetTransparency(40);
    // Recorded only after the load has succeeded. NewBlock and BlockDone must stay paired, so that
    // the creation forms one complete undo step; a window without undo simply skips it.
    if (TUndo* undo = GetUndo()) {
        undo->NewBlock(TranslateText("Νέα εικόνα"));
        undo->AddAction(atCreated, image);
        undo->BlockDone();
    }
    if (Project)
        Project->Change();
    FGrx->ChangeWorld();
    return true;
}

// These hooks are static, so one assignment serves all plan windows. They start empty, and calling
// an empty std::function throws, hence the test before each call.
std::function<void(TOrizForm&)> TOrizForm::TerrainManagerCommand;
std::function<void(TOrizForm&, TRoad&)> TOrizForm::UpdateSectionsCommand;
std::function<bool(TOrizForm&, TOrizForm::TVehicleWindowLayout, int&)> TOrizForm::VehicleWindowCommand;
std::function<void(TRoad&, int)> TOrizForm::SweptPathCommand;

std::function<void(TOrizForm&, TRoad&)> TOrizForm::UpdatePlanFromSectionsCommand;

// Passes a road to the hook that updates the plan from the sections. CalculatedRoadOrSelect
// supplies the road; when it returns null the command ends there.
void TOrizForm::mi_SecToHorClick()
{
    if (!UpdatePlanFromSectionsCommand)
        return;
    if (TRoad* road = CalculatedRoadOrSelect())
        UpdatePlanFromSectionsCommand(*this, *road);
}

// The counterpart of mi_SecToHorClick, in the direction from plan to sections, with the same two
// conditions.
void TOrizForm::mi_HorToSecClick()
{
    if (!UpdateSectionsCommand)
        return;
    if (TRoad* road = CalculatedRoadOrSelect())
        UpdateSectionsCommand(*this, *road);
}

// Reached from the terrain menu and from the tool bar. Neither entry is disabled for a missing
// hook, so without one the click has no effect.
void TOrizForm::mi_TerrainManagerClick()
{
    if (TerrainManagerCommand)
        TerrainManagerCommand(*this);
}

void TOrizForm::mi_ValidateTerrainClick()
{
    // The check of the current terrain in this view, and its repairs.
    auto* set = Project ? dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()) : nullptr;
    // The current terrain is tested before it is dereferenced further down, and the set itself may
    // be null when the cast fails or there is no project.
    if (!set || !TerrainToWorkOn(set->CurrentTerrain))
        return;
    // A command in progress is left before the check opens, so that it does not go on over a
    // terrain the repairs may change.
    IdleAction();
    // The window selects the findings in this view and clears them at its
    // end: the inspector follows each change.
    // The repairs chosen, given with OK, are one step of the command's name.
    TTerrain& terrain = *set->CurrentTerrain;
    // The dialog runs inside TerrainDialogStep, which groups the chosen repairs under the given
    // name. The lambda captures local variables by reference and so has to be run before this
    // method returns.
    TerrainDialogStep(terrain, "Έλεγχος Εδάφους",
                      [&] { RunTerrainValidation(terrain, FGrx, this, [this] { SelectionChanged(); }); });
    if (FGrx) {
        FGrx->ZSearchSeed = -1;
        FGrx->ChangeWorld();
    }
    UpdateCursor();
}

// Points the search window at this plan's project, view and link on each call, so the search works
// on the plan it was called from even if it last served another.
void TOrizForm::mi_QuickFindClick()
{
    if (!QuickSearchForm)
        return;
    QuickSearchForm->Ergo = Project;
    QuickSearchForm->Grx = FGrx;
    QuickSearchForm->Link = FLink;
    // The callback may outlive this window. The QPointer turns null when the window is destroyed,
    // whereas a captured plain this would be left dangling.
    KeepFloatingWindow(*QuickSearchForm, [self = QPointer<TOrizForm>(this)] {
        if (self)
            self->ReleaseQuickSearch();
    });
    QuickSearchForm->ShowOn(this);
}

// Ties the search window and the two ground previews to this plan after the base class has tied
// its own. Each of these windows may be missing, so each is tested by itself. FinalizeForms undoes
// these ties.
void TOrizForm::InitializeForms()
{
    TCommonForm::InitializeForms();
    if (QuickSearchForm) {
        QuickSearchForm->Ergo = Project;
        QuickSearchForm->Grx = FGrx;
        QuickSearchForm->Link = FLink;
        // The last find belongs to whatever was searched before, so continuing from it would mix
        // two projects.
        QuickSearchForm->ClearLastFound();
    }
    TGroundPreviews& previews = GroundPreviews();
    if (previews.Lse) {
        previews.Lse->Ergo = Project;
        previews.Lse->Grx = FGrx;
        previews.Lse->ParentForm = this;
    }
    if (previews.Sec) {
        previews.Sec->Ergo = Project;
        previews.Sec->Grx = FGrx;
    }
}

// Brings back the previews that belong beside the plan. One whose window is not marked Visible
// stays closed, and showing without activation leaves the keyboard focus where it is.
void TOrizForm::ShowForms()
{
    TCommonForm::ShowForms();
    TGroundPreviews& previews = GroundPreviews();
    // The casts to the common base let two pointers of different classes stand in one list. A
    // preview that does not exist gives null, which the test below skips.
    for (TGroundPreviewBase* form : {static_cast<TGroundPreviewBase*>(previews.Lse.data()),
                                     static_cast<TGroundPreviewBase*>(previews.Sec.data())})
        if (form && form->Window && form->Window->Visible)
            form->ViewWithoutActivating();
}

// Repaints the two previews along with the forms the base class updates.
void TOrizForm::UpdateForms()
{
    TCommonForm::UpdateForms();
    TGroundPreviews& previews = GroundPreviews();
    if (previews.Lse)
        previews.Lse->Repaint();
    if (previews.Sec)
        previews.Sec->Repaint();
}

// Makes this window's view the one the project works with. A view of another type leaves the
// project's pointer as it was.
void TOrizForm::WorkspaceSet()
{
    TCommonForm::WorkspaceSet();
    if (auto* view = dynamic_cast<TProjectView*>(FGrx); view && Project)
        Project->GrxInProject = view;
    // The main window's edit entries are the current window's: another
    // window may have turned them off.
    EnableMainEditCommands(*this);
}

// Hides the companion windows but leaves them bound, so ShowForms can bring the previews back
// without binding again. An adjustment of a boundary in progress is cancelled, since its window
// would otherwise remain without the plan.
void TOrizForm::HideForms()
{
    TCommonForm::HideForms();
    CancelAdjustBoundary();
    if (QuickSearchForm)
        QuickSearchForm->hide();
    TGroundPreviews& previews = GroundPreviews();
    if (previews.Lse)
        previews.Lse->hide();
    if (previews.Sec)
        previews.Sec->hide();
}

// Cuts the ties made in InitializeForms when the plan goes away. It compares by the Project
// pointer, so Project must still hold the closing project when this runs.
void TOrizForm::FinalizeForms()
{
    TCommonForm::FinalizeForms();
    CancelAdjustBoundary();
    ReleaseQuickSearch();
    TGroundPreviews& previews = GroundPreviews();
    // The previews are shared, and another plan may have bound them meanwhile. Only those still
    // tied to this project are released.
    for (TGroundPreviewBase* form : {static_cast<TGroundPreviewBase*>(previews.Lse.data()),
                                     static_cast<TGroundPreviewBase*>(previews.Sec.data())})
        if (form && form->Ergo == Project)
            form->Unbind();
}

// Hides the search window and clears its pointers, provided it serves this project or this view. A
// window that another plan has since taken over is left alone. Runs both when the search window is
// closed and when the plan is finalized.
void TOrizForm::ReleaseQuickSearch()
{
    // The window goes with its project: a later search must not reach it.
    if (QuickSearchForm && (QuickSearchForm->Ergo == Project || QuickSearchForm->Grx == FGrx)) {
        QuickSearchForm->hide();
        QuickSearchForm->Ergo = nullptr;
        QuickSearchForm->Grx = nullptr;
        QuickSearchForm->Link = nullptr;
        QuickSearchForm->ClearLastFound();
    }
}

// Finds a command by its object name, first in this window and then in the main window. The order
// matters because both can hold an action of the same name. Returns null when neither does, so
// callers test the result.
QAction* TOrizForm::Command(const QString& Name) const
{
    if (auto* a = findChild<QAction*>(Name))
        return a;
    return Host ? Host->MainAction(Name) : nullptr;
}

// Brings the window to the state of the project it opens with. The lock buttons must be set from
// the project first, because the steps after that decide by whether those buttons are down.
void TOrizForm::InitializeForm()
{
    TCommonForm::InitializeForm();
    // The message tree is made once; a second initialization keeps the existing one.
    if (!OutputControl)
        CreateMessageTree();
    // Sets the buttons without emitting triggered, so LockStateSet does not run and the project's
    // stored switches are read but not rewritten.
    SetLockButtons();
    // The commands that follow what the view shows, as every later change
    // of it leaves them; the locks' menus stay as the project opens.
    if (Project && FLink) {
        if (bStateDrawing->isChecked())
            SetDrawingCommands();
        if (bStateEdafos->isChecked())
            SetTerrainCommands();
    }
    UpdateControls();
}

// Loads the four lock buttons from the link's switches; LockStateSet goes the other way. Parcels
// have no button of their own and follow the road's.
void TOrizForm::SetLockButtons()
{
    if (!FLink)
        return;
    bStateDrawing->setChecked(FLink->ViewSwitch(TOrizSwitch::DrawingSelectable));
    bStateEdafos->setChecked(FLink->ViewSwitch(TOrizSwitch::TerrainSelectable));
    bStateXaraji->setChecked(FLink->ViewSwitch(TOrizSwitch::OrizSelectable));
    bStatePrint->setChecked(FLink->ViewSwitch(TOrizSwitch::EktypSelectable));
}

// Applies the four lock buttons to the view's switches, the bars, the menus and the search boxes.
// It first unlocks everything and then locks the kinds whose buttons are up. The finer rules for
// drawing and terrain commands must come after that, because unlocking turns on each action of a
// bar regardless of its own conditions.
void TOrizForm::LockStateSet()
{
    if (!Project || !FLink)
        return;
    const auto enableKind = [this](const TKindControls& kind, bool on) {
        for (const char* name : kind.ToolBars)
            if (auto* bar = findChild<QToolBar*>(name)) {
                bar->setEnabled(on);
                // Disabling a tool bar does not disable its actions, which could still be
                // triggered from a menu or a shortcut. They are switched one by one for that
                // reason.
                for (QAction* a : bar->actions())
                    a->setEnabled(on);
            }
        // The window's own menu and the main window's of the same name,
        // which the merged menu bar follows.
        for (const char* name : kind.Menus) {
            // The two lookups are separate on purpose, unlike Command(), which stops at the first
            // match: the window's own entry and the main window's must both change.
            if (QAction* menu = findChild<QAction*>(name))
                menu->setEnabled(on);
            if (QAction* menu = Host ? Host->MainAction(name) : nullptr)
                menu->setEnabled(on);
        }
    };
    const bool drawing = bStateDrawing->isChecked(), terrain = bStateEdafos->isChecked(),
               road = bStateXaraji->isChecked(), print = bStatePrint->isChecked();
    // 1. Everything unlocked, then the kinds whose buttons are up locked.
    for (TOrizSwitch s : {TOrizSwitch::DrawingSelectable, TOrizSwitch::TerrainSelectable,
                          TOrizSwitch::EktypSelectable, TOrizSwitch::OrizSelectable, TOrizSwitch::ParcelsSelectable})
        FLink->SetViewSwitch(s, true);
    // Turns on the controls of the four kinds, whatever the buttons say. A kind that stays locked
    // is turned off again below.
    for (const TKindControls* kind : {&DrawingControls, &TerrainControls, &RoadControls, &PrintControls})
        enableKind(*kind, true);
    // The search window offers only what can be picked: the text box follows the drawing, the
    // ground point box the terrain, and the three road boxes the road button.
    if (QuickSearchForm) {
        QuickSearchForm->Box(TQuickSearchForm::bxString)->setEnabled(drawing);
        QuickSearchForm->Box(TQuickSearchForm::bxGroundPoint)->setEnabled(terrain);
        for (auto box : {TQuickSearchForm::bxRoadKor, TQuickSearchForm::bxRoadDia, TQuickSearchForm::bxRoadXth})
            QuickSearchForm->Box(box)->setEnabled(road);
    }
    if (!drawing) {
        FLink->SetViewSwitch(TOrizSwitch::DrawingSelectable, false);
        enableKind(DrawingControls, false);
    }
    if (!terrain) {
        FLink->SetViewSwitch(TOrizSwitch::TerrainSelectable, false);
        enableKind(TerrainControls, false);
    }
    // With the road button up, roads and parcels both stop being selectable, and both of their
    // bars and menus go grey.
    if (!road) {
        FLink->SetViewSwitch(TOrizSwitch::OrizSelectable, false);
        FLink->SetViewSwitch(TOrizSwitch::ParcelsSelectable, false);
        enableKind(RoadControls, false);
    }
    // The print button also decides whether the frames are shown, in both directions. For the
    // other three kinds the button governs picking and commands but leaves visibility as it is.
    FLink->SetViewSwitch(TOrizSwitch::PlaisiaVisible, print);
    if (!print) {
        FLink->SetViewSwitch(TOrizSwitch::EktypSelectable, false);
        enableKind(PrintControls, false);
    }
    // The display settings stay available whatever is locked.
    if (QAction* a = Command("mi_QuickSettings"))
        a->setEnabled(true);
    // 8. Drawing commands only on a shown current layer of a shown drawing.
    if (drawing)
        SetDrawingCommands();
    // 9. Terrain commands by the current terrain's kind and what it shows.
    if (terrain)
        SetTerrainCommands();
    // 10. Selected items that can no longer be picked leave the selection,
    // unless an insertion preview runs.
    DropUnpickableSelection();
    // Set once more through Command(), after the drawing commands, so that the menu itself ends in
    // step with the button.
    if (QAction* a = Command("mi_Drawing"))
        a->setEnabled(drawing);
    SelectionChanged();
    if (FGrx)
        FGrx->ChangeWorld();
}

// Enables or disables the commands that add drawing items, in the bars and in the menu. It does
// not look at the lock, so callers run it only while the drawing button is down; otherwise it
// could enable commands of a locked drawing.
void TOrizForm::SetDrawingCommands()
{
    if (!FLink)
        return;
    // Both conditions are needed, since an item added to a hidden layer or a hidden drawing could
    // not be seen. A visible layer in a hidden drawing still gives false.
    const bool on = FLink->CurrentLayerVisible() && FLink->ViewSwitch(TOrizSwitch::DrawingVisible);
    for (const char* name : {"btnNewLine", "btnNewArc", "btnNewCircle", "btnNewEllipseArc", "btnNewEllipse",
                             "btnNewText", "btnNewImage", "mi_NewLine", "mi_NewRectangle", "mi_Circle", "mi_Ellipse",
                             "mi_NewText", "mi_NewImage"})
        if (QAction* a = Command(name))
            a->setEnabled(on);
}

// Shows, hides and enables the terrain commands by the kind of the current terrain and by which of
// its parts are shown. Like SetDrawingCommands it ignores the lock, so callers test the terrain
// button first.
void TOrizForm::SetTerrainCommands()
{
    if (!FLink)
        return;
    const TOrizTerrainState t = FLink->CurrentTerrain();
    // Without a terrain both flags are false, and the commands of either kind disappear. For a
    // raster, tin is false and dem true, so the conversion to TIN shows while the conversion to
    // DEM and the editing of points, triangles and lines are hidden.
    const bool tin = t.Exists && !t.Dem, dem = t.Exists && t.Dem;
    // Visibility and enabling are set independently, and nullopt leaves that property as it is.
    // Tool bar buttons, for instance, are only enabled or disabled and keep their place, while
    // most menu entries are hidden when they do not apply. A name that is not found is skipped.
    const auto set = [this](const char* name, std::optional<bool> visible, std::optional<bool> enabled) {
        if (QAction* a = Command(name)) {
            if (visible)
                a->setVisible(*visible);
            if (enabled)
                a->setEnabled(*enabled);
        }
    };
    set("mi_NewPoints", t.Points && tin, t.Points && tin);
    set("mi_NewTriangles", t.Triangles && tin, t.Triangles && tin);
    set("mi_NewBreakline", t.Breaklines && tin, t.Breaklines && tin);
    set("mi_NewPerimeter", t.Boundaries && tin, t.Boundaries && tin);
    set("mi_NewOasis", t.Boundaries && tin, t.Boundaries && tin);
    for (const char* name : {"mi_AdjustBoundary", "mi_AutoAdjustBoundary", "mi_GetBoundaries", "mi_ClipTerrain",
                             "mi_CalculateConvexHull", "mi_CalculateAdjustedHull", "mi_CalculateTriangulation",
                             "mi_DeleteTerrainPointsEx",
                             "mi_DeleteTerrainTriangles", "mi_DeleteTerrainBreaklines",
                             "mi_DeleteTerrainPerimeters", "mi_DeleteTerrainOases", "mi_SimplifyTerrain",
                             "mi_ConvertToDEM", "mi_DeleteTerrainPoints"})
        set(name, tin, std::nullopt);
    // The areas are taken of a network's triangles or of a raster's cells.
    for (const char* name : {"mi_CalculateArea", "mi_CalculateTerrainSlopeArea"})
        set(name, t.Exists, std::nullopt);
    set("mi_FitZ", std::nullopt, t.TerrainCount > 1);
    set("mi_DeleteTriangles", t.Triangles && tin, std::nullopt);
    set("mi_FlipTriangles", t.Triangles && tin, std::nullopt);
    set("mi_ConvertToTIN", dem, std::nullopt);
    set("mi_EmptyDem", dem, std::nullopt);
    set("btnNewPoints", std::nullopt, t.Points && tin);
    set("btnNewTriangles", std::nullopt, t.Triangles && tin);
    set("btnNewTerrainLine", std::nullopt, t.Breaklines && tin);
    set("btnNewOasis", std::nullopt, t.Boundaries && tin);
    set("btnNewPerimeter", std::nullopt, t.Boundaries && tin);
    set("tbDeleteTriangles", std::nullopt, t.Triangles && tin);
    set("tbFlipTriangles", std::nullopt, t.Triangles && tin);
}

// Takes out of the selection the items that can no longer be picked after a change of locks or
// visibility. It does nothing during a preview, whose items are not to be disturbed.
void TOrizForm::DropUnpickableSelection()
{
    if (FGrx && !FGrx->PreviewMode) {
        // Rebuilds the view's list with the items on selectable layers. The search below uses that
        // list, so it must be filled after the switches have been changed.
        FGrx->FillGrxList(GrxAllItems | GrxSelectableLayers);
        const std::vector<TGrxItem*>& pickable = FGrx->GrxList;
        // Runs from the end because DeselectItem shortens the selection. With three items it
        // visits 2, 1 and 0, and removing item 2 does not shift the two still to come; a forward
        // loop would skip the neighbour of each removed item.
        for (int i = FGrx->SelectedCount(); i-- > 0;) {
            TGrxItem* item = FGrx->SelectedAt(i);
            if (std::find(pickable.begin(), pickable.end(), item) != pickable.end())
                continue;
            // The current item may be in the middle of an edit, so the mouse function is reset and
            // the action left before it is dropped.
            if (item == FGrx->CurrentItem()) {
                SetMouseFunc(0);
                IdleAction();
                // Leaving the action may already have changed the current item, so this is tested
                // again and the item is not deselected a second time.
                if (item == FGrx->CurrentItem())
                    FGrx->DeselectItem(item);
            } else {
                FGrx->DeselectItem(item);
            }
        }
    }
}

// The lighter companion of LockStateSet, for when what the view shows has changed but the locks
// have not. It repeats the last steps of that method and leaves the switches, bars and search
// boxes untouched.
void TOrizForm::ViewStateSet()
{
    if (!Project || !FLink)
        return;
    // A locked kind is passed over, so its commands stay off even when its layers or parts become
    // visible.
    if (bStateDrawing->isChecked())
        SetDrawingCommands();
    if (bStateEdafos->isChecked())
        SetTerrainCommands();
    DropUnpickableSelection();
    SelectionChanged();
    if (FGrx)
        FGrx->ChangeWorld();
}

}  // namespace vialtro
