/*
 * Runs the import and export of road data files from two menus, through commands that ask for a
 * file name and hand it to a reader or writer of TRoad. An empty file name or no road ends a
 * command quietly. What a reader or writer throws as std::exception becomes a message box in
 * RunFileCommand. Readers that change an existing road go through RunRoadImport, which opens and
 * closes the undo block; the two that create a road put a TImportStep around making, reading and
 * calculating it. AddRoadFileEntries binds the commands to the menus.
 */
#include "plan/ui/oriz_form_road_files.h"

#include "road/horiz.h"
#include "road/road.h"

#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_form_imports.h"
#include "plan/ui/import_step.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"

#include <QAction>
#include <QMenu>

#include <filesystem>
#include <string>
#include <vector>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

std::string AllFiles() { return TranslateText("Όλα τα αρχεία") + " (*.*)|*.*"; }

}  // namespace

namespace {

// The road a road file command works on: the current one or one the user
// chooses; nothing when none.
TRoad* FileCommandRoad(TOrizForm& Form) { return Form.CurrentRoadOrSelect(false).Road; }

// Runs a reader or writer, showing what it refuses; whether it went through.
template <typename F>
bool RunFileCommand(F&& Command)
{
    // True means only that Command did not throw: a reader that finds nothing in the file also
    // counts as done, so callers that care check the road afterwards.
    try {
        Command();
        return true;
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return false;
    }
}

// A reader into the road (and, with Terrain, into the current terrain's
// points) as one step of the plan's history: Undo puts them back as they
// were before the file, also after a file refused half way.
template <typename F>
bool RunRoadImport(TOrizForm& Form, TRoad& Road, F&& Command, bool Terrain = false)
{
    TUndo* undo = Form.GetUndo();
    if (undo) {
        undo->NewBlock(TranslateText("Εισαγωγή αρχείου ASCII"));
        // The road is registered before the reader touches it, since the block has to hold the
        // state from before the file.
        undo->AddAction(atModified, &Road);
        // set stays null unless the caller asked for Terrain and the project holds a TTerrainSet,
        // so an import of stations alone records the road only.
        auto* set = Terrain && Form.Project ? dynamic_cast<TTerrainSet*>(Form.Project->TerrainSet.get()) : nullptr;
        if (set && set->CurrentTerrain)
            undo->AddAction(atModified, &set->CurrentTerrain->ElementsUndoState());
    }
    // A refused file comes back as false rather than as an exception, so BlockDone below is
    // reached and the block opened above does not stay open.
    const bool done = RunFileCommand(std::forward<F>(Command));
    if (undo)
        undo->BlockDone();
    return done;
}

std::string GroundFilter()
{
    return TranslateText("Αρχεία εδάφους ανά διατομή") + " (*.grd;*.acs)|*.grd;*.acs|" + TranslateText("Αρχεία CSV") +
           " (*.csv)|*.csv|" + AllFiles();
}

std::string S01Filter() { return TranslateText("Αρχεία πολυγωνικής δρόμου") + " (*.s01)|*.s01|" + AllFiles(); }

std::string PolygonFilter()
{
    return TranslateText("Αρχεία πολυγωνικής δρόμου") + " (*.xyv)|*.xyv|" + TranslateText("Αρχεία CSV") +
           " (*.csv)|*.csv|" + AllFiles();
}

std::string EpiklFilter(bool Csv)
{
    // The + binds before the ?:, so the CSV form gets a filter of *.csv alone, and the all-files
    // pair belongs to the .icl form only.
    return Csv ? TranslateText("Αρχεία CSV") + " (*.csv)|*.csv"
               : TranslateText("Αρχεία επικλίσεων δρόμου") + " (*.icl)|*.icl|" + AllFiles();
}

void ImportStationsFromGround(TOrizForm& Form, bool AddGroundPoints)
{
    TRoad* road = FileCommandRoad(Form);
    if (!road)
        return;
    if (!road->Calculated) {
        ShowMessageBox(TranslateText("Ο δρόμος πρέπει να είναι υπολογισμένος."), TMsgKind::Error);
        return;
    }
    const std::string file = Form.ChooseCommandFile(false, GroundFilter(), "GRD");
    if (file.empty())
        return;
    // AddGroundPoints serves twice: it is passed to the reader, and it tells RunRoadImport to
    // record the current terrain. With false, the undo block holds the road only.
    RunRoadImport(Form, *road, [&] { road->LoadFromAsciiGrd(file, AddGroundPoints); }, AddGroundPoints);
    if (TGrx* grx = Form.Grx())
        grx->ChangeWorld();
}

void ImportEpikl(TOrizForm& Form, bool Csv, int LeftRight)
{
    TRoad* road = FileCommandRoad(Form);
    if (!road)
        return;
    const std::string file = Form.ChooseCommandFile(false, EpiklFilter(Csv), Csv ? "CSV" : "ICL");
    if (file.empty())
        return;
    RunRoadImport(Form, *road, [&] { road->LoadFromAsciiEpikl(file, Csv, LeftRight); });
    if (TGrx* grx = Form.Grx())
        grx->ChangeWorld();
}

void ExportEpikl(TOrizForm& Form, bool Csv, int LeftRight)
{
    TRoad* road = FileCommandRoad(Form);
    if (!road)
        return;
    const std::string file = Form.ChooseCommandFile(true, EpiklFilter(Csv), Csv ? "CSV" : "ICL");
    if (!file.empty())
        RunFileCommand([&] { road->SaveToAsciiEpikl(file, Csv, LeftRight); });
}

// A road writer on the current or chosen road into a file the user names.
template <typename F>
void ExportRoadFile(TOrizForm& Form, const std::string& Filter, const char* Extension, F&& Write)
{
    TRoad* road = FileCommandRoad(Form);
    if (!road)
        return;
    const std::string file = Form.ChooseCommandFile(true, Filter, Extension);
    if (!file.empty())
        RunFileCommand([&] { Write(*road, file); });
}

// A road read from a polygon file, computed in full (which also sets the
// vertex tables beside their vertices: a preview computation leaves them
// at the origin, and the road's box with them) and shown whole.
void CalculateAndShowNewRoad(TOrizForm& Form, TRoad& Road)
{
    // Form.Project is used unchecked: both callers have already found a THoriz in it.
    Form.CalculateNewRoads({&Road});
    // SetExtents below reads the road's box, so the limits are refreshed after the calculation and
    // before the view is fitted.
    Road.ReCalcLimits();
    Form.Project->Change();
    if (TGrx* grx = Form.Grx())
        grx->SetExtents(Road.GetminX(), Road.GetmaxX(), Road.GetminY(), Road.GetmaxY());
}

}  // namespace


