// The plan window's file commands: the plan drawing read from and written
// to files.
#include "road/road.h"

#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_form_road_files.h"
#include "plan/ui/land_take_areas.h"
#include "plan/ui/oriz_form_imports.h"
#include "plan/ui/oriz_form_terrain_raster.h"
#include "plan/ui/import_step.h"
#include "plan/ui/dxf_in_form.h"
#include "terrain/dxf_in/dxf_in.h"
#include "exchange/land_xml_import.h"
#include "plan/ui/diat_from_dxf_form.h"
#include "document/manager.h"
#include "document/road_set.h"
#include "sections/project/sec_project_model.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "terrain/gdal/dem_exchange.h"
#include "terrain/terrain_view_settings.h"
#include "plan/grx_oriz.h"

#include "core/file_filters.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_view.h"
#include "graphics/grx.h"
#include "plan/plan_drape.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/ui/ground_ascii_form.h"
#include "terrain/ui/terrain_point_import_form.h"
#include "terrain/ui/terrain_simplify_form2.h"
#include "ui/controls/import_ascii_form.h"
#include "engine/context.h"
#include "engine/state_stack.h"
#include "ui/workwindow/menu_tools.h"
#include "ui/workwindow/progress_bar.h"
#include "view3d/scene/scene_objects.h"

#include <QAction>
#include <QTabWidget>
#include <QMenu>
#include <QMenuBar>

#include <exception>
#include <filesystem>
#include <optional>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The vector formats GDAL reads most often, then every file.
std::string VectorFilter()
{
    return TranslateText("Διανυσματικά αρχεία") +
           " (*.shp, *.json, *.kml ...)|*.shp;*.json;*.geojson;*.kml;*.kmz;*.gpkg;*.gml;*.tab;*.mif;*.dgn|" +
           TranslateText("Όλα τα αρχεία") + " (*.*)|*.*";
}

// The drape of TDrawing on this project's terrain while a report is
// written, and the one before it again afterwards.
class TDrapeScope {
public:
    explicit TDrapeScope(const TProject& Project) : FOld(TDrawing::DrapeOnTerrain)
    {
        TDrawing::DrapeOnTerrain = [&Project](const std::vector<double>& Points, std::vector<double>& Draped) {
            return DrapeOnTerrain(Project, Points, Draped);
        };
    }
    ~TDrapeScope() { TDrawing::DrapeOnTerrain = std::move(FOld); }
    TDrapeScope(const TDrapeScope&) = delete;
    TDrapeScope& operator=(const TDrapeScope&) = delete;

private:
    std::function<bool(const std::vector<double>&, std::vector<double>&)> FOld;
};

// The import's progress box in the window's engine control while a vector
// file is read, and the progress before it again afterwards.
class TImportProgressScope {
public:
    explicit TImportProgressScope(TGrx* Grx) : FOld(TDrawing::ImportProgress), FBar(1)
    {
        FBar.Caption = TranslateText("Γίνεται εισαγωγή.");
        TDrawing::ImportProgress = [this, Grx](double Fraction) {
            polyra::vcTContext* context = Grx ? Grx->GetContext() : nullptr;
            if (!context)
                return;
            polyra::vcTContext* current = polyra::vcGetContext();
            polyra::vcSetContext(context);
            FBar.SetProgress(Fraction);
            FBar.ShowProgress();
            polyra::vcSetContext(current);
        };
    }
    ~TImportProgressScope() { TDrawing::ImportProgress = std::move(FOld); }
    TImportProgressScope(const TImportProgressScope&) = delete;
    TImportProgressScope& operator=(const TImportProgressScope&) = delete;

private:
    std::function<void(double)> FOld;
    TVProgressBar FBar;
};

}  // namespace

