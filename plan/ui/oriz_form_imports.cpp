/*
 * Brings outside files into the plan window: rasters through GDAL, hatch pattern libraries, road
 * diagrams from a text file and roads from another project. The menu imports settle their target
 * or folder, ask for a file, check it, apply it and refresh the view through ChangeWorld; a
 * cancelled choice ends them quietly, and exceptions from the readers become error boxes. The
 * raster import is instead given its file name and picks a loader by extension and band count. The
 * hatch folder is the state kept between calls.
 */
#include "plan/ui/oriz_form_imports.h"

#include "road/road.h"

#include "core/case_fold.h"
#include "core/file_filters.h"
#include "core/folders.h"
#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/grx.h"
#include "graphics/polygon_pattern_library.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_form_road_files.h"
#include "platform/gdal_library.h"
#include "sections/ui/import_diagram_form.h"

#include <QFileDialog>
#include <QMenu>

#include <exception>
#include <filesystem>
#include <system_error>

namespace vialtro {

namespace fs = std::filesystem;

// The function table is fetched only once GdalLoaded says yes. The dataset opened here is also
// closed here, since GDAL leaves that to the caller; after a failed open there is nothing to
// close.
int GdalRasterBandCount(const std::string& FileName)
{
    if (!platform::GdalLoaded())
        return 0;
    const platform::TGdalApi& gdal = platform::Gdal();
    void* dataset = gdal.GDALOpen(FileName.c_str(), platform::GdalRead);
    if (!dataset)
        return 0;
    const int bands = gdal.GDALGetRasterCount(dataset);
    gdal.GDALClose(dataset);
    return bands;
}

TGdalRasterKind GdalRasterKind(const std::string& FileName, const std::function<int(const std::string&)>& BandCount)
{
    const std::string ext = fs::path(FileName).extension().string();
    const bool tif = SameTextIgnoringAsciiCase(ext, ".tif");
    if (tif) {
        // A colour picture saved as GeoTIFF is an image, a height band terrain.
        const int bands = BandCount ? BandCount(FileName) : GdalRasterBandCount(FileName);
        // Three bands give Image and one gives Terrain. A count of 0, from a file that did not
        // open, is not above 1 either and so also gives Terrain.
        return bands > 1 ? TGdalRasterKind::Image : TGdalRasterKind::Terrain;
    }
    if (SameTextIgnoringAsciiCase(ext, ".img") || SameTextIgnoringAsciiCase(ext, ".dem"))
        return TGdalRasterKind::Terrain;
    return TGdalRasterKind::Image;
}

void TOrizForm::ImportWithGDAL(const std::string& FileName)
{
    if (!Project || !FGrx)
        return;
    IdleAction();
    const bool image = GdalRasterKind(FileName) == TGdalRasterKind::Image;
    AddFormMessage(TranslateText(image ? "Το αρχείο αναγνωρίστηκε σαν εικόνα." : "Το αρχείο αναγνωρίστηκε σαν έδαφος."),
                   nullptr, true);
    // The terrain import fits the view itself.
    if (image ? !LoadGeoImage(FileName) : !ImportDemFile(FileName, true))
        return;
    FGrx->ReCalcLimits(true);
    FGrx->ZoomExtents();
    FGrx->ChangeWorld();
    UpdateForms();
}

void ReportNothingRead()
{
    ShowMessageBox(TranslateText("Πρόβλημα κατά την ανάγνωση του αρχείου."), TMsgKind::Error);
}

// Layers count as well as items, so an added empty layer also changes the result: two layers
// holding 3 and 4 items give 2 + 3 + 4 = 9.
size_t DrawingItemsAndLayers(const TDrawing& Drawing)
{
    size_t n = Drawing.LayerList.size();
    for (const auto& layer : Drawing.LayerList)
        n += layer->List.size();
    return n;
}

// The static is handed out by reference, so ImportHatchPatterns writes the new folder straight
// through it, and it lasts until the program ends.
std::string& HatchPatternFolder()
{
    static std::string folder;
    return folder;
}

std::string DefaultHatchPatternFolder()
{
    if (const std::string cad = AutoCADHatchFile(); !cad.empty()) {
        // The CAD program keeps Windows paths in its profile.
        const size_t slash = cad.find_last_of("\\/");
        // Cutting after the last separator keeps it: C:\Cad\acad.pat gives C:\Cad\. A name without
        // a separator has no folder to offer and falls through to the export folder.
        if (slash != std::string::npos)
            return cad.substr(0, slash + 1);
    }
    return (ExportFolder / "AutoCAD" / "Hatches").string() + "/";
}

void ImportHatchPatterns(TOrizForm& Form)
{
    std::string& folder = HatchPatternFolder();
    if (folder.empty())
        folder = DefaultHatchPatternFolder();
    std::string file;
    if (Form.ChooseFile) {
        file = Form.ChooseFile(false, FilterHatchPatterns, "pat");
    } else {
        QFileDialog dialog(Form.ParentForm ? Form.ParentForm : &Form, QString(), QString::fromStdString(folder),
                           QString::fromStdString(QtFilterText(FilterHatchPatterns)));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix("pat");
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            file = dialog.selectedFiles().front().toStdString();
    }
    if (file.empty())
        return;
    const fs::path chosen = fs::path(file);
    const fs::path target = CommonResourcesFolder / chosen.filename();
    // With an error code passed in, exists and equivalent do not throw on a file system error,
    // which matters because they run before the try block.
    std::error_code ec;
    // The library of that name in the resources folder is replaced only
    // when the user says so; the file itself is not copied onto itself.
    if (fs::exists(target, ec) && !fs::equivalent(chosen, target, ec) &&
        ShowMessageBoxEx(TranslateTextFmt("Το αρχείο %s υπάρχει ήδη. Να αντικατασταθεί;", {target.string()}),
                         TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    try {
        // A library without a pattern is refused before anything is copied.
        TPolygonPatternList read;
        LoadPatFile(chosen, read);
        if (read.empty()) {
            ReportNothingRead();
            return;
        }
        ImportPatFile(chosen, CommonResourcesFolder);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return;
    }
    // Remembered only after a successful import, so a cancelled or refused file does not become
    // the next starting folder. The added slash matches the form DefaultHatchPatternFolder
    // returns.
    folder = chosen.parent_path().string() + "/";
    if (TGrx* grx = Form.Grx())
        grx->ChangeWorld();
}

void ImportRoadDiagrams(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    TRoadSet* set = road ? road->GetRoadSet() : nullptr;
    // Each link may be missing, so the chain passes null along: no road, a road outside a set, or
    // a set whose Diagrammata is of another type all end here without a message.
    auto* diagrams = set ? dynamic_cast<TDiagrammata*>(set->Diagrammata.get()) : nullptr;
    if (!diagrams)
        return;
    const std::string file = Form.ChooseCommandFile(false, FilterSectionDiagramsCsv, "ADG");
    if (file.empty())
        return;
    TD_ImportDiagramForm dialog(&Form);
    try {
        dialog.SetDataToForm(file, *diagrams);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return;
    }
    // A file without a single point makes no diagram.
    if (dialog.txt.Single.empty() && dialog.txt.Left.empty() && dialog.txt.Right.empty()) {
        std::string text = TranslateText("Πρόβλημα κατά την ανάγνωση του αρχείου.");
        for (const std::string& m : dialog.txt.Messages)
            text += "\n" + m;
        ShowMessageBox(text, TMsgKind::Error);
        return;
    }
    // The diagrams as the file saves them, before and after: a file that
    // brings what they held changes nothing.
    const auto saved = [diagrams] {
        return TProject::DigestsOf([diagrams](TKesFile& archive) { diagrams->Save(archive, "Diagrams"); });
    };
    // The digests and the copy must both be taken before the dialog runs, because accepting it may
    // change the diagrams in place. The copy is then the state that Undo goes back to.
    const auto before = saved();
    std::unique_ptr<TCloneable> copy = diagrams->CloneObject(nullptr);
    if (Form.ShowModal(dialog) != QDialog::Accepted || saved() == before)
        return;
    // The import is one step of the history, which Undo takes back whole.
    if (TUndo* undo = Form.GetUndo(); undo && copy) {
        undo->AddModifiedStep(TranslateText("Εισαγωγή Διαγραμμάτων από ASCII"), diagrams, std::move(copy));
    } else if (Form.Project) {
        // Without an undo list or a copy to hand it, the project is marked changed directly;
        // Change follows in both cases.
        Form.Project->MarkChanged();
    }
    if (Form.Project)
        Form.Project->Change();
    if (TGrx* grx = Form.Grx())
        grx->ChangeWorld();
}

void ImportRoadFromProject(TOrizForm& Form)
{
    if (!Form.Project)
        return;
    const std::string file = Form.ChooseCommandFile(false, "", "");
    if (file.empty())
        return;
    const auto& inUse = OrizEditHooks().FileInUse;
    if (inUse && inUse(file)) {
        ShowMessageBox(TranslateText("Το αρχείο χρησιμοποιείται"), TMsgKind::Error);
        return;
    }
    try {
        // A false result ends without a box, while an exception shows its text.
        if (!Form.Project->ImportRoad(file))
            return;
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return;
    }
    if (TGrx* grx = Form.Grx())
        grx->ChangeWorld();
    Form.UpdateForms();
}

void AddImportEntries(TOrizForm& Form, QMenu& Import)
{
    Import.addSeparator();
    // The diagrams import ends by itself when it finds no road, and the road import when no
    // project is open; the hatch import needs neither.
    AddFormCommand(Form, Import, "mi_ImportDiagrams", "Διαγραμμάτων", &ImportRoadDiagrams);
    AddFormCommand(Form, Import, "mi_ImportPolygonPatterns", "Διαγραμμίσεων", &ImportHatchPatterns);
    AddFormCommand(Form, Import, "mi_ImportRoad", "Εισαγωγή Δρόμου από Έργο...", &ImportRoadFromProject);
}

}  // namespace vialtro