void ImportRoadPolygon(TOrizForm& Form)
{
    // dynamic_cast of a null pointer gives null, so no project, no Horiz and a Horiz of another
    // type all end here without a message.
    THoriz* plan = Form.Project ? dynamic_cast<THoriz*>(Form.Project->Horiz.get()) : nullptr;
    if (!plan)
        return;
    const std::string filter = TranslateText("Αρχεία πολυγωνικής δρόμου") + " (*.xyv)|*.xyv|" +
                               TranslateText("Αρχεία CSV") + " (*.csv)|*.csv|" + AllFiles();
    const std::string file = Form.ChooseCommandFile(false, filter, "XYV");
    if (file.empty())
        return;
    // The new road, with what its calculation makes, is one step.
    TImportStep step(*Form.Project);
    // The reader is a method of TRoad, so the road has to exist before the file is known to be
    // good. It is made after step so that the step covers it.
    TRoad* road = plan->NewRoad(true);
    // said is true when the reader threw and its message has been shown; it keeps
    // ReportNothingRead from adding a second one.
    const bool said = !RunFileCommand([&] { road->LoadFromASCIIPoly(file); });
    // The vertex count decides, not the success of the reader. A reader that throws with 5
    // vertices already in the road still leaves a road that is calculated and shown; one that ends
    // cleanly with 1 has its road removed and is reported as nothing read.
    if (road->PICount() < 2) {
        // road is not to be used past this call, and the return leaves step without its Finish.
        plan->RemoveRoadAndRoadSet(*road);
        if (!said)
            ReportNothingRead();
        return;
    }
    // Computed and shown (the view over it), then, with what its
    // calculation makes, one step of the plan's history.
    CalculateAndShowNewRoad(Form, *road);
    step.Finish(TranslateText("Εισαγωγή#File Import#") + ": " + TranslateText("Πολυγωνικής Νέου Δρόμου"));
}