void TOrizForm::BuildFileMenu()
{
    // Group 1: after the main menu's opening and saving, before its exit.
    QMenu* file = OrizMenu->addMenu(Tr("Αρχείο"));
    file->setObjectName("m_File");
    file->menuAction()->setObjectName("m_File");
    SetGroupIndex(*file->menuAction(), 10);
    const auto sub = [file](const char* name, const QString& caption) {
        QMenu* m = file->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        SetGroupIndex(*m->menuAction(), 1);
        return m;
    };
    const auto item = [](QMenu* menu, const char* name, const QString& caption, auto onClick) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        ConnectMenuCommand(*a, onClick);
        return a;
    };
    QMenu* import = sub("mi_LoadASCII", Tr("Εισαγωγή#File Import#"));
    item(import, "mi_ImportLandXML", Tr("LandXML"), [this] { mi_LandXMLClick(); });
    item(import, "mi_LoadASCIIGroundPoints", Tr("Σημείων Εδάφους"), [this] { mi_LoadASCIIGroundPointsClick(); });
    item(import, "mi_LoadAsciiGround", Tr("Στοιχείων Εδάφους"), [this] { mi_LoadAsciiGroundClick(); });
    item(import, "mi_LoadASCIIDrawing", Tr("Στοιχείων Σχεδίου"), [this] { mi_LoadAsciiDrawingClick(); });
    item(import, "mi_ImportSHP", Tr("Σχεδίου από .shp, .json, .kml κ.α."), [this] { mi_ImportSHPClick(); });
    item(import, "mi_ImportDXF", Tr("Εισαγωγή Σχεδίου από DXF..."), [this] { mi_ImportDXFClick(); });
    item(import, "mi_ImportDXFTerrain", Tr("Εισαγωγή Εδάφους από DXF..."), [this] { mi_ImportDXFTerrainClick(); });
    item(import, "mi_DiatFromDxf", Tr("Εισαγωγή Διατομών από DXF..."), [this] { mi_DiatFromDxfClick(); });
    // The points import is kept for scripts and key bindings, out of sight.
    item(import, "mi_ImportTerrainFromDEM", Tr("Εδάφους από Αρχεία DEM (*)"), [this] { ImportDemClick(false); })
        ->setVisible(false);
    item(import, "mi_ImportDEMFromDEM", Tr("Εδάφους DEM από Αρχείο"), [this] { ImportDemClick(true); });
    item(import, "mi_ImportTexnika", Tr("Στοιχείων Τεχνικών"), [this] { mi_ImportTexnikaClick(); });
    QMenu* exportMenu = sub("mi_SaveASCII", Tr("Εξαγωγή"));
    item(exportMenu, "mi_SaveAsciiGround", Tr("Στοιχείων Εδάφους"), [this] { mi_SaveAsciiGroundClick(); });
    item(exportMenu, "mi_SaveASCIIDrawing", Tr("Στοιχείων Σχεδίου"), [this] { mi_SaveASCIIDrawingClick(); });
    item(exportMenu, "mi_SaveAsciiMesostathmikes", Tr("Μεσοσταθμικών Κλίσεων"),
         [this] { mi_SaveAsciiMesostathmikesClick(); });
    item(exportMenu, "mi_ExportDEMToFile", Tr("Εδάφους DEM σε Αρχείο"), [this] { mi_ExportDEMToFileClick(); });
    item(exportMenu, "mi_ExportTexnika", Tr("Στοιχείων Τεχνικών"), [this] { mi_ExportTexnikaClick(); });
    AddRoadFileEntries(*this, *import, *exportMenu);
    AddLandTakeExportEntry(*this, *exportMenu);
    AddImportEntries(*this, *import);
}

void TOrizForm::mi_ImportTexnikaClick()
{
    TRoad* road = CurrentRoadOrSelect(false).Road;
    if (!road || !FGrx)
        return;
    const std::string file = ChooseCommandFile(false, FilterCsv, "csv");
    if (file.empty())
        return;
    IdleAction();
    // The road's structures, read in place: Undo puts the road back. The
    // step is recorded once structures were added; a file refused (every
    // row is checked before any structure is made) leaves the road as it
    // was, and no step.
    // The structures take their numbers from the project's counter, which
    // goes back with them.
    TUndo* undo = GetUndo();
    std::unique_ptr<TCloneable> before = undo ? road->CloneObject(nullptr) : nullptr;
    TStructureCounterState* counter = Project && Project->Manager ? &Project->Manager->StructureCounter() : nullptr;
    std::unique_ptr<TCloneable> counterBefore = undo && counter ? counter->CloneObject(nullptr) : nullptr;
    const size_t structures = road->Texnika.size();
    try {
        road->ImportTexnikaFromAscii(file);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        if (road->Texnika.size() == structures)
            return;
    }
    if (undo) {
        undo->NewBlock(TranslateText("Εισαγωγή αρχείου ASCII"));
        undo->AddModified(road, std::move(before));
        if (counterBefore)
            undo->AddModified(counter, std::move(counterBefore));
        undo->BlockDone();
    }
    if (Project)
        Project->Change();
    FGrx->ChangeWorld();
}

void TOrizForm::mi_ExportTexnikaClick()
{
    TRoad* road = CurrentRoadOrSelect(false).Road;
    if (!road)
        return;
    const std::string file = ChooseCommandFile(true, FilterCsv, "csv");
    if (file.empty())
        return;
    try {
        road->ExportTexnikaToAscii(file);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
}

void TOrizForm::mi_LoadAsciiDrawingClick()
{
    TDrawing* drawing = GetDrawing();
    if (!drawing || !FGrx)
        return;
    const std::string file = ChooseCommandFile(false, FilterDrawingAsciiOpen, "RLN");
    if (file.empty())
        return;
    IdleAction();
    const size_t before = DrawingItemsAndLayers(*drawing);
    // The reader records its lines as one step itself.
    try {
        drawing->LoadFromASCII(file);
        if (DrawingItemsAndLayers(*drawing) == before)
            ReportNothingRead();
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
    if (Project)
        Project->Change();
    FGrx->ReCalcLimits(true);
    FGrx->ChangeWorld();
}

void TOrizForm::mi_LoadASCIIGroundPointsClick()
{
    auto* set = Project ? dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()) : nullptr;
    if (!set || !FGrx)
        return;
    IdleAction();
    // The points are one step: into the current terrain, which Undo gives
    // back as it was, or, in a project without a terrain (a new one), into
    // a terrain made for them as New Terrain makes it, which goes with the
    // step. An import that reads nothing leaves no terrain behind.
    TTerrain* terrain = set->CurrentTerrain;
    if (terrain && !terrain->CurrentLayer)
        return;
    TImportStep step(*Project);
    const bool made = !terrain;
    if (made)
        terrain = set->CurrentTerrain = set->NewTerrain();
    else
        step.KeepTerrain(*terrain);
    if (!terrain->CurrentLayer)
        return;
    TTerrainPointImportCalls calls;
    calls.ChooseFile = [this](const std::string& Filter, const std::string& Ext) {
        return ChooseCommandFile(false, Filter, Ext);
    };
    calls.RunColumns = [this](TImportASCIIForm& Dialog) { return ShowModal(Dialog); };
    calls.RunSimplify = [this](TTerrainSimplifyForm2& Dialog) { return ShowModal(Dialog); };
    calls.ProgressTarget = FGrx->GetContext();
    calls.Report = [this](const std::string& Text) { AddFormMessage(Text, nullptr, true); };
    double minX, maxX, minY, maxY;
    if (!ImportTerrainPointsFromASCII(this, *terrain, *terrain->CurrentLayer, minX, maxX, minY, maxY, calls)) {
        if (made)
            set->RemoveTerrain(terrain);
        FGrx->ChangeWorld();
        return;
    }
    step.Finish(TranslateText("Εισαγωγή#File Import#") + ": " + TranslateText("Σημείων Εδάφους"));
    if (made) {
        UpdateControls();
        ViewStateSet();
    }
    FGrx->ReCalcLimits(true);
    FGrx->SetExtents(minX, maxX, minY, maxY);
    FGrx->ChangeWorld();
}

void TOrizForm::mi_LoadAsciiGroundClick()
{
    auto* set = Project ? dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()) : nullptr;
    TTerrain* terrain = set ? set->CurrentTerrain : nullptr;
    if (!FGrx)
        return;
    if (!terrain) {
        // The elements are read into the current terrain.
        ShowMessageBox(TranslateText("Δεν υπάρχει φυσικό έδαφος."), TMsgKind::Information);
        return;
    }
    IdleAction();
    // The elements read into the terrain are one step, which gives the
    // terrain back as it was.
    TImportStep step(*Project);
    step.KeepTerrain(*terrain);
    if (!RunGroundASCIIForm(this, *terrain, 0, [this](TGroundASCIIForm& Dialog) { return ShowModal(Dialog); }))
        return;
    step.Finish(TranslateText("Εισαγωγή#File Import#") + ": " + TranslateText("Στοιχείων Εδάφους"));
    FGrx->ReCalcLimits(true);
    FGrx->ChangeWorld();
}

void TOrizForm::mi_SaveAsciiGroundClick()
{
    auto* set = Project ? dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()) : nullptr;
    TTerrain* terrain = TerrainToWorkOn(set ? set->CurrentTerrain : nullptr);
    if (!terrain)
        return;
    RunGroundASCIIForm(this, *terrain, 1, [this](TGroundASCIIForm& Dialog) { return ShowModal(Dialog); });
}