void ExportRoadToKml(TOrizForm& Form)
{
    // The road picked, or, with none, the one chosen from the project's roads.
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    if (!road)
        return;
    const std::string filter = TranslateText("Αρχεία KML") + " (*.kml)|*.kml|" + AllFiles();
    const std::filesystem::path file = Form.ChooseCommandFile(true, filter, "kml");
    if (file.empty())
        return;
    // The folder opens only after a write that did not throw; a refused export leaves just the
    // error message.
    if (RunFileCommand([&] { road->ExportToKML(file.string(), true); }))
        OpenFileFolder(file);
}

namespace {

std::string WideningFilter()
{
    return TranslateText("Αρχεία διαπλατύνσεων δρόμου") + " (*.wid)|*.wid|" + TranslateText("Αρχεία CSV") +
           " (*.csv)|*.csv|" + AllFiles();
}

}  // namespace

void ImportRoadWidenings(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    if (!road)
        return;
    const std::string file = Form.ChooseCommandFile(false, WideningFilter(), "WID");
    if (file.empty())
        return;
    // The count of widenings is what tells that a file was read but gave none: 3 before and 3
    // after is reported as nothing read. A reader that threw makes the && stop at false, so its
    // error is not followed by that report.
    const size_t before = road->DiaplatList.size();
    if (RunRoadImport(Form, *road, [&] { road->LoadFromAsciiDiaplat(file); }) && road->DiaplatList.size() == before)
        ReportNothingRead();
    if (TGrx* grx = Form.Grx())
        grx->ChangeWorld();
}

void ExportRoadWidenings(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    if (!road)
        return;
    const std::string file = Form.ChooseCommandFile(true, WideningFilter(), "WID");
    if (file.empty())
        return;
    RunFileCommand([&] { road->SaveToAsciiDiaplat(file); });
}

void ImportStationsFromTable(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    if (!road)
        return;
    if (!road->Calculated) {
        ShowMessageBox(TranslateText("Ο δρόμος πρέπει να είναι υπολογισμένος."), TMsgKind::Error);
        return;
    }
    const std::string filter = TranslateText("Αρχεία στοιχείων διατομών") + " (*.axs)|*.axs|" +
                               TranslateText("Αρχεία CSV") + " (*.csv)|*.csv|" + AllFiles();
    const std::string file = Form.ChooseCommandFile(false, filter, "AXS");
    if (file.empty())
        return;
    RunRoadImport(Form, *road, [&] { road->LoadFromAsciiDiaplaces(file); });
    if (TGrx* grx = Form.Grx())
        grx->ChangeWorld();
}

QAction* AddFormCommand(TOrizForm& Form, QMenu& Menu, const char* Name, const char* Caption,
                        void (*Command)(TOrizForm&))
{
    QAction* a = Menu.addAction(Tr(Caption));
    a->setObjectName(Name);
    TOrizForm* form = &Form;
    // &Form as context ties the connection to the window: Qt drops it when the window is
    // destroyed, so the captured pointer is not used after that. Command is a plain function
    // pointer, which is why commands with further arguments need a wrapper or a connection of
    // their own.
    QObject::connect(a, &QAction::triggered, &Form, [form, Command] { Command(*form); });
    return a;
}

// The two wrappers here fix AddGroundPoints, giving the shared import the plain signature that
// AddFormCommand takes.
void ImportStationsFromGroundFile(TOrizForm& Form) { ImportStationsFromGround(Form, false); }

void ImportGroundPointsFromGroundFile(TOrizForm& Form) { ImportStationsFromGround(Form, true); }

void ImportRoadS01(TOrizForm& Form)
{
    THoriz* plan = Form.Project ? dynamic_cast<THoriz*>(Form.Project->Horiz.get()) : nullptr;
    if (!plan)
        return;
    const std::string file = Form.ChooseCommandFile(false, S01Filter(), "s01");
    if (file.empty())
        return;
    TImportStep step(*Form.Project);
    TRoad* road = plan->NewRoad(true);
    // The result is not kept; the vertex count below decides whether the road stays, so a file
    // refused after its second vertex can still leave a road.
    RunFileCommand([&] { road->LoadFromS01Poly(file); });
    if (road->PICount() <= 1) {
        plan->RemoveRoadAndRoadSet(*road);
        return;
    }
    // Computed and shown as a road from a polygon file is: drawn, with its
    // stations, profile and sections; the new road, with all the import
    // made, is one step.
    CalculateAndShowNewRoad(Form, *road);
    if (TGrx* grx = Form.Grx())
        grx->ChangeWorld();
    step.Finish(TranslateText("Εισαγωγή#File Import#") + ": " + TranslateText("Πολυγωνικης Δρόμου από ΠΨΥΜΟ"));
}

void ExportRoadPolygon(TOrizForm& Form)
{
    ExportRoadFile(Form, PolygonFilter(), "XYV", [](TRoad& Road, const std::string& File) { Road.SaveToASCIIPoly(File); });
}