void TOrizForm::mi_ImportSHPClick()
{
    TDrawing* drawing = GetDrawing();
    if (!drawing || !FGrx)
        return;
    const std::string file = ChooseCommandFile(false, VectorFilter(), "");
    if (file.empty())
        return;
    IdleAction();
    const TImportProgressScope progress(FGrx);
    const size_t before = DrawingItemsAndLayers(*drawing);
    TImportStep step(*Project);
    try {
        drawing->ImportFromSHP(file, true);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
    step.Finish(TranslateText("Εισαγωγή#File Import#") + ": " + std::filesystem::u8path(file).filename().string(),
                DrawingItemsAndLayers(*drawing) != before);
    // The new layers in the layers window.
    if (Host)
        Host->BindDrawingLayers(this, drawing, dynamic_cast<TProjectView*>(FGrx), GetUndo());
    FGrx->ReCalcLimits(true);
    FGrx->ChangeWorld();
}

namespace {
std::string FilterDxfIn() { return TranslateText("Αρχεία DXF") + "|*.dxf"; }

// Whether the chosen file is there; a message when not.
bool DxfFileThere(const std::string& File)
{
    if (std::filesystem::exists(std::filesystem::u8path(File)))
        return true;
    ShowMessageBox(TranslateTextFmt("Το αρχείο %s δεν βρέθηκε", {File}), TMsgKind::Error);
    return false;
}
}

void TOrizForm::mi_ImportDXFClick()
{
    if (!GetDrawing() || !FGrx)
        return;
    const std::string file = ChooseCommandFile(false, FilterDxfIn(), "dxf");
    if (!file.empty())
        ImportDxfFile(file);
}

void TOrizForm::ImportDxfFile(const std::string& File)
{
    TDrawing* drawing = GetDrawing();
    if (!drawing || !FGrx)
        return;
    if (!DxfFileThere(File))
        return;
    IdleAction();
    const size_t before = DrawingItemsAndLayers(*drawing);
    TImportStep step(*Project);
    try {
        TDXFin reader(Project, FGrx);
        reader.Drawing = drawing;
        reader.SetFileName(File);
        reader.ImportDXF();
        if (DrawingItemsAndLayers(*drawing) == before && reader.LeftOut.empty())
            ReportNothingRead();
        if (const std::string left = reader.LeftOutText(); !left.empty())
            ShowMessageBox(left, TMsgKind::Warning);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
    // A file the reader refused leaves nothing of itself, and no step.
    const bool read = DrawingItemsAndLayers(*drawing) != before;
    step.Finish(TranslateText("Εισαγωγή από DXF"), read);
    if (Host)
        Host->BindDrawingLayers(this, drawing, dynamic_cast<TProjectView*>(FGrx), GetUndo());
    FGrx->ReCalcLimits(true);
    // The view goes over the drawing only when something came in: a file
    // refused, or one with nothing to draw, leaves it where the user had it.
    if (read)
        FGrx->ZoomExtents();
    FGrx->ChangeWorld();
}

void TOrizForm::mi_ImportDXFTerrainClick()
{
    TDrawing* drawing = GetDrawing();
    if (!drawing || !FGrx)
        return;
    const std::string file = ChooseCommandFile(false, FilterDxfIn(), "dxf");
    if (file.empty())
        return;
    if (!DxfFileThere(file))
        return;
    IdleAction();
    TDxfInForm dialog(this, Project, FGrx);
    dialog.DXFin->Drawing = drawing;
    dialog.DXFin->ImportDrawing = true;
    dialog.pcPageControl->setTabVisible(dialog.pcPageControl->indexOf(dialog.tsLand), false);
    dialog.DXFin->SetFileName(file);
    // The terrains as the file saves them, before the import and after.
    auto* set = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get());
    const auto terrains = [set] {
        return set ? TProject::DigestsOf([set](TKesFile& archive) { set->Save(archive); })
                   : std::vector<TProject::TSavedBlock>();
    };
    const auto before = terrains();
    TImportStep step(*Project);
    // What goes into the present terrain (points, their names, triangles,
    // break lines, the layers they come in) is part of the step too.
    if (set && set->CurrentTerrain)
        step.KeepTerrain(*set->CurrentTerrain);
    const bool done = ShowModal(dialog) == QDialog::Accepted;
    if (!done)
        return;
    if (set)
        set->InvalidateStreams();
    // A file without terrain data leaves the terrains as they were, and no
    // step of them.
    if (terrains() == before)
        step.ForgetTerrain();
    step.Finish(TranslateText("Εισαγωγή από DXF"), false);
    if (Host)
        Host->BindDrawingLayers(this, drawing, dynamic_cast<TProjectView*>(FGrx), GetUndo());
    FGrx->ReCalcLimits(true);
    FGrx->ChangeWorld();
}

void TOrizForm::mi_LandXMLClick()
{
    if (!Project || !FGrx)
        return;
    const std::string file = ChooseCommandFile(false, FilterXml, "xml");
    if (file.empty())
        return;
    IdleAction();
    ImportLandXMLFile(file);
}

void TOrizForm::ImportLandXMLFile(const std::string& file)
{
    bool done = false;
    TImportStep step(*Project);
    TLandXmlImport import(Project);
    try {
        done = import.ImportLandXML(file);
        // The reader answers false, silently, for a name that is no file.
        if (!done)
            ShowMessageBox(TranslateTextFmt("Το αρχείο %s δεν βρέθηκε", {file}), TMsgKind::Error);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
    if (!done)
        return;
    step.Finish(TranslateText("Εισαγωγή από LandXML"));
    if (auto* set = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()))
        set->InvalidateStreams();
    // The terrains named after their surfaces: their 3D objects take the
    // names, and the lists of terrains show them.
    for (const TLandXmlSummary::TTerrainCount& t : import.Summary.Terrains)
        if (t.Terrain)
            TerrainRenamedIn3d(*Project, *t.Terrain);
    if (!import.Summary.Terrains.empty() && Project->OnTerrainsChanged)
        Project->OnTerrainsChanged();
    // What was read and what was left, in the window's messages.
    for (const std::string& line : import.Summary.Lines(std::filesystem::path(file).filename().string()))
        AddFormMessage(line, nullptr, true);
    // The view over everything, what was imported with it.
    FGrx->ReCalcLimits(true);
    FGrx->ZoomExtents();
    FGrx->ChangeWorld();
}

void TOrizForm::mi_DiatFromDxfClick()
{
    if (!Project || !FGrx)
        return;
    const std::string file =
        ChooseCommandFile(false, TranslateText("Φόρτωση Αρχείου Διατομών") + "|*.qzw", "qzw");
    if (file.empty())
        return;
    if (ProjectFileOpenCheck() && ProjectFileOpenCheck()(file)) {
        ShowMessageBox(TranslateText("Το αρχείο είναι ήδη ανοιχτό"), TMsgKind::Error);
        return;
    }
    auto target = std::make_unique<TProject>();
    if (!target->LoadFromFile(file))
        return;
    std::vector<std::string> names;
    std::vector<TSec*> sets;
    for (const auto& rs : target->Manager->RoadSets) {
        if (rs->SecExists)
            if (auto* s = dynamic_cast<TSec*>(target->SecByRoadSetId(rs->Id, false))) {
                names.push_back(rs->Name);
                sets.push_back(s);
            }
        if (rs->CompSecExists)
            if (auto* s = dynamic_cast<TSec*>(target->SecByRoadSetId(rs->Id, true))) {
                names.push_back(TranslateTextFmt("Σύνθετος %s", {rs->Name}));
                sets.push_back(s);
            }
    }
    int32_t index = -1;
    if (!PickRoadFromFile(TranslateText("Επιλογή Δρόμου"), TranslateTextFmt("Αρχείο εισόδου : %s", {file}),
                          TranslateText("Δρόμος που θα εισαχθούν οι διατομές#CrossSections#"), names, index, this) ||
        index < 0 || index >= static_cast<int32_t>(sets.size()))
        return;
    TSec* sec = sets[static_cast<size_t>(index)];
    const auto* model = dynamic_cast<const TSecProjectModel*>(sec);
    auto* dialog =
        new TD_DiatFromDxfForm(Project, FGrx, std::move(target), sec, model ? model->TypErgasies() : nullptr, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    KeepFloatingWindow(*dialog);
    dialog->show();
}

void TOrizForm::ImportDemClick(bool AsRaster)
{
    if (!Project || !FGrx)
        return;
    const std::string filter = TranslateText("Αρχεία DEM") + " (*.tif;*.img;*.dem)|*.tif;*.img;*.dem|" +
                               TranslateText("Όλα τα αρχεία") + " (*.*)|*.*";
    const std::string file = ChooseCommandFile(false, filter, "tif");
    if (file.empty())
        return;
    IdleAction();
    ImportDemFile(file, AsRaster);
}

bool TOrizForm::ImportDemFile(const std::string& file, bool AsRaster)
{
    if (!Project || !FGrx)
        return false;
    TVProgressBar progress(1);
    progress.Caption = TranslateText("Γίνεται εισαγωγή σημείων.");
    TDemImportHost host;
    host.Message = [this](const std::string& text) { AddFormMessage(text, nullptr, true); };
    if (!AsRaster)
        host.Progress = [&progress](double share) {
            progress.SetProgress(share);
            progress.ShowProgress();
        };
    host.RasterShown = [this](TTerrain& terrain) {
        if (auto* oriz = dynamic_cast<TGrxOriz*>(FGrx))
            oriz->TerrainViewSettings(terrain).Points = false;
    };
    TImportStep step(*Project);
    // The terrain the raster replaces, or the points go into, comes back
    // with Undo.
    if (auto* set = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()); set && set->CurrentTerrain) {
        step.KeepTerrain(*set->CurrentTerrain);
        // A raster in its place hides the points the plan showed of it.
        if (auto* oriz = dynamic_cast<TGrxOriz*>(FGrx))
            step.KeepTerrainView(oriz->TerrainViewUndoState(*set->CurrentTerrain));
    }
    if (!ImportDEM(*Project, file, AsRaster, host)) {
        FGrx->ChangeWorld();
        return false;
    }
    step.Finish(TranslateText("Εισαγωγή#File Import#") + ": " + std::filesystem::u8path(file).filename().string());
    UpdateControls();
    // The Terrain menu offers the commands of the imported kind at once.
    SetTerrainCommands();
    FGrx->ReCalcLimits(true);
    FGrx->ZoomExtents();
    FGrx->ChangeWorld();
    return true;
}

void TOrizForm::mi_ExportDEMToFileClick()
{
    auto* set = Project ? dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()) : nullptr;
    TTerrain* terrain = set ? set->CurrentTerrain : nullptr;
    if (!terrain) {
        ShowMessageBox(TranslateText("Δεν υπάρχει φυσικό έδαφος."), TMsgKind::Warning);
        return;
    }
    // A triangulated terrain is written as the raster "Μετατροπή σε DEM"
    // would make of it, asked as that command asks; the terrain stays a
    // network.
    const bool network = terrain->TerrainMode != 1;
    std::optional<double> step;
    if (network) {
        step = AskTerrainRasterStep(*this, *terrain);
        if (!step)
            return;
    } else if (terrain->DEM2.Heights.empty()) {
        return;
    }
    const std::string file = ChooseCommandFile(true, "Geotiff (*.tif) | *.tif", "tif");
    if (file.empty())
        return;
    TTerrainDEM2 sampled;
    if (network)
        SampleTerrainRasterShown(*terrain, *step, sampled);
    std::string error;
    if (!ExportDEM(file, network ? sampled : terrain->DEM2, error)) {
        ShowMessageBox(error, TMsgKind::Error);
        return;
    }
    if (ShowFolder)
        ShowFolder(std::filesystem::path(file).parent_path().string());
}

void TOrizForm::mi_SaveASCIIDrawingClick()
{
    TDrawing* drawing = GetDrawing();
    if (!drawing)
        return;
    const std::string file = ChooseCommandFile(true, FilterDrawingAsciiSave, "RLN");
    if (file.empty())
        return;
    try {
        drawing->SaveToASCII(file);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
}

void TOrizForm::mi_SaveAsciiMesostathmikesClick()
{
    TDrawing* drawing = GetDrawing();
    auto* view = dynamic_cast<IDrawingView*>(FGrx);
    if (!drawing || !view || !Project)
        return;
    const auto limit = AskNumber("Μεσοσταθμικές Κλίσεις", "Μέγιστη κλίση (%)", "10");
    if (!limit)
        return;
    const std::string file = ChooseCommandFile(true, FilterTextCsvAll, "txt");
    if (file.empty())
        return;
    const TDrapeScope drape(*Project);
    try {
        drawing->SaveToASCIIMesostathmikes(file, *limit, *view);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
}

}  // namespace vialtro