void ExportRoadPolygonV3(TOrizForm& Form)
{
    ExportRoadFile(Form, TranslateText("Αρχεία πολυγωνικής δρόμου") + " (*.xyv)|*.xyv|" + AllFiles(), "XYV",
                   [](TRoad& Road, const std::string& File) {
                       // The layout keeps one clothoid a curve, and clothoid
                       // curves only: what it would lose is said first.
                       const std::vector<std::string> unheld = Road.ASCIIPolyV3Unheld();
                       if (!unheld.empty()) {
                           std::string names;
                           for (const std::string& n : unheld)
                               names += (names.empty() ? "" : ", ") + n;
                           // Asked after the file name is chosen but before anything is written.
                           // An answer other than Yes leaves the lambda, and RunFileCommand takes
                           // that as an ordinary end with no message.
                           if (ShowMessageBoxEx(
                                   TranslateTextFmt("Το αρχείο έκδ. 3 κρατά μόνο καμπύλες κλωθοειδής - κύκλος - "
                                                    "κλωθοειδής με ίδιες κλωθοειδείς εισόδου και εξόδου. Οι "
                                                    "καμπύλες των κορυφών %s θα διαβαστούν πίσω αλλιώς (με την "
                                                    "κλωθοειδή εισόδου και στην έξοδο, ή χωρίς καμπύλη). Να "
                                                    "γραφτεί το αρχείο;",
                                                    {names}),
                                   TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
                               return;
                       }
                       Road.SaveToASCIIPolyV3(File);
                   });
}

void ExportRoadS01(TOrizForm& Form)
{
    ExportRoadFile(Form, S01Filter(), "s01", [](TRoad& Road, const std::string& File) {
        // The success message stands after the writer in the same lambda: if SaveToS01Poly throws,
        // it is skipped and only the error appears.
        Road.SaveToS01Poly(File);
        ShowMessageBox(TranslateText("Η εξαγωγή ολοκληρώθηκε με επιτυχία"), TMsgKind::Information);
    });
}

void ExportStationTable(TOrizForm& Form)
{
    ExportRoadFile(Form,
                   TranslateText("Αρχεία στοιχείων διατομών") + " (*.axs)|*.axs|" + TranslateText("Αρχεία CSV") +
                       " (*.csv)|*.csv|" + AllFiles(),
                   "AXS", [](TRoad& Road, const std::string& File) { Road.SaveToASCIIDiaplaces(File); });
}

void AddRoadFileEntries(TOrizForm& Form, QMenu& Import, QMenu& Export)
{
    const auto item = [&Form](QMenu& Menu, const char* Name, const char* Caption, void (*Command)(TOrizForm&)) {
        AddFormCommand(Form, Menu, Name, Caption, Command);
    };
    // The three forms of the superelevation file: both diagrams, the left
    // one or the right one.
    const auto epikl = [&Form](QMenu& Menu, const char* Name, bool Save) {
        QMenu* sub = Menu.addMenu(Tr("Διαγράμματος Επικλίσεων"));
        sub->menuAction()->setObjectName(Name);
        // LeftRight is 0 for both diagrams, 1 for the left and 2 for the right. Only the pair form
        // uses the .icl file. For example, "Δεξί" under export is named mi_SaveAsciiEpiklDeksia
        // and calls ExportEpikl with Csv true and LeftRight 2, so the dialog offers *.csv.
        static constexpr struct {
            const char* Load;
            const char* SaveName;
            const char* Caption;
            bool Csv;
            int LeftRight;
        } forms[] = {{"mi_LoadAsciiEpiklZevgi", "mi_SaveAsciiEpiklZevgi", "Κατά Ζεύγη", false, 0},
                     {"mi_LoadAsciiEpiklLeft", "mi_SaveAsciiEpiklAristera", "Αριστερό", true, 1},
                     {"mi_LoadAsciiEpiklRight", "mi_SaveAsciiEpiklDeksia", "Δεξί", true, 2}};
        for (const auto& f : forms) {
            QAction* a = sub->addAction(Tr(f.Caption));
            a->setObjectName(Save ? f.SaveName : f.Load);
            TOrizForm* form = &Form;
            // Copied out of the row so that the lambda, which runs on a later click, holds its own
            // values and not a reference to the loop variable.
            const bool csv = f.Csv;
            const int leftRight = f.LeftRight;
            QObject::connect(a, &QAction::triggered, &Form, [form, Save, csv, leftRight] {
                if (Save)
                    ExportEpikl(*form, csv, leftRight);
                else
                    ImportEpikl(*form, csv, leftRight);
            });
        }
    };
    Import.addSeparator();
    // This entry and mi_LoadXthFromGrd further down read the same kind of file; they differ in
    // whether ground points are asked for as well as stations.
    item(Import, "mi_LoadAsciiAcs", "Σημείων από Έδαφος ανά Διατομή", &ImportGroundPointsFromGroundFile);
    item(Import, "mi_LoadAsciiRoad", "Πολυγωνικής Νέου Δρόμου", &ImportRoadPolygon);
    // Offered in every language, as its export is: a file written in one
    // language reads in another.
    item(Import, "mi_LoadRoadS01", "Πολυγωνικης Δρόμου από ΠΨΥΜΟ", &ImportRoadS01);
    item(Import, "mi_LoadXthFromDiaplaces", "Χιλιομ. Θέσεων από Στοιχεία Διατομών", &ImportStationsFromTable);
    item(Import, "mi_LoadXthFromGrd", "Χιλιομ. Θέσεων από Έδαφος ανά Διατομή", &ImportStationsFromGroundFile);
    epikl(Import, "mi_LoadAsciiEpikl", false);
    item(Import, "mi_LoadAsciiDiaplat", "Διαπλατύνσεων", &ImportRoadWidenings);
    Export.addSeparator();
    item(Export, "mi_SaveAsciiRoad", "Πολυγωνικής Δρόμου", &ExportRoadPolygon);
    item(Export, "mi_SaveAsciiRoadS01", "Πολυγωνικής Δρόμου σε ΠΨΥΜΟ", &ExportRoadS01);
    item(Export, "mi_SaveAsciiRoadV3", "Πολυγωνικής Δρόμου (έκδ. 3)", &ExportRoadPolygonV3);
    item(Export, "mi_SaveDiaplaces", "Στοιχείων Διατομών", &ExportStationTable);
    epikl(Export, "mi_SaveAsciiEpikl", true);
    item(Export, "mi_SaveAsciiDiaplat", "Διαπλατύνσεων", &ExportRoadWidenings);
    item(Export, "mi_ExportKML", "Δρόμου σε KML (Google Maps/Earth)", &ExportRoadToKml);
}

}  // namespace vialtro
